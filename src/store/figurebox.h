// Figure box records: the five rows before a figure that hold its extents, fill colour and
// length, so that drawing and filling need no walk over the figure's rows. This unit finds,
// reads and writes the record of the current figure (figStart, figEnd).
#pragma once

#include <cstdint>

namespace store {

struct FigureBox {
    float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f; // drawing units
};
struct FigureScreenBox {
    int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0; // canvas pixels; ymin is the top edge
};

extern int32_t figBoxRow;        // marker row of the current figure's record, -1 when it has none
extern int32_t figureFillColour; // RGB fill colour, -1 none
extern int32_t figureBoxAttrA;   // carried unchanged from read to write; 1 without a record
extern int32_t figureBoxAttrB;
extern int32_t figLength;        // figEnd - figStart as recorded; 0 without a record
extern FigureBox figureBox;      // unchanged when there is no record
extern FigureScreenBox figureScreenBox; // one pixel outside figureBox, clamped to the canvas

void resetFigureBox();

// Finds the record of the figure at figStart (moving a record that free rows separate from
// the figure down onto it), or figBoxRow -1; then reads it.
void findFigureBox();

// Reads the record at figBoxRow into the variables above; when figBoxRow is 0 or less, sets no
// fill, attributes 1 and length 0 and leaves both boxes.
void readFigureBox();

// Makes sure a record stands directly before the figure, opening 5 rows when it has none (rows
// and selection entries from fromSelection on at or after the figure move up 5), and writes it
// from the extents accumulator, figureFillColour and the attributes. When the opened rows would
// pass MAXPUNT - 400 nothing changes, the capacity warning is given and false is returned.
bool insertFigureBox(int32_t fromSelection);

} // namespace store
