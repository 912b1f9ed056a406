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

// A label, frame, picture box or button of the main window as the layout and the status rules
// see it. Places and sizes are pixels for a control on the window itself and twips for one
// inside a frame (measured from the frame's top-left corner).
struct ControlState {
    std::string caption;
    bool visible = true;
    bool enabled = true;
    int32_t foreColour = 0;        // text or line colour
    int32_t backColour = 0xFFFFFF; // background colour
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int16_t borderStyle = 0;  // 0 none, 1 single-line frame
    int32_t refreshCount = 0; // repaints asked at once
    std::string toolTip;
};

// A drop-down list: its entries and the chosen one (-1 none).
struct ListControl : ControlState {
    std::vector<std::string> items;
    int16_t listIndex = -1;
};

// A line drawn on a frame, in twips from the frame's top-left corner.
struct LineControl {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t colour = 0;
    bool visible = true;
};

// The status row: view mode, zoom and point count (in modezoomframe), the line or selection
// description (in linenamebox), the selection's colour box with its colour line, the capacity
// on the top tool bar, the file name and the plate size.
extern ControlState viewmodelabel, zoomlabel, totpointslabel, linename, linecolbox, drawkleur, compilelabel,
    filenamebox, filesizebox;
// The fill-colour palette's frame under the left tool bar.
extern ControlState fillframe;
// The selection-size frame and its width and height labels ("X" Label33, "Y" Label34).
extern ControlState selectionframe, selXlabel, selYlabel, Label33, Label34;
// The status row's frames: view mode, zoom, cursor position and point count; the line
// description; the crossed box under the selection's colour box; the display unit list.
extern ControlState modezoomframe, cursorlabelx, cursorlabely, linenamebox, linecolboxachter;
extern ListControl cmlistbox;
// The rulers: their frames, the places of their pictures (render::xlineaalbox, ylineaalbox)
// in the frames, the frames' lines, the corner box where they meet and the unit name under the
// y ruler.
extern ControlState xlineaalframe, ylineaalframe, xlineaalboxPlace, ylineaalboxPlace, lineaalmovebox, cminchlabel;
extern std::array<LineControl, 3> xlineaallijn, ylineaallijn; // lines 1 to 3 at entries 0 to 2
// Where the canvas platform::tekening lies on the window.
extern ControlState tekeningPlace;
// The labels "panel 1" to "panel 10" on the canvas (places in canvas pixels) that name the panel
// rows of a plot while its division is shown.
extern std::array<ControlState, 10> panellabel;
// The small boxes that open a hidden bar again: top tool bar, left tool bar, rulers.
extern ControlState openxtoolbutton, openytoolbutton, openlineaalboxbutton;
// In the scroll bars' toggle box: the square shown without scroll bars, the cross shown with.
extern ControlState Shape5, Line12, Line13;
// The left tool bar's pictures Picture50 .. Picture58: entry i is Picture(50 + i); the current
// drawing tool's picture has a frame.
extern std::array<ControlState, 9> toolPictures;

// The canvas's mouse pointer: the design's cross-hair, the arrow, a custom pointer showing
// the picture of muispicture(tekeningPointerPicture), the hourglass of a long operation, the
// four-way arrow of moving (the pan, the inside of the selection frame), or a resize pointer over
// a handle: diagonal north-east to south-west, diagonal north-west to south-east, vertical,
// horizontal.
enum class CanvasPointer : int16_t {
    crossHair,
    arrow,
    custom,
    hourglass,
    fourWay,
    resizeNeSw,
    resizeNwSe,
    resizeVertical,
    resizeHorizontal
};
extern CanvasPointer tekeningPointer;
extern int16_t tekeningPointerPicture;

// The canvas's pointer as it was when made, put back however the scope is left.
class CanvasPointerKept {
  public:
    CanvasPointerKept() : pointer_(tekeningPointer), picture_(tekeningPointerPicture) {}
    CanvasPointerKept(const CanvasPointerKept&) = delete;
    CanvasPointerKept& operator=(const CanvasPointerKept&) = delete;
    ~CanvasPointerKept() {
        tekeningPointer = pointer_;
        tekeningPointerPicture = picture_;
    }

