// The numeric rules the drawing files, labels and plotter output depend on: whole numbers by
// half-to-even rounding with 16/32-bit overflow raised as a trappable error, floor and
// truncation, the integer quotient, and the number texts of the program's reports.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vb {

// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Adding and taking away 2^52 leaves that number in the default rounding mode (the doubles
// from 2^52 on are whole); the sign is kept, so -0.3 gives -0 as nearbyint does. Every pixel
// passes here, so it is inline.
inline double roundHalfEven(double v) {
    constexpr double wholeFrom = 4503599627370496.0; // 2^52
    if (!(std::fabs(v) < wholeFrom)) return v;       // whole already, infinite or NaN
    const double r = v >= 0.0 ? (v + wholeFrom) - wholeFrom : (v - wholeFrom) + wholeFrom;
    return std::copysign(r, v);
}

[[noreturn]] void raiseOverflow();

// Whole number as a 16-bit Integer; outside -32768..32767 (or NaN) raises error 6.
inline int16_t CInt(double v) {
    const double r = roundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0)) raiseOverflow();
    return static_cast<int16_t>(r);
}
// Whole number as a 32-bit Long; out of range (or NaN) raises error 6.
inline int32_t CLng(double v) {
    const double r = roundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) raiseOverflow();
    return static_cast<int32_t>(r);
}
// A value stored as a Single: beyond the Single's range (or NaN) raises error 6.
inline float CSng(double v) {
    const auto s = static_cast<float>(v);
    if (!std::isfinite(s)) raiseOverflow();
    return s;
}
// Integer arithmetic that must stay in 16 or 32 bits: raises error 6 when it leaves them.
int16_t checkInteger(long long v);
int32_t checkLong(long long v);

// Int(): the largest whole number not above v. Fix(): v truncated toward zero.
double Int(double v);
double Fix(double v);

// The integer quotient a \ b: both operands rounded half to even, then divided truncating
// toward zero. A divisor of 0 raises error 11.
int32_t intDivide(double a, double b);

// a Mod b with the same operand rounding; the result takes the sign of a.
int32_t mod(double a, double b);

// Number text as the program writes it: a leading blank for 0 and positive values, "-" for
// negative ones, no "0" before the point, the shortest text that gives the value back with at
// most 7 (Single) or 15 (Double) significant digits, "." as decimal sign; values too large or
// too small for that in plain form get a mantissa, "E", the exponent's sign and two digits.
std::string strSingle(float v);
std::string strDouble(double v);

// The numeric value of a text's leading number: leading blanks skipped, an optional sign,
// digits with an optional point and exponent; a text that does not begin with a number gives 0.
double val(std::string_view text);

// The digits that begin eight readable bytes, as a whole number: its value and the count of
// digits (0 when the first byte is no digit, 8 when all eight are digits: the value is then not
// read). Read in one go, without a loop over the digits: files of short numbers read one per
// line, where the end of a loop over one to seven digits is a branch the processor cannot
// foresee. Where digits from 1 to 7 are followed by a byte that carries no number on (no point,
// no exponent letter), val of the text gives the same number.
struct ShortWhole {
    uint32_t value;
    int digits;
};
inline ShortWhole shortWholeAt(const char* bytes) {
    if constexpr (std::endian::native != std::endian::little) {
        ShortWhole w{0, 0};
        while (w.digits < 8 && bytes[w.digits] >= '0' && bytes[w.digits] <= '9')
            w.value = w.value * 10 + static_cast<uint32_t>(bytes[w.digits++] - '0');
        if (w.digits == 8) w.value = 0;
        return w;
    }
    constexpr uint64_t ones = 0x0101010101010101; // the first byte is the lowest
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    // A byte is a digit when its high half is 3 and its low half below 10: anything else leaves
    // a bit in its byte of other, and the first byte of other with a bit ends the digits.
    const uint64_t other = ((word & 0xF0 * ones) ^ 0x30 * ones) | (((word & 0x0F * ones) + 0x06 * ones) & 0x10 * ones);
    const uint64_t ends = (((other & 0x7F * ones) + 0x7F * ones) | other) & 0x80 * ones;
    const int digits = std::countr_zero(ends) / 8;
    if (digits == 0 || digits == 8) return {0, digits};
    // The digits' values moved to the top bytes (leading zeros below them), then added up
    // pairwise: tens and units, hundreds, ten thousands. Bytes after the digits borrow only
    // from bytes further up, which the shift drops.
    uint64_t v = (word - 0x30 * ones) << (8 * (8 - digits));
    v = v * 10 + (v >> 8);
    v = ((v & 0x000000FF000000FF) * (100 + (1000000ull << 32)) + ((v >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32))) >> 32;
    return {static_cast<uint32_t>(v), digits};
}

// Single arithmetic kept apart from C++'s promotions: a Single times a Long is a Double.
inline double mulSL(float s, int32_t l) { return static_cast<double>(s) * static_cast<double>(l); }

} // namespace vb
