// The path walker: the exact move streams of polylines, the hand-off of text blocks, the
// placement preview, the report of unknown codes and the wire-frame marks.
#include "shared/windowsettings.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "render/capture.h"
#include "plot/cutpathfilter.h"
#include "render/plotmoves.h"
#include "render/pathwalker.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "render/walkerhelpers.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/segmentbuffer.h"
#include "support/textfigurecalls.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"
#include "render/textfigures.h"
#include "store/textlines.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <set>
#include <utility>
#include <vector>

namespace {

using platform::rgb;
using platform::tekening;
using qmtest::ExpectedMove;
using qmtest::loadSegment;
using qmtest::Pixel;
using qmtest::paintedPixels;
using qmtest::roundPixel;

constexpr int32_t white = 0xFFFFFF;
constexpr int32_t black = 0;
constexpr int32_t yellow = rgb(255, 255, 0);

class PathWalker : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        qmtest::recordPlotterMoves();
    }
    void plotting() {
        plot::plottingActive = 1;
        plot::captureMode = 0;
    }
    void trace(int16_t code = 20) { render::traceSegment(code); }
};

TEST_F(PathWalker, PolylinesLeaveAsExactMoveStreamsWithYTurnedBack) {
    struct Case {
        std::vector<store::Row> points;
        std::vector<ExpectedMove> moves;
    };
    const Case cases[] = {
        {{{10, -20}, {30, -40}}, {{"PU", 10, 20}, {"PDL", 10, 20}, {"PDD", 30, 40}}},
        {{{10, -20}}, {{"PU", 10, 20}, {"PDD", 10, 20}}},
        {{{1.5f, -2.25f}, {3, -4}, {5, 6}},
         {{"PU", 1.5, 2.25}, {"PDL", 1.5, 2.25}, {"PDL", 3, 4}, {"PDD", 5, -6}}},
    };
    for (const Case& c : cases) {
        qmtest::recordPlotterMoves();
        plotting();
        loadSegment(-2, c.points);
        trace();
        EXPECT_EQ(qmtest::recordedMoves(), c.moves);
    }
    EXPECT_TRUE(platform::shownMessages.empty());
}

TEST_F(PathWalker, PolylineWithThePlotFlagClearIsDrawnOnTheCanvas) {
    plot::plottingActive = 2; // anything but 1 draws
    loadSegment(-2, {{10.5f, 20}, {30, 20}, {30, 40.5f}});
    trace();
    EXPECT_TRUE(qmtest::recordedPlotterMoves.empty());
    // Rounded half to even: (10, 20) -> (30, 20) -> (30, 40); the last pixel is left out.
    std::set<Pixel> expected;
    for (int x = 10; x < 30; ++x)
        expected.insert({x, 20});
    for (int y = 20; y < 40; ++y)
        expected.insert({30, y});
    EXPECT_EQ(paintedPixels(), expected);
}

TEST_F(PathWalker, UnknownCodeIsReportedWithRowAndCodeAndStillMarked) {
    startup::languageTexts.resize(881);
    startup::languageTexts[83] = "Unknown segment type in row ";
    startup::languageTexts[84] = " with code ";
    render::viewMode = 1;
    tekening.drawMode = platform::drawModeXorPen; // the wire-frame pen
    store::curRow = 1234;
    loadSegment(-5, {{100, 100}, {150, 100}, {200, 120}});
    trace();
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "Unknown segment type in row 1234 with code -5");
    EXPECT_EQ(platform::shownMessages[0].title, "ERROR");
    // The ring around the start, a cross on the inner point (its centre drawn twice, so clear
    // again under XOR), nothing on the last point.
    std::set<Pixel> expected = {{99, 98},   {100, 98},  {101, 98},  {98, 99},  {102, 99},  {98, 100},
                                {102, 100}, {98, 101},  {102, 101}, {99, 102}, {100, 102}, {101, 102},
                                {149, 99},  {151, 101}, {149, 101}, {151, 99}};
    EXPECT_EQ(paintedPixels(), expected);
}

TEST_F(PathWalker, ArcsBeziersAndMultiArcsAreNotUnknownCodes) {
    plotting();
    for (int16_t type : {-3, -4}) {
        for (size_t count : {3u, 4u, 5u, 6u}) {
            loadSegment(type, std::vector<store::Row>(count, store::Row{1, -1}));
            store::curPoint = 2;
            trace();
            EXPECT_EQ(store::curPoint, 2);
        }
    }
    EXPECT_TRUE(platform::shownMessages.empty());
}

