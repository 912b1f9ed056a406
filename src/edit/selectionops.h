// The operations the commands run on the selection and on the whole drawing: turning and
// mirroring the drawing, the envelope deform and aligning. For now each call is only recorded,
// as "name(argument)", and changes nothing; the operations follow with the selection tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace edit {

// Every call of these operations, of the outline (outline.h) and of the window cut (windowcut.h),
// oldest first.
extern std::vector<std::string> selectionOpCalls;

void resetSelectionOps();

// Records a call of a stand-in operation as "name(argument)" or "name()".
void recordSelectionOp(const std::string& name, const std::string& argument = "");

// direction 1 right, 2 left: every figure of the drawing and the overlay a quarter turn.
void rotateDrawing90(int16_t direction);
void mirrorDrawing();
void envelopeDeformCommand();
// 101 left, 102 centre, 103 right, 105 top, 106 middle, 107 bottom, 110 and 111 spread.
void alignSelection(int16_t code);

} // namespace edit
