/*
 * Finds a bearing from the arctangent of dx/dy, handling horizontal moves apart because dy would
 * be a zero divisor.
 */
#include "render/movedirection.h"

#include <cmath>

namespace plot {

namespace {

// The plot engine's thresholds were set against these rounded values, not full-precision pi.
constexpr double halfTurnPi = 3.141593;
constexpr float quarterTurn = 1.5707965f;
constexpr float threeQuarterTurn = 4.7123895f;

} // namespace

void directionAngle(float x1, float y1, float x2, float y2, float& angle) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (dx == 0.0f && dy == 0.0f) {
        angle = 0.0f;
    } else if (dy == 0.0f) {
        angle = dx > 0.0f ? quarterTurn : threeQuarterTurn;
    } else {
        angle = static_cast<float>(std::atan(static_cast<double>(dx) / static_cast<double>(dy)));
        // The arctangent cannot tell opposite directions apart, so downward moves gain half a
        // turn: dx = dy = -1 gives 0.785 + 3.142 = 3.927.
        if (dy < 0.0f) angle = static_cast<float>(angle + halfTurnPi);
    }
}

void directionAngleSigned(float x1, float y1, float x2, float y2, float& angle) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (dx == 0.0f && dy == 0.0f) {
        angle = 0.0f;
    } else if (dy == 0.0f) {
        angle = dx > 0.0f ? quarterTurn : -quarterTurn;
    } else {
        angle = static_cast<float>(std::atan(static_cast<double>(dx) / static_cast<double>(dy)));
        // Shifting against the angle's sign keeps the result within half a turn: dx = dy = -1
        // gives 0.785 - 3.142 = -2.356. Straight down (dx = 0) takes the positive half turn.
        if (dy < 0.0f) angle = static_cast<float>(angle > 0.0f ? angle - halfTurnPi : angle + halfTurnPi);
    }
}

} // namespace plot
