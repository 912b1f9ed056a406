// Importing an HPGL or Pacer plot file: every pen-down path becomes polyline segments (-2) of at
// most 196 points, from the row after the drawing (a new drawing: row 7), at 40 plotter units to
// the millimetre. A new drawing (files::addToDrawing 0) puts plotter (0, 0) on (1, 1); added at
// the placement, the file takes its true size (importScale 0) or is scaled afterwards to the
// width (importScale > 0) or height (< 0) asked for. Each pen-down move is drawn on the canvas
// as it is read; Esc, tested after each written segment, stops the import and keeps what was
// written, as does the row capacity. A segment the drawing cannot place at the import's scale
// (store::placeFigure) is left out and counted as too far off to place. Run-time errors are shown
// and skipped; 53, 9 and the twelfth end the import.
#pragma once

#include <string>

namespace cad {

void importHpgl(const std::string& path);

} // namespace cad
