// The font substitutions: installed fonts chosen in place of fonts a file names but this
// computer lacks. substituteFont finds one for a name: an installed style whose names match it,
// then the kept answers ("QloFontsubstitute.ini"), then this run's answers, and last the user's
// answer in the substitution dialog (fontsubstituteform.h), which may be kept for good.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace text {

struct FontSubstitution {
    std::string requestedName;  // the name as the file gives it
    std::string normalisedName; // without blanks and hyphens, and without a final capital "A"
    std::string family;         // the installed family chosen
    std::string style;          // the style chosen within it
    uint8_t italic = 0;
    int16_t weight = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t pitchAndFamily = 0;
    uint8_t found = 0; // 1 when an installed style matched the name without asking
};

extern std::vector<FontSubstitution> fontSubstitutions;        // kept, entries from 0
extern std::vector<FontSubstitution> sessionFontSubstitutions; // chosen for this drawing only
// The answer of the last search.
extern FontSubstitution currentFontChoice;

// The kept answers, in the current folder (the program folder): packed records one after
// another, no header.
inline const std::string fontSubstitutionFile = "QloFontsubstitute.ini";

void resetFontSubstitution();

// The part of a name that a family must contain to be tried: up to its first blank, else up to
// its first hyphen, else the whole name.
std::string substitutionStem(const std::string& name);
// The name without blanks and hyphens, and without a final capital "A" after that.
std::string normaliseFontName(const std::string& name);

// A record as the file holds it: lengths (2 bytes) before the four names, then italic, weight
// (2), underline, strike-out, pitch and family, found.
std::string packFontSubstitution(const FontSubstitution& entry);
// The records of a file's bytes in order. A record cut short at the end is dropped, and so is a
// last record with an empty requested name.
std::vector<FontSubstitution> unpackFontSubstitutions(std::string_view bytes);

// Fills fontSubstitutions from the file; a missing file changes nothing.
void loadSubstitutionList();
// Writes the entries as the whole file, atomically: on a failure (raised as a RuntimeError) the
// old file stays as it was.
void writeSubstitutionList(const std::vector<FontSubstitution>& entries);
// writeSubstitutionList, a failure reported in a message box; true when written.
bool writeSubstitutionListReported(const std::vector<FontSubstitution>& entries);

// Fills currentFontChoice for the name: an installed style by the names, a kept answer, an
// answer of this run, or the user's answer in the substitution dialog. The name is unchanged.
void substituteFont(std::string& requestedName);

} // namespace text
