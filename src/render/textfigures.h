// Text figures: the renderer's door to the text engine, which renders a text block's text, and
// the engine's baseline rotation that the placement previews share.
#pragma once

#include <cstdint>

namespace text {

// Sine and cosine of the current text's baseline direction.
extern float rotationSin, rotationCos;

// The text engine above the renderer (text/textfigures.h) renders the text; it sets this at
// start-up. Unset, a text figure draws nothing.
using TextFigureRenderer = void (*)(int16_t& code);
extern TextFigureRenderer textFigureRenderer;

void resetTextFigures();

// Renders the text of the text block in segmentBuf (its text-line index is x of point 4) in
// the render mode the code picks (text/textfigures.h lists them); overwrites segmentBuf,
// curType and curCount.
void renderTextFigure(int16_t& code);

} // namespace text
