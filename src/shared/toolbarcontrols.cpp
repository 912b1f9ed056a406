/*
 * Keeps the tool bars' control states as plain globals and puts them back to their design state.
 * The helpers that build the hidden align buttons and the fixed colour boxes serve both the
 * definitions and the reset, so the two agree. The numbered align buttons are reached through a
 * checked lookup.
 */
#include "shared/toolbarcontrols.h"

#include "shared/palette.h"
#include "platform/canvas.h"
#include "platform/runtimeerror.h"

namespace commands {

namespace {

using platform::rgb;

ControlState hidden() {
    ControlState c;
    c.visible = false;
    return c;
}

std::array<ControlState, 11> designAlignPictures() {
    std::array<ControlState, 11> a;
    a.fill(hidden());
    return a;
}

std::array<ColourBox, 3> designFixedBoxes() {
    // The -1 marks the box for no colour, as black is already 0.
    return {ColourBox{{}, -1}, ColourBox{{}, rgb(0, 0, 0)}, ColourBox{{}, rgb(255, 255, 255)}};
}

} // namespace

ControlState xtoolbar, ytoolbar, xtoolbartextframe, togglescrollsbutton;
std::array<ControlState, 9> topPictures;
ControlState Shapepic3, Shapepic4;
std::array<ControlState, 11> alignPictures = designAlignPictures();
ControlState uitlijnlabel = hidden();
ControlState Picture100, resolutielabel, closextoolbutton, closextooltextbutton;
std::array<ControlState, 9> xtooltextlabel;
ControlState owncolorframe, closeytoolbutton;
std::array<ColourBox, 3> filcolB = designFixedBoxes();
std::array<ColourBox, 14> filcol;

// Button 101 is entry 0 and 111 is entry 10; 104, 108 and 109 pass the check too, though no button
// stands behind them.
ControlState& alignPicture(int16_t n) {
    if (n < 101 || n > 111) platform::raiseError(platform::errSubscript);
    return alignPictures[static_cast<size_t>(n - 101)];
}

void resetToolbarControls() {
    xtoolbar = ytoolbar = xtoolbartextframe = togglescrollsbutton = ControlState{};
    topPictures.fill(ControlState{});
    Shapepic3 = Shapepic4 = ControlState{};
    alignPictures = designAlignPictures();
    uitlijnlabel = hidden();
    Picture100 = resolutielabel = closextoolbutton = closextooltextbutton = ControlState{};
    xtooltextlabel.fill(ControlState{});
    owncolorframe = closeytoolbutton = ControlState{};
    filcolB = designFixedBoxes();
    // filcol is not assigned here, unlike the other arrays.
    fillPaletteBoxes();
}

} // namespace commands
