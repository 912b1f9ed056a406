// The numeric commands on the selection (copy, step and repeat, size, rotate, mirror, move by
// typed values, select all, nudge by arrow key). For now every call is only recorded and
// answered as a dialog left without a value: the code comes back as -1.
#pragma once

#include <cstdint>
#include <vector>

namespace edit {

extern std::vector<int16_t> selectionCommandCalls; // the code of every call, oldest first

void resetSelectionCommand();

// code: 200 copy by X and Y, 202 step and repeat, 204 size, 207 rotate, 208 mirror, 209 move,
// 211 select all inside the work area, 350 nudge by lastKeyCode. Left -1 when nothing was done.
void runSelectionCommand(int16_t& code);

} // namespace edit
