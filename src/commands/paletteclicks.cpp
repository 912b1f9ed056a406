/*
 * Turns clicks on the fill palette into a current colour followed by the paint command, and moves
 * the visible window along the colour sequence. The box and pipette handlers set currentColour
 * before running the command, which is given no colour of its own. The four arrow handlers go
 * through moveBack and moveForward, which clamp paletteOffset, rebuild the boxes and renumber the
 * label.
 */
#include "commands/paletteclicks.h"

#include "commands/commandrunner.h"
#include "commands/kleurform.h"
#include "platform/runtimeerror.h"
#include "render/pens.h"
#include "shared/languagetexts.h"
#include "shared/palette.h"
#include "shared/toolbarcontrols.h"

#include <algorithm>
#include <string>

namespace commands {

namespace {

constexpr int16_t paintSelection = 21;
constexpr int16_t pageStep = 13; // a page shows 14 boxes, so its last box is the next page's first
constexpr int32_t black = 0, white = 16777215;

std::string partText(int32_t part) {
    return " " + std::to_string(part);
}

void setDownArrowsVisible(bool visible) {
    filcoldown.visible = filcoldownpg.visible = visible;
}

void moveBack(int16_t step) {
    // The offset stops at 0: a page step back from 5 gives max(0, -8) = 0, the down arrows go and
    // the label shows 1.
    paletteOffset = static_cast<int16_t>(std::max(0, paletteOffset - step));
    if (paletteOffset == 0) setDownArrowsVisible(false);
    buildFillPalette();
    colornrlabel.caption = partText(paletteOffset + 1);
}

void moveForward(int16_t step) {
    // The sum is cut at lastPaletteOffset before it is narrowed to 16 bits.
    paletteOffset = static_cast<int16_t>(std::min<int32_t>(lastPaletteOffset, paletteOffset + step));
    setDownArrowsVisible(true);
    buildFillPalette();
    colornrlabel.caption = partText(paletteOffset + 1);
}

} // namespace

std::string colourToText(int32_t colour) {
    // Red is the low byte, then green, then blue: 65535 splits into 255, 255 and 0.
    const int32_t red = colour & 255;
    const int32_t green = (colour & 65280) / 256;
    const int32_t blue = (colour & 16711680) / 65536;
    if (startup::kleurform::Combo1.listIndex == 0)
        return "R=" + partText(red) + "  G=" + partText(green) + "  B=" + partText(blue);
    return "C=" + partText(255 - red) + "  M=" + partText(255 - green) + "  Y=" + partText(255 - blue);
}

void filcol_Click(int16_t index) {
    // A negative index becomes a huge size_t, so at() throws for it as it does past the end.
    currentColour = filcol.at(static_cast<size_t>(index)).control.backColour;
    render::nearestCanvasColour(currentColour);
    runCommand(paintSelection);
}

void filcolB_Click(int16_t index) {
    static constexpr int32_t fixed[3] = {noColour, black, white};
    if (index < 0 || index > 2) platform::raiseError(platform::errSubscript);
    currentColour = fixed[index];
    runCommand(paintSelection);
}

void pipetkleurbox_Click() {
    // Taken as it stands, without the nearestCanvasColour step of filcol_Click.
    currentColour = pipetkleurbox.backColour;
    runCommand(paintSelection);
}

void pipetkleurUITbox_Click() {
    currentColour = noColour;
    runCommand(paintSelection);
}

void filcoldown_Click() {
    moveBack(1);
}

void filcoldownpg_Click() {
    moveBack(pageStep);
}

void folcolup_Click() {
    moveForward(1);
}

void folcoluppg_Click() {
    moveForward(pageStep);
}

void filcol_MouseMove(int16_t index) {
    ControlState& box = filcol.at(static_cast<size_t>(index)).control;
    box.toolTip = colourToText(box.backColour);
}

void linecolbox_MouseMove() {
    linecolbox.toolTip = colourToText(linecolbox.backColour);
}

void pipetkleurbox_MouseMove() {
    pipetkleurbox.toolTip = startup::languageText(269) + "  " + colourToText(pipetkleurbox.backColour);
}

} // namespace commands