TEST_F(PathWalker, NewLineToolShowsTheLastEdgeDottedExceptForArcs) {
    render::viewMode = 1;
    for (int16_t tool : {0, 2}) {
        platform::resetCanvas();
        commands::editMode = tool;
        loadSegment(-2, {{100, 200}, {140, 200}, {180, 200}});
        trace(1); // yellow in wire-frame view; the canvas keeps its copy pen here
        EXPECT_EQ(tekening.drawStyle, platform::drawStyleSolid);
        EXPECT_EQ(tekening.getPixel(120, 200), yellow);
        EXPECT_EQ(tekening.getPixel(144, 200), yellow); // a gap of the dots
        EXPECT_EQ(tekening.getPixel(146, 200), tool == 2 ? black : yellow) << tool;
    }
}

// A point that is not a finite number, in any segment type and any mode: no move, captured
// point or row ever holds one. Only error 6 is raised, before any such move: for a bad end point
// of every type but the multi-arc (which skips what faults and goes on with its next span) and
// wherever the bad value reaches the curve's arithmetic.
TEST_F(PathWalker, PointsThatAreNotNumbersGiveOverflowAndNeverAMove) {
    struct Segment {
        const char* name;
        int16_t type;
        std::vector<store::Row> points;
    };
    const Segment segments[] = {
        {"polyline", -2, {{10, 10}, {50, 30}, {90, 10}}},
        {"smooth curve", -1, {{10, 10}, {50, 40}, {90, 10}, {130, 40}}},
        {"arc", -3, {{10, 10}, {50, 50}, {90, 10}}},
        {"four-point arc", -3, {{10, 10}, {40, 40}, {40, 55}, {70, 10}}},
        {"Bezier", -3, {{10, 10}, {30, 50}, {50, 30}, {70, 50}, {90, 10}}},
        {"multi-arc", -4, {{10, 10}, {50, 40}, {90, 10}, {130, 40}}},
    };
    const float bad[] = {std::nanf(""), INFINITY, -INFINITY};
    // -1..-5 capture modes 1, 3, 6, 7 and the plot; 0 the walker on the canvas; 1 the screen renderer.
    const int modes[] = {0, 1, 3, 6, 7, -1, -2};
    auto allFinite = [](const auto& rows, int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            if (!std::isfinite(rows[static_cast<size_t>(i)].x) || !std::isfinite(rows[static_cast<size_t>(i)].y))
                return false;
        return true;
    };
    for (const Segment& seg : segments) {
        const int last = static_cast<int>(seg.points.size()) - 1;
        for (const int where : {0, last, 1}) {
            for (const float value : bad) {
                for (const int mode : modes) {
                    std::vector<store::Row> pts = seg.points;
                    if (where == last)
                        pts[static_cast<size_t>(where)].y = value;
                    else
                        pts[static_cast<size_t>(where)].x = value;
                    plot::resetCutPathFilter();
                    qmtest::recordPlotterMoves();
                    plot::resetCapture();
                    store::captureCount = 0;
                    plot::plottingActive = mode >= 0 ? 1 : 0;
                    plot::captureMode = static_cast<int16_t>(std::max(mode, 0));
                    loadSegment(seg.type, pts);
                    int16_t code = 20;
                    int error = 0;
                    try {
                        if (mode == -2)
                            render::drawBufferedSegment(code);
                        else
                            render::traceSegment(code);
                    } catch (const platform::RuntimeError& e) {
                        error = e.number();
                    }
                    const std::string what = std::string(seg.name) + " point " + std::to_string(where) + " = " +
                                             std::to_string(value) + " mode " + std::to_string(mode);
                    EXPECT_TRUE(error == 0 || error == 6) << what << ": error " << error;
                    for (const qmtest::PlotterMove& m : qmtest::recordedPlotterMoves)
                        ASSERT_TRUE(std::isfinite(m.x) && std::isfinite(m.y)) << what;
                    EXPECT_TRUE(allFinite(store::captureBuf, store::captureCount)) << what;
                    EXPECT_TRUE(allFinite(store::drawingRows, plot::captureMode == 3 ? store::captureCount : 0))
                        << what;
                    if (seg.type != -4 && where != 1) {
                        EXPECT_EQ(error, 6) << what;
                    }
                }
            }
        }
    }
}

