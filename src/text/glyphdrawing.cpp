#include "text/glyphdrawing.h"

#include "render/textfigures.h"

namespace text {

std::vector<GlyphDrawingCall> drawGlyphOutlineCalls;

void resetGlyphDrawing() {
    drawGlyphOutlineCalls.clear();
}

void drawGlyphOutline(std::span<const uint8_t>, int32_t size, double x, double y, int16_t& colourArgument) {
    drawGlyphOutlineCalls.push_back({size, x, y, colourArgument, rotationSin, rotationCos});
}

} // namespace text
