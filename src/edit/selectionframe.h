// The selection frame on the canvas: its box, handles and size labels. For now the two calls
// only record that they were made and the hit test knows only the corners of the work area and
// of the bitmap overlay; the frame itself follows with the selection tools.
#pragma once

#include <cstdint>
#include <vector>

namespace edit {

extern std::vector<int16_t> drawSelectionFrameCalls; // the mode of every call, oldest first
extern int32_t selectionFrameUpdates;                // calls of updateSelectionFrameAndLabels

void resetSelectionFrame();

// Draws the frame of the current selektet once with the XOR pen (mode 0), so that a shown
// frame goes and a removed one comes back.
void drawSelectionFrame(int16_t mode);
// Recomputes the frame from selectionBox and writes the size labels.
void updateSelectionFrameAndLabels();
// Ends the selection: a shown frame is erased (drawn once more) and the selection counts go
// to 0; the drawing's rows stay as they are.
void endSelection();

// The handle under (mouseX, mouseY): 902 to 905 the work area's corners (top-right, bottom-left,
// top-left, bottom-right), 802 to 805 the bitmap overlay's, 0 nothing. A pure test.
int16_t hitTestSelectionFrame();

} // namespace edit
