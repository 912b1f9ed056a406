// Reading the canvas back in tests: the set of painted pixels, and whole pixels as the program
// rounds them.
#pragma once

#include "platform/canvas.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace qmtest {

using Pixel = std::pair<int32_t, int32_t>;

// Every pixel of the canvas that differs from its background colour.
inline std::set<Pixel> paintedPixels(const platform::Canvas& canvas = platform::tekening) {
    std::set<Pixel> out;
    for (int32_t y = 0; y < canvas.height(); ++y)
        for (int32_t x = 0; x < canvas.width(); ++x)
            if (canvas.getPixel(x, y) != canvas.backColour) out.insert({x, y});
    return out;
}

// Every pixel of the canvas, row by row: two pictures compare equal when the canvases are
// identical.
inline std::vector<int32_t> canvasPicture(const platform::Canvas& canvas = platform::tekening) {
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(canvas.width() * canvas.height()));
    for (int32_t y = 0; y < canvas.height(); ++y)
        for (int32_t x = 0; x < canvas.width(); ++x)
            out.push_back(canvas.getPixel(x, y));
    return out;
}

// The ring of radius 2 that a small circle paints around (x, y): the mark of a segment's start.
inline std::set<Pixel> ringOfRadius2(int32_t x, int32_t y) {
    std::set<Pixel> ring;
    for (const auto& [dx, dy] : {Pixel{-1, -2}, Pixel{0, -2}, Pixel{1, -2}, Pixel{-2, -1}, Pixel{2, -1},
                                 Pixel{-2, 0}, Pixel{2, 0}, Pixel{-2, 1}, Pixel{2, 1}, Pixel{-1, 2},
                                 Pixel{0, 2}, Pixel{1, 2}})
        ring.insert({x + dx, y + dy});
    return ring;
}

// The main canvas at 640 x 480 crossed by red lines, for XOR drawing to cross, with a pen
// pattern and mode (dash-dot, copy pen) that a routine must not leave behind.
inline void layHatchedCanvas() {
    platform::Canvas& c = platform::tekening;
    c.reset(640, 480);
    c.penColour = platform::rgb(200, 30, 30);
    for (int y = 0; y < 480; y += 7)
        c.line(0, y, 639, 479 - y);
    c.drawStyle = platform::drawStyleDashDot;
    c.drawMode = platform::drawModeCopyPen;
}

// The nearest whole pixel, a half going to the even neighbour.
inline int32_t roundPixel(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace qmtest
