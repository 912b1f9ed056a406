// A drop-down list of the plot dialogs and the plotter panel as plain state: its entries, the
// selected one, whether it is enabled, and the handler that runs whenever an entry is
// selected, by the user or by code, as the lists' rules expect.
#pragma once

#include "shared/outfilelists.h"

#include <cstdint>
#include <functional>
#include <string>

namespace plot {

struct ChoiceList : files::ListControl {
    bool enabled = true;
    std::function<void()> click; // none: selecting runs nothing
};

// Selects entry index and runs the list's click handler; -1 only clears the selection. An
// index past the entries raises error 380, as setting a list's selection there does.
void selectListEntry(ChoiceList& list, int16_t index);
// Entry index gets text; the list grows with empty entries up to it. A negative index raises
// error 380.
void setListEntry(ChoiceList& list, int16_t index, const std::string& text);
// The selected entry's text, "" without a selection.
const std::string& selectedEntry(const ChoiceList& list);
// The first entry from index from on whose text contains part, or -1.
int16_t findEntryContaining(const ChoiceList& list, const std::string& part, int16_t from = 0);

} // namespace plot
