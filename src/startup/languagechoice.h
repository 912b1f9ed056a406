// The language choice of the start dialog: every language comes as three files in the program
// folder, "QLOTXT" + code + ".ini" (texts), "QLOHLP" + code + ".ini" (help) and "QLOMN1" + code +
// ".ini" (menus); choosing one copies them onto "qlotext.ini", "qlohelp.ini" and "qlomnu1.ini",
// which the main window reads when it loads.
#pragma once

#include <string>
#include <vector>

namespace startup {

inline const std::string languageTextFile = "qlotext.ini";
inline const std::string helpTextFile = "qlohelp.ini";
inline const std::string menuTextFile = "qlomnu1.ini";

// The Language button (also run by the start action without "qlotext.ini"): disables the
// dialog's buttons and shows the list of the language files in the program folder.
void Taalbutton_Click();
// Fills the language list from the text files' names in the order the listing gives them
// (characters 7 and 8 of each, as spelled), then makes one pass of neighbour swaps, which moves
// the greatest code to the end.
void fillLanguageList(const std::vector<std::string>& textFileNames);
// A language chosen in the list: its three files are copied (a language without a help file
// gets the English one) with a progress line each, and the dialog is reset. No entry copies
// nothing; a file that is missing (all three are looked for before the first is copied) or
// cannot be copied is reported.
void talen_Click();

} // namespace startup
