/*
 * Turns contour and curve points into drawing rows and paints them on the display in the same
 * pass. Both figure writers ask roomFor first, then write a header row with the figure's code and
 * point count, then one row per point. The rows go to store::curRow, which moves on with each of
 * them. emitCurveChunks only splits the list and leaves the writing to emitCurveFigure.
 */
#include "trace/vectoroutput.h"

#include "files/mergeplacement.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "trace/contourtrace.h"
#include "trace/curvelist.h"
#include "trace/scanform.h"

#include <algorithm>

namespace trace {

namespace {

constexpr int16_t polylineCode = -2, curveCode = -1;
constexpr int16_t kindDrawing = 1, contextVectorise = 8;
constexpr int16_t displayGreen = 1, displayRed = 2;
constexpr int32_t curvePoints = 199;

// A position in tenths of a scan-bitmap pixel as bitmap pixels.
struct Pixel {
    float x, y;
};
Pixel pixelOf(double x, double y) {
    // The division is done in double, so fractions stay: 12 gives 1.7.
    return {static_cast<float>((x + 5) / 10), static_cast<float>((y + 5) / 10)};
}

void writeRow(float x, float y) {
    store::drawingRows[static_cast<size_t>(store::curRow++)] = {x, y};
}

void writePoint(const Pixel& p) {
    const float s = files::importScale;
    writeRow(static_cast<float>(s * p.x + files::importOffsetX),
             static_cast<float>((static_cast<float>(scanHeight) - p.y) * s + files::importOffsetY));
}

// True when a figure of rows rows may start at curRow; otherwise the warning, and the run stops.
bool roomFor(int32_t rows) {
    // Only the start row is tested: the 400 rows above the limit hold a full curve of 1 + 199
    // rows.
    if (store::curRow > lastOutputRow()) {
        startup::reportPointLimit(kindDrawing, contextVectorise, store::MAXPUNT - 600);
        vectoriseAbort = 1;
        return false;
    }
    store::checkRowRange(store::curRow, store::curRow + rows - 1);
    return true;
}

} // namespace

int32_t lastOutputRow() {
    return store::MAXPUNT - 400;
}

void emitStraightLine(int32_t from, int32_t to) {
    if (!roomFor(3)) return;
    const ContourPoint &a = contourPointAt(from), &b = contourPointAt(to);
    const Pixel p = pixelOf(a.x, a.y), q = pixelOf(b.x, b.y);
    writeRow(polylineCode, 2);
    plotDisplayPoint(p.x, p.y);
    writePoint(p);
    plotDisplayLine(q.x, q.y, displayRed);
    writePoint(q);
}

void emitCurveChunks(int32_t n) {
    int32_t first = 1;
    while (n - first > 0) {
        // With n = 400 the chunks are 1 to 199, 199 to 397 and 397 to 400.
        const int32_t last = n - first > curvePoints - 1 ? first + curvePoints - 1 : n;
        emitCurveFigure(first, last);
        first = last;
    }
}

void emitCurveFigure(int32_t first, int32_t last) {
    const int32_t m = last - first + 1;
    if (!roomFor(m + 1)) return;
    const FittedPoint& start = fittedAt(first);
    fittedAt(last);
    writeRow(curveCode, static_cast<float>(m));
    const Pixel p0 = pixelOf(start.x, start.y);
    plotDisplayPoint(p0.x, p0.y);
    for (int32_t i = first; i <= last; ++i) {
        const FittedPoint& f = fittedPoints[static_cast<size_t>(i)];
        const Pixel p = pixelOf(f.x, f.y);
        // The first pass draws back onto p0, because the start point needs its row too.
        plotDisplayLine(p.x, p.y, displayGreen);
        writePoint(p);
    }
}

} // namespace trace
