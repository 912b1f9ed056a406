// The main window's menus and the geometry its input routines read, kept as plain state: the
// window class copies captions, check marks and enabled and visible flags to its Qt controls
// and sets the geometry when it lays itself out.
#pragma once

#include "platform/runtimeerror.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace commands {

struct MenuControl {
    std::string caption;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    std::string accelerator; // fixed key that fires the item like a click ("Ctrl+N"), or ""
};

// Item `item` of a menu's items (a read-only menu gives a read-only item); an item outside the
// menu raises error 9.
template <class Menu> auto& menuItemAt(Menu& menu, int64_t item) {
    if (item < 0 || static_cast<uint64_t>(item) >= menu.size()) platform::raiseError(platform::errSubscript);
    return menu[static_cast<size_t>(item)];
}

// The nine menus of the menu bar, left to right: title and item array of each.
extern MenuControl filemenu, schermmenu, figuurmenu, tekenmenu, editmenu, lijnmenu, tekstmenu, Complexmenu,
    Extramenu;
extern std::vector<MenuControl> filemenuitem;    // File 0-12
extern std::vector<MenuControl> schermmenuItem;  // Scherm (view) 0-15
extern std::vector<MenuControl> figuurmenuItem;  // Edit Selectie 0-14
extern std::vector<MenuControl> tekenmenuitem;   // Tekening (drawing) 0-10
extern std::vector<MenuControl> editmenuItem;    // Edit Punten (points) 0-13
extern std::vector<MenuControl> lijnmenuItem;    // Edit Lijnen (lines) 0-13
extern std::vector<MenuControl> tekstmenuitem;   // Text 0-4
extern std::vector<MenuControl> ComplexmenuItem; // Complex 0-13
extern std::vector<MenuControl> ExtramenuItem;   // Extra 0-13

// Submenus.
extern std::vector<MenuControl> recentfileitem;   // File 12: 0-9
extern std::vector<MenuControl> gridmenuItem;     // Scherm 4: 0-5
extern std::vector<MenuControl> VolgordeMenuItem; // Edit Selectie 6: 0-3
extern std::vector<MenuControl> overlaymenuitem;  // Tekening 1: 0-6
extern std::vector<MenuControl> bitmapmenuitem;   // Tekening 2: 0-5
extern std::vector<MenuControl> optimizeMenuItem; // Tekening 3: 0-3
extern std::vector<MenuControl> outlijnmenuItem;  // Edit Lijnen 2: 0-1

// A label, frame, picture box or line of the main window as the status rules see it.
struct ControlState {
    std::string caption;
    bool visible = true;
    bool enabled = true;
    int32_t foreColour = 0;        // text or line colour
    int32_t backColour = 0xFFFFFF; // background colour
    int32_t width = 0;             // pixels on the window, twips inside a frame
    int16_t borderStyle = 0;       // 0 none, 1 single-line frame
    int32_t refreshCount = 0;      // repaints asked at once
};

// The status row: view mode, zoom and point count (in modezoomframe), the line or selection
// description (in linenamebox), the selection's colour box with its colour line, the capacity
// on the top tool bar, the file name and the plate size.
extern ControlState viewmodelabel, zoomlabel, totpointslabel, linename, linecolbox, drawkleur, compilelabel,
    filenamebox, filesizebox;
// The fill-colour palette's frame under the left tool bar.
extern ControlState fillframe;
// The selection-size frame and its width and height labels.
extern ControlState selectionframe, selXlabel, selYlabel;
// The left tool bar's pictures Picture50 .. Picture58: entry i is Picture(50 + i); the current
// drawing tool's picture has a frame.
extern std::array<ControlState, 9> toolPictures;

// The canvas's mouse pointer: the design's cross-hair, the arrow, a custom pointer showing
// the picture of muispicture(tekeningPointerPicture), or the hourglass of a long operation.
enum class CanvasPointer : int16_t { crossHair, arrow, custom, hourglass };
extern CanvasPointer tekeningPointer;
extern int16_t tekeningPointerPicture;

// Geometry: pixels per twip of the screen, the canvas's top-left corner in pixels from the
// window's outer top-left corner, and the window's outer left and top edge in twips. The
// canvas size is render::canvasWidth and render::canvasHeight.
extern float twipsPerPixel;
extern float canvasOriginX, canvasOriginY;
extern float mainWindowLeft, mainWindowTop;
// Whole pixels of a length in twips on this screen; error 11 while twipsPerPixel is 0.
int32_t pixelsOfTwips(double twips);

// The window's outer size in twips and its state; the window class applies a size set here
// when it lays itself out.
constexpr int16_t windowNormal = 0, windowMinimised = 1, windowMaximised = 2;
extern float mainWindowWidth, mainWindowHeight;
extern int16_t mainWindowState;
// -1: lay the window out at its next resize even while a command runs; 0 last laid out normal,
// 1 maximised.
extern int16_t resizeMode;
// The outer size in twips, as whole numbers, that the last layout found.
extern int32_t savedFormHeight, savedFormWidth;

// The canvas's scroll bars.
struct ScrollBarControl {
    int32_t min = 0;
    int32_t max = 32767;
    int32_t largeChange = 1;
    int32_t smallChange = 1;
    int32_t value = 0;
    bool enabled = true;
};
extern ScrollBarControl tekeningxScroll, tekeningyScroll;

// The form that is active: 1 the main window; each dialog sets its own number while active.
extern int16_t activeFormId;
// The main window is shown; the canvas has the keyboard focus.
extern bool mainWindowVisible;
extern bool tekeningHasFocus;
// The end of every command shows the main window (visible, the active window in front).
extern int32_t mainWindowShows; // times shown since the last reset

// Design captions, accelerators and check marks; geometry of a 96 dpi screen.
void resetMainWindowState();

} // namespace commands
