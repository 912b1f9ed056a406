// Importing the file chosen in the import dialog or named by a recent-files entry: the one road by
// which a file of another program enters the drawing. The file goes by its import type
// (importtypes.h) to the reader of its format, or becomes the bitmap overlay.
#pragma once

#include <cstdint>

namespace cad {

// The import type (0 to 15) the import dispatches on.
extern int16_t importTypeIndex;
// Each of the twenty steps of the progress bar before the import pauses this many tenths of a
// second (0.1, times releaseMode). Tests and benchmarks set it to 0.
extern float progressPauseTenths;
// The DXF import's pauses for the user to read what it shows, in tenths of a second (10, times
// releaseMode): after the first TEXT and before its closing message. Tests and benchmarks set it
// to 0.
extern float dxfPauseTenths;

void resetImportCommand();

// Imports files::selectedFilePath by importTypeIndex, with the progress in the Info window.
// Leaves -1 in result when the path is empty or no file exists there (after a message box with
// the path and "no file !!"), so the caller drops its undo state; otherwise result stays as the
// caller set it (1), also after a picture that fails to load ("error in import"), so one undo
// brings the drawing back. Type 0 goes to the drawing reader, 1 to 3 to the PostScript import,
// 4 and 5 to the DesignCAD import, 6 to the DXF import and then the drawing reader on its
// temporary file "zzdxftmp.qlo", 7 and 8 to the HPGL import; every vector import but 0 ends by
// chaining all figures. Types 9 to 15 load the picture as the bitmap overlay: on a new drawing
// (files::addToDrawing 0) fitted to the plate and recorded in the recent-files list, or added at
// the placement's corner, sized by files::importScale.
void importFileCommand(int16_t& result);

} // namespace cad
