// The two span queues of the flood fill. For now the tables alone, which a new drawing
// empties; the painting follows with the fill code.
#pragma once

#include <array>
#include <cstdint>

namespace render {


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
