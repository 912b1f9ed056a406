// The tables of the fill painting: the seed points laid inside glyphs and figures, and the two
// span queues of the flood fill. For now the tables alone, which a new drawing empties; the
// painting follows with the fill issue.
#pragma once

#include <array>
#include <cstdint>

namespace render {

struct SeedPoint {
    float x = 0.0f; // canvas pixels
    float y = 0.0f;
};
constexpr int32_t glyphOffsetLast = 500;
extern std::array<SeedPoint, glyphOffsetLast + 1> glyphOffsetPoints;
extern int16_t glyphOffsetCount; // seeds held, at most 500

// A span of one pixel row still to be filled.
struct FillSpan {
    int32_t left = 0;
    int32_t right = 0;
    int32_t y = 0;
};
constexpr int32_t fillQueueLast = 256;
extern std::array<FillSpan, fillQueueLast + 1> fillQueueUp;   // spans of rows above their source row
extern std::array<FillSpan, fillQueueLast + 1> fillQueueDown; // spans of rows below

void resetFillPaint();

} // namespace render
