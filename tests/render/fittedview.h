// The view a fitted drawing leaves on an 800 x 600 canvas: zoom 1, the drawing's origin on the
// canvas's bottom-left corner, and the plate outline of 786 x 563 in rows 1 to 6.
#pragma once

#include "platform/canvas.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"

namespace qmtest {

inline void useFittedView() {
    platform::tekening.reset(800, 600);
    render::canvasWidth = 800;
    render::canvasHeight = 600;
    render::lastCanvasHeight = 600;
    render::zoom = 1;
    render::offX = 0;
    render::offY = 600;
    render::viewMode = 0;
    store::workAreaLength = 786;
    store::workAreaWidth = 563;
    layOutline(786, 563);
    store::recountUsedRows();
}

} // namespace qmtest
