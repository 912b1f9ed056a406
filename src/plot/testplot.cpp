#include "plot/testplot.h"

#include "platform/vbrules.h"
#include "plot/plotoutput.h"
#include "render/pens.h"
#include "render/view.h"
#include "store/drawingrows.h"

#include <cmath>

namespace plot {

int16_t testPlotPlacing = 0;
int16_t testPlotX = 0, testPlotY = 0;
int32_t testplotformFocusCalls = 0;

void resetTestPlot() {
    testPlotPlacing = 0;
    testPlotX = testPlotY = 0;
    testplotformFocusCalls = 0;
}

namespace {

bool outputHasOutline() {
    return DISKPLOT == 0 || DISKPLOT == 25 || DISKPLOT == 26;
}

struct Pixel {
    int16_t x, y;
};

Pixel onCanvas(double x, double y) {
    return {vb::CInt(x * render::zoom + render::offX), vb::CInt(render::offY - y * render::zoom)};
}

void lineBetween(Pixel a, Pixel b, int16_t kind) {
    render::drawCanvasLine(a.x, a.y, b.x, b.y, kind);
}

} // namespace

void plotTestPlot(int16_t mode) {
    if (!outputHasOutline()) return;
    const float m = 1.0f / store::unitCm / 10; // one millimetre in drawing units
    const double X = testPlotX, Y = testPlotY;

    const Pixel corners[] = {onCanvas(X, Y), onCanvas(X, Y + 10 * m), onCanvas(X + 10 * m, Y + 10 * m),
                             onCanvas(X + 10 * m, Y)};
    for (int i = 0; i < 4; ++i)
        lineBetween(corners[i], corners[(i + 1) % 4], mode);

    // The circle of 8 mm as a polygon of 16 sides from its leftmost point.
    const Pixel start = onCanvas(X + m, Y + 5 * m);
    render::drawCanvasPoint(start.x, start.y, mode);
    const Pixel centre = onCanvas(X + 5 * m, Y + 5 * m);
    const double r = 4 * m * render::zoom;
    Pixel from = start;
    for (int i = 1; i <= 15; ++i) {
        const double a = 3.14 + 6.28 * i / 16;
        const Pixel to{vb::CInt(centre.x + r * std::cos(a)), vb::CInt(centre.y + r * std::sin(a))};
        lineBetween(from, to, mode);
        from = to;
    }
    lineBetween(from, start, mode);

    lineBetween(onCanvas(X - 3 * m, Y + 5 * m), onCanvas(X + 13 * m, Y + 5 * m), mode);
    lineBetween(onCanvas(X + 5 * m, Y - 3 * m), onCanvas(X + 5 * m, Y + 13 * m), mode);
}

void testplotform_SetFocus() {
    ++testplotformFocusCalls;
}

} // namespace plot
