// Dragging a handle of the move-and-scale frame: the corners scale the selection keeping its
// proportions (and mirror it when dragged across the opposite corner), the sides stretch it,
// Shift snaps the factor to whole and half steps, Ctrl scales a corner about the frame's centre,
// and the bottom handle of a lone one-line text bends the text on an arc.
#pragma once

#include "shared/selection.h"

#include <cstdint>

namespace edit {

// The drag of handle 2..9 (frame state 1, the frame on the canvas, the left button down): an
// XOR preview follows the mouse and the release changes every selected figure once, after one
// undo state that shows the selection as it was. A corner released before any move comes back
// as -100; Esc, or a release without change, leaves drawing, text record and undo ring alone.
// activeHandle, oneTextSelected and lastKeyCode are 0 afterwards.
void dragSelectionHandle(int16_t& handle);

// selectionFrame during a drag from the start frame (x1s, y1s)-(x2s, y2s): handles 2..9 move
// their sides by (dx, dy) pixels (ctrlFlag 200 moves the opposite corner the other way);
// handles 102..105 turn the rotate frame's four corners about its centre by dx radians,
// clockwise on the canvas. Other handles change nothing.
void updateDragFrame(int16_t handle, int16_t ctrlFlag, float dx, float dy, float x1s, float y1s, float x2s,
                     float y2s);

// After the selected figures were changed in drawingRows: fits the work area to the drawing,
// draws the changed figures (in colour view with automatic redraw every figure overlapping the
// window xmin..xmax, ymin..ymax in drawing units) and puts the frame, rebuilt from the selection
// box, on the canvas once.
void finishSelectionChange(float xmin, float xmax, float ymin, float ymax);

} // namespace edit
