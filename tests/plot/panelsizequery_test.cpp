// Reading the panel size from a cutter on the serial port: the plot dialog's button against a
// plotter on a real pseudo-terminal that acknowledges every line and answers the size query.
#include "platform/dialogs.h"
#include "shared/plottervalues.h"
#include "platform/files.h"
#include "plot/plotdialog.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "plotjobfixture.h"
#include "render/redraw.h"
#include "serialpeer.h"
#include "shared/infowindow.h"

#include <string>

namespace {

namespace c = plot::plotcontrols;

class PanelSizeQuery : public qmtest::PlotJobTest {
  protected:
    void SetUp() override {
        PlotJobTest::SetUp();
        platform::programFolder = dir;
        plot::comReplyLimitSeconds = 5; // the peer acknowledges at once
        plot::THISPLOTDEVICE = "COM1:9600,N,8,1";
        plot::sizeQueryCommand = "OH";
        plot::plotterName = "Cutter 60";
        plot::panelSizeX = 11111;
        plot::panelSizeY = 22222;
    }
    // Clicks the button with the peer answering the query with reply.
    static void query(qmtest::SerialPeer& peer, const std::string& reply) {
        peer.answerLinesWith("OH;", reply);
        plot::THISPLOTDEVICE = "COM1:9600,N,8,1"; // each refresh of the dialog derives it again
        plot::leespanelmaten_Click();
    }
};

TEST_F(PanelSizeQuery, APlausibleReplyBecomesThePanelSize) {
    struct Case {
        const char* reply;
        float x, y;         // the sizes after (11111 and 22222 unchanged)
        const char* shown;  // the end of the Info window's text
    };
    const Case cases[] = {
        {"0,0,40800,24400\r", 40800, 24400, "0,0,40800,24400\r  = 0, 0, 102, 61cm.\r\nclose port....."},
        // 4.5 cm rounds to 4: refused, the numbers still shown.
        {"0,0,1800,24400\r", 11111, 22222, " ERROR , received:\r\n  = 0, 0, 4, 61cm.\r\nclose port....."},
        {"0,0,1820,24400\r", 1820, 24400, "  = 0, 0, 5, 61cm.\r\nclose port....."},
        // Two numbers: the second stands for the third and fourth fields.
        {"100000,60000\r", 60000, 60000, "  = 250, 150, 150, 150cm.\r\nclose port....."},
        // No CR: collected for two seconds, then used.
        {"0,0,40800,24400", 40800, 24400, "  = 0, 0, 102, 61cm.\r\nclose port....."},
        // Larger than a typed size may be: held to 2500 cm; not a finite number: refused.
        {"0,0,2000000,24400\r", 1000000, 24400, "  = 0, 0, 5000, 61cm.\r\nclose port....."},
        {"0,0,1e999,24400\r", 11111, 22222, " ERROR , received:\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reply);
        qmtest::SerialPeer peer(dir);
        plot::panelSizeX = 11111;
        plot::panelSizeY = 22222;
        const int redraws = render::redrawCanvasCalls;
        query(peer, k.reply);
        EXPECT_EQ(plot::panelSizeX, k.x);
        EXPECT_EQ(plot::panelSizeY, k.y);
        EXPECT_NE(startup::infoText.find(k.shown), std::string::npos) << startup::infoText;
        EXPECT_EQ(startup::infoText.rfind("reading panelsizes from plotter\r\nopening port COM1:9600,N,8,1....\r\n"
                                          "send .....IN;OH;\r\nreceive .....",
                                          0),
                  0u);
        EXPECT_EQ(peer.received(), "IN;OH;\r\n");
        EXPECT_GT(render::redrawCanvasCalls, redraws);
        EXPECT_FALSE(plot::plotSerialPort.isOpen());
        EXPECT_FALSE(startup::infoVisible);
        EXPECT_EQ(startup::infoCaption, "      busy");
    }
}

TEST_F(PanelSizeQuery, ARolandGetsTheDisplayTextAndAShortReplyIsNoData) {
    // Other plotters get the query alone (above); the name is matched in any case.
    for (const char* name : {"ROLAND CX-24", "Big RoLaNd"}) {
        SCOPED_TRACE(name);
        plot::plotterName = name;
        qmtest::SerialPeer peer(dir);
        const int beeps = platform::beepCount;
        query(peer, "12345678\r"); // nine characters
        EXPECT_EQ(peer.received(), "IN;WD Quillomark reading\x03;IN;OH;\r\n");
        EXPECT_EQ(startup::infoText, "\r\n ERROR, no data received");
        EXPECT_EQ(platform::beepCount, beeps + 1);
        EXPECT_EQ(plot::panelSizeX, 11111);
        EXPECT_FALSE(plot::plotSerialPort.isOpen());
    }
}

TEST_F(PanelSizeQuery, APortThatCannotBeOpenedEndsTheQueryWithAMessage) {
    qmtest::SerialPeer peer(dir); // the table has COM1 and COM2 only
    plot::THISPLOTDEVICE = "COM7:9600,N,8,1";
    EXPECT_NO_THROW(plot::leespanelmaten_Click());
    EXPECT_NE(startup::infoText.find(" ERROR, port COM7:9600,N,8,1"), std::string::npos) << startup::infoText;
    EXPECT_EQ(plot::panelSizeX, 11111);
    EXPECT_EQ(plot::panelSizeY, 22222);
    EXPECT_FALSE(startup::infoVisible);
    EXPECT_EQ(peer.received(), "");
}

} // namespace
