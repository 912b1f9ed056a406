// The list of the font substitutions, fontsubstlistform, as plain state with its handlers: one
// line per kept answer and per answer of this run ("temp: " in front), and the deletion of kept
// answers. The text dialog and the substitution dialog open it and are disabled while it is
// open; its window (fontsubstlistformwindow.h) shows the state and runs the handlers.
#pragma once

#include "shared/mainwindowstate.h"
#include "text/fontsubstitution.h"

#include <cstdint>
#include <functional>
#include <string>

namespace text::fontsubstlistform {

extern bool visible;
extern int32_t shownCount;
// The form (place and size in twips; its width is set before the load places it).
extern commands::ControlState form;
extern commands::ControlState askedfontlabel, gebruiktfontlabel, deletebutton, okbutton;
// One line per substitution, sorted by text.
extern commands::ListControl substlistbox;

// The window, which follows the state; set at start-up.
extern std::function<void()> showState;

void resetFontsubstlistform();

// The line of an entry: "temp: " for one of this run, the requested name, "*", 70 - 2 x the
// name's length blanks (none past 35 characters), " --- ", family, " , ", style.
std::string listLine(const FontSubstitution& entry, bool temporary);

// Placed against the main window, captions, the lines, the delete button disabled.
void Form_Load();
// Loads and shows it (the dialog that opens it disables itself).
void show();
void substlistbox_Click();
void deletebutton_Click();
void okbutton_Click();
// A key anywhere in the window: Esc (27) closes it as OK does.
void Form_KeyDown(int16_t keyCode);
// Closes the list (its OK, Esc, close box, the dialogs' OK and Cancel): both dialogs enabled.
void unload();
// A line chosen as a user does (runs the click).
void selectLine(int16_t row);

} // namespace text::fontsubstlistform
