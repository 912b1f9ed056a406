// Small tools that work straight on the canvas pixels: the magnifier, the previews that follow
// the mouse while a new shape is dragged, the two-colour box of the panel display and the import
// previews, and erasing a rectangle to white.
#pragma once

#include <cstdint>

namespace render {

// The magnifier's scale: each source pixel becomes a block of this many pixels a side.
constexpr int32_t magnifierScale = 5;
// The largest number of source pixels a side of the dragged rectangle adds to its first one.
constexpr int32_t magnifierSpan = 50;

// One preview frame of a shape being dragged between (x1, y1) and (x2, y2), canvas pixels:
// mode 1 the box, 2 the box with the circle or ellipse of arcs inside it, 4 the box with the
// Bezier ellipse; any other mode draws nothing. The box takes the colour of the kind, the
// curves colour code -7. The curves are built in segmentBuf, which keeps the last one.
void drawShapeDragPreview(int16_t mode, float x1, float y1, float x2, float y2, int16_t kind);

// The box from (x1, y1) to (x2, y2) outlined in the outline colour of outerCode, and the box one
// pixel inside it filled in the fill colour of innerCode.
void drawTwoColourRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t outerCode, int16_t innerCode);

// Paints the rectangle between (x1, y1) and (x2, y2) white, in drawing units (x1 <= x2,
// y1 <= y2; note the order of the arguments).
void eraseRectangleBetween(float x1, float x2, float y1, float y2);

// Paints columns x1..x2 of rows y1..y2 white (canvas pixels, y1 the top edge), one polyline a
// row, clamped to the canvas on the left and top and 5 pixels inside its right and bottom
// edges. The pen colour and pen mode are put back; the canvas is refreshed.
void eraseScreenRect(float x1, float x2, float y1, float y2);

} // namespace render
