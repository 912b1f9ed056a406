/*
 * Keeps the selection frame in canvas pixels, draws it and tells what lies under the mouse.
 * updateSelectionFrameAndLabels turns selectionBox into the corners in selectionFrame, which both
 * the drawing and the hit tests read, so the two agree on where the handles are. selektet chooses
 * the shape: 1 the rectangle, 2 the rotate frame, 9 the envelope, whose handles come from
 * envelopeFrame instead. Drawing is XOR, so a shown frame has to be drawn again with unchanged
 * state before the corners, the view or the selection change. The handle codes tie the hit tests
 * to the circle drawn for activeHandle.
 */
#include "render/selectionframe.h"

#include "platform/canvas.h"
#include "platform/canvaspixel.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/pens.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/selection.h"
#include "shared/smallhelpers.h"
#include "shared/units.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/textlines.h"

#include <algorithm>
#include <cmath>

namespace edit {

EnvelopeFrame envelopeFrame;

std::array<FramePoint, 4> selectionFrame{};
int16_t activeHandle = 0;

void resetSelectionFrame() {
    selectionFrame = {};
    activeHandle = 0;
}

namespace {

using platform::tekening;

constexpr int32_t frameGrey = platform::rgb(64, 64, 64);
constexpr int32_t yellow = platform::rgb(255, 255, 0);
constexpr float frameMargin = 5.0f;

// Takes the corner numbers 1 to 4, not array indexes; the number is not checked.
FramePoint& P(int i) {
    return selectionFrame[static_cast<size_t>(i - 1)];
}

// A canvas position as a whole pixel, halves to the even one; a frame's side far off the canvas
// (a plate grown to a far-off point) is pulled in to where it still lies off it.
int32_t pixel(double v) {
    return platform::canvasPixel(v);
}

// For modes other than 1 the colour passes through the shared render::kindColour, which
// penColourForKind sets, so a caller must not count on an earlier value there.
int32_t handleColourFor(int16_t mode) {
    if (mode == 1) return yellow;
    render::penColourForKind(-7);
    return render::kindColour;
}

void squareAround(int32_t x, int32_t y, int32_t half, int32_t colour) {
    tekening.filledBox(x - half, y - half, x + half, y + half, colour);
}

void centreCross(int32_t cx, int32_t cy, int32_t colour) {
    tekening.line(cx - 4, cy - 4, cx + 5, cy + 5, colour);
    tekening.line(cx + 4, cy - 4, cx - 5, cy + 5, colour);
}

// A filled square on the first point of every selected figure.
void drawStartMarks(int32_t colour) {
    const int32_t half = render::viewMode == 1 ? 3 : 2;
    for (int32_t j = 0; j < aantalfiguren; ++j) {
        // The row after a figure's marker holds its first point.
        const store::Row& first = store::rowAt(vb::CLng(selectionEntryAt(j).startRow) + 1);
        squareAround(pixel(static_cast<double>(render::zoom) * first.x + render::offX),
                     pixel(render::offY - static_cast<double>(render::zoom) * first.y), half, colour);
    }
}

// One selected text block of a single line: the one figure the bottom-middle handle bends.
bool oneSingleLineText() {
    if (aantalfiguren != 1) return false;
    const int32_t start = vb::CLng(selectionList[0].startRow);
    if (store::markerCode(store::rowAt(start)) != store::textBlockCode) return false;
    // The fifth row after the marker is the block's point 4, whose x names the text line. A
    // carriage return in the text means more than one line.
    const text::TextLineRecord* line = text::textLineNamedBy(store::rowAt(start + 5).x);
    return line != nullptr && line->text.find('\r') == std::string::npos;
}

// A handle at (hx, hy) with half-size s lies under the mouse strictly inside its square.
bool hits(double hx, double hy, double s) {
    // Both bounds are exclusive, so a half-size of 0 can never be hit.
    const double mx = commands::mouseX, my = commands::mouseY;
    return hx - s < mx && mx < hx + s && hy - s < my && my < hy + s;
}

bool strictlyInside(double left, double top, double right, double bottom) {
    const double mx = commands::mouseX, my = commands::mouseY;
    return left < mx && mx < right && top < my && my < bottom;
}

// The handles' half-size from the frame's smaller side: a twelfth of it, within the limits.
double handleHalfSize(const FramePoint& a, const FramePoint& b, double low, double high) {
    const double w = vb::roundHalfEven(std::fabs(std::fabs(b.x) - std::fabs(a.x)));
    const double h = vb::roundHalfEven(std::fabs(std::fabs(a.y) - std::fabs(b.y)));
    // A frame of 200 by 60 pixels gives 60 / 12 = 5. Halves go to the even number, so a smaller
    // side of 66 gives 5.5 and thus 6, while 114 gives 9.5 and thus 10.
    return std::clamp(vb::roundHalfEven(std::min(w, h) / 12.0), low, high);
}

struct Handle {
    int16_t code;
    double x, y;
};

// The order of the list is the priority: where squares overlap, the earlier handle wins.
int16_t firstHit(std::initializer_list<Handle> handles, double s) {
    for (const Handle& h : handles)
        if (hits(h.x, h.y, s)) return h.code;
    return 0;
}

int16_t hitRectangleFrame() {
    const FramePoint &p1 = P(1), &p2 = P(2);
    const double s = handleHalfSize(p1, p2, 2, 10);
    const double mx = (p1.x + static_cast<double>(p2.x)) / 2, my = (p1.y + static_cast<double>(p2.y)) / 2;
    // Corners stand before the edge middles, so on a small frame, where the squares overlap, a
    // corner is found first.
    const int16_t code = firstHit({{2, p2.x, p1.y},
                                   {3, p1.x, p2.y},
                                   {4, p1.x, p1.y},
                                   {5, p2.x, p2.y},
                                   {6, mx, p1.y},
                                   {7, mx, p2.y},
                                   {8, p1.x, my},
                                   {9, p2.x, my}},
                                  s);
    if (code != 0) return code;
    // The centre handle exists only from a smaller side of 66 pixels on; below that the middle
    // counts as plain inside and gives 1.
    if (s > 5 && hits(mx, my, 2)) return 10;
    return strictlyInside(p1.x, p1.y, p2.x, p2.y) ? 1 : 0;
}

int16_t hitRotateFrame() {
    const FramePoint &p1 = P(1), &p2 = P(2), &p3 = P(3), &p4 = P(4);
    // The lower limit is 0 here, not 2: with a smaller side of 6 pixels, 6 / 12 = 0.5 rounds to 0,
    // no corner can be hit, and the mouse inside the frame gives 101.
    const double s = handleHalfSize(p2, p4, 0, 10);
    const int16_t code =
        firstHit({{102, p4.x, p4.y}, {103, p2.x, p2.y}, {104, p1.x, p1.y}, {105, p3.x, p3.y}}, s);
    if (code != 0) return code;
    if (s > 5 && hits((p3.x + static_cast<double>(p2.x)) / 2, (p2.y + static_cast<double>(p1.y)) / 2, 2))
        return 10;
    // The inside test uses an upright rectangle, with left and top from P1, right from P3 and
    // bottom from P2.
    return strictlyInside(p1.x, p1.y, p3.x, p2.y) ? 101 : 0;
}

int16_t hitEnvelope() {
    const EnvelopeFrame& e = envelopeFrame;
    const double s = handleHalfSize(P(1), P(2), 3, 10);
    auto corner = [&](int i, int axis) {
        return static_cast<double>(e.corners[static_cast<size_t>(i)][static_cast<size_t>(axis)]);
    };
    // The centre is the mean of the four corners, as they need not form a rectangle. It is last in
    // the list, so a corner or edge handle lying on it wins. Unlike the other two frames, the
    // envelope has no code for plain inside.
    const double cx = (corner(0, 0) + corner(1, 0) + corner(2, 0) + corner(3, 0)) / 4;
    const double cy = (corner(0, 1) + corner(1, 1) + corner(2, 1) + corner(3, 1)) / 4;
    return firstHit({{102, corner(3, 0), corner(3, 1)},
                     {103, corner(0, 0), corner(0, 1)},
                     {104, corner(2, 0), corner(2, 1)},
                     {105, corner(1, 0), corner(1, 1)},
                     {112, e.topHandleX[2], e.topHandleY[2]},
                     {113, e.bottomHandleX[0], e.bottomHandleY[0]},
                     {114, e.topHandleX[0], e.topHandleY[0]},
                     {115, e.bottomHandleX[2], e.bottomHandleY[2]},
                     {118, e.topHandleX[1], e.topHandleY[1]},
                     {119, e.bottomHandleX[1], e.bottomHandleY[1]},
                     {10, cx, cy}},
                    s);
}

double canvasX(double x) {
    return static_cast<double>(render::zoom) * x + render::offX;
}
// The drawing's y runs upward and the canvas's downward: with zoom 2 and offY 500, y 100 lands on
// 300.
double canvasY(double y) {
    return render::offY - static_cast<double>(render::zoom) * y;
}

int16_t hitPlateOrBitmapCorner() {
    // The plate's corners at the outline rows: row 5 top-left, 4 top-right, 3 bottom-right,
    // 2 bottom-left.
    constexpr struct {
        int16_t code;
        int32_t row;
    } workAreaCorners[] = {{904, 5}, {902, 4}, {905, 3}, {903, 2}};
    for (const auto& c : workAreaCorners) {
        const store::Row& r = store::rowAt(c.row);
        // The half-size is in canvas pixels, so the corner is equally easy to grab at any zoom.
        if (hits(canvasX(r.x), canvasY(r.y), 5)) return c.code;
    }
    // Besides skipping an absent bitmap, this keeps a zero scale out of the divisions below.
    if (render::bitmapPath.empty() || render::bitmapScale == 0) return 0;
    const double ox = render::bitmapOriginX, oy = render::bitmapOriginY;
    // Size in drawing units: 600 pixels at a scale of 300 are 2 units wide, which canvasX then
    // multiplies by the zoom.
    const double w = render::Masterpicture.width() / static_cast<double>(render::bitmapScale);
    const double h = render::Masterpicture.height() / static_cast<double>(render::bitmapScale);
    const Handle bitmapCorners[] = {
        {803, ox, oy}, {805, ox + w, oy}, {804, ox, oy + h}, {802, ox + w, oy + h}};
    for (const Handle& c : bitmapCorners)
        if (hits(canvasX(c.x), canvasY(c.y), 7)) return c.code;
    return 0;
}

} // namespace

// Overwrites the corners that the last drawing used, so a frame still on the canvas must be erased
// first; drawn afterwards, it would no longer cancel the old one.
void updateSelectionFrameAndLabels() {
    const SelectionBox& b = selectionBox;
    const float margin = selektet == 1 || selektet == 2 ? frameMargin : 0.0f;
    const auto left = static_cast<float>(canvasX(b.xmin) - margin);
    const auto right = static_cast<float>(canvasX(b.xmax) + margin);
    const auto top = static_cast<float>(canvasY(b.ymax) - margin);
    const auto bottom = static_cast<float>(canvasY(b.ymin) + margin);
    // State 1 replaces P1 and P2 only and carries P3 and P4 over unchanged.
    if (selektet == 1)
        selectionFrame = {FramePoint{left, top}, FramePoint{right, bottom}, selectionFrame[2],
                          selectionFrame[3]};
    else
        selectionFrame = {FramePoint{left, top}, FramePoint{left, bottom}, FramePoint{right, bottom},
                          FramePoint{right, top}};
    // The labels measure the box itself, without the margin. With unitCm 0.01 and a display factor
    // of 2.54, a width of 508 units becomes 5.08 / 2.54 = 2.
    const double toUnit = static_cast<double>(store::unitCm) / startup::displayUnitFactor;
    commands::selXlabel.caption = commands::formatNumber(
        static_cast<float>(std::fabs(b.xmin - static_cast<double>(b.xmax)) * toUnit), "##0.0#");
    commands::selYlabel.caption = commands::formatNumber(
        static_cast<float>(std::fabs(b.ymax - static_cast<double>(b.ymin)) * toUnit), "##0.0#");
}

// Erasing works only if the second call meets the same mode, corners, activeHandle, selection and
// view as the first, since each of them changes which pixels are flipped. State 2 leaves before
// the pen is switched, because drawRotateFrame sets its own.
void drawSelectionFrame(int16_t mode) {
    if (selektet == 2) return drawRotateFrame(mode);
    const XorPen xor_;
    const FramePoint &p1 = P(1), &p2 = P(2);
    const int32_t x1 = pixel(p1.x), y1 = pixel(p1.y), x2 = pixel(p2.x), y2 = pixel(p2.y);
    tekening.drawStyle = platform::drawStyleDot;
    tekening.box(x1, y1, x2, y2, frameGrey);
    tekening.drawStyle = platform::drawStyleSolid;

    const int32_t colour = handleColourFor(mode);
    const int32_t cx = pixel((p1.x + static_cast<double>(p2.x)) / 2),
                  cy = pixel((p1.y + static_cast<double>(p2.y)) / 2);
    centreCross(cx, cy, colour);
    const struct {
        int32_t x, y;
    } handles[] = {{x1, y1}, {x1, y2}, {x2, y1}, {x2, y2}, {cx, y1}, {cx, y2}, {x1, cy}, {x2, cy}};
    for (const auto& h : handles)
        squareAround(h.x, h.y, 2, colour);
    if (oneSingleLineText()) tekening.circle(cx, y2, 6, colour);
    if (mode == 0) drawStartMarks(colour);

    // The dragged handle, by its code 2..9: its place in the table above.
    constexpr int handleOfCode[] = {2, 1, 0, 3, 4, 5, 6, 7};
    if (activeHandle >= 2 && activeHandle <= 9) {
        // The codes are those of hitRectangleFrame: code 2, the right-top corner, maps to entry 2,
        // and code 4, the left-top one, to entry 0. A change to the order of handles needs the
        // same change in this table.
        const auto& h = handles[handleOfCode[activeHandle - 2]];
        tekening.circle(h.x, h.y, 5, colour);
    }
}

void drawRotateFrame(int16_t mode) {
    const XorPen xor_;
    struct Corner {
        int32_t x, y;
    } c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = {pixel(selectionFrame[static_cast<size_t>(i)].x),
                pixel(selectionFrame[static_cast<size_t>(i)].y)};
    tekening.drawStyle = platform::drawStyleDot;
    // The corners are free, so the outline is four lines instead of a box; the modulo closes it
    // from P4 back to P1.
    for (int i = 0; i < 4; ++i)
        tekening.line(c[i].x, c[i].y, c[(i + 1) % 4].x, c[(i + 1) % 4].y, frameGrey);
    tekening.drawStyle = platform::drawStyleSolid;

    const int32_t colour = handleColourFor(mode);
    const int32_t cx = pixel((P(3).x + static_cast<double>(P(1).x)) / 2);
    const int32_t cy = pixel((P(3).y + static_cast<double>(P(1).y)) / 2);
    tekening.circle(cx, cy, 6, colour);
    centreCross(cx, cy, colour);
    for (const Corner& k : c) {
        squareAround(k.x, k.y, 1, colour);
        tekening.circle(k.x, k.y, 4, colour);
    }
    if (mode == 0) drawStartMarks(colour);
    // The dragged corner by its code 102..105: P4, P2, P1, P3.
    constexpr int cornerOfCode[] = {3, 1, 0, 2};
    if (activeHandle >= 102 && activeHandle <= 105) {
        // Same pairing as in hitRotateFrame: code 102 gives entry 3, which is P4.
        const Corner& k = c[cornerOfCode[activeHandle - 102]];
        tekening.circle(k.x, k.y, 5, colour);
    }
}

void endSelection() {
    // Must come before the counts are cleared: selektet picks the frame's shape, and aantalfiguren
    // decides the start marks and the text circle. It draws in mode 0, so it erases a frame that
    // was last drawn in mode 0.
    if (selektet > 0) drawSelectionFrame(0);
    selektet = 0;
    tekstgeselekteerd = 0;
    aantalfiguren = 0;
}

int16_t hitTestSelectionFrame() {
    int16_t code = 0;
    if (selektet == 1)
        code = hitRectangleFrame();
    else if (selektet == 2)
        code = hitRotateFrame();
    else if (selektet == 9)
        code = hitEnvelope();
    // Real handles win at once, but plain inside (1 or 101) gives way to a plate or bitmap corner,
    // which would otherwise be out of reach under a large selection. With the mouse inside the
    // rectangle and on the plate's top-left corner the result is 904, not 1.
    if (code != 0 && code != 1 && code != 101) return code;
    const int16_t corner = hitPlateOrBitmapCorner();
    return corner != 0 ? corner : code;
}

} // namespace edit
