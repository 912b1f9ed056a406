// The language texts every user-visible text comes from, loaded from "qlotext.ini" in the
// program folder (line n is text n), and the line splitters and trimming the readers share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace startup {

// Carriage return and line feed, which end the lines of multi-line texts.
inline const std::string crlf = "\r\n";

// Texts 0..upper bound; entry 0 is always empty, entries past the file's last line are empty.
extern std::vector<std::string> languageTexts;

void resetLanguageTexts();

// True once the whole language file is loaded (the table reaches past its first 100 texts);
// before that the start dialog runs with a table of 11 empty texts.
bool languageTableLoadedInFull();

// Text n, or "" when n lies outside the table.
const std::string& languageText(int n);

// Loads "qlotext.ini" from the current folder. Mode 2 also puts the display unit's name in
// place of "cm." (see units.h); any other mode only loads. Raises error 53 when the file is
// missing (the table then holds 881 empty texts) and 6 when it has 32,680 lines or more.
void loadLanguageTable(int16_t mode);

// value = the part before the first apostrophe, comment = the part after it; without an
// apostrophe value is the whole line and comment is left as it was.
void splitAtApostrophe(const std::string& line, std::string& value, std::string& comment);
// Everything after the first "=", untrimmed; the whole line when it has none.
void valueAfterEquals(const std::string& line, std::string& value);
// Takes the leading blanks off text (written back), then first = the first word, rest =
// everything after the blank that ends it.
void splitAtFirstBlank(std::string& text, std::string& first, std::string& rest);
// The text without the blanks at its end (fixed-length fields are filled with them).
std::string withoutTrailingBlanks(std::string text);
// The text in capitals, accented letters of the program's character set included.
std::string upperCaseText(std::string text);
// The text without the blanks at its start.
std::string withoutLeadingBlanks(std::string text);
// "" gives -1; otherwise the leading number rounded half to even as a 16-bit Integer (error 6
// when out of range); a text that does not begin with a number gives 0.
int16_t optionalInt(const std::string& text);

} // namespace startup
