/*
 * Holds the defaults for new texts and moves such a record between memory and its file. Neither
 * file function touches the globals, so callers pass or assign the record themselves. Heights are
 * converted with the store::unitCm in force at the time of the call.
 */
#include "store/defaulttextline.h"

#include "platform/files.h"
#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "store/drawingrows.h"

namespace text {

TextLineRecord defaultTextLine;
float widthFactor = 1;

void resetDefaultTextLine() {
    defaultTextLine = TextLineRecord{};
    widthFactor = 1;
}

TextLineRecord readDefaultTextFile() {
    if (!platform::fileExists(defaultTextFile)) platform::raiseError(platform::errFileNotFound);
    const std::string bytes = platform::readWholeFile(defaultTextFile);
    platform::LittleEndianReader in(bytes);
    TextLineRecord record = unpackTextLine(in);
    // Float division by zero would give infinity without an error, so it is caught first.
    if (store::unitCm == 0) platform::raiseError(platform::errDivisionByZero);
    record.height /= store::unitCm;
    return record;
}

void writeDefaultTextFile(const TextLineRecord& record) {
    TextLineRecord stored = record;
    stored.text.clear();
    // With unitCm 0.1, a height of 5 units is stored as 0.5.
    stored.height *= store::unitCm;
    std::string bytes = packTextLine(stored);
    // Written in place: what an older, longer file holds after the record stays.
    if (platform::fileExists(defaultTextFile)) {
        const std::string before = platform::readWholeFile(defaultTextFile);
        // Appends only the old tail: with 10 old bytes and 6 new ones, the last 4.
        if (before.size() > bytes.size()) bytes += before.substr(bytes.size());
    }
    platform::writeFileAtomically(defaultTextFile, bytes);
}

// The face name is NUL-padded in its field.
void faceNameToString(const TextLineRecord& record, std::string& text) {
    text.clear();
    for (auto byte : record.faceName)
        if (byte != 0) text.push_back(static_cast<char>(byte));
}

} // namespace text
