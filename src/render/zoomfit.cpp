/*
 * Derives the zoom and offsets that show the whole plate, then lets the overlay's scale adjust
 * that zoom. The offsets do not depend on the zoom, so the snap can come before them; the view is
 * remembered last, once its values are final.
 */
#include "render/zoomfit.h"

#include "platform/canvas.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "shared/view.h"
#include "store/workarea.h"

namespace render {

namespace {

// The zoom cut (not rounded) to hundredths.
double fittedZoom(double pixels, float length) {
    if (length == 0.0f) platform::raiseError(platform::errDivisionByZero);
    // 810 pixels over a length of 300 give 266.67, cut to 266, so a zoom of 2.66.
    return vb::Fix((pixels - 10.0) / length * 100.0) / 100.0;
}

} // namespace

void zoomToFit() {
    const int32_t wc = platform::tekening.width(), hc = platform::tekening.height();
    double z = fittedZoom(wc, store::workAreaLength);
    const double z2 = fittedZoom(hc, store::workAreaWidth);
    if (z2 < z) z = z2;
    if (z < 0.05) z = 0.05;
    zoom = static_cast<float>(z);
    snapZoomToBitmapScale();
    offX = 2.0f;
    offY = static_cast<float>(hc - 5);
    lastCanvasHeight = vb::CInt(hc);
    rememberFittedView();
}

void snapZoomToBitmapScale() {
    if (bitmapPath.empty()) return;
    if (bitmapScale == 0.0f) platform::raiseError(platform::errDivisionByZero);
    const double r = static_cast<double>(zoom) / bitmapScale; // canvas pixels per picture pixel
    if (r > 1.9) {
        // Rounding and stepping back gives the whole number below: 2.7 becomes 3, then 2.
        double n = vb::roundHalfEven(r);
        if (n > r) n -= 1.0;
        zoom = static_cast<float>(n * bitmapScale);
    }
    if (r > 10.0) {
        if (r > 240.0) zoom = static_cast<float>(240.0 * bitmapScale);
        // Works on the zoom already cut, so 27.3 goes to 27, then 2.7, then 3, and ends at 30,
        // above the zoom that came in.
        const double m = vb::roundHalfEven(static_cast<double>(zoom) / bitmapScale / 10.0);
        zoom = static_cast<float>(10.0 * m * bitmapScale);
    }
}

} // namespace render
