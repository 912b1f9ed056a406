// The text engine's link to the fonts: its working record, the font made for it with what that
// font really is, the scale from font units to the output, the kerning pairs, the render mode,
// and the walk that turns one character's outline into line and five-point Bezier segments for
// the canvas, the plot path, the extents, new figures or the text dialog's preview.
#pragma once

#include "platform/fonts.h"
#include "store/drawingrows.h"
#include "store/textlines.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace text {

// The record being rendered, edited or measured.
extern TextLineRecord currentTextLine;
// -1 while the engine is set up for a text in one of the program's own stroke fonts, 0 for a
// system font.
extern int32_t ownFontActive;
// The stroke font's file as the record names it ("c:\qlofonts\name"; text/strokefonts.h).
extern std::string ownFontPath;

// What a font is asked to be: the logical font built for every selection. Outlines come in a
// 2048-unit em (height -2048), TrueType precision, proof quality.
struct LogicalFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::array<uint8_t, 32> faceName{}; // NUL-filled
};

// The font last made (empty: none made yet, or the last request made none), the request it was
// made from, and the font that selecting it into the preview context displaced.
extern platform::Font textFont;
extern LogicalFont textFontRequest;
extern platform::Font previousFont;
// Font units to output units, for outline points and for advances (always the same value).
extern float glyphScale, advanceScale;
// The render mode every part of the engine obeys: 0 and 1 the text dialog's preview, 2 drawn on
// the canvas (plotted while a plot runs), 3 the overlay colour, 8 erased, 9 measured, 33 new
// figures, 99 the extents capture.
extern uint8_t textOutputMode;
// The kerning pairs of the font selected when they were loaded, in the 2048-unit em, in the
// font's table order. Changed only through loadKerningPairs, which also sets up kerningAmount.
extern std::vector<platform::KerningPair> kerningPairs;

void resetTextEngine();

// Makes the font for a text and lays the text out. Source 0: the style chosen in the text
// dialog's lists (text/fontviewform.h) in preview mode 0; nothing at all when none is chosen.
// Any other source: currentTextLine in its own outputMode. Reads back what was made into the
// dialog's labels and the mismatch flag, refills the record's font fields from the font made
// (its face name among them) and its text from the sample box, sets the scale, loads the
// kerning pairs and lays currentTextLine out (layoutCurrentText) with the font selected into
// the preview; x and y come back as the pen after the text. When no font can be made, textFont
// becomes empty and nothing else changes.
void selectTextFont(int16_t source, double& x, double& y);
// Select textFont, or the font it displaced, into the preview context.
void selectTextFontIntoPreview();
void restorePreviewFont();
// kerningPairs = the pairs of the font given (the font selected in the preview context).
void loadKerningPairs(const platform::Font& selected);
// The amount of the last of kerningPairs for the pair of codes; 0 when there is none.
int32_t kerningAmount(int32_t first, int32_t second);

// The readers of an outline buffer (platform/fonts.h describes it), little-endian at the
// 0-based index, which moves past the value. Bytes beyond the buffer read as 0.
int32_t readOutlineLong(int32_t& index, std::span<const uint8_t> buffer);
int32_t readOutlineShort(int32_t& index, std::span<const uint8_t> buffer); // unsigned 16 bits
// One point: two 16.16 fixed values (unsigned fraction, then signed whole part).
void readOutlinePointFx(int32_t& index, std::span<const uint8_t> buffer, float& x, float& y);

// Where a glyph point (font units, y up) lands in segmentBuf for the glyph origin (x, y) in the
// current mode: along the baseline X = (gx + gy * slant) * glyphScale * widthFactor with slant =
// tan(italicAngle) / widthFactor, across it Y = gy * glyphScale; then turned by rotationSin and
// rotationCos and given as (x, -y) in drawing units in modes above 30, as canvas pixels under the
// view transform in modes 2 to 30, and unturned in the preview's units (y downward) in modes 0
// and 1.
store::Row placeGlyphPoint(float gx, float gy, double x, double y);
// The same with the glyph's slant, scale, direction and view taken once, for many points.
struct GlyphPlacement {
    GlyphPlacement();
    store::Row at(float gx, float gy, double x, double y) const;

    uint8_t mode;
    double slant;       // tan(italic angle) / width factor
    double italicTan;   // tan(italic angle)
    double widthFactor; // may be 0: the text keeps its slant and has no width
    double scale;
    double sin, cos;
    double zoom, offX, offY;
};

// The colour codes a glyph's lines and Beziers are traced with.
struct GlyphTraceCodes {
    int16_t line, bezier;
};
// For the colour argument (after mode 8 made it -1) and the view mode before tracing: -1 for
// both with a colour argument of -1 or in wire-frame view, else 10 for both in mode 3 (the
// overlay colour) and 20 in mode 99, else -102 and -103 (the drawing's own colours).
GlyphTraceCodes glyphTraceCodes(int16_t colourArgument, int16_t viewModeBefore);

// Walks one glyph's outline buffer (size bytes of it) from the glyph origin (x, y) and sends
// every contour where textOutputMode says: mode 2 and 8 without a plot to the screen glyph
// drawing (drawGlyphOutline) and nothing else; modes 2 to 30 traced (a running plot's path, or
// the canvas), 99 traced into the extents capture, 33 written at curRow as new figures, 0 and 1
// drawn in the preview. A contour becomes a chain of line segments and five-point Beziers
// (start, control, middle, control, end; a quadratic's middle point is its control, a cubic's
// its point at t = 1/2), closed back to its start by a line where it does not end there.
// A polygon or record whose counts run past the polygon or the size, or a record of an unknown
// type, ends the glyph there; a record too long for segmentBuf goes out in pieces of the same
// geometry. View mode, and in modes 99 and 33 the view transform, are put back however it ends.
void emitGlyphOutline(std::span<const uint8_t> buffer, int32_t size, double x, double y,
                      int16_t& colourArgument);

} // namespace text
