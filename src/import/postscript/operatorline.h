// Some writers put a whole path on one line ("100 100 m 300 100 l 300 300 l h f", "newpath 10 10
// moveto 20 20 lineto stroke"), behind a comment or after the style and font settings that precede
// it ("[] 0 setdash 10 10 m ...", "/Helvetica findfont 12 scalefont setfont 10 10 m ..."). Every
// pass over an import file reads such a line operator by operator, each with the operands before
// it, as it reads lines of one operator.
#pragma once

#include <cstdint>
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

// What a line leaves open for the lines after it. A pass that reads the lines of a file in order
// keeps one, fresh where it starts and wherever it starts afresh.
struct LineCarry {
    // Procedures ("{") begun on earlier lines and not yet ended: what lies inside one is not read
    // (a procedure draws only where it runs, and the import runs none).
    int32_t procedures = 0;
    // The line ended inside a string: on the next line a "%" before the string's ")" is text of
    // the string, not a comment.
    bool inString = false;
};

// How a line is read.
enum class OperatorLine : uint8_t {
    // As it stands: a line that begins outside a procedure of an earlier line and holds one
    // operator after its numbers, or no path operator (moveto, lineto, curveto in their letter,
    // word and relative forms, closepath, h) outside its strings, procedures, arrays,
    // dictionaries and comment and no comment after its operators (a line that is all comment
    // stands: the dialects write texts in comments).
    whole,
    // Operator by operator: pieces holds each operator of the line in order, a path operator with
    // the numbers just before it, any other operator with all the operands since the operator
    // before it (strings, names, arrays, procedures and dictionaries whole). A comment ends the
    // line; operands that no operator follows are passed over, and so is what lies inside a
    // procedure begun on an earlier line (a line wholly inside one gives no pieces).
    split,
    // As split, and the line also held path operators that cannot be read: inside a procedure,
    // array or dictionary that the line begins and does not end, or inside a procedure begun on
    // an earlier line, or before a closing brace or bracket that ends one begun on an earlier
    // line that the carry did not hold.
    partlyUnread,
};

// Reads the line with what the lines before it left open, and leaves in carry what this one
// leaves open.
OperatorLine splitOperatorLine(std::string_view line, std::vector<std::string>& pieces, LineCarry& carry);

// Whether the line holds a path operator where splitOperatorLine would read it; carry as there.
bool holdsPathOperator(std::string_view line, LineCarry& carry);

} // namespace postscript
