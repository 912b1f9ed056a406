#include "import/postscript/textmatrix.h"

#include <cmath>
#include <initializer_list>

namespace postscript {

namespace {

constexpr double quarterTurn = 1.570796327;
constexpr double snappedQuarterTurn = 1.570795;
constexpr double degreesPerRadian = 57.29577951;
constexpr double sizeToHeight = 0.707;

float single(double v) {
    return static_cast<float>(v);
}

double sign(double v) {
    return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0;
}

bool finite(const TextMatrixValues& v) {
    for (const float f : {v.rotation, v.slant, v.heightFactor, v.widthFactor, v.shearX, v.yRatio, v.scaleX, v.scaleY,
                          v.originX, v.originY, v.heightScale, v.matrixAngle})
        if (!std::isfinite(f)) return false;
    return std::isfinite(v.shearY);
}

bool decompose(const PostScriptMatrix& m, const TextMatrixBase& base, TextMatrixValues& out, bool fontMatrix) {
    const double a = m.a, b = m.b, c = m.c, d = m.d, tx = m.tx, ty = m.ty;
    // Every division below needs these.
    if (a == 0 && d != 0) return false;
    if (d == 0 && (b == 0 || c == 0)) return false;
    TextMatrixValues v = out;
    // Angle and rotation.
    float angle = 0;
    if (a != 0) {
        angle = single(std::atan(b / a));
        v.shearY = b / a;
    } else {
        angle = single(quarterTurn);
        v.shearY = 1;
    }
    float rotation = single(angle * degreesPerRadian + (a < 0 ? 180.0 : 0.0));
    // Snaps.
    if (std::fabs(rotation) < 0.01f) rotation = 0;
    if (std::fabs(angle) < 0.0001f) angle = 0;
    if (std::fabs(std::fabs(rotation) - 90.0f) < 0.01f) {
        rotation = single(90.0 * sign(rotation));
        angle = single(snappedQuarterTurn * sign(angle));
    }
    // Slant, from the unsnapped angle.
    float slant = 0;
    if (c != 0 && d != 0) {
        slant = single((std::atan(b / a) + std::atan(c / d)) * degreesPerRadian);
        if (std::fabs(slant) < 0.1f) slant = 0;
        if (std::fabs(slant) > 90.0f) slant = single(slant - 180.0);
    }
    const double sn = std::sin(static_cast<double>(angle)), cs = std::cos(static_cast<double>(angle));
    const double u = base.userScale;
    double widthFactor = 0;
    if (d != 0) {
        const double t = std::tan(slant / degreesPerRadian);
        if (fontMatrix) slant = -slant;
        v.shearX = single(c / d);
        v.yRatio = single(std::fabs(a) / d);
        v.heightFactor = single(std::fabs(a * cs * (sizeToHeight * d / a) - sizeToHeight * c * sn));
        if (std::fabs(a) < std::fabs(b))
            widthFactor = -(b / c) * (std::tan(angle - quarterTurn) * t + 1) * u;
        else
            widthFactor = (std::tan(static_cast<double>(angle)) * t + 1) * (a / d) * u;
        if (!fontMatrix) {
            v.scaleX = single(base.scaleX * std::fabs(a));
            v.scaleY = single(base.scaleY * std::fabs(a));
        } else if (std::fabs(b) < std::fabs(a)) {
            v.scaleX = single(base.scaleX / cs * std::fabs(a));
            v.scaleY = single(base.scaleY / cs * std::fabs(a));
        } else {
            v.scaleX = single(base.scaleX / -sn * std::fabs(b));
            v.scaleY = single(base.scaleY / -sn * std::fabs(b));
        }
        v.originX = single(base.originX / std::fabs(a) - tx / std::fabs(a));
        v.originY = single(base.originY / std::fabs(a) - ty / std::fabs(a));
    } else {
        v.shearX = 0;
        v.yRatio = 1;
        v.heightFactor = single(std::fabs(b * cs * (sizeToHeight * c / b) - sizeToHeight * c * sn));
        widthFactor = std::fabs(b / c) * u;
        v.scaleX = single(base.scaleX * b);
        v.scaleY = single(base.scaleY * b);
        v.originX = single(base.originX / b - tx / b);
        v.originY = single(base.originY / b - ty / b);
    }
    v.widthFactor = single(widthFactor);
    if (std::fabs(1.0f - v.widthFactor) < 0.001f) v.widthFactor = base.userScale;
    v.rotation = rotation;
    v.slant = slant;
    v.matrixAngle = angle;
    v.heightScale = base.scaleY;
    if (!finite(v)) return false;
    out = v;
    return true;
}

} // namespace

bool applyTextMatrix(const PostScriptMatrix& m, const TextMatrixBase& base, TextMatrixValues& out) {
    return decompose(m, base, out, false);
}

bool applyFontMatrix(const PostScriptMatrix& m, const TextMatrixBase& base, TextMatrixValues& out) {
    return decompose(m, base, out, true);
}

} // namespace postscript
