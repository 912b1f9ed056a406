/*
 * Keeps a list's entries and selection as plain state, raising index errors before anything
 * changes. Setting an entry leaves listIndex alone, and reading the selection checks its range
 * again.
 */
#include "shared/choicelist.h"

#include "platform/runtimeerror.h"

namespace plot {

namespace {
// Must outlive the calls, since selectedEntry returns a reference to it.
const std::string noEntry;
}

void selectListEntry(ChoiceList& list, int16_t index) {
    if (index < -1 || index >= static_cast<int>(list.entries.size()))
        platform::raiseError(platform::errInvalidPropertyValue);
    list.listIndex = index;
    // The index is stored first, so a handler that reads the selection gets the new entry.
    if (index >= 0 && list.click) list.click();
}

void setListEntry(ChoiceList& list, int16_t index, const std::string& text) {
    if (index < 0) platform::raiseError(platform::errInvalidPropertyValue);
    if (static_cast<size_t>(index) >= list.entries.size()) list.entries.resize(static_cast<size_t>(index) + 1);
    list.entries[static_cast<size_t>(index)] = text;
}

const std::string& selectedEntry(const ChoiceList& list) {
    if (list.listIndex < 0 || list.listIndex >= static_cast<int>(list.entries.size())) return noEntry;
    return list.entries[static_cast<size_t>(list.listIndex)];
}

int16_t findEntryContaining(const ChoiceList& list, const std::string& part, int16_t from) {
    for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < list.entries.size(); ++i)
        if (list.entries[i].find(part) != std::string::npos) return static_cast<int16_t>(i);
    return -1;
}

} // namespace plot
