// The pixels Beziers and polylines leave on the canvas, against a plain model of both: the curve's
// points computed one by one from t = i / n and rounded half to even, the lines stepped pixel by
// pixel by the canvas's line rule. Curves of every point count, lines clipped at every edge,
// steep and shallow, at negative coordinates and on pixel halves.
#include "platform/canvas.h"
#include "render/bezier.h"
#include "render/canvasbatches.h"
#include "render/segmentrenderer.h"
#include "render/walkerhelpers.h"
#include "store/segmentbuffer.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::CanvasPoint;
using platform::tekening;
using qmtest::loadSegment;
using qmtest::roundPixel;
using store::Row;

struct Model {
    std::vector<CanvasPoint> points;
    Row middle; // what slot 2 holds afterwards
};

struct P {
    double x, y;
};

P weighted(const std::vector<Row>& c, double w0, double w1, double w2, double w3) {
    return {w0 * c[0].x + w1 * c[1].x + w2 * c[3].x + w3 * c[4].x,
            w0 * c[0].y + w1 * c[1].y + w2 * c[3].y + w3 * c[4].y};
}

CanvasPoint pixel(P p) {
    return {roundPixel(p.x), roundPixel(p.y)};
}

// The curve as the screen draws it: the ends and 3, 5, 11 or 27 points between by its size.
Model modelBezier(const std::vector<Row>& c) {
    Model m;
    m.points.push_back(pixel({c[0].x, c[0].y}));
    const double s = std::fabs(double{c[4].x} - c[0].x) + std::fabs(double{c[4].y} - c[0].y);
    if (s < 10.0) {
        const P mid = weighted(c, 0.125, 0.375, 0.375, 0.125);
        m.middle = {static_cast<float>(mid.x), static_cast<float>(mid.y)};
        m.points.push_back(pixel(weighted(c, 0.29076, 0.3574, 0.3159, 0.035937)));
        m.points.push_back(pixel({m.middle.x, m.middle.y}));
        m.points.push_back(pixel(weighted(c, 0.03904, 0.22888, 0.44431, 0.28749)));
    } else {
        const int n = s < 20.0 ? 6 : (s <= 100.0 ? 12 : 28);
        for (int i = 1; i < n; ++i) {
            const double t = static_cast<double>(i) / n, u = 1.0 - t;
            const P p = weighted(c, u * u * u, 3.0 * t * u * u, 3.0 * t * t * u, t * t * t);
            if (i == n / 2) m.middle = {static_cast<float>(p.x), static_cast<float>(p.y)};
            m.points.push_back(pixel(p));
        }
    }
    m.points.push_back(pixel({c[4].x, c[4].y}));
    return m;
}

// The picture the polyline leaves on a white canvas: for each line of a longer extent a and a
// shorter b, pixel i lies i steps along the longer axis and floor((2 i b + a) / 2 a) along the
// other; the end pixel is left to the next line.
std::vector<int32_t> modelPicture(const std::vector<CanvasPoint>& points, int32_t w, int32_t h, int32_t pen) {
    std::vector<int32_t> picture(static_cast<size_t>(w) * h, 0xFFFFFF);
    for (size_t k = 1; k < points.size(); ++k) {
        const int64_t x0 = points[k - 1].x, y0 = points[k - 1].y;
        const int64_t dx = points[k].x - x0, dy = points[k].y - y0;
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int64_t a = xMajor ? std::abs(dx) : std::abs(dy), b = xMajor ? std::abs(dy) : std::abs(dx);
        const int64_t sMaj = (xMajor ? dx : dy) > 0 ? 1 : -1, sMin = (xMajor ? dy : dx) >= 0 ? 1 : -1;
        for (int64_t i = 0; i < a; ++i) {
            const int64_t off = (2 * i * b + a) / (2 * a);
            const int64_t x = x0 + (xMajor ? sMaj * i : sMin * off), y = y0 + (xMajor ? sMin * off : sMaj * i);
            if (x >= 0 && x < w && y >= 0 && y < h) picture[static_cast<size_t>(y * w + x)] = pen;
        }
    }
    return picture;
}

class SegmentPixels : public qmtest::QmTest {
  protected:
    static std::vector<int32_t> expectedPicture(const std::vector<CanvasPoint>& points) {
        return modelPicture(points, tekening.width(), tekening.height(), tekening.penColour);
    }
    static bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
};

