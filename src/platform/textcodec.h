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

QString toQString(const std::string& cp1252);
std::string fromQString(const QString& text);

} // namespace platform
