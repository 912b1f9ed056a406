// The rules that turn the imported DesignCAD elements into the program's segment forms and make
// them chain: polylines that meet are joined, element starts snap onto the end before them,
// arcs given by centre become three-point arcs turned to chain, four-point curve elements
// become five-point Beziers, and the marker-text elements attach controls to the arc before
// them, mark the next curve element as a multi-arc, or are texts that are skipped.
#pragma once

#include "store/drawingrows.h"

#include <cstdint>
#include <span>
#include <string>

namespace cad {

// The element code of a cubic Bezier (start, control, control, end) and its points in the file.
constexpr int bezierElementCode = 11;
constexpr int bezierElementPoints = 4;
// An arc by centre: centre, start, end.
constexpr int centreArcElementPoints = 3;

// What the rules remember from one element to the next; one per import.
struct DesignCadChain {
    // The first row this import writes: rows before it belong to the drawing the file is added
    // to and are never snapped onto or changed.
    int32_t firstRow = 1;
    // The last stored polyline: its last row and point count - 1; joinable is false when it was
    // stored in pairs or is the work-area outline.
    int32_t lastPolylineEndRow = 0;
    int32_t lastPolylineLastIndex = 0;
    bool lastPolylineJoinable = false;
    // First and last point rows of the last arc by centre or marked Bezier (0: none yet).
    int32_t lastArcStartRow = 0;
    int32_t lastArcEndRow = 0;
    // The last arc by centre was stored with its start and end swapped.
    bool arcReversed = false;
    // The run-time error the drawing of a marked arc or Bezier raised (0: none), for the
    // importer to report.
    int drawError = 0;
};

// Two points meet when x and y each differ by less than 0.1.
bool designCadPointsMeet(const store::Row& a, const store::Row& b);

// After readDesignCadElement stored a code-11 element of four points (start S, controls C1 and
// C2, end E) with its last point at curRow: the rows become the five-point Bezier form S, C1, C2,
// C2, E (the second control stands in the middle slot) with marker count 5 and curRow on E, and
// the canvas copy in segmentBuf the same five points with curCount 4, ready to be drawn as a
// Bezier. Raises 9 when the row after the element lies beyond the table.
void completeDesignCadBezier(std::span<store::Row> rows);

// A polyline just stored with its first point in row first (pairs: stored as two-point
// polylines): appended to the last stored polyline when its marker follows that polyline's end
// directly, its first point meets that end, it has fewer than 181 points and the two make at
// most 200 (its marker and first point go, its other points move two rows down, the two rows
// freed at its end are cleared; curRow and curCount follow). Neither pairs elements nor the
// work-area outline in rows 1 to 6 take part. Returns the first point row of the polyline as
// it now stands.
int32_t joinDesignCadPolyline(std::span<store::Row> rows, DesignCadChain& chain, int32_t first, bool pairs);

// The end snap of an element whose first point is in row first (not the sheet frame at row 1):
// onto the row before its marker when they meet; else, when the element follows the last arc
// directly and starts on that arc's first point, the arc is turned round (a Bezier with its
// controls) and the start snaps onto its new end.
void snapDesignCadStart(std::span<store::Row> rows, DesignCadChain& chain, int32_t first);

// segmentBuf points 0, 1 and 2 hold start, centre and end in canvas pixels: point 1 becomes the
// point halfway along the arc that runs counter-clockwise (on the drawing) from start to end,
// the point opposite the start when start and end are equal.
void designCadArcMidPoint();

// After readDesignCadElement stored a code-16 element (centre, start, end) with its first point
// in row first and curRow on its last: the rows become the three-point arc start, middle, end
// (a count above 3 has its extra rows cleared), drawn, then turned to chain with the element
// before it (see DesignCadChain::arcReversed). A count below 3 clears what was stored, leaves
// curRow before it and returns false. Raises 6, with the rows as stored, when the middle has
// no finite value; the drawing's own errors come through with the arc whole.
bool completeDesignCadArc(std::span<store::Row> rows, DesignCadChain& chain, int32_t first);

// The outcome of a marker-text element.
enum class DesignCadMark {
    multiArc,   // "!": the next curve element stored is a multi-arc
    text,       // any other text: shown to the user, nothing stored
    controls,   // ".": the arc before became a four-point arc or a Bezier
    notAfterArc // ".", but the element before is no three-point arc: the import stops
};

// A code-3 element stored (type -9, count points) behind row c, the last row of the element
// before it, with its text line: the rows it wrote are cleared and curRow is c again, except
// that "." turns the three-point arc ending in row c into a four-point arc S, M, Q1, E when its
// first two points Q1 and Q2 are equal, else into the Bezier S, Q1, M, Q2, E (Q1 and Q2
// exchanged after a reversed arc) whose middle takes the curve's point at one half as the
// drawing computed it; curRow is then the segment's last row. When the new form cannot be
// drawn the arc stays as it was, the marker's rows are cleared and the error is in
// chain.drawError. curType and curCount are as before the element was read, except after ".".
DesignCadMark applyDesignCadMark(std::span<store::Row> rows, DesignCadChain& chain, int32_t c, int32_t count,
                                 const std::string& text);

} // namespace cad
