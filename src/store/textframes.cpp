/*
 * Applies geometry changes to text-line records and single points, and copies a record's box into
 * its block's corner rows. The functions are independent and change only what they are handed or
 * index.
 */
#include "store/textframes.h"

#include "platform/vbrules.h"
#include "store/drawingrows.h"
#include "store/textlines.h"

#include <cmath>

namespace store {

namespace {

constexpr float onCentre = 0.000001f;

} // namespace

void writeTextBlockCorners(Row* block, const text::TextLineRecord& line) {
    block[1] = Row{line.x1, line.y2};
    block[2] = Row{line.x2, line.y2};
    block[3] = Row{line.x2, line.y1};
    block[4] = Row{line.x1, line.y1};
}

void scaleTextFrame(int16_t index, float factor, float dx, float dy) {
    text::TextLineRecord& t = text::textLineAt(index);
    // A height is a length, so it takes the factor but not the offset.
    t.height = t.height * factor;
    for (text::TextPoint* p : {&t.origin, &t.baseStart, &t.baseEnd, &t.topEnd, &t.topEndSlanted}) {
        p->x = p->x * factor + dx;
        p->y = p->y * factor + dy;
    }
    t.x1 = t.x1 * factor + dx;
    t.x2 = t.x2 * factor + dx;
    t.y1 = t.y1 * factor + dy;
    t.y2 = t.y2 * factor + dy;
}

void rotatePointAboutCentre(float& x, float& y, float cx, float cy, float angle) {
    float dx = x - cx;
    float dy = y - cy;
    if (dx == 0.0f) dx = onCentre;
    if (dy == 0.0f) dy = onCentre;
    const double a = std::atan(static_cast<double>(dy) / dx);
    // r carries the sign of dx, which puts points left of the centre on the far side.
    const auto r = static_cast<float>(dy / std::sin(a));
    const double b = a + angle;
    x = static_cast<float>(r * std::cos(b) + cx);
    y = static_cast<float>(r * std::sin(b) + cy);
}

} // namespace store
