// The dialog of a three-point arc in the point editor: a new radius that keeps the arc's angle
// and the lines it touches at its ends, or the arc split into equal arcs.
#pragma once

#include <cstdint>

namespace pointedit {

constexpr int16_t arcSplitMode = 0, arcRadiusMode = 1, arcDialogRefused = 27;

// Works on the three-point arc in segmentBuf (canvas pixels), whose marker row is curRow.
// arcRadiusMode: asks for the radius in the display unit (shown with two decimals) and, for
// 0.2 to 20 times the current one, rebuilds the three points in segmentBuf around a moved
// centre; the caller stores the line. arcSplitMode: asks for a count n from 2 to 100 and
// replaces the arc in the drawing by n arcs of equal angle, leaving curRow on the last one's
// marker, curPoint 2 and that arc in segmentBuf. A cancel, a value out of range or a drawing
// without room for the new rows leaves the arc as it was and sets mode to arcDialogRefused.
void arcRadiusDialog(int16_t& mode);

} // namespace pointedit
