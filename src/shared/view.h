// The view transform between drawing units and canvas pixels, the canvas size and the view
// mode. canvas x = zoom * x + offX; canvas y = offY - zoom * y (drawing y grows upward).
#pragma once

#include <cstdint>

namespace render {

extern float zoom;          // canvas pixels per drawing unit (0.05 .. 3200)
extern float offX, offY;    // canvas position of the drawing origin
extern int16_t canvasWidth;  // pixels; 640 at start
extern int16_t canvasHeight; // pixels; 480 at start
// 0 normal, 1 wire-frame (XOR pen), 2 and 3 while the plot job traces and draws, 10 colour view.
extern int16_t viewMode;
// The canvas height at the last fit or redraw: a redraw shifts offY by the change since then, so
// the drawing keeps its place on the canvas's bottom edge.
extern int16_t lastCanvasHeight;

// The view the last fit of the whole plate left (zoom and offsets), to tell whether the user
// has zoomed, panned or scrolled since: a fit records it, a view that differs has been moved.
extern float fittedViewZoom, fittedViewOffX, fittedViewOffY;
extern bool fittedViewKnown;
void rememberFittedView();
bool viewStandsAsFitted();

void resetView();

// Drawing units to canvas pixels and back, in place; results stay fractional.
void worldToScreen(float& x, float& y);
void screenToWorld(float& x, float& y);

// The identity view (zoom 1, offsets 0) that tracing for the plotter or for point capture swaps
// in around the path walker; restoreView puts the saved one back.
struct SavedView {
    float zoom, offX, offY;
};
SavedView setIdentityView();
void restoreView(const SavedView& saved);

} // namespace render
