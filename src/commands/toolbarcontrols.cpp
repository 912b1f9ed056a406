/*
 * Holds the tool bar and palette controls as shared state with their starting visibility and
 * colours. The design functions build the starting values that are not plain defaults, and both
 * the definitions and resetToolbarControls use them, so a reset brings back the state at program
 * start. A control added here needs its line in the reset as well.
 */
#include "commands/toolbarcontrols.h"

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
    // Colours of three 8-bit parts run from 0 to 16777215, so -1 cannot be taken for one.
    return {ColourBox{{}, -1}, ColourBox{{}, rgb(0, 0, 0)}, ColourBox{{}, rgb(255, 255, 255)}};
}

// The start of the colour sequence, as the palette shows it at offset 0.
std::array<ColourBox, 14> designPalette() {
    // Some colours stand twice, such as blue at 0 and 7, so a colour does not identify its box.
    const int32_t colours[14] = {rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255), rgb(255, 0, 0),
                                 rgb(255, 0, 255), rgb(255, 255, 0), rgb(0, 0, 127),   rgb(0, 0, 255),
                                 rgb(0, 127, 0),   rgb(0, 127, 127), rgb(0, 127, 255), rgb(0, 255, 0),
                                 rgb(0, 255, 127), rgb(0, 255, 255)};
    std::array<ColourBox, 14> boxes;
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = ColourBox{{}, colours[i]};
    return boxes;
}

} // namespace

ControlState xtoolbar, ytoolbar, xtoolbartextframe, togglescrollsbutton;
std::array<ControlState, 9> topPictures;
ControlState Shapepic3, Shapepic4;
std::array<ControlState, 11> alignPictures = designAlignPictures();
ControlState uitlijnlabel = hidden();
ControlState owncolorframe;
std::array<ColourBox, 3> filcolB = designFixedBoxes();
std::array<ColourBox, 14> filcol = designPalette();

ControlState& alignPicture(int16_t n) {
    // Number 101 is element 0 and 111 is element 10; other numbers raise the subscript error
    // before the array is read.
    if (n < 101 || n > 111) platform::raiseError(platform::errSubscript);
    return alignPictures[static_cast<size_t>(n - 101)];
}

void resetToolbarControls() {
    xtoolbar = ytoolbar = xtoolbartextframe = togglescrollsbutton = ControlState{};
    topPictures.fill(ControlState{});
    Shapepic3 = Shapepic4 = ControlState{};
    alignPictures = designAlignPictures();
    uitlijnlabel = hidden();
    owncolorframe = ControlState{};
    filcolB = designFixedBoxes();
    filcol = designPalette();
}

} // namespace commands
