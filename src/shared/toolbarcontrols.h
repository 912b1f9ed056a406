// The main window's tool bars and their text strip, the top bar's buttons and align buttons,
// the scroll-bar switch, the own-colour frame and the fill-colour palette's boxes, kept as
// plain state like the menus: the window class copies them to its Qt controls.
#pragma once

#include "shared/mainwindowstate.h"

#include <array>
#include <cstdint>

namespace commands {

extern ControlState xtoolbar, ytoolbar, xtoolbartextframe, togglescrollsbutton;
// Picture0 .. Picture8 of the top tool bar: new, open, import, save, plot, four zoom buttons.
extern std::array<ControlState, 9> topPictures;
// The greyed save and plot buttons that lie under Picture3 and Picture4.
extern ControlState Shapepic3, Shapepic4;
// The align buttons Picture101 .. Picture107 and the spread buttons Picture110, Picture111:
// entry n - 101 (entries of 104, 108 and 109 stand for no button).
extern std::array<ControlState, 11> alignPictures;
ControlState& alignPicture(int16_t n);
// The caption over the align buttons.
extern ControlState uitlijnlabel;
// The top bar's right end: its picture, the canvas size in pixels beside it, and the close
// boxes of the bar and of its text strip.
extern ControlState Picture100, resolutielabel, closextoolbutton, closextooltextbutton;
// The text strip's labels, one under each of Picture0 .. Picture8.
extern std::array<ControlState, 9> xtooltextlabel;
// The own-colour group of the left tool bar, and the left tool bar's close box.
extern ControlState owncolorframe, closeytoolbutton;

// A palette box with the colour it stands for (red + 256 x green + 65536 x blue); its
// background shows that colour only while something is selected.
struct ColourBox {
    ControlState control;
    int32_t fillColour = 0;
};
// filcolB(0) no colour, filcolB(1) black, filcolB(2) white; filcol(0) .. filcol(13) the window
// on the colour sequence.
extern std::array<ColourBox, 3> filcolB;
extern std::array<ColourBox, 14> filcol;

void resetToolbarControls();

} // namespace commands
