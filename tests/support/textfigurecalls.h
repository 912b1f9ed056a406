// A text figure renderer for tests of the renderer below the text engine: it records the codes
// the renderer hands over and renders nothing.
#pragma once

#include "render/textfigures.h"

#include <cstdint>
#include <vector>

namespace qmtest {

inline std::vector<int16_t> textFigureCalls;

// Installs the recording renderer (the test environment's next reset puts the engine back).
inline void recordTextFigureCalls() {
    textFigureCalls.clear();
    text::textFigureRenderer = [](int16_t& code) { textFigureCalls.push_back(code); };
}

} // namespace qmtest
