// The debug window: where its page starts and stops, how it colours a figure box record and the
// figure it describes, its special row texts, its lists, the tool-bar colour it sets and the
// pixel probe.
#include "commands/debugbox.h"

#include "commands/menufile.h"
#include "shared/palette.h"
#include "shared/toolbarcontrols.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "shared/infowindow.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"

namespace {

using namespace commands;
using platform::rgb;

class DebugWindow : public qmtest::QmTest {
  protected:
    // The page line of row r.
    static const DebugLine& line(int32_t r) { return Pic1.at(static_cast<size_t>(r - dumpFirstRow)); }
    // A figure box record at 100 with fill colour fill for a figure of 3 rows at 105.
    static void layBoxedFigure(int32_t fill) {
        qmtest::putRows(100, {{-30, 4}, {1, 1}, {9, 9}, {0, static_cast<float>(fill)}, {0, 3}});
        qmtest::putRows(105, {{-2, 2}, {1, 1}, {9, 9}});
        store::drawingRows[108] = {4, 4}; // a free row after the figure would be (0, 0)
    }
};

TEST_F(DebugWindow, ThePageStaysWithinTheTable) {
    debuug(0);
    EXPECT_TRUE(debugboxVisible);
    debugbox_Form_Activate(); // at 0 the window starts at row -2
    EXPECT_EQ(dumpFirstRow, -2);
    EXPECT_EQ(Text2, "-2");
    ASSERT_EQ(Pic1.size(), 52u);
    // Rows -2 and -1: empty drawing columns, the buffer's two extra slots, no overlay columns.
    EXPECT_EQ(line(-2).size(), 6u);
    EXPECT_EQ(line(-2)[1].text, "");
    EXPECT_EQ(line(-2)[3].text, "-2");
    EXPECT_EQ(line(0).size(), 9u);

    struct Case {
        const char* what;
        void (*act)();
        int32_t from, to;
    };
    const int32_t last = store::MAXPUNT - 51;
    const Case cases[] = {
        {"go 200000", [] { Text2 = "200000"; debugbox_Command1_Click(); }, -2, last},
        {"go with no number", [] { Text2 = "x"; debugbox_Command1_Click(); }, 500, 0},
        {"go 12.6", [] { Text2 = " 12.6"; debugbox_Command1_Click(); }, 500, 13},
        {"minus near the top", [] { debugbox_Form_KeyPress('-'); }, 10, -2},
        {"plus near the end", [] { debugbox_Form_KeyPress('+'); }, last - 10, last},
        {"half verder near the end", [] { debugbox_Command2_Click(); }, last - 3, last},
        {"half verder", [] { debugbox_Command2_Click(); }, 100, 116},
        {"a page past the table", [] { dumpPointArray(); }, store::MAXPUNT + 1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dumpFirstRow = c.from;
        c.act();
        EXPECT_EQ(dumpFirstRow, c.to);
        EXPECT_EQ(Pic1.size(), 52u);
    }
    Text2 = "200000";
    debugbox_Command1_Click();
    EXPECT_EQ(Pic1.back()[0].text, " " + std::to_string(store::MAXPUNT));
    // Rows from 300 on show the drawing's columns only.
    EXPECT_EQ(Pic1.back().size(), 3u);
}

TEST_F(DebugWindow, ABoxRecordAndItsFigureStandOut) {
    layBoxedFigure(-1);
    store::drawingRows[104].y = 3;
    for (int32_t first : {96, 103}) { // also from a page that starts inside the record
        SCOPED_TRACE(first);
        debuug(first);
        if (first == 96) {
            EXPECT_EQ(line(99)[1].colour, 0);
            for (int32_t r = 100; r <= 104; ++r)
                EXPECT_EQ(line(r)[1].colour, debugBoxRecordColour) << r;
        }
        EXPECT_EQ(line(104)[2].text, " 3 -  108");
        for (int32_t r = 105; r <= 107; ++r)
            EXPECT_EQ(line(r)[2].colour, debugBoxedFigureColour) << r;
        EXPECT_EQ(line(108)[1].colour, debugBoxedFigureColour); // the end row: old pen
        EXPECT_EQ(line(109)[1].colour, 0);
        EXPECT_EQ(line(103)[0].colour, debugRowNumberColour);
    }
    debuug(96);
    EXPECT_EQ(line(103)[2].text, "-1");
}

TEST_F(DebugWindow, RowTextsForColoursAndBrokenChains) {
    layBoxedFigure(rgb(255, 0, 0));
    qmtest::putRows(120, {{-2, 2}, {5, 5}, {6, 6}});
    qmtest::putRows(123, {{-2, 2}, {6, 6}, {7, 7}}); // starts where 120's ended
    qmtest::putRows(126, {{-2, 2}, {1, 1}, {2, 2}}); // does not
    debuug(96);
    EXPECT_EQ(line(103)[2].text, " 255, 0, 0");
    EXPECT_EQ(line(123)[2].text, " 2");
    EXPECT_EQ(line(126)[2].text, " 2 ***********");
}

TEST_F(DebugWindow, CountersCommandNamesAndTheSelectionList) {
    commandNames[58] = {"New ", " 58"};
    edit::aantalfiguren = 1;
    edit::selectionList[0] = {7, 12};
    store::drawingRows[7] = {-2, 4};
    debuug(-2);
    EXPECT_EQ(Label4.substr(0, 11), "MAXPUNT& = ");
    EXPECT_NE(Label4.find("aantalfiguren= 1"), std::string::npos);
    EXPECT_NE(Label4.find("\r\nMAXZOEK& = "), std::string::npos);
    ASSERT_EQ(menulist.size(), 280u);
    EXPECT_EQ(menulist[58], " 58   New      58");
    ASSERT_EQ(figarrlist.size(), 32u);
    EXPECT_EQ(figarrlist[0], " 0" + std::string(9, ' ') + " 7" + std::string(12, ' ') + " 12" + std::string(4, ' ') +
                                 "-2" + std::string(6, ' ') + " 5");
    EXPECT_EQ(figarrlist[1], " 1 leeg   0" + std::string(13, ' ') + " 0");
    // A selection near the list's end stops at its last slot.
    edit::aantalfiguren = 32000;
    dumpPointArray();
    EXPECT_EQ(figarrlist.size(), static_cast<size_t>(edit::selectionListLast + 1));
}

TEST_F(DebugWindow, TheOkButtonSetsTheToolbarColour) {
    toolbarBackColour = rgb(10, 20, 30);
    debuug(-2);
    debugbox_Form_Activate();
    EXPECT_EQ(backkeurrood, "10");
    EXPECT_EQ(backkeurgroen, "20");
    EXPECT_EQ(backkeurblauw, "30");
    struct Case {
        const char *red, *green, *blue;
        int32_t colour;
    };
    const Case cases[] = {
        {"200", "210", "220", rgb(200, 210, 220)},
        {"300", "-4", " 7 ", rgb(255, 0, 7)},   // held to 0..255
        {"", "1.5", "abc", rgb(255, 0, 7)},     // no whole number keeps the part
    };
    for (const Case& c : cases) {
        backkeurrood = c.red;
        backkeurgroen = c.green;
        backkeurblauw = c.blue;
        debugbox_backkleurbutton_Click();
        EXPECT_EQ(toolbarBackColour, c.colour) << c.red << " " << c.green << " " << c.blue;
        EXPECT_EQ(xtoolbar.backColour, c.colour);
        EXPECT_EQ(toolPictures[0].backColour, c.colour);
    }
}

TEST_F(DebugWindow, ThePixelProbeWritesTheInfoWindow) {
    platform::Canvas picture(17, 16);
    picture.pset(3, 4, rgb(12, 34, 56));
    auto pixelAt = [&](int32_t x, int32_t y) { return picture.getPixel(x, y); };
    debugPixelProbe(pixelAt, 3.4, 3.6);
    EXPECT_TRUE(startup::infoVisible);
    EXPECT_EQ(startup::infoText, "plek: 3 4\r\ncolor 12 34 56");
    debugPixelProbe(pixelAt, 40, 40); // off the picture: -1
    EXPECT_EQ(startup::infoText, "plek: 40 40\r\ncolor 255 0 0");
}

} // namespace