TEST_F(SegmentPixels, BeziersOfEverySizePaintTheirModelsPixels) {
    struct Case {
        std::string name;
        std::vector<Row> controls; // start, control, (middle, rewritten), control, end
    };
    const Case cases[] = {
        {"under 10, on halves", {{100.5f, 100.5f}, {103, 96}, {0, 0}, {106, 97}, {104.5f, 102.5f}}},
        {"under 10, over the top left corner", {{-2, -3}, {1, 5}, {0, 0}, {3, -4}, {2.5f, 1}}},
        {"closed loop: size 0", {{320, 240}, {420, 140}, {0, 0}, {220, 140}, {320, 240}}},
        {"10 to 20", {{200, 200}, {205, 180}, {0, 0}, {212, 230}, {214.5f, 203}}},
        {"10 to 20, straight on halves", {{20.5f, 30.5f}, {24.5f, 30.5f}, {0, 0}, {28.5f, 30.5f}, {32.5f, 30.5f}}},
        {"10 to 20, negative halves", {{-10.5f, 50.5f}, {-6.5f, 46.5f}, {0, 0}, {-2.5f, 42.5f}, {1.5f, 38.5f}}},
        {"20 to 100, shallow", {{50, 400}, {80, 390}, {0, 0}, {110, 410}, {140, 402}}},
        {"20 to 100, steep", {{300, 50}, {310, 80}, {0, 0}, {290, 110}, {302, 130}}},
        {"exactly 100", {{10, 10}, {40, 60}, {0, 0}, {70, -20}, {90, 30}}},
        {"20 to 100, over the bottom right corner", {{600, 450}, {650, 470}, {0, 0}, {620, 500}, {660, 505}}},
        {"over 100, across the canvas", {{-150, 240}, {200, -300}, {0, 0}, {500, 800}, {800, 100}}},
        {"over 100, mostly off the canvas", {{-3000, -2000}, {1000, 5000}, {0, 0}, {-500, -4000}, {4000, 3000}}},
        {"over 100, fractional", {{12.25f, 470.75f}, {160.125f, 3.5f}, {0, 0}, {480.5f, 477.5f}, {627.75f, 8.25f}}},
    };
    for (const Case& c : cases) {
        platform::resetCanvas();
        tekening.penColour = platform::rgb(20, 40, 60);
        const Model m = modelBezier(c.controls);
        loadSegment(-3, c.controls);
        render::drawBezier();
        ASSERT_EQ(render::gdiPointCount, static_cast<int32_t>(m.points.size())) << c.name;
        for (size_t i = 0; i < m.points.size(); ++i) {
            EXPECT_EQ(render::gdiPointBuffer[i].x, m.points[i].x) << c.name << " point " << i;
            EXPECT_EQ(render::gdiPointBuffer[i].y, m.points[i].y) << c.name << " point " << i;
        }
        EXPECT_TRUE(sameBits(store::segmentBuf[2].x, m.middle.x) && sameBits(store::segmentBuf[2].y, m.middle.y))
            << c.name << ": middle " << store::segmentBuf[2].x << "," << store::segmentBuf[2].y;
        EXPECT_TRUE(qmtest::canvasPicture() == expectedPicture(m.points)) << c.name;
    }
}

TEST_F(SegmentPixels, PolylinesPaintTheirModelsPixels) {
    struct Case {
        std::string name;
        std::vector<Row> points;
    };
    const Case cases[] = {
        {"short steps on halves", {{10.5f, 10.5f}, {11.5f, 13.5f}, {14.5f, 12.5f}, {13.5f, 11.5f}, {-0.5f, -0.5f}}},
        {"a star over every edge", {{-100, 240}, {740, 100}, {320, -50}, {320, 600}, {-20, -20}, {660, 500}}},
        {"along the edges", {{0, 0}, {639, 1}, {638, 479}, {1, 478}, {0, 0}}},
        {"steep and shallow, nearly diagonal", {{100, 100}, {101, 300}, {400, 301}, {200, 101}, {401, 300}}},
        {"from far off", {{-5000, -3000}, {7000, 4000}, {-4000, 6500}, {300.25f, 200.75f}}},
        {"repeated points", {{5, 5}, {5, 5}, {6, 6}, {6, 6}, {30, 9}}},
    };
    for (const Case& c : cases) {
        platform::resetCanvas();
        tekening.penColour = platform::rgb(20, 40, 60);
        std::vector<CanvasPoint> pixels;
        for (const Row& p : c.points)
            pixels.push_back({roundPixel(p.x), roundPixel(p.y)});
        loadSegment(-2, c.points);
        render::drawPolyline();
        EXPECT_TRUE(qmtest::canvasPicture() == expectedPicture(pixels)) << c.name;
    }
}

} // namespace
