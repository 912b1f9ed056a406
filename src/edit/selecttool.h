// The select tool: the modal loop a canvas press runs in select mode (picking, Shift adding and
// removing, the window select, and the hand-over to the frame's drag tools and to the plate's
// and bitmap's corners), the edge scan that moves a click onto a drawn line, and deleting the
// selected figures.
#pragma once

#include <cstdint>

namespace edit {

// The marker row of the line picked by the last click of the loop.
extern int32_t pickedRow;
// Flips on every click that reaches the pick; the edge scan runs when it becomes 1.
extern int16_t edgeScanToggle;

void resetSelectTool();

// Mode 0: the press in mouseButton, mouseX, mouseY (or, with no button down, the next press)
// is a click, a Shift click, a window or a drag of the frame. Mode 1: the first figure of the
// last selection is selected again when its start point lies on the canvas. Ends with the
// frame drawn once around the selection (or empty size labels) and lastKeyCode 0, after any
// ordinary key still held has been released or the main window has lost the focus.
void selectionMouseLoop(int16_t mode);

// Moves mouseX, mouseY onto a drawn pixel near the click: the first of the rings of radius 1 to
// 5, then along the line until it turns by more than one direction step (at most 1000 probes).
void scanForFigureEdge();

// Deletes every selected figure (with its box record and the text lines of its text blocks)
// and empties the selection; nothing when nothing is selected. result is left as it was.
void deleteSelection(int16_t& result);

// Zeroes the rows of the current figure (figStart..figEnd, its box record at figBoxRow) and
// subtracts the rows of its segments from freed (the box record's five are not counted).
void deleteFigureRows(int32_t& freed);

} // namespace edit
