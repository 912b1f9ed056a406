// The path half of the PostScript import: the operators of the dialects brought to moveto,
// lineto and curveto, the polylines and Bezier segments they write, the operand checks, "clp",
// the transform lines, dropped paths and the progress marks. Each case is a small EPS file
// added to an empty drawing.
#include "import/postscript/pathimport.h"

#include "platform/dialogs.h"
#include "support/decimalcomma.h"
#include "support/testenv.h"

#include "importfixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using qmtest::PsSegment;
using qmtest::PsSegments;
using qmtest::segmentsFrom;
using store::Row;

class PostScriptPaths : public qmtest::PostScriptImportTest {};

TEST_F(PostScriptPaths, TheDialectsOperatorsReadAsMovetoLinetoAndCurveto) {
    struct Case {
        std::string body;
        PsSegments want;
    };
    const auto to300 = [](Row from) { return PsSegments{polyline({from, {300, 400}})}; };
    const Case cases[] = {
        // Every moveto form moves the current point and writes nothing.
        {"100 200 m\n", {}},
        {"100 200 m\n300 400 l\n", to300({100, 200})},
        {"100 200 mo\n300 400 l\n", to300({100, 200})},
        {"100 200 mov\n300 400 l\n", to300({100, 200})},
        {"100 200 wMto\n300 400 l\n", to300({100, 200})},
        {"100 200 moveto\n300 400 l\n", to300({100, 200})},
        {"100 200 MoveTo\n300 400 l\n", to300({100, 200})},
        {"100 200 M\n300 400 l\n", to300({0, 0})}, // a miter limit, not a moveto
        // The lineto forms.
        {"300 400 L\n", to300({0, 0})},
        {"300 400 li\n", to300({0, 0})},
        {"300 400 ln\n", to300({0, 0})},
        {"300 400 wLto\n", to300({0, 0})},
        {"300 400 lineto\n", to300({0, 0})},
        // The curveto forms.
        {"1 2 3 4 5 6 C\n", {bezier({0, 0}, {1, 2}, {3, 4}, {5, 6})}},
        {"1 2 3 4 5 6 cv\n", {bezier({0, 0}, {1, 2}, {3, 4}, {5, 6})}},
        {"1 2 3 4 5 6 wCto\n", {bezier({0, 0}, {1, 2}, {3, 4}, {5, 6})}},
        {"1 2 3 4 5 6 curveto\n", {bezier({0, 0}, {1, 2}, {3, 4}, {5, 6})}},
        // v: the first control point is the current point; y: the second is the end.
        {"9 9 m\n3 4 5 6 v\n", {bezier({9, 9}, {9, 9}, {3, 4}, {5, 6})}},
        {"9 9 m\n3 4 5 6 V\n", {bezier({9, 9}, {9, 9}, {3, 4}, {5, 6})}},
        {"9 9 m\n1 2 5 6 y\n", {bezier({9, 9}, {1, 2}, {5, 6}, {5, 6})}},
        {"9 9 m\n1 2 5 6 Y\n", {bezier({9, 9}, {1, 2}, {5, 6}, {5, 6})}},
        // Style and paint lines pass.
        {"0 g\n1 G\n0 0 0 1 k\n[]0 d\n0 J\n0 j\n300 400 l\n", to300({0, 0})},
    };
    for (const Case& c : cases) {
        restart();
        EXPECT_EQ(added(c.body), c.want) << c.body;
    }
}

TEST_F(PostScriptPaths, LinetosMakePolylinesOfAtMost199Points) {
    // Three distinct linetos and one to the current point.
    EXPECT_EQ(added("5 5 m\n6 5 l\n6 6 l\n6 6 l\n7 8 l\n"), PsSegments{polyline({{5, 5}, {6, 5}, {6, 6}, {7, 8}})});

    restart();
    std::string body = "10 10 m\n";
    PsSegment first{-2, {T(10, 10)}}, second{-2, {}};
    for (int i = 1; i <= 250; ++i) {
        const auto x = static_cast<float>(10 + i), y = static_cast<float>(10 + i % 2);
        body += std::to_string(10 + i) + " " + std::to_string(10 + i % 2) + " l\n";
        if (i <= 198) {
            first.points.push_back(T(x, y));
        } else {
            if (second.points.empty()) second.points.push_back(first.points.back());
            second.points.push_back(T(x, y));
        }
    }
    const PsSegments got = added(body);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].points.size(), 199u);
    EXPECT_EQ(got[0], first);
    EXPECT_EQ(got[1], second);
    // A bar for every 50 lineto lines (251 with the one to (0, 0)), the rows written after it.
    const std::string& marks = postscript::impcommentform.Label2.caption;
    EXPECT_EQ(marks.size(), 100u);
    EXPECT_EQ(marks.substr(0, 7), "|||||  ");
    EXPECT_NE(marks.find("pnts."), std::string::npos);
}

