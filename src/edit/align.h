// Lining the selected figures up on an edge or centre line of the selection box, and spreading
// them evenly across it. Figures move whole; the selection list stays, its box is measured anew.
#pragma once

#include <cstdint>

namespace edit {

// Distribution takes at most this many figures.
constexpr int16_t distributeCapacity = 299;

// 101 left edges, 102 horizontal centres, 103 right edges, 105 top edges, 106 vertical
// centres, 107 bottom edges; 110 spread across, 111 spread up. Nothing without a selection;
// a spread of more than distributeCapacity figures only beeps.
void alignSelection(int16_t code);

} // namespace edit
