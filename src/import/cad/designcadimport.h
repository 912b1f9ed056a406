// Importing a DesignCAD (.DC2) or VinylCAD (.DRW) text file, both read alike: as a new drawing
// whose plate is the file's sheet, or added behind the drawing at the placement
// (files::addToDrawing, importScale, importOffsetX and importOffsetY).
#pragma once

#include <string>

namespace cad {

// Reads the sheet header, then the elements one by one: line elements become polylines (or
// two-point polylines in pairs mode) and curve elements smooth curves, each drawn as it is
// stored; unit, name-list, layer and other known elements are read past; an element the
// import does not know is skipped after the user is asked (Esc ends the import). Every 500 rows
// the canvas and the point count are refreshed; Esc and the row capacity end the import early
// and keep what was stored. An element the drawing cannot place (store::placeFigure) is left out
// and counted as too far off to place. Run-time errors are shown; the element being read is
// dropped and the next one read, and a file that ends inside an element ends the import. Ends
// with the closing message, the fitted work area and the redraw; a new drawing takes the file's
// base name and enters the recent files with type 4.
void importDesignCad(const std::string& path);

} // namespace cad
