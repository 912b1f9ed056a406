// The sheet header of a DesignCAD or VinylCAD file: the mapping from file units to drawing units
// that every element of the import uses and, for a new drawing, the sheet as the plate (fitted
// to about 800 x 600 units, framed) with the file's unit.
#pragma once

#include "import/cad/designcadelement.h"

namespace cad {

// Reads the header line (origin x and y, length, width of the sheet) from in, which stands at
// the file's start. Afterwards files::importScale is the factor s of drawing units per file
// unit and a file point (X, Y) maps to (X * s - offsetX, Y * s - offsetY).
// Added to the drawing (files::addToDrawing not 0): s makes the sheet as long (importScale > 0)
// or as wide (< 0) as the placement asks, or 1; the sheet's origin lands on the placement
// offsets; nothing else changes but the work-area size, which the importer puts back.
// A new drawing: the file is looked through up to its first drawing element for unit elements
// (40, 41: store::unitCm) and for a sheet frame drawn as its first polyline. With such a frame
// the sheet fills the fit and the element loop reads the frame as the outline (curRow stays);
// without one the sheet is reduced by 2% and framed by a new outline in rows curRow + 1 to
// curRow + 6 with its origin on (4, 4), curRow ending on its last row. The zoom is fitted, the
// canvas cleared and the frame drawn. A unit that would make the plate longer than 2000 cm or
// wider than 20000 cm is divided by 10.
// A sheet that describes no drawing (a length or width not above 0, or one so large that the
// fit, or the size asked for when added, would shrink the figures below what the drawing holds,
// store::fitShrinksTheFigures) is replaced by the sheet of the figures, from the origin (or their
// lowest point) to their farthest point; the file is looked through for them as far as it takes
// to tell, and in stands after the header line again. Added at its true size the sheet's size
// does not matter. A value beyond the Single range raises 6. An offset beyond the Single's range
// (an origin far off) is kept as it is: the elements lie too far off to place.
void scanDesignCadHeader(DesignCadInput& in, double& offsetX, double& offsetY);

} // namespace cad
