/*
 * Finds a replacement for a requested font name and leaves it in currentFontChoice.
 * substituteFont() tries the installed families by name, then the kept list, then the list of this
 * run, and asks the user last; the first hit ends the search. The name search works by clicking
 * rows of the dialog's family list, so it changes that dialog's selection and chosenStyleKey. The
 * kept list is read from its file while it is empty, and the file is rewritten whole when an
 * answer is kept.
 */
#include "text/fontsubstitution.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "text/fontsubstituteform.h"
#include "text/fontviewform.h"

#include <algorithm>

namespace text {

std::vector<FontSubstitution> fontSubstitutions;
std::vector<FontSubstitution> sessionFontSubstitutions;
FontSubstitution currentFontChoice;

void resetFontSubstitution() {
    fontSubstitutions.clear();
    sessionFontSubstitutions.clear();
    currentFontChoice = FontSubstitution();
}

std::string substitutionStem(const std::string& name) {
    // A blank wins even over an earlier hyphen: "Arial-Bold MT" gives "Arial-Bold", while
    // "Arial-Bold" gives "Arial". A leading blank gives an empty stem.
    size_t end = name.find(' ');
    if (end == std::string::npos) end = name.find('-');
    return end == std::string::npos ? name : name.substr(0, end);
}

std::string normaliseFontName(const std::string& name) {
    std::string out;
    for (const char ch : name)
        if (ch != ' ' && ch != '-') out += ch;
    // At most one "A" goes, after blanks and hyphens are out: "Foo-BarA" gives "FooBar", and "A"
    // alone gives an empty name.
    if (!out.empty() && out.back() == 'A') out.pop_back();
    return out;
}

namespace {

void appendName(std::string& out, const std::string& name) {
    // The length must fit its 2 bytes, so a longer name is cut at 65535.
    const size_t n = std::min<size_t>(name.size(), 0xFFFF);
    platform::appendUInt16(out, static_cast<uint16_t>(n));
    out.append(name, 0, n);
}

// Reads the field at `at`; false when the bytes end inside it.
bool readName(std::string_view bytes, size_t& at, std::string& name) {
    // The size is compared with what is left, and at never passes the end, so the subtraction
    // cannot wrap. The length has its low byte first: bytes 5 and 1 mean 5 + 256 = 261.
    if (bytes.size() - at < 2) return false;
    const size_t n = static_cast<uint8_t>(bytes[at]) | static_cast<size_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
    at += 2;
    if (bytes.size() - at < n) return false;
    name.assign(bytes.substr(at, n));
    at += n;
    return true;
}

uint8_t byteAt(std::string_view bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]);
}

// Compared exactly, so "Arial-Bold" and "Arial Bold" are two requests although they normalise
// alike.
bool sameRequest(const FontSubstitution& entry, const std::string& name) {
    return entry.requestedName == name;
}

// The first entry for the name into currentFontChoice.
bool takeListed(const std::vector<FontSubstitution>& list, const std::string& name) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return sameRequest(e, name); });
    if (it == list.end()) return false;
    currentFontChoice = *it;
    return true;
}

// Selects the family row as a click does, after moving the selection off it, so that the
// click runs also when the row was the selected one.
void clickFamilyRowAfresh(int16_t row) {
    auto& list = fontsubstituteform::fontequlist;
    fontviewform::chosenStyleKey = "**";
    if (list.listIndex == row) {
        const int16_t other = row == 0 ? 1 : static_cast<int16_t>(row - 1);
        if (other < static_cast<int16_t>(list.items.size()))
            fontsubstituteform::selectFamilyRow(other);
        else
            list.listIndex = -1;
    }
    // The move to another row is an ordinary click, which can record a style and set found to 1.
    // So found is cleared and "****" set only after it; otherwise matchInstalled would take that
    // style for a match.
    currentFontChoice.found = 0;
    fontviewform::chosenStyleKey = "****";
    fontsubstituteform::selectFamilyRow(row);
}

// Clicks only rows that contain the stem, with or without their blanks: "TimesNew" finds "Times
// New Roman" by the second test. An empty stem is contained in each row, so the whole list may
// then be tried.
bool matchInstalled(const std::string& stem) {
    const auto& items = fontsubstituteform::fontequlist.items;
    for (size_t i = 0; i < items.size(); ++i) {
        std::string unblanked;
        for (const char ch : items[i])
            if (ch != ' ') unblanked += ch;
        if (items[i].find(stem) == std::string::npos && unblanked.find(stem) == std::string::npos) continue;
        clickFamilyRowAfresh(static_cast<int16_t>(i));
        if (currentFontChoice.found == 1) return true;
    }
    return false;
}

} // namespace

