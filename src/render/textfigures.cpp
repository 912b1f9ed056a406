#include "render/textfigures.h"

#include "text/textengine.h"

namespace text {

float rotationSin = 0.0f;
float rotationCos = 1.0f;
std::vector<int16_t> renderTextFigureCalls;

void resetTextFigures() {
    rotationSin = 0.0f;
    rotationCos = 1.0f;
    renderTextFigureCalls.clear();
}

void renderTextFigure(int16_t& code) {
    renderTextFigureCalls.push_back(code);
    // The measuring after a transform hands over a record it has loaded itself.
    if (code == 12345) captureTextOutline();
}

} // namespace text
