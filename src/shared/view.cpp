/*
 * Holds the current view as shared variables that both conversions read, so a changed zoom or
 * offset counts from the next conversion on. setIdentityView and restoreView must be paired, or
 * the canvas keeps the identity view.
 */
#include "shared/view.h"

namespace render {

float zoom = 1.0f;
float offX = 0.0f;
float offY = 0.0f;
int16_t canvasWidth = 640;
int16_t canvasHeight = 480;
int16_t viewMode = 0;
int16_t lastCanvasHeight = 0;
float fittedViewZoom = 0.0f, fittedViewOffX = 0.0f, fittedViewOffY = 0.0f;
bool fittedViewKnown = false;

void rememberFittedView() {
    fittedViewZoom = zoom;
    fittedViewOffX = offX;
    fittedViewOffY = offY;
    fittedViewKnown = true;
}

bool viewStandsAsFitted() {
    // Exact float comparison works because the fitted values are plain copies; the slightest move
    // makes it false.
    return fittedViewKnown && zoom == fittedViewZoom && offX == fittedViewOffX && offY == fittedViewOffY;
}

void resetView() {
    zoom = 1.0f;
    offX = 0.0f;
    offY = 0.0f;
    canvasWidth = 640;
    canvasHeight = 480;
    viewMode = 0;
    lastCanvasHeight = 0;
    fittedViewZoom = fittedViewOffX = fittedViewOffY = 0.0f;
    fittedViewKnown = false;
}

void worldToScreen(float& x, float& y) {
    x = zoom * x + offX;
    y = offY - zoom * y;
}

void screenToWorld(float& x, float& y) {
    // The inverse of worldToScreen divides, so zoom must not be 0.
    x = (x - offX) / zoom;
    y = (offY - y) / zoom;
}

SavedView setIdentityView() {
    SavedView saved{zoom, offX, offY};
    zoom = 1.0f;
    offX = 0.0f;
    offY = 0.0f;
    return saved;
}

void restoreView(const SavedView& saved) {
    zoom = saved.zoom;
    offX = saved.offX;
    offY = saved.offY;
}

} // namespace render
