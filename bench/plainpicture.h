// The plainest drawing work, for the floors of the canvas benchmarks: a 32-bit picture of the
// benchmark canvas (1920 x 1080), one read pass over the used rows, the plain Bresenham loop
// painting lines into the picture with a set or an XOR of each pixel, and the line moves of a
// redraw that the loop paints.
#pragma once

#include "platform/canvas.h"
#include "render/redraw.h"
#include "store/drawingrows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace plainpicture {

constexpr int32_t width = 1920, height = 1080;

using Lines = std::vector<std::vector<platform::CanvasPoint>>;

struct Picture {
    std::vector<uint32_t> bits = std::vector<uint32_t>(static_cast<size_t>(width) * height);
    void clear() { std::fill(bits.begin(), bits.end(), 0xFFFFFFFFu); }
};

// One read pass over the used rows.
inline double readRows() {
    double sum = 0;
    for (int32_t r = 1; r <= store::MAXPOINTER; ++r)
        sum += store::drawingRows[static_cast<size_t>(r)].x + store::drawingRows[static_cast<size_t>(r)].y;
    return sum;
}

// The canvas's pixels of a line, without its end pixel, by the plain Bresenham loop: a test of
// each pixel against the picture, no clipping.
inline void bresenham(Picture& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                      bool xorPen = false) {
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int32_t sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int32_t a = xMajor ? dx : dy, b = xMajor ? dy : dx;
    int32_t x = x0, y = y0, r = a;
    for (int32_t i = 0; i < a; ++i) {
        if (static_cast<uint32_t>(x) < static_cast<uint32_t>(width) &&
            static_cast<uint32_t>(y) < static_cast<uint32_t>(height)) {
            uint32_t& pixel = p.bits[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
            pixel = xorPen ? pixel ^ colour : colour;
        }
        r += 2 * b;
        if (r >= 2 * a) {
            r -= 2 * a;
            xMajor ? y += sy : x += sx;
        }
        xMajor ? x += sx : y += sy;
    }
}

// Every line of the list, each a polyline of canvas points.
inline void bresenhamLines(Picture& p, const Lines& lines, bool xorPen = false) {
    for (const auto& m : lines)
        for (size_t i = 1; i < m.size(); ++i)
            bresenham(p, m[i - 1].x, m[i - 1].y, m[i].x, m[i].y, xorPen ? 0x00FFFFFFu : 0xFF000000u, xorPen);
    benchmark::DoNotOptimize(p.bits.data());
}

// The line moves of one redraw of the canvas in the current view.
inline Lines redrawMoves() {
    Lines moves;
    platform::tekening.lineLog = &moves;
    render::redrawCanvas();
    platform::tekening.lineLog = nullptr;
    return moves;
}

// The floor of a redraw: a clear of the picture, one read pass over the rows and the redraw's
// own line moves painted into it.
inline void pixelFloor(Picture& p, const Lines& moves) {
    p.clear();
    benchmark::DoNotOptimize(readRows());
    bresenhamLines(p, moves);
}

} // namespace plainpicture
