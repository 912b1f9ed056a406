#include "text/defaulttextline.h"

namespace text {

TextLineRecord defaultTextLine;

void resetDefaultTextLine() {
    defaultTextLine = TextLineRecord{};
}

namespace {

// The face name is NUL-padded in its field.
std::string faceNameBytes(const TextLineRecord& record) {
    std::string name;
    for (auto byte : record.faceName)
        if (byte != 0) name.push_back(static_cast<char>(byte));
    return name;
}

} // namespace

void faceNameToString(const TextLineRecord& record, std::string& text) {
    text = faceNameBytes(record);
}

} // namespace text
