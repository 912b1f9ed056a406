// The development window debugbox: a page of 52 raw rows of drawingRows beside the same slots
// of segmentBuf and rows of overlayRows, coloured so that figure box records and the figures
// they describe stand out, the storage and selection counters, the command names and the
// selection list. It also edits the tool-bar colour, and while it shows, the top bar's first two
// buttons probe a pixel instead of running their commands. It changes nothing in the drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace commands {

extern bool debugboxVisible;
// The window class's way to bring the window on screen when debuug shows it; none in tests.
extern void (*showDebugboxWindow)();
// The first row of the page; the page shows rows dumpFirstRow .. dumpFirstRow + 51.
extern int32_t dumpFirstRow;

// One value printed on the page, in the next print zone, in its colour.
struct DebugCell {
    std::string text;
    int32_t colour;
};
using DebugLine = std::vector<DebugCell>;
constexpr int32_t debugRowNumberColour = 0xFF0000; // blue
constexpr int32_t debugBoxRecordColour = 200 + 256 * 255 + 65536 * 255; // light cyan
constexpr int32_t debugBoxedFigureColour = 255 + 65536 * 100;           // pink

// The window's controls as plain state.
extern std::vector<DebugLine> Pic1;      // the page
extern std::string Text2;                // the first row of the page
extern std::string Label4;               // the counters, two lines
extern std::vector<std::string> menulist, figarrlist;
extern std::string backkeurrood, backkeurgroen, backkeurblauw; // the tool-bar colour's parts

void resetDebugbox();

// Shows the window at row (kept within the table) and dumps.
void debuug(int32_t row);
// Draws the page and refills the counters and both lists.
void dumpPointArray();
// The window comes to the front: row -2 when the page is at 0, the dump, and the colour boxes
// filled with the tool-bar colour's red, green and blue.
void debugbox_Form_Activate();
void debugbox_Hide();
// "go": the number at the start of Text2; "half verder": 16 rows on; a typed "+" 40 rows on and
// "-" 40 rows back; each within -2 .. MAXPUNT - 51, then the dump.
void debugbox_Command1_Click();
void debugbox_Command2_Click();
void debugbox_Form_KeyPress(int16_t characterCode);
// "ok": the tool bars take the colour of the three boxes. A box without a whole number keeps
// that part; parts are held to 0 .. 255.
void debugbox_backkleurbutton_Click();

// A mouse-down on Picture0 or Picture1 while the window shows: the pixel at (x, y) of the
// button's picture (pixelAt gives -1 for one it cannot read) goes to the Info window.
void debugPixelProbe(const std::function<int32_t(int32_t, int32_t)>& pixelAt, double x, double y);

} // namespace commands
