// The overlay drawing and the bitmap overlay. The overlay is a second drawing kept beside the
// drawing (store::overlayRows) and drawn behind it in the overlay colour; its five commands swap,
// erase, append, fill and show or hide it. The bitmap overlay is a picture shown under the
// drawing as a tracing background: where it lies and how large its pixels are, and placing it by
// the handles of its frame.
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <string>

namespace render {

extern int16_t overlayVisible; // 1 while the overlay drawing is shown
extern std::string bitmapPath; // the picture's file, "" when no bitmap overlay is loaded
extern float bitmapScale;      // picture pixels per drawing unit
extern float bitmapOriginX;    // drawing units: the picture's lower-left corner
extern float bitmapOriginY;
extern float bitmapRotation; // radians; kept with the drawing, never applied on screen
// The loaded picture (the main window's hidden picture box); its size is the picture's size in
// pixels, 0 by 0 while none is loaded.
extern platform::Canvas Masterpicture;

void resetBitmapOverlay();

// The overlay commands. Codes: 1 swap the drawing (rows 7 on; the plate outline stays) and the
// overlay, so that a second swap gives both back; 2 erase the overlay and empty the text lines of
// its text blocks; 3 append the overlay to the drawing at MAXPOINTER (refused with the capacity
// warning when the rows would pass MAXPUNT - 400); 4 move the selected figures, with their box
// records, into the overlay, up to its capacity less 450 rows; 8 show or hide an overlay of more
// than 5 rows (texts 13 and 12 for 0.8 s). Any other code does nothing.
void overlayLayerCommand(int16_t code);

// Moves or scales the bitmap overlay by the handle of its frame that handleCode names (801 to
// 805, as rubberBandRect takes them), under an undo state captioned with text 146, then grows
// the plate over the picture and redraws. Esc sets handleCode to 0, takes the undo state back
// and leaves the bitmap where it was; so does a frame of no width.
void placeBitmapOverlay(int16_t& handleCode);

} // namespace render
