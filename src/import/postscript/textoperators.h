// The text half of the PostScript import, as far as it stands: the lines the path import does
// not take (font, text and text-matrix operators among them) are handed here and passed over,
// so that a file's texts do not come in yet while its paths do.
#pragma once

#include <cstdint>
#include <string>

namespace postscript {

// Lines handed over since the last reset.
extern int32_t textLinesPassedOver;

void resetTextOperators();

// Passes the line over.
void applyTextOperators(const std::string& line);

} // namespace postscript
