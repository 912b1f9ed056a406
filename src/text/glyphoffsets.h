// The seed points from which the colour view fills glyphs and figures: one seed laid inside
// each corner of an outline, in canvas pixels.
#pragma once

#include <array>
#include <cstdint>

namespace text {

struct SeedPoint {
    float x = 0.0f; // canvas pixels
    float y = 0.0f;
};

constexpr int32_t glyphOffsetLast = 500;
extern std::array<SeedPoint, glyphOffsetLast + 1> glyphOffsetPoints;
extern int16_t glyphOffsetCount; // seeds in use, at most 500

void resetGlyphOffsets();

} // namespace text
