// The temporary drawing file of the DXF import: the DXF reader appends its figures here, and the
// import command then loads "zzdxftmp.qlo" from the current folder as a drawing file, as the new
// drawing or added at the placement. The file is built whole in memory: its header with two blank
// comments and the data start 113, the sheet frame (rows 1 to 6, the work-area outline once
// loaded), a free row 7 and the figure records, past 32,000 rows in continuation blocks that each
// start at a figure's marker. It is put in place in one step by the finish, so a file in the
// folder is always whole.
#pragma once

#include "files/opendrawing.h"

#include <cstdint>
#include <string>

namespace cad {

// The file's name in the current folder, which the open knows as well.
using files::dxfTempFileName;
// The byte position (from 1) of the file's first row: after the 52-byte header and the two
// comments of 30 blanks.
constexpr int32_t dxfTempDataStart = 113;
// The rows before the first figure: the sheet frame (marker and five points) and a free row.
constexpr int32_t dxfTempReservedRows = 7;

// The header name of a DXF file: its base name (after the last "\" or "/") without its last four
// characters, and ".qlo" ("logo.dxf" gives "logo.qlo", "panel.dx" "pane.qlo").
std::string dxfTempHeaderName(const std::string& path);

// Starts a new file for the DXF file at path (which stays unchanged) and returns the data start.
// Any file of that name an earlier import left is deleted (removeStaleDxfTempFile), so a stale
// one is never loaded. rowLimit is the most rows the file may hold: a figure that would go beyond
// it is refused.
void createDxfTempFile(const std::string& path, int32_t& dataStart, int32_t rowLimit);
// Deletes a file of that name an earlier import left; a file error is reported
// (reportDxfTempFileError).
void removeStaleDxfTempFile();
// Makes room for the rows a DXF file of that many bytes is likely to give (within the row limit),
// so the figures are appended without the table moving as it grows.
void reserveDxfTempRows(size_t fileBytes);

// Appends one figure record: the marker (type, count) and points 0 to count - 1 of the segment
// buffer. False, and nothing appended, when the rows would pass the limit.
bool writeTempFigure(int16_t type, int16_t count);

// Rows so far, from the data start: the reserved rows and every figure's rows.
int32_t dxfTempRowCount();

// Moves the figures up onto the sheet when a point lies at x or y 0 or below (the origin moves
// with them, so that every point is still its DXF position less the origin), then writes the
// sheet frame and the final header, and puts the file in place (platform::writeFileAtomically; a
// file error is reported, reportDxfTempFileError). The sheet runs from its corner (0.1, 0.1) to
// maxX - dxfOriginX and maxY - dxfOriginY (a side that is no positive number takes the start
// extents' 2500 less the origin), or to a tenth beyond the figures' farthest point where they
// reach past that, or, with sheetOfTheFigures (the file's extents describe no drawing: none
// given, an empty box written inverted, or a box of no size), wherever that point lies: a new
// drawing is fitted to the sheet. Extents so far beyond the figures that the fit would shrink
// them to less than a drawing unit (a header's 1e20) describe no drawing either.
void finishDxfTempFile(int32_t dataStart, float maxX, float maxY, bool sheetOfTheFigures);

// A file error of the temporary file, told once: two beeps and a message box by the error's
// number, "bad filename, try again:" (52, 64), " no space on disk" (61) or " error:" and the
// number; sets dxfTempFileFailed.
void reportDxfTempFileError(int errorNumber);

// True once finishDxfTempFile has written the file since the last createDxfTempFile (or reset):
// the import command loads the file only then.
extern bool dxfTempFileWritten;
// True once a file error of the temporary file was reported since the last createDxfTempFile (or
// reset): the import ends there, and the import command neither loads nor says anything more.
extern bool dxfTempFileFailed;

void resetDxfTempFile();

} // namespace cad
