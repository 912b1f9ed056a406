#include "render/glyphoffsets.h"

#include "platform/vbrules.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cmath>

namespace text {

std::array<SeedPoint, glyphOffsetLast + 1> glyphOffsetPoints{};
int16_t glyphOffsetCount = 0;
float previousEdgeAngle = noEdgeYet;
float firstEdgeAngle = noEdgeYet;

void resetGlyphOffsets() {
    glyphOffsetPoints.fill(SeedPoint{});
    glyphOffsetCount = 0;
    previousEdgeAngle = noEdgeYet;
    firstEdgeAngle = noEdgeYet;
}

namespace {

// The outline code measures its turns against these rounded values.
constexpr float halfTurn = 3.141593f;
constexpr float fullTurn = 6.283185f;
constexpr float quarterTurn = 1.57f;
// Turns to the left at least this sharp get no seed: one pixel in from such a corner lies on
// the outline itself. Inside a curve the points stand close, so only a near reversal counts.
constexpr float sharpTurn = 1.8f;
constexpr float sharpTurnInCurve = 2.8f;
constexpr int32_t longArcEdge = 50;
constexpr float seedSpacing = 20.0f;

template <typename T> T clamp1(T v) {
    if (std::fabs(v) <= T{1}) return v;
    return v > T{0} ? T{1} : T{-1};
}

double manhattan(const store::Row& p, const store::Row& q) {
    return std::fabs(static_cast<double>(q.x) - p.x) + std::fabs(static_cast<double>(q.y) - p.y);
}

} // namespace

void addSeedPoint(float x, float y) {
    glyphOffsetPoints[static_cast<size_t>(glyphOffsetCount)] = {x, y};
    if (glyphOffsetCount < glyphOffsetLast) ++glyphOffsetCount;
}

void addEdgeSeeds(const store::Row& p, const store::Row& q, double length, float angle, float size) {
    const int32_t pieces = vb::CLng(length / seedSpacing);
    const double ox = clamp1(size * std::cos(static_cast<double>(angle)));
    const double oy = clamp1(-size * std::sin(static_cast<double>(angle)));
    // The edge's seeds replace the last ones laid rather than being dropped.
    if (glyphOffsetCount > glyphOffsetLast - pieces)
        glyphOffsetCount = static_cast<int16_t>(std::max(0, glyphOffsetLast - pieces));
    for (int32_t k = 1; k <= pieces - 1; ++k) {
        const double t = static_cast<double>(k) / pieces;
        addSeedPoint(static_cast<float>(p.x + (q.x - p.x) * t + ox),
                     static_cast<float>(p.y + (q.y - p.y) * t + oy));
    }
}

void addEdgeOffsetPoints(int16_t index, float angle, float size) {
    const store::Row p0 = store::segmentBuf.at(0);
    const store::Row corner = store::segmentBuf.at(index);
    const store::Row last = store::segmentBuf.at(store::curCount);
    addEdgeSeeds(p0, corner, manhattan(p0, corner), previousEdgeAngle, size);
    const double second = manhattan(corner, last);
    if (second < longArcEdge) return;
    addEdgeSeeds(corner, last, second, angle, size);
}

void addSegmentOffsetPoints(int32_t length, int16_t index, float angle, float size) {
    const store::Row corner = store::segmentBuf.at(index);
    float turn = angle - previousEdgeAngle;
    if (std::fabs(turn) > halfTurn) turn = turn > 0.0f ? turn - fullTurn : turn + fullTurn;

    const bool curve = store::curType == -3 || store::curType == -4;
    // An arc of three or four points, or a Bezier, turning left at its point 2 into a long edge.
    const bool arcOrBezier = store::curType == -3 && store::curCount >= 2 && store::curCount <= 4;
    if (arcOrBezier && length > longArcEdge && index == 2 && turn > 0.0f)
        addEdgeOffsetPoints(index, angle, size);

    const float limit = curve && index >= 2 ? sharpTurnInCurve : sharpTurn;
    if (turn >= limit) return;
    const float b = previousEdgeAngle - quarterTurn + turn / 2.0f;
    addSeedPoint(corner.x + clamp1(-size * std::sin(b)), corner.y + clamp1(-size * std::cos(b)));
}

} // namespace text
