// The rules that turn the imported DesignCAD elements into the program's segment forms and make
// them chain. Built so far: the four-point curve element (code 11) as a five-point Bezier.
#pragma once

#include "store/drawingrows.h"

#include <span>

namespace cad {

// The element code of a cubic Bezier (start, control, control, end) and its points in the file.
constexpr int bezierElementCode = 11;
constexpr int bezierElementPoints = 4;

// After readDesignCadElement stored a code-11 element of four points (start S, controls C1 and
// C2, end E) with its last point at curRow: the rows become the five-point Bezier form S, C1, C2,
// C2, E (the second control stands in the middle slot) with marker count 5 and curRow on E, and
// the canvas copy in segmentBuf the same five points with curCount 4, ready to be drawn as a
// Bezier. Raises 9 when the row after the element lies beyond the table.
void completeDesignCadBezier(std::span<store::Row> rows);

} // namespace cad
