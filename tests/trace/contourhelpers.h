// Scan bitmaps for the contour tracer's tests, made by the test: from rows of text or from a
// picture through the edge bitmap, with the run's settings loaded as Make Vectors loads them,
// and a record of the contours the tracer hands on.
#pragma once

#include "platform/canvas.h"
#include "render/bitmapoverlay.h"
#include "trace/contourcorners.h"
#include "trace/contourtrace.h"
#include "trace/scanform.h"
#include "trace/stretchfit.h"
#include "trace/edgebitmap.h"
#include "tracehelpers.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qmtest {

// The loaded picture is white with black where inside(x, y) (filled without a call per white
// pixel, so large pictures are quick), its edge bitmap built, the run's settings loaded.
inline void scanOfPicture(int32_t w, int32_t h, const std::function<bool(int32_t, int32_t)>& inside) {
    platform::Canvas& p = render::Masterpicture;
    p.reset(w, h);
    p.backColour = white;
    p.clear();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (inside(x, y)) p.setPixel(x, y, black);
    render::bitmapPath = "picture.png";
    render::bitmapScale = 1;
    trace::scanBitmap.resize(w, h);
    trace::buildEdgeBitmap();
    trace::loadVectoriseSettings();
}

// The scan bitmap straight from rows of text ('#' black, anything else white), the loaded
// picture the same (the start direction reads it), the run's settings loaded.
inline void scanOfRows(const std::vector<std::string>& rows) {
    const int32_t h = static_cast<int32_t>(rows.size());
    int32_t w = 0;
    for (const std::string& r : rows)
        w = std::max(w, static_cast<int32_t>(r.size()));
    const auto black = [&](int32_t x, int32_t y) {
        const std::string& r = rows[static_cast<size_t>(y)];
        return static_cast<size_t>(x) < r.size() && r[static_cast<size_t>(x)] == '#';
    };
    loadShape(w, h, black);
    trace::scanBitmap.resize(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            trace::scanBitmap.set(x, y, black(x, y) ? trace::scanBlack : trace::scanWhite);
    trace::loadVectoriseSettings();
}

// A contour as the tracer handed it on: slots 0 to its last point.
struct TracedContour {
    std::vector<trace::ContourPoint> points;
    int32_t count() const { return static_cast<int32_t>(points.size()) - 1; }
    const trace::ContourPoint& operator[](int32_t k) const { return points.at(static_cast<size_t>(k)); }
    bool closed() const { return count() > 1 && points[1].x == points.back().x && points[1].y == points.back().y; }
};
inline std::vector<TracedContour> tracedContours;

// In place of the corner finding: records each contour.
inline void recordContour() {
    const auto end = trace::contourPoints.begin() + trace::contourPointCount + 1;
    tracedContours.push_back({std::vector<trace::ContourPoint>(trace::contourPoints.begin(), end)});
}

// Traces the scan bitmap with the contours recorded instead of processed.
inline const std::vector<TracedContour>& traceAndRecord() {
    tracedContours.clear();
    trace::contourProcessor = recordContour;
    trace::traceAllContours();
    return tracedContours;
}

// A stretch as the corner finding handed it to the fitting: corner indices and points.
struct HandedStretch {
    int32_t stretch = 0;
    int32_t firstCorner = 0, lastCorner = 0; // indices in contourPoints
    std::vector<trace::ContourPoint> points; // firstCorner to lastCorner
};
inline std::vector<HandedStretch> handedStretches;
// When not 0: vectoriseAbort becomes 1 once this many stretches were handed, as a full drawing
// stops the run.
inline int32_t stopAfterStretches = 0;

// In place of the fitting: records each stretch it is handed.
inline void recordStretch(int32_t stretch) {
    HandedStretch h;
    h.stretch = stretch;
    h.firstCorner = trace::contourCorners.at(static_cast<size_t>(stretch));
    h.lastCorner = trace::contourCorners.at(static_cast<size_t>(stretch) + 1);
    for (int32_t k = h.firstCorner; k <= h.lastCorner; ++k)
        h.points.push_back(trace::contourPoints.at(static_cast<size_t>(k)));
    handedStretches.push_back(std::move(h));
    if (stopAfterStretches != 0 && static_cast<int32_t>(handedStretches.size()) >= stopAfterStretches)
        trace::vectoriseAbort = 1;
}

// Records each stretch, then fits it.
inline void recordAndFit(int32_t stretch) {
    recordStretch(stretch);
    trace::fitSegments(stretch);
}

// Stretches are recorded from now on (fitted too with fit), none recorded yet.
inline void recordStretches(bool fit = false) {
    handedStretches.clear();
    stopAfterStretches = 0;
    trace::stretchFitter = fit ? recordAndFit : recordStretch;
}

inline int32_t blackScanPixels() {
    int32_t n = 0;
    for (uint8_t p : trace::scanBitmap.pixels)
        n += p == trace::scanBlack ? 1 : 0;
    return n;
}

} // namespace qmtest
