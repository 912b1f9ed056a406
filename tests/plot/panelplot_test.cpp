// The panel choice dialog: its list of panel rows and the line it keeps selected, Plot on a port
// and into a plot file with the proposed name, Cancel and Esc, and the border-line box.
#include "shared/mainwindowstate.h"
#include "shared/plottervalues.h"
#include "shared/drawingname.h"
#include "plot/panelplot.h"
#include "plot/plotdialog.h"
#include "plot/plotjob.h"
#include "plotjobfixture.h"
#include "store/segmentbuffer.h"
#include "serialpeer.h"

namespace {

using Lines = std::vector<std::string>;

class Panelplot : public qmtest::PlotJobTest {
  protected:
    void SetUp() override {
        PlotJobTest::SetUp();
        platform::programFolder = dir;
        plot::comReplyLimitSeconds = 5;
        plot::panelSizeY = 4000; // 10 cm wide, 1 cm overlap: a plate 25 cm wide needs three rows
        plot::overlap = 10;
        store::clearRows(7, 30);
        qmtest::layOutline(200, 250);
        store::workAreaWidth = 250;
        store::recountUsedRows();
        plot::plotkaderuit = 1; // only the border lines are cut
        files::drawingFileName = "logo.qlo";
    }
    // The plot dialog's Plot for a drawing that needs panel rows.
    static void prepare(int16_t diskPlot) {
        plot::DISKPLOT = diskPlot;
        plot::preparePlot("");
    }
};

TEST_F(Panelplot, TheListOffersEveryRowAndKeepsTheSelectedLine) {
    prepare(1);
    namespace c = plot::panelcontrols;
    ASSERT_TRUE(plot::panelplotform.visible);
    EXPECT_EQ(c::List1.entries, (Lines{" 3", " 2", " 1"}));
    EXPECT_EQ(c::List1.listIndex, 2);
    EXPECT_EQ(commands::activeFormId, plot::panelplotformId);
    EXPECT_TRUE(c::Check1);

    // Panel 2 chosen and cancelled: the next showing selects line 1 again.
    c::List1.listIndex = 1;
    plot::panelplot_annuleerbutton_Click();
    prepare(1);
    EXPECT_EQ(c::List1.listIndex, 1);

    // Fewer rows than the remembered line needs: the last line.
    c::List1.listIndex = 2;
    plot::panelplot_annuleerbutton_Click();
    store::workAreaWidth = 150; // two rows
    qmtest::layOutline(200, 150);
    prepare(1);
    EXPECT_EQ(c::List1.entries, (Lines{" 2", " 1"}));
    EXPECT_EQ(c::List1.listIndex, 1);
}

TEST_F(Panelplot, CancelAndEscTakeTheDivisionOffAndShowThePlotDialog) {
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc);
        prepare(1);
        plot::plotform.visible = false;
        if (esc)
            plot::panelplot_Form_KeyPress(27);
        else
            plot::panelplot_annuleerbutton_Click();
        EXPECT_EQ(plot::chosenPanel, -1);
        EXPECT_FALSE(plot::panelplotform.visible);
        EXPECT_TRUE(plot::plotform.visible);
        EXPECT_EQ(plot::plotform.top, commands::mainWindowTop + 500);
        EXPECT_EQ(plot::plotform.left, commands::mainWindowLeft + 1000);
        EXPECT_FALSE(commands::panellabel[0].visible); // the division is off the drawing
    }
}

TEST_F(Panelplot, PlotIntoAFileProposesTheDrawingNameWithThePanel) {
    struct Case {
        const char* drawing;
        int16_t line;
        const char* proposal;
    };
    // A name too short to carry an extension is kept whole.
    const Case cases[] = {{"logo.qlo", 0, "logo_3"}, {"logo.qlo", 2, "logo_1"}, {"ab", 1, "ab_2"}, {"abcd", 0, "abcd_3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawing);
        files::drawingFileName = c.drawing;
        prepare(1);
        plot::panelcontrols::List1.listIndex = c.line;
        plot::panelplot_plotbutton_Click();
        EXPECT_FALSE(plot::panelplotform.visible);
        EXPECT_TRUE(files::outfileform::form.visible);
        EXPECT_EQ(files::outfilemode, files::outfilePlotFile);
        EXPECT_EQ(files::outFilePath, c.proposal);
        EXPECT_EQ(files::outFileExt, "plt");
        EXPECT_FALSE(commands::mainWindowEnabled);
        files::outfileform::hide();
    }
    // OK in the file dialog cuts the row into the named file.
    prepare(1);
    plot::panelcontrols::List1.listIndex = 0;
    plot::panelplot_plotbutton_Click();
    files::outfileform::setFolder("C:\\");
    files::outfileform::setNameText("out.plt");
    files::outfileform::okbutton_Click();
    EXPECT_EQ(plot::panelId, 301);
    EXPECT_EQ(lines(), (Lines{"IN;", "PU8001,0;", "PD0,0;", "PU0,0;"}));
}

TEST_F(Panelplot, PlotOnAPortCutsTheRowAtOnceAndTheBorderBoxStaysAsLeft) {
    qmtest::SerialPeer peer(dir);
    plot::THISPLOTDEVICE = plot::plotterPort = "COM1:9600,N,8,1";
    prepare(26);
    plot::panelcontrols::List1.listIndex = 1;
    plot::panelcontrols::Check1 = false;
    plot::panelplot_plotbutton_Click();
    EXPECT_EQ(plot::chosenPanel, 2);
    EXPECT_EQ(plot::panelEdgeLines, 0);
    EXPECT_EQ(plot::panelId, 201);
    EXPECT_FALSE(files::outfileform::form.visible);
    EXPECT_FALSE(plot::panelplotform.visible);
    const std::string sent = peer.received();
    EXPECT_EQ(sent.rfind("IN;\r\n", 0), 0u);
    EXPECT_EQ(sent.find(",4000;"), std::string::npos); // no border lines
    // The next panel: the box is still unticked.
    prepare(26);
    EXPECT_FALSE(plot::panelcontrols::Check1);
}

} // namespace
