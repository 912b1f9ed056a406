/*
 * Reads the language file into a table indexed by line number and hands out its texts, with an
 * empty text for an index outside it. A load first replaces the table with empty entries, then
 * fills it line by line, cutting each line at its apostrophe, and last may put in the unit names.
 * The string helpers below the loader keep no state of their own.
 */
#include "shared/languagetexts.h"

#include "shared/inputstate.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "shared/units.h"

namespace startup {

std::vector<std::string> languageTexts(11);

void resetLanguageTexts() { languageTexts.assign(11, std::string()); }

namespace {
const std::string noText;
}

bool languageTableLoadedInFull() { return languageTexts.size() > 101; }

// The reference may point into the table, so a later load or reset can leave it dangling; copy the
// text to keep it.
const std::string& languageText(int n) {
    if (n < 0 || n >= static_cast<int>(languageTexts.size())) return noText;
    return languageTexts[static_cast<size_t>(n)];
}

namespace {
constexpr int firstBound = 880;
constexpr int boundStep = 100;

// The length is taken before anything is replaced: "Gap 2 cm." has 9 characters and gets the short
// name, a text of 11 or more the full one. A second "cm." gets the full name in either case, and
// no third is looked for.
void substituteUnit(std::string& text) {
    auto pos = text.find("cm.");
    if (pos == std::string::npos) return;
    const std::string& first = text.size() <= 10 ? unitNameShort : unitName;
    text.replace(pos, 3, first);
    pos = text.find("cm.");
    if (pos != std::string::npos) text.replace(pos, 3, unitName);
}
} // namespace

void loadLanguageTable(int16_t mode) {
    languageTexts.assign(firstBound + 1, std::string());
    std::vector<std::string> lines = platform::readTextLines("qlotext.ini");
    int bound = firstBound;
    int i = 1;
    for (const auto& line : lines) {
        std::string value, comment;
        splitAtApostrophe(line, value, comment);
        languageTexts[static_cast<size_t>(i)] = value;
        ++i;
        if (i > bound) {
            bound = vb::checkInteger(static_cast<long long>(bound) + boundStep);
            languageTexts.resize(static_cast<size_t>(bound) + 1);
        }
    }
    if (mode == 2)
        for (size_t n = 1; n < languageTexts.size(); ++n) substituteUnit(languageTexts[n]);
}

void splitAtApostrophe(const std::string& line, std::string& value, std::string& comment) {
    auto p = line.find('\'');
    if (p == std::string::npos) {
        value = line;
        return;
    }
    // value must not be the same string as line: this assignment would shorten line, and the next
    // substr would start past its end.
    value = line.substr(0, p);
    comment = line.substr(p + 1);
}

void valueAfterEquals(const std::string& line, std::string& value) {
    auto p = line.find('=');
    value = p == std::string::npos ? line : line.substr(p + 1);
}

// Only one blank is taken as the separator: "  12  34" gives first "12" and rest " 34", its second
// blank kept.
void splitAtFirstBlank(std::string& text, std::string& first, std::string& rest) {
    auto start = text.find_first_not_of(' ');
    text = start == std::string::npos ? std::string() : text.substr(start);
    auto p = text.find(' ');
    if (p == std::string::npos) {
        first = text;
        rest.clear();
    } else {
        first = text.substr(0, p);
        rest = text.substr(p + 1);
    }
}

std::string withoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1); // npos + 1 is 0: blanks only leave ""
    return text;
}

std::string upperCaseText(std::string text) {
    for (char& c : text)
        c = static_cast<char>(commands::upperCaseCode(static_cast<unsigned char>(c)));
    return text;
}

std::string withoutLeadingBlanks(std::string text) {
    text.erase(0, text.find_first_not_of(' ')); // npos: blanks only leave ""
    return text;
}

int16_t optionalInt(const std::string& text) {
    // The -1 tells an empty field apart from a 0 that was written out.
    if (text.empty()) return -1;
    return vb::CInt(vb::val(text));
}

} // namespace startup
