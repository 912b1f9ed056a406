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
    // Most lines hold one operator, at their end: one look at their tokens tells.
    bool plain = true, operatorInside = false;
    std::string_view last;
    forEachToken(line, [&](std::string_view token, size_t) {
        // Strings, names, arrays, procedures, dictionaries and comments.
        if (token.find_first_of("()<>[]{}/%") != std::string_view::npos) return plain = false;
        operatorInside = operatorInside || (!last.empty() && isPathOperator(last));
        last = token;
        return true;
    });
    if (!plain || !operatorInside || !isWord(last)) return false;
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
