// The view commands of the menus, tool bar and keys: zoom all, zoom by a typed factor about a
// chosen point, window zoom, previous view, zoom out and pan; and the rescale that brings a
// drawing far too large or too small for the canvas back near zoom 1.
#pragma once

#include "render/drawingscale.h"

#include <cstdint>

namespace render {

// The view before the last view command (offX, offY, zoom); all 0 before the first one. One
// saved view, no history: the previous view swaps it with the current one.
struct SavedViewCommandView {
    float offX = 0.0f;
    float offY = 0.0f;
    float zoom = 0.0f;
};
extern SavedViewCommandView savedView;

void resetViewCommands();

// Codes: 1 zoom all, 2 zoom by a typed factor about a clicked point, 4 window zoom, 5 previous
// view, 6 zoom out by half, 7 pan; any other code only saves the view. The zoom of codes 2, 4,
// 6 and 7 stays within 0.05 and 3200 in hundredths, and is lowered in steps of 0.9 (text 62,
// one beep) while the plate's corners would lie beyond 32000 pixels from the canvas (30000 with
// a TIF name), until a step no longer lowers it. Each ends with the last key code 0 and an
// empty command label.
void viewCommand(int16_t code);

} // namespace render

namespace render {

// The user drags a box with the canvas's proportions; its pixels, read from its lower right
// leftward and upward, are painted five times enlarged into a block that ends at the canvas's
// lower-right corner, each as soon as it is read, so a source that the copy reaches shows the
// copy. Up to 51 x 51 source pixels, and never more than fit on the canvas; every pixel read
// and written lies on it. The canvas is refreshed after every tenth column and at the end. A
// cancelled drag leaves the canvas as it was.
void magnifyScreenRect();

} // namespace render
