#include "commands/viewcommands.h"
#include "pointedit/shapedrag.h"
#include "render/canvastools.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "render/rubberband.h"
#include "shared/toolbarcontrols.h"
#include "shared/selection.h"
#include "shared/drawingname.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/textframes.h"
#include "store/workarea.h"
#include "store/textlines.h"

#include <algorithm>
#include <cmath>

namespace render {

SavedViewCommandView savedView;

void resetViewCommands() {
    savedView = SavedViewCommandView{};
}

namespace {

using commands::lastKeyCode;
using commands::mouseButton;
using commands::mouseX;
using commands::mouseY;

constexpr int16_t textPan = 39, textChooseCentre = 59, textZoomFactor = 60, textWindowZoom = 61,
                  textZoomRetreat = 62;
constexpr int16_t keyEnter = 13, keyEsc = 27;
constexpr int16_t zoomPointerPicture = 6;
constexpr double lowestZoom = 0.05, highestZoom = 3200.0;
constexpr double retreatStep = 0.9;
// The farthest a plate corner may lie from the canvas, in pixels; less with a TIF name.
constexpr double plateBound = 32000.0, plateBoundWithTif = 30000.0;
// Room beyond the plate's far corner when the whole plate is fitted, in drawing units; the
// origin then moves in from the canvas's lower-left edge by as many pixels.
constexpr float zoomAllAllowance = 6.0f;
// A fitted zoom outside these makes zoom all rescale the drawing first.
constexpr float rescaleAbove = 3.0f, rescaleBelow = 0.2f;
constexpr int idleWaitMilliseconds = 20;

// A point in drawing units that a command brings to the middle of the canvas.
struct Centre {
    double x = 0.0;
    double y = 0.0;
};

double halfWidth() {
    return canvasWidth / 2.0;
}
double halfHeight() {
    return canvasHeight / 2.0;
}

Centre canvasMiddle() {
    return {(halfWidth() - offX) / zoom, (offY - halfHeight()) / zoom};
}

Centre atPixel(double x, double y) {
    return {(x - offX) / zoom, (offY - y) / zoom};
}

float hundredths(double z) {
    return static_cast<float>(vb::roundHalfEven(z * 100.0) / 100.0);
}

// True when a corner of the plate outline (rows 2 to 6) lies beyond the bound under zoom z with
// the centre in the canvas's middle.
bool plateBeyondBound(const Centre& c, double z) {
    const double ox = -c.x * z + halfWidth(), oy = c.y * z + halfHeight();
    const double bound = files::tifFileName.empty() ? plateBound : plateBoundWithTif;
    store::checkRowRange(2, 6);
    for (int32_t i = 2; i <= 6; ++i) {
        const store::Row& r = store::drawingRows[static_cast<size_t>(i)];
        const double x = ox + z * r.x, y = oy - z * r.y;
        if (!(std::fabs(x) <= bound && std::fabs(y) <= bound)) return true;
    }
    return false;
}

// The zoom brought into range, then lowered by steps until the plate fits the bound; the
// centre comes to the middle of the canvas and the canvas is redrawn.
void zoomCheck(const Centre& c) {
    double z = zoom;
    if (z > highestZoom) z = highestZoom;
    if (z < lowestZoom) z = lowestZoom;
    z = hundredths(z);
    bool beeped = false;
    while (plateBeyondBound(c, z)) {
        commands::showMessage(textZoomRetreat, "");
        if (!beeped) platform::beep();
        beeped = true;
        // At the lowest zoom a step rounds back to the same hundredths: the view stays there.
        const double lower = hundredths(z * retreatStep);
        if (!(lower < z)) break;
        z = lower;
    }
    zoom = static_cast<float>(z);
    snapZoomToBitmapScale();
    offX = static_cast<float>(-c.x * zoom + halfWidth());
    offY = static_cast<float>(c.y * zoom + halfHeight());
    redrawCanvas();
}

void zoomAll() {
    platform::Canvas& canvas = platform::tekening;
    if (store::workAreaLength == 0.0f) {
        zoom = 1.0f;
        offX = 2.0f;
        offY = static_cast<float>(canvas.height() - 5);
        lastCanvasHeight = vb::CInt(canvas.height());
        redrawCanvas();
        return;
    }
    const store::Row farCorner = store::rowAt(4);
    store::workAreaLength = farCorner.x + zoomAllAllowance;
    store::workAreaWidth = farCorner.y + zoomAllAllowance;
    zoomToFit();
    store::workAreaLength = farCorner.x;
    store::workAreaWidth = farCorner.y;
    if (zoom > rescaleAbove || zoom < rescaleBelow) {
        normaliseDrawingScale();
        zoomToFit();
    }
    offX += zoomAllAllowance;
    offY -= zoomAllAllowance;
    redrawCanvas();
}

// Code 2.
void zoomByTypedFactor() {
    commands::showMessage(textChooseCentre, "");
    Centre c = canvasMiddle();
    {
        const commands::CanvasPointerKept pointer;
        commands::tekeningPointer = commands::CanvasPointer::custom;
        commands::tekeningPointerPicture = zoomPointerPicture;
        commands::showMainWindowState();
        for (;;) {
            commands::pollInput(0);
            if (mouseButton == 1) {
                c = atPixel(mouseX, mouseY);
                // Released before the question, so that the release cannot go astray while the
                // dialog holds the window.
                commands::waitMouseUp();
                break;
            }
            if (lastKeyCode == keyEnter) break;
            if (lastKeyCode == keyEsc) return;
            platform::waitForInput(idleWaitMilliseconds);
        }
    }
    commands::setCommandText("");
    std::string value = "      ", unused;
    const int16_t answer = startup::showUserMessage(startup::languageText(textZoomFactor),
                                                    startup::messageTypedValue, "", value, unused, 1);
    const double factor = answer == startup::answerValueGiven ? vb::val(value) : 0.0;
    if (factor > 0.0) {
        // Beyond the highest zoom the check cuts it anyway; so no factor overflows the rounding.
        const double z = std::min(static_cast<double>(zoom) * factor, 2.0 * highestZoom);
        zoom = hundredths(z);
    }
    zoomCheck(c);
}

// Code 4.
void windowZoom() {
    commands::showMessage(textWindowZoom, "");
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    commands::getDragRect(10, x1, y1, x2, y2);
    if (x1 == 0.0f && y1 == 0.0f) return;
    const double dx = std::max(1.0, static_cast<double>(x2) - x1);
    const double dy = std::max(1.0, static_cast<double>(y2) - y1);
    const Centre c = atPixel(vb::roundHalfEven(x1 + dx / 2.0), vb::roundHalfEven(y1 + dy / 2.0));
    const double f = std::min((canvasWidth - 22.0) / dx, (canvasHeight - 30.0) / dy);
    zoom = static_cast<float>(std::min(zoom * f, 2.0 * highestZoom));
    zoomCheck(c);
}

// Code 7: the canvas follows the mouse while the button is held; the drawing moves by the
// dragged distance when it is released.
void pan() {
    commands::waitMouseUp();
    commands::topPictures[8].visible = true;
    const commands::CanvasPointerKept pointer;
    commands::tekeningPointer = commands::CanvasPointer::fourWay;
    commands::showMessage(textPan, "");
    commands::showMainWindowState();
    for (;;) {
        commands::pollInput(1);
        if (lastKeyCode == keyEsc || mouseButton == commands::clickOutsideCanvas) return;
        if (mouseButton == 1) break;
        platform::waitForInput(idleWaitMilliseconds);
    }
    const int16_t sx = mouseX, sy = mouseY;
    commands::ControlState& place = commands::tekeningPlace;
    const int32_t left = place.left, top = place.top;
    commands::showMessage(textPan, "");
    int16_t lastX = sx, lastY = sy;
    const auto putCanvasBack = [&] {
        place.left = left;
        place.top = top;
        commands::showMainWindowState();
    };
    for (;;) {
        commands::pollInput(0);
        if (lastKeyCode == keyEsc) {
            putCanvasBack();
            return;
        }
        if (mouseButton == 0) break;
        if (mouseX != lastX || mouseY != lastY) {
            place.left = left + mouseX - sx;
            place.top = top + mouseY - sy;
            commands::showMainWindowState();
            commands::cursorOp(3);
            lastX = mouseX;
            lastY = mouseY;
        } else {
            platform::waitForInput(idleWaitMilliseconds);
        }
    }
    const int16_t ex = mouseX, ey = mouseY;
    putCanvasBack();
    const Centre c{(halfWidth() - offX + sx - ex) / zoom, (offY - halfHeight() + ey - sy) / zoom};
    zoomCheck(c);
}

} // namespace

void viewCommand(int16_t code) {
    if (code == 5) {
        if (savedView.zoom > 0.001f) {
            std::swap(offX, savedView.offX);
            std::swap(offY, savedView.offY);
            std::swap(zoom, savedView.zoom);
            redrawCanvas();
        }
    } else {
        savedView = {offX, offY, zoom};
        switch (code) {
        case 1:
            zoomAll();
            break;
        case 2:
            zoomByTypedFactor();
            break;
        case 4:
            windowZoom();
            break;
        case 6: {
            const Centre c = canvasMiddle();
            zoom *= 0.5f;
            zoomCheck(c);
            break;
        }
        case 7:
            pan();
            break;
        default:
            break;
        }
    }
    lastKeyCode = 0;
    commands::setCommandText("");
}

} // namespace render

