// The envelope deform: the selection box becomes a quadrilateral whose corners the user drags
// and whose bottom and top edges bend into curves; every point of the selected figures is
// mapped from the box into it, previewed with the XOR pen while dragging and written on Enter.
// Text blocks are not deformed.
#pragma once

#include "render/selectionframe.h"

#include <array>
#include <cstdint>

namespace edit {

void resetEnvelope();

// The command: the selection frame becomes the envelope (selektet 9, both edges straight on the
// selection box), the user drags its handles, Enter writes the mapping into the drawing and Esc
// leaves it; either way the selection ends in state 1 with its box measured again. Without a
// selection it only beeps.
void envelopeDeformCommand();
// XOR-draws the envelope (twice leaves the canvas as it was); a curved edge's midpoint handle
// becomes the curve's midpoint. scratch is set to 2.
void drawEnvelopeFrame(int16_t& scratch);
// Maps every point of the selected figures from selectionBox into the envelope. Mode 15 draws
// the mapped figures with the XOR pen (a second call erases them); mode 10 writes them into
// drawingRows and rewrites the figure box records from the new extents. textSkipped becomes -1
// when a selected figure is a text block, which is left as it is.
void applyEnvelope(int16_t mode, int16_t& textSkipped);
// Smallest and largest pixel x and y over the four corners and the three handles of each
// curved edge; minima start at 32000, maxima at 0.
void envelopeExtents(float& minX, float& minY, float& maxX, float& maxY);

} // namespace edit
