// Opening a drawing file: as the new drawing, fitted to the standard work area with lengths
// kept true, or added to the current drawing at the placement the user picked; with its unit,
// work area, comment, text lines and bitmap overlay.
#pragma once

#include "shared/drawingname.h"

#include <cstdint>
#include <string>

namespace files {

// The DXF import's temporary drawing file in the current folder: opened, it is named after the
// name its header holds and is never recorded as a recent file.
inline const std::string dxfTempFileName = "zzdxftmp.qlo";

// 1 the file becomes the drawing, 2 it is added to the current drawing.
extern int16_t loadMode;

// The lines the last getfile left out of the drawing it added a file to, for reaching so far
// below or left of the plate that the drawing cannot be moved to them
// (store::leaveOutFiguresFarBelow); 0 when it left out none. getfile ends with a closing message
// that counts them: the file as the user knows it, language text 871 ("was added without:") and
// the count with language text 870; for the DXF import's temporary file the import counts them in
// its own closing message instead.
extern int64_t farLinesLeftOut;
constexpr int textFarLinesLeftOut = 870;

void resetOpenDrawing();

// The work area a drawing opened as a new drawing is fitted into, in drawing units.
constexpr double standardWorkAreaLength = 786.0; // 800 - 14
constexpr double standardWorkAreaWidth = 563.0;  // 600 - 37

// Opens or adds selectedFilePath, with the progress shown in the info window. Leaves -1 in
// result when the path is empty or no such file exists (then the drawing is unchanged);
// otherwise leaves result as the caller set it.
void openDrawingCommand(int16_t& result);

// Reads the drawing file at path by loadMode and the merge placement; a path ending in ".BAC"
// (a backup) always becomes the new drawing. Any error of the load, up to and including the
// redraw it ends with, is reported in one message box and ends the load; none reaches the
// caller. The drawing open before then comes back whole (files/keptdrawing.h): its rows, text
// lines, name, plate, view and bitmap overlay, drawn again. A file whose header is not a drawing's (an
// empty file, a text) is reported as the file, as the user reads its path, and
// notADrawingFile; one whose header is sound but whose contents are not (a value that is no
// number, a text line running into the rows) as the file and damagedDrawingFile. Text blocks
// whose text line is empty are left out with one message. The drawing takes the name of the
// file opened, except from a backup or the importers' temporary file, which name it by the
// name stored inside them.
void getfile(const std::string& path);
inline const std::string notADrawingFile = "This is not a drawing file.";
inline const std::string damagedDrawingFile = "This drawing file is damaged.";

} // namespace files
