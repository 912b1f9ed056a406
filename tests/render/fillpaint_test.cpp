// Fill painting: the scan-line flood against a plain pixel-by-pixel flood written here, its
// bounds, queues that never lose a span, the seed rules of a figure and a painted figure checked
// against its outline filled by the reference flood.
#include "platform/canvas.h"
#include "render/fillpaint.h"
#include "render/pens.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"
#include "render/glyphoffsets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace {

using platform::rgb;
using platform::tekening;

constexpr int32_t white = 0xFFFFFF;
constexpr int32_t black = 0;
constexpr int32_t red = rgb(255, 0, 0);

struct Picture {
    int32_t w = 0, h = 0;
    std::vector<int32_t> px;
    int32_t& at(int32_t x, int32_t y) { return px[static_cast<size_t>(y) * w + x]; }
    bool operator==(const Picture&) const = default;
};

Picture grab(const platform::Canvas& c = tekening) {
    Picture p{c.width(), c.height(), {}};
    p.px.resize(static_cast<size_t>(p.w) * p.h);
    for (int32_t y = 0; y < p.h; ++y)
        for (int32_t x = 0; x < p.w; ++x)
            p.at(x, y) = c.getPixel(x, y);
    return p;
}

// The region of (x, y): every pixel reached by steps left, right, up and down over pixels that
// are neither stop colour, inside the box; painted in the fill colour.
void referenceFlood(Picture& p, int32_t x, int32_t y, int32_t fill, int32_t border,
                    const store::FigureScreenBox& box) {
    auto inside = [&](int32_t px, int32_t py) {
        return px >= box.xmin && px <= box.xmax && py >= box.ymin && py <= box.ymax && px >= 0 && py >= 0 &&
               px < p.w && py < p.h;
    };
    auto open = [&](int32_t px, int32_t py) {
        return inside(px, py) && p.at(px, py) != fill && p.at(px, py) != border;
    };
    if (!open(x, y)) return;
    std::deque<std::pair<int32_t, int32_t>> todo{{x, y}};
    p.at(x, y) = fill;
    while (!todo.empty()) {
        auto [cx, cy] = todo.front();
        todo.pop_front();
        const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& s : steps) {
            const int32_t nx = cx + s[0], ny = cy + s[1];
            if (open(nx, ny)) {
                p.at(nx, ny) = fill;
                todo.push_back({nx, ny});
            }
        }
    }
}

class FillPaint : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        render::fillColour = red;
        render::borderColour = black;
    }
    static void wholeCanvasBox() {
        store::figureScreenBox = {0, tekening.width() - 1, 0, tekening.height() - 1};
    }
    // Floods from (x, y) and checks the canvas against the reference flood of the same picture.
    static void expectLikeReference(int32_t x, int32_t y) {
        Picture expected = grab();
        referenceFlood(expected, x, y, render::fillColour, render::borderColour, store::figureScreenBox);
        render::floodFillAt(x, y);
        EXPECT_TRUE(grab() == expected);
    }
};

// Walls in black on white.
void wall(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    tekening.filledBox(x1, y1, x2, y2, black);
}

TEST_F(FillPaint, UpsideDownUSeededLowInOneArmFillsBothArms) {
    // The U's inside: the top bar rows 100..109, columns 100..199; arms 100..119 and 180..199
    // down to row 250.
    tekening.filledBox(90, 90, 209, 260, black);
    tekening.filledBox(100, 100, 199, 109, white);
    tekening.filledBox(100, 110, 119, 250, white);
    tekening.filledBox(180, 110, 199, 250, white);
    wholeCanvasBox();
    expectLikeReference(105, 245);
    EXPECT_EQ(tekening.getPixel(190, 250), red); // the bottom of the other arm
    EXPECT_EQ(tekening.getPixel(150, 200), black);
    EXPECT_GE(tekening.refreshCount, 1);
}

