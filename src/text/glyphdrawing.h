// Drawing one glyph of a system font on the canvas from its outline buffer: the outline as
// polylines and Beziers in the text pen (aliased, one pixel wide, in the exact pen colour, so
// that the flood fill and the corner probe can stop at it), thickening marks that keep thin
// strokes of small lettering visible, and in colour view the glyph's fill, flooded from seed
// points laid just inside its corners and straight edges, with a fill that ran out of the glyph
// painted back white.
#pragma once

#include "platform/canvas.h"
#include "render/canvasbatches.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace text {

// The batch being drawn as unrounded canvas pixels, beside render::gdiPointBuffer (the same
// points rounded); Bezier controls are computed here.
struct CurvePoint {
    float x = 0.0f;
    float y = 0.0f;
};
extern std::array<CurvePoint, render::canvasBufferSlots> glyphCurveBuffer;

// Thickening marks: pairs of points, one pair per edge shifted by at most one pixel in x and in
// y; the count is cut back to 490 before each pair, so at most 492 are held.
constexpr int16_t glyphMarkRoom = 490;
extern std::array<platform::CanvasPoint, render::canvasBufferSlots> glyphMarkBuffer;
extern int16_t glyphMarkCount;
// glyphMarkCount at the end of the first contour that left marks; 0 until then.
extern int16_t glyphMarkSplit;
// glyphMarkCount at the end of every contour, in order: the marks are drawn one polyline per
// contour, never joined from one contour to the next.
extern std::vector<int16_t> glyphMarkContourEnds;

void resetGlyphDrawing();

// The glyph's size on screen: 1.3 times 50 font units at the zoom and scale in pixels, times
// the width factor when it is below 1, at most 1.5.
float markWidth(float zoom, float scale, float widthFactor);

// What a glyph of that size gets besides its outline. colourFill: colour view with a fill and
// a border colour set. Tiny glyphs (0.12 up to 0.35) get marks in every view and no fill;
// smaller ones nothing; glyphs of a width of 10 % or less nothing either.
struct GlyphExtras {
    bool fillMode = false; // box and seeds collected while the outline is drawn
    bool seeds = false;    // corner, edge and smooth-contour seeds laid
    bool flood = false;    // the seeds flooded, with the leak test
    bool marks = false;    // thickening marks drawn
};
GlyphExtras glyphExtras(float markWidth, bool colourFill, float widthFactor);

// Draws the glyph whose outline is the first size bytes of buffer (text/textengine.h reads it)
// with its origin at (x, y) in drawing units, in textOutputMode 2 (drawn) or 8 (erased), under
// the view transform, viewMode, fillColour and borderColour. Sets figureScreenBox to the glyph's
// box when it fills. A glyph wholly off the canvas, or too far off to be held in pixels, draws
// and probes nothing. A damaged buffer ends the outline where it stops making sense.
void drawGlyphOutline(std::span<const uint8_t> buffer, int32_t size, double x, double y);

// Widens figureScreenBox by the first count points of gdiPointBuffer.
void updateGlyphBox(int32_t count);
// Marks (markWidth below 1.3) and seeds (above 0.35) for the count edges of the polyline batch
// in gdiPointBuffer (points 0 to count), continuing the contour's edge directions.
void addGlyphCornerMarks(int32_t count, float markWidth);
// The same for a Bezier batch (points 0 to count), one edge per cubic piece, its chord.
void addGlyphCornerMarksBezier(int32_t count, float markWidth);
// One seed near the corner at gdiPointBuffer point index, between the previous edge
// (previousEdgeAngle) and an edge of direction angle, distance pixels along the bisector (at
// most one in x and in y); none at a sharp outward turn. kind and count are not used.
void addBisectorOffsetPoint(int16_t kind, int32_t count, int32_t index, float angle, float distance);
// Bits 1, 2, 4, 8 for the corners (xmin, ymin), (xmin, ymax), (xmax, ymin), (xmax, ymax) of
// figureScreenBox whose pixel differs from commands::currentColour; a corner within one pixel
// of the canvas's left or top edge, or six of its right or bottom edge, is not tested.
void probeGlyphBoxCorners(int16_t& mask);

} // namespace text
