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

// roundHalfEven for the values most conversions get (pixels, codes, counts): within +-2^30
// adding and taking away 1.5 * 2^52 rounds to the whole number, half to even, for either sign,
// without the tests for large values, infinities and NaN, for which inNearWholeRange is false.
// A conversion that takes this path cannot overflow, so it needs no range test either.
constexpr double nearWholeRange = 1073741824.0; // 2^30
inline bool inNearWholeRange(double v) {
    return std::fabs(v) < nearWholeRange;
}
inline double roundNearHalfEven(double v) {
    constexpr double shift = 6755399441055744.0; // 1.5 * 2^52
    return (v + shift) - shift;
}

// Whole number as a 16-bit Integer; outside -32768..32767 (or NaN) raises error 6.
inline int16_t CInt(double v) {
    if (std::fabs(v) < 32767.0) return static_cast<int16_t>(roundNearHalfEven(v));
    const double r = roundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0)) raiseOverflow();
    return static_cast<int16_t>(r);
}
// Whole number as a 32-bit Long; out of range (or NaN) raises error 6.
inline int32_t CLng(double v) {
    if (inNearWholeRange(v)) return static_cast<int32_t>(roundNearHalfEven(v));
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
// A number as the user reads it on screen: the digits of strDouble without the leading blank
// and with a "0" before a leading point ("0.94", "-0.5", "12.5").
std::string shownNumber(double v);

// The numeric value of a text's leading number: leading blanks skipped, an optional sign,
// digits with an optional point and exponent; a text that does not begin with a number gives 0.
double val(std::string_view text);

// The whole number written by the count digits (1 to 8) that begin eight readable bytes, read in
// one go instead of digit by digit: files of short numbers have one or two on every line, and the
// end of a loop over a varying count of digits is a branch the processor cannot foresee. The
// same number as val of those digits.
inline uint32_t wholeOfDigits(const char* bytes, int count) {
    if constexpr (std::endian::native != std::endian::little) {
        uint32_t v = 0;
        for (int k = 0; k < count; ++k) v = v * 10 + static_cast<uint32_t>(bytes[k] - '0');
        return v;
    }
    constexpr uint64_t ones = 0x0101010101010101; // the first byte is the lowest
    uint64_t v;
    std::memcpy(&v, bytes, sizeof v);
    // The digits' values moved to the top bytes, zeros before them, then added up pairwise:
    // tens and units, hundreds, ten thousands. Bytes after the digits borrow only from bytes
    // further up, which the shift drops.
    v = (v - 0x30 * ones) << (8 * (8 - count));
    v = v * 10 + (v >> 8);
    v = ((v & 0x000000FF000000FF) * (100 + (1000000ull << 32)) + ((v >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32))) >> 32;
    return static_cast<uint32_t>(v);
}

// Single arithmetic kept apart from C++'s promotions: a Single times a Long is a Double.
inline double mulSL(float s, int32_t l) { return static_cast<double>(s) * static_cast<double>(l); }

} // namespace vb
