// Reading the menu file "qlomnu1.ini" into the command tables (shared/menutables.h) and the
// captions of the menus, submenus and export-type list.
#pragma once

#include "shared/menutables.h"

#include <array>
#include <cstdint>
#include <string>

namespace commands {

void resetMenuFile();

// Reads "qlomnu1.ini" from the current folder into the tables and the menu captions, then
// rebuilds the unit captions. A missing or defective file raises a run-time error (53 missing,
// 62 ended too early, 5 a header without apostrophe or a nameable caption without a blank,
// 9 a name number outside 0..280, a 101st short-cut row or an item past the end of its menu,
// 6 a number beyond 16 bits); no table is read or written outside its bounds.
void loadMenuFile();

// Splits one menu line: line becomes its caption, number the number after the apostrophe, and
// the command's name and short-cut are registered. A line without an apostrophe becomes empty
// and leaves number as it was.
void parseMenuLine(std::string& line, int16_t& number);

} // namespace commands
