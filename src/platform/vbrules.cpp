#include "platform/vbrules.h"

#include "platform/runtimeerror.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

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

// Shortest "%.*e" text of at most maxDigits significant digits that reads back as the same value
// (in float when asFloat).
std::string shortestScientific(double v, int maxDigits, bool asFloat) {
    char buf[64];
    for (int p = 1; p <= maxDigits; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
        double back = std::strtod(buf, nullptr);
        bool same = asFloat ? static_cast<float>(back) == static_cast<float>(v) : back == v;
        if (same) return buf;
    }
    std::snprintf(buf, sizeof buf, "%.*e", maxDigits - 1, v);
    return buf;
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
std::string strDouble(double v) {
    // A whole number below 10^15 reads as its digits: no need to search for its shortest form.
    if (std::fabs(v) < 1e15 && v == std::trunc(v) && v != 0) {
        const auto n = static_cast<int64_t>(v);
        return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n);
    }
    return numberText(v, 15, false);
}

double val(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool anyDigit = false;
    const size_t digitsFrom = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, anyDigit = true;
    // A whole number of up to 18 digits is exact in 64 bits, and its conversion to a double
    // rounds as from_chars and strtod do.
    if (anyDigit && i - digitsFrom <= 18 &&
        (i == text.size() || (text[i] != '.' && text[i] != 'e' && text[i] != 'E' && text[i] != 'd' && text[i] != 'D'))) {
        int64_t whole = 0;
        for (size_t k = digitsFrom; k < i; ++k)
            whole = whole * 10 + (text[k] - '0');
        const auto value = static_cast<double>(whole);
        return text[start] == '-' ? -value : value;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, anyDigit = true;
    }
    if (!anyDigit) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            i = j;
        }
    }
    // from_chars reads the same nearest double as strtod, faster; it takes no '+' and no 'd'
    // exponent and leaves a value out of range to strtod.
    const char* from = text.data() + start;
    const char* to = text.data() + i;
    if (*from == '+') ++from;
    bool plain = true;
    for (const char* p = from; p < to && plain; ++p) plain = *p != 'd' && *p != 'D';
    if (plain) {
        double value = 0;
        const auto [end, ec] = std::from_chars(from, to, value, std::chars_format::general);
        if (ec == std::errc() && end == to) return value;
    }
    std::string num(text.substr(start, i - start));
    for (char& c : num)
        if (c == 'd' || c == 'D') c = 'e';
    return std::strtod(num.c_str(), nullptr);
}

} // namespace vb
