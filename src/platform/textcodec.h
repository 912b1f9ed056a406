// Windows-1252 text (the program's files and the files it imports) to and from UTF-8 (Qt and
// the desktop). Inside the program std::string holds Windows-1252 bytes.
#pragma once

#include <string>

class QString;

namespace platform {

std::string cp1252ToUtf8(const std::string& text);
// Characters without a Windows-1252 code become "?".
std::string utf8ToCp1252(const std::string& text);

// One character: the code point of a Windows-1252 byte (the five undefined bytes stand for the C1
// control of the same value), and the byte of a code point ("?" for one without a byte).
char32_t cp1252CodePoint(unsigned char byte);
char cp1252Byte(char32_t codePoint);

// Shown text: a name's kept character (see programName) is shown as itself.
QString toQString(const std::string& cp1252);
std::string fromQString(const QString& text);

// File and folder names. On disk a name is UTF-8 bytes; in the program it is text like any other,
// shown, typed, compared and stored as the program's texts are. A character of a name that
// Windows-1252 has no byte for (the "Ł" of "Łódź.qlo") is kept in the program's text as a marked
// run: the byte 0x81 (no Windows-1252 character), the code point in capital hex digits and ";".
// A byte of a name that is not UTF-8 is kept as the code point DC80 + its value less 0x80. So a
// name comes back to the disk exactly as it was, and is shown right.
std::string programName(const std::string& diskName);
std::string diskName(const std::string& programText);
// A name typed in a window, every character kept (fromQString gives "?" for those without a byte).
std::string nameFromQString(const QString& text);

} // namespace platform
