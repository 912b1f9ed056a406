// Cutting the drawing along a window the user drags: every line crossing one of the window's
// edges is split at the crossings, then every line lying wholly inside is deleted, leaving a
// rectangular hole. Text blocks, figure box records and the work-area outline stay untouched.
#pragma once

#include <cstdint>

namespace edit {

// 1 while the cut runs over a curve's flattened points beyond the used rows; nothing is drawn
// on the canvas then.
extern int16_t windowCutNested;

void resetWindowCut();

// Command 97: drags the window, records its own undo point, cuts and deletes, refreshes the
// figure box records and the canvas. Esc or a window without width changes nothing.
void windowCutCommand();

enum class CutOutcome : int16_t {
    finished,
    outOfRows, // a split found no room: nothing of it was written and the cut stopped there
    noMarker,  // a crossing lay on point rows without a marker before them
};

// Cuts rows 7..MAXPOINTER along the four edges of commands::windowRect (drawing units, x1
// left, y1 top, x2 right, y2 bottom). With fewer than 400 free rows nothing is cut and the
// capacity is reported.
CutOutcome cutDrawingAtWindow();

// Cuts every line in startRow..endRow - 1 along the edges in the order top, right, bottom,
// left; endRow grows by the rows added. Straight lines are split exactly at their crossings;
// curves are cut through their flattened points while the top edge runs. outOfRoom becomes 1
// when a curve could not be split.
CutOutcome cutAlongWindowEdges(int32_t& startRow, int32_t& endRow, int16_t& outOfRoom);

// Cuts the curve whose points stand in rows firstRow..lastRow along all four edges: the path
// walker's points are cut as a straight line beyond the used rows, and each piece becomes a line
// of the curve's kind in the curve's place. lastRow and endRow grow by the rows added. A curve
// without room is left whole with outOfRoom 1; so is one whose points cross no edge.
CutOutcome splitSegmentAtEdge(int32_t firstRow, int32_t& lastRow, int32_t& endRow, int16_t& outOfRoom);

// Deletes every line whose points all lie inside windowRect grown by 0.001 on every side
// (windowRect keeps that grown form, y1 <= y2), with the figure box record 5 rows before it.
void deleteSegmentsInsideWindow();

// Draws every record whose marker row lies in fromRow..toRow - 1, each in its own colour.
void redrawFigureRange(int32_t fromRow, int32_t toRow);

} // namespace edit
