#include "text/fontsubstituteform.h"

namespace text::fontsubstituteform {

bool loaded = false;

void resetFontsubstituteform() { loaded = false; }

void Form_Load() { loaded = true; }

} // namespace text::fontsubstituteform
