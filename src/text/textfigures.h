// Text figures: a text block of the drawing rendered from its text-line record (drawn, erased,
// drawn in the overlay colour, measured or written as new figures), the pen colours of texts in
// colour view, and the preview drawing of one Bezier of a glyph outline. The renderer reaches
// renderTextBlockFigure through text::renderTextFigure (render/textfigures.h), its hook.
#pragma once

#include "store/textlines.h"

#include <cstdint>
#include <string>

namespace text {

// The caller codes that pick a render mode other than the record's own.
constexpr int16_t eraseTextCode = 0;            // mode 8, erased
constexpr int16_t overlayTextCode = 10;         // mode 3, the overlay colour
constexpr int16_t newFiguresTextCode = 33;      // mode 33, written as new figures at curRow
constexpr int16_t loadedRecordTextCode = 12345; // currentTextLine as loaded, in its outputMode

// Renders the text of the text block in segmentBuf (its index row is point 4). Any code but
// 12345 first loads the record the index row names into currentTextLine and makes its font:
// a system font (fontKind not 0) through selectTextFont, a stroke font by ownFontActive -1 and
// ownFontPath from its face-name bytes; a block naming no slot renders nothing. The mode is the
// record's outputMode, or the code's (0, 10, 33 above); in colour view the erase mode takes the
// erase colours and every other mode the text's pen colours. The text is then laid out from its
// origin, turned by its rotation, pitch interline times height.
void renderTextBlockFigure(int16_t& code);
// Makes renderTextBlockFigure the renderer's text figure renderer; done once at start-up.
void installTextFigureRenderer();

// In colour view (viewMode 10): borderColour = currentTextLine's colour and fillColour = that
// colour minus 1 when its red byte is not 0, else plus 1; in other views nothing.
void setTextPenColours();
// In colour view: borderColour and fillColour white; in other views nothing.
void setEraseColours();

// The name of a stroke font as a record's face-name bytes hold it: cut before the first NUL.
std::string strokeFontPathOf(const TextLineRecord& record);
// Sets ownFontActive and ownFontPath for the record's font (fontKind 0: its stroke font).
void useFontOfRecord(const TextLineRecord& record);

// The five-point Bezier in segmentBuf points 0 to 4 (the preview's twips) in the text dialog's
// preview picture: its start plotted, then eight straight steps along the curve through points
// 0, 1, 3 and 4 (the middle point 2 is not used) to its end.
void previewBezier();

} // namespace text
