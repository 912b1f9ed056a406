// The passes over a PostScript, EPS or Illustrator file before its import: where the PostScript
// starts (after a DOS binary header, say), where the drawing starts after the prolog, and the
// extents of the coordinates its path operators use, with what kinds of painting it holds. Each
// works on the caller's open import file from its read position and moves that position on.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace postscript {

class ImportFile;
class OperandRecord;

// ---- The PostScript start

// Modes: the import asks the user when no start is found; the preview goes on quietly.
constexpr int16_t startSearchImport = 0, startSearchQuiet = 1;
// Statuses: found (or the user chose to read the file from its first byte), declined by the
// user, or a start line whose position could not be confirmed.
constexpr int16_t startFound = 0, startDeclined = -1, startUnconfirmed = 500;
// The position after a read error.
constexpr int64_t startSearchFailed = -1;

struct PostScriptStart {
    int64_t position = 1; // of the "%!P" or "%%" that starts the PostScript
    int16_t status = startFound;
    bool markerSeen = false; // a line held "%!P" or "%%"
};

// Searches from the read position (the caller seeks to the start of the file first) for the
// first line holding "%!P" or "%%" ("%!P" wins within a line) and confirms the marker's byte.
// Without either in the whole file, the import asks language texts 760 and 38: the first button
// reads the file from position 1, the second or Esc declines.
PostScriptStart findPostScriptStart(ImportFile& file, int16_t mode);

// ---- Files of other writers

// The import reads path lines by their operator letters as Illustrator and its plain-PostScript
// kin mean them (m moveto, l/L lineto, c/C curveto, v/V and y/Y curves from or to the current
// point). Other programs define the same letters as procedures of their own (a curve of four
// relative numbers as "c", say), and such a file would come in scrambled. Every pass hands its
// lines here: a definition of one of those letters whose body (on the same line, in braces, or a
// "/op load") is not the plain operator is noted; multi-line bodies and an Illustrator prolog
// are left alone.
struct OwnDefinitions {
    std::string names;        // the letters defined with a meaning of their own, blank-separated
    // The file carries Illustrator's procedure set: a procedure-set comment names it
    // ("%%BeginProcSet: Adobe_Illustrator_1.1 0 0", "%%IncludeResource: procset
    // Adobe_Illustrator_AI5 ..."). The import and the preview both take it from the lines the
    // drawing-start search read.
    bool illustrator = false;
    bool encoded = false;     // a line runs compressed or encoded data as program (runsEncodedData)

    void take(const std::string& line);
    // Letters that a writer other than Illustrator gave their own meaning.
    bool foreign() const { return !names.empty() && !illustrator; }
};

// Whether the line runs the data that follows it in the file, decoded, as PostScript
// ("currentfile /ASCII85Decode filter /LZWDecode filter cvx exec"): what it draws cannot be read
// line by line.
bool runsEncodedData(std::string_view line);

// ---- The drawing start

// Modes: the import (Esc question, progress marks, creator lines and the failure report in the
// import log) and the quiet search of the preview.
constexpr int16_t drawingSearchQuiet = 0, drawingSearchImport = 1;
// Results besides a position: no drawing start, and stopped by the user.
constexpr int64_t drawingStartNotFound = -2, drawingSearchStopped = -1;

// Searches from the read position (the caller seeks to the PostScript start) for the position
// after the prolog: after the first "EndSetup" comment or the first line holding "Note:" outside
// a skipped section; at the end of the file after the last "%EndProlog" comment, else
// drawingStartNotFound. Binary data announced by "%%BeginData" or "%BeginPhotoshop" is passed
// over by one seek. creator collects each "%%Creator" line's text from its 10th character, each
// followed by a blank. When the file is closed meanwhile (another handler closed a preview's
// file) the search stops with position as it was given.
// definitions, when given, takes every line read outside skipped sections.
void findDrawingStart(ImportFile& file, int16_t mode, int64_t& position, std::string& creator,
                      OwnDefinitions* definitions = nullptr);

// ---- The extents pre-scan

// fillSeen after the user stopped the scan.
constexpr int16_t scanStopped = -1;

struct PathExtents {
    // File units; maxX below minX: nothing measured.
    float maxX = -10000, minX = 10000, maxY = -10000, minY = 10000;
    int16_t strokeSeen = 0;      // a short line holding "s"
    int16_t fillSeen = 0;        // a short line holding "f"; scanStopped after Esc
    int16_t unpaintedSeen = 0;   // a short line holding "N", not "Np"
    int16_t closeOrTextSeen = 0; // a line ending in " z" or "Tf"
    OwnDefinitions definitions;  // of every line measured or passed over, across restarts
};

// The lowest x and y, in file units, that the pre-scan measures.
struct MeasuredFloor {
    double x = -HUGE_VAL, y = -HUGE_VAL;
};

// Measures the points of the lineto and curveto lines from startPosition on (a moveto line's
// own point is not measured), following the text offset and scale of "@tm" and "wTl" lines,
// until "%%Trailer" or the end of the file. An "EndSetup" comment starts the measuring afresh
// after it and moves startPosition there. Writes its progress marks and the running size into
// the import log window; Esc in that window asks language text 38. Read errors and overflowing
// coordinates are raised to the caller.
// record, when given, takes the operands of the path lines measured or followed, for the
// import's loop that reads them again; it is emptied first and whenever the scan starts afresh.
// floor: a point below its x or its y is not measured.
void scanPathExtents(ImportFile& file, int64_t& startPosition, PathExtents& extents,
                     OperandRecord* record = nullptr, MeasuredFloor floor = {});

} // namespace postscript
