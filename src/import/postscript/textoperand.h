// The string operand of a PostScript text line ("(Hello) Tx", "[1 0 0 1 5 5]e (f\(x\)) t"): the
// characters after the line's first "(" (or after its first character when it has none) up to
// the first ")" that no backslash escapes, with the escapes decoded. The import's text operators
// and the import dialog's preview read texts here.
#pragma once

#include <string>
#include <string_view>

namespace postscript {

// False when the line holds no unescaped ")" after the operand's start: no operand (operand is
// left empty). Otherwise the decoded operand: \( \) \\ give the character, \n \r \t \b \f LF,
// CR, tab, backspace and form feed, \ddd (one to three octal digits) the byte of that value
// (the text's Windows-1252 character; values above 255 keep their low byte), a backslash before
// any other character is dropped, and one at the end of the line too.
bool readTextOperand(std::string_view line, std::string& operand);

// The line's operand added to a gathered text: a CR not followed by LF becomes CR LF (a line
// break), and the text ends before a NUL. Does nothing for a line without an operand.
void appendTextOperand(std::string_view line, std::string& text);

} // namespace postscript
