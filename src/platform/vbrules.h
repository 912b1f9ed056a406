// The numeric rules the drawing files, labels and plotter output depend on: whole numbers by
// half-to-even rounding with 16/32-bit overflow raised as a trappable error, floor and
// truncation, the integer quotient, and the number texts of the program's reports.
#pragma once

#include <cmath>
#include <cstdint>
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

// Single arithmetic kept apart from C++'s promotions: a Single times a Long is a Double.
inline double mulSL(float s, int32_t l) { return static_cast<double>(s) * static_cast<double>(l); }

} // namespace vb
