#include "render/rulers.h"

#include "shared/windowsettings.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "shared/units.h"
#include "store/drawingrows.h"

#include <cmath>

namespace render {

float rulerOriginX = 0.0f, rulerOriginY = 0.0f;
int32_t rulerCursorMarkX = 0, rulerCursorMarkY = 0;
platform::Canvas xlineaalbox(640, 13);
platform::Canvas ylineaalbox(17, 480);
std::array<RulerLabel, rulerLabelLast + 1> xlineaallabel, ylineaallabel;

void resetRulers() {
    rulerOriginX = rulerOriginY = 0.0f;
    rulerCursorMarkX = rulerCursorMarkY = 0;
    xlineaalbox.reset(640, 13);
    ylineaalbox.reset(17, 480);
    xlineaallabel.fill(RulerLabel{});
    ylineaallabel.fill(RulerLabel{});
}

namespace {

constexpr int32_t black = platform::rgb(0, 0, 0);
constexpr int32_t blue = platform::rgb(0, 0, 255);

// The step between two ticks in display units and how many steps lie between labels (G) and
// between middle ticks (M), for a target step r.
struct Steps {
    double s;
    int32_t g;
    int32_t m;
};

Steps stepFor(double r) {
    // s runs through the powers of ten from 1000 down; a power of ten whose half still lies
    // above r is taken with labels every 5 steps.
    double s = 1000.0;
    for (;;) {
        if (s <= r) return {s, 10, 5};
        s /= 2.0;
        if (s < r) return {s * 2.0, 5, 20000};
        s /= 5.0;
    }
}

// i is a whole number and a multiple of n (negative multiples too).
bool wholeMultiple(double i, int32_t n) {
    return i / n == static_cast<double>(vb::intDivide(i, n));
}

// Pixel positions on the rulers are 32-bit: far from the plate at a high zoom the tick
// numbers pass the 16-bit range, and the rulers must still draw.
int32_t pixel(double v) {
    return vb::CLng(v);
}

void parkLabels(std::array<RulerLabel, rulerLabelLast + 1>& labels, size_t from, bool horizontal,
                int32_t beyond) {
    for (size_t k = from; k < labels.size(); ++k)
        (horizontal ? labels[k].left : labels[k].top) = beyond;
}

void finish() {
    xlineaalbox.drawMode = platform::drawModeXorPen;
    ylineaalbox.drawMode = platform::drawModeXorPen;
    rulerCursorMarkX = rulerCursorMarkY = 0;
    xlineaalbox.refresh();
}

// Rulers with nothing to show: every label out of sight.
void finishWithoutTicks(int32_t wc, int32_t hc) {
    parkLabels(xlineaallabel, 0, true, wc + 800);
    parkLabels(ylineaallabel, 0, false, hc + 800);
    finish();
}

} // namespace

void drawRulers() {
    if (commands::showRulers == 0) return;
    const int32_t wc = platform::tekening.width(), hc = platform::tekening.height();
    for (platform::Canvas* box : {&xlineaalbox, &ylineaalbox}) {
        box->clear();
        box->drawMode = platform::drawModeCopyPen;
        box->penColour = black;
    }

    const float unitCm = store::unitCm;
    const float factor = startup::displayUnitFactor;
    // The ruler values at the canvas's left and right edge, held as Singles.
    auto rulerValueAtX = [&](double x) {
        return static_cast<float>((x - offX - static_cast<double>(zoom) * rulerOriginX) * unitCm / zoom /
                                  factor);
    };
    const float left = rulerValueAtX(0.0), right = rulerValueAtX(canvasWidth);
    const double r = (static_cast<double>(right) - left) / 20.0;
    // A canvas without width (or a view without scale) has no step: the step search would
    // never end and the pixels per step would be 0.
    if (!(r > 0.0) || !std::isfinite(r)) {
        finishWithoutTicks(wc, hc);
        return;
    }

    Steps st = stepFor(r);
    double f = 1.0;
    if (factor == 2.54f && st.s < 0.2) f = 1.25;
    if (factor == 2.54f && st.s < 0.02) {
        st.g = static_cast<int32_t>(vb::roundHalfEven(st.g / 10.0));
        f *= 1.25;
    }
    if (st.g == 0) st.g = 1;
    const double px = st.s * zoom / unitCm * factor; // canvas pixels per step
    // Ticks closer than a pixel show nothing but would cost a loop as long as the view is wide
    // in steps (a damaged drawing's scale makes that billions).
    if (!(px * f >= 1.0)) {
        finishWithoutTicks(wc, hc);
        return;
    }

    // The x ruler.
    const double x0 = static_cast<double>(zoom) * rulerOriginX + offX; // canvas x of ruler value 0
    xlineaalbox.line(0, 0, 0, 16, black);
    double iFirst = pixel(-x0 / px - 1.0);
    if (f != 1.0) iFirst = pixel((iFirst - f) / f) * f;
    const double iLast = pixel((wc - x0) / px + 1.0);
    size_t j = 0;
    for (double i = iFirst; i <= iLast; i += f) {
        const double x = px * i + x0;
        const int32_t xp = pixel(x);
        if (wholeMultiple(i, st.g)) {
            xlineaallabel[j].caption = vb::strDouble(st.s * i);
            xlineaallabel[j].left = std::max(pixel(x - 8.0), -4);
            if (j < rulerLabelLast) ++j;
            xlineaalbox.line(xp, 0, xp, 16, blue);
        } else if (wholeMultiple(i, st.m)) {
            xlineaalbox.line(xp, 5, xp, 16, blue);
        } else {
            xlineaalbox.line(xp, 8, xp, 16, black);
        }
    }
    parkLabels(xlineaallabel, j, true, wc + 800);
    xlineaallabel[rulerLabelLast].caption = startup::unitName;
    xlineaallabel[rulerLabelLast].left = wc - 20;

    // The y ruler.
    const double y0 = offY - static_cast<double>(zoom) * rulerOriginY; // canvas y of ruler value 0
    ylineaalbox.line(0, 0, 20, 0, black);
    double iTop = pixel(y0 / px + 1.0);
    if (f != 1.0) iTop = pixel((iTop + f) / f) * f;
    const double iBottom = pixel((y0 - hc) / px - 1.0);
    size_t k = 0;
    for (double i = iTop; i >= iBottom; i -= f) {
        const double y = y0 - px * i;
        const int32_t yp = pixel(y);
        if (wholeMultiple(i, st.g)) {
            ylineaallabel[k].caption = vb::strDouble(st.s * i);
            ylineaallabel[k].left = -2;
            ylineaallabel[k].top = std::max(pixel(y - 11.0), -2);
            if (k < rulerLabelLast) ++k;
            ylineaalbox.line(5, yp, 20, yp, blue);
        } else if (wholeMultiple(i, st.m)) {
            ylineaalbox.line(9, yp, 20, yp, blue);
        } else {
            ylineaalbox.line(12, yp, 20, yp, black);
        }
    }
    parkLabels(ylineaallabel, k, false, hc + 800);
    ylineaallabel[rulerLabelLast].caption = " " + startup::unitName;
    ylineaallabel[rulerLabelLast].top = hc - 30;

    finish();
}

} // namespace render
