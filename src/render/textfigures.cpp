#include "render/textfigures.h"

#include <vector>

namespace text {

float rotationSin = 0.0f;
float rotationCos = 1.0f;
std::vector<int16_t> renderTextFigureCalls;
TextFigureRenderer textFigureRenderer = nullptr;

void resetTextFigures() {
    rotationSin = 0.0f;
    rotationCos = 1.0f;
    renderTextFigureCalls.clear();
}

void renderTextFigure(int16_t& code) {
    renderTextFigureCalls.push_back(code);
    if (textFigureRenderer) textFigureRenderer(code);
}

} // namespace text
