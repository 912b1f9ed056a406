/*
 * Turns a handle drag, typed size, mirror or move into one scale and shift along the two axes and
 * applies it to a figure's rows. affineOfMode derives the change from the selection box, so that
 * box must keep its old values until the last selected figure has gone through
 * transformFigureRows; updateSelectionBoxAfterTransform then changes it once. The figure comes in
 * through the shared figStart and figEnd, and the row searches share curRow, searchFrom and
 * figBoxRow. Point rows are mapped directly, while a text's fields are derived again from its
 * moved corner points.
 */
#include "edit/figuretransform.h"
#include "text/textremeasure.h"
#include "render/extentsmeasure.h"

#include "edit/filldirection.h"
#include "shared/selection.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/textframes.h"
#include "text/textengine.h"
#include "store/textlines.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace edit {

namespace {

using store::figBoxRow;
using store::figEnd;
using store::figStart;

constexpr double degPerRad = 57.29577951;
constexpr double radPerDeg = 0.017453292;
constexpr double halfPi = 1.570796327;

double sgn(double v) {
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

// One affine change: x' = (x - anchorX) * factorX + anchorX + shiftX, y likewise.
struct Affine {
    double anchorX = 0.0, anchorY = 0.0;
    double factorX = 1.0, factorY = 1.0;
    double shiftX = 0.0, shiftY = 0.0;

    template <typename P> void apply(P& p) const {
        const long double x = p.x, y = p.y;
        p.x = static_cast<float>((x - anchorX) * factorX + (anchorX + shiftX));
        p.y = static_cast<float>((y - anchorY) * factorY + (shiftY + anchorY));
    }
};

Affine affineOfMode(int16_t mode, int16_t symmetricFlag, float argX, float argY) {
    const SelectionBox& b = selectionBox;
    const double zoom = render::zoom;
    double dx = argX / zoom, dy = -argY / zoom;
    const double w = static_cast<double>(b.xmax) - b.xmin, h = static_cast<double>(b.ymax) - b.ymin;
    const float aspect = h == 0.0 ? 1.0f : static_cast<float>(w / h);
    Affine a;
    if (mode >= 2 && mode <= 5) {
        // A diagonal drag keeps the proportions: the vertical part decides and the horizontal part
        // keeps only its sign. On a box 200 wide and 100 high, dx 30 and dy 10 become 20 and 10,
        // so both factors are 1.1.
        if (dx != 0.0 && dy != 0.0) dx = sgn(dx) * std::fabs(aspect * dy);
        double nx = dx, ny = dy;
        if (symmetricFlag == transformSymmetric) {
            // Twice the growth, shifted back by half of it, holds the centre. With dx 20 at the
            // top-right corner of a box 200 wide, the factor is 1.2 and the shift -20, so both
            // sides go out by 20.
            nx = 2.0 * dx;
            ny = 2.0 * dy;
            a.shiftX = -dx;
            a.shiftY = -dy;
        }
        // Which corner moves: the anchor is the opposite one.
        const bool right = mode == 2 || mode == 5, top = mode == 2 || mode == 4;
        a.anchorX = right ? b.xmin : b.xmax;
        a.anchorY = top ? b.ymin : b.ymax;
        a.factorX = right ? (w + nx) / w : (w - nx) / w;
        a.factorY = top ? (h + ny) / h : (h - ny) / h;
        return a;
    }
    switch (mode) {
    case 6: a.anchorY = b.ymin, a.factorY = (h + dy) / h; break;
    case 7: a.anchorY = b.ymax, a.factorY = (h - dy) / h; break;
    case 8: a.anchorX = b.xmax, a.factorX = (w - dx) / w; break;
    case 9: a.anchorX = b.xmin, a.factorX = (w + dx) / w; break;
    case transformSize:
        a.anchorX = b.xmin, a.anchorY = b.ymin;
        a.factorX = argX / w, a.factorY = -argY / h;
        break;
    // Mirroring about the middle maps the box onto itself, so updateSelectionBoxAfterTransform
    // leaves the box alone for both mirrors.
    case transformMirrorLeftRight: a.anchorX = b.xmin + w / 2.0, a.anchorY = b.ymin, a.factorX = -1.0; break;
    case transformMirrorTopBottom: a.anchorX = b.xmin, a.anchorY = b.ymin + h / 2.0, a.factorY = -1.0; break;
    case transformMove: a.shiftX = argX, a.shiftY = -argY; break;
    default: break;
    }
    return a;
}

// An angle in degrees within 0.001 / 90 of a ninetieth of a degree becomes it.
double snapNinetieth(double a) {
    const double k = vb::roundHalfEven(90.0 * a);
    return std::fabs(90.0 * a - k) < 0.001 ? k / 90.0 : a;
}

// The text record t after its points went through the change: its rotation, height, width
// percentage, spacing and italic angle derived again from the changed points.
void transformTextRecord(text::TextLineRecord& t, const Affine& a) {
    // The old length, height and angles are read before the points move, because the new fields
    // are ratios and differences against them.
    const double l0 = std::hypot(static_cast<double>(t.baseEnd.x) - t.baseStart.x,
                                 static_cast<double>(t.baseEnd.y) - t.baseStart.y);
    const double h0 = t.height, r0 = t.rotation, i0 = t.italicAngle;
    for (text::TextPoint* p : {&t.origin, &t.baseStart, &t.baseEnd, &t.topEnd, &t.topEndSlanted}) a.apply(*p);
    // A text without a baseline or a height has nothing to derive its fields from.
    if (l0 == 0.0 || h0 == 0.0) return;

    const double bx = static_cast<double>(t.baseEnd.x) - t.baseStart.x;
    const double by = static_cast<double>(t.baseEnd.y) - t.baseStart.y;
    const double beta = bx != 0.0 ? std::atan(by / bx) : sgn(by) * halfPi;
    const double l1 = std::hypot(bx, by);
    const double hx = static_cast<double>(t.topEnd.x) - t.baseEnd.x, hy = static_cast<double>(t.topEnd.y) - t.baseEnd.y;
    const double v = std::hypot(hx, hy);
    double alpha = hy != 0.0 ? std::atan(hx / hy) * degPerRad : sgn(hx) * 90.0;
    const double qx = static_cast<double>(t.topEndSlanted.x) - t.baseEnd.x;
    const double qy = static_cast<double>(t.topEndSlanted.y) - t.baseEnd.y;
    double sigma = qx != 0.0 ? std::atan(qy / qx) * degPerRad : 90.0;
    alpha = snapNinetieth(alpha);
    sigma = snapNinetieth(sigma);
    // The arctangent covers only half a turn, so the sign of the old rotation's cosine tells
    // whether 180 must be added. At 270 degrees the cosine comes out near -0.0000001; snapping it
    // to zero keeps that noise from adding a half turn.
    double c = static_cast<float>(std::cos(r0 * radPerDeg));
    if (std::fabs(vb::roundHalfEven(100.0 * c) - 100.0 * c) < 0.001) c = vb::roundHalfEven(100.0 * c) / 100.0;

    double rotation = beta * degPerRad + (c < 0.0 ? 180.0 : 0.0);
    // The moved side from baseEnd to topEnd may no longer stand square on the baseline, so only
    // its part across the baseline counts as height. An upright side of 20 over a level baseline
    // has g 1, and an old height of 10 becomes 20.
    double g = std::cos((alpha + rotation) / degPerRad);
    if (c < 0.0) g = -g;
    double height = snapFactor(sgn(h0) * v * g / h0) * h0;
    // A change that flattens the text to no height leaves its fields as they were.
    if (height == 0.0) return;
    double widthPercent = t.widthPercent, spacing = t.spacing;
    if (a.factorX < 0.0) widthPercent = -widthPercent, spacing = -spacing;
    if (a.factorY < 0.0) height = -height;
    // The width percentage is relative to the height. Doubling only the height of level text gives
    // kw 0.5, so 100 becomes 50; doubling both directions leaves it at 100.
    const double kw = snapFactor((l1 / l0) / (height / h0));
    widthPercent *= kw;
    spacing *= kw;
    double italic = rotation + (90.0 - sigma);
    if (std::fabs(italic) > 180.0) italic += italic > 0.0 ? -360.0 : 360.0;
    if (std::fabs(italic) > 90.0) italic += italic > 0.0 ? -180.0 : 180.0;
    // A top-bottom mirror of level text arrives with height -10 for 10 and, through kw -1, a width
    // percentage of -100 for 100. The height is made positive and the text turned by 180 instead;
    // the italic angle was derived before this turn.
    if (height < 0.0) {
        height = -height;
        rotation += 180.0;
    }
    if (std::fabs(rotation) > 270.0) rotation = (std::fabs(rotation) - 360.0) * sgn(rotation);

    t.height = static_cast<float>(height);
    t.widthPercent = static_cast<float>(widthPercent);
    t.spacing = static_cast<float>(spacing);
    t.italicAngle = static_cast<float>(italic);
    t.spareAngle = static_cast<float>(t.spareAngle + (italic - i0));
    t.rotation = static_cast<float>(rotation);
}

} // namespace

// For example 1.99998 doubles to 3.99996, within 0.0001 of 4, and becomes 2, while 1.51 stays.
double snapFactor(double factor) {
    // Rounded in a wide type: a factor past 16,383 is applied as it is.
    const double k = vb::roundHalfEven(2.0 * factor);
    return std::fabs(k - 2.0 * factor) < 0.0001 ? k / 2.0 : factor;
}

void transformFigureRows(int32_t entryIndex, int16_t mode, int16_t symmetricFlag, float argX, float argY) {
    Affine a = affineOfMode(mode, symmetricFlag, argX, argY);
    store::curRow = figStart;
    store::findFigureBox();
    a.factorX = snapFactor(a.factorX);
    a.factorY = snapFactor(a.factorY);

    while (store::curRow < figEnd) {
        const int32_t r = store::curRow;
        const store::Row marker = store::rowAt(r);
        if (!store::isMarker(marker)) break;
        const int16_t code = store::markerCode(marker);
        const int32_t n = store::markerCount(marker) + 1;
        // The last row of a text block holds its record's index, which must not be mapped. With
        // four corners n is 5 and only rows r + 1 to r + 4 change.
        const int32_t points = code >= store::lastSegmentCode ? n : n - 1;
        store::checkRowRange(r + 1, r + n);
        for (int32_t k = r + 1; k <= r + points; ++k) a.apply(store::drawingRows[static_cast<size_t>(k)]);
        if (code < store::lastSegmentCode) {
            text::TextLineRecord& t = text::textLineAt(static_cast<int32_t>(vb::roundHalfEven(store::rowAt(r + n).x)));
            transformTextRecord(t, a);
            text::currentTextLine = t;
            store::restoreTextParameters();
        }
        store::searchFrom = r + n + 1;
        store::findNextMarker();
        if (store::searchFrom == 0) break;
        store::curRow = store::searchFrom;
    }

    if (figBoxRow < 1) return;
    store::Row& lo = store::rowAt(figBoxRow + 1);
    store::Row& hi = store::rowAt(figBoxRow + 2);
    a.apply(lo);
    a.apply(hi);
    // A mirrored axis leaves the low corner above the high one, so the swaps count the mirrored
    // axes. One swap turns the figure's sense of turning round and calls for a reversal; two
    // amount to a half turn, which keeps it.
    int exchanges = 0;
    if (lo.x > hi.x) std::swap(lo.x, hi.x), ++exchanges;
    if (lo.y > hi.y) std::swap(lo.y, hi.y), ++exchanges;
    if (exchanges == 1) {
        reverseFigureDirection(-11);
        selectionEntryAt(entryIndex).endRow = static_cast<float>(figEnd);
        store::figLength = figEnd - figStart;
        store::rowAt(figBoxRow + 4).y = static_cast<float>(store::figLength);
    }
    store::measureExtents(figStart, figEnd);
    store::insertFigureBox(entryIndex);
}

// Works from the unsnapped arguments. Widening a flat side keeps the next change from dividing by
// a width or height of zero.
void updateSelectionBoxAfterTransform(int16_t mode, int16_t, float argX, float argY) {
    SelectionBox& b = selectionBox;
    const float dx = argX / render::zoom, dy = argY / render::zoom;
    switch (mode) {
    case 2: b.xmax += dx, b.ymax -= dy; break;
    case 3: b.xmin += dx, b.ymin -= dy; break;
    case 4: b.xmin += dx, b.ymax -= dy; break;
    case 5: b.xmax += dx, b.ymin -= dy; break;
    case 6: b.ymax -= dy; break;
    case 7: b.ymin -= dy; break;
    case 8: b.xmin += dx; break;
    case 9: b.xmax += dx; break;
    case transformSize: b.xmax = b.xmin + argX, b.ymax = b.ymin - argY; break;
    case transformMove: b.xmin += argX, b.xmax += argX, b.ymin -= argY, b.ymax -= argY; break;
    default: return;
    }
    widenFlatSides(b);
}

} // namespace edit
