// The DXF export: the drawing (not the overlay) as an ASCII DXF file of LINE, ARC and CIRCLE
// entities on the layer " 125", in millimetres, with the plate's extents in its header.
#pragma once

#include "files/drawingfile.h"

#include <string>

namespace files {

// Writes the drawing to path: the plate outline and every polyline as LINE entities, every
// three-point arc as one ARC (a whole circle as a CIRCLE), and every curve an arc cannot show
// (smooth curves, multi-arcs, four-point arcs, Beziers) as LINEs along the path the plotter
// cuts; texts and other blocks write nothing. The drawing is compacted first, the canvas shows
// each segment as it is written, and the view is left at one canvas pixel per millimetre. The
// file is built whole and then put in place, so a failure leaves an older file of that name as
// it was; errors are reported on the way, and only a file put in place is reported with the time
// taken. A drawing of no more than its outline writes nothing and shows nothing.
DrawingWriteResult writeDxf(const std::string& path);

// Appends the entities of the segment in segmentBuf (curType, curCount, points in drawing units)
// to out, coordinates scaled by zoom. The buffer's points are left as they were.
void writeDxfEntity(std::string& out);

} // namespace files