TEST_F(PostScriptPaths, ACurveIsABezierWithItsMidpoint) {
    EXPECT_EQ(added("10 10 m\n20 40 60 40 70 10 c\n80 10 l\n"),
              (PsSegments{bezier({10, 10}, {20, 40}, {60, 40}, {70, 10}), polyline({{70, 10}, {80, 10}})}));
    // A curve that ends where it begins is a loop unless all its points coincide.
    restart();
    EXPECT_EQ(added("10 10 m\n0 30 30 30 10 10 c\n10 10 10 10 10 10 c\n"),
              PsSegments{bezier({10, 10}, {0, 30}, {30, 30}, {10, 10})});
}

TEST_F(PostScriptPaths, AWrongNumberOfPairsIsLoggedAndImportedWithZeros) {
    struct Case {
        std::string body;
        PsSegments want;
        int beeps;
        std::vector<std::string> logged; // the remarks after "importing the paths"
    };
    const Case cases[] = {
        {"5 5 m\n2 2 c\n", {bezier({5, 5}, {2, 2}, {0, 0}, {0, 0})}, 1, {"<242>"}},
        {"5 5 7 7 m\n9 9 l\n", {polyline({{5, 5}, {9, 9}})}, 1, {"<240>"}},
        {"5 5 m\n1 1 2 2 l\n", {polyline({{5, 5}, {1, 1}})}, 1, {"<241>"}},
        {"5 5 m\n1 1 2 2 3 3 v\n", {bezier({5, 5}, {5, 5}, {1, 1}, {2, 2})}, 1, {"<243>"}},
        {"5 5 m\n1 1 y\n", {bezier({5, 5}, {1, 1}, {0, 0}, {0, 0})}, 1, {"<244>"}},
        // More than three pairs: a curve is logged with its line, a lineto passed over quietly.
        {"5 5 m\n1 2 3 4 5 6 7 8 c\n", {}, 1, {"<239> c", "1 2 3 4 5 6 7 8 c"}},
        {"5 5 m\n1 2 3 4 5 6 7 8 l\n", {}, 0, {}},
        // A line the operand reader refuses is passed over quietly.
        {"5 5 m\n1                              2 l\n", {}, 0, {}},
    };
    for (const Case& c : cases) {
        restart();
        EXPECT_EQ(added(c.body), c.want) << c.body;
        EXPECT_EQ(platform::beepCount, c.beeps + (c.want.empty() ? 1 : 0)) << c.body; // + "nothing imported"
        const std::vector<std::string> log = logLines();
        std::vector<std::string> remarks;
        auto at = std::find(log.begin(), log.end(), "<238>........");
        if (at != log.end())
            for (++at; at != log.end() && !at->empty() && *at != " "; ++at)
                remarks.push_back(*at);
        EXPECT_EQ(remarks, c.logged) << c.body;
    }
}

