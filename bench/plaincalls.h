// The floor of the text benchmarks: a text's outlines, written as figures, read back as the plain
// canvas calls that draw them (each line segment one polyline, each run of five-point Beziers one
// PolyBezier) in canvas pixels under the current view.
#pragma once

#include "platform/canvas.h"
#include "shared/view.h"
#include "store/drawingrows.h"

#include <cmath>
#include <cstdint>
#include <vector>

struct PlainCall {
    bool bezier;
    std::vector<platform::CanvasPoint> points;
};

// Appends the calls of the figures in rows first..end of the drawing.
inline void readPlainCalls(int32_t first, int32_t end, std::vector<PlainCall>& calls) {
    const auto pixel = [](const store::Row& p) {
        return platform::CanvasPoint{static_cast<int32_t>(std::lround(p.x * render::zoom + render::offX)),
                                     static_cast<int32_t>(std::lround(render::offY - p.y * render::zoom))};
    };
    for (int32_t row = first; row < end;) {
        const store::Row marker = store::drawingRows[static_cast<size_t>(row)];
        const auto n = static_cast<int32_t>(marker.y);
        const auto at = [&](int32_t k) { return pixel(store::drawingRows[static_cast<size_t>(row + 1 + k)]); };
        if (marker.x == -3 && n == 5) {
            if (calls.empty() || !calls.back().bezier) calls.push_back({true, {at(0)}});
            calls.back().points.push_back(at(1));
            calls.back().points.push_back(at(3));
            calls.back().points.push_back(at(4));
        } else {
            PlainCall c{false, {}};
            for (int32_t k = 0; k < n; ++k) c.points.push_back(at(k));
            calls.push_back(c);
        }
        row += 1 + n;
    }
}

// Draws the calls in the canvas's pen.
inline void drawPlainCalls(platform::Canvas& canvas, const std::vector<PlainCall>& calls) {
    for (const PlainCall& c : calls) {
        if (c.bezier)
            canvas.polyBezier(c.points);
        else
            canvas.polyline(c.points);
    }
}