TEST_F(FillPaint, FloodMatchesTheReferenceOnAwkwardShapes) {
    struct Case {
        const char* name;
        void (*draw)();
        int32_t x, y;
    };
    const Case cases[] = {
        {"circle outline", [] { tekening.circle(300, 200, 120, black); }, 300, 200},
        {"outside of a circle", [] { tekening.circle(300, 200, 120, black); }, 5, 5},
        {"spiral",
         [] {
             for (int k = 0; k < 12; ++k) {
                 const int32_t a = 20 + 15 * k, b = 460 - 15 * k;
                 if (a + 8 >= b) break;
                 wall(a, a, b, a + 1);
                 wall(b, a, b + 1, b);
                 wall(a + 8, b, b, b + 1);
                 wall(a, a + 8, a + 1, b);
             }
         },
         30, 15},
        {"scattered walls",
         [] {
             std::mt19937 rng(7);
             std::uniform_int_distribution<int> pos(0, 639), len(1, 40), dir(0, 1);
             for (int k = 0; k < 700; ++k) {
                 const int x = pos(rng), y = pos(rng) % 480, n = len(rng);
                 if (dir(rng) == 0)
                     wall(x, y, x + n, y);
                 else
                     wall(x, y, x, y + n);
             }
             tekening.setPixel(320, 240, white);
         },
         320, 240},
        {"stripes of border and fill colour",
         [] {
             for (int x = 0; x < 640; x += 6) {
                 wall(x, 0, x, 400);
                 tekening.filledBox(x + 3, 80, x + 3, 479, red);
             }
         },
         1, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tekening.reset(640, 480);
        c.draw();
        wholeCanvasBox();
        expectLikeReference(c.x, c.y);
    }
}

TEST_F(FillPaint, FloodStaysInsideTheFigureScreenBox) {
    store::figureScreenBox = {100, 300, 50, 250};
    expectLikeReference(200, 100);
    EXPECT_EQ(tekening.getPixel(100, 50), red);
    EXPECT_EQ(tekening.getPixel(300, 250), red);
    EXPECT_EQ(tekening.getPixel(99, 100), white);
    EXPECT_EQ(tekening.getPixel(301, 100), white);
    EXPECT_EQ(tekening.getPixel(200, 49), white);
    EXPECT_EQ(tekening.getPixel(200, 251), white);

    // A box reaching past the canvas is cut at the canvas's edge.
    tekening.reset(640, 480);
    store::figureScreenBox = {-50, 900, -50, 900};
    render::floodFillAt(10, 10);
    EXPECT_EQ(tekening.getPixel(639, 479), red);
    EXPECT_EQ(tekening.getPixel(0, 0), red);
}

TEST_F(FillPaint, SeedOutsideTheBoxOrOnAStopColourPaintsNothing) {
    store::figureScreenBox = {100, 300, 50, 250};
    wall(150, 150, 150, 150);
    tekening.setPixel(160, 150, red);
    const Picture before = grab();
    const int32_t seeds[][2] = {{99, 100}, {301, 100}, {200, 49}, {200, 251}, {150, 150}, {160, 150}};
    for (const auto& s : seeds)
        render::floodFillAt(s[0], s[1]);
    EXPECT_TRUE(grab() == before);
    EXPECT_EQ(tekening.refreshCount, 0);
}

// A comb with 600 teeth keeps 600 spans waiting at once in the queue that runs along the teeth,
// more than a ring of 256 could hold.
TEST_F(FillPaint, CombOf600TeethFillsCompletelyInEitherDirection) {
    for (bool teethDown : {true, false}) {
        SCOPED_TRACE(teethDown ? "teeth below the bar" : "teeth above the bar");
        tekening.reset(1240, 200);
        tekening.filledBox(0, 0, 1239, 199, black);
        const int32_t barTop = teethDown ? 10 : 150;
        tekening.filledBox(10, barTop, 1210, barTop + 2, white);
        for (int k = 0; k < 600; ++k) {
            const int32_t x = 10 + 2 * k;
            if (teethDown)
                tekening.filledBox(x, 13, x, 140, white);
            else
                tekening.filledBox(x, 20, x, 149, white);
        }
        wholeCanvasBox();
        expectLikeReference(600, barTop + 1);
        EXPECT_EQ(tekening.getPixel(10 + 2 * 599, teethDown ? 140 : 20), red);
    }
}

TEST_F(FillPaint, QueueKeepsItsOrderWhenItGrows) {
    render::FillQueue& q = render::fillQueueDown;
    q.fill({});
    for (int32_t k = 0; k < 200; ++k)
        q.push({k, k, k});
    for (int32_t k = 0; k < 150; ++k)
        EXPECT_EQ(q.pop().left, k);
    for (int32_t k = 200; k < 1000; ++k) // wraps round, then grows twice
        q.push({k, k, k});
    for (int32_t k = 150; k < 1000; ++k)
        ASSERT_EQ(q.pop().left, k);
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(render::fillQueueUp[256].y, 0);
}

// ---- Painting whole figures

class FigureFill : public FillPaint {
  protected:
    void SetUp() override {
        FillPaint::SetUp();
        render::offY = 400; // canvas (x, 400 - y)
        render::viewMode = 10;
        render::fillColour = black;
        render::borderColour = black;
    }
    // A figure box record at row 7 and the figure from row 12: each list of points (drawing
    // units) one polyline segment, the next one starting where the last ended.
    static void layFigure(const std::vector<std::vector<store::Row>>& segments, int32_t fill = black) {
        float xmin = 1e9f, ymin = 1e9f, xmax = -1e9f, ymax = -1e9f;
        int32_t row = 12;
        for (const auto& seg : segments) {
            store::rowAt(row++) = {-2, static_cast<float>(seg.size())};
            for (const store::Row& p : seg) {
                store::rowAt(row++) = p;
                xmin = std::min(xmin, p.x);
                xmax = std::max(xmax, p.x);
                ymin = std::min(ymin, p.y);
                ymax = std::max(ymax, p.y);
            }
        }
        qmtest::putRows(7, {{-30, 4}, {xmin, ymin}, {xmax, ymax}, {1, static_cast<float>(fill)}, {1, 0}});
        store::MAXPOINTER = row + 5;
        store::MAXZOEK = row + 155;
        store::figStart = 12;
        store::figEnd = row - 1;
        store::findFigureBox();
    }
    // A closed rectangle, anticlockwise as seen, lower-left corner at (x, y).
    static std::vector<store::Row> rectangle(float x, float y, float w, float h) {
        return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
    }
    // The canvas with only the outline of the figure's segments and the reference flood from a
    // point inside it: what the painted figure must look like.
    static Picture outlineFilledFrom(const std::vector<std::vector<store::Row>>& segments, int32_t x,
                                     int32_t y) {
        platform::Canvas c(tekening.width(), tekening.height());
        c.penColour = black;
        for (const auto& seg : segments) {
            std::vector<platform::CanvasPoint> pts;
            for (const store::Row& p : seg)
                pts.push_back(
                    {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(400 - p.y))});
            c.polyline(pts);
        }
        Picture p = grab(c);
        referenceFlood(p, x, y, black, black, store::figureScreenBox);
        return p;
    }
};

