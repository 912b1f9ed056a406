#include "render/fillpaint.h"

namespace render {

std::array<FillSpan, fillQueueLast + 1> fillQueueUp{};
std::array<FillSpan, fillQueueLast + 1> fillQueueDown{};

void resetFillPaint() {
    fillQueueUp.fill(FillSpan{});
    fillQueueDown.fill(FillSpan{});
}

} // namespace render
