// The DesignCAD text export: the drawing as a 2D text file of line, curve, arc and marker-text
// elements, and the overlay drawing in a second file beside it.
#pragma once

#include "files/drawingfile.h"

#include <string>

namespace files {

// Writes the drawing to path and, when the overlay holds more than 8 rows, the overlay to path
// with "lin" in place of its last three characters (an older overlay file is removed when the
// overlay holds nothing). Coordinates are drawing units times the zoom that fits the plate on
// the canvas. Polylines become line elements, smooth curves curve elements, arcs and Beziers
// centre-point arcs; a small text "!" before a multi-arc's curve and "." after a four-point arc
// or a Bezier keep what the element alone would lose. Texts and other blocks are not exported.
// The canvas shows each segment as it is written. Each file is built whole and then put in
// place; run-time errors are reported on the way, the third ends the export, and only files
// put in place are reported with the time taken. A drawing of no more than its outline with an
// empty overlay writes nothing and shows nothing.
DrawingWriteResult writeDc2(const std::string& path);

} // namespace files
