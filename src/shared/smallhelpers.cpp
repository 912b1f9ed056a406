/*
 * Turns numbers into fixed-width text, shows the error box and keeps the canvas background colour.
 */
#include "shared/smallhelpers.h"

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"

#include <cmath>
#include <cstdlib>

namespace commands {

int32_t canvasBackColour = 0xFFFFFF;

void resetSmallHelpers() { canvasBackColour = 0xFFFFFF; }

// Scales the value to a whole number, rounds it there and divides back. "##0.0#" has length 6 and
// its point at 4, so m is 100: 12.3 gives 1230, then "12.3" and two blanks.
std::string formatNumber(float value, const std::string& picture) {
    const int L = static_cast<int>(picture.size());
    const auto dot = picture.find('.');
    int p = dot == std::string::npos ? 0 : static_cast<int>(dot) + 1;
    double m = static_cast<double>(vb::CLng(std::pow(10.0, L - p)));
    // A value too large for the picture's whole pixels of a number (a selection along a plate
    // grown to a far-off point) is written whole, as the program writes numbers.
    if (!(std::fabs(static_cast<double>(value) * m) < 2147483647.0)) {
        const std::string whole = vb::strDouble(value);
        const auto first = whole.find_first_not_of(' ');
        return first == std::string::npos ? whole : whole.substr(first);
    }
    int32_t n = vb::CLng(static_cast<double>(value) * m);
    // Fewer than two significant digits move the point left for more decimals: 0.05 gives 5 at m
    // 100, then 50 at m 1000.
    for (int widen = 0; widen < 2 && std::abs(n) < 10 && p > 1; ++widen) {
        --p;
        m *= 10;
        n = vb::CLng(static_cast<double>(value) * m);
    }
    const float v = static_cast<float>(n / m);
    std::string s;
    if (std::fabs(v) >= 1) {
        s = vb::strDouble(n / m);
    } else {
        // Moving the value one away from zero makes a digit stand before the point; that 1 is then
        // overwritten: 0.05 is written as 1.05 and becomes 0.05.
        const float sign = v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
        const float w = v + sign;
        s = vb::strSingle(w);
        if (s.find('.') != std::string::npos) {
            auto one = s.find('1');
            if (one != std::string::npos) s[one] = '0';
        }
    }
    // The alignment loop below searches for the point and would never end without one. A point
    // left at the end is taken off afterwards.
    if (s.find('.') == std::string::npos) s += '.';
    if (picture.empty() || picture[0] != ' ') {
        auto first = s.find_first_not_of(' ');
        s = first == std::string::npos ? std::string() : s.substr(first);
    } else {
        while (static_cast<int>(s.find('.')) + 1 < p) s.insert(s.begin(), ' ');
    }
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (static_cast<int>(s.size()) < L) s.append(L - s.size(), ' ');
    if (static_cast<int>(s.size()) > L) s.resize(L);
    return s;
}

int errorBox(const std::string& text) { return platform::messageBox(text, "ERROR", platform::buttonsOk); }

void doNothing(int16_t& /*flag*/) {}

void setDrawingColours() {
    canvasBackColour = 0xFFFFFF;
    // The canvas takes this background on every clear.
    platform::tekening.backColour = canvasBackColour;
}

} // namespace commands
