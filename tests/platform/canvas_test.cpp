// The canvas's pixel rules, checked on the picture's pixels: lines without their last pixel,
// polylines that erase themselves when drawn twice with the XOR pen, the raster operations,
// pen patterns, the shared current position, circles, boxes, clear, the stretched copy and the
// widget that shows the picture.
#include "platform/canvas.h"
#include "platform/canvaswidget.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/runtimeerror.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

using platform::Canvas;
using platform::CanvasPoint;
using platform::rgb;

namespace {

constexpr int32_t white = 0xFFFFFF;
constexpr int32_t black = 0;

using qmtest::Pixel;
using qmtest::paintedPixels;

// A picture with a different colour in every pixel, so that XOR and merge results show.
void paintGradient(Canvas& c) {
    for (int32_t y = 0; y < c.height(); ++y)
        for (int32_t x = 0; x < c.width(); ++x)
            c.setPixel(x, y, rgb((x * 7) & 255, (y * 5) & 255, (x + y) & 255));
}

class CanvasTest : public qmtest::QmTest {};

struct LineCase {
    int32_t x1, y1, x2, y2;
    std::set<Pixel> pixels;
};

TEST_F(CanvasTest, ARowReadsAsItsPixelsOneByOne) {
    Canvas c(7, 3);
    for (int32_t x = 0; x < 7; ++x)
        c.setPixel(x, 1, rgb(10 * x, 255 - x, 3 * x + 1));
    for (const int32_t y : {-1, 0, 1, 2, 3}) {
        std::vector<int32_t> row(7, 12345);
        c.readRow(y, row.data());
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(row[static_cast<size_t>(x)], c.getPixel(x, y)) << "row " << y << ", pixel " << x;
    }
}

TEST_F(CanvasTest, LinesPaintTheStartPixelButNotTheEndPixel) {
    const std::vector<LineCase> cases = {
        {0, 0, 5, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {5, 0, 0, 0, {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}},
        {2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        // Halves of the shorter axis go away from the start.
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        {1, 5, 3, 0, {{1, 5}, {1, 4}, {2, 3}, {2, 2}, {3, 1}}},
        {3, 3, 3, 3, {}},
    };
    for (const auto& k : cases) {
        Canvas c(10, 10);
        c.line(k.x1, k.y1, k.x2, k.y2, black);
        EXPECT_EQ(paintedPixels(c), k.pixels) << k.x1 << "," << k.y1 << " - " << k.x2 << "," << k.y2;
    }
}

// Any line: max(|dx|, |dy|) pixels, one per step of the longer axis, each the nearest pixel to
// the ideal line on the shorter axis.
TEST_F(CanvasTest, LinePixelsAreTheNearestToTheIdealLine) {
    std::mt19937 rnd(7);
    std::uniform_int_distribution<int32_t> coord(0, 199);
    for (int n = 0; n < 300; ++n) {
        const int32_t x1 = coord(rnd), y1 = coord(rnd), x2 = coord(rnd), y2 = coord(rnd);
        Canvas c(200, 200);
        c.drawMode = platform::drawModeXorPen; // a pixel painted twice would vanish
        c.line(x1, y1, x2, y2, white);
        const auto got = paintedPixels(c);
        const int32_t dx = x2 - x1, dy = y2 - y1;
        const int32_t steps = std::max(std::abs(dx), std::abs(dy));
        ASSERT_EQ(static_cast<int32_t>(got.size()), steps);
        for (int32_t i = 0; i < steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const double ix = x1 + t * dx, iy = y1 + t * dy;
            // The pixel of step i: exact on the longer axis, within half a pixel on the other.
            bool found = false;
            for (const auto& [px, py] : got)
                if (std::fabs(px - ix) <= 0.5 + 1e-9 && std::fabs(py - iy) <= 0.5 + 1e-9 &&
                    (std::abs(dx) >= std::abs(dy) ? px == x1 + (dx > 0 ? i : -i)
                                                  : py == y1 + (dy > 0 ? i : -i)))
                    found = true;
            ASSERT_TRUE(found) << "step " << i << " of " << x1 << "," << y1 << " - " << x2 << "," << y2;
        }
        EXPECT_EQ(got.count({x2, y2}), 0u);
    }
}

// A small canvas shows exactly the part of the line a large one shows, wherever the ends lie.
TEST_F(CanvasTest, ClippedLinesKeepTheirPixels) {
    std::mt19937 rnd(11);
    std::uniform_int_distribution<int32_t> coord(0, 399);
    for (int n = 0; n < 300; ++n) {
        const int32_t x1 = coord(rnd), y1 = coord(rnd), x2 = coord(rnd), y2 = coord(rnd);
        Canvas big(400, 400), small(60, 50);
        big.drawStyle = small.drawStyle = static_cast<int16_t>(n % 4);
        big.line(x1, y1, x2, y2, black);
        small.line(x1 - 170, y1 - 180, x2 - 170, y2 - 180, black);
        for (int32_t y = 0; y < 50; ++y)
            for (int32_t x = 0; x < 60; ++x)
                ASSERT_EQ(small.getPixel(x, y), big.getPixel(x + 170, y + 180)) << n << ": " << x << "," << y;
    }
}

TEST_F(CanvasTest, LinesFarBeyondTheCanvasDrawOnlyTheirVisiblePart) {
    Canvas c(100, 80);
    // dy / dx = 1 / 2 exactly, through (0, 10).
    c.line(-2000000000, -999999990, 2000000000, 1000000010, black);
    const auto got = paintedPixels(c);
    ASSERT_EQ(got.size(), 100u);
    for (int32_t x = 0; x < 100; ++x) {
        // y = 10 + x / 2, halves away from the start (upward in value).
        const int32_t y = 10 + (x + 1) / 2;
        EXPECT_EQ(got.count({x, y}), 1u) << x;
    }
}

TEST_F(CanvasTest, PolylineDrawnTwiceWithTheXorPenLeavesThePictureAsItWas) {
    Canvas c(40, 40);
    const QImage blank = c.image().copy();
    c.drawMode = platform::drawModeXorPen;
    c.penColour = rgb(255, 255, 0);
    const CanvasPoint pts[] = {{0, 0}, {10, 0}, {10, 10}};
    c.polyline(pts);
    // Once: 20 pixels, the corner painted once (blue on white), the last point not at all.
    const auto once = paintedPixels(c);
    EXPECT_EQ(once.size(), 20u);
    EXPECT_EQ(c.getPixel(10, 0), rgb(0, 0, 255));
    EXPECT_EQ(c.getPixel(10, 10), white);
    c.polyline(pts);
    EXPECT_TRUE(c.image() == blank);
}

TEST_F(CanvasTest, EveryDrawingCallDrawnTwiceInXorRestoresAColouredPicture) {
    std::mt19937 rnd(3);
    std::uniform_int_distribution<int32_t> coord(-30, 130);
    Canvas c(100, 90);
    paintGradient(c);
    const QImage before = c.image().copy();
    c.drawMode = platform::drawModeXorPen;
    c.fillStyle = platform::fillStyleSolid;
    c.fillColour = rgb(10, 200, 30);
    c.penColour = rgb(255, 255, 255);
    for (int16_t style = 0; style <= 3; ++style) {
        c.drawStyle = style;
        std::vector<CanvasPoint> pts;
        for (int i = 0; i < 12; ++i)
            pts.push_back({coord(rnd), coord(rnd)});
        pts.push_back(pts.front()); // closed, as a figure outline
        const int32_t counts[] = {5, 8};
        for (int pass = 0; pass < 2; ++pass) {
            c.polyline(pts);
            c.polyBezier(std::span<const CanvasPoint>(pts).first(10));
            c.polyPolyline(pts, counts);
            c.box(20, 30, 60, 31);
            c.box(5, 5, 5, 40);
            c.box(50, 50, 50, 50);
            c.box(90, 85, 3, 2);
            c.filledBox(-10, 20, 30, 60);
            c.circle(40, 40, 6);
            c.circle(0, 0, 3);
            c.pset(7, 8);
        }
        EXPECT_TRUE(c.image() == before) << "style " << style;
    }
}

TEST_F(CanvasTest, DrawModesCombinePenAndPicture) {
    Canvas c(4, 1);
    c.drawMode = platform::drawModeXorPen;
    c.pset(0, 0, rgb(255, 255, 0));
    EXPECT_EQ(c.getPixel(0, 0), rgb(0, 0, 255));

    // Merge-not-pen with grey 38 pales anything to at least 217 in every channel.
    Canvas m(64, 64);
    paintGradient(m);
    m.setPixel(0, 0, black);
    m.drawMode = platform::drawModeMergeNotPen;
    m.filledBox(0, 0, 63, 63, rgb(38, 38, 38));
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const int32_t p = m.getPixel(x, y);
            ASSERT_GE(p & 0xFF, 217);
            ASSERT_GE((p >> 8) & 0xFF, 217);
            ASSERT_GE((p >> 16) & 0xFF, 217);
        }
    EXPECT_EQ(m.getPixel(0, 0), rgb(217, 217, 217));

    // The copy pen puts white back.
    m.drawMode = platform::drawModeCopyPen;
    m.filledBox(0, 0, 63, 63, white);
    EXPECT_TRUE(paintedPixels(m).empty());
}

// Pen channel 1100b on picture channel 1010b: the low four result bits are the raster
// operation's truth table (mode - 1) and the high four bits its result for pen 0, picture 0.
TEST_F(CanvasTest, AllSixteenRasterOperationsFollowTheirTruthTables) {
    for (int16_t mode = 0; mode <= 17; ++mode) {
        Canvas c(1, 1);
        c.setPixel(0, 0, rgb(0x0A, 0x0A, 0x0A));
        c.drawMode = mode;
        c.pset(0, 0, rgb(0x0C, 0x0C, 0x0C));
        int expected = 0x0A; // outside 1..16 nothing changes
        if (mode >= 1 && mode <= 16) expected = (((mode - 1) & 1) ? 0xF0 : 0) | (mode - 1);
        EXPECT_EQ(c.getPixel(0, 0), rgb(expected, expected, expected)) << "mode " << mode;
    }
}

TEST_F(CanvasTest, PenPatternsRunOnAlongAPolylineAndRestartWithEachCall) {
    struct Case {
        int16_t style;
        std::vector<CanvasPoint> points;
        std::set<Pixel> pixels;
    };
    auto row = [](std::initializer_list<int32_t> xs) {
        std::set<Pixel> s;
        for (int32_t x : xs)
            s.insert({x, 0});
        return s;
    };
    const std::vector<Case> cases = {
        {platform::drawStyleDot, {{0, 0}, {12, 0}}, row({0, 1, 2, 6, 7, 8})},
        {platform::drawStyleDash, {{0, 0}, {30, 0}}, row({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                          12, 13, 14, 15, 16, 17, 24, 25, 26, 27, 28, 29})},
        {platform::drawStyleDashDot,
         {{0, 0}, {30, 0}},
         row({0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 24, 25, 26, 27, 28, 29})},
        // Four pixels along x, then the pattern goes on down from pixel 4 of the pattern.
        {platform::drawStyleDot,
         {{0, 0}, {4, 0}, {4, 10}},
         {{0, 0}, {1, 0}, {2, 0}, {4, 2}, {4, 3}, {4, 4}, {4, 8}, {4, 9}}},
    };
    for (const auto& k : cases) {
        Canvas c(40, 12);
        c.drawStyle = k.style;
        c.polyline(k.points);
        EXPECT_EQ(paintedPixels(c), k.pixels) << "style " << k.style;
    }
    // Two line calls: the second starts its pattern afresh.
    Canvas c(40, 12);
    c.drawStyle = platform::drawStyleDot;
    c.line(0, 0, 4, 0);
    c.lineTo(4, 10);
    EXPECT_EQ(paintedPixels(c),
              (std::set<Pixel>{{0, 0}, {1, 0}, {2, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 6}, {4, 7}, {4, 8}}));
}

TEST_F(CanvasTest, MoveLineAndPointCallsShareOneCurrentPosition) {
    Canvas c(40, 40);
    c.line(0, 0, 5, 0);
    c.lineTo(5, 3); // from the line's end
    c.moveTo(20, 20);
    c.lineTo(22, 20);
    c.pset(30, 5);
    c.lineTo(32, 5);
    c.circle(10, 30, 2, rgb(0, 0, 255)); // a circle does not move the position
    c.lineTo(32, 7);
    EXPECT_EQ(paintedPixels(c).count({5, 1}), 1u);
    EXPECT_EQ(c.getPixel(5, 2), black);
    EXPECT_EQ(c.getPixel(20, 20), black);
    EXPECT_EQ(c.getPixel(21, 20), black);
    EXPECT_EQ(c.getPixel(31, 5), black);
    EXPECT_EQ(c.getPixel(32, 6), black);
    c.box(1, 30, 3, 35);
    EXPECT_EQ(std::make_pair(c.currentX, c.currentY), std::make_pair(3, 35));
    c.clear();
    EXPECT_EQ(std::make_pair(c.currentX, c.currentY), std::make_pair(0, 0));
    EXPECT_TRUE(paintedPixels(c).empty());
}

TEST_F(CanvasTest, SetPixelIgnoresTheDrawModeAndGetPixelReadsColours) {
    Canvas c(5, 5);
    c.drawMode = platform::drawModeXorPen;
    c.setPixel(1, 1, rgb(1, 2, 3));
    EXPECT_EQ(c.getPixel(1, 1), rgb(1, 2, 3));
    EXPECT_EQ(c.getPixel(1, 1), 0x030201);
    c.pset(1, 1, rgb(1, 2, 3)); // the XOR pen: black
    EXPECT_EQ(c.getPixel(1, 1), black);
    EXPECT_EQ(c.getPixel(-1, 0), -1);
    EXPECT_EQ(c.getPixel(5, 0), -1);
    c.setPixel(7, 7, black); // outside: nothing
    c.pset(-3, 2);
    EXPECT_EQ(paintedPixels(c).size(), 1u);
}

TEST_F(CanvasTest, CirclesAreRoundRingsWithTheFillInside) {
    Canvas c(20, 20);
    c.circle(10, 10, 2, black);
    EXPECT_EQ(paintedPixels(c), qmtest::ringOfRadius2(10, 10));

    // Radius 3 filled: a 7 by 7 disc without its corners; the outline in the pen colour.
    Canvas f(20, 20);
    f.fillStyle = platform::fillStyleSolid;
    f.fillColour = rgb(255, 0, 0);
    f.circle(5, 5, 3, rgb(0, 0, 255));
    int covered = 0;
    for (int32_t dy = -4; dy <= 4; ++dy)
        for (int32_t dx = -4; dx <= 4; ++dx) {
            const int32_t p = f.getPixel(5 + dx, 5 + dy);
            if (dx * dx + dy * dy <= 12) {
                ++covered;
                EXPECT_NE(p, white) << dx << "," << dy;
            } else {
                EXPECT_EQ(p, white) << dx << "," << dy;
            }
        }
    EXPECT_EQ(covered, 37);
    EXPECT_EQ(f.getPixel(5, 5), rgb(255, 0, 0));
    EXPECT_EQ(f.getPixel(8, 5), rgb(0, 0, 255));
    EXPECT_EQ(f.getPixel(5, 2), rgb(0, 0, 255));
    EXPECT_EQ(f.getPixel(7, 7), rgb(0, 0, 255));

    // Radius 0: the centre pixel; a circle on the edge is clipped.
    Canvas z(3, 3);
    z.circle(1, 1, 0);
    z.circle(-5, -5, 4);
    EXPECT_EQ(paintedPixels(z), (std::set<Pixel>{{1, 1}}));
}

TEST_F(CanvasTest, BoxesCoverBothCornersGivenInAnyOrder) {
    struct Case {
        int32_t x1, y1, x2, y2;
        size_t outline, filled;
    };
    const std::vector<Case> cases = {
        {2, 3, 6, 5, 12, 15}, {6, 5, 2, 3, 12, 15}, {6, 3, 2, 5, 12, 15},
        {4, 4, 4, 4, 1, 1},   {2, 4, 7, 4, 6, 6},   {3, 1, 3, 6, 6, 6},
    };
    for (const auto& k : cases) {
        Canvas o(10, 10), f(10, 10);
        o.drawMode = platform::drawModeXorPen; // a pixel painted twice would vanish
        o.box(k.x1, k.y1, k.x2, k.y2, white);
        f.filledBox(k.x1, k.y1, k.x2, k.y2, black);
        const auto outline = paintedPixels(o), filled = paintedPixels(f);
        EXPECT_EQ(outline.size(), k.outline);
        EXPECT_EQ(filled.size(), k.filled);
        for (const auto& p : outline)
            EXPECT_EQ(filled.count(p), 1u);
        EXPECT_EQ(filled.count({std::min(k.x1, k.x2), std::min(k.y1, k.y2)}), 1u);
        EXPECT_EQ(filled.count({std::max(k.x1, k.x2), std::max(k.y1, k.y2)}), 1u);
    }
    // Far outside on every side: the whole canvas, and the outline's visible edges only.
    Canvas big(10, 10);
    big.filledBox(-2000000000, 2000000000, 2000000000, -2000000000, black);
    EXPECT_EQ(paintedPixels(big).size(), 100u);
    Canvas edge(10, 10);
    edge.box(-5, 2, 20, 7);
    EXPECT_EQ(paintedPixels(edge).size(), 20u);
}

TEST_F(CanvasTest, ClearPaintsTheBackColour) {
    Canvas c(6, 4);
    c.line(0, 0, 5, 3);
    c.backColour = rgb(200, 100, 50);
    c.clear();
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(c.getPixel(x, y), rgb(200, 100, 50));
}

TEST_F(CanvasTest, StretchedCopyTakesTheNearestSourcePixelAndPaintsNothingBeyondTheSource) {
    Canvas src(4, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            src.setPixel(x, y, rgb(10 * x, 10 * y, 7));

    Canvas one(10, 10);
    one.stretchCopy(src, 2, 3, 4, 3, 0, 0, 4, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(one.getPixel(2 + x, 3 + y), src.getPixel(x, y));
    EXPECT_EQ(paintedPixels(one).size(), 12u);

    // Twice as large: each source pixel covers 2 by 2.
    Canvas two(10, 10);
    two.stretchCopy(src, 0, 0, 8, 6, 0, 0, 4, 3);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(two.getPixel(x, y), src.getPixel(x / 2, y / 2));

    // A source rectangle reaching one pixel beyond each edge: only the picture's pixels arrive.
    Canvas beyond(10, 10);
    beyond.stretchCopy(src, 0, 0, 6, 5, -1, -1, 6, 5);
    EXPECT_EQ(beyond.getPixel(0, 0), white);
    EXPECT_EQ(beyond.getPixel(5, 2), white);
    EXPECT_EQ(beyond.getPixel(2, 4), white);
    EXPECT_EQ(beyond.getPixel(1, 1), src.getPixel(0, 0));
    EXPECT_EQ(beyond.getPixel(4, 3), src.getPixel(3, 2));
    EXPECT_EQ(paintedPixels(beyond).size(), 12u);

    // Half size: the pixel under each destination pixel's centre.
    Canvas half(10, 10);
    half.stretchCopy(src, 0, 0, 2, 1, 0, 0, 4, 3);
    EXPECT_EQ(half.getPixel(0, 0), src.getPixel(1, 1));
    EXPECT_EQ(half.getPixel(1, 0), src.getPixel(3, 1));

    // From the canvas onto itself: read before written.
    Canvas self(4, 1);
    self.setPixel(0, 0, rgb(1, 1, 1));
    self.setPixel(1, 0, rgb(2, 2, 2));
    self.stretchCopy(self, 1, 0, 2, 1, 0, 0, 2, 1);
    EXPECT_EQ(self.getPixel(2, 0), rgb(2, 2, 2));
}

TEST_F(CanvasTest, PolyPolylineCountsItsCallsAndRefusesCountsPastThePoints) {
    Canvas c(30, 30);
    const CanvasPoint pts[] = {{0, 0}, {5, 0}, {0, 2}, {5, 2}, {0, 4}, {5, 4}};
    const int32_t counts[] = {2, 2, 2};
    c.polyPolyline(pts, counts);
    EXPECT_EQ(paintedPixels(c).size(), 15u);
    c.polyPolyline({}, {});
    EXPECT_EQ(c.polyPolylineCalls, 2);
    EXPECT_EQ(c.polyPolylinePoints, 6);
    EXPECT_EQ(c.lastPolyPolylinePoints, 0);
    const int32_t tooMany[] = {4, 3};
    try {
        c.polyPolyline(pts, tooMany);
        FAIL() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_EQ(c.polyPolylineCalls, 2);
}

TEST_F(CanvasTest, PolyBezierRunsFromItsStartToJustBeforeItsEnd) {
    Canvas c(20, 20);
    const CanvasPoint straight[] = {{0, 0}, {3, 0}, {6, 0}, {9, 0}};
    c.polyBezier(straight);
    std::set<Pixel> row;
    for (int32_t x = 0; x < 9; ++x)
        row.insert({x, 0});
    EXPECT_EQ(paintedPixels(c), row);

    Canvas q(40, 40);
    q.drawMode = platform::drawModeXorPen;
    q.penColour = white;
    const CanvasPoint curve[] = {{2, 30}, {2, 2}, {30, 2}, {30, 30}, {20, 35}, {10, 35}, {5, 30}};
    q.polyBezier(curve);
    EXPECT_EQ(q.getPixel(2, 30), black);
    EXPECT_EQ(q.getPixel(5, 30), white);
    EXPECT_EQ(q.getPixel(30, 30), black); // a joint is painted once
    const CanvasPoint wrongCount[] = {{0, 0}, {1, 1}, {2, 2}};
    q.polyBezier(wrongCount);
    q.polyBezier(curve);
    EXPECT_TRUE(paintedPixels(q).empty());
}

TEST_F(CanvasTest, ResizeKeepsTheTopLeftOfThePicture) {
    Canvas c(4, 4);
    c.pset(3, 3);
    c.pset(1, 1);
    c.backColour = rgb(0, 255, 0);
    c.resize(6, 2);
    EXPECT_EQ(c.width(), 6);
    EXPECT_EQ(c.height(), 2);
    EXPECT_EQ(c.getPixel(1, 1), black);
    EXPECT_EQ(c.getPixel(0, 0), white);
    EXPECT_EQ(c.getPixel(5, 0), rgb(0, 255, 0));
    c.resize(0, 0); // an empty canvas draws nothing
    c.line(0, 0, 5, 5);
    c.circle(0, 0, 3);
    c.filledBox(0, 0, 3, 3);
    EXPECT_EQ(c.getPixel(0, 0), -1);
    // A picture without width but with lines (the canvas of an empty window) grows back in the
    // back colour, with nothing copied from it.
    c.resize(0, 5);
    c.resize(3, 6);
    EXPECT_EQ(c.getPixel(2, 5), rgb(0, 255, 0));
}

TEST_F(CanvasTest, CopiesOwnTheirPicture) {
    Canvas a(5, 5);
    a.pset(1, 1);
    Canvas b(a);
    b.pset(2, 2);
    EXPECT_EQ(a.getPixel(2, 2), white);
    Canvas d(1, 1);
    d = b;
    b.pset(3, 3);
    EXPECT_EQ(d.width(), 5);
    EXPECT_EQ(d.getPixel(2, 2), black);
    EXPECT_EQ(d.getPixel(3, 3), white);
}

TEST_F(CanvasTest, RefreshShowsThePictureOnItsWidget) {
    Canvas& c = platform::tekening;
    EXPECT_EQ(c.width(), 640);
    EXPECT_EQ(c.height(), 480);
    c.resize(50, 40);
    platform::CanvasWidget w(c);
    w.resize(60, 40);
    w.show();
    c.filledBox(10, 10, 20, 20, rgb(255, 0, 0));
    c.refresh();
    c.refresh();
    EXPECT_EQ(c.refreshCount, 2);
    const QImage shown = w.grab().toImage();
    EXPECT_EQ(shown.pixelColor(15, 15), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(255, 255, 255));
    EXPECT_EQ(shown.pixelColor(55, 5), QColor(255, 255, 255)); // beyond the picture: back colour
}

TEST_F(CanvasTest, RefreshesWithinAFrameLeaveOnePaintOwed) {
    // An import refreshes after every path: a shown canvas paints at once only when its last
    // paint ended a frame (1/60 s) ago; the paint owed in between is not lost, the first pump
    // after the frame or paintPendingUpdates does it. The clock is held, so the frame is the
    // test's own (the owed paint's timer runs on the real clock).
    Canvas& c = platform::tekening;
    c.resize(50, 40);
    platform::CanvasWidget w(c);
    w.resize(50, 40);
    w.show();
    QCoreApplication::processEvents(); // the widget's first paint, when it is shown
    platform::holdMonotonicClock(true);
    platform::advanceMonotonicClock(1.0);
    const int64_t start = w.paintCount();
    c.refresh();
    EXPECT_EQ(w.paintCount(), start + 1) << "a refresh a frame after the last paint paints at once";
    for (int k = 0; k < 100; ++k) {
        c.filledBox(k % 50, 0, k % 50, 39, rgb(255, 0, 0));
        c.refresh();
    }
    EXPECT_EQ(w.paintCount(), start + 1) << "refreshes within the frame paint nothing at once";
    platform::paintPendingUpdates();
    EXPECT_EQ(w.paintCount(), start + 2) << "the owed paint, once";
    platform::paintPendingUpdates();
    EXPECT_EQ(w.paintCount(), start + 2) << "nothing owed any more";
    platform::advanceMonotonicClock(0.02);
    c.refresh();
    EXPECT_EQ(w.paintCount(), start + 3) << "a frame on, a refresh paints at once again";
    EXPECT_EQ(c.refreshCount, 102);

    c.refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.paintCount(), start + 3) << "a pump within the frame paints nothing";
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.paintCount(), start + 4) << "the first pump after the frame paints what is owed";
}

TEST_F(CanvasTest, DotsThroughOneHoldPaintWhatPsetPaints) {
    // Dots on and off the picture, some on the same pixel (which XOR takes back), many more than
    // the hold keeps waiting: in every draw mode the picture and the current position after the
    // hold are those of the same pset calls.
    std::mt19937 random(3);
    std::uniform_int_distribution<int32_t> coordinate(-10, 70);
    std::vector<CanvasPoint> dots;
    for (int k = 0; k < 500; ++k)
        dots.push_back({coordinate(random), coordinate(random)});
    dots.push_back(dots[3]);
    dots.push_back({-5, 99}); // the last one off the picture
    for (const int16_t mode : std::vector<int16_t>{platform::drawModeCopyPen, platform::drawModeXorPen,
                                                   platform::drawModeMergeNotPen, 4}) {
        Canvas bySet(64, 48), byHold(64, 48);
        paintGradient(bySet);
        paintGradient(byHold);
        bySet.drawMode = byHold.drawMode = mode;
        for (const CanvasPoint& d : dots)
            bySet.pset(d.x, d.y, rgb(200, 40, 90));
        {
            Canvas::Dots hold(byHold, rgb(200, 40, 90));
            for (const CanvasPoint& d : dots)
                hold.put(d.x, d.y);
        }
        EXPECT_TRUE(byHold.image() == bySet.image()) << mode;
        EXPECT_EQ(byHold.currentX, -5) << mode;
        EXPECT_EQ(byHold.currentY, 99) << mode;
    }
}

TEST_F(CanvasTest, ShortLinesPaintWhatAPolylineOfTheirTwoPointsPaints) {
    // Lines of no length and of one pixel take a shorter way than longer ones: on and across the
    // picture's edges, in every draw mode and pen pattern, they paint what the same two points
    // drawn as a polyline paint, and leave the current position on their second point.
    const std::vector<CanvasPoint> starts = {{5, 5}, {0, 0}, {11, 7}, {-1, 3}, {12, 4}, {6, -1}, {3, 8}, {-1, -1}};
    for (const int16_t mode : std::vector<int16_t>{platform::drawModeCopyPen, platform::drawModeXorPen,
                                                   platform::drawModeMergeNotPen, 4}) {
        for (const int16_t style : {platform::drawStyleSolid, platform::drawStyleDash, platform::drawStyleDot,
                                    platform::drawStyleDashDot}) {
            Canvas byLine(12, 8), byPolyline(12, 8);
            paintGradient(byLine);
            paintGradient(byPolyline);
            byLine.drawMode = byPolyline.drawMode = mode;
            byLine.drawStyle = byPolyline.drawStyle = style;
            byPolyline.penColour = rgb(200, 40, 90);
            for (const CanvasPoint& s : starts)
                for (int32_t dy = -2; dy <= 2; ++dy)
                    for (int32_t dx = -2; dx <= 2; ++dx) {
                        const CanvasPoint pts[2] = {s, {s.x + dx, s.y + dy}};
                        byLine.line(s.x, s.y, s.x + dx, s.y + dy, rgb(200, 40, 90));
                        byPolyline.polyline(pts);
                        EXPECT_EQ(byLine.currentX, s.x + dx);
                        EXPECT_EQ(byLine.currentY, s.y + dy);
                    }
            EXPECT_TRUE(byLine.image() == byPolyline.image()) << mode << " " << style;
        }
    }
}

TEST_F(CanvasTest, LinesThroughAHoldPaintLogAndMoveAsCanvasLineDoes) {
    // Lines of every length and slope from points inside the picture, on its edges and outside
    // it, in every draw mode and pen pattern, with and without the line log: the hold paints the
    // same pixels as Canvas::line (checked after every line), logs the same points and leaves
    // the same current position.
    const std::vector<CanvasPoint> points = {{5, 4}, {0, 0}, {11, 7}, {0, 7}, {11, 0}, {6, 3}, {7, 3},
                                             {-1, 3}, {12, 4}, {6, -1}, {3, 8}, {-5, -9}, {40, 2}};
    std::vector<CanvasPoint> ends;
    for (int32_t dy = -9; dy <= 9; ++dy)
        for (int32_t dx = -13; dx <= 13; ++dx)
            ends.push_back({dx, dy});
    for (const int16_t mode : std::vector<int16_t>{platform::drawModeCopyPen, platform::drawModeXorPen,
                                                   platform::drawModeMergeNotPen, 4, 0}) {
        for (const int16_t style : std::vector<int16_t>{platform::drawStyleSolid, platform::drawStyleDash,
                                                        platform::drawStyleDot, platform::drawStyleDashDot, 7}) {
            for (const bool logged : {false, true}) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " style " << style << " log " << logged);
                Canvas held(12, 8), plain(12, 8);
                std::vector<std::vector<CanvasPoint>> heldLog, plainLog;
                if (logged) {
                    held.lineLog = &heldLog;
                    plain.lineLog = &plainLog;
                }
                paintGradient(held);
                paintGradient(plain);
                held.drawMode = plain.drawMode = mode;
                held.drawStyle = plain.drawStyle = style;
                Canvas::Lines lines(held, rgb(200, 40, 90));
                int mismatches = 0;
                for (const CanvasPoint& s : points)
                    for (const CanvasPoint& d : ends) {
                        // Every other line starts where the last one ended, as a plot's moves do.
                        lines.line(s.x, s.y, s.x + d.x, s.y + d.y);
                        plain.line(s.x, s.y, s.x + d.x, s.y + d.y, rgb(200, 40, 90));
                        if (!(held.image() == plain.image()) && ++mismatches <= 3)
                            ADD_FAILURE() << "(" << s.x << ", " << s.y << ") to (" << s.x + d.x << ", " << s.y + d.y << ")";
                        EXPECT_EQ(held.currentX, s.x + d.x);
                        EXPECT_EQ(held.currentY, s.y + d.y);
                        lines.line(held.currentX, held.currentY, s.x, s.y);
                        plain.line(plain.currentX, plain.currentY, s.x, s.y, rgb(200, 40, 90));
                        if (!(held.image() == plain.image()) && ++mismatches <= 3)
                            ADD_FAILURE() << "back to (" << s.x << ", " << s.y << ")";
                    }
                EXPECT_EQ(mismatches, 0);
                EXPECT_EQ(heldLog.size(), plainLog.size());
                EXPECT_TRUE(std::equal(heldLog.begin(), heldLog.end(), plainLog.begin(), plainLog.end(),
                                       [](const auto& a, const auto& b) {
                                           return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                                                             [](CanvasPoint p, CanvasPoint q) {
                                                                 return p.x == q.x && p.y == q.y;
                                                             });
                                       }));
            }
        }
    }
}

TEST_F(CanvasTest, AHoldTakenAgainDrawsOnTheResizedPictureAndAnEmptyOneTakesNoPixel) {
    Canvas held(12, 8), plain(12, 8);
    Canvas::Lines lines(held, rgb(10, 20, 30));
    held.resize(30, 20);
    plain.resize(30, 20);
    lines.retake();
    lines.line(2, 3, 27, 18);
    lines.line(27, 18, 28, 18);
    plain.line(2, 3, 27, 18, rgb(10, 20, 30));
    plain.line(27, 18, 28, 18, rgb(10, 20, 30));
    EXPECT_TRUE(held.image() == plain.image());
    // A picture shared since the hold was taken: taking it again leaves the copy alone.
    const QImage copy = held.image();
    lines.retake();
    lines.line(0, 0, 5, 0);
    EXPECT_FALSE(held.image() == copy);
    EXPECT_EQ(copy.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(held.getPixel(0, 0), rgb(10, 20, 30));
    Canvas empty(0, 0);
    Canvas::Lines none(empty, 0);
    none.line(0, 0, 0, 0);
    none.line(0, 0, 3, 1);
    EXPECT_EQ(empty.currentX, 3);
    EXPECT_EQ(empty.currentY, 1);
}

} // namespace
