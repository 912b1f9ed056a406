// The pens of the drawing: the pen colour by view mode and colour code, the colour by line kind
// with the small kind-coloured point and line calls, the red marker, and the colour the canvas
// really stores for a colour.
#pragma once

#include <cstdint>

namespace render {

// The window-text colour of the colour tables: a fixed black.
constexpr int32_t windowTextColour = 0;

// Handle lines of Beziers and arcs in wire-frame and plot views; set with the pen of -103, -104.
extern int32_t handleColour;
// The colour the last penColourForKind chose.
extern int32_t kindColour;
// The flood fill's paint colour and its second stop colour (-1: none).
extern int32_t fillColour;
extern int32_t borderColour;

void resetPens();

// Sets the canvas pen colour for the colour code in the current viewMode (and handleColour for
// -103 and -104 where the view shows handles). Colour codes: segment type - 100 a figure's own
// colour, 1 highlight, 10 overlay layer, 66 light grey, 77 middle grey, -110 the edited line,
// -1 and -7 erase, -900 fill colour, -999 border colour; any other the view's default.
void selectDrawColour(int16_t code);
// Sets kindColour for a line kind.
void penColourForKind(int16_t kind);

// Kind-coloured calls on whole canvas pixels; the canvas pen colour stays as it is. Each leaves
// the canvas's current position on its end point.
void drawCanvasPoint(int16_t x, int16_t y, int16_t kind);
void drawCanvasLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t kind);
// From the current position in the current kindColour.
void drawCanvasLineTo(int16_t x, int16_t y);
void drawCanvasLineToInKind(int16_t x, int16_t y, int16_t kind);

// A red filled circle of radius 3 pixels on the point (drawing units); none for a point too far
// off the canvas for its pixels.
void drawMarker(float x, float y);

// Replaces the colour by the one the canvas stores for it, probing pixel (10, 10) and putting
// it back.
void nearestCanvasColour(int32_t& colour);

} // namespace render
