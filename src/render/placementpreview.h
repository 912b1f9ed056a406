// The text placement preview as the selection's drag previews leave it in segmentBuf: what marks
// it, and the parts of its drawing that the path walker and the screen renderer share.
#pragma once

#include <cstdint>

namespace render {

// True when the text block in segmentBuf is a placement preview (y of point 4 above 999), not a
// text.
bool holdsPlacementPreview();

// The edges of the text's box through corners 0..3 of segmentBuf, in the current pen.
void drawPlacementBox();

// How many baselines the preview shows for the text with this textLines index: one more than its
// line feeds after the first character, but only the first line of a steep text (|sin| of its
// rotation above 0.1).
int placementLineCount(int32_t textIndex, float rotationSin);

// The signs of the advance from one baseline to the next by the alignment code (y of point 4):
// 1000 (+1, +1), 1001 and 1002 (-1, +1), 1003 (-1, -1); any other code keeps every line at the
// start (0, 0).
struct LineAdvanceSigns {
    float x, y;
};
LineAdvanceSigns lineAdvanceSigns(float code);

} // namespace render
