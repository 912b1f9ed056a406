// Reading the canvas back in tests: the set of painted pixels, and whole pixels as the program
// rounds them.
#pragma once

#include "platform/canvas.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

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

// The ring of radius 2 that a small circle paints around (x, y): the mark of a segment's start.
inline std::set<Pixel> ringOfRadius2(int32_t x, int32_t y) {
    std::set<Pixel> ring;
    for (const auto& [dx, dy] : {Pixel{-1, -2}, Pixel{0, -2}, Pixel{1, -2}, Pixel{-2, -1}, Pixel{2, -1},
                                 Pixel{-2, 0}, Pixel{2, 0}, Pixel{-2, 1}, Pixel{2, 1}, Pixel{-1, 2},
                                 Pixel{0, 2}, Pixel{1, 2}})
        ring.insert({x + dx, y + dy});
    return ring;
}

// The nearest whole pixel, a half going to the even neighbour.
inline int32_t roundPixel(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace qmtest
