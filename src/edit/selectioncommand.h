// The numeric commands on the selection: copy, step and repeat, size, rotate, mirror and move by
// values typed in the message dialog, select all inside the work area, and the nudge by an arrow
// or page key.
#pragma once

#include <cstdint>

namespace edit {

// code: 200 copy by X and Y, 202 step and repeat, 204 size, 207 rotate, 208 mirror, 209 move,
// 211 select all inside the work area, 350 nudge by lastKeyCode (533..540, with Shift 633..640).
// Set to -1, with a beep, when nothing was done: nothing selected (all but 211), the dialog left
// without confirming, values below 0.01 or a grid that repeats nothing.
void runSelectionCommand(int16_t& code);

} // namespace edit
