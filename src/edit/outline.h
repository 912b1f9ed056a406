// The offset outline of the selected figures: the prompt for its distance and the outline
// itself. For now the prompt answers with outlineDistanceAnswer (0: left with Esc) and both
// calls are recorded in selectionOpCalls; they follow with the outline tools.
#pragma once

namespace edit {

// The distance the prompt gives, drawing units, signed; 0 as when it is left with Esc.
extern float outlineDistanceAnswer;

void resetOutline();

// Leaves 0 when left with Esc, else the signed distance in drawing units.
void askOutlineDistance(float& distance);
void makeOutlineOfSelection(float distance);

} // namespace edit