namespace render {

namespace {

constexpr int16_t modeProportionalBox = 10;
constexpr int32_t magnifierRefreshColumns = 10;

// How many source pixels past the first one a side samples: the dragged length, at most the
// magnifier's span and at most what leaves the enlarged block, and its source, on the canvas.
int32_t sampledSpan(float length, int32_t fromEdge, int32_t canvasSize) {
    const int32_t fitsEnlarged = canvasSize / magnifierScale - 1;
    return std::min({vb::CLng(length), magnifierSpan, fitsEnlarged, fromEdge});
}

} // namespace

void magnifyScreenRect() {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    commands::getDragRect(modeProportionalBox, x1, y1, x2, y2);
    if (x1 == 0.0f && y1 == 0.0f) return;

    platform::Canvas& c = platform::tekening;
    const int32_t W = c.width(), H = c.height();
    // The source's lower-right pixel, on the canvas; the sample reaches no further left or up
    // than the canvas's edge.
    const int32_t sx = std::min(vb::CLng(x2), W - 1), sy = std::min(vb::CLng(y2), H - 1);
    const int32_t dx = sampledSpan(x2 - x1, sx, W), dy = sampledSpan(y2 - y1, sy, H);
    for (int32_t col = 0; col <= dx; ++col) {
        for (int32_t row = 0; row <= dy; ++row) {
            const int32_t colour = c.getPixel(sx - col, sy - row);
            const int32_t bx = W - 1 - magnifierScale * col, by = H - 1 - magnifierScale * row;
            for (int32_t j = 0; j < magnifierScale; ++j)
                for (int32_t k = 0; k < magnifierScale; ++k)
                    c.setPixel(bx - j, by - k, colour);
        }
        if (col % magnifierRefreshColumns == 0) c.refresh();
    }
    c.refresh();
}

} // namespace render
