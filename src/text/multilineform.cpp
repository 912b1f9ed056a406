#include "text/multilineform.h"

#include "platform/vbrules.h"
#include "shared/commandhooks.h"
#include "shared/units.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"

#include <algorithm>

namespace text::multilineform {

bool visible = false;
int32_t shownCount = 0;

void resetMultilineform() {
    visible = false;
    shownCount = 0;
}

void show() {
    visible = true;
    ++shownCount;
    commands::callWhenCommandEnds([] { visible = false; });
}

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Text padded with blanks or cut to exactly width characters.
void appendFixed(std::string& row, const std::string& text, size_t width) {
    const std::string part = text.substr(0, std::min(text.size(), width));
    row += part;
    row.append(width - part.size(), ' ');
}

// A number field: the value's number text, left-aligned in five characters, then a blank.
void appendNumberField(std::string& row, float value) {
    appendFixed(row, trimmed(vb::strSingle(value)), 5);
    row += ' ';
}

} // namespace

std::string formatTextLineRow(const TextLineRecord& record, int32_t index) {
    std::string row;
    row.reserve(82);
    std::string number = std::to_string(index);
    if (number.size() > 3) number = number.substr(number.size() - 3);
    row.append(3 - number.size(), ' ');
    row += number;
    row += '*';
    appendFixed(row, record.text, 12);
    row += ' ';
    std::string face;
    faceNameToString(record, face);
    appendFixed(row, face, 15);
    row += ' ';
    const auto shownHeight = static_cast<float>(static_cast<double>(record.height) *
                                                static_cast<double>(store::unitCm) /
                                                static_cast<double>(startup::displayUnitFactor));
    for (float value : {shownHeight, record.rotation, record.widthPercent, record.italicAngle, record.round,
                        record.radius, record.spacing, record.interline})
        appendNumberField(row, value);
    static constexpr char alignmentLetters[] = {'L', 'C', 'R'};
    if (record.alignment <= 2) row += alignmentLetters[record.alignment];
    return row;
}

std::string numberText(std::string& text) {
    const auto comma = text.find(',');
    if (comma != std::string::npos) text[comma] = '.';
    std::string packed;
    for (char c : text)
        if (c != ' ' && c != '\t') packed += c;
    return trimmed(vb::strDouble(vb::val(packed)));
}

} // namespace text::multilineform
