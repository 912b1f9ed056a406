/*
 * Keeps the selection as a fixed array plus a count, with its totals, box and outline settings as
 * shared state beside it. Searches stop at the count, while checked access reaches the whole
 * array. Removal changes only the list and the count: the row total, the text count and the box
 * stay as they were.
 */
#include "shared/selection.h"

#include "platform/runtimeerror.h"
#include "platform/vbrules.h"

#include <algorithm>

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
    outlineDistance = 0.2f;
    outlineMaxAngle = 80.0f;
}

SelectionEntry& selectionEntryAt(int32_t j) {
    if (j < 0 || j > selectionListLast) platform::raiseError(platform::errSubscript);
    return selectionList[static_cast<size_t>(j)];
}

int32_t selectionEntryStartingAt(int32_t start) {
    for (int32_t j = 0; j < aantalfiguren; ++j)
        if (vb::CLng(selectionList[static_cast<size_t>(j)].startRow) == start) return j;
    return -1;
}

void removeSelectionEntry(int32_t j) {
    for (int32_t i = j; i < aantalfiguren - 1; ++i)
        selectionEntryAt(i) = selectionEntryAt(i + 1);
    // With nothing selected the index is -1, which raises the subscript error before the count can
    // fall below zero.
    selectionEntryAt(aantalfiguren - 1) = SelectionEntry{};
    --aantalfiguren;
}

void widenFlatSides(SelectionBox& b) {
    // A side with both edges at 3 becomes 2.5 to 3.5.
    if (b.xmin == b.xmax) {
        b.xmax += 0.5f;
        b.xmin -= 0.5f;
    }
    if (b.ymin == b.ymax) {
        b.ymax += 0.5f;
        b.ymin -= 0.5f;
    }
}

} // namespace edit
