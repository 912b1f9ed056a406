#include "import/postscript/textoperators.h"

namespace postscript {

int32_t textLinesPassedOver = 0;

void resetTextOperators() {
    textLinesPassedOver = 0;
}

void applyTextOperators(const std::string&) {
    ++textLinesPassedOver;
}

} // namespace postscript
