// The path half of the PostScript, EPS and Illustrator import: the path operators of the
// PostScript dialects and of the Illustrator format, recognised by the line's ending and brought
// to moveto, lineto and curveto, turned into rows of the drawing at curRow (runs of linetos into
// polylines of up to 199 points, each curve into a five-point Bezier) and drawn as each segment
// ends; the point transform from file units to drawing units; dropping filled-only or unpainted
// paths; closing a polyline on "clp"; and the progress marks in the import log window.
#pragma once

#include "import/postscript/graphicsmatrix.h"
#include "import/postscript/operands.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace postscript {

// The state of one run of the import's line loop.
struct PathImportState {
    // The operator of the current line: its last two characters, after recognition " m", " l"
    // or " c".
    std::string pathOperator;
    // The current point in file units.
    float currentPointX = 0, currentPointY = 0;
    // The start of the current subpath (where a close takes the current point back), and whether
    // the subpath has drawn a side since it began or was last closed.
    float subpathX = 0, subpathY = 0;
    bool subpathDrawn = false;
    // A polyline is open: its marker is at lastMarkerRow and the next lineto extends it.
    bool polylineOpen = false;
    // The marker row of the last segment written.
    int32_t lastMarkerRow = 0;
    // The open polyline's points in drawing units, in double precision, whether one of them
    // lies beyond what the drawing holds (its rows stop before it), and whether all lie within
    // store::singleStepsFine of the origin as finite Singles (the placing rule cannot fail them).
    std::vector<std::pair<double, double>> polylinePoints;
    bool polylineFarOff = false;
    bool polylineNear = true;
    // Lines (polylines and curves) the drawing could not place (store::placeFigure): left out.
    int32_t linesTooFarOff = 0;
    // The highest row written before a drop moved curRow back; the finish clears up to it.
    int32_t highestImportRow = 0;
    // Path lines whose operands could not be read (too long, no numbers, too many pairs).
    int32_t unreadLines = 0;
    // Lineto and curveto lines counted for the progress marks (0 to 4500).
    int16_t progressCount = 0;
    // The operator found was rmoveto, rlineto or rcurveto: its pairs count from the current point.
    bool relativeOperands = false;
    // Set from the pre-scan and the user's answers: a line "f" drops the path just read; a short
    // line ending in a letter N (not "Np") drops it.
    bool dropFilledPaths = false;
    bool dropUnpaintedPaths = false;
    // The file carries Illustrator's procedure set, whose "s" closes the path it strokes.
    bool illustratorProcSet = false;

    // The point transform: the placement, the base transform outside text objects (changed by
    // the scale-translate line) and the transform applied to every point.
    float placementScale = 1, placementOriginX = 0, placementOriginY = 0;
    float baseScaleX = 1, baseScaleY = 1, baseOriginX = 0, baseOriginY = 0;
    float pathScaleX = 1, pathScaleY = 1, pathOriginX = 0, pathOriginY = 0;
    // The translation of the last " wTl" line.
    float lastTranslateX = 0, lastTranslateY = 0;
    // The file's own transform lines (translate, scale, rotate, concat, gsave, grestore): every
    // point takes it before the transform above.
    GraphicsMatrix matrix;
};
extern PathImportState pathImport;

void resetPathImport();

// The transforms' start (and restart) values: base and path transform from the placement, no
// " wTl" translation, and no matrix of the file's own.
void startPathTransform();

// What a line is to the path import.
enum class PathLine : uint8_t {
    notPath,       // goes on to the other tests
    ignored,       // a path line the import passes over (" M", " G", " g")
    newFigure,     // a style line (" k", " K", " d", " J", " j"): the next path starts here
    operatorFound, // pathOperator set; the line rewritten so that its operands stand first
};

// The length of the line's last word when it is rmoveto, rlineto or rcurveto (any case), else 0.
size_t relativeOperatorLength(std::string_view line);
// Recognises the path operator by the line's ending (" m", " l", "moveto", "wLto", ...). A
// longer operator is replaced by its letter at the end of the line; rmoveto, rlineto and
// rcurveto are marked as relative, their operands counting from the current point. A style
// line sets figStart to curRow.
PathLine recognisePathOperator(std::string& line);

// Checks the operands of a line whose operator was found and imports it: a moveto moves the
// current point, a lineto extends the open polyline (or starts one at the current point), a
// curveto writes a Bezier. A wrong number of pairs is logged with a beep (the line is imported
// with 0 for what it lacks); a line that cannot be read is passed over. A polyline or curve the
// drawing cannot place (store::placeFigure: a point beyond a Single or 2^42 units, say) is left
// out and counted in linesTooFarOff. Errors of the rows are raised.
// read, when given, holds the operands an earlier pass read from exactly these bytes: the line
// is not read again.
void applyPathOperator(const std::string& line, const Operands* read = nullptr);

// Ends an open polyline: it is drawn on the canvas and the next lineto starts a new one. The
// rows stay as written, unless the drawing cannot place the polyline: its rows, the last written,
// then go and it is counted in linesTooFarOff.
void flushOpenPolyline();

// "clp": the open polyline gets its first point once more and ends.
void closeOpenPolyline();

// The transform lines: "sx sy scale tx ty translate" sets the base and path transform from the
// placement (a second one replaces the first), "x y wTl" the translation of later points (a
// line whose numbers cannot be read changes nothing). False for any other line.
bool applyTransformLine(const std::string& line);

// A path closed by the file: the current subpath, when its last point is not its first, gets its
// closing side (a lineto back to its start, also after a curve); the current point returns to
// the start and the open polyline ends. A subpath that drew nothing since its start only moves
// the current point back.
void closeSubpath();

// Lines that close the current subpath: "h", "H" and the word "closepath", the paint lines
// that close what they fill ("f", "F", "b", "B", "fill", "eofill"), and in a file that carries
// Illustrator's procedure set its close-and-stroke "s".
bool isClosingLine(const std::string& line, bool illustratorProcSet);

// A line shorter than six characters: a closing line closes the subpath first; with filled paths
// dropped, a line "f" drops the path just
// read (curRow back to figStart, the open polyline ended without drawing it) and any other short
// line starts a new path; with unpainted paths dropped, a line ending in N (not "Np") drops the
// path just read and every short line starts a new path. True when the line is done (the "f"
// that dropped a path); false when it goes on to the other tests.
bool applyShortPathLine(const std::string& line);

} // namespace postscript
