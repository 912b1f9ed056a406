// Canvas pixels for canvas positions that may lie anywhere, even far off the canvas.
#pragma once

#include <cstdint>

namespace platform {

// The canvas pixel for a fractional canvas position, halves to even; a position far off the
// canvas (beyond 1e9 pixels either way, or not a number) is pulled in to where it still lies
// off it, so that it paints what it would and raises no overflow.
// Positions within +-canvasPixelReach turn into their own pixel.
constexpr double canvasPixelReach = 1e9;

inline int32_t canvasPixel(double v) {
    constexpr double far = canvasPixelReach;
    // Within +-1e9 adding and taking away 1.5 * 2^52 rounds to the whole number, half to even,
    // for either sign: vb::roundHalfEven without its tests for values it does not get here.
    constexpr double shift = 6755399441055744.0;
    if (v > -far && v <= far) return static_cast<int32_t>((v + shift) - shift);
    return static_cast<int32_t>(v > far ? far : -far); // also a position that is not a number
}

} // namespace platform
