/*
 * Checks the numeric rules of vb: rounding, range errors, floor and truncation, numbers written as
 * text and text read as numbers. Small tables pin single results, while long pseudo-random runs
 * compare the fast routines with an independent answer: nearbyint for rounding, strtod for
 * reading. The digit reader is compared with val, and val in turn with a strtod-based model, so a
 * change to val can show up in both places. The generators have fixed seeds, so a failing value
 * comes back on the next run.
 */
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "support/decimalcomma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A half goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Other fractions go to the nearer
// side, so -0.6 gives -1.
TEST(VbRules, WholeNumbersRoundHalfToEven) {
    struct Case { double in; int out; };
    for (Case c : {Case{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-18.5, -18}, {24.5, 24}, {25.5, 26},
                   {2.4999, 2}, {-0.6, -1}}) {
        EXPECT_EQ(vb::CInt(c.in), c.out) << c.in;
        EXPECT_EQ(vb::CLng(c.in), c.out) << c.in;
    }
}

TEST(VbRules, HalfEvenRoundingIsTheLibrarysNearestWholeNumberBitForBit) {
    // Halves, their neighbours, both sides of 2^52 and 2^53, zeros, and values at random.
    std::vector<double> values = {0.0, -0.0, 0.3, -0.3, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 4503599627370495.5,
                                  -4503599627370495.5, 4503599627370496.0, 9007199254740993.0, 1e300, -1e300,
                                  std::nextafter(0.5, 0.0), std::nextafter(0.5, 1.0), std::nextafter(-2.5, 0.0),
                                  INFINITY, -INFINITY};
    std::mt19937_64 random(7);
    for (int k = 0; k < 100000; ++k) {
        // A whole number from -2000000 to 2000000 divided by a power of two up to 2^23. Small
        // shifts often land exactly on a half, as 5 shifted by one gives 2.5.
        values.push_back(std::ldexp(static_cast<double>(random() % 4000001) - 2000000.0, -static_cast<int>(random() % 24)));
        double bits;
        // Any 64-bit pattern is taken as a double, which brings in NaNs, huge values and
        // subnormals that arithmetic would rarely produce.
        const uint64_t word = random();
        std::memcpy(&bits, &word, sizeof bits);
        values.push_back(bits);
    }
    for (const double v : values) {
        // nearbyint follows the current rounding mode, which is half to even unless something
        // changes it.
        const double got = vb::roundHalfEven(v), want = std::nearbyint(v);
        // A NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(v)) {
            ASSERT_TRUE(std::isnan(got)) << v;
        } else {
            ASSERT_EQ(got, want) << v;
            // 0.0 and -0.0 compare equal, so the sign is checked apart: -0.3 must round to -0.0.
            ASSERT_EQ(std::signbit(got), std::signbit(want)) << v;
        }
    }
}

TEST(VbRules, OverflowIsATrappableError) {
    // The range is checked after rounding: 32767.4 becomes 32767 and fits, and -32768.5 goes to
    // the even -32768. 32767.5 becomes 32768 and overflows.
    EXPECT_EQ(vb::CInt(32767.4), 32767);
    EXPECT_EQ(vb::CInt(-32768.5), -32768);
    for (double bad : {32767.5, -32768.6, 1e10, std::nan("")}) {
        try {
            vb::CInt(bad);
            ADD_FAILURE() << "no overflow for " << bad;
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_EQ(e.description(), "Overflow");
        }
    }
    // The half rounds up to the even 2147483648, one past the largest Long.
    EXPECT_THROW(vb::CLng(2147483647.5), platform::RuntimeError);
    // A Single holds up to about 3.4e38; a double beyond it does not round down into range.
    EXPECT_EQ(vb::CSng(3.4e38), 3.4e38f);
    // Too small is no error: the value underflows to zero, and only magnitudes too large, or a
    // NaN, raise one.
    EXPECT_EQ(vb::CSng(-1e-50), -0.0f);
    for (double bad : {3.5e38, -1e39, HUGE_VAL, std::nan("")})
        EXPECT_THROW(vb::CSng(bad), platform::RuntimeError) << bad;
    EXPECT_THROW(vb::checkInteger(32768), platform::RuntimeError);
    EXPECT_EQ(vb::checkLong(-2147483648LL), INT32_MIN);
}