TEST_F(FigureFill, ClosedFiguresArePaintedLikeTheirOutlineFilled) {
    struct Case {
        const char* name;
        std::vector<std::vector<store::Row>> segments;
        int32_t insideX, insideY; // canvas
    };
    const Case cases[] = {
        {"square", {rectangle(100, 100, 100, 100)}, 150, 250},
        // The corner seed at the join is laid from point 0 of the second segment.
        {"square in two segments",
         {{{100, 100}, {200, 100}, {200, 200}}, {{200, 200}, {100, 200}, {100, 100}}},
         150,
         250},
        {"comb-shaped polygon",
         {{{100, 100},
           {300, 100},
           {300, 250},
           {270, 250},
           {270, 130},
           {240, 130},
           {240, 250},
           {210, 250},
           {210, 130},
           {180, 130},
           {180, 250},
           {150, 250},
           {150, 130},
           {120, 130},
           {120, 250},
           {100, 250},
           {100, 100}}},
         110,
         290},
        {"star",
         {{{300, 60},
           {340, 160},
           {440, 170},
           {360, 230},
           {390, 330},
           {300, 270},
           {210, 330},
           {240, 230},
           {160, 170},
           {260, 160},
           {300, 60}}},
         300,
         200},
        {"thin sliver", {rectangle(100, 100, 200, 4)}, 150, 298},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tekening.reset(640, 480);
        store::resetDrawingRows();
        layFigure(c.segments);
        render::paintFigureFill();
        const Picture expected = outlineFilledFrom(c.segments, c.insideX, c.insideY);
        EXPECT_TRUE(grab() == expected);
    }
}

TEST_F(FigureFill, OpenFigureIsOnlyOutlined) {
    layFigure({{{100, 100}, {200, 100}, {200, 200}, {100, 200}}});
    render::paintFigureFill();
    EXPECT_EQ(text::glyphOffsetCount, 0);
    EXPECT_EQ(tekening.refreshCount, 0);
    EXPECT_EQ(tekening.getPixel(150, 300), black); // the outline
    EXPECT_EQ(tekening.getPixel(150, 250), white);
}

