// The measuring passes over the drawing, the overlay and the bitmap overlay, which grow the
// extents accumulator (store/extents.h) by walking the figures' paths.
#pragma once

#include "store/extents.h"

#include <cstdint>

namespace store {

// Measures drawingRows rows fromRow..toRow into the emptied accumulator: polylines and text
// blocks by their stored points (a text block by its four corners), curves by the points the
// path walker traces under the identity view (arcs and Beziers also by their stored points),
// figure box records not at all; a Bezier whose controls lie well inside the box measured so far
// is not traced, as its curve cannot widen it. A marker counting fewer than 2 or more than 301
// points is skipped with a beep. A run from row 99 or below shows its progress in the command label.
void measureExtents(int32_t fromRow, int32_t toRow);

// Adds overlayRows rows 1..overlayEnd to the accumulator by the same rules, without emptying it.
void measureOverlayExtents();

// The extents of the drawing from row 7, of the bitmap overlay (through a frame segment that is
// appended for the pass and removed again) and of the overlay.
void measureAllExtents();

} // namespace store
