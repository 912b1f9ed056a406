/*
 * Holds the selection state that the editing commands share, with a reset to its starting values
 * and range-checked access to the list.
 */
#include "edit/selection.h"

#include "platform/runtimeerror.h"

namespace edit {

std::array<SelectionEntry, selectionListLast + 1> selectionList{};
int16_t aantalfiguren = 0;
int16_t selektet = 0;
int16_t tekstgeselekteerd = 0;
int32_t selRowTotal = 0;
std::string selectedTextInfo;
SelectionBox selectionBox;
float outlineDistance = 0.2f;
float outlineMaxAngle = 80.0f;

void resetSelection() {
    selectionList.fill(SelectionEntry{});
    aantalfiguren = 0;
    selektet = 0;
    tekstgeselekteerd = 0;
    selRowTotal = 0;
    selectedTextInfo.clear();
    selectionBox = SelectionBox{};
    // These two values repeat the initialisers above, so change both places together.
    outlineDistance = 0.2f;
    outlineMaxAngle = 80.0f;
}

SelectionEntry& selectionEntryAt(int32_t j) {
    if (j < 0 || j > selectionListLast) platform::raiseError(platform::errSubscript);
    return selectionList[static_cast<size_t>(j)];
}

} // namespace edit
