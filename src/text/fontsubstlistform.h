// The list of the kept font substitutions, fontsubstlistform, opened from the text dialog. Stand-in
// until the substitution dialogs are built: shown, it disables the text dialog and gives it back
// (enabled) as soon as no command runs.
#pragma once

#include <cstdint>

namespace text::fontsubstlistform {

extern bool visible;
extern int32_t shownCount;

void resetFontsubstlistform();

void show();
// Closes the list (the text dialog's OK and Cancel).
void unload();

} // namespace text::fontsubstlistform
