// The front half of the vectoriser: the settings of a run, its work tables, and the tracing of
// every edge of the scan bitmap (edgebitmap.h) as a chain of 8-neighbour moves. Each contour of
// seven points or more goes on to processContour (contourcorners.h), which finds its corners,
// smooths it and hands it to the fitting stretch by stretch.
//
// Make Vectors of the vectorise dialog calls loadVectoriseSettings, then (after the edge bitmap)
// traceAllContours, and at the end releaseVectoriseArrays.
//
// Chain codes: 1 = +x, then 45-degree steps towards +y (2 = (+1, +1), 3 = (0, +1), ... 8 =
// (+1, -1)); y counts rows downward, (0, 0) is the top-left pixel. Contour points are in tenths
// of a scan-bitmap pixel, on an edge or a corner of their pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace trace {

struct ContourPoint {
    int32_t x = 0, y = 0; // tenths of a pixel: 32 bits, so pictures wider than 3276 pixels fit
    int16_t code = 0;     // the move to the next point; 0 on the last point of an open contour
    int16_t turn = 0;     // the change of direction here, in eighths of a turn
};

struct FittedPoint {
    float x = 0, y = 0;
};

// The highest slot of a closed contour with its new start; a contour stops growing once it has
// more than contourPointLimit points, and the rest of its edge becomes further contours.
constexpr int32_t contourCapacity = 32000;
constexpr int32_t contourPointLimit = contourCapacity - 20;

// The tables of a run, sized by loadVectoriseSettings (every slot 0) and shrunk to three slots
// by releaseVectoriseArrays. Point k of the contour of the moment is slot k (1 to
// contourPointCount); slot 0 holds the code before point 1 of a closed contour. Before a contour
// is traced, every slot the one before it wrote reads 0 again, so a contour's result never
// depends on the contours traced before it. contourCorners grows with a contour's corners, and
// fittedPoints (the curve list of the fitting, curvelist.h) with a long stretch's knots.
extern std::vector<ContourPoint> contourPoints;
extern std::vector<int32_t> contourCorners; // entry i: the index in contourPoints of corner i
extern std::vector<FittedPoint> fittedPoints;

extern int32_t contourPointCount;
extern int32_t contourStartX, contourStartY; // the start pixel of the contour of the moment
extern int32_t scanWidth, scanHeight;

// The straight-lines option's values (for the fitting) and the smoothing option's.
extern int16_t straightThreshold, knotSpacing;
struct SmoothingSettings {
    int16_t smoothPasses = 2;
    float smoothWeight = 0.5f;
    float curveWeight = 0.35f;
    int16_t curveLimit = 25;
};
extern SmoothingSettings smoothingSettings;

// What becomes of each contour of seven points or more: processContour (contourcorners.h) unless
// a test or a benchmark puts another in its place; the reset puts processContour back.
using ContourProcessor = void (*)();
extern ContourProcessor contourProcessor;

void resetContourTrace();

// Point k of contourPoints; error 9 outside the table.
ContourPoint& contourPointAt(int32_t k);

// The step of a chain code; (0, 0) for a code outside 1..8.
struct Step {
    int32_t dx, dy;
};
Step stepOf(int code);
// A code brought into 1..8, and the code of the opposite move.
int16_t normalisedCode(int code);
int16_t reverseCode(int code);

// The options into the settings, the tables sized, the output placed on the bitmap overlay
// (importScale 1 / bitmapScale, the offsets its origin), appended from curRow = MAXPOINTER - 3.
void loadVectoriseSettings();
// Traces every contour of the scan bitmap, column by column from the left, each column from the
// bottom; Esc asks whether to stop, once per column. Ends when done or stopped (vectoriseAbort).
void traceAllContours();
// Shrinks the tables; the drawing's used end after the output (MAXPOINTER, MAXZOEK).
void releaseVectoriseArrays();

// Traces, closes and processes the contour starting at black pixel (x, y); (x, y) come back
// unchanged. A contour of fewer than 7 points is dropped (its pixels stay erased).
void traceContour(int32_t& x, int32_t& y);
// The first search direction at a start pixel, from its neighbours in the loaded bitmap
// (render::Masterpicture), where the black areas are solid.
int16_t startDirection(int32_t x, int32_t y);
// Follows the edge from (x, y), bridging gaps of up to three pixels; leaves (x, y) on the last
// pixel taken.
void followContour(int16_t& dir, int32_t& x, int32_t& y);
// One step along the code, kept inside 1..scanWidth - 2, 1..scanHeight - 2.
void stepInDirection(int16_t code, int32_t& x, int32_t& y);
// Takes pixel (x, y) into the contour when it is black in the scan bitmap (misses 0 after);
// else misses + 1.
void takeContourPixel(int16_t code, int32_t x, int32_t y, int16_t& misses);
// Writes point contourPointCount for pixel (x, y) reached by a move of the code: half a pixel to
// the side of its centre, the side the move turned a quarter towards code + 2 points to. A code
// outside 1..8 writes nothing.
void storeContourPoint(int16_t code, int32_t x, int32_t y);

// The display box, positions in scan-bitmap pixels: a point in its foreground colour, which
// becomes the start of the next line; a line from the last position (kind 2 red, 1 green, any
// other black).
void plotDisplayPoint(float x, float y);
void plotDisplayLine(float x, float y, int16_t kind);

} // namespace trace
