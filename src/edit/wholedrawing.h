// Turning the whole drawing a quarter turn either way and mirroring it left to right inside its
// plate: every figure of the drawing and the overlay point by point, every text through its
// text-line record, every figure box record so that it again holds its minimum and maximum
// corner, and the plate itself.
#pragma once

#include <cstdint>

namespace edit {

// With L and W the plate's length and width after the drawing has been fitted to it: direction 1
// turns clockwise, (x, y) -> (y, L - x + 1), and the plate becomes W long and L + 1 wide;
// direction 2 turns counter-clockwise, (x, y) -> (W - y + 1, x), and the plate becomes W + 1 long
// and L wide. The outline rows are rewritten, the selection is ended, the view fitted and the
// canvas redrawn. Refused with language text 719 while a bitmap overlay is loaded; an empty
// drawing only beeps.
void rotateDrawing90(int16_t direction);
// x -> L' - x with L' = L + 0.3, the new plate length; texts get negative width, spacing and
// rotation; every figure that has a figure box record is reversed. Refusals as above.
void mirrorDrawing();

// The transform modes: 1 clockwise, 2 counter-clockwise, 3 mirror on drawingRows at curRow;
// 11, 22, 33 the same on overlayRows at overlayRow. The plate (workAreaLength, workAreaWidth)
// gives L, W and L'.
//
// The figure box record whose marker is at the cursor: both corner rows transformed and put in
// order again. Modes 1, 2, 11, 22 leave the cursor on the record's last row; 3 and 33 leave it on
// the marker and reverse the figure that follows the record, rewriting its length row.
void transformFigurePoints(int16_t mode);
// The text block whose marker is at the cursor (nothing for any other row): the five points of
// its record transformed, rotation turned by -90 or +90 (kept within -270..270), or for a mirror
// width, spacing and rotation negated; then the text is measured again and its box written.
void transformFigureSegment(int16_t mode);

} // namespace edit
