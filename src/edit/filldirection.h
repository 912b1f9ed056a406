// The order of points and figures in the drawing: painting the selection with the current
// colour (which also turns closed figures counter-clockwise), reversing the cut direction, and
// moving filled figures in front of or behind the figures they overlap.
#pragma once

#include "store/drawingrows.h"

#include <cstdint>
#include <vector>

namespace edit {

// Mode 1 from the palette, 2 from the colour chooser: every selected closed figure gets
// currentColour as its fill (a text as its text colour); an open figure loses its fill with a
// beep and, once per call, language text 312. In mode 1, and for a figure that gets its box
// record only now, a clockwise figure is reversed. Mode becomes -1 when nothing is selected.
void normaliseSelectionDirection(int16_t& mode);

// Reverses every selected figure.
void reverseSelectionDirection();

// Reverses the figure figStart..figEnd: the segments come back last first, each reversed (a
// four-point arc keeps its middle pair), empty rows between them gone; figEnd becomes the last
// row written. A figure starting with a block (a text) is left as it is. index is the figure's
// selection entry, whose end row follows along with the box record's length; -11 leaves erasing,
// drawing and the box record to the caller.
void reverseFigureDirection(int32_t index);
// The reversal itself on rows start..end of a row table (the drawing's or the overlay's): returns
// the last row written; the rows after it up to end become free.
int32_t reverseFigureRows(std::vector<store::Row>& rows, int32_t start, int32_t end);

// Mode 1 front, 2 back: each selected figure with a box record, and each selected text with a
// colour, moves just after the last (or before the first) figure overlapping it.
void reorderSelection(int16_t& mode);

// Moves the figure of selection entry loopIndex (figStart..figEnd) in the drawing order and
// widens the window (x1, x2, y1, y2, drawing units) by the figures overlapping it. When the block
// cannot be moved for want of room, loopIndex becomes aantalfiguren - 1 so that no further
// figure moves.
void moveFigureInOrder(int32_t& loopIndex, int16_t mode, float& x1, float& x2, float& y1, float& y2);

} // namespace edit
