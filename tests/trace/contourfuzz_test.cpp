// Hostile scan bitmaps, as an outside picture can make them: noise, a checkerboard where every
// pixel is a corner, one-pixel spirals longer than a contour may be, one-pixel strips and an
// all-black picture, each traced and processed whole in a copy of the test with a time limit
// (under the sanitizers every index is checked). Every point handed to the fitting lies inside
// the picture.
#include "contourhelpers.h"
#include "support/testenv.h"
#include "support/timelimit.h"
#include "trace/contourcorners.h"
#include "trace/contourtrace.h"
#include "trace/scanform.h"

#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace {

class ContourFuzz : public qmtest::QmTest {};

// The stretches' points, checked against the picture as they come.
int32_t pictureWidth = 0, pictureHeight = 0;
int64_t stretchesSeen = 0;
std::string outside;

void checkStretch(int32_t stretch) {
    ++stretchesSeen;
    const int32_t a = trace::contourCorners.at(static_cast<size_t>(stretch));
    const int32_t b = trace::contourCorners.at(static_cast<size_t>(stretch) + 1);
    if (a < 1 || b < a || b > trace::contourCapacity) {
        if (outside.empty()) outside = "stretch " + std::to_string(stretch) + " runs from " + std::to_string(a) + " to " + std::to_string(b);
        return;
    }
    for (int32_t k = a; k <= b; ++k) {
        const trace::ContourPoint& p = trace::contourPoints.at(static_cast<size_t>(k));
        if ((p.x < 0 || p.y < 0 || p.x > 10 * pictureWidth || p.y > 10 * pictureHeight) && outside.empty())
            outside = "point " + std::to_string(k) + " at " + std::to_string(p.x) + "," + std::to_string(p.y);
    }
}

// One-pixel square spiral of the side, from (mx, my).
std::set<std::pair<int32_t, int32_t>> spiral(int32_t side, int32_t mx, int32_t my) {
    std::set<std::pair<int32_t, int32_t>> cells;
    for (int32_t l = 0, t = 0, r = side - 1, b = side - 1; l + 2 <= r && t + 2 <= b; l += 2, t += 2, r -= 2, b -= 2) {
        for (int32_t x = l; x <= r; ++x)
            cells.insert({x + mx, t + my});
        for (int32_t y = t; y <= b; ++y)
            cells.insert({r + mx, y + my});
        for (int32_t x = r; x >= l; --x)
            cells.insert({x + mx, b + my});
        for (int32_t y = b; y >= t + 2; --y)
            cells.insert({l + mx, y + my});
        cells.insert({l + 1 + mx, t + 2 + my});
    }
    return cells;
}

TEST_F(ContourFuzz, HostileScansAreTracedInsideThePictureAndEnd) {
    struct Case {
        const char* what;
        int32_t w, h;
        std::function<bool(int32_t, int32_t)> inside;
        bool wholeScan; // the picture itself is the scan bitmap (one-pixel lines), not its edges
    };
    std::mt19937 random(88);
    std::vector<uint8_t> noise(400 * 300);
    for (uint8_t& n : noise)
        n = static_cast<uint8_t>(random() & 1);
    const auto spiralCells = spiral(300, 4, 4);
    const auto twoSpirals = [a = spiral(262, 3, 3), b = spiral(262, 310, 3)](int32_t x, int32_t y) {
        return a.count({x, y}) > 0 || b.count({x, y}) > 0;
    };
    const Case cases[] = {
        {"noise, half black", 400, 300, [&](int32_t x, int32_t y) { return noise[static_cast<size_t>(y * 400 + x)] != 0; }, false},
        {"noise as the scan itself", 400, 300, [&](int32_t x, int32_t y) { return noise[static_cast<size_t>(y * 400 + x)] != 0; }, true},
        {"a checkerboard", 301, 203, [](int32_t x, int32_t y) { return (x + y) % 2 == 0; }, true},
        {"a one-pixel spiral longer than a contour", 308, 308, [&](int32_t x, int32_t y) { return spiralCells.count({x, y}) > 0; }, true},
        {"two spirals side by side", 580, 270, twoSpirals, true},
        {"a 1 x 5000 strip", 1, 5000, [](int32_t, int32_t) { return true; }, false},
        {"a 5000 x 1 strip", 5000, 1, [](int32_t, int32_t) { return true; }, false},
        {"a 3 x 5000 strip", 3, 5000, [](int32_t, int32_t) { return true; }, true},
        {"all black", 300, 200, [](int32_t, int32_t) { return true; }, false},
        {"all black as the scan itself", 300, 200, [](int32_t, int32_t) { return true; }, true},
    };
    for (const Case& c : cases) {
        const qmtest::TimedResult r = qmtest::runWithTimeLimit(20, [&](std::string& report) {
            if (c.wholeScan) {
                std::vector<std::string> rows(static_cast<size_t>(c.h), std::string(static_cast<size_t>(c.w), '.'));
                for (int32_t y = 0; y < c.h; ++y)
                    for (int32_t x = 0; x < c.w; ++x)
                        if (c.inside(x, y)) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
                qmtest::scanOfRows(rows);
            } else {
                qmtest::scanOfPicture(c.w, c.h, c.inside);
            }
            pictureWidth = c.w;
            pictureHeight = c.h;
            stretchesSeen = 0;
            outside.clear();
            trace::stretchFitter = checkStretch;
            trace::traceAllContours();
            trace::releaseVectoriseArrays();
            if (!outside.empty()) {
                report = outside;
                return 1;
            }
            if (qmtest::blackScanPixels() != 0) {
                report = std::to_string(qmtest::blackScanPixels()) + " edge pixels left";
                return 2;
            }
            report = std::to_string(stretchesSeen) + " stretches";
            return 0;
        });
        EXPECT_TRUE(r.finished) << c.what << " did not end";
        EXPECT_EQ(r.exitCode, 0) << c.what << ": " << r.report;
    }
}

} // namespace
