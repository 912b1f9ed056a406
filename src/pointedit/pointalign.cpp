/*
 * Works out a better place for the current point of the line in segmentBuf and puts the cursor
 * there, leaving the point itself alone. alignPointToNeighbours first fills the slots just outside
 * the line, so that the polyline and curve helpers can read a neighbour beyond either end by plain
 * index. The buffer holds canvas positions, so stored rows copied into it are converted first. A
 * result of 10 makes the editor's drag step carry the point to the cursor.
 */
#include "pointedit/pointalign.h"

#include "platform/vbrules.h"
#include "render/movedirection.h"
#include "shared/cursorpoint.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"

#include <cmath>
#include <optional>

namespace pointedit {

namespace {

using store::Row;

constexpr int16_t smoothCode = -1, polylineCode = -2, arcCode = -3;
constexpr float farAway = 10000.0f;
constexpr float quarterTurn = 3.141593f / 2.0f;

// The y axis flips. With zoom 2, offX 10 and offY 300 the drawing point (20, 50) lands on (50,
// 200).
Row onCanvas(const Row& drawing) {
    return {drawing.x * render::zoom + render::offX, render::offY - drawing.y * render::zoom};
}

float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// The unit vector, in canvas orientation, a quarter turn on from the bearing of a to b.
Row turnedBearing(const Row& a, const Row& b) {
    float angle = 0.0f;
    plot::directionAngle(a.x, a.y, b.x, b.y, angle);
    angle += quarterTurn;
    return {std::cos(angle), std::sin(angle)};
}

std::optional<Row> alignedPolylinePoint(const store::SegmentBuffer& p, int c, int n, int16_t closed, int32_t prevRow,
                                        int32_t nextRow) {
    float a = std::fabs(p[c].x - p[c - 1].x), b = std::fabs(p[c].x - p[c + 1].x);
    float cy = std::fabs(p[c].y - p[c - 1].y), d = std::fabs(p[c].y - p[c + 1].y);
    // An open end has no neighbour on that side, so its differences are put out of reach.
    if (closed == 0 && c == 0 && prevRow == 0) a = cy = farAway;
    if (closed == 0 && c == n && nextRow == 0) b = d = farAway;
    // A zero difference means the point already lines up with a neighbour in x, so x drops out and
    // y alone is left to choose from.
    if (a == 0.0f || b == 0.0f) a = b = farAway;
    if (cy == 0.0f || d == 0.0f) cy = d = farAway;

    const auto snapX = [&](int k) -> std::optional<Row> {
        // With equal y the point would land on the neighbour itself.
        if (p[c].y == p[k].y) return std::nullopt;
        return Row{p[k].x, p[c].y};
    };
    const auto snapY = [&](int k) -> std::optional<Row> {
        if (p[c].x == p[k].x) return std::nullopt;
        return Row{p[c].x, p[k].y};
    };
    const float x = a >= b ? b : a;
    const int xNeighbour = a >= b ? c + 1 : c - 1;
    // With previous (100, 50), current (103, 90) and next (180, 98) the x differences are 3 and
    // 77, the y differences 40 and 8; 3 wins and the place is (100, 90).
    if (cy < x) {
        if (d < cy) return snapY(c + 1);
        if (cy < d) return snapY(c - 1);
        return std::nullopt;
    }
    if (d < x) return snapY(c + 1);
    if (x < d) return snapX(xNeighbour);
    return std::nullopt;
}

std::optional<Row> alignedCurvePoint(const store::SegmentBuffer& p, int c, int n, int32_t prevRow, int32_t nextRow) {
    using store::rowAt;
    if (prevRow != 0 && c == 1 && vb::CInt(rowAt(prevRow).x) != arcCode) {
        const int32_t last = prevRow + vb::CInt(rowAt(prevRow).y);
        const Row u = turnedBearing(rowAt(last), rowAt(last - 1));
        const float dx = p[0].x - p[2].x, dy = p[0].y - p[2].y;
        // When points 0 and 2 are 100 apart, the place is 5 along u from point 0, plus 2 towards
        // point 2.
        const float len = length(dx, dy) / 20.0f;
        return Row{p[0].x + u.x * len - dx / 50.0f, p[0].y + u.y * len - dy / 50.0f};
    }
    if (nextRow != 0 && c == n - 1 && vb::CInt(rowAt(nextRow).x) != arcCode) {
        const Row u = turnedBearing(rowAt(nextRow + 1), rowAt(nextRow + 2));
        const float dx = p[n - 2].x - p[n].x, dy = p[n - 2].y - p[n].y;
        const float len = length(dx, dy) / 20.0f;
        return Row{p[n].x + u.x * len + dx / 50.0f, p[n].y + u.y * len + dy / 50.0f};
    }
    Row m{(p[c - 1].x + p[c + 1].x) / 2.0f, (p[c - 1].y + p[c + 1].y) / 2.0f};
    const float chord = length(p[c + 1].x - p[c - 1].x, p[c + 1].y - p[c - 1].y);
    const float half = chord / 2.0f;
    const auto pull = [&](const Row& from, const Row& to) {
        const float ex = from.x - to.x, ey = from.y - to.y, l = length(ex, ey);
        // A zero length gives no shift, and avoids 0 / 0 when the chord is zero too.
        const float k = l == 0.0f ? 0.0f : chord / (half + l);
        m.x += k * ex / 5.0f;
        m.y += k * ey / 5.0f;
    };
    // Beyond the last point just one slot is filled, so c + 2 may not be read there; the same
    // holds for c - 2 at point 0.
    if (c != n) pull(p[c + 1], p[c + 2]);
    if (c != 0) pull(p[c - 1], p[c - 2]);
    return Row{(m.x + 2.0f * p[c].x) / 3.0f, (m.y + 2.0f * p[c].y) / 3.0f};
}

} // namespace

void alignPointToNeighbours(int16_t& result, int16_t closed, int32_t prevRow, int32_t nextRow) {
    using namespace store;
    const int n = curCount, c = curPoint;
    if (n < 1 || n + 1 > SegmentBuffer::lastSlot || c < 0 || c > n) return;
    SegmentBuffer& p = segmentBuf;
    // The last point of the line before is shared with point 0, so its second-last point is the
    // neighbour. In a closed line points 0 and n coincide, which makes it n - 1.
    if (prevRow != 0)
        p[-1] = onCanvas(rowAt(prevRow + vb::CInt(rowAt(prevRow).y) - 1));
    else if (closed == 1)
        p[-1] = p[n - 1];
    else
        p[-1] = c == 1 ? p[1] : p[0];
    if (nextRow != 0)
        p[n + 1] = onCanvas(rowAt(nextRow + 2));
    else if (closed == 1)
        p[n + 1] = p[1];
    else
        p[n + 1] = c == n - 1 ? p[c] : p[n];

    std::optional<Row> place;
    if (curType == polylineCode)
        place = alignedPolylinePoint(p, c, n, closed, prevRow, nextRow);
    else if (curType == smoothCode)
        place = alignedCurvePoint(p, c, n, prevRow, nextRow);
    if (!place) return;
    placeCursorOnPoint(place->x, place->y);
    result = 10;
}

} // namespace pointedit
