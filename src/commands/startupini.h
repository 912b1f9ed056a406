// The start-up settings file "startup.ini" in the program's folder: the main window's place and
// state, the tool bars shown, the display unit's list entry and the import and export folders,
// read at start and written at exit.
#pragma once

namespace startup {

// Sets the export drive numbers to -1, then restores from "startup.ini" in the program's folder
// the window's place and state, the unit list's entry and the import and export folders; without
// the file the GIF import folder becomes the Drawings folder. A key counts only at the start of
// its line; a unit entry outside the list is ignored.
void readStartupIni();

// Writes "startup.ini" in the program's folder: 62 lines of a key, "=" and the value, CR LF,
// through a temporary file and a rename, so a failed write (a run-time error) keeps the old file.
void writeStartupIni();

// Points the GIF import folder at the Drawings folder of the program's data folder.
void pointGifImportAtDrawings();

} // namespace startup
