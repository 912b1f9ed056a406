/*
 * Shows where a drag would put the selection, without changing its rows. The handle and mouse
 * offset, or the turn, become one DragMap; the preview then walks the selected rows, maps their
 * points to canvas pixels and hands them to the segment renderer through the shared segment
 * buffer. The number of selected rows decides how much detail is drawn. For a lone text on an arc,
 * the state noted at the start of the drag adds guide arcs, so noteOneLineTextSelection has to run
 * before the previews.
 */
#include "edit/dragpreview.h"

#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/arcgeometry.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/textframes.h"
#include "render/textfigures.h"
#include "store/textlines.h"

#include <cmath>

namespace edit {

int16_t oneTextSelected = 0;
float oneTextArcAngle = 0.0f;

void resetDragPreview() {
    oneTextSelected = 0;
    oneTextArcAngle = 0.0f;
}

int32_t noteOneLineTextSelection() {
    oneTextSelected = 0;
    if (aantalfiguren != 1) return 0;
    const int32_t start = vb::CLng(selectionEntryAt(0).startRow);
    const store::Row marker = store::rowAt(start);
    if (!store::isMarker(marker) || store::markerCode(marker) != store::textBlockCode) return 0;
    // The fifth row after a text block's marker holds the index of its text line in x.
    const int32_t index = vb::CLng(store::rowAt(start + 5).x);
    const text::TextLineRecord& t = text::textLineAt(index);
    // A carriage return separates lines, so a text containing one is refused.
    if (t.text.find('\r') != std::string::npos) return 0;
    oneTextSelected = -1;
    oneTextArcAngle = t.round;
    // The factor turns degrees into radians. The arc guide reads this sine and cosine during a
    // move or scaling, so they must still belong to the selected text then.
    text::rotationSin = std::sin(t.rotation * 0.017453292f);
    text::rotationCos = std::cos(t.rotation * 0.017453292f);
    return index;
}

namespace {

constexpr int32_t fullDetailRows = 1200;
constexpr int32_t pointDetailRows = 6000;
constexpr int16_t previewColourCode = 77;
constexpr int32_t white = platform::rgb(255, 255, 255);
constexpr int32_t green = platform::rgb(0, 255, 0);
constexpr int32_t yellow = platform::rgb(255, 255, 0);
constexpr int32_t grey = platform::rgb(100, 100, 100);
constexpr float degree = 0.017453292f;
constexpr double pi = 3.141593;

// The map of the drag from drawing units to the moved, scaled or turned place, still in drawing
// units.
struct DragMap {
    bool translation = true;
    bool turning = false;
    // The offset of a plain move, in drawing units.
    double dxu = 0, dyu = 0;
    // Scaling keeps the anchor (ax, ay) in place, multiplies distances from it by sx and sy, then
    // shifts by (ox, oy).
    double ax = 0, ay = 0, sx = 1, sy = 1, ox = 0, oy = 0;
    // Turning: the centre in drawing units and the angle, clockwise on the canvas.
    float cx = 0, cy = 0, angle = 0;

