// The leading numbers of a PostScript operator line ("12.5 30 m", "1 2 3 4 5 6 c"), read as up
// to three coordinate pairs. Every pass over an import file and the import loop read their
// operands here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace postscript {

// count: the pairs read (0 to 3), operandsRefused for a line not to be read, operandsBeyondThree
// when more numbers follow the sixth.
constexpr int16_t operandsRefused = -1;
constexpr int16_t operandsBeyondThree = 100;

struct Operands {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    int16_t count = 0;
};

// A PostScript radix number, base "#" digits ("16#12c" is 300, "8#777" is 511, "2#101" is 5): a
// base of 2 to 36 and at least one digit below it, the letters a to z (either case) being the
// digits 10 to 35. False for any other token.
bool readRadixNumber(std::string_view token, double& value);

// Reads the numbers from the first "-", "." or digit on, as blank-separated tokens, each worth
// its value as a radix number, else its leading number. A line shorter than 5 or longer than 80
// characters, one without a number, one pair on a line longer than 30 characters, two on one
// longer than 60, and a number beyond a Single's range refuse the line (count operandsRefused);
// the six values then keep what they held. Otherwise the six values start at 0 and take the
// pairs read.
void parseOperands(const std::string& line, Operands& operands);

} // namespace postscript
