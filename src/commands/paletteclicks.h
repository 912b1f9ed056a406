// The window's handlers of the fill-colour palette (shared/palette.h): a click sets the colour the
// selection is painted with and runs the paint command; moving over a box shows its colour as
// numbers; the arrows move the window on the colour sequence.
#pragma once

#include "shared/palette.h"

#include <cstdint>
#include <string>

namespace commands {

// A colour's tool-tip text: "R= 255  G= 0  B= 0", or with the colour chooser's CMY model
// "C= 0  M= 255  Y= 255".
std::string colourToText(int32_t colour);

// The window's handlers of the palette's controls.
void filcol_Click(int16_t index);  // the box's colour as the canvas shows it, then command 21
void filcolB_Click(int16_t index); // -1, black or white unchanged, then command 21
void pipetkleurbox_Click();
void pipetkleurUITbox_Click();
void filcoldown_Click();
void filcoldownpg_Click();
void folcolup_Click();
void folcoluppg_Click();
void filcol_MouseMove(int16_t index);
void linecolbox_MouseMove();
void pipetkleurbox_MouseMove();

} // namespace commands
