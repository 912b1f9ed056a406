#include "render/fillpaint.h"

namespace render {

std::array<SeedPoint, glyphOffsetLast + 1> glyphOffsetPoints{};
int16_t glyphOffsetCount = 0;
std::array<FillSpan, fillQueueLast + 1> fillQueueUp{};
std::array<FillSpan, fillQueueLast + 1> fillQueueDown{};

void resetFillPaint() {
    glyphOffsetPoints.fill(SeedPoint{});
    glyphOffsetCount = 0;
    fillQueueUp.fill(FillSpan{});
    fillQueueDown.fill(FillSpan{});
}

} // namespace render
