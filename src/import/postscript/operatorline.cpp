#include "import/postscript/operatorline.h"

namespace postscript {

namespace {

bool isWord(std::string_view token) {
    const char c = token.front();
    return !((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.');
}

bool isPathOperator(std::string_view word) {
    static constexpr std::string_view operators[] = {"m",      "l",      "L",       "c",       "C",       "v",
                                                     "V",      "y",      "Y",       "h",       "H",       "moveto",
                                                     "lineto", "curveto", "rmoveto", "rlineto", "rcurveto", "closepath"};
    for (const std::string_view op : operators)
        if (word == op) return true;
    return false;
}

} // namespace

bool splitOperatorLine(std::string_view line, std::vector<std::string>& pieces) {
    // Most lines hold one operator, at their end, after numbers: a line with no letter before
    // its last blank holds no other word. Digits, points, signs and blanks lie below 0x40 and
    // letters above it, so one pass that ors the bytes tells (and the compiler takes many bytes
    // at a time). The tokens of any other line are looked at for a path operator with another
    // token after it, and only a line that holds one is looked at further.
    size_t lastBlank = line.size();
    while (lastBlank > 0 && line[lastBlank - 1] != ' ' && line[lastBlank - 1] != '\t')
        --lastBlank;
    unsigned char bits = 0;
    for (size_t i = 0; i < lastBlank; ++i)
        bits |= static_cast<unsigned char>(line[i]);
    if ((bits & 0x40) == 0) return false;
    bool operatorInside = false;
    forEachToken(line, [&](std::string_view token, size_t at) {
        operatorInside = isWord(token) && at + token.size() < line.size() && isPathOperator(token);
        return !operatorInside;
    });
    // Strings, names, arrays, procedures, dictionaries and comments.
    if (!operatorInside || line.find_first_of("()<>[]{}/%") != std::string_view::npos) return false;
    std::string_view last;
    forEachToken(line, [&](std::string_view token, size_t) {
        last = token;
        return true;
    });
    if (!isWord(last)) return false;
    pieces.clear();
    size_t start = std::string_view::npos;
    forEachToken(line, [&](std::string_view token, size_t at) {
        if (start == std::string_view::npos) start = at;
        if (isWord(token)) {
            pieces.emplace_back(line.substr(start, at + token.size() - start));
            start = std::string_view::npos;
        }
        return true;
    });
    return true;
}

} // namespace postscript
