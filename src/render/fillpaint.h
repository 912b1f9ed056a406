// Fill painting of the colour view: a figure's outline drawn in its fill colour, seed points
// laid just inside it, a scan-line flood fill of the canvas from each seed inside the figure's
// screen box, and a thin inner outline for figures too small for the flood. Owns the two span
// queues of the flood and the inner outline.
#pragma once

#include "platform/canvas.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

// A span of one pixel row still to be filled.
struct FillSpan {
    int32_t left = 0;
    int32_t right = 0;
    int32_t y = 0;
};

constexpr int32_t fillQueueLast = 256;

// A ring of spans still to be filled, read in the order written. It starts with 257 slots and
// doubles whenever a push finds it full, so that no pending span is ever overwritten: a fixed
// ring of 256 spans would lose spans of wide or many-armed regions and leave them unfilled.
struct FillQueue {
    std::vector<FillSpan> spans = std::vector<FillSpan>(fillQueueLast + 1);
    int32_t write = 0;
    int32_t read = 0;
    int64_t taken = 0; // spans read since the fill began

    // Back to its start size with every slot set to the span, and empty.
    void fill(const FillSpan& span);
    // Slot k (checked: error 9 outside the ring).
    FillSpan& operator[](size_t k);
    bool empty() const { return write == read; }
    void push(const FillSpan& span);
    FillSpan pop();
    void clearIndices();
};

extern FillQueue fillQueueUp;   // spans of rows above the row they came from
extern FillQueue fillQueueDown; // spans of rows below

// The inner outline of a small filled figure, one pixel inside its edge.
constexpr int32_t innerOutlineLast = 500;
// Before two points are added, a count above this is set back to it.
constexpr int32_t innerOutlineRoom = 490;
extern std::array<platform::CanvasPoint, innerOutlineLast + 1> innerOutlinePoints;
extern int16_t innerOutlineCount;

void resetFillPaint();

// Paints the figure figStart..figEnd in fillColour: its outline, then, when it is closed and not
// tiny, a flood from seeds laid inside it (on the left of its direction of travel as seen, so
// the figure must run anticlockwise as seen) and an inner outline when it is small. Reads
// figureScreenBox and drawingRows; changes curRow, curType, curCount, segmentBuf, the pen, the
// seed list, the inner outline and the edge directions.
void paintFigureFill();

// Fills the region of pixels that are neither fillColour nor borderColour holding (x, y), never
// leaving figureScreenBox (nor the canvas), and refreshes the canvas.
void floodFillAt(int32_t x, int32_t y);

// Fill the runs of row y that touch columns left..right, queue their continuation away from the
// row the span came from and send their overhangs back toward it.
void fillSpansUp(int32_t left, int32_t right, int32_t y);
void fillSpansDown(int32_t left, int32_t right, int32_t y);

// The run of fillable pixels of row y through column x (left > right when (x, y) is not
// fillable), within figureScreenBox.
void findFillSpan(int32_t x, int32_t y, int32_t& left, int32_t& right);

} // namespace render