// w + h is the figure's size on the canvas: below 5.25 no seeds and no flood, below 19.5 an
// inner outline one pixel inside as well.
TEST_F(FigureFill, SmallFiguresGetNoFloodOrAnInnerOutline) {
    struct Case {
        float side;
        bool inside; // is the interior painted
        bool innerOutline;
    };
    const Case cases[] = {
        {2, false, false}, {3, true, true}, {6, true, true}, {9, true, true}, {10, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        tekening.reset(640, 480);
        store::resetDrawingRows();
        render::innerOutlineCount = 0;
        layFigure({rectangle(100, 100, c.side, c.side)});
        render::paintFigureFill();
        EXPECT_EQ(tekening.getPixel(101, 299), c.inside ? black : white);
        EXPECT_EQ(render::innerOutlineCount > 0, c.innerOutline);
        const Picture expected = outlineFilledFrom({rectangle(100, 100, c.side, c.side)}, 101, 299);
        if (c.inside) {
            EXPECT_TRUE(grab() == expected);
        }
    }
}

TEST_F(FigureFill, LongPolylineEdgesGetSeedsEveryTwentyPixels) {
    // A rectangle 10 high: its four corners get a seed each, its two long edges g - 1 each with
    // g = round(length / 20); an edge of 20 pixels or less none.
    struct Case {
        float length;
        int seeds;
    };
    const Case cases[] = {{20, 4}, {21, 4}, {29, 4}, {30, 6}, {50, 6}, {60, 8}, {70, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        tekening.reset(640, 480);
        store::resetDrawingRows();
        layFigure({rectangle(100, 100, c.length, 10)});
        render::paintFigureFill();
        EXPECT_EQ(text::glyphOffsetCount, c.seeds);
    }
    // The 30-pixel edge's one seed: at its middle, one pixel inside.
    tekening.reset(640, 480);
    store::resetDrawingRows();
    layFigure({rectangle(100, 100, 30, 10)});
    render::paintFigureFill();
    const auto& seeds = text::glyphOffsetPoints;
    const bool found =
        std::any_of(seeds.begin(), seeds.begin() + text::glyphOffsetCount, [](const text::SeedPoint& s) {
            return std::fabs(s.x - 115) < 1e-3 && std::fabs(s.y - 299) < 1e-3;
        });
    EXPECT_TRUE(found);
}

TEST_F(FigureFill, WholeCircleIsSeededAtItsCentreAndAroundIt) {
    struct Case {
        store::Row start, opposite; // drawing units
        int seeds;
    };
    const Case cases[] = {
        {{100, 200}, {200, 200}, 9},
        {{100, 200}, {106, 205}, 9}, // |dx| + |dy| = 11
        {{100, 200}, {105, 205}, 1}, // 10: the centre only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seeds);
        tekening.reset(640, 480);
        store::resetDrawingRows();
        qmtest::putRows(7, {{-30, 4}, {50, 50}, {250, 250}, {1, 0}, {1, 3}});
        qmtest::putRows(12, {{-3, 3}, c.start, c.opposite, c.start});
        store::MAXPOINTER = 20;
        store::MAXZOEK = 170;
        store::figStart = 12;
        store::figEnd = 15;
        store::findFigureBox();
        render::paintFigureFill();
        ASSERT_EQ(text::glyphOffsetCount, c.seeds);
        // On the canvas y runs down.
        const double ax = c.start.x, ay = 400 - c.start.y, bx = c.opposite.x, by = 400 - c.opposite.y;
        const double cx = (ax + bx) / 2, cy = (ay + by) / 2;
        EXPECT_NEAR(text::glyphOffsetPoints[0].x, cx, 1e-3);
        EXPECT_NEAR(text::glyphOffsetPoints[0].y, cy, 1e-3);
        if (c.seeds == 1) continue;
        const double d = std::nearbyint(std::hypot(bx - ax, by - ay));
        std::vector<std::pair<double, double>> expected = {
            {0, 0.48 * d}, {0, -0.48 * d}, {0.48 * d, 0}, {-0.48 * d, 0}};
        for (double sx : {1.0, -1.0})
            for (double sy : {1.0, -1.0})
                expected.push_back({sx * 0.339 * d, sy * 0.339 * d});
        for (const auto& [ox, oy] : expected) {
            const bool found =
                std::any_of(text::glyphOffsetPoints.begin() + 1, text::glyphOffsetPoints.begin() + 9,
                            [&](const text::SeedPoint& s) {
                                return std::fabs(s.x - (cx + ox)) < 1e-3 && std::fabs(s.y - (cy + oy)) < 1e-3;
                            });
            EXPECT_TRUE(found) << ox << ", " << oy;
        }
    }
}

} // namespace
