// Arc geometry: the circle through the start, a middle point and the end of the arc segment in
// the segment buffer.
#pragma once

namespace render {

// Sets the arc's centre and direction from segmentBuf; a five-point Bezier is left alone.
void arcThroughThreePoints();

} // namespace render
