// Little-endian packing of the program's binary file fields (Byte, Integer, Long, Single and
// fixed-length texts) into a byte string, and reading them back, whatever the byte order of
// the machine.
#pragma once

#include "platform/runtimeerror.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Reads fields from a byte string at a 0-based position that moves on. A field that runs past
// the end raises error 62 (input past end of file), so a count taken from a file can never
// lead a reader outside its bytes.
class LittleEndianReader {
  public:
    explicit LittleEndianReader(const std::string& bytes) : bytes_(bytes) {}

    size_t position() const { return pos_; }
    size_t size() const { return bytes_.size(); }
    size_t remaining() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }
    // Any position up to the end; beyond it raises error 62.
    void seek(size_t position) {
        if (position > bytes_.size()) raiseError(errInputPastEnd);
        pos_ = position;
    }
    // Raises error 62 unless n more bytes follow.
    void require(size_t n) const {
        if (n > remaining()) raiseError(errInputPastEnd);
    }
    void skip(size_t n) {
        require(n);
        pos_ += n;
    }

    uint8_t byte() {
        require(1);
        return static_cast<uint8_t>(bytes_[pos_++]);
    }
    uint16_t uint16() {
        require(2);
        const uint16_t v = static_cast<uint16_t>(at(0) | (at(1) << 8));
        pos_ += 2;
        return v;
    }
    int16_t int16() { return static_cast<int16_t>(uint16()); }
    uint32_t uint32() {
        require(4);
        const uint32_t v = at(0) | (at(1) << 8) | (at(2) << 16) | (at(3) << 24);
        pos_ += 4;
        return v;
    }
    int32_t int32() { return static_cast<int32_t>(uint32()); }
    float single() { return std::bit_cast<float>(uint32()); }
    // Two Singles in a row (a drawing row's x and y), with one test of the end.
    void singlePair(float& a, float& b) {
        require(8);
        if constexpr (std::endian::native == std::endian::little) {
            // The file's byte order is the machine's: both fields in one load.
            uint32_t w[2];
            std::memcpy(w, bytes_.data() + pos_, sizeof w);
            a = std::bit_cast<float>(w[0]);
            b = std::bit_cast<float>(w[1]);
        } else {
            a = std::bit_cast<float>(at(0) | (at(1) << 8) | (at(2) << 16) | (at(3) << 24));
            b = std::bit_cast<float>(at(4) | (at(5) << 8) | (at(6) << 16) | (at(7) << 24));
        }
        pos_ += 8;
    }
    // The bytes from the position on, for a caller that reads many fields of its own at once
    // (remaining() of them) and then skips them.
    const char* here() const { return bytes_.data() + pos_; }
    std::string text(size_t n) {
        require(n);
        std::string s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }

  private:
    uint32_t at(size_t k) const { return static_cast<uint8_t>(bytes_[pos_ + k]); }
    const std::string& bytes_;
    size_t pos_ = 0;
};

} // namespace platform