TEST(VbRules, FloorTruncateAndIntegerQuotient) {
    // Int goes down to the next whole number and Fix drops the fraction towards zero, so they
    // differ only for negative fractions.
    EXPECT_EQ(vb::Int(-2.5), -3);
    EXPECT_EQ(vb::Fix(-2.5), -2);
    EXPECT_EQ(vb::Int(2.7), 2);
    EXPECT_EQ(vb::Fix(2.7), 2);
    // operands rounded half to even first: 7.5 -> 8, 2.5 -> 2
    EXPECT_EQ(vb::intDivide(7.5, 2.5), 4);
    // The quotient -3.5 is cut towards zero, not floored to -4.
    EXPECT_EQ(vb::intDivide(-7, 2), -3);
    try {
        // The divisor is not zero as written, but 0.4 rounds to 0 before the division.
        vb::intDivide(1, 0.4);
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 11);
        EXPECT_EQ(e.description(), "Division by zero");
    }
}

TEST(VbRules, NumberTexts) {
    struct Case { float in; const char* out; };
    // A blank stands where a minus would, and the zero before the point is dropped. Seven
    // significant digits are kept, so 1234567 is written out while 12345678 needs the E form,
    // rounded to 1.234568E+07.
    for (Case c : {Case{0.5f, " .5"}, {-0.25f, "-.25"}, {0.0f, " 0"}, {5.0f, " 5"}, {-3.0f, "-3"},
                   {0.1f, " .1"}, {12.35f, " 12.35"}, {1.0f / 3.0f, " .3333333"}, {1234567.0f, " 1234567"},
                   {12345678.0f, " 1.234568E+07"}, {0.001f, " .001"}, {0.00001f, " 1E-05"},
                   {100.0f, " 100"}, {1.0004f, " 1.0004"}}) {
        EXPECT_EQ(vb::strSingle(c.in), c.out) << c.in;
    }
    // Doubles keep fifteen significant digits, which also hides the binary error in 0.1.
    EXPECT_EQ(vb::strDouble(0.1), " .1");
    EXPECT_EQ(vb::strDouble(1.0 / 3.0), " .333333333333333");
    EXPECT_EQ(vb::strDouble(123.45), " 123.45");
    EXPECT_EQ(vb::strDouble(-1e15), "-1E+15");
    // Whole numbers up to the last below 10^15 read as their digits; from 10^15 on, in E form.
    struct WholeCase { double in; const char* out; };
    // Negative zero loses its sign and reads " 0". 1234567890123456 has sixteen digits, so its E
    // form is rounded to fifteen.
    for (WholeCase c : {WholeCase{7, " 7"}, {-7, "-7"}, {-0.0, " 0"}, {100, " 100"}, {128174, " 128174"},
                        {-2147483648.0, "-2147483648"}, {999999999999999.0, " 999999999999999"},
                        {-999999999999999.0, "-999999999999999"}, {1e15, " 1E+15"}, {1234567890123456.0, " 1.23456789012346E+15"},
                        {2.5, " 2.5"}}) {
        EXPECT_EQ(vb::strDouble(c.in), c.out) << c.in;
    }
}

// Numbers on screen read as a user writes them: no leading blank, a "0" before the point.
TEST(VbRules, ShownNumbers) {
    struct Case { double in; const char* out; };
    // Only the blank and the missing zero differ from the texts above; a small value such as 1e-5
    // still takes the E form.
    for (Case c : {Case{0.94, "0.94"}, {-0.5, "-0.5"}, {0, "0"}, {12.5, "12.5"}, {3200, "3200"}, {-3, "-3"},
                   {1e-5, "1E-05"}}) {
        EXPECT_EQ(vb::shownNumber(c.in), c.out) << c.in;
    }
}

