/*
 * Generates the palette's colours by rule instead of storing them, and shows 14 of them at a time,
 * starting at paletteOffset. The arrow handlers move that offset, then refill the boxes and update
 * the number label. The handlers for clicks on a colour put their choice in currentColour before
 * they run the paint command, because the command number carries no colour. The mouse-move
 * handlers only write tool tips.
 */
#include "commands/palette.h"

#include "commands/commandrunner.h"
#include "shared/inputstate.h"
#include "shared/toolbarcontrols.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/pens.h"
#include "commands/kleurform.h"
#include "shared/languagetexts.h"

#include <algorithm>
#include <vector>

namespace commands {

namespace {

constexpr int16_t paintSelection = 21;
constexpr int16_t boxCount = 14;
constexpr int16_t pageStep = 13; // a page shows 14 boxes, so its last box is the next page's first
constexpr int32_t black = 0, white = 16777215;

ControlState hiddenBox() {
    ControlState c;
    c.visible = false;
    return c;
}

ControlState offsetLabel() {
    ControlState c;
    c.caption = "1";
    return c;
}

// Walks the colour sequence from its start, handing each entry's colour to take until it
// answers false.
template <class Take> void walkSequence(Take take) {
    // Level 1 mixes the values 1 and 256, giving 6 entries (0 to 5) once black and white are left
    // out; level 2 adds 128, so entry 6 is blue 127, or 8323072. Higher levels repeat colours of
    // lower ones, and the repeats count as entries. The walk has no end of its own: take must
    // answer false at some point.
    int32_t entry = 0;
    for (int32_t level = 1;; ++level) {
        std::vector<double> values(static_cast<size_t>(level) + 1);
        for (int32_t k = 0; k <= level; ++k)
            values[static_cast<size_t>(k)] = std::max(1.0, k * 256.0 / level);
        for (double r : values)
            for (double g : values)
                for (double b : values) {
                    // Black and white are left out at every level without using up an entry
                    // number; filcolB_Click offers them instead.
                    if ((r == 1 && g == 1 && b == 1) || (r == 256 && g == 256 && b == 256)) continue;
                    const int32_t colour = static_cast<int32_t>(vb::roundHalfEven(r - 1)) +
                                           256 * static_cast<int32_t>(vb::roundHalfEven(g - 1)) +
                                           65536 * static_cast<int32_t>(vb::roundHalfEven(b - 1));
                    if (!take(entry, colour)) return;
                    ++entry;
                }
    }
}

std::string partText(int32_t part) {
    return " " + std::to_string(part);
}

void setDownArrowsVisible(bool visible) {
    filcoldown.visible = filcoldownpg.visible = visible;
}

void moveBack(int16_t step) {
    // The offset must change before the boxes are rebuilt, since filling reads it. From offset 5 a
    // page back stops at 0, hides the down arrows and shows number 1.
    paletteOffset = static_cast<int16_t>(std::max(0, paletteOffset - step));
    if (paletteOffset == 0) setDownArrowsVisible(false);
    buildFillPalette();
    colornrlabel.caption = partText(paletteOffset + 1);
}

void moveForward(int16_t step) {
    // The sum is formed in 32 bits and capped before it is narrowed, so a step near the end stops
    // at lastPaletteOffset.
    paletteOffset = static_cast<int16_t>(std::min<int32_t>(lastPaletteOffset, paletteOffset + step));
    setDownArrowsVisible(true);
    buildFillPalette();
    colornrlabel.caption = partText(paletteOffset + 1);
}

} // namespace

int32_t currentColour = noColour;
int32_t ownColour = noColour;
ControlState pipetkleurbox = hiddenBox();
ControlState pipetkleurUITbox;
int16_t paletteOffset = 0;
ControlState filcoldownpg, filcoldown, folcolup, folcoluppg;
ControlState colornrlabel = offsetLabel();

void resetPalette() {
    currentColour = noColour;
    ownColour = noColour;
    pipetkleurbox = hiddenBox();
    pipetkleurUITbox = ControlState{};
    paletteOffset = 0;
    filcoldownpg = filcoldown = folcolup = folcoluppg = ControlState{};
    colornrlabel = offsetLabel();
    fillPaletteBoxes();
}

std::vector<int32_t> paletteSequence(int32_t count) {
    std::vector<int32_t> colours;
    // Needed because the callback stores a colour before it tests the count; without this a count
    // of 0 would return one colour.
    if (count <= 0) return colours;
    walkSequence([&](int32_t, int32_t colour) {
        colours.push_back(colour);
        return static_cast<int32_t>(colours.size()) < count;
    });
    return colours;
}

void fillPaletteBoxes() {
    int16_t box = 0;
    // The sequence is walked from its start on each fill, so the cost grows with the offset. At
    // offset 13 the boxes take entries 13 to 26, and the walk stops once box 13 is filled.
    walkSequence([&](int32_t n, int32_t colour) {
        if (n < paletteOffset) return true;
        ColourBox& b = filcol[static_cast<size_t>(box)];
        b.fillColour = colour;
        b.control.backColour = colour;
        return ++box < boxCount;
    });
}

void buildFillPalette() {
    fillPaletteBoxes();
    // Only the arrow clicks come through here; resetPalette calls fillPaletteBoxes directly and so
    // does not wait for the mouse.
    waitMouseUp();
}

std::string colourToText(int32_t colour) {
    // Colour 33023 splits into 255, 128 and 0, shown as R, G, B for list index 0 and otherwise as
    // the complements C 0, M 127, Y 255. noColour has all its bits set, so it reads the same as
    // white.
    const int32_t red = colour & 255;
    const int32_t green = (colour & 65280) / 256;
    const int32_t blue = (colour & 16711680) / 65536;
    if (startup::kleurform::Combo1.listIndex == 0)
        return "R=" + partText(red) + "  G=" + partText(green) + "  B=" + partText(blue);
    return "C=" + partText(255 - red) + "  M=" + partText(255 - green) + "  Y=" + partText(255 - blue);
}

void filcol_Click(int16_t index) {
    // The index is checked by at(), so one out of range throws before currentColour changes or a
    // command runs.
    currentColour = filcol.at(static_cast<size_t>(index)).control.backColour;
    render::nearestCanvasColour(currentColour);
    runCommand(paintSelection);
}

void filcolB_Click(int16_t index) {
    // Indexed by box: 0 clears the colour, just as pipetkleurUITbox_Click does, 1 is black and 2
    // is white.
    static constexpr int32_t fixed[3] = {noColour, black, white};
    if (index < 0 || index > 2) platform::raiseError(platform::errSubscript);
    currentColour = fixed[index];
    runCommand(paintSelection);
}

void pipetkleurbox_Click() {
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
    // Built afresh on each move, so the tip follows both scrolling and a change of the colour
    // notation in Combo1.
    box.toolTip = colourToText(box.backColour);
}

void linecolbox_MouseMove() {
    linecolbox.toolTip = colourToText(linecolbox.backColour);
}

void pipetkleurbox_MouseMove() {
    pipetkleurbox.toolTip = startup::languageText(269) + "  " + colourToText(pipetkleurbox.backColour);
}

} // namespace commands
