// The font substitutions: installed fonts chosen in place of fonts a file names but this
// computer lacks, the kept list and the list of this run. For now only the lists; the search,
// the file and the dialogs follow with the text engine.
#pragma once

#include <cstdint>
#include <string>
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

void resetFontSubstitution();

} // namespace text
