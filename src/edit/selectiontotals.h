// What the selection adds up to: its box in drawing units, its row total and the one-line
// description of its first text, as the status labels and the size labels show them.
#pragma once

#include <cstdint>
#include <string>

namespace edit {

// The selection box, drawing units.
extern float xmin, ymin, xmax, ymax;
// Sum over the selected figures of end row minus start row (figure box records not counted).
extern int32_t selRowTotal;
// Face name and text-line number of the first selected text; the text tool shows its font here.
extern std::string selectedTextInfo;

void resetSelectionTotals();

} // namespace edit
