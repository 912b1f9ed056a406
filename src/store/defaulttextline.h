// The settings for the next new text and its width factor, and the face name of a text-line record as text.
#pragma once

#include "store/textlines.h"

#include <string>

namespace text {

extern TextLineRecord defaultTextLine;
// The width factor of new texts; 1 when the program starts without default text settings.
extern float widthFactor;

void resetDefaultTextLine();

// text = the record's 32 face-name bytes with the zero bytes left out.
void faceNameToString(const TextLineRecord& record, std::string& text);

} // namespace text
