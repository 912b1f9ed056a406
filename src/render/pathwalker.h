// The path walker: turns the one segment in the segment buffer into pen moves for the move sink
// (plot, exports, point capture) or, with the plot flag clear, draws it on the canvas at once.
#pragma once

#include <cstdint>

namespace render {

// Traces segmentBuf by store::curType after setting the pen of the colour code. With
// plot::plottingActive 1 every move goes to plot::emitMove as (word, x, -y) of the buffer, so
// callers that plot or capture load the segment under the identity view. A text block hands
// over to the text renderer (a colour code of -1 comes back as 0) or, when y of its point 4 is
// above 999, draws the placement preview held in points 0..7. An unknown code is reported in
// the error box. In wire-frame view with the plot flag 0 every traced segment gets its point
// marks. store::curPoint and store::curRow are the same afterwards.
void traceSegment(int16_t& colourCode);

// The point mark of point i of segmentBuf, drawn at once in white.
void markSegmentPoint(int16_t i);

} // namespace render
