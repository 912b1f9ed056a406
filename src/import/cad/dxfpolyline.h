// The DXF import's polylines and block references. A polyline is a POLYLINE entity (its header)
// followed by one VERTEX entity per vertex and a closing SEQEND. Each vertex may carry a bulge
// (group 42), which bends the segment that starts at it into a circular arc: the bulge is the
// tangent of a quarter of the arc's angle, positive counter-clockwise. Every segment becomes a
// figure of its own in the temporary drawing file: a two-point polyline when straight, a
// three-point arc (start, the arc's middle, end) when bulged; the import command's chaining then
// joins them into figures. A polyline whose header has bit 1 of group 70 set is closed by a last
// segment back to its first vertex. The vertices of a flat polyline lie in its own axes: drawn
// mirrored (extrusion (0, 0, -1)) their x and the sense of their bulges are negated; one in
// another plane is left out and counted. Those of a 3D polyline or a mesh (bits 8, 16, 64) lie in
// the drawing's axes.
//
// Block references (INSERT) are not expanded: the reference and its attributes (ATTRIB entities
// up to their SEQEND) are read and dropped, and the entities after it are read as usual.
#pragma once

#include "import/cad/dxfentities.h"

#include <string_view>
#include <utility>

namespace cad {

// Reads a POLYLINE entity (from the line after its name) with its vertices and its SEQEND, and
// writes its segments. handedBack: "" when the polyline ended with its SEQEND (the next line is
// an entity name); otherwise the name of the entity that ended it, which the caller reads next
// (the polyline then ends as at its SEQEND). False when a segment would pass the temporary
// file's row limit: nothing more may be written.
bool readDxfPolyline(DxfLines& in, std::string_view& handedBack);

// Reads one VERTEX entity (from the line after its name, up to and including the next group code
// 0) and adds it to the current polyline with the bulge carried from the vertex before it; on
// return bulgeCarry holds this vertex's bulge (dxfMissing when it has none). Only group 42 is a
// bulge; the start and end widths (40, 41) are read and dropped. A vertex without x or y is left
// out with a beep (counted as damaged) and the carry stays. False at the row limit.
bool importDxfVertex(DxfLines& in, float& bulgeCarry);

// Adds the vertex at raw DXF coordinates (x, y) to the current polyline: the first vertex
// (polylineStartX and polylineStartY missing) is only marked on the canvas and becomes the
// polyline's start; every later one writes the segment from the vertex before it, straight when
// bulge is dxfMissing, else an arc bent by bulge. The segment buffer's point 0 holds the vertex
// before, relative to the origin. A vertex or arc middle that is no finite Single is left out
// with a beep; so is a segment that cannot be placed (stageDxfPoints), counted as too far off.
// False at the row limit.
bool addPolylineSegment(float x, float y, float bulge);

// The middle point of the arc from p to q bent by bulge b: the chord's middle moved by
// (dy, -dx) x b / 2, to the right of the direction of travel for positive b.
std::pair<double, double> dxfBulgeMiddle(double px, double py, double qx, double qy, double b);

// Reads an INSERT entity (from the line after its name) and, when its group 66 is 1, its ATTRIB
// entities through their SEQEND; nothing is kept. Returns "" when the next line is an entity
// name, else the name of an entity that ended the attributes early, which the caller reads next.
std::string_view skipDxfInsert(DxfLines& in);

} // namespace cad
