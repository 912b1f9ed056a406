#include "platform/textcodec.h"

#include <QString>

#include <cstdint>

namespace platform {

namespace {
// Code points of bytes 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined,
// which we pass through as the C1 control of the same value.
const char32_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};


void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

char32_t cp1252CodePoint(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return high[b - 0x80] ? high[b - 0x80] : b;
    return b;
}

char cp1252Byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (high[i] == cp || (high[i] == 0 && cp == static_cast<char32_t>(0x80 + i)))
            return static_cast<char>(0x80 + i);
    return '?';
}

std::string cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char b : text) appendUtf8(out, cp1252CodePoint(b));
    return out;
}

namespace {

constexpr char markByte = '\x81';
constexpr char32_t keptByteBase = 0xDC00; // + the byte's value, 0x80 .. 0xFF

bool hasNoByte(char32_t cp) { return cp1252Byte(cp) == '?' && cp != U'?'; }

void appendMark(std::string& out, char32_t cp) {
    static const char hex[] = "0123456789ABCDEF";
    out += markByte;
    int shift = 20;
    while (shift > 0 && (cp >> shift) == 0) shift -= 4;
    for (; shift >= 0; shift -= 4) out += hex[(cp >> shift) & 0xF];
    out += ';';
}

// The code point of a marked run at text[i] (its length in length), or 0 when there is none:
// only the form appendMark writes counts, so other bytes stand for themselves.
char32_t markAt(const std::string& text, size_t i, size_t& length) {
    if (text[i] != markByte) return 0;
    char32_t cp = 0;
    size_t k = i + 1;
    for (; k < text.size() && k <= i + 6; ++k) {
        const char c = text[k];
        if (c >= '0' && c <= '9') cp = cp * 16 + static_cast<char32_t>(c - '0');
        else if (c >= 'A' && c <= 'F') cp = cp * 16 + static_cast<char32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') cp = cp * 16 + static_cast<char32_t>(c - 'a' + 10); // a lower-cased name
        else break;
    }
    if (k == i + 1 || k >= text.size() || text[k] != ';' || text[i + 1] == '0' || cp > 0x10FFFF) return 0;
    const bool keptByte = cp >= keptByteBase + 0x80 && cp <= keptByteBase + 0xFF;
    if (!keptByte && ((cp >= 0xD800 && cp <= 0xDFFF) || (!hasNoByte(cp) && cp != 0x81))) return 0;
    length = k + 1 - i;
    return cp;
}

// Program text as UTF-8 with its marked runs as their characters; a kept byte as itself on disk,
// as U+FFFD on screen.
std::string withMarksDecoded(const std::string& text, bool keptBytesRaw) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        if (const char32_t cp = markAt(text, i, length)) {
            if (cp < keptByteBase + 0x100 && cp >= keptByteBase)
                keptBytesRaw ? void(out += static_cast<char>(cp - keptByteBase)) : appendUtf8(out, 0xFFFD);
            else
                appendUtf8(out, cp);
            i += length;
        } else {
            appendUtf8(out, cp1252CodePoint(static_cast<unsigned char>(text[i++])));
        }
    }
    return out;
}

// The length of the well-formed UTF-8 character at text[i] and its code point; 0 when the bytes
// there are none (a stray continuation byte, a cut or overlong sequence, a surrogate).
int utf8CharAt(const std::string& text, size_t i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(text[i]);
    int len;
    if (b < 0x80) return cp = b, 1;
    if (b >= 0xC2 && b <= 0xDF) cp = b & 0x1F, len = 2;
    else if (b >= 0xE0 && b <= 0xEF) cp = b & 0x0F, len = 3;
    else if (b >= 0xF0 && b <= 0xF4) cp = b & 0x07, len = 4;
    else return 0;
    if (i + static_cast<size_t>(len) > text.size()) return 0;
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

} // namespace

std::string programName(const std::string& diskName) {
    std::string out;
    out.reserve(diskName.size());
    for (size_t i = 0; i < diskName.size();) {
        char32_t cp = 0;
        const int len = utf8CharAt(diskName, i, cp);
        if (len == 0) {
            appendMark(out, keptByteBase + static_cast<unsigned char>(diskName[i]));
            ++i;
            continue;
        }
        // U+0081 itself is marked too, so a name's own 0x81 never begins a run.
        if (hasNoByte(cp) || cp == 0x81) appendMark(out, cp);
        else out += cp1252Byte(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string diskName(const std::string& programText) { return withMarksDecoded(programText, true); }

std::string utf8ToCp1252(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t cp;
        int len;
        if (b < 0x80) cp = b, len = 1;
        else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, len = 2;
        else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, len = 3;
        else if ((b & 0xF8) == 0xF0) cp = b & 0x07, len = 4;
        else {
            out += '?';
            ++i;
            continue;
        }
        if (i + len > text.size()) {
            out += '?';
            break;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out += ok ? cp1252Byte(cp) : '?';
        i += ok ? len : 1;
    }
    return out;
}

QString toQString(const std::string& cp1252) { return QString::fromStdString(withMarksDecoded(cp1252, false)); }

std::string fromQString(const QString& text) { return utf8ToCp1252(text.toStdString()); }

std::string nameFromQString(const QString& text) { return programName(text.toStdString()); }

} // namespace platform
