// The seed points from which the colour view fills glyphs and figures. For now only their
// count, which loading and saving a drawing set.
#pragma once

#include <cstdint>

namespace text {

extern int16_t glyphOffsetCount; // seeds in use

void resetGlyphOffsets();

} // namespace text