// A desktop with a decimal comma: Qt sets LC_NUMERIC from it, and the texts and values stay the
// C locale's (the C library's printf and strtod would write " 1.,5" and read "1.5" as 1).
TEST(VbRules, NumberTextsAndValuesAreTheSameUnderADecimalComma) {
    qmtest::DecimalComma comma;
    if (!comma.active()) GTEST_SKIP() << qmtest::DecimalComma::missing;
    struct SingleCase { float in; const char* out; };
    for (SingleCase c : {SingleCase{1.5f, " 1.5"}, {-0.25f, "-.25"}, {12.35f, " 12.35"}, {1.0f / 3.0f, " .3333333"},
                         {12345678.0f, " 1.234568E+07"}, {0.00001f, " 1E-05"}, {3.4e38f, " 3.4E+38"}})
        EXPECT_EQ(vb::strSingle(c.in), c.out) << c.in;
    struct DoubleCase { double in; const char* out; };
    for (DoubleCase c : {DoubleCase{0.25, " .25"}, {-1234.5, "-1234.5"}, {1.0 / 3.0, " .333333333333333"},
                         {1234567890123456.0, " 1.23456789012346E+15"}, {1.7976931348623157e308, " 1.79769313486232E+308"}})
        EXPECT_EQ(vb::strDouble(c.in), c.out) << c.in;
    struct ValCase { const char* in; double out; };
    // A comma ends the number even under this locale, so "1,5" gives 1. Too large a value gives
    // infinity, not an error.
    for (ValCase c : {ValCase{"1.5", 1.5}, {" -.25", -0.25}, {"1,5", 1}, {"2.5D3", 2500}, {"1.25d-1", 0.125},
                      {"12345678901234567890.5", 12345678901234567890.5}, {"1e400", HUGE_VAL}})
        EXPECT_EQ(vb::val(c.in), c.out) << c.in;
}

TEST(VbRules, LeadingNumberOfAText) {
    // Reading stops at the first character that cannot continue the number, and text with no
    // number at the front gives 0.
    EXPECT_EQ(vb::val(" 3"), 3);
    EXPECT_EQ(vb::val("2.5xyz"), 2.5);
    EXPECT_EQ(vb::val("C:"), 0);
    EXPECT_EQ(vb::val("-1.5e2"), -150);
    EXPECT_EQ(vb::val(".5"), 0.5);
    EXPECT_EQ(vb::val(""), 0);
    // Signs, exponents and the ends of the range, each the nearest double as strtod gives it.
    EXPECT_EQ(vb::val("+1.25"), 1.25);
    EXPECT_EQ(vb::val("7."), 7);
    EXPECT_EQ(vb::val("2.5D3"), 2500);
    // An exponent letter with no digits after it is not part of the number.
    EXPECT_EQ(vb::val("1e"), 1);
    // Only signbit tells -0 from 0 here.
    EXPECT_TRUE(std::signbit(vb::val("-0")));
    EXPECT_EQ(vb::val("0.1"), std::strtod("0.1", nullptr));
    EXPECT_EQ(vb::val("123456789.123456789e-3"), std::strtod("123456789.123456789e-3", nullptr));
    EXPECT_EQ(vb::val("1e400"), HUGE_VAL);
    EXPECT_EQ(vb::val("-1e400"), -HUGE_VAL);
    EXPECT_EQ(vb::val("1e-400"), std::strtod("1e-400", nullptr));
    EXPECT_EQ(vb::val("4.9e-324"), std::strtod("4.9e-324", nullptr));
    // Whole numbers on both sides of 18 digits and of 2^53, which no double holds exactly.
    for (const char* whole : {"9007199254740993", "-9007199254740995 7", "123456789012345678",
                              "999999999999999999", "1234567890123456789", "00000000000000000000012", "+42,"}) {
        // A blank between digits ends the number, so the 7 after "-9007199254740995" is ignored.
        // 9007199254740993 lies halfway between two doubles and goes to the even one,
        // 9007199254740992.
        EXPECT_EQ(vb::val(whole), std::strtod(whole, nullptr)) << whole;
    }
}

// One to eight digits read in one go: the number val reads from them, whatever bytes follow.
TEST(VbRules, WholeNumbersOfUpToEightDigitsReadAsValReadsThem) {
    struct Case {
        const char* bytes;
        int count;
        uint32_t value;
    };
    // Each text holds eight bytes even when count is smaller, and those past count must not change
    // the value. '/' and ':' are the neighbours of '0' and '9', the likeliest to be taken for
    // digits.
    for (const Case c : {Case{"7 ......", 1, 7}, {"0\r......", 1, 0}, {"00000000", 8, 0}, {"0000007\n", 7, 7},
                         {"12345678", 8, 12345678}, {"99999999", 8, 99999999}, {"10203040", 7, 1020304},
                         {"09\xB9\xFF\xFF\xFF\xFF\xFF", 2, 9}, {"5/:\x00\x00\x00\x00\x00", 1, 5}}) {
        EXPECT_EQ(vb::wholeOfDigits(c.bytes, c.count), c.value) << c.bytes;
    }
    std::mt19937 random(11);
    for (int k = 0; k < 200000; ++k) {
        const int count = static_cast<int>(random() % 8) + 1;
        std::string text;
        // Extra zeros make leading and inner zeros common. The filler after count may itself be a
        // digit, so count alone must end the number.
        for (int d = 0; d < 8; ++d) text += d < count ? static_cast<char>('0' + (random() % 4 == 0 ? 0 : random() % 10)) : static_cast<char>(random() % 256);
        // val takes no count, so it gets only the first count characters; otherwise it would read
        // on into digits in the filler.
        ASSERT_EQ(static_cast<double>(vb::wholeOfDigits(text.data(), count)), vb::val(text.substr(0, static_cast<size_t>(count)))) << testing::PrintToString(text) << " " << count;
    }
}