// Order and sizes must stay in step with unpackFontSubstitutions: after the names come 1 + 2 + 1 +
// 1 + 1 + 1 = 7 bytes, and without separators a changed size would shift the records that follow.
std::string packFontSubstitution(const FontSubstitution& entry) {
    std::string out;
    appendName(out, entry.requestedName);
    appendName(out, entry.normalisedName);
    appendName(out, entry.family);
    appendName(out, entry.style);
    platform::appendByte(out, entry.italic);
    platform::appendInt16(out, entry.weight);
    platform::appendByte(out, entry.underline);
    platform::appendByte(out, entry.strikeOut);
    platform::appendByte(out, entry.pitchAndFamily);
    platform::appendByte(out, entry.found);
    return out;
}

std::vector<FontSubstitution> unpackFontSubstitutions(std::string_view bytes) {
    std::vector<FontSubstitution> entries;
    size_t at = 0;
    while (at < bytes.size()) {
        FontSubstitution e;
        if (!readName(bytes, at, e.requestedName) || !readName(bytes, at, e.normalisedName) ||
            !readName(bytes, at, e.family) || !readName(bytes, at, e.style) || bytes.size() - at < 7)
            break; // cut short: the list ends before it
        e.italic = byteAt(bytes, at);
        // Low byte first: 188 and 2 give 188 + 512 = 700.
        e.weight = static_cast<int16_t>(byteAt(bytes, at + 1) | byteAt(bytes, at + 2) << 8);
        e.underline = byteAt(bytes, at + 3);
        e.strikeOut = byteAt(bytes, at + 4);
        e.pitchAndFamily = byteAt(bytes, at + 5);
        e.found = byteAt(bytes, at + 6);
        at += 7;
        entries.push_back(std::move(e));
    }
    if (!entries.empty() && entries.back().requestedName.empty()) entries.pop_back();
    return entries;
}

void loadSubstitutionList() {
    if (!platform::fileExists(fontSubstitutionFile)) return;
    fontSubstitutions = unpackFontSubstitutions(platform::readWholeFile(fontSubstitutionFile));
}

void writeSubstitutionList(const std::vector<FontSubstitution>& entries) {
    std::string bytes;
    for (const FontSubstitution& e : entries)
        bytes += packFontSubstitution(e);
    platform::writeFileAtomically(fontSubstitutionFile, bytes);
}

bool writeSubstitutionListReported(const std::vector<FontSubstitution>& entries) {
    try {
        writeSubstitutionList(entries);
        return true;
    } catch (const platform::RuntimeError& e) {
        platform::messageBox("The font substitutions " + fontSubstitutionFile + " cannot be written: " +
                                 e.description() + "; the file stays as it was.",
                             "Quillomark", platform::buttonsOk);
        return false;
    }
}

void substituteFont(std::string& requestedName) {
    const std::string name = requestedName;
    currentFontChoice.requestedName = name;
    currentFontChoice.normalisedName = normaliseFontName(name);
    // The search below scans the dialog's family list and compares with normalisedName, so both
    // must be ready first.
    fontsubstituteform::ensureLoaded();

    if (matchInstalled(substitutionStem(name))) return;
    // The file is looked for again for each name that gets this far while the list is empty.
    if (fontSubstitutions.empty()) loadSubstitutionList();
    if (takeListed(fontSubstitutions, name)) return;
    if (takeListed(sessionFontSubstitutions, name)) return;

    fontsubstituteform::askUser();
    // The answer is for this name, whatever the dialog's clicks left in these fields.
    currentFontChoice.requestedName = name;
    currentFontChoice.normalisedName = normaliseFontName(name);
    // A cancelled answer enters neither list, even with the box ticked, so the same name can be
    // asked about again. A kept entry stays in memory even if the file cannot be written.
    if (fontsubstituteform::saveChecked && fontsubstituteform::answeredByChoice) {
        fontSubstitutions.push_back(currentFontChoice);
        writeSubstitutionListReported(fontSubstitutions);
    } else if (fontsubstituteform::answeredByChoice) {
        sessionFontSubstitutions.push_back(currentFontChoice);
    }
}

} // namespace text
