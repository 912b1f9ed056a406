// The operations the commands run on the selection: the selection loop on the canvas, deleting
// and aligning. For now each call is only recorded, as "name(argument)", and changes nothing (the
// selection loop already hands a press on the frame to the move, handle or rotate drag); the
// operations follow with the selection tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace edit {

// Every call of these operations and of the outline (outline.h), oldest first.
extern std::vector<std::string> selectionOpCalls;

void resetSelectionOps();

// Records a call of a stand-in operation as "name(argument)" or "name()".
void recordSelectionOp(const std::string& name, const std::string& argument = "");

// The modal selection loop on the canvas; mode 1 first selects the figure before the first
// selected one. It starts on the whole pixel: subPixelX and subPixelY become 0. For now it is
// recorded, and a left press on the frame runs the move, handle or rotate drag, or switches
// between the move-and-scale and the rotate frame.
void selectionMouseLoop(int16_t mode);
// Leaves result as it was: the delete always counts as done.
void deleteSelection(int16_t& result);
// 101 left, 102 centre, 103 right, 105 top, 106 middle, 107 bottom, 110 and 111 spread.
void alignSelection(int16_t code);

} // namespace edit
