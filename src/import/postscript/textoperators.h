// The text half of the PostScript, EPS and Illustrator import: the lines the path import does not
// take go through the font, text and text-matrix tests of the dialects, recognised by the line's
// last characters (Illustrator " z", "Tf", "Tz", "Tp", "Tx", "TX", "Tk", "TO", "T", "XT";
// "]e" matrices with "@t" and "% CHAR" texts; "sfnt" font lines; " ash", "awsh", " wsh", " sh"
// and ") ts" shows; "TFONT" matrices; "T DEF" font names). The text state they keep makes each
// text an editable text line (importedtextline.h) placed by its matrix (textmatrix.h); the font
// names and texts go into the import log. The scale-translate, "clp", " wTl" and short lines of
// the path import (pathimport.h) are taken in their place among the tests.
#pragma once

#include "import/postscript/operands.h"
#include "import/postscript/textmatrix.h"

#include <cstdint>
#include <string>
#include <vector>

namespace postscript {

class ImportFile;

struct TextImportState {
    std::string importFontName;     // font name of the next text
    std::string importText;         // gathered for the current text object
    double fontSizeFactor = 0;      // size of the last font line (100 after "T DEF", 1 after "sfnt")
    double widthPercentFactor = 0;  // 100 after every font line, the operand of "Tz"
    float importLineSpacing = 0;    // 1.7 after every font line
    float importAlignment = 0;      // 0 (left) after every font line
    // The last matrix taken apart (textmatrix.h), with the rotation "XT" may set.
    TextMatrixValues matrix;
    float userScale = 1;            // sx x sy of the last scale-translate line
    bool textMatrixActive = false;  // a matrix read and no text-object end since
    // A matrix that could not be taken apart was read: the texts of its object are skipped.
    bool textMatrixRefused = false;
    int16_t lastTextIndex = 0;      // textLines slot of the last text imported (0: none)
    float textPositionX = 0, textPositionY = 0;
    // The numbers of the last line read for operands; a refused line leaves them.
    Operands operands;
    // The textLines slots this import filled, so that an import undone frees them again.
    std::vector<int16_t> importedSlots;
    // Counts, for the log's end and the tests.
    int32_t textsImported = 0;
    int32_t textsSkipped = 0;
};
extern TextImportState textImport;

// The start values of the whole state.
void resetTextOperators();

// At the start of the loop and each restart after a set-up: the scale line's product, the
// text scale and origin from the base transform, and no active matrix; fonts, the gathered text
// and the rest of the last matrix carry over.
void restartTextOperators();

// The tests on a line the path import's operator recognition did not take; the line may be
// rewritten. The file is the import's: the character texts of "% CHAR" lines read ahead in it.
void applyTextOperators(std::string& line, ImportFile& file);

} // namespace postscript
