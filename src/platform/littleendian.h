// Little-endian packing of the program's binary file fields (Byte, Integer, Long, Single and
// fixed-length texts) into a byte string, whatever the byte order of the machine.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace platform {

inline void appendByte(std::string& out, uint8_t v) {
    out.push_back(static_cast<char>(v));
}

inline void appendUInt16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

inline void appendInt16(std::string& out, int16_t v) {
    appendUInt16(out, static_cast<uint16_t>(v));
}

inline void appendUInt32(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

inline void appendInt32(std::string& out, int32_t v) {
    appendUInt32(out, static_cast<uint32_t>(v));
}

inline void appendSingle(std::string& out, float v) {
    appendUInt32(out, std::bit_cast<uint32_t>(v));
}

// Exactly n bytes: the text cut at n, or filled with blanks on the right.
inline void appendFixedText(std::string& out, const std::string& text, size_t n) {
    const size_t used = text.size() < n ? text.size() : n;
    out.append(text, 0, used);
    out.append(n - used, ' ');
}

// Overwrites the 4 bytes at offset (0-based) with a Single.
inline void patchSingle(std::string& out, size_t offset, float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        out[offset + static_cast<size_t>(k)] = static_cast<char>((bits >> (8 * k)) & 0xFF);
}

} // namespace platform
