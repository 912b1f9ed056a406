// The test figure: its cut as the exact line list on the parallel port, passes, units and a cut
// stopped with Esc; the question that guards it; its outline on the canvas; and the test-plot
// dialog's pressure row and Cancel.
#include "shared/mainwindowstate.h"
#include "shared/plottervalues.h"
#include "shared/messages.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "plot/commandwriter.h"
#include "plot/plotdialog.h"
#include "plot/testplot.h"
#include "plotjobfixture.h"
#include "support/canvaspixels.h"

#include <cmath>
#include <fstream>

namespace {

using Lines = std::vector<std::string>;

class TestPlot : public qmtest::PlotJobTest {
  protected:
    void SetUp() override {
        PlotJobTest::SetUp();
        platform::programFolder = dir;
        platform::writeFileAtomically(dir + "/ports.ini", "LPT1:=" + dir + "/lpt1\r\n");
        plot::DISKPLOT = 25;
        plot::THISPLOTDEVICE = plot::plotterPort = "LPT1:";
        plot::stepsPerUnit = 40;
        plot::testPlotX = 20;
        plot::testPlotY = 30;
        render::zoom = 1;
        render::offX = 0;
        render::offY = 400;
        startup::languageTexts[257] = "<257>";
        platform::tekening.clear();
    }
    // The Test dialog's cut button answered with answer; what reached the port.
    Lines cut(int answer = platform::answerYes) {
        std::ofstream(dir + "/lpt1", std::ios::trunc).close();
        platform::scriptedAnswers.push_back(answer);
        plot::doetestplotje_Click();
        return platform::readTextLines(dir + "/lpt1");
    }
    // One pass of the figure at (X, Y) with m units to the millimetre and 40 steps to the unit.
    static Lines pass(double X, double Y, double m, double s) {
        const auto at = [s](const char* word, double x, double y) {
            return std::string(word) + plot::plotterNumberText(x * s) + "," + plot::plotterNumberText(y * s) + ";";
        };
        Lines l{at("PU", X - 0.3 * m, Y), at("PD", X - 0.3 * m, Y), at("PD", X + 10 * m, Y),
                at("PD", X + 10 * m, Y + 10 * m), at("PD", X, Y + 10 * m), at("PD", X, Y - m),
                at("PU", X + m, Y + 5 * m)};
        for (int j = 1; j <= 99; ++j) {
            const double a = 3.14 + 6.28 * j / 100;
            l.push_back(at("PD", X + 5 * m + 4 * m * std::cos(a), Y + 5 * m + 4 * m * std::sin(a)));
        }
        l.push_back(at("PD", X + m, Y + 5 * m));
        l.push_back(at("PU", X + 100 * m, Y + 100 * m));
        return l;
    }
};

TEST_F(TestPlot, TheFigureIsCutAsSquareAndCircleWithoutAnEndSequence) {
    Lines expected{"IN;"};
    const Lines one = pass(20, 30, 1, 40);
    expected.insert(expected.end(), one.begin(), one.end());
    const Lines sent = cut();
    EXPECT_EQ(sent, expected);
    // The fixed points read as plotter steps.
    EXPECT_EQ(sent[1], "PU788,1200;");
    EXPECT_EQ(sent[3], "PD1200,1200;");
    EXPECT_EQ(sent[6], "PD800,1160;");
    EXPECT_EQ(sent.back(), "PU4800,5200;");
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& l) { return l.rfind("PD", 0) == 0; }), 105);
    EXPECT_EQ(plot::plottingActive, 0);
    EXPECT_FALSE(plot::plotOutputFile.isOpen());
    EXPECT_EQ(platform::shownMessages.back().title, "PLOTTEST");
    EXPECT_EQ(platform::shownMessages.back().text, "<257>");
    EXPECT_EQ(platform::shownMessages.back().buttons, platform::buttonsYesNo);
    EXPECT_EQ(commands::commandbox.caption, startup::languageText(834));

    // Three cuts per figure: the whole figure three times.
    plot::multiplot = 3;
    const Lines thrice = cut();
    ASSERT_EQ(thrice.size(), 1 + 3 * one.size());
    EXPECT_EQ(Lines(thrice.end() - one.size(), thrice.end()), one);
    EXPECT_EQ(std::count(thrice.begin(), thrice.end(), "PU4800,5200;"), 3);

    // Half a millimetre to the unit: the square spans 20 units, still 1 cm at 20 steps a unit.
    plot::multiplot = 1;
    store::unitCm = 0.05f;
    const Lines half = cut();
    ASSERT_GE(half.size(), 4u);
    EXPECT_EQ(half[2], "PD388,600;");
    EXPECT_EQ(half[3], "PD800,600;");
}