// The leading number as strtod reads it, 'd' exponents as 'e': what val gives, bit for bit, by
// whichever way it reads a number.
double leadingNumberByStrtod(const std::string& text) {
    // Blanks and tabs alone are skipped; strtod would also pass over line ends.
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    const size_t start = i;
    const auto digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool any = false;
    while (digit(i)) ++i, any = true;
    if (i < text.size() && text[i] == '.')
        for (++i; digit(i); ++i) any = true;
    // A sign or point without digits gives plain 0, so "-" does not become -0.
    if (!any) return 0;
    if (i < text.size() && std::strchr("eEdD", text[i])) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        // The exponent counts only if a digit follows its letter and sign: "1e+" stays 1, while
        // "2.5D3" becomes 2500.
        if (digit(j)) {
            while (digit(j)) ++j;
            i = j;
        }
    }
    // Handing over just the matched part keeps strtod from reading forms this grammar lacks, such
    // as hexadecimal "0x5", which must give 0.
    std::string number = text.substr(start, i - start);
    for (char& c : number)
        if (c == 'd' || c == 'D') c = 'e';
    return std::strtod(number.c_str(), nullptr);
}

TEST(VbRules, LeadingNumbersOfEveryShapeReadAsStrtodReadsThem) {
    std::mt19937 random(7);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto digits = [&](int n) {
        std::string d;
        for (int k = 0; k < n; ++k) d += static_cast<char>('0' + (pick(0, 3) == 0 ? 0 : pick(0, 9)));
        return d;
    };
    // Fixed cases where rounding is delicate: around 2^53 and 2^54, the ends of the normal range,
    // and 1e22, the last power of ten a double holds exactly, beside 1e23.
    std::vector<std::string> texts = {"9007199254740992", "9007199254740993", "18014398509481985", "1e22", "1e23",
                                      "1.7976931348623157e308", "2.2250738585072014e-308", "123456789012345678e-5",
                                      "1234567890123456789", "12345678901234567890", "0.000000000000000000001",
                                      "4503599627370497.5", "-0.0e7", "+.5e+3", "7.e-2", "1d-22", "1E+0022", "5e-0000"};
    for (int k = 0; k < 200000; ++k) {
        std::string t(static_cast<size_t>(pick(0, 2)), pick(0, 1) ? ' ' : '\t');
        const int sign = pick(0, 4);
        if (sign == 0) t += '-';
        if (sign == 1) t += '+';
        // Most runs are short, possibly empty; about one in thirteen has 15 to 25 digits, more
        // than a double can always hold exactly.
        t += digits(pick(0, 12) == 0 ? pick(15, 25) : pick(0, 10));
        if (pick(0, 2)) t += '.' + digits(pick(0, 12) == 0 ? pick(15, 25) : pick(0, 9));
        if (pick(0, 3) == 0) {
            t += "eEdD"[pick(0, 3)];
            const int expSign = pick(0, 3);
            if (expSign == 0) t += '-';
            if (expSign == 1) t += '+';
            // The cut to at most three characters may leave nothing, which yields bare endings
            // such as "1e" and "1e-". Exponents up to 400 reach overflow and underflow.
            t += std::to_string(pick(0, 5) == 0 ? pick(0, 400) : pick(0, 30)).substr(0, static_cast<size_t>(pick(0, 3)));
        }
        // The extra character may end the number, as 'x' does, or extend it, as '5' does.
        if (pick(0, 4) == 0) t += std::string(" x,.e5") [static_cast<size_t>(pick(0, 5))];
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        const double got = vb::val(t), want = leadingNumberByStrtod(t);
        // Comparing the bytes also tells -0 from 0, which == would let pass.
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "\"" << t << "\" gives " << got << ", strtod " << want;
    }
}

} // namespace
