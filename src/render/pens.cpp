/*
 * Picks colours in two separate ways. selectDrawColour looks a colour code up in the table for the
 * current viewMode and stores the result as the canvas pen; penColourForKind turns a line kind
 * into kindColour, which the small drawing calls pass along themselves, leaving the pen untouched.
 * Both results stay in force until the next choice, so the order of calls decides how later lines
 * look. The marker and the colour probe put back the canvas settings or the pixel they borrow.
 */
#include "render/pens.h"

#include "platform/canvas.h"
#include "platform/canvaspixel.h"
#include "platform/vbrules.h"
#include "shared/smallhelpers.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"

#include <cmath>

namespace render {

using platform::rgb;

int32_t handleColour = 0;
int32_t kindColour = 0;
int32_t fillColour = 0;
int32_t borderColour = 0;

void resetPens() {
    handleColour = 0;
    kindColour = 0;
    fillColour = 0;
    borderColour = 0;
}

namespace {

constexpr int32_t white = rgb(255, 255, 255);
constexpr int32_t black = rgb(0, 0, 0);

int32_t normalViewPen(int16_t code) {
    switch (code) {
    case -101:
        return rgb(0, 255, 0);
    case -102:
        return rgb(255, 0, 0);
    case -103:
        return rgb(0, 100, 255);
    case -104:
        return rgb(0, 212, 255);
    case -120:
        return black;
    case 1:
        return rgb(0, 0, 255);
    case 10:
        return rgb(0, 0, 180);
    case 66:
        return rgb(220, 220, 220);
    case 77:
        return rgb(100, 100, 100);
    case -1:
    case -7:
        return white;
    default:
        return windowTextColour;
    }
}

// The XOR pen shows the complement of its colour on the white canvas.
int32_t wireFrameViewPen(int16_t code) {
    switch (code) {
    case -101:
        // XOR on white turns (255, 0, 255) into (0, 255, 0), the green that normal view gives the
        // same code.
        return rgb(255, 0, 255);
    case -102:
        return rgb(0, 255, 255);
    case -103:
        // Set in passing for the handle lines; codes other than -103 and -104 leave the old value
        // standing, so choose the pen before drawing handles.
        handleColour = rgb(40, 40, 40);
        return rgb(255, 155, 0);
    case -104:
        handleColour = rgb(60, 60, 160);
        return rgb(255, 65, 0);
    case -110:
        // Depends on the loaded segment, so curType must be set before the pen is chosen: on
        // white, a smooth curve (-1) shows red and other types (200, 255, 0).
        return store::curType == -1 ? rgb(0, 255, 255) : rgb(55, 0, 255);
    case -120:
    case -1:
    case -7:
        return white;
    case 1:
        return rgb(255, 255, 0);
    case 10:
        return rgb(255, 255, 60);
    case 66:
        return rgb(220, 220, 220);
    default:
        return windowTextColour;
    }
}

// Views 2 and 3 differ only in the figure colours and the highlight.
int32_t plotViewPen(int16_t code, int32_t figure, int32_t highlight) {
    switch (code) {
    case -101:
    case -102:
    case -120:
        return figure;
    case -103:
    case -104:
        handleColour = rgb(40, 40, 40);
        return figure;
    case -1:
        return white;
    case 1:
        return highlight;
    case 10:
        return rgb(0, 0, 180);
    case 66:
        return rgb(220, 220, 220);
    default:
        return windowTextColour;
    }
}

// The one table that reads fillColour and borderColour, so both must be set before the pen is
// chosen. A value of -1 means no colour and cannot be painted, hence the black in its place.
int32_t colourViewPen(int16_t code) {
    switch (code) {
    case -1:
    case -7:
    case -120:
        return white;
    case -900:
        return fillColour == -1 ? black : fillColour;
    case -999:
        return borderColour == -1 ? black : borderColour;
    case 1:
        return rgb(0, 0, 255);
    case 10:
        return rgb(0, 0, 180);
    case 66:
        return rgb(220, 220, 220);
    default:
        return black;
    }
}

} // namespace

void selectDrawColour(int16_t code) {
    // Stays in force for a viewMode without a table, such as 4.
    int32_t pen = black;
    switch (viewMode) {
    case 0:
        pen = normalViewPen(code);
        break;
    case 1:
        pen = wireFrameViewPen(code);
        break;
    case 2:
        pen = plotViewPen(code, black, rgb(0, 0, 255));
        break;
    case 3:
        pen = plotViewPen(code, rgb(100, 100, 100), rgb(200, 200, 200));
        break;
    case 10:
        pen = colourViewPen(code);
        break;
    default:
        break;
    }
    platform::tekening.penColour = pen;
}

void penColourForKind(int16_t kind) {
    switch (kind) {
    case 1:
        kindColour = rgb(0, 0, 255);
        break;
    case 2:
        kindColour = rgb(125, 125, 125);
        break;
    case 7:
        kindColour = black;
        break;
    case -7:
        kindColour = white;
        break;
    case 10:
        kindColour = rgb(0, 0, 180);
        break;
    case 15:
        kindColour = white;
        break;
    case 20:
        kindColour = rgb(100, 100, 100);
        break;
    case 25:
        kindColour = rgb(0, 255, 0);
        break;
    case 31:
        kindColour = black;
        break;
    case 33:
        kindColour = rgb(255, 0, 0);
        break;
    default:
        // A negative kind without its own entry erases by drawing in the canvas background: -3
        // follows that colour, while -7 is a fixed white.
        kindColour = kind < 0 ? commands::canvasBackColour : windowTextColour;
        break;
    }
}

void drawCanvasPoint(int16_t x, int16_t y, int16_t kind) {
    penColourForKind(kind);
    platform::tekening.pset(x, y, kindColour);
}

void drawCanvasLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind) {
    penColourForKind(kind);
    platform::tekening.line(x1, y1, x2, y2, kindColour);
}

