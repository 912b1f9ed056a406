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

float clamp1(float v) {
    if (std::fabs(v) <= 1.0f) return v;
    return v > 0.0f ? 1.0f : -1.0f;
}

// Seeds along an edge of the given length (|dx| + |dy|) and direction from the corner, one every
// 20 pixels or so, each moved size pixels (at most one) to the left of the edge.
void addEdgeSeeds(const store::Row& corner, int32_t length, float angle, float size) {
    const int32_t pieces = vb::CLng(static_cast<double>(length) / seedSpacing);
    if (pieces < 2) return;
    const double s = std::sin(static_cast<double>(angle)), c = std::cos(static_cast<double>(angle));
    const double along = static_cast<double>(length) / (std::fabs(s) + std::fabs(c));
    const double endX = corner.x + along * s, endY = corner.y + along * c;
    const float ox = clamp1(static_cast<float>(size * c));
    const float oy = clamp1(static_cast<float>(-size * s));
    // The edge's seeds replace the last ones laid rather than being dropped.
    if (glyphOffsetCount > glyphOffsetLast - pieces)
        glyphOffsetCount = static_cast<int16_t>(std::max(0, glyphOffsetLast - pieces));
    for (int32_t k = 1; k <= pieces - 1; ++k) {
        const double t = static_cast<double>(k) / pieces;
        addSeedPoint(static_cast<float>(corner.x + (endX - corner.x) * t) + ox,
                     static_cast<float>(corner.y + (endY - corner.y) * t) + oy);
    }
}

} // namespace

void addSeedPoint(float x, float y) {
    glyphOffsetPoints[static_cast<size_t>(glyphOffsetCount)] = {x, y};
    if (glyphOffsetCount < glyphOffsetLast) ++glyphOffsetCount;
}

void addSegmentOffsetPoints(int32_t length, int16_t index, float angle, float size) {
    const store::Row corner = store::segmentBuf.at(index);
    float turn = angle - previousEdgeAngle;
    if (std::fabs(turn) > halfTurn) turn = turn > 0.0f ? turn - fullTurn : turn + fullTurn;

    const bool curve = store::curType == -3 || store::curType == -4;
    if (store::curType == -3 && length > longArcEdge && index == 2 && turn > 0.0f)
        addEdgeSeeds(corner, length, angle, size);

    const float limit = curve && index >= 2 ? sharpTurnInCurve : sharpTurn;
    if (turn >= limit) return;
    const float b = previousEdgeAngle - quarterTurn + turn / 2.0f;
    addSeedPoint(corner.x + clamp1(-size * std::sin(b)), corner.y + clamp1(-size * std::cos(b)));
}

} // namespace text
