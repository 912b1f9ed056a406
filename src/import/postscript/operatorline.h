// Some writers put a whole path on one line ("100 100 m 300 100 l 300 300 l h f", "newpath 10 10
// moveto 20 20 lineto stroke"). Every pass over an import file reads such a line operator by
// operator, each with the numbers before it, as it reads lines of one operator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace postscript {

// Calls take(token, its offset) for every token of the line, tokens being separated by blanks and
// tabs, while take returns true.
template <typename Take>
void forEachToken(std::string_view line, Take take) {
    for (size_t at = 0; at < line.size();) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        if (!take(line.substr(at, end - at), at)) return;
        at = end;
    }
}

// Splits a line of numbers and words that holds a path operator (moveto, lineto, curveto in
// their letter, word and relative forms, closepath, h) before its last word: pieces gets the
// line's operators in order, each with the numbers before it, and the result is true. Any other
// line stays whole (false): a line of one operator, one ending in a number, and one with a
// string, name, array, procedure, dictionary or comment, whose words need not be operators.
bool splitOperatorLine(std::string_view line, std::vector<std::string>& pieces);

} // namespace postscript
