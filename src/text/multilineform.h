// The table editor of all text lines, multilineform, shown modeless while the main window is
// given back. Stand-in until the table editor is built: once shown it closes again as soon as
// no command runs.
#pragma once

#include <cstdint>

namespace text::multilineform {

extern bool visible;
extern int32_t shownCount;

void resetMultilineform();

void show();

} // namespace text::multilineform
