// The extents accumulator: the box that measuring passes grow around what they measure.
#pragma once

namespace store {

// Drawing units; empty: minima 8000, maxima -5000.
extern float extMinX, extMinY, extMaxX, extMaxY;

void resetExtents();

} // namespace store
