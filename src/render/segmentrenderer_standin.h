// Stand-in for the screen segment renderer and the figure drawing while their units are being
// built: it records each call and draws polylines, smooth curves and whole-circle arcs, and
// reads figure box records, as the renderer does; other segments are only recorded.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

struct SegmentRendererStandinCall {
    char entry; // 'R' drawRecordAtIndex, 'B' drawBufferedSegment, 'F' drawFigure
    int16_t type;
    int16_t colourCode;
    int32_t row; // curRow at the call
};
extern std::vector<SegmentRendererStandinCall> segmentRendererStandinCalls;

void resetSegmentRendererStandin();

// Draws the segment or block whose marker row is curRow and leaves curRow after it.
void drawRecordAtIndex(int16_t& colourCode);
// Draws the segment held in segmentBuf, then whatever the wire-frame batches hold.
void drawBufferedSegment(int16_t& colourCode);
// Draws the figure figStart..figEnd segment by segment.
void drawFigure();

} // namespace render