// Continues in the kind chosen last: after a line of kind 33 it draws red, and a drawMarker in
// between also leaves kindColour red.
void drawCanvasLineTo(int16_t x, int16_t y) {
    platform::tekening.lineTo(x, y, kindColour);
}

void drawCanvasLineToInKind(int16_t x, int16_t y, int16_t kind) {
    penColourForKind(kind);
    drawCanvasLineTo(x, y);
}

void drawMarker(float x, float y) {
    worldToScreen(x, y);
    // A mark far off the canvas, beyond its pixels, could not show.
    const auto inReach = [](float v) { return std::fabs(v) <= platform::canvasPixelReach; };
    // Testing for "not within reach" also drops a NaN, which fails the comparison, before CLng
    // would have to convert it.
    if (!inReach(x) || !inReach(y)) return;
    penColourForKind(33);
    platform::Canvas& c = platform::tekening;
    // The circle takes its fill from the canvas, so the caller's fill colour and style are kept
    // here and put back after it.
    const int32_t keptFill = c.fillColour;
    const int16_t keptStyle = c.fillStyle;
    c.fillColour = kindColour;
    c.fillStyle = platform::fillStyleSolid;
    c.circle(vb::CLng(x), vb::CLng(y), 3, kindColour);
    c.fillColour = keptFill;
    c.fillStyle = keptStyle;
}

void nearestCanvasColour(int32_t& colour) {
    platform::Canvas& c = platform::tekening;
    // A canvas too small for the probe would read back "no pixel" and lose the colour.
    if (c.width() <= 10 || c.height() <= 10) return;
    const int32_t kept = c.getPixel(10, 10);
    c.setPixel(10, 10, colour);
    const int32_t shown = c.getPixel(10, 10);
    // A canvas that stores coarser colours reads back a different value, and that one replaces the
    // caller's, so it matches what getPixel later returns for it.
    if (shown != colour) colour = shown;
    // Has to follow the second read, or the probe would return the old pixel instead of the stored
    // colour.
    c.setPixel(10, 10, kept);
}

} // namespace render