class TextBlockTrace : public PathWalker {
  protected:
    // A text block whose index row is (1, y4); for a preview, points 5..7 hold the first
    // baseline's start, the rotation and pitch, and the baseline vector.
    void loadTextBlock(float y4, float rotation = 0.0f, float startX = 60.4f) {
        loadSegment(-20, {{50, 50}, {250, 50}, {250, 150}, {50, 150}, {1, y4}});
        store::segmentBuf.at(5) = {startX, 100};
        store::segmentBuf.at(6) = {rotation, 20};
        store::segmentBuf.at(7) = {100, 0};
        text::textLines.at(1).text = "a\nb\nc";
    }
};

TEST_F(TextBlockTrace, ATextGoesToTheRendererWithEraseTurnedIntoZero) {
    qmtest::recordTextFigureCalls();
    struct Case {
        int16_t code, passed;
    };
    for (const Case& c : {Case{-1, 0}, Case{20, 20}, Case{10, 10}}) {
        qmtest::textFigureCalls.clear();
        loadTextBlock(999.0f);
        store::curCount = 7; // the walker puts the text block's count back after the renderer
        int16_t code = c.code;
        render::traceSegment(code);
        EXPECT_EQ(code, c.passed);
        EXPECT_EQ(qmtest::textFigureCalls, std::vector<int16_t>{c.passed});
        EXPECT_EQ(store::curType, -20);
        EXPECT_EQ(store::curCount, 4);
    }
    EXPECT_EQ(paintedPixels(), std::set<Pixel>{}); // nothing of its own, no marks
}

TEST_F(TextBlockTrace, PreviewDrawsTheBoxAndOneBaselinePerLine) {
    qmtest::recordTextFigureCalls();
    plot::plottingActive = 1; // the preview is drawn whatever the plot flag
    loadTextBlock(1000.0f);
    trace();
    EXPECT_TRUE(qmtest::textFigureCalls.empty());
    EXPECT_TRUE(qmtest::recordedPlotterMoves.empty());
    EXPECT_EQ(tekening.getPixel(150, 50), black); // the box, solid
    EXPECT_EQ(tekening.getPixel(250, 100), black);
    // Each line: a yellow square at its start and a dash-dot baseline (100, 0) in the pen; the
    // start steps down by the pitch (20 * cos 0).
    for (int line = 0; line < 3; ++line) {
        const int y = 100 + 20 * line;
        EXPECT_EQ(tekening.getPixel(64, y + 2), yellow) << line;
        EXPECT_EQ(tekening.getPixel(66, y), black) << line;
        EXPECT_EQ(tekening.getPixel(70, y), white) << line; // a gap of the dash-dot pattern
    }
    EXPECT_EQ(tekening.getPixel(64, 162), white);
    EXPECT_EQ(tekening.drawStyle, platform::drawStyleSolid);
}

TEST_F(TextBlockTrace, PreviewAdvanceFollowsTheAlignmentCode) {
    // 1000 (+1, +1), 1001 and 1002 (-1, +1), 1003 (-1, -1), any other value (0, 0). Rotation
    // 0.05 rad: each line steps 20 sin 0.05 = 1.0 across and 20 cos 0.05 = 19.98 down.
    struct Case {
        float code;
        int sx, sy;
    };
    for (const Case& c : {Case{1000, 1, 1}, Case{1001, -1, 1}, Case{1002, -1, 1}, Case{1003, -1, -1},
                          Case{1004, 0, 0}, Case{1000.5f, 0, 0}}) {
        platform::resetCanvas();
        loadTextBlock(c.code, 0.05f, 60.0f);
        trace();
        // The right side of each line's square, from (60 + k sx, 100 + 20 k sy) to 4 pixels on.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(tekening.getPixel(64 + k * c.sx, 102 + 20 * k * c.sy), yellow)
                << c.code << " line " << k;
        if (c.sx == 0) {
            EXPECT_EQ(tekening.getPixel(65, 122), white) << c.code;
            EXPECT_EQ(tekening.getPixel(63, 122), white) << c.code;
            EXPECT_EQ(tekening.getPixel(63, 82), white) << c.code;
        }
    }
    EXPECT_FLOAT_EQ(text::rotationSin, static_cast<float>(std::sin(0.05)));
    EXPECT_FLOAT_EQ(text::rotationCos, static_cast<float>(std::cos(0.05)));
}

TEST_F(TextBlockTrace, PreviewOfASteepTextShowsOneBaseline) {
    loadTextBlock(1000.0f, 0.5f);
    trace();
    EXPECT_EQ(tekening.getPixel(64, 102), yellow);
    // The second line would start at (60.4 + 20 sin 0.5, 100 + 20 cos 0.5) = (70, 118).
    EXPECT_EQ(tekening.getPixel(74, 120), white);
}

} // namespace
