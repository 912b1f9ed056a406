// The sections of a PostScript, EPS or Illustrator file that hold no drawing: screen previews,
// embedded subset fonts, page set-up code, binary data, gradient and pattern definitions,
// application-private data and raw image data. Every line-by-line pass over such a file hands
// its lines here; the flags say which section is open (one pass runs at a time, and each starts
// by resetting them). A binary section with a byte count is passed over at once by a seek.
#pragma once

#include <cstdint>
#include <string>

namespace postscript {

class ImportFile;

// 1 while that section is open, 0 otherwise.
struct PostScriptSectionFlags {
    int16_t previewOpen = 0;     // "%%BeginPreview" .. "%%EndPreview"
    int16_t subsetFontOpen = 0;  // "%ADOBeginSubsetFont" .. "%ADOEndSubsetFont"
    int16_t pageSetupOpen = 0;   // "%%BeginPageSetup" .. "%%EndPageSetup"
    int16_t binaryOpen = 0;      // "%%BeginBinary" without a byte count .. "%%EndBinary"
    int16_t gradientOpen = 0;    // "%AIn_BeginGradient" .. "_EndGradient"
    int16_t patternOpen = 0;     // "%AIn_BeginPattern" .. "_EndPattern"
    int16_t privateDataOpen = 0; // "_PrivateDataBegin" .. "_PrivateDataEnd"
    int16_t imageOpen = 0;       // a line "image" .. a line "pom"
    // The sum of the eight flags.
    int16_t openCount() const;
};
extern PostScriptSectionFlags sectionFlags;

// The flags' start values (all sections closed).
void resetSectionSkipper();

// Closes every section; the open count becomes 0.
void resetPostScriptSkipFlags(int16_t& openCount);

// For a line read while no section is open: true when the line begins a section (the line
// belongs to it). A "%%BeginBinary" line with a byte count above 0 moves the file's read
// position past that many bytes after the line instead of opening its section.
bool matchPostScriptSectionBegin(ImportFile& file, const std::string& line, int16_t& openCount);

// For every line read while a section is open: true when the line ends an open section. An end
// marker of a section that is not open changes nothing; sections do not nest.
bool matchPostScriptSectionEnd(const std::string& line, int16_t& openCount);

// The number after the first blank of a line ("%%BeginData: 4000 Hex Bytes" gives 4000); a line
// without a blank gives 0.
double countAfterFirstBlank(const std::string& line);

} // namespace postscript
