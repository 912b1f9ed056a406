// The table editor of all text lines, multilineform, shown modeless while the main window is
// given back. Stand-in until the table editor is built: once shown it closes again as soon as
// no command runs. Its row format and the number texts of its boxes are the editor's own.
#pragma once

#include "store/textlines.h"

#include <cstdint>
#include <string>

namespace text::multilineform {

extern bool visible;
extern int32_t shownCount;

void resetMultilineform();

void show();

// The list's row of one text line, in fixed columns: the index in three (of a larger index
// its last three digits), "*", the text's first 12 characters (CR and LF count), a blank, the
// face name's first 15, a blank, then height (in the display unit), rotation, width, italic,
// round, radius, spacing and interline in number fields of five characters, each followed by
// a blank, and "L", "C" or "R" for alignment 0, 1, 2: 82 characters, 81 for another alignment.
std::string formatTextLineRow(const TextLineRecord& record, int32_t index);

// A box's text made a plain number: the first "," becomes "." (in the argument too), the
// number at the start is read with blanks ignored (0 when there is none) and returned as its
// plain decimal text without surrounding blanks. "12,5" gives "12.5", "7 cm" gives "7".
std::string numberText(std::string& text);

} // namespace text::multilineform
