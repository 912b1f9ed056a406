// The settings for the next new text, and the face name of a text-line record as text.
#pragma once

#include "text/textlines.h"

#include <string>

namespace text {

extern TextLineRecord defaultTextLine;

void resetDefaultTextLine();

// text = the record's 32 face-name bytes with the zero bytes left out.
void faceNameToString(const TextLineRecord& record, std::string& text);

} // namespace text
