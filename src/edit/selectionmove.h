// Moving and copying the selected figures by an offset in canvas pixels (y downward): one
// figure's rows, its text record and its figure box record, and copies of every selected figure
// appended after the drawing.
#pragma once

#include "shared/selection.h"

#include <cstdint>
#include <vector>

namespace edit {

// The copies that duplicateSelection makes in mode 2 (step and repeat): entry slot holds the
// copy made with that slot number, while the selection keeps naming the source figures.
extern std::vector<SelectionEntry> selectionCopies;

void resetSelectionMove();

// Moves the current figure (figStart..figEnd) and the figure box record at figBoxRow by
// (dx, dy) canvas pixels. A text block keeps its text-line index: its record's points and box
// move and its corner rows are written again from the box. The caller runs findFigureBox first.
void moveFigure(float dx, float dy);

// Appends a copy of every selected figure, moved by (dx, dy) canvas pixels, two free rows after
// the drawing's last used row; a figure's box record is copied before it and a copied text gets
// a free text line of its own. Mode 1: the selection names the copies and its box moves by the
// offset. Mode 2: the selection stays and copy k goes to selectionCopies[slot + k]. slot grows by
// one for every figure copied. A figure is copied whole or not at all: when its rows would come
// within 450 rows of the capacity the row limit is reported, lastKeyCode becomes 0 and only the
// entries already copied stay selected.
void duplicateSelection(int16_t mode, float dx, float dy, int32_t& slot);

// The move drag that a left press inside the selection frame starts: past a dead zone of 3
// pixels the frame and an XOR preview follow the mouse (Ctrl keeps one axis); the release moves
// every selected figure, "c" or Ctrl+C copies the selection there and selects the copies, Esc or
// a release without movement changes nothing. Each change pushes one undo state while the
// canvas still shows the selection at its old place.
void dragMoveSelection();

} // namespace edit
