// Keeping a text's block rows and its text-line record in step: the block's four corner rows
// are (x1, y2), (x2, y2), (x2, y1), (x1, y1) of the record's box; scaling a record's geometry,
// and turning a point about a centre. Re-measuring a text after its record changed is
// text/textremeasure.h.
#pragma once

#include "store/drawingrows.h"
#include "store/textlines.h"

#include <cstdint>

namespace store {

// Writes the four corner rows of a text block from the record's box; block points at the
// block's marker row, and the rows after it are the caller's to have checked.
void writeTextBlockCorners(Row* block, const text::TextLineRecord& line);

// Record index of textLines: height times factor; the five points and the box times factor
// plus (dx, dy). Nothing else changes; the caller scales the block's rows itself.
void scaleTextFrame(int16_t index, float factor, float dx, float dy);

// (x, y) turned about (cx, cy) by angle radians, counter-clockwise with y upward. A difference
// from the centre of exactly 0 counts as a millionth, so a point on the centre comes back up to
// a millionth away from it.
void rotatePointAboutCentre(float& x, float& y, float cx, float cy, float angle);

// Re-measures the text block of drawingRows at curRow: lays its record out in measure mode,
// stores the measured box in the record (a text without outline points gets a box of no size at
// its origin), sets its outputMode to 2 and writes the corners into the block. curRow and
// currentTextLine are the same afterwards.

// The same for the text block of overlayRows at overlayRow; only a system-font text is laid
// out, so an own-font text gets the box of no size at its origin.

} // namespace store
