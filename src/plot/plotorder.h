// Reordering the figures on the plate so that the knife's pen-up travel between them gets
// shorter: greedily the nearest start from the origin on. A plot cuts figures in row order, so
// the new row order is the new cut order.
#pragma once

#include <cstdint>
#include <vector>

namespace plot {

struct OrderPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Straight-line distance in single precision.
float orderDistance(OrderPoint a, OrderPoint b);

// The greedy order of figures given by their start and end points: from the origin, each time
// the figure not yet taken whose start is strictly nearest to the last end (the earliest of
// equally near ones; the first remaining one when none lies within 320000 units). Returns the
// figures' indexes in the new order; travel gets the pen-up length of that order.
std::vector<int32_t> greedyPlotOrder(const std::vector<OrderPoint>& starts, const std::vector<OrderPoint>& ends,
                                     double& travel);

// Command 5005: tidies the drawing, selects every figure on the plate, draws the present
// pen-up path in grey and the new one in blue, writes the figures back from row 7 in the new
// order (figures outside the selection follow them, unchanged) and prints the old travel, the
// new travel and the saving at canvas pixel (0, 100). With too little room after the overlay
// for a scratch copy of the drawing it warns (point limit kind 11, context 3) and reorders
// nothing. Ends with no selection.
void optimisePlotOrder();

} // namespace plot
