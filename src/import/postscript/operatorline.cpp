#include "import/postscript/operatorline.h"

namespace postscript {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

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

// Calls take(token, its offset) for every blank-separated token of the line while it returns true.
template <typename Take>
void forEachToken(std::string_view line, Take take) {
    for (size_t at = 0; at < line.size();) {
        if (isBlank(line[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        if (!take(line.substr(at, end - at), at)) return;
        at = end;
    }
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
