// Text figures: the renderer's door to the text engine, which renders a text block's text, and
// the engine's baseline rotation that the placement previews share.
#pragma once

#include <cstdint>
#include <vector>

namespace text {

// Sine and cosine of the current text's baseline direction.
extern float rotationSin, rotationCos;

// Until the text engine is built, renderTextFigure only records the codes it is called with and,
// for code 12345 (keep the loaded record), measures currentTextLine (see textengine.h).
extern std::vector<int16_t> renderTextFigureCalls;

// The text engine above the renderer (text/textengine.h) renders the text; it sets this at
// start-up. Unset, a text figure draws nothing.
using TextFigureRenderer = void (*)(int16_t& code);
extern TextFigureRenderer textFigureRenderer;

void resetTextFigures();

// Renders the text of the text block in segmentBuf (its text-line index is x of point 4) in
// the render mode the code picks; overwrites segmentBuf, curType and curCount.
void renderTextFigure(int16_t& code);

} // namespace text
