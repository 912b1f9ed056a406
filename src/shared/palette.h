// The fill-colour palette under the left tool bar: fourteen boxes showing a window on an endless
// generated colour sequence, the arrows that move the window, the fixed boxes for no colour,
// black and white, and the own-colour box. The window's handlers of these controls are
// commands/paletteclicks.h.
#pragma once

#include "shared/mainwindowstate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace commands {

constexpr int32_t noColour = -1;
// red + 256 * green + 65536 * blue, or noColour.
extern int32_t currentColour;
extern int32_t ownColour;
// The own-colour box: its background is the own colour; hidden while there is none. The
// crossed box under it shows while it is hidden.
extern ControlState pipetkleurbox, pipetkleurUITbox;

// Index in the colour sequence of the colour in box filcol(0): 0 to 32000.
constexpr int16_t lastPaletteOffset = 32000;
extern int16_t paletteOffset;
// The arrows (back 13, back 1, forward 1, forward 13) and the number of the first box shown.
extern ControlState filcoldownpg, filcoldown, folcolup, folcoluppg, colornrlabel;

void resetPalette();

// The first count entries of the colour sequence. Level j of the sequence runs over all triples
// of the values k * 256 / j (k = 0 .. j, at least 1), red outermost, black and white left out;
// each part is the value less 1, to the nearest whole number.
std::vector<int32_t> paletteSequence(int32_t count);

// Gives filcol(0) .. filcol(13) the colours of the sequence from paletteOffset on.
void fillPaletteBoxes();
// fillPaletteBoxes, then waits (pumping events) until no mouse button is held.
void buildFillPalette();

} // namespace commands
