// The EPS/AI export's PostScript: number texts, the header from its template, the paths the
// moves become (split when long, curves, the longest path), the trailer, and the open's question
// when the template is missing or empty.
#include "plot/epsoutput.h"
#include "shared/plottervalues.h"

#include "shared/drawingname.h"
#include "platform/clock.h"
#include "plotengine.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "store/rowhelpers.h"

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

// These tests write export files through the PostScript path writer and compare the lines with
// exact expected text. Most follow one course: a template is put in place, the export opens and
// copies the header, moves append path lines, and a close makes the file ready to read back. The
// paint operator, split count and segment counts are shared plot state, so a test sets the
// operator before it opens the export.
class EpsOutput : public qmtest::PlotEngine {
  protected:
    void SetUp() override {
        PlotEngine::SetUp();
        plot::plotterResolution = 1000;
        plot::epsPaintOperator = "f";
        // Fixes the header's creation date, which is written month first: 12-13-2026.
        platform::fixClock({2026, 12, 13, 10, 0, 0});
        files::drawingFileName = "sign.qlo";
        // The plate in millimetres. The bounding box gives it in points, about 2.83465 to the
        // millimetre, so 297 by 210 becomes 841.8917 by 595.2769.
        store::rowAt(4) = {297, 210};
    }
    // Opens an export to "out.eps" as the export does; true when it opened.
    static bool openExport() {
        plot::DISKPLOT = plot::diskPlotEpsExport;
        plot::plottingActive = 1;
        std::string path = "out.eps";
        plot::openPlotOutput(path);
        // A user who stops at the open's question leaves plottingActive at something other than 1,
        // which is how a refused open shows.
        return plot::plottingActive == 1;
    }
    void useTemplate(const std::string& text) { writeFile(plot::epsHeaderTemplateFile, text); }
    // The body the moves wrote: the lines after the header template's "%%Page" lines.
    Lines written() const { return platform::readTextLines(dir + "/out.eps"); }
    // Goes straight to the path writer, past the knife stage, so each word and point arrives
    // exactly as given.
    static void eps(const char* word, double x, double y) { plot::writeEpsPath(word, x, y); }
    // Queue the answer before the open that asks, since the open runs through its question without
    // returning to the test.
    static void answer(int button) { startup::scriptedUserAnswers.push_back(startup::userClicks(button)); }
};

TEST_F(EpsOutput, NumbersAreCutToThreeDecimalsWithALeadingZeroOnlyWhenPositive) {
    struct Case { double v; const char* text; };
    // Digits past the third are cut, not rounded: 12.34567 gives 12.345, where rounding would give
    // 12.346.
    for (Case c : {Case{0.5, "0.5"}, {-0.5, "-.5"}, {12.34567, "12.345"}, {-12.34567, "-12.345"}, {3, "3"},
                   {0, "0"}, {0.0004, "0"}, {4000.001, "4000.001"}})
        EXPECT_EQ(plot::epsNumberText(c.v), c.text) << c.v;
}

TEST_F(EpsOutput, TheHeaderReplacesTheFourMarkerLinesWhole) {
    // A marker counts only at the start of a line, and whatever follows it goes too. The line "
    // x+++++" therefore stays as it is.
    useTemplate("%!PS-Adobe-3.0 EPSF-3.0\r\n+++++ anything\r\n+-+-+\r\n-+-+-\r\n*****\r\n x+++++\r\n%%EndComments\r\n");
    struct Case { const char* drawing; const char* title; };
    for (Case c : {Case{"sign.qlo", "%%Title: (sign.EPS)"}, {"Untitled.qlo", "%%Title: (Untitled.EPS)"}}) {
        files::drawingFileName = c.drawing;
        ASSERT_TRUE(openExport());
        plot::closePlotOutput();
        EXPECT_EQ(written(), (Lines{"%!PS-Adobe-3.0 EPSF-3.0",
                                    "%%Creator: Quillomark for Linux   .EPS Export Version 2.97 ", c.title,
                                    "%%CreationDate: (12-13-2026)", "%%BoundingBox:0 0 841.8917 595.2769", " x+++++",
                                    "%%EndComments"}));
    }
}

TEST_F(EpsOutput, ATitleStaysOneCommentLineAndOneString) {
    struct Case { const char* drawing; const char* title; };
    // The name's last three characters give way to EPS, so "ab" leaves nothing in front of it.
    // Control characters become underscores; brackets and backslashes are escaped to keep the
    // PostScript string closed.
    for (Case c : {Case{"a\nshowpage\r(x) \\.qlo", "%%Title: (a_showpage_\\(x\\) \\\\.EPS)"}, {"ab", "%%Title: (EPS)"},
                   {"tab\there.qlo", "%%Title: (tab_here.EPS)"}})
        EXPECT_EQ(plot::epsTitleLine(c.drawing), c.title);
}

