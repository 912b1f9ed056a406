// The settings for the next new text and its width factor, and the face name of a text-line record as text.
#pragma once

#include "store/textlines.h"

#include <string>

namespace text {

extern TextLineRecord defaultTextLine;
// The width factor of new texts: the stored default width over 100, 1 without default text
// settings; never 0, which the slant of the text layout divides by.
extern float widthFactor;

void resetDefaultTextLine();

// text = the record's 32 face-name bytes with the zero bytes left out.
void faceNameToString(const TextLineRecord& record, std::string& text);

} // namespace text
