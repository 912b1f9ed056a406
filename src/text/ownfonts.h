// The program's own stroke fonts: one character of the font file at the pen, and the kerning
// amount of a pair. Stand-in until the stroke fonts are built: nothing is rendered, the pen does
// not move, and every pair's amount is 0.
#pragma once

#include <cstdint>

namespace text {

// Renders the character of the stroke font at the pen (x, y) and advances the pen.
void renderOwnFontGlyph(int32_t code, double& x, double& y, int32_t kern);
// The kerning amount of the pair in the stroke font.
void ownFontKerning(int32_t previous, int32_t current, int16_t& amount);

} // namespace text
