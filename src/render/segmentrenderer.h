// The screen renderer: draws one segment or block on the canvas in the pen a colour code
// chooses, handing each segment type to its drawing routine, and draws polylines, text blocks
// and text placement previews itself.
#pragma once

#include "render/canvasbatches.h"

#include <cstdint>

namespace render {

// How many segments and blocks each drawing routine was handed since the last reset; the
// renderer's own record of its dispatch, for tests and diagnostics.
struct SegmentDispatchCounts {
    int32_t polylines = 0;
    int32_t smoothCurves = 0;
    int32_t arcs = 0;
    int32_t beziers = 0;
    int32_t multiArcs = 0;
    int32_t textBlocks = 0;
    int32_t figureBoxes = 0;
    int32_t unknown = 0;
};
extern SegmentDispatchCounts segmentDispatchCounts;

void resetSegmentRenderer();

// Loads the segment or block whose marker row is curRow (canvas pixels) and draws it; curRow
// ends on the row after it (one further for a code the renderer does not know). A figure box
// record is read instead (figBoxRow = its marker row). The wire-frame batches are left filled.
// A colour code of -1 comes back as 0 when the record is a text block.
void drawRecordAtIndex(int16_t& colourCode);

// Draws the segment already in segmentBuf (curType, curCount), then draws each wire-frame batch
// that holds anything. A figure box record is read with figBoxRow = curRow.
void drawBufferedSegment(int16_t& colourCode);

// The polyline (code -2) in segmentBuf as one polyline call, with its point marks in wire-frame
// view.
void drawPolyline();
// clipFarPolylines (render/canvasbatches.h): whether far-off points are drawn as far as they show.

// Sets clipFarPolylines for its lifetime and puts back what it was.
class FarPolylinesClipped {
  public:
    FarPolylinesClipped() : kept_(clipFarPolylines) { clipFarPolylines = true; }
    ~FarPolylinesClipped() { clipFarPolylines = kept_; }
    FarPolylinesClipped(const FarPolylinesClipped&) = delete;
    FarPolylinesClipped& operator=(const FarPolylinesClipped&) = delete;

  private:
    bool kept_;
};

// The text block in segmentBuf: its placement preview when y of point 4 is above 999, else its
// text through the text renderer, which fills glyphs inside the block's box (a code of -1 is
// the renderer's erase request and comes back as 0). The pen has been set by the caller.
void drawTextBlock(int16_t& colourCode);

} // namespace render
