// The layout of a text line: where each character of currentTextLine goes.
// Stand-in until the layout is built: in measure mode (textOutputMode 99) it sends the corners
// of one box around the text into the extents capture in place of its glyph outlines; in every
// other mode it draws nothing.
#pragma once

namespace text {

// Lays currentTextLine out from its origin in textOutputMode; x and y come back as the pen
// after the text. The stand-in's box: each character a cell half the height wide, lines stepping
// down by the line pitch (interline, 1 when not above 0, times the height); the pen ends behind
// the last line's cells. An empty text sends nothing and leaves the pen at the origin.
void layoutCurrentText(double& x, double& y);

} // namespace text
