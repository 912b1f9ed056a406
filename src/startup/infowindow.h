// The Info window: a small modeless window with one label that loaders and writers fill with
// their progress. For now its caption, text and visibility are plain state that tests read;
// the window itself comes with the start-up dialogs.
#pragma once

#include <string>

namespace startup {

extern std::string infoCaption;
extern std::string infoText; // the label's text
extern bool infoVisible;
extern int infoRepaintCount; // repaints asked since the last reset

// Where the window stands and its size, and the width of its label, in twips on the screen.
extern float infoLeft, infoTop;
extern float infoWidth, infoHeight, infoLabelWidth;

void resetInfoWindow();

void showInfoWindow(); // modeless: never holds the input
void hideInfoWindow();
void repaintInfoWindow();

} // namespace startup
