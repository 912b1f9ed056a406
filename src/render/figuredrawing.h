// Figure drawing: whole figures and the selection drawn and erased on the canvas the way each
// view mode shows them (outlines, XOR wire-frame, painted fills), and the sense in which a
// figure winds.
#pragma once

#include <cstdint>

namespace render {

// Draws the figure figStart..figEnd: in colour view a figure with a fill colour (not a text) as
// a painted shape, else segment by segment in its own colours, with the wire-frame batches
// drawn once at the end. Changes curRow, curType, curCount, segmentBuf, the pen and the box
// variables.
void drawFigure();
// Takes the figure away: background colour in normal view, drawn again with the XOR pen in
// wire-frame view, painted white in colour view (leaving figureFillColour, fillColour and
// borderColour white).
void eraseFigure();

// Every selected figure, refreshing the canvas after each text figure, after figures 0, 50,
// 100 ... and once at the end; figStart and figEnd are left on the last one.
void drawSelection();
void eraseSelection();

// The total turning of the figure figStart..figEnd in radians, rounded: +6 for a figure that
// winds once clockwise as seen, -6 anticlockwise. Reads drawingRows in drawing units; changes
// curRow, curType, curCount and the edge directions.
void computeFigureTurningAngle(int16_t& turning);

} // namespace render
