#include "store/defaulttextline.h"

namespace text {

TextLineRecord defaultTextLine;
float widthFactor = 1;

void resetDefaultTextLine() {
    defaultTextLine = TextLineRecord{};
    widthFactor = 1;
}

// The face name is NUL-padded in its field.
void faceNameToString(const TextLineRecord& record, std::string& text) {
    text.clear();
    for (auto byte : record.faceName)
        if (byte != 0) text.push_back(static_cast<char>(byte));
}

} // namespace text
