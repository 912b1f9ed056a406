// Writing what the drawing tools produced into the drawing: the box, circle, ellipse of arcs and
// Bezier ellipse spanned by the rubber band, and the new-line tool's lines, at the end of the
// drawing or directly behind or in front of the line a new line continues.
#pragma once

#include <cstdint>

namespace pointedit {

// The shapes (corners in canvas pixels, in any order): 1 a box, one -2 polyline of 5 points; 2
// a circle (one 3-point arc) when the sides are exactly equal, else an ellipse of two 4-point
// arcs (3 asks for the ellipse whatever the sides); 4 a Bezier ellipse of four 5-point quarters.
// Each shape runs counter-clockwise on the screen from its lowest or left point, and pushes its
// own undo state captioned with its edit-menu item.
// The lines (the corners are not read): the line in segmentBuf, in canvas pixels (a 2-point line
// becomes a polyline, an arc of 3 or 4 points gets its point 1 on the midpoint the renderer
// draws); mode 10 at the end of the drawing, 101 directly behind the line lastLineRow names, 102
// directly in front of it. 1000 more keeps joinLineRow: the line's end that meets one of that
// line's ends (within 0.001 in x) takes its coordinates. Behind, in front or joined, the figure
// is re-linked and the command label shows the row.
// Written: lastLineRow, curRow and selection entry 0 name the last segment written, the rows are
// recounted, the work area fitted and the new segments drawn (the whole canvas when the drawing
// had to be shifted). Refused, with nothing written and no undo state left behind: an unknown
// mode, and a shape or line whose rows do not all fit (the capacity warning). joinLineRow is 0
// afterwards either way.
bool createShape(int16_t mode, float x1, float y1, float x2, float y2);

} // namespace pointedit
