/*
 * Holds the text-line records in a table indexed from 1 and checks the index on access.
 */
#include "text/textlines.h"

#include "platform/runtimeerror.h"

namespace text {

std::vector<TextLineRecord> textLines;
int16_t textLineCapacity = 10;

void resetTextLines() {
    textLineCapacity = 10;
    // A capacity of 10 makes 11 elements, indexes 0 to 10.
    textLines.assign(static_cast<size_t>(textLineCapacity) + 1, TextLineRecord{});
}

TextLineRecord& textLineAt(int32_t t) {
    if (t < 1 || t > textLineCapacity || static_cast<size_t>(t) >= textLines.size())
        platform::raiseError(platform::errSubscript);
    return textLines[static_cast<size_t>(t)];
}

} // namespace text