TEST_F(EpsOutput, ALongFigureIsPaintedAndContinuedAsANewPath) {
    useTemplate("%%EndComments\r\n");
    ASSERT_TRUE(openExport());
    eps("PU", 0, 0);
    // The 1502nd line triggers the split: the path is painted, then reopened at that same point
    // with the line repeated.
    for (int i = 1; i <= 1502; ++i) eps("PD", i, 1);
    eps("PD", 2000, 2);
    plot::closePlotOutput();
    const Lines lines = written();
    ASSERT_EQ(lines.size(), 1u + 2 + 1501 + 4 + 1);
    EXPECT_EQ(lines[1], "f");
    EXPECT_EQ(lines[2], "0 0 m");
    EXPECT_EQ(lines[1503], "1501 1 L");
    EXPECT_EQ(Lines(lines.begin() + 1504, lines.end()),
              (Lines{"1502 1 L", "f", "1502 1 m", "1502 1 L", "2000 2 L"}));
    // The split count covers only the new path, the repeated line and the one to 2000. The segment
    // count runs on across the split without the repeat: 1502 + 1 = 1503.
    EXPECT_EQ(plot::epsSplitCount, 2);
    EXPECT_EQ(plot::epsPathSegments, 1503);
}

TEST_F(EpsOutput, ACurveIsOneLineOfThreePointsAndStartsTheSplitCountAgain) {
    useTemplate("%%EndComments\r\n");
    ASSERT_TRUE(openExport());
    eps("PU", 1, 2);
    eps("PD", 1, 2);
    EXPECT_EQ(plot::epsSplitCount, 1);
    eps("cc1", 3.5, 4);
    EXPECT_EQ(plot::epsSplitCount, 0);
    eps("cc2", 5, 6);
    eps("cc3", 7, 8.25);
    eps("SP1", 9, 9); // any other word writes nothing
    plot::closePlotOutput();
    EXPECT_EQ(written(), (Lines{"%%EndComments", "f", "1 2 m", "1 2 L", "3.5 4 5 6 7 8.25 C"}));
    // One line plus the curve's three points.
    EXPECT_EQ(plot::epsPathSegments, 4);
}

TEST_F(EpsOutput, TheLongestPathCountsEveryPathUpToTheFinalPenUpAndTheTrailerEndsTheFile) {
    useTemplate("%%EndComments\r\n");
    plot::epsPaintOperator = "s";
    ASSERT_TRUE(openExport());
    // The longest path stands in the middle, so keeping just the first or last count would give 10
    // or 25.
    for (int points : {10, 400, 25}) {
        plot::compensateKnife("PU", 100, 100);
        for (int i = 1; i <= points; ++i) plot::compensateKnife("PD", 100 + 100 * i, 100 * (i % 2));
    }
    plot::finishPlotOutput();
    EXPECT_EQ(plot::epsLongestPath, 400);
    EXPECT_FALSE(plot::plotOutputFile.isOpen());
    const Lines lines = written();
    // Each pen-up paints what came before it, even the first, which has no path yet: three pen-ups
    // and the final one make four. The single "f" belongs to the file's ending and ignores the
    // chosen operator.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "s"), 4); // each path and the final pen-up
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "f"), 1);
    EXPECT_EQ(Lines(lines.end() - 7, lines.end()),
              (Lines{"s", "0 0 m", "f", "%%PageTrailer", "%%Trailer", "end", "%%EOF"}));
}

TEST_F(EpsOutput, AMissingOrEmptyTemplateAsksTheOpensQuestion) {
    answer(1);
    answer(2);
    EXPECT_FALSE(openExport());
    ASSERT_EQ(startup::userMessageCalls.size(), 2u); // tried again once, then stopped
    EXPECT_EQ(startup::userMessageCalls[0].text, "out.eps  <175>\r\n<266>");
    EXPECT_EQ(startup::userMessageCalls[1].text, startup::userMessageCalls[0].text);

    useTemplate("");
    answer(2);
    EXPECT_FALSE(openExport());
    ASSERT_EQ(startup::userMessageCalls.size(), 3u);
    EXPECT_EQ(startup::userMessageCalls[2].text.rfind("error 62  ", 0), 0u) << startup::userMessageCalls[2].text;

    // Once the template is there, the retried open writes the header.
    answer(1);
    // Runs while the question is up, so the first try meets the empty template and the retry finds
    // a filled one.
    startup::scriptedUserAnswers.back().meanwhile = [&] { useTemplate("%%EndComments\r\n"); };
    writeFile(plot::epsHeaderTemplateFile, "");
    EXPECT_TRUE(openExport());
    plot::closePlotOutput();
    EXPECT_EQ(written(), Lines{"%%EndComments"});
}

} // namespace