TEST_F(TestPlot, EscAnsweredWithStopEndsTheCutAndClosesThePort) {
    asInsideACommand();
    platform::inputScript.push_back({platform::typedKey(27)});
    startup::scriptedUserAnswers.push_back(startup::userClicks(2));
    const Lines sent = cut();
    EXPECT_LT(sent.size(), 10u);
    EXPECT_EQ(plot::plottingActive, 0);
    EXPECT_FALSE(plot::plotOutputFile.isOpen());
}

TEST_F(TestPlot, AnythingButYesCutsAndDrawsNothing) {
    std::ofstream(dir + "/lpt1").close();
    for (int answer : {platform::answerNo, platform::answerCancel}) {
        platform::scriptedAnswers.push_back(answer);
        plot::plotTestPlot(20);
        EXPECT_TRUE(platform::readTextLines(dir + "/lpt1").empty());
        EXPECT_TRUE(qmtest::paintedPixels().empty());
    }
    // A plot file as output: neither the question nor an outline.
    plot::DISKPLOT = 1;
    const size_t asked = platform::shownMessages.size();
    plot::plotTestPlot(20);
    plot::plotTestPlot(-7);
    EXPECT_EQ(platform::shownMessages.size(), asked);
    EXPECT_TRUE(qmtest::paintedPixels().empty());
}

TEST_F(TestPlot, TheXorOutlineComesOffAgainAndACutLeavesItGrey) {
    qmtest::layHatchedCanvas();
    const platform::Canvas before = platform::tekening;
    platform::tekening.drawMode = platform::drawModeXorPen;
    plot::plotTestPlot(-7);
    EXPECT_NE(qmtest::paintedPixels(), qmtest::paintedPixels(before));
    plot::plotTestPlot(-7);
    platform::tekening.drawMode = platform::drawModeCopyPen;
    EXPECT_EQ(qmtest::paintedPixels(), qmtest::paintedPixels(before));
    for (int32_t y = 0; y < before.height(); ++y)
        for (int32_t x = 0; x < before.width(); ++x)
            ASSERT_EQ(platform::tekening.getPixel(x, y), before.getPixel(x, y));

    cut();
    // The square's lower left corner (20, 30) is at canvas (20, 370).
    EXPECT_EQ(platform::tekening.getPixel(20, 370), platform::rgb(100, 100, 100));
    EXPECT_EQ(platform::tekening.getPixel(30, 365), platform::rgb(100, 100, 100)); // on the top edge
}

TEST_F(TestPlot, TheDialogSharesThePressureAndCancelGoesBackToThePlotDialog) {
    plot::listPlotterSetups();
    plot::Form_Load();
    plot::plottestbutton_Click();
    EXPECT_TRUE(plot::testplotform.visible);
    EXPECT_FALSE(plot::plotform.visible);
    EXPECT_EQ(plot::testPlotPlacing, 1);
    EXPECT_TRUE(commands::mainWindowEnabled);
    EXPECT_EQ(commands::activeFormId, plot::testplotformId);

    plot::testplotformPressure.mesdrukbar.value = 120;
    plot::mesdrukbar_Change(plot::testplotformPressure);
    EXPECT_EQ(plot::knifepres, 120);

    plot::testplot_Form_KeyPress(27);
    EXPECT_FALSE(plot::testplotform.visible);
    EXPECT_TRUE(plot::plotform.visible);
    EXPECT_EQ(plot::plotformPressure.mesdrukbar.value, 120);
    EXPECT_FALSE(commands::mainWindowEnabled);
    EXPECT_EQ(commands::commandbox.caption, "  ");
    EXPECT_EQ(plot::testPlotPlacing, 0);

    // The plot dialog's bar changes the test dialog's too.
    plot::plotformPressure.mesdrukbar.value = 80;
    plot::mesdrukbar_Change(plot::plotformPressure);
    plot::plottestbutton_Click();
    EXPECT_EQ(plot::testplotformPressure.mesdrukbar.value, 80);
}

} // namespace
