/*
 * Keeps a log of frame calls, ends a selection by clearing its three counts, and finds which
 * corner handle lies under the mouse. The hit test converts corners from drawing units to canvas
 * pixels through the shared zoom and offsets, then compares them with the mouse position without
 * changing anything.
 */
#include "edit/selectionframe.h"

#include "commands/inputstate.h"
#include "edit/selection.h"
#include "platform/canvas.h"
#include "render/bitmapoverlay.h"
#include "render/view.h"
#include "store/drawingrows.h"

namespace edit {

std::vector<int16_t> drawSelectionFrameCalls;
int32_t selectionFrameUpdates = 0;

void resetSelectionFrame() {
    drawSelectionFrameCalls.clear();
    selectionFrameUpdates = 0;
}

void drawSelectionFrame(int16_t mode) {
    drawSelectionFrameCalls.push_back(mode);
}

void updateSelectionFrameAndLabels() {
    ++selectionFrameUpdates;
}

void endSelection() {
    // Runs before the counts go to 0, so a second call in a row records no frame.
    if (selektet > 0) drawSelectionFrame(0);
    selektet = 0;
    tekstgeselekteerd = 0;
    aantalfiguren = 0;
}

namespace {

// A handle at canvas (hx, hy) with half-size s is hit strictly inside the square around it.
bool hits(double hx, double hy, double s) {
    const double mx = commands::mouseX, my = commands::mouseY;
    return hx - s < mx && mx < hx + s && hy - s < my && my < hy + s;
}

double canvasX(double x) {
    return static_cast<double>(render::zoom) * x + render::offX;
}
// Canvas y grows downward, hence the minus: with zoom 2 and offY 100, y = 30 lands at 40.
double canvasY(double y) {
    return render::offY - static_cast<double>(render::zoom) * y;
}

} // namespace

int16_t hitTestSelectionFrame() {
    // The work area's corners at the outline rows: row 5 top-left, 4 top-right, 3 bottom-right,
    // 2 bottom-left.
    constexpr struct {
        int16_t code;
        int32_t row;
    } workAreaCorners[] = {{904, 5}, {902, 4}, {905, 3}, {903, 2}};
    // The first hit wins, so a work area corner hides a bitmap corner at the same spot.
    for (const auto& c : workAreaCorners) {
        const store::Row& r = store::rowAt(c.row);
        if (hits(canvasX(r.x), canvasY(r.y), 5)) return c.code;
    }
    // A zero scale must leave here, before it becomes a divisor below.
    if (render::bitmapPath.empty() || render::bitmapScale == 0) return 0;
    const double ox = render::bitmapOriginX, oy = render::bitmapOriginY;
    const double w = render::Masterpicture.width() / static_cast<double>(render::bitmapScale);
    const double h = render::Masterpicture.height() / static_cast<double>(render::bitmapScale);
    const struct {
        int16_t code;
        double x, y;
    } bitmapCorners[] = {{803, ox, oy}, {805, ox + w, oy}, {804, ox, oy + h}, {802, ox + w, oy + h}};
    for (const auto& c : bitmapCorners)
        if (hits(canvasX(c.x), canvasY(c.y), 7)) return c.code;
    return 0;
}

} // namespace edit
