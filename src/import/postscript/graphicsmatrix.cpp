#include "import/postscript/graphicsmatrix.h"

#include "import/postscript/operands.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace postscript {

namespace {

constexpr size_t deepestSave = 1000;
constexpr double radiansPerDegree = 3.14159265358979323846 / 180;

bool endsWith(std::string_view line, std::string_view ending) {
    return line.size() >= ending.size() && line.substr(line.size() - ending.size()) == ending;
}

// A whole token read as a number, with a point whatever the desktop's number format, or a radix
// number.
bool number(std::string_view token, double& value) {
    if (readRadixNumber(token, value)) return true;
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    if (token.empty()) return false;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    return ec == std::errc() && end == token.data() + token.size() && std::isfinite(value);
}

} // namespace

void GraphicsMatrix::reset() {
    m_ = {};
    identity_ = true;
    saved_.clear();
    uncounted_ = 0;
}

GraphicsMatrix::Matrix GraphicsMatrix::product(const Matrix& n, const Matrix& m) {
    return {n.a * m.a + n.b * m.c, n.a * m.b + n.b * m.d,          n.c * m.a + n.d * m.c,
            n.c * m.b + n.d * m.d, n.tx * m.a + n.ty * m.c + m.tx, n.tx * m.b + n.ty * m.d + m.ty};
}

bool GraphicsMatrix::takeLine(std::string_view line) {
    bool transformEnding = false;
    for (std::string_view word : {"gsave", "grestore", "translate", "scale", "rotate", "concat"})
        transformEnding = transformEnding || endsWith(line, word);
    if (!transformEnding) return false;
    if (endsWith(line, "translate") && line.find("scale") != std::string_view::npos) return false;
    Matrix m = m_;
    std::vector<Matrix> saved = saved_;
    int uncounted = uncounted_;
    std::vector<double> numbers;
    bool anyOperator = false;
    size_t at = 0;
    while (at < line.size()) {
        const char ch = line[at];
        if (ch == ' ' || ch == '\t' || ch == '[' || ch == ']') {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '[' &&
               line[end] != ']')
            ++end;
        const std::string_view token = line.substr(at, end - at);
        at = end;
        double value = 0;
        if (number(token, value)) {
            numbers.push_back(value);
            continue;
        }
        if (token == "gsave") {
            if (numbers.size() != 0) return false;
            if (saved.size() < deepestSave)
                saved.push_back(m);
            else
                ++uncounted;
        } else if (token == "grestore") {
            if (numbers.size() != 0) return false;
            if (uncounted > 0) {
                --uncounted;
            } else if (!saved.empty()) {
                m = saved.back();
                saved.pop_back();
            }
        } else if (token == "translate") {
            if (numbers.size() != 2) return false;
            m = product({1, 0, 0, 1, numbers[0], numbers[1]}, m);
        } else if (token == "scale") {
            if (numbers.size() != 2) return false;
            m = product({numbers[0], 0, 0, numbers[1], 0, 0}, m);
        } else if (token == "rotate") {
            if (numbers.size() != 1) return false;
            const double r = numbers[0] * radiansPerDegree, c = std::cos(r), s = std::sin(r);
            m = product({c, s, -s, c, 0, 0}, m);
        } else if (token == "concat") {
            if (numbers.size() != 6) return false;
            m = product({numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]}, m);
        } else {
            return false;
        }
        numbers.clear();
        anyOperator = true;
    }
    if (!anyOperator || !numbers.empty()) return false;
    m_ = m;
    saved_ = std::move(saved);
    uncounted_ = uncounted;
    identity_ = m_.a == 1 && m_.b == 0 && m_.c == 0 && m_.d == 1 && m_.tx == 0 && m_.ty == 0;
    return true;
}

void GraphicsMatrix::apply(double& x, double& y) const {
    if (identity_) return;
    const double X = m_.a * x + m_.c * y + m_.tx, Y = m_.b * x + m_.d * y + m_.ty;
    x = X;
    y = Y;
}

void GraphicsMatrix::apply(float& x, float& y) const {
    if (identity_) return;
    double X = x, Y = y;
    apply(X, Y);
    // Beyond a Single the point is infinite, as the import's arithmetic finds it.
    const auto single = [](double v) {
        return std::fabs(v) > std::numeric_limits<float>::max() ? std::copysign(HUGE_VALF, v)
                                                                : static_cast<float>(v);
    };
    x = single(X);
    y = single(Y);
}

} // namespace postscript
