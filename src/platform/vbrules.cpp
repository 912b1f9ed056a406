#include "platform/vbrules.h"

#include "platform/runtimeerror.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace vb {

void raiseOverflow() {
    platform::raiseError(platform::errOverflow);
}

int16_t checkInteger(long long v) {
    if (v < -32768 || v > 32767) platform::raiseError(platform::errOverflow);
    return static_cast<int16_t>(v);
}

int32_t checkLong(long long v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        platform::raiseError(platform::errOverflow);
    return static_cast<int32_t>(v);
}

double Int(double v) { return std::floor(v); }
double Fix(double v) { return std::trunc(v); }

int32_t intDivide(double a, double b) {
    int32_t ia = CLng(a), ib = CLng(b);
    if (ib == 0) platform::raiseError(platform::errDivisionByZero);
    if (ia == std::numeric_limits<int32_t>::min() && ib == -1) platform::raiseError(platform::errOverflow);
    return ia / ib;
}

int32_t mod(double a, double b) {
    int32_t ia = CLng(a), ib = CLng(b);
    if (ib == 0) platform::raiseError(platform::errDivisionByZero);
    if (ib == -1) return 0;
    return ia % ib;
}

namespace {

// Number texts are the same on every desktop: formatting and reading go through to_chars and the
// "C" locale, never through LC_NUMERIC, which Qt sets from the user's environment (a German
// desktop would write "1,5" and read "1.5" as 1).
locale_t cNumbers() {
    static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return c;
}

double readC(const char* text) { return ::strtod_l(text, nullptr, cNumbers()); }

// Shortest "%.*e" text (as the C locale writes it) of at most maxDigits significant digits that
// reads back as the same value (in float when asFloat).
std::string shortestScientific(double v, int maxDigits, bool asFloat) {
    char buf[64];
    const auto scientific = [&](int digits) {
        char* end = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, digits - 1).ptr;
        *end = 0;
        return std::string(buf, end);
    };
    for (int p = 1; p <= maxDigits; ++p) {
        std::string text = scientific(p);
        double back = readC(text.c_str());
        bool same = asFloat ? static_cast<float>(back) == static_cast<float>(v) : back == v;
        if (same) return text;
    }
    return scientific(maxDigits);
}

std::string numberText(double v, int maxDigits, bool asFloat) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? " Inf" : "-Inf";
    if (v == 0) return " 0";
    std::string sci = shortestScientific(std::fabs(v), maxDigits, asFloat);
    // sci is d[.ddd]e[+-]XX
    auto ePos = sci.find('e');
    std::string mant = sci.substr(0, ePos);
    int exp10 = std::atoi(sci.c_str() + ePos + 1);
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string body;
    if (exp10 >= maxDigits || exp10 <= -5) {
        // Too large or too small for plain form: mantissa E sign exponent.
        body = digits.substr(0, 1);
        if (digits.size() > 1) {
            body += '.';
            body.append(digits, 1, std::string::npos);
        }
        char eb[16];
        std::snprintf(eb, sizeof eb, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
        body += eb;
    } else if (exp10 >= 0) {
        int intLen = exp10 + 1;
        if (static_cast<int>(digits.size()) <= intLen) {
            body = digits + std::string(intLen - digits.size(), '0');
        } else {
            body = digits.substr(0, intLen) + "." + digits.substr(intLen);
        }
    } else {
        body.assign(1, '.');
        body.append(static_cast<size_t>(-exp10 - 1), '0');
        body += digits;
    }
    return (v < 0 ? "-" : " ") + body;
}

} // namespace

std::string strSingle(float v) { return numberText(static_cast<double>(v), 7, true); }
std::string shownNumber(double v) {
    std::string text = strDouble(v);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() > digits && text[digits] == '.') text.insert(digits, "0");
    return text;
}

std::string strDouble(double v) {
    // A whole number below 10^15 reads as its digits: no need to search for its shortest form.
    if (std::fabs(v) < 1e15 && v == std::trunc(v) && v != 0) {
        const auto n = static_cast<int64_t>(v);
        char text[24];
        text[0] = n < 0 ? '-' : ' ';
        const auto [end, ec] = std::to_chars(text + 1, text + sizeof text, n < 0 ? -n : n);
        return std::string(text, end);
    }
    return numberText(v, 15, false);
}

namespace {

constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

double val(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // The digits as one whole number (leading zeros count for nothing) and the power of ten
    // that scales it, while they fit: at most 19 digits.
    uint64_t whole = 0;
    int digits = 0, exponent = 0;
    bool anyDigit = false;
    const auto take = [&](char c) {
        anyDigit = true;
        const auto d = static_cast<uint64_t>(c - '0');
        if (whole == 0 && d == 0) return;
        if (++digits <= 19) whole = whole * 10 + d;
    };
    while (i < text.size() && isDigit(text[i])) take(text[i++]);
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i, --exponent) take(text[i]);
    }
    if (!anyDigit) return 0;
    bool plain = true; // no 'd' exponent
    int exponentDigits = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        const bool down = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            plain = text[i] == 'e' || text[i] == 'E';
            int e = 0;
            for (; j < text.size() && isDigit(text[j]); ++j)
                if (++exponentDigits <= 4) e = e * 10 + (text[j] - '0');
            exponent += down ? -e : e;
            i = j;
        }
    }
    // A whole number below 2^53 and a power of ten up to 10^22 are both doubles exactly: one
    // multiplication or division rounds once to the nearest, the value any correct reading of
    // the text gives.
    if (plain && digits <= 19 && exponentDigits <= 4 && whole <= (uint64_t{1} << 53)) {
        if (whole == 0) return negative ? -0.0 : 0.0;
        if (exponent >= -22 && exponent <= 22) {
            double v = static_cast<double>(whole);
            v = exponent < 0 ? v / powersOfTen[-exponent] : v * powersOfTen[exponent];
            return negative ? -v : v;
        }
    }
    // from_chars reads the same nearest double as strtod, faster; it takes no '+' and no 'd'
    // exponent and leaves a value out of range to strtod.
    const char* from = text.data() + start;
    const char* to = text.data() + i;
    if (*from == '+') ++from;
    if (plain) {
        double value = 0;
        const auto [end, ec] = std::from_chars(from, to, value, std::chars_format::general);
        if (ec == std::errc() && end == to) return value;
    }
    std::string num(text.substr(start, i - start));
    for (char& c : num)
        if (c == 'd' || c == 'D') c = 'e';
    return readC(num.c_str());
}

} // namespace vb
