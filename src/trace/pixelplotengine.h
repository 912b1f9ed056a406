// The pixel plot: the bitmap overlay as a halftone a cutter can cut. The picture is divided into
// vertical bands one pitch apart; each band is the closed outline of a strip whose width at every
// sample follows the darkness of the picture there, between the smallest and the thickest width
// of the Pixelplot layout. The first and last band are plain strips of the thickest width that
// frame the plot; foot figures below tie the bands together, one for every 15 bands. Everything
// is written as polylines after the drawing's used rows, in drawing units on the overlay.
#pragma once

#include <cstdint>

namespace trace {

// What the last buildPixelplot wrote, for the dialog and the tests.
enum class PixelplotResult : int16_t {
    written,  // every band and foot figure
    stopped,  // the drawing's row capacity stopped it (vectoriseAbort 1), with the warning
    tooSmall, // the picture gives fewer than one band or no sample along it: nothing written
};

// Settings as the engine reads them from the dialog when it starts.
struct PixelplotSettings {
    float smallest = 0.4f, thickest = 2.0f; // millimetres
    bool rotate = false, mirrorHorizontal = false, mirrorVertical = false, diapositive = false;
};
// The dialog's settings now.
PixelplotSettings pixelplotSettingsFromDialog();

// The whole pixel plot with the dialog's settings. Raises the program's run-time errors (a
// coordinate beyond a Single) for the caller's error path.
PixelplotResult buildPixelplot();
PixelplotResult buildPixelplot(const PixelplotSettings& settings);

// Appends one point to the figure being written; a full figure (198 points) is closed and the
// outline goes on in a new figure from the same point.
void appendPixelplotPoint(float x, float y);
// Stores the point count into the figure's marker row, or frees a figure of fewer than two points.
void closePixelplotFigure();
// Stops the engine (vectoriseAbort 1, the point-limit warning) once curRow is past the capacity
// less 600 rows.
void ensurePointCapacity();

// A figure's points at most.
constexpr int32_t pixelplotFigurePoints = 198;
// The rows kept free above the last figure the engine starts.
constexpr int32_t pixelplotCapacityMargin = 600;

} // namespace trace
