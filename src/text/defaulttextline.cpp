#include "text/defaulttextline.h"

namespace text {

TextLineRecord defaultTextLine;

void resetDefaultTextLine() {
    defaultTextLine = TextLineRecord{};
}

namespace {

// The record's face-name field arrives with the packed record of the drawing file; a record
// without one has no face name yet.
template <class Record> std::string faceNameBytes(const Record& record) {
    std::string name;
    if constexpr (requires { record.faceName; }) {
        for (auto byte : record.faceName)
            if (byte != 0) name.push_back(static_cast<char>(byte));
    }
    return name;
}

} // namespace

void faceNameToString(const TextLineRecord& record, std::string& text) {
    text = faceNameBytes(record);
}

} // namespace text
