// Turning the selection: the drag on the rotate frame (its corners turn the selection about its
// centre, its inside moves it) and the turn of every selected figure by an angle.
#pragma once

#include <cstdint>

namespace edit {

// The drag of the rotate frame's handle 101 (inside: the move drag, "c" copies) or a corner
// 102..105 (frame state 2, left button down): the frame and an XOR preview follow the mouse,
// Ctrl turns in steps of 45 degrees, and the release turns every selected figure once, after one
// undo state that shows the selection as it was. A corner released before any turn comes back
// as -100; Esc leaves the drawing and the undo ring alone. activeHandle and oneTextSelected are
// 0 afterwards.
void dragRotateSelection(int16_t& handle);

// Turns every selected figure by angle radians (positive clockwise on the canvas) about
// (centreX, centreY) in drawing units: its rows, its text records (rotation kept on whole
// multiples of 45 degrees where it lands within a hair of one, and within -270..270) and its
// figure box record. Erases the figures from the canvas and does not draw them again.
void rotateSelection(float centreX, float centreY, float angle);

} // namespace edit
