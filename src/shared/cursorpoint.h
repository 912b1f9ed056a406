// Putting the system cursor on a drawing point: the cursor stands on whole pixels while points
// keep fractions, so the fraction is kept for the point that follows the cursor.
#pragma once

namespace pointedit {

// mouseX, mouseY = the canvas position (pixels with fractions) to the nearest whole pixel,
// halves to the even one; subPixelX, subPixelY = what that lost; the cursor is put there.
void placeCursorOnPoint(float x, float y);

} // namespace pointedit
