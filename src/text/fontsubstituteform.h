// The font-substitution dialog fontsubstituteform, as far as the start-up loads it: whether it
// is loaded. Stand-in until the dialog itself is built with the text engine.
#pragma once

namespace text::fontsubstituteform {

extern bool loaded;

void resetFontsubstituteform();

// Loads the dialog without showing it.
void Form_Load();

} // namespace text::fontsubstituteform
