#include "store/figureplacing.h"

#include "platform/runtimeerror.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace store {

FigurePlacing placeFigure(double anchorX, double anchorY, std::span<const std::pair<double, double>> offsets,
                          FigureShape shape, std::span<Row> out) {
    if (offsets.size() > out.size()) platform::raiseError(platform::errSubscript);
    size_t i = 0;
    bool farOff = false;
    for (const auto& [dx, dy] : offsets) {
        const double x = anchorX + dx, y = anchorY + dy;
        if (!(std::fabs(x) <= std::numeric_limits<float>::max()) || !(std::fabs(y) <= std::numeric_limits<float>::max()))
            return FigurePlacing::notFinite;
        farOff = farOff || std::fabs(x) > farthestPlaced || std::fabs(y) > farthestPlaced;
        out[i++] = {static_cast<float>(x), static_cast<float>(y)};
    }
    if (farOff) return FigurePlacing::tooFarOff;
    // Far out (beyond singleStepsFine either way), a figure whose points, as Singles, lie apart
    // otherwise than they should by more than a tenth of its size has lost its shape beside its
    // distance from the origin: the points of a circle of radius 5 at 1e12 fall onto one. (Nearer,
    // a Single's step is an eighth of a unit or finer, and a figure that small is as the file draws
    // it.)
    if (!(std::fabs(anchorX) > singleStepsFine || std::fabs(anchorY) > singleStepsFine)) return FigurePlacing::staged;
    if (offsets.empty()) return FigurePlacing::staged;
    const std::pair<double, double> first = offsets.front();
    double size = 0.0;
    for (const auto& [dx, dy] : offsets)
        size = std::max(size, std::hypot(dx - first.first, dy - first.second));
    // An arc keeps its bend only while its middle keeps its height over the chord: an arc whose
    // points fall onto one line, or onto one point, is traced about a centre the arithmetic
    // cannot place, and may reach anywhere.
    const bool arc = shape == FigureShape::arc && offsets.size() == 3;
    if (arc) {
        const auto& o = offsets;
        const double cx = o[2].first - o[0].first, cy = o[2].second - o[0].second;
        const double mx = o[1].first - o[0].first, my = o[1].second - o[0].second;
        const double chord = std::hypot(cx, cy);
        const double height = chord > 0.0 ? std::fabs(cx * my - cy * mx) / chord : std::hypot(mx, my);
        size = std::min(size, height);
    }
    if (!(size > 0.0)) return arc ? FigurePlacing::tooFarOff : FigurePlacing::staged;
    const Row f0 = out[0];
    size_t k = 0;
    for (const auto& [dx, dy] : offsets) {
        const Row f = out[k++];
        const double apartX = static_cast<double>(f.x) - f0.x, apartY = static_cast<double>(f.y) - f0.y;
        if (std::hypot(apartX - (dx - first.first), apartY - (dy - first.second)) > size / 10.0)
            return FigurePlacing::tooFarOff;
    }
    return FigurePlacing::staged;
}

} // namespace store
