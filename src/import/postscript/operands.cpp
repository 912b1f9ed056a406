#include "import/postscript/operands.h"

#include "platform/vbrules.h"

#include <array>
#include <cmath>

namespace postscript {

namespace {

constexpr size_t shortestLine = 5, longestLine = 80;
// The operator after the numbers: a number whose blank lies within the last five characters of
// the line is the last one.
constexpr size_t operatorRoom = 5;

bool beginsNumber(char c) {
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

} // namespace

bool readRadixNumber(std::string_view token, double& value) {
    const size_t hash = token.substr(0, 3).find('#');
    if (hash == 0 || hash > 2 || hash + 1 >= token.size()) return false;
    int base = 0;
    for (size_t i = 0; i < hash; ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
        base = base * 10 + (token[i] - '0');
    }
    if (base < 2 || base > 36) return false;
    double v = 0;
    for (size_t i = hash + 1; i < token.size(); ++i) {
        const char c = token[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'z' ? c - 'a' + 10
                          : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                                 : base;
        if (digit >= base) return false;
        v = v * base + digit;
    }
    value = v;
    return true;
}

void parseOperands(const std::string& line, Operands& operands) {
    const size_t length = line.size();
    if (length < shortestLine || length > longestLine) {
        operands.count = operandsRefused;
        return;
    }
    size_t at = 0;
    while (at < length && !beginsNumber(line[at]))
        ++at;
    if (at == length) {
        operands.count = operandsRefused;
        return;
    }
    // Takes the next token: its value and whether a blank follows it (blankAt is that blank's
    // position, counted from 1).
    size_t blankAt = 0;
    double value = 0;
    const auto nextToken = [&]() {
        while (at < length && line[at] == ' ')
            ++at;
        const size_t blank = line.find(' ', at);
        if (blank == std::string::npos) return false;
        const std::string_view token = std::string_view(line).substr(at, blank - at);
        if (!readRadixNumber(token, value)) value = vb::val(token);
        blankAt = blank + 1;
        at = blank + 1;
        return true;
    };
    std::array<double, 6> v{};
    int16_t count = 0;
    for (int pair = 0; pair < 3; ++pair) {
        count = static_cast<int16_t>(pair + 1);
        if (!nextToken()) {
            --count;
            break;
        }
        const double x = value;
        if (!nextToken()) {
            --count;
            break;
        }
        // A pair is taken only whole.
        v[static_cast<size_t>(2 * pair)] = x;
        v[static_cast<size_t>(2 * pair + 1)] = value;
        const bool lastPair = blankAt > length - operatorRoom;
        if (pair < 2 && lastPair) break;
        if (pair == 2 && !lastPair) count = operandsBeyondThree;
    }
    if ((count == 1 && length > 30) || (count == 2 && length > 60)) count = operandsRefused;
    Operands read;
    read.count = count;
    float* const out[6] = {&read.x1, &read.y1, &read.x2, &read.y2, &read.x3, &read.y3};
    for (size_t i = 0; i < 6; ++i) {
        *out[i] = static_cast<float>(v[i]);
        // A number beyond a Single ("1e999") would carry an infinity into the extents and the
        // figures: the line is refused instead.
        if (!std::isfinite(*out[i])) {
            operands.count = operandsRefused;
            return;
        }
    }
    operands = read;
}

} // namespace postscript
