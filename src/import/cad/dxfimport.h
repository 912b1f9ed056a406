// Importing a DXF file (ASCII): its LINE, ARC, CIRCLE, POLYLINE and TEXT entities become figures
// in the temporary drawing file "zzdxftmp.qlo" in the current folder (dxftempfile.h), which the
// import command then loads as the new drawing or adds at the placement. While the file is read, each
// entity is sketched straight onto the canvas at a preview scale of its own (dxfentities.h).
//
// The file is read as pairs of lines: sections HEADER (the extents $EXTMIN and $EXTMAX), TABLES
// (the origin, one tenth below the minimum extents, and the preview scale), BLOCKS (block
// definitions, skipped) and ENTITIES, in any order and any number; other pairs are passed over.
#pragma once

#include <string>
#include <string_view>

namespace cad {

class DxfLines;

// Imports the DXF file at path. A new drawing (files::addToDrawing 0) is started first and the
// path goes to the top of the recent-files list with type 6 at the end. The import ends with a
// message box naming the file: finished, or stopped after an error (shown in its own box:
// "error in dxfimport", the error number and its description) or at the row capacity (the
// capacity warning); a file cut off before its EOF line adds that it ended early, and what the
// import left out follows, counted by kind (dxfLeftOut). The temporary file holds every whole
// figure written until then; it is written only when the file has a line at all
// (dxfTempFileWritten). A temporary file that cannot be written is told once, in its own box,
// and the import ends there (dxfTempFileFailed).
void importDxf(const std::string& path);

// What the closing message tells of a file read: readDxfFile returns it, closeDxfImport shows it.
struct DxfClosing {
    std::string path;
    bool adding = false;     // added to the drawing: the path is not recorded as a recent file
    bool stopped = false;    // after an error or at the row capacity
    bool endedEarly = false; // cut off before its EOF line
    bool due = false;        // read: there is a message to show
};

// The import in its two steps, between which the import command loads the temporary file:
// readDxfFile reads the file and writes the temporary file, and ends with the Info window shown
// for a moment; closeDxfImport then shows the closing message, counting besides what the import
// left out the lines the load of the temporary file left out for reaching too far below or left
// of the drawing it was added to (language text 870), and records the path in the recent-files
// list. When the file brought nothing in (nothingImported), the message says only that: the file,
// "no data in file", that it ended early where it did, "Nothing was imported." and what the import
// left out. After a file error of the temporary file (dxfTempFileFailed) there is nothing to close.
DxfClosing readDxfFile(const std::string& path);
void closeDxfImport(const DxfClosing& closing, int64_t farLinesLeftOut, bool nothingImported = false);

// The entity dispatcher: handles the entity named by line (read just before) and returns the
// name "ENDSEC" when the section ends there, the name of the next entity when its reader ended
// at that name (a polyline without SEQEND, attributes without SEQEND), else "" (the next line is
// the next entity's name). Known entities are read by their readers, unknown ones (each type
// named once in the Info window, with a beep) and DIMENSION are read pair by pair to the next
// group code 0; they, VIEWPORT and INSERT are counted as left out. Raises the reader's errors; a
// figure beyond the row limit stops the import.
std::string_view importDxfEntity(DxfLines& in, std::string_view line);

} // namespace cad