  private:
    CanvasPointer pointer_;
    int16_t picture_;
};

// Geometry: twips per screen pixel as the layout measures it, the canvas's top-left corner in
// pixels from the window's outer top-left corner, and the window's outer left and top edge in
// twips. The canvas size is render::canvasWidth and render::canvasHeight.
extern float twipsPerPixel;
extern float canvasOriginX, canvasOriginY;
extern float mainWindowLeft, mainWindowTop;
// Whole pixels of a length in twips on this screen; error 11 while twipsPerPixel is 0.
int32_t pixelsOfTwips(double twips);

// The window's outer size in twips, its state, and its client area in pixels (the outer size
// less the frame, the title and the menu bar: windowFrameWidth and windowFrameHeight pixels).
// The window class keeps them current; setMainWindowSize and setMainWindowState change them.
constexpr int16_t windowNormal = 0, windowMinimised = 1, windowMaximised = 2;
extern float mainWindowWidth, mainWindowHeight;
extern int16_t mainWindowState;
extern int32_t clientWidth, clientHeight;
extern int32_t windowFrameWidth, windowFrameHeight;
// Logical dots per inch of the window's screen (96 normal, 120 large fonts); a screen scaled by
// the desktop keeps its logical density.
extern float screenDpi;
// -1: lay the window out at its next resize even while a command runs; 0 last laid out normal,
// 1 maximised.
extern int16_t resizeMode;
// The outer size in twips, as whole numbers, that the last layout found.
extern int32_t savedFormHeight, savedFormWidth;
// Every layout adds 1; -1 before a layout makes it redraw the canvas at once; above 0 the next
// mouse move over the canvas redraws once.
extern int16_t redrawPending;

// The window class: how it applies a size or state the program sets, and how it shows the
// plain state on its controls. Without a window (tests) a size only moves the client area.
struct MainWindowHooks {
    void (*applySize)() = nullptr;  // after mainWindowWidth/Height changed
    void (*applyState)() = nullptr; // after mainWindowState changed
    void (*showState)() = nullptr;  // copy the controls' state to the screen
    // Open menu-bar menu `menu` with item `item` highlighted and the cursor on it; with
    // submenuItem 0 or more the item's submenu opens too, on that item.
    void (*openMenuItem)(int16_t menu, int16_t item, int16_t submenuItem) = nullptr;
    // Make the window of dialog formId (hidden), as the main window's load reaches it.
    void (*loadForm)(int16_t formId) = nullptr;
};
extern MainWindowHooks mainWindowHooks;
// Shows the plain state on the window's controls, when there is a window.
void showMainWindowState();

// The canvas's scroll bars.
struct ScrollBarControl : ControlState {
    int32_t min = 0;
    int32_t max = 32767;
    int32_t largeChange = 1;
    int32_t smallChange = 1;
    int32_t value = 0;
};
extern ScrollBarControl tekeningxScroll, tekeningyScroll;

// The form that is active: 1 the main window; each dialog sets its own number while active.
extern int16_t activeFormId;
constexpr int16_t mainFormId = 1; // the main window's number
// The main window is shown; the canvas has the keyboard focus.
extern bool mainWindowVisible;
// The main window takes input. Dialogs that hold the user (the open dialog) turn it off and on
// through setMainWindowEnabled, which also gives the window on screen that state.
extern bool mainWindowEnabled;
void setMainWindowEnabled(bool enabled);
extern bool tekeningHasFocus;
// 1 once the main window's load has fitted the first view; 0 before.
extern int16_t mainWindowReady;
// The main window's title: "Quillomark " and the version once loaded.
extern std::string mainWindowCaption;
// The end of every command shows the main window (visible, the active window in front).
extern int32_t mainWindowShows; // times shown since the last reset

// Design captions, accelerators and check marks; geometry of a 96 dpi screen.
void resetMainWindowState();

} // namespace commands
