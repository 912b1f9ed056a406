/*
 * Draws nothing, leaves the pen still and sets kerning to 0.
 */
#include "text/ownfonts.h"

namespace text {

void renderOwnFontGlyph(int32_t, double&, double&, int32_t) {}

void ownFontKerning(int32_t, int32_t, int16_t& amount) {
    amount = 0;
}

} // namespace text
