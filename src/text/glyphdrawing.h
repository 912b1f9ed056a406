// Drawing one glyph of a system font on the canvas from its outline buffer.
// Stand-in until the screen glyph drawing is built: every call is recorded and nothing is drawn.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace text {

struct GlyphDrawingCall {
    int32_t size = 0; // bytes of the outline
    double x = 0, y = 0;
    int16_t colourArgument = 0;
    float sin = 0, cos = 1; // the glyph's baseline direction (rotationSin, rotationCos)
};
extern std::vector<GlyphDrawingCall> drawGlyphOutlineCalls;

void resetGlyphDrawing();

// The glyph whose outline is the first size bytes of buffer, at the glyph origin (x, y), on the
// canvas tekening.
void drawGlyphOutline(std::span<const uint8_t> buffer, int32_t size, double x, double y, int16_t& colourArgument);

} // namespace text
