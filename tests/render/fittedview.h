// Views tests put on the canvas: the one a fitted drawing leaves on an 800 x 600 canvas (zoom 1,
// the drawing's origin on the canvas's bottom-left corner, the plate outline of 786 x 563 in rows
// 1 to 6), and a close look at the start of a long segment.
#pragma once

#include "platform/canvas.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"

#include <cstdint>

namespace qmtest {

// A blank canvas of width x height pixels at the zoom, with drawing point (0, 0) on pixel
// (offX, offY).
inline void useCanvasView(int16_t width, int16_t height, float zoom, float offX, float offY) {
    platform::tekening.reset(width, height);
    render::canvasWidth = width;
    render::canvasHeight = height;
    render::zoom = zoom;
    render::offX = offX;
    render::offY = offY;
}

inline void useFittedView() {
    useCanvasView(800, 600, 1, 0, 600);
    render::lastCanvasHeight = 600;
    render::viewMode = 0;
    store::workAreaLength = 786;
    store::workAreaWidth = 563;
    layOutline(786, 563);
    store::recountUsedRows();
}

// A 320 x 240 canvas at zoom 4 that shows the start of a segment from (1, 1) along the x axis.
inline void showFarSegmentStart() {
    useCanvasView(320, 240, 4.0f, 20.0f, 200.0f);
}

} // namespace qmtest
