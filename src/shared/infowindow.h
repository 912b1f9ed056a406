// The Info window Label: a small modeless window with one label that loaders, importers, the
// plot dialog and the start road fill with their progress. Its place, size and text are plain
// state here; the window (labelform.h), once loaded, follows it whenever it is shown, hidden or
// repainted. It starts disabled, so it takes neither the focus nor the mouse while it shows.
#pragma once

#include <cstdint>
#include <string>

namespace startup {

extern std::string infoCaption;
extern std::string infoText; // the label's text
extern bool infoVisible;
extern bool infoEnabled;
extern int infoRepaintCount; // repaints asked since the last reset

// Where the window stands and its size, in twips on the screen; the label's width in twips
// (its height is 5000, so a long text is cut at the window's lower edge).
extern float infoLeft, infoTop;
extern float infoWidth, infoHeight;
extern float infoLabelWidth;

void resetInfoWindow();

void showInfoWindow(); // modeless: never holds the input
void hideInfoWindow();
void repaintInfoWindow();

// The window's events; they act only while it is enabled and the active window.
void Label_Activate();
void Label_GotFocus();
// A key typed into the window reaches a running command as if typed into the main window.
void Label_KeyPress(int16_t keyAscii);

} // namespace startup
