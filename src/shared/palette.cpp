/*
 * Generates colours from ever finer grids of red, green and blue, and puts fourteen consecutive
 * ones in the palette boxes. walkSequence makes the entries in order and hands them to a callback:
 * paletteSequence collects from the start, while fillPaletteBoxes skips up to paletteOffset. A
 * changed paletteOffset therefore shows only after a refill, which walks again from entry 0.
 */
#include "shared/palette.h"

#include "shared/inputstate.h"
#include "shared/toolbarcontrols.h"
#include "platform/vbrules.h"

#include <algorithm>
#include <vector>

namespace commands {

namespace {

constexpr int16_t boxCount = 14;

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
    int32_t entry = 0;
    // The loop has no end of its own, so take must answer false at some point. Level 1 gives 2 * 2
    // * 2 - 2 = 6 entries and level 2 gives 27 - 2 = 25, among them the colours of level 1 again.
    for (int32_t level = 1;; ++level) {
        std::vector<double> values(static_cast<size_t>(level) + 1);
        for (int32_t k = 0; k <= level; ++k)
            values[static_cast<size_t>(k)] = std::max(1.0, k * 256.0 / level);
        for (double r : values)
            for (double g : values)
                for (double b : values) {
                    if ((r == 1 && g == 1 && b == 1) || (r == 256 && g == 256 && b == 256)) continue;
                    const int32_t colour = static_cast<int32_t>(vb::roundHalfEven(r - 1)) +
                                           256 * static_cast<int32_t>(vb::roundHalfEven(g - 1)) +
                                           65536 * static_cast<int32_t>(vb::roundHalfEven(b - 1));
                    if (!take(entry, colour)) return;
                    ++entry;
                }
    }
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
    // The callback stores before it tests, so without this a count of 0 would give one colour.
    if (count <= 0) return colours;
    walkSequence([&](int32_t, int32_t colour) {
        colours.push_back(colour);
        return static_cast<int32_t>(colours.size()) < count;
    });
    return colours;
}

void fillPaletteBoxes() {
    int16_t box = 0;
    walkSequence([&](int32_t n, int32_t colour) {
        // With offset 6 the six entries of level 1 are passed over, and box 0 gets the first
        // colour of level 2.
        if (n < paletteOffset) return true;
        ColourBox& b = filcol[static_cast<size_t>(box)];
        b.fillColour = colour;
        b.control.backColour = colour;
        // Ends the walk after box 13, before the index passes the last box.
        return ++box < boxCount;
    });
}

void buildFillPalette() {
    fillPaletteBoxes();
    waitMouseUp();
}

} // namespace commands
