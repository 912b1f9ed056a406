// The selection: the list of selected figures by their start and end rows, and its counters
// and state. Its totals and box measured from the drawing are render/selectiontotals.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace edit {

// Whole row numbers of drawingRows held as Singles: the first marker row and the last row of
// one selected figure.
struct SelectionEntry {
    float startRow = 0.0f;
    float endRow = 0.0f;
    bool operator==(const SelectionEntry&) const = default;
};

constexpr int32_t selectionListLast = 32002;
// At most this many entries are in use.
constexpr int16_t selectionCapacity = 32000;
// Entries 0..aantalfiguren - 1 are the selection, in the order the figures were added.
extern std::array<SelectionEntry, selectionListLast + 1> selectionList;
extern int16_t aantalfiguren;     // number of selected figures
extern int16_t selektet;          // 0 no frame, 1 move and scale, 2 rotate, 9 envelope frame
extern int16_t tekstgeselekteerd; // number of selected text blocks
extern int32_t selRowTotal;       // rows of the selected figures together
extern std::string selectedTextInfo; // one line on the first selected text, for the status area

// The selection's extent in drawing units.
struct SelectionBox {
    float xmin = 0.0f;
    float ymin = 0.0f;
    float xmax = 0.0f;
    float ymax = 0.0f;
};
extern SelectionBox selectionBox;

// The offset outlines' default distance (centimetres) and corner-flattening angle (degrees).
extern float outlineDistance;
extern float outlineMaxAngle;

void resetSelection();
// A side of the box without size is widened by 0.5 each way.
void widenFlatSides(SelectionBox& b);

// Checked access: an entry outside 0..32002 raises error 9.
SelectionEntry& selectionEntryAt(int32_t j);
// The index of the entry whose start row is start, -1 none.
int32_t selectionEntryStartingAt(int32_t start);
// Takes entry j out: the later entries move down one place, the freed last slot becomes (0, 0),
// aantalfiguren counts one less.
void removeSelectionEntry(int32_t j);

} // namespace edit
