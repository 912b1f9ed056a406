// Whether a figure an import read can be placed in the drawing, whose rows hold Singles: one rule
// for every reader (DXF, plot files, PostScript, DesignCAD). A figure it cannot place is left out
// by the reader and counted as too far off to place; the rest of the file comes in.
#pragma once

#include "store/drawingrows.h"

#include <span>
#include <utility>

namespace store {

// Beyond this distance from the origin a Single's step is an eighth of a unit or coarser: a
// figure lying farther out keeps its shape only while it is large beside that step.
constexpr double singleStepsFine = 1048576.0;
// How far from the origin a figure may reach either way: 2^42, where a double still tells a
// thousandth, by which the arcs' arithmetic moves a centre; no drawing lies that far out (4e12
// millimetres), and the fit of a new drawing to a sheet that large leaves its other figures specks
// the plate's arithmetic cannot hold apart.
constexpr double farthestPlaced = 4398046511104.0;

// The least size, in drawing units, a fit of a file's sheet (or extents) to the plate may give the
// figures the file draws: smaller, the drawing's join and chaining distances fold their details
// together and the plate's margins no longer hold them. A sheet that far beyond the figures (a
// header's 1e20) describes no drawing, and the sheet comes from the figures.
constexpr double smallestFittedFigures = 1.0;
// Whether a fit of `fit` drawing units to the file unit shrinks figures whose box's longer side is
// `span` file units below smallestFittedFigures.
constexpr bool fitShrinksTheFigures(double fit, double span) {
    return !(span * fit >= smallestFittedFigures);
}

// Whether a figure's points, relative to the origin, can be placed: staged (each a finite Single,
// none farther than farthestPlaced either way, and, beyond singleStepsFine, lying apart as Singles
// as they should to within a tenth of the figure's size and of an arc's height over its chord,
// where the points of a circle of radius 5 at 1e12 fall onto one; an arc out there without a bend,
// or of no size, is too far off as well), no finite Single, or too far off: placed, its figure
// would not be what the file draws.
enum class FigurePlacing { staged, notFinite, tooFarOff };
// An arc is three points: start, middle, end.
enum class FigureShape { points, arc };
// Puts the points (anchor + offset, relative to the origin) as Singles into out from its first
// slot on, as far as they can be placed (out may hold some of them when they cannot). The offsets
// hold the figure's shape, which the sum may no longer hold (1e20 + 5 is 1e20). Raises 9 when
// out is shorter than the figure.
FigurePlacing placeFigure(double anchorX, double anchorY, std::span<const std::pair<double, double>> offsets,
                          FigureShape shape, std::span<Row> out);

} // namespace store
