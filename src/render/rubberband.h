// The two ways a tool takes a rectangle from the user on the canvas: dragging one corner of an
// existing rectangle (the bitmap overlay's frame, the work area) while the button stays down,
// and dragging a new window. Both leave the rectangle in windowRect for the tool that called
// them; the work-area shift also carries its amounts in it.
#pragma once

#include <cstdint>

namespace commands {

// Canvas pixels, x right, y down, as the drags leave it; the work-area shift puts its amounts
// in drawing units into x1 and y1.
struct WindowRect {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};
extern WindowRect windowRect;

void resetRubberBand();

// Drags the corner of windowRect (x1 left, y1 bottom, x2 right, y2 top edge) that mode names
// while the mouse button stays down, drawn as a white dotted outline with the XOR pen, its width
// and height in the display unit in selXlabel and selYlabel: 802 and 902 top-right, 803 and 903
// bottom-left, 804 and 904 top-left, 805 and 905 bottom-right. The 800s are the bitmap overlay's
// frame: it keeps the picture's width to height, its height following the width of the
// previous step, and 803 moves the frame whole. Other modes (801, 806, 807, 901) move nothing.
// A release ends it (also when Esc came in the same poll); Esc alone sets mode to 0. The canvas
// is left as it was, with its draw style and draw mode.
void rubberBandRect(int16_t& mode);

} // namespace commands