TEST_F(PostScriptPaths, ClpClosesTheOpenPolyline) {
    EXPECT_EQ(added("0 0 m\n10 0 l\n10 10 l\nclp\n20 20 l\n"),
              (PsSegments{polyline({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), polyline({{10, 10}, {20, 20}})}));
    // A path of curves alone is not closed.
    restart();
    EXPECT_EQ(added("0 0 m\n0 9 9 9 9 0 c\nclp\n"), PsSegments{bezier({0, 0}, {0, 9}, {9, 9}, {9, 0})});
}

// A closed or filled area comes in as a closed figure: the side back to the subpath's start is
// added where the file leaves it to the close.
TEST_F(PostScriptPaths, ClosedAndFilledPathsComeInClosed) {
    const PsSegment square = polyline({{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}});
    const std::string open = "100 100 m\n300 100 l\n300 300 l\n100 300 l\n";
    struct Case {
        std::string body;
        PsSegments want;
    };
    const Case cases[] = {
        {open + "h\n", {square}},
        {open + "H\n", {square}},
        {open + "h\nf\n", {square}},
        {open + "closepath\n", {square}},
        {open + "f\n", {square}},
        {open + "b\n", {square}},
        {open + "fill\n", {square}},
        {"60 120 m\n60 160 l\n100 160 l\nF\n", {polyline({{60, 120}, {60, 160}, {100, 160}, {60, 120}})}},
        // A path that ends where it began gets no second closing side.
        {open + "100 100 l\nh\n", {square}},
        // After a curve the closing side is a line of its own, joined to the curve's end.
        {"0 0 m\n0 9 9 9 9 0 c\nh\n", {bezier({0, 0}, {0, 9}, {9, 9}, {9, 0}), polyline({{9, 0}, {0, 0}})}},
        // The current point is the start again; a close with nothing drawn adds nothing.
        {open + "h\n5 5 l\n", {square, polyline({{100, 100}, {5, 5}})}},
        {"7 7 m\nh\n", {}},
        // An unpainted or stroked path stays open.
        {open + "S\n", {polyline({{100, 100}, {300, 100}, {300, 300}, {100, 300}})}},
    };
    for (const Case& c : cases) {
        restart();
        EXPECT_EQ(added(c.body), c.want) << c.body;
    }
}

// Illustrator's procedure set makes "s" close the path it strokes; elsewhere "s" leaves it open.
// The procedure-set comments before the drawing tell, as in the preview: a comment that only
// mentions the set, or one inside the drawing, does not.
TEST_F(PostScriptPaths, IllustratorsSClosesThePathItStrokes) {
    const std::string square = "100 100 m\n300 100 l\n300 300 l\n100 300 l\n";
    const PsSegment closed = polyline({{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}});
    const PsSegment open = polyline({{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    const auto file = [](const std::string& header, const std::string& body) {
        std::string s = "%!PS-Adobe-3.0 EPSF-3.0\n" + header + "%%EndSetup\n0 0 m\n0 0 l\n" + body;
        return s + std::string(s.size() < 100 ? 100 - s.size() : 0, '%') + "\n";
    };
    const std::string procSets[] = {"%%DocumentProcSets: Adobe_Illustrator_1.1 0 0\n",
                                    "%%BeginProcSet: Adobe_Illustrator_AI5 1.0 0\n%%EndProcSet\n",
                                    "%%IncludeResource: procset Adobe_IllustratorA_AI5 1.0 0\n"};
    struct Case {
        std::string bytes;
        PsSegments want;
    };
    const Case cases[] = {
        {file(procSets[0], square + "s\n"), {closed}},
        {file(procSets[1], square + "s\n"), {closed}},
        {file(procSets[2], square + "s\n"), {closed}},
        {file("% saved from an Adobe_Illustrator_AI5 file\n", square + "s\n"), {open}},
        {file("%%Title: Adobe_Illustrator_1.1\n", square + "s\n"), {open}},
        {file("", procSets[2] + square + "s\n"), {open}},
        {file(procSets[0], square + "S\n"), {open}},
        {file("%%Creator: plain\n", square + "s\n"), {open}},
    };
    for (const Case& c : cases) {
        restart();
        EXPECT_EQ(segmentsFrom(importAdded(c.bytes) + 1), c.want) << c.bytes;
    }
}

// A path written on one line is read operator by operator; its points size the import.
TEST_F(PostScriptPaths, APathOnOneLineIsReadOperatorByOperator) {
    const PsSegment square = polyline({{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}});
    struct Case {
        std::string body;
        PsSegments want;
    };
    const Case cases[] = {
        {"100 100 m 300 100 l 300 300 l 100 300 l h f\n", {square}},
        {"newpath 100 100 moveto 200 0 rlineto 0 200 rlineto -200 0 rlineto closepath stroke\n", {square}},
        {"0 0 m 0 9 9 9 9 0 c 20 0 l S\n", {bezier({0, 0}, {0, 9}, {9, 9}, {9, 0}), polyline({{9, 0}, {20, 0}})}},
        {"1 1 m\n2 2 l 3 3 l\n", {polyline({{1, 1}, {2, 2}, {3, 3}})}},
        // Longer than a line the operands are read from.
        {"100 100 m 300 100 l 300 300 l 100 300 l 100 100 l 300 100 l 300 300 l 100 300 l h\n",
         {polyline({{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 100}, {300, 100}, {300, 300}, {100, 300},
                    {100, 100}})}},
    };
    for (const Case& c : cases) {
        restart();
        EXPECT_EQ(added(c.body), c.want) << c.body;
    }
    // A file of such lines alone is placed by their points: 200 points fit the 50 asked.
    restart();
    importAdded(eps("0 0 m 200 0 l 200 100 l h f\n"), 50);
    EXPECT_EQ(files::importScale, 0.25f);
}

// translate, scale, rotate and concat lines change the points that follow, gsave and grestore
// keep and take back the transform; a line with any other word is no transform.
TEST_F(PostScriptPaths, TheFilesOwnTransformLinesTurnScaleAndMoveThePoints) {
    struct Case {
        std::string body;
        PsSegments want;
    };
    const std::string shape = "0 0 m\n10 0 l\n10 5 l\n";
    const Case cases[] = {
        {"gsave\n100 50 translate\n90 rotate\n2 1 scale\n" + shape + "grestore\n0 0 m\n1 0 l\n",
         {polyline({{100, 50}, {100, 70}, {95, 70}}), polyline({{0, 0}, {1, 0}})}},
        {"gsave 100 50 translate 90 rotate 2 1 scale\n" + shape,
         {polyline({{100, 50}, {100, 70}, {95, 70}})}},
        {"[0 1 -1 0 100 50] concat\n" + shape, {polyline({{100, 50}, {100, 60}, {95, 60}})}},
        {"gsave\n2 2 scale\ngsave\n3 0 translate\ngrestore\n" + shape + "grestore\n1 1 m\n2 1 l\n",
         {polyline({{0, 0}, {20, 0}, {20, 10}}), polyline({{1, 1}, {2, 1}})}},
        {"2 2 scale foo\n1 translate\n" + shape, {polyline({{0, 0}, {10, 0}, {10, 5}})}},
    };
    for (const Case& c : cases) {
        restart();
        EXPECT_EQ(added(c.body), c.want) << c.body;
    }
}

// On a desktop with a decimal comma the file's numbers keep their point.
TEST_F(PostScriptPaths, TransformNumbersReadTheSameUnderADecimalComma) {
    qmtest::DecimalComma comma;
    if (!comma.active()) GTEST_SKIP() << qmtest::DecimalComma::missing;
    EXPECT_EQ(added("1.5 0.5 scale\n0 0 m\n10 0 l\n10 4 l\n"), PsSegments{polyline({{0, 0}, {15, 0}, {15, 2}})});
}

TEST_F(PostScriptPaths, TransformLinesPlaceTheLaterPoints) {
    // sx sy scale tx ty translate: (x + tx) * sx; a second line replaces the first.
    const PsSegments scaled = added("3 3 scale 7 7 translate\n2 2 scale 10 20 translate\n1 1 m\n2 1 l\n");
    const float s = files::importScale;
    const auto row = [s](float x, float y) {
        return Row{(x - (0.0f - 10.0f)) * (s * 2.0f) - files::importOffsetX,
                   (y - (0.0f - 20.0f)) * (s * 2.0f) - files::importOffsetY};
    };
    EXPECT_EQ(scaled, (PsSegments{{-2, {row(1, 1), row(2, 1)}}}));
    // Each " wTl" sets the translation, replacing the one before.
    restart();
    EXPECT_EQ(added("5 5 wTl\n3 3 wTl\n1 1 m\n2 1 l\n"), PsSegments{polyline({{4, 4}, {5, 4}})});
}

TEST_F(PostScriptPaths, RelativeOperatorsCountFromTheCurrentPoint) {
    EXPECT_EQ(added("10 10 m\n5 0 rlineto\n0 5 rlineto\n1 1 2 2 3 0 rcurveto\n2 2 rmoveto\n1 0 rlineto\n"),
              (PsSegments{polyline({{10, 10}, {15, 10}, {15, 15}}), bezier({15, 15}, {16, 16}, {17, 17}, {18, 15}),
                          polyline({{20, 17}, {21, 17}})}));
}

// Filled paths dropped (the fill question answered with its second button): a style line starts
// the next path, and "f" gives its rows back; unpainted paths likewise at a line ending in N.
TEST_F(PostScriptPaths, DroppedPathsGiveTheirRowsBack) {
    struct Case {
        std::string body;
        PsSegments want;
    };
    const Case cases[] = {
        {"0 0 0 1 k\n1 1 m\n5 5 l\n6 6 l\n7 7 l\nf\n8 8 m\n9 8 l\ns\n",
         {polyline({{8, 8}, {9, 8}})}},
        // A lineto right after the drop starts a new path at the current point.
        {"0 0 0 1 k\n1 1 m\n5 5 l\n6 6 l\nf\n9 9 l\ns\n", {polyline({{6, 6}, {9, 9}})}},
        // Curves are dropped as well.
        {"0 0 0 1 k\n1 1 m\n1 2 3 4 5 6 c\nf\n8 8 m\n9 8 l\ns\n", {polyline({{8, 8}, {9, 8}})}},
    };
    for (const Case& c : cases) {
        restart();
        startup::scriptedUserAnswers.push_back(startup::userClicks(2));
        const int32_t start = importAdded(eps(c.body));
        EXPECT_EQ(questions().front(), "<759>") << c.body;
        EXPECT_EQ(segmentsFrom(start + 1), c.want) << c.body;
        // The dropped rows beyond the kept ones are free again.
        for (int32_t row = start + 1 + 3; row < start + 20; ++row)
            EXPECT_EQ(store::drawingRows[static_cast<size_t>(row)].x, 0.0f) << c.body << " row " << row;
    }
    // Unpainted paths: "N" drops, "Np" does not.
    restart();
    startup::scriptedUserAnswers.push_back(startup::userClicks(2));
    const int32_t start = importAdded(eps("1 1 m\n5 5 l\nN\n2 2 m\n3 2 l\nNp\n"));
    EXPECT_EQ(questions().front(), "<770>");
    EXPECT_EQ(segmentsFrom(start + 1), PsSegments{polyline({{2, 2}, {3, 2}})});
}

} // namespace
