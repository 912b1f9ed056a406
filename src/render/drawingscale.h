// The rescale that brings a drawing far too large or too small for the canvas back near zoom 1,
// keeping every length true.
#pragma once

namespace render {

// Rescales the drawing, the overlay, their text records and the bitmap overlay by the zoom that
// fits the plate into the canvas, about the plate's first corner, and divides unitCm by it, so
// that lengths stay true and the next fit gives a zoom near 1. Empties the selection.
void normaliseDrawingScale();

} // namespace render
