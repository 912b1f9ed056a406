// The figure row transform: the one routine by which handle drags and typed sizes, mirrors and
// moves change a figure's rows, its text record and its box record, and the matching change of
// the selection box once every figure is done.
#pragma once

#include <cstdint>

namespace edit {

// The modes: 2..5 the corners top-right, bottom-left, top-left, bottom-right and 6..9 the sides
// top, bottom, left, right (argX, argY a drag in canvas pixels, y downward); 100 size to the
// width argX and height -argY; 101 mirror left-right; 102 mirror top-bottom; 103 move by
// (argX, -argY) in drawing units.
constexpr int16_t transformSize = 100;
constexpr int16_t transformMirrorLeftRight = 101;
constexpr int16_t transformMirrorTopBottom = 102;
constexpr int16_t transformMove = 103;
// The handle drag's flag for a corner drag about the box's centre (Ctrl held).
constexpr int16_t transformSymmetric = 200;

// Applies the mode to the figure figStart..figEnd of selection entry entryIndex, about the
// selection box as it stood before the command: the point rows, a text block's corners and
// text record, and the figure's box record. A change that mirrors a figure with a box record
// also reverses it, so a closed figure keeps its sense of turning; the entry's end row follows.
// A figure without a box record is only moved. Draws nothing.
void transformFigureRows(int32_t entryIndex, int16_t mode, int16_t symmetricFlag, float argX, float argY);

// The selection box after every figure went through transformFigureRows with these arguments:
// the raw deltas, without the corner refinements. A side left without size is widened by 0.5
// each way.
void updateSelectionBoxAfterTransform(int16_t mode, int16_t symmetricFlag, float argX, float argY);

// A factor within 0.00005 of a multiple of 0.5 becomes that multiple.
double snapFactor(double factor);

} // namespace edit
