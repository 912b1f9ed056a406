#include "edit/selection.h"

#include "platform/runtimeerror.h"

namespace edit {

std::array<SelectionEntry, selectionListLast + 1> selectionList{};
int16_t aantalfiguren = 0;
int16_t selektet = 0;
int16_t tekstgeselekteerd = 0;

void resetSelection() {
    selectionList.fill(SelectionEntry{});
    aantalfiguren = 0;
    selektet = 0;
    tekstgeselekteerd = 0;
}

SelectionEntry& selectionEntryAt(int32_t j) {
    if (j < 0 || j > selectionListLast) platform::raiseError(platform::errSubscript);
    return selectionList[static_cast<size_t>(j)];
}

} // namespace edit
