// The full redraw of the canvas from the drawing store: material frame, bitmap overlay, overlay
// layer, plate outline and drawing, with the scroll bars set from the view, progress in the
// status row, Esc to stop, and recovery from run-time errors.
#pragma once

#include <cstdint>

namespace render {

extern int32_t redrawCanvasCalls; // calls since the last reset, deferred ones included
// True while a redraw runs; a redraw asked for meanwhile (from a handler that runs while the
// redraw pumps events) sets redrawRequested and runs when the running one ends.
extern bool redrawRunning;
extern bool redrawRequested;

void resetRedraw();

// Rebuilds the whole picture of the canvas. Run-time errors inside are caught: an overflow
// resets the zoom to 1 and the redraw starts again; after the fifth error, or when memory runs
// out, it stops with a message and keeps the drawing as it is.
void redrawCanvas();

// Empties the canvas and shows it at once.
void clearCanvas();

} // namespace render
