// Resizing the plate (the work area) by dragging one of its corners in the select tool.
#pragma once

#include <cstdint>

namespace render {

// Drags the plate's corner that code names (902 upper right, 903 lower left, 904 upper left,
// 905 lower right) with the rubber band; Esc sets code to 0 and changes nothing but the
// selection frame, which is taken off for the drag and put back. On release the plate takes
// the dragged size, never so small that it cuts into the drawing and the work-area margin
// around it. A lower-left corner more than 0.3 from the origin moves the whole drawing so that
// the plate starts at (0.1, 0.1) again, drops the selection and redraws the canvas; otherwise
// only the strips around the plate that changed are repainted, in the material frame's colours,
// and the new outline is drawn.
void dragWorkAreaCorner(int16_t& code);

} // namespace render
