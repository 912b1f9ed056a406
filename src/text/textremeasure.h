// Re-measuring a text after its record changed: the text is laid out in measure mode through the
// text engine and its box written into the record and the block's corner rows
// (store/textframes.h).
#pragma once

namespace store {

// The text block whose marker is drawingRows row curRow (curRow is kept). The record's own font
// kind picks the route (ownFontActive and ownFontPath are set from it); a block whose index row
// names no slot is left as it is.
void restoreTextParameters();
// The overlay's text block at overlayRow, measured with the system font only.
void restoreTextParametersNoRender();

} // namespace store
