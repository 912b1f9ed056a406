// The benchmark drawing with every figure selected, for the benchmarks of the selection tools.
#pragma once

#include "shared/selection.h"
#include "render/selectiontotals.h"
#include "shared/view.h"
#include "store/drawingrows.h"

#include "benchprogram.h"
#include "fulldrawing.h"

#include <cstdint>

// The benchmark drawing up to lastRow, every figure selected (a box record is not an entry of
// its own); the view shows the plate on a 1920 x 1080 canvas.
inline void selectFullDrawing(int32_t lastRow) {
    startBenchProgram(1920, 1080);
    layFullDrawing(lastRow);
    render::zoom = 1.5f;
    render::offX = 20;
    render::offY = 1000;
    int16_t n = 0;
    for (int32_t r = store::firstFigureRow; r < store::MAXPOINTER;) {
        const store::Row& m = store::drawingRows[static_cast<size_t>(r)];
        if (!store::isMarker(m)) {
            ++r;
            continue;
        }
        const int32_t rows = store::markerCount(m) + 1;
        if (store::markerCode(m) != store::figureBoxCode)
            edit::selectionList[static_cast<size_t>(n++)] = {static_cast<float>(r), static_cast<float>(r + rows)};
        r += rows + 1;
    }
    edit::aantalfiguren = n;
    edit::selektet = 1;
    edit::recomputeSelectionTotals();
}