    void apply(float& x, float& y) const {
        // Turning is tested first because a turning map leaves translation at its default of true.
        if (turning) {
            store::rotatePointAboutCentre(x, y, cx, cy, -angle);
        } else if (translation) {
            x = static_cast<float>(x + dxu);
            y = static_cast<float>(y + dyu);
        } else {
            // With ax 10, sx 2 and ox 0, x = 15 goes to 5 * 2 + 10 = 20, while x = 10 stays.
            x = static_cast<float>((x - ax) * sx + ax + ox);
            y = static_cast<float>((y - ay) * sy + ay + oy);
        }
    }
    // Drawing units to canvas pixels through the drag.
    store::Row toPixels(float x, float y) const {
        apply(x, y);
        // Canvas y grows downwards, hence the subtraction from offY.
        return {x * render::zoom + render::offX, render::offY - y * render::zoom};
    }
    // Adds 1 for a negative x scale and 2 for a negative y scale, so a text mirrored both ways
    // gets 1003. Moves and turns give 1000.
    int16_t mirrorCode() const {
        if (translation) return 1000;
        return static_cast<int16_t>(1000 + (sx < 0 ? 1 : 0) + (sy < 0 ? 2 : 0));
    }
};

DragMap dragMapOf(int16_t handle, int16_t ctrlFlag, float dx, float dy) {
    DragMap m;
    // At zoom 2 a drag of (10, -6) pixels becomes (5, 3) drawing units; dy changes sign because
    // the canvas counts downwards.
    double dxu = dx / render::zoom, dyu = -dy / render::zoom;
    m.dxu = dxu;
    m.dyu = dyu;
    if (handle < 2 || handle > 9) return m;
    m.translation = false;
    const SelectionBox& b = selectionBox;
    const double W = static_cast<double>(b.xmax) - b.xmin, B = static_cast<double>(b.ymax) - b.ymin;
    // Doubling the size change and shifting back by the single offset keeps the centre still. For
    // handle 2 on a box of 0..10 with dxu 1, sx is 1.2 and ox is -1: 0 goes to -1, 10 to 11 and 5
    // stays 5.
    if (handle <= 5 && ctrlFlag == 200) {
        m.ox = -dxu;
        m.oy = -dyu;
        dxu *= 2;
        dyu *= 2;
    }
    // The anchor is the corner or edge opposite the dragged one. For handle 2 with W 40, dxu 10
    // gives sx 1.25, so xmax follows the mouse and xmin stays; dxu -50 gives -0.25, a mirrored
    // preview. Handles 6 to 9 leave the other axis at scale 1.
    switch (handle) {
    case 2: m.ax = b.xmin, m.ay = b.ymin, m.sx = (W + dxu) / W, m.sy = (B + dyu) / B; break;
    case 3: m.ax = b.xmax, m.ay = b.ymax, m.sx = (W - dxu) / W, m.sy = (B - dyu) / B; break;
    case 4: m.ax = b.xmax, m.ay = b.ymin, m.sx = (W - dxu) / W, m.sy = (B + dyu) / B; break;
    case 5: m.ax = b.xmin, m.ay = b.ymax, m.sx = (W + dxu) / W, m.sy = (B - dyu) / B; break;
    case 6: m.ay = b.ymin, m.sy = (B + dyu) / B; break;
    case 7: m.ay = b.ymax, m.sy = (B - dyu) / B; break;
    case 8: m.ax = b.xmax, m.sx = (W - dxu) / W; break;
    default: m.ax = b.xmin, m.sx = (W + dxu) / W; break;
    }
    return m;
}

void markPoint(const store::Row& p, int32_t colour) {
    const int32_t x = vb::CLng(p.x), y = vb::CLng(p.y);
    platform::tekening.box(x - 2, y - 2, x + 2, y + 2, colour);
    platform::tekening.pset(x, y, green);
}

// Points 4..7 of a text block's quick preview, and the marks of a moved text.
void loadTextBlockPreview(const DragMap& m, int32_t markerRow) {
    const int32_t t = vb::CLng(store::rowAt(markerRow + 5).x);
    const text::TextLineRecord& line = text::textLineAt(t);
    const store::Row start = m.toPixels(line.baseStart.x, line.baseStart.y);
    const store::Row end = m.toPixels(line.baseEnd.x, line.baseEnd.y);
    auto& buf = store::segmentBuf;
    // Slots 0 to 3 already hold the mapped corners. Slot 4 takes the text index and mirror code, 5
    // the baseline start, 6 the angle and line pitch, and 7 the baseline as a vector with y
    // upwards.
    buf[4] = {static_cast<float>(t), static_cast<float>(m.mirrorCode())};
    buf[5] = start;
    // The pitch is in pixels: height 5, interline 1.2 and zoom 2 give 12. A vertical scale of -1
    // turns it into -12, so further lines run the other way.
    float pitch = line.height * line.interline * render::zoom;
    if (!m.translation) pitch = static_cast<float>(pitch * m.sy);
    // The drag angle counts clockwise and the text's rotation the other way, so one is subtracted
    // from the other.
    buf[6] = {line.rotation * degree - m.angle, pitch};
    buf[7] = {end.x - start.x, start.y - end.y};
    if (!m.translation || m.turning) return;
    markPoint(start, green);
    markPoint(end, green);
    markPoint(m.toPixels(line.topEnd.x, line.topEnd.y), yellow);
}

// The arc through three canvas points in the buffer, drawn in the preview's pen; start and end
// that lie within a thousandth of each other are made one, so that a whole turn closes.
void drawArcOfThree(store::Row a, const store::Row& b, const store::Row& c) {
    if (std::fabs(c.x - a.x) < 0.001f) a.x = c.x;
    if (std::fabs(c.y - a.y) < 0.001f) a.y = c.y;
    store::segmentBuf[0] = a;
    store::segmentBuf[1] = b;
    store::segmentBuf[2] = c;
    store::curType = -3;
    // The count is one less than the number of points in the buffer.
    store::curCount = 2;
    int16_t colour = previewColourCode;
    render::drawBufferedSegment(colour);
}

// The two arcs on which the baseline and the cap line of the one selected text would lie.
void drawArcGuide(const DragMap& m) {
    // This angle is a divisor below; the caller draws no guide when it is 0.
    const double A = oneTextArcAngle;
    const SelectionEntry& last = selectionEntryAt(aantalfiguren - 1);
    const text::TextLineRecord& line = text::textLineAt(vb::CLng(store::rowAt(vb::CLng(last.startRow) + 5).x));
    const double h = line.height;
    float p0x = line.baseStart.x, p0y = line.baseStart.y, p2x = line.baseEnd.x, p2y = line.baseEnd.y;
    m.apply(p0x, p0y);
    m.apply(p2x, p2y);
    const double L = std::hypot(static_cast<double>(p2x) - p0x, static_cast<double>(p2y) - p0y);
    // Approximates the height of the arc above its chord: A = 60 and L = 100 give 13.3, against
    // 13.4 for the exact arc. The sign of A decides the side.
    const double push = A * L / 120 / 3.75;
    // The values noted at the start describe the unturned text, so a turn needs its own sine and
    // cosine.
    if (m.turning) {
        text::rotationSin = std::sin(line.rotation * degree - m.angle);
        text::rotationCos = std::cos(line.rotation * degree - m.angle);
    }
    const double sinR = text::rotationSin, cosR = text::rotationCos;
    auto& buf = store::segmentBuf;
    buf[0] = {p0x, p0y};
    buf[1] = {static_cast<float>((p0x + p2x) / 2.0 - push * sinR), static_cast<float>((p0y + p2y) / 2.0 + push * cosR)};
    buf[2] = {p2x, p2y};
    store::curType = -3;
    store::curCount = 2;
    // Works on the three buffered points, still in drawing units, and leaves the centre in
    // arcCentreX and arcCentreY.
    render::arcThroughThreePoints();
    double cx = render::arcCentreX, cy = render::arcCentreY;
    // From 30 degrees on, L is taken as the length along the arc: L = 100 and A = 60 give R =
    // 95.5. Flatter arcs use the distance from the centre to the baseline's end instead, which
    // must be measured before the centre is moved below.
    double R = std::fabs(L / A * 360 / pi / 2);
    if (std::fabs(A) < 30) R = std::hypot(p2x - cx, p2y - cy);
    // A negative angle bends the text the other way, with the centre above it. Raising the centre
    // by the text height makes the circle of radius R follow the cap line and that of R + h the
    // baseline.
    if (A < 0) cx -= h * sinR, cy += h * cosR;
    const double phi = m.angle - line.rotation / 360.0 * pi * 2;
    // A / 360 * pi is half the arc angle in radians, so A = 60 puts the ends 30 degrees either
    // side of the middle. The angles count clockwise from the left, hence the minus before the
    // cosines below.
    double angles[3] = {1.5707965 + phi - A / 360 * pi, 1.5707965 + phi, 1.5707965 + phi + A / 360 * pi};
    store::Row base[3], cap[3];
    for (int k = 0; k < 3; ++k) {
        if (A < 0) angles[k] -= pi;
        base[k] = {static_cast<float>(cx - R * std::cos(angles[k])), static_cast<float>(cy + R * std::sin(angles[k]))};
        cap[k] = {static_cast<float>(cx - (R + h) * std::cos(angles[k])),
                  static_cast<float>(cy + (R + h) * std::sin(angles[k]))};
        render::worldToScreen(base[k].x, base[k].y);
        render::worldToScreen(cap[k].x, cap[k].y);
    }
    float centreX = static_cast<float>(cx), centreY = static_cast<float>(cy);
    render::worldToScreen(centreX, centreY);
    platform::tekening.circle(vb::CLng(centreX), vb::CLng(centreY), 4, grey);
    drawArcOfThree(base[0], base[1], base[2]);
    drawArcOfThree(cap[0], cap[1], cap[2]);
}

void previewSegment(const DragMap& m, int32_t r, int16_t code, int16_t count) {
    const bool block = code < store::lastSegmentCode;
    if (block && code != store::textBlockCode) return; // a box record draws nothing
    const int32_t points = block ? 3 : count;
    // The rows are indexed directly below, so the whole span is checked first.
    store::checkRowRange(r + 1, r + 1 + points);
    // Above this limit text blocks too shrink to one pixel, at the segment's first point.
    if (selRowTotal > pointDetailRows) {
        const store::Row p = m.toPixels(store::drawingRows[static_cast<size_t>(r + 1)].x,
                                        store::drawingRows[static_cast<size_t>(r + 1)].y);
        platform::tekening.pset(vb::CLng(p.x), vb::CLng(p.y), white);
        return;
    }
    if (selRowTotal > fullDetailRows && !block) {
        for (int32_t k = 0; k <= points; ++k) {
            const store::Row& row = store::drawingRows[static_cast<size_t>(r + 1 + k)];
            const store::Row p = m.toPixels(row.x, row.y);
            platform::tekening.pset(vb::CLng(p.x), vb::CLng(p.y), white);
        }
        return;
    }
    store::segmentBuf.at(points);
    for (int32_t k = 0; k <= points; ++k) {
        const store::Row& row = store::drawingRows[static_cast<size_t>(r + 1 + k)];
        store::segmentBuf[k] = m.toPixels(row.x, row.y);
    }
    store::curType = code;
    store::curCount = static_cast<int16_t>(block ? 4 : points);
    // Follows the loop above because the corners must already be in the buffer.
    if (block) loadTextBlockPreview(m, r);
    int16_t colour = previewColourCode;
    render::drawBufferedSegment(colour);
}

// Sets XOR drawing and view mode 0 for the whole walk and puts both back afterwards, also when
// drawing throws; otherwise later painting would go on inverting pixels.
void drawPreview(const DragMap& m) {
    platform::Canvas& canvas = platform::tekening;
    const int16_t keptDrawMode = canvas.drawMode;
    const int16_t keptViewMode = render::viewMode;
    canvas.drawMode = platform::drawModeXorPen;
    render::viewMode = 0;
    try {
        for (int32_t j = 0; j < aantalfiguren; ++j) {
            const SelectionEntry& entry = selectionEntryAt(j);
            const int32_t end = vb::CLng(entry.endRow);
            store::curRow = vb::CLng(entry.startRow);
            // The cursor becomes 0 when no further marker is found, which ends the walk like
            // reaching the figure's end row.
            while (store::curRow != 0 && store::curRow < end) {
                const store::Row marker = store::rowAt(store::curRow);
                if (!store::isMarker(marker)) break;
                const int16_t code = store::markerCode(marker);
                const int16_t count = store::markerCount(marker);
                previewSegment(m, store::curRow, code, count);
                // A marker with count n is followed by n + 1 point rows: with the marker at 20 and
                // count 1, the points are 21 and 22 and the search goes on at 23.
                store::curRow = store::curRow + count + 2;
                store::advanceToNextMarker();
            }
        }
        if (oneTextSelected == -1 && oneTextArcAngle != 0.0f && aantalfiguren > 0) drawArcGuide(m);
    } catch (...) {
        canvas.drawMode = keptDrawMode;
        render::viewMode = keptViewMode;
        throw;
    }
    canvas.drawMode = keptDrawMode;
    render::viewMode = keptViewMode;
}

} // namespace

void drawScaleDragPreview(int16_t handle, int16_t ctrlFlag, float dx, float dy) {
    drawPreview(dragMapOf(handle, ctrlFlag, dx, dy));
}

void drawRotateDragPreview(float centreX, float centreY, float angle) {
    DragMap m;
    // The translation flag stays true, so texts get mirror code 1000 and their line pitch is not
    // scaled.
    m.turning = true;
    m.cx = centreX;
    m.cy = centreY;
    m.angle = angle;
    drawPreview(m);
}

} // namespace edit
