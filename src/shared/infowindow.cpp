/*
 * Progress text, place and size live in globals that other code may write directly; the screen
 * follows only when a show, hide or repaint call hands them to copyToLabelForm. Without a loaded
 * window those calls still change the state. Events travel the other way: activation or focus
 * makes the window the active form, and only then do its keystrokes enter the commands mailbox.
 */
#include "shared/infowindow.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/labelform.h"

namespace startup {

namespace {
constexpr int16_t infoFormId = 5;
}

std::string infoCaption = "Info";
std::string infoText;
bool infoVisible = false;
bool infoEnabled = false;
int infoRepaintCount = 0;
float infoLeft = 7455, infoTop = 3780;
float infoWidth = 4740, infoHeight = 1620;
float infoLabelWidth = 4455;

// Sends nothing to a loaded window, which keeps its old look until the next copy.
void resetInfoWindow() {
    infoCaption = "Info";
    infoText.clear();
    infoVisible = false;
    infoEnabled = false;
    infoRepaintCount = 0;
    infoLeft = 7455;
    infoTop = 3780;
    infoWidth = 4740;
    infoHeight = 1620;
    infoLabelWidth = 4455;
}

void showInfoWindow() {
    infoVisible = true;
    copyToLabelForm(false);
}

void hideInfoWindow() {
    infoVisible = false;
    copyToLabelForm(false);
}

void repaintInfoWindow() {
    ++infoRepaintCount;
    copyToLabelForm(true);
}

void Label_Activate() {
    if (infoEnabled) commands::activeFormId = infoFormId;
}

void Label_GotFocus() {
    if (infoEnabled) commands::activeFormId = infoFormId;
}

void Label_KeyPress(int16_t keyAscii) {
    if (!infoEnabled || commands::activeFormId != infoFormId) return;
    // Typing "a" leaves code 97 here, while the text becomes "A".
    commands::lastKeyCode = keyAscii;
    commands::lastKeyText = std::string(1, static_cast<char>(commands::upperCaseCode(keyAscii)));
}

} // namespace startup
