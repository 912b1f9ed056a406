// Cutting away what lies inside a window the user drags. For now a call is only recorded in
// selectionOpCalls; the cut, with its own undo point, follows with the selection tools.
#pragma once

namespace edit {

void windowCutCommand();

} // namespace edit
