// Reading the program's drawing file: its fixed header, and its row streams (foreground,
// overlay and their continuation blocks) copied into the drawing at the load's scale and place,
// with text blocks renumbered behind the drawing's own text lines and every stream kept within
// its row capacity.
#pragma once

#include "files/drawingfile.h"

#include <cmath>
#include <cstdint>

namespace platform {
class LittleEndianReader;
}

namespace files {

// The 52-byte header at the reader's position.
DrawingFileHeader readDrawingFileHeader(platform::LittleEndianReader& in);

// The checks a load makes on what it reads: a damaged file raises error 52 (what says how it
// is damaged), and so does a stored value that is no finite number. (A computed value outside
// the Single range is vb::CSng's error 6.)
[[noreturn]] void unreadableDrawingFile(const char* what);
inline float finiteFileValue(float v) {
    if (!std::isfinite(v)) unreadableDrawingFile("a value in the drawing file is not a number");
    return v;
}

// What a load hands the row reader. A stored point (x, y) lands on
// (x * scale - offsetX, y * scale - offsetY).
struct RowStreamLoad {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int16_t existingTextLines = 0; // text lines the drawing keeps before the file's own
    bool adding = false;           // false: the file is the new drawing
    int32_t rowCount = 0;          // foreground rows of the main section
    int32_t overlayRowCount = 0;
    bool blocksFollow = false;
};

// Reads the rows from the reader's position (the file's data start): first the file's
// work-area outline is drawn where it will land, then the main foreground and overlay
// sections, then, when blocks follow, the continuation blocks up to the end of the bytes. An
// addition skips the file's outline and appends after MAXPOINTER and overlayEnd. Rows beyond
// a stream's capacity are dropped from the marker of the figure that crosses it, with one
// warning. Leaves MAXPOINTER, MAXZOEK and overlayEnd just past the rows read. Rows no drawing
// holds raise error 52 (unreadableDrawingFile): a value that is no finite number, a marker of
// another code than a segment's (-1 to -19), a text block's or a figure box's, a segment counting
// fewer than 0 or more than 301 points, a text block of another length than 5 rows or a figure
// box of another than 4, a free row or a marker among a segment's points, a block corner whose x
// reads as a marker, a figure box's attribute below 0 or a value of its attribute rows beyond 32
// bits, a figure or block running past the end of its section, a first row of a new
// drawing that is no segment marker, a point landing more than 2^42 units below or left, or a
// curve's or an arc's more than 2^42 up or right. A marker counting more rows than the table
// holds raises error 9.
// Returns how many text blocks it left out because the text line they name is empty (a free
// slot: the file holds fewer text lines than its blocks name); their rows stay free.
int readRowStreams(platform::LittleEndianReader& in, const RowStreamLoad& load);

// Runs of plain points are read in one pass each (true), or every row one at a time: the same
// rows, dots, counters and errors either way; false only to compare the two.
extern bool readPointRuns;

// After a load: a stream that ends within 405 rows of its capacity loses its last figure,
// with the capacity messages.
void trimRowsToCapacity();

// Moves text line index (to the nearest whole number) into the drawing's units and place:
// its points and box by x * scale - offsetX and y * scale - importOffsetY, its height by
// scale, its colour to one the canvas shows. Other fields stay.
void transformTextRecordForMerge(float index, float scale, float offsetX);

} // namespace files
