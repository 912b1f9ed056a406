/*
 * Passes text figures on to the renderer installed in textFigureRenderer and resets the baseline
 * to unrotated.
 */
#include "render/textfigures.h"

namespace text {

float rotationSin = 0.0f;
float rotationCos = 1.0f;
TextFigureRenderer textFigureRenderer = nullptr;

void resetTextFigures() {
    rotationSin = 0.0f;
    rotationCos = 1.0f;
}

void renderTextFigure(int16_t& code) {
    if (textFigureRenderer) textFigureRenderer(code);
}

} // namespace text
