// Fitting the view to the plate: the zoom that shows the whole work area on the canvas with its
// origin at the lower left, and the snap that gives a loaded bitmap overlay whole canvas pixels
// per picture pixel.
#pragma once

namespace render {

// Sets zoom (cut to hundredths, at least 0.05), offX 2, offY canvas height - 5 and
// lastCanvasHeight from the canvas's own size and workAreaLength / workAreaWidth, and remembers
// the view as the fitted one (view.h). A plate of length or width 0 raises error 11.
void zoomToFit();

// With a bitmap overlay loaded: above 1.9 canvas pixels per picture pixel the zoom is cut to a
// whole number of them; above 10 it is rounded to a multiple of ten, at most 240.
void snapZoomToBitmapScale();

} // namespace render
