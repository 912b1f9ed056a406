// The names the current drawing goes by: its file name, shown in the status bar, and the name
// of a bitmap file kept with it.
#pragma once

#include <string>

namespace files {

extern std::string drawingFileName; // file name without folder; "Untitled.qlo" for a new drawing
extern std::string tifFileName;     // "" when none
// The full path of the native file the drawing is, where the quick save writes it again: set
// when a drawing file is opened as the drawing without an error and when the drawing is saved;
// "" for a new drawing, after a backup was restored and after a load that failed.
extern std::string drawingFilePath;

// The path chosen in the open or import dialog, or taken from the recent-files list; "" after
// a cancel (files::resetOpenDrawing empties it).
extern std::string selectedFilePath;

void resetDrawingName();

// The name alone: folder and drive parts, whichever separator they use, are cut off, so no
// drawing name and no name field of a file ever holds a path.
std::string fileNameOnly(const std::string& name);

} // namespace files
