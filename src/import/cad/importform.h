// The import dialog importform, as far as the open dialog and the import commands use it: it
// is shown modeless, its type list typelistbox has its chosen row, and choosing a row runs the
// list's click handler (recorded here). Stand-in until the import dialog is built: once shown
// it answers as its Cancel does.
#pragma once

#include <cstdint>
#include <vector>

namespace cad::importform {

extern bool visible;
// Times the dialog was shown.
extern int32_t shownCount;
// The type list's chosen row (0 the program's own drawings), -1 none.
extern int16_t typelistboxIndex;
// The row of every call of the type list's click handler, in order.
extern std::vector<int16_t> typelistboxClicks;

void resetImportform();

// Chooses a row of the type list, which runs its click handler.
void setTypelistboxIndex(int16_t row);
void typelistbox_Click();
// Shows the dialog modeless; for now it cancels as soon as no command runs (at once from the
// open dialog, after the import command that showed it): it hides, gives the main window back
// and runs command 0.
void show();
void anuleerbutton_Click();

// Sets commands::showImportDialogHook (shared/commandhooks.h) to show this dialog on a type row,
// for the open dialog's Import button.
void installImportDialogHook();

} // namespace cad::importform
