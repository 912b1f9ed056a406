// The text engine's working record and font state, and the font selection that lays a text out.
// Until the engine is built, a text laid out in measure mode (outputMode 99) sends the corners
// of one box around it into the extents capture, in place of its glyph outlines.
#pragma once

#include "store/textlines.h"

#include <cstdint>

namespace text {

// The record being rendered, edited or measured.
extern TextLineRecord currentTextLine;
// -1 while the engine is set up for a text in one of the program's own stroke fonts, 0 for a
// system font.
extern int32_t ownFontActive;

void resetTextEngine();

// Selects the font of currentTextLine (any source but 0) and lays its text out from (x, y);
// x and y come back as the pen position after the text.
void selectTextFont(int16_t source, double& x, double& y);

// In measure mode: lays currentTextLine out from its origin and sends the outline points through
// the move sink in extents capture (identity view, captureMode 6, plot flag 1, all put back
// afterwards to the view and 0). An empty text sends nothing. Other modes do nothing.
// The box stands in for the glyph outlines: each character a cell half the height wide, lines
// stepping down by the line pitch times the height.
void captureTextOutline();
// What a text figure of the renderer (render/textfigures.h) does with the engine: code 12345, the
// measuring after a transform, captures the outline of the record it loaded itself.
void renderTextFigureWithEngine(int16_t& code);
// Makes renderTextFigureWithEngine the renderer's text figure renderer; done once at start-up.
void installTextFigureRenderer();

} // namespace text
