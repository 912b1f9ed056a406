// One text found in a PostScript file made into an editable text line of the drawing: a free
// record of the text-line table with the font the substitution chose (the substitution dialog
// may ask), the size, width, place, rotation and slant the importer computed, its text block
// written after curRow, drawn, and measured so that the block's corners enclose it.
#pragma once

#include <cstdint>
#include <string>

namespace postscript {

// The importer's values for one text, in the order the importer hands them over.
struct ImportedText {
    int16_t index = 0;   // out: the textLines slot used (0 when none)
    std::string fontName; // as the file names it
    float slant = 0;      // degrees
    double sizeFactor = 0;
    float heightFactor = 1;
    float userScale = 1;
    float heightScale = 1;
    float scaleX = 1, scaleY = 1;
    float positionX = 0, positionY = 0; // file units, origin minus point
    std::string text;                   // one trailing CR LF is dropped here and in the record
    double widthPercentFactor = 0;
    float rotation = 0; // degrees
    int32_t blockRow = 0; // out: the new block's marker row (0 when none)
    float lineSpacing = 0;
    float alignment = 0;
    float widthFactor = 1;
};

// What became of the text.
enum class ImportedTextResult : uint8_t {
    added,       // record, block, drawn and measured; curRow on the block's index row
    empty,       // an empty text makes nothing
    drawingFull, // the drawing had no room for the block: the record is free again
    nothingDrawn // the text renders nothing (blanks, characters the font lacks) at a height
                 // other than 0: block and record are removed again, curRow back where it was
};

// Expects curRow on the last row written so far. Only `added` leaves index and blockRow set.
ImportedTextResult addImportedTextLine(ImportedText& t);

} // namespace postscript
