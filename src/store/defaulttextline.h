// The settings for the next new text and its width factor, the file that keeps them between runs
// ("qlodefaultfont.ini" in the program folder), and the face name of a text-line record as text.
#pragma once

#include "store/textlines.h"

#include <string>

namespace text {

extern TextLineRecord defaultTextLine;
// The width factor of new texts: the stored default width over 100, 1 without default text
// settings; never 0, which the slant of the text layout divides by.
extern float widthFactor;

void resetDefaultTextLine();

// The default text settings' file in the current folder (the program folder): one packed
// record, its text empty and its height in centimetres.
inline const std::string defaultTextFile = "qlodefaultfont.ini";
// The record the file holds, its height divided by unitCm (drawing units). A file too short for a
// record raises error 62, a unitCm of 0 error 11; a missing file raises error 53.
TextLineRecord readDefaultTextFile();
// Writes the record into the file with an empty text and its height times unitCm. The file is
// written whole or not at all (a full disk raises error 61 and keeps the old file); the bytes
// that an older, longer file holds after the record stay, so the file never becomes shorter.
void writeDefaultTextFile(const TextLineRecord& record);

// text = the record's 32 face-name bytes with the zero bytes left out.
void faceNameToString(const TextLineRecord& record, std::string& text);

} // namespace text
