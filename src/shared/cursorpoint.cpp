/*
 * Splits a canvas position into whole pixels and a signed remainder: 10.75 gives 11 and -0.25,
 * 10.5 gives 10 and 0.5.
 */
#include "shared/cursorpoint.h"

#include "shared/inputstate.h"
#include "platform/vbrules.h"

namespace pointedit {

void placeCursorOnPoint(float x, float y) {
    commands::mouseX = vb::CInt(x);
    commands::mouseY = vb::CInt(y);
    commands::subPixelX = x - static_cast<float>(commands::mouseX);
    commands::subPixelY = y - static_cast<float>(commands::mouseY);
    commands::cursorOp(4, commands::mouseX, commands::mouseY);
}

} // namespace pointedit
