// The layout of a text line: each character at the pen with its advance, the kerning pair before
// it and the letter spacing; lines started at their place (alignment, line pitch, slant); a
// one-line text with a round bent onto its arc; and the measuring of widths and outline boxes.
// What the glyphs become is the engine's render mode (textOutputMode, text/textengine.h).
#pragma once

#include <cstdint>
#include <string>

namespace text {

// Renders the character with that code at the pen (x, y) and moves the pen on by its advance;
// kern (font units of the 2048 em) moves a character with an outline first. Codes 10 and 13,
// and a code the font has no glyph for, do nothing. On an arc (round not 0, modes above 1) the
// glyph is centred on the circle at the angle of its centre's distance from baseStart and
// turned to the tangent; the pen keeps to the straight line. Mode 9 only advances.
// While ownFontActive is -1 the character goes to the stroke font (renderOwnFontGlyph).
void renderGlyph(int32_t code, double& x, double& y, int32_t kern);

// The kerning before `current` when `previous` stands before it; kern is left as it is when
// either code is below 27. A system font: the last pair of kerningPairs for the two codes,
// times the width factor, plus 280 per unit of spacing, to the nearest whole number (a half to
// the even one). A stroke font: its pair amount / 1.5 * width factor - 14 - 18 per spacing unit.
void kerningBetween(int32_t previous, int32_t current, int32_t& kern, float spacing, float widthFactor);

// Lays `text` out in currentTextLine's font fields with its first line starting at (x, y); the
// pen after the last character comes back in x, y. pitch: the distance between baselines. A
// lineNumber of 1 in measure mode (99) sets the record's corner points for a one-line text.
void layoutText(double& x, double& y, float pitch, const std::string& text, int16_t lineNumber);
// Lays currentTextLine out from its start place: its origin, turned by its rotation, pitch
// interline * height; in the preview modes (0 and 1) the preview's pen (x 10, the baseline
// 200 + 1280 * glyphScale down), guide lines and the preview bar's pitch.
void layoutCurrentText(double& x, double& y);

// True while the text dialog's preview is laid out (modes 0 and 1), and while a text is measured
// for it: lengths are then the preview's, at its glyph scale.
bool layingOutPreview();

// The signed advance of the widest line of text (kerning and spacing left out); record fields
// and the mode are as before afterwards.
void measureTextWidth(const std::string& text, double& width);
// The width of the line that begins at character `start` (1-based) of text.
void measureLineWidth(int32_t start, const std::string& text, double& width);
// Mode 99: lays currentTextLine out into the extents capture and stores the box (x1, y1 top
// left; x2, y2 bottom right) in it; a text without any outline leaves the empty extents
// (8000 / -5000) in the box. Any other mode does nothing.
void measureTextExtents(int16_t mode);

} // namespace text
