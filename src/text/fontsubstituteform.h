// The font-substitution dialog fontsubstituteform as plain state with its handlers: the font name
// a file asks for, the installed families and the styles of the one chosen, a sample in the chosen
// style, and whether the answer is kept for good. substituteFont (fontsubstitution.h) shows it
// and waits until it is answered; its window (fontsubstituteformwindow.h) shows the state and
// runs the handlers, tests run the same handlers.
#pragma once

#include "platform/fonts.h"
#include "shared/mainwindowstate.h"

#include <cstdint>
#include <functional>
#include <string>

namespace text::fontsubstituteform {

extern bool loaded;
// The form: visible (while substituteFont waits), enabled, place (twips on the screen), size.
extern commands::ControlState form;
extern commands::ControlState onbekendfontlabel, gevraagdfontlabel, vervangfontlabel, Label2, fontcountlabel, Label5,
    okbutton, anuleerbutton, fontsubstshowbutton;
// Families (a copy of the text dialog's family list) and the styles of the family chosen.
extern commands::ListControl fontequlist, fontstylelistbox;
// "Keep this answer for good".
extern commands::ControlState savecheckbox;
extern bool saveChecked;
// True when the last answer was chosen in the dialog (OK), false for Cancel or no families.
extern bool answeredByChoice;

// The sample "Quillomark" and the font it is shown in.
struct SampleFont {
    std::string name;
    int32_t weight = 400;
    bool italic = false, underline = false, strikeOut = false;
};
extern commands::ControlState Label1;
extern SampleFont label1Font;

// What the dialog needs above it, set at start-up: the window, which follows the state, and
// the wait's step (events handled), which tests replace by their answers.
struct DialogHooks {
    std::function<void()> showState;
    std::function<void()> waitStep;
};
extern DialogHooks hooks;

void resetFontsubstituteform();

// Captions, and the families copied from the text dialog's family list.
void Form_Load();
// Loads the dialog when it is not loaded or holds no families, the text dialog first.
void ensureLoaded();

void fontequlist_Click();
void fontstylelistbox_Click();
void fontsubstshowbutton_Click();
// Nothing without a chosen family; else hides the dialog (which ends the wait).
void okbutton_Click();
// Cancel and the close box: the first style of the default text's family when it is listed,
// else of the first family, is the answer, kept nowhere.
void anuleerbutton_Click();
// Rows chosen as a user does (each runs the list's click).
void selectFamilyRow(int16_t row);
void selectStyleRow(int16_t row);
// The check box ticked or cleared.
void setSaveChecked(bool checked);

// The enumeration callback: by chosenStyleKey "****" matches the style's names against
// currentFontChoice's normalised name, "**" lists the style, "family,style" records the
// style named; a match or the style named fills currentFontChoice.
void substituteFontEnumProc(const platform::FontStyleInfo& font, int16_t listMode);

// The family preselected for a normalised name: the run of families with its first letter
// (ignoring case), the one sharing the longest beginning of at least 2 characters (blanks
// removed, ignoring case), the earliest of equals; the run's first without one; 0 without a run.
int16_t preselectedFamily(const std::string& normalisedName);

// Shows the dialog for the requested name with the main window disabled and waits until it is
// answered (events handled); then closes the list window and enables the main window. With no one
// at the screen (scripted input or headless message boxes) and no waitStep hook, it takes Cancel's
// answer at once instead of waiting.
void askUser();

} // namespace text::fontsubstituteform
