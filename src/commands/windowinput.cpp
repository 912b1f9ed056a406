#include "commands/paletteclicks.h"
#include "shared/plottervalues.h"
#include "commands/windowinput.h"

#include "commands/commandrunner.h"
#include "commands/debugbox.h"
#include "commands/dispatcher.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "commands/menufile.h"
#include "commands/menuitems.h"
#include "render/menustate.h"
#include "shared/smallhelpers.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/keytranslation.h"
#include "platform/vbrules.h"
#include "render/plotmoves.h"
#include "plot/plottersetup.h"
#include "plot/testplot.h"
#include "commands/drawingcheck.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/workarea.h"

#include <iterator>

namespace commands {

int16_t scrollRedrawPending = 0;
int16_t savedCursorX = 0, savedCursorY = 0;

void resetWindowInput() {
    platform::inputReceiver = windowInputReceiver;
    scrollRedrawPending = 0;
    savedCursorX = savedCursorY = 0;
}

namespace {

using namespace platform;

constexpr int noModifier = 0;
constexpr int ctrlShift = modifierCtrl | modifierShift;
constexpr int16_t firstMoveKey = vkPageUp, lastMoveKey = vkDown; // PgUp, PgDn, End, Home, arrows
constexpr int16_t nudgeOneBase = 500, nudgeEightBase = 600;
constexpr int16_t heldCtrl = 200, heldInsert = 201, heldDelete = 202, heldShift = 205, heldCtrlShift = 206;
constexpr int16_t keyQ = 'Q', keyC = 'C', keyX = 'X', keyE = 'E', keyB = 'B', keyDigit1 = '1';
constexpr int16_t vkF6 = vkF1 + 5, vkF7 = vkF1 + 6, vkF8 = vkF1 + 7, vkF9 = vkF1 + 8, vkF10 = vkF1 + 9,
                  vkF11 = vkF1 + 10, vkF12 = vkF1 + 11;
constexpr int16_t upperThorn = 222; // any character whose upper case is this rotates the bitmap

// The function keys when idle, without modifiers: F8 runs a number the table has no entry for.
constexpr struct {
    int16_t key;
    int16_t command;
} functionKeyCommands[] = {{vkF6, 49}, {vkF7, 1},      {vkF8, 1000},  {vkF9, 1},
                           {vkF10, 8}, {vkF11, 10002}, {vkF12, 10001}};

// The commands of a canvas press by drawing tool: select, point edit, new line, box, Bezier
// ellipse, circle or ellipse of arcs, text.
constexpr int16_t toolCommands[] = {300, 23, 57, 66, 20, 90, 69};
constexpr int16_t middleButton = 4, measuringLine = 4444, rulerOrigin = 4445;

// Shift+1 opens the Tekening menu's optimise submenu on its first item.
constexpr MenuItemPlace optimiseSubmenu{3, 3, 0};

bool idle() {
    return commandRunning == 0;
}

bool isMoveKey(int16_t key) {
    return key >= firstMoveKey && key <= lastMoveKey;
}

// Esc when idle: in the select tool with nothing selected the select loop's second mode; in a
// drawing tool (or when that loop left one set) back to the select tool without a selection.
void escapeRule() {
    if (editMode == editSelect) {
        if (edit::selektet == 0) runCommand(301);
        if (editMode == editSelect) return;
    }
    editMode = editSelect;
    if (edit::selektet > 0) {
        edit::drawSelectionFrame(0);
        edit::selektet = 0;
        edit::tekstgeselekteerd = 0;
        edit::aantalfiguren = 0;
    }
    updatebewerkmode();
}

// The arrow, Home, End and page keys in the select tool nudge the selection: one pixel, or eight
// with Shift alone (the code the key left negated).
void nudgeRules() {
    if (editMode != editSelect) return;
    if (lastKeyCode >= firstMoveKey && lastKeyCode <= lastMoveKey) {
        lastKeyCode = static_cast<int16_t>(lastKeyCode + nudgeOneBase);
        runCommand(350);
        lastKeyCode = 0;
    }
    if (lastKeyCode >= -lastMoveKey && lastKeyCode <= -firstMoveKey) {
        lastKeyCode = static_cast<int16_t>(nudgeEightBase - lastKeyCode);
        runCommand(350);
        lastKeyCode = 0;
    }
}

CanvasPointer pointerForHandle(int16_t code) {
    switch (code) {
    case 1:
    case 101:
    case 803:
        return CanvasPointer::fourWay;
    case 2:
    case 3:
    case 104:
    case 105:
    case 802:
    case 902:
    case 903:
        return CanvasPointer::resizeNeSw;
    case 4:
    case 5:
    case 102:
    case 103:
    case 804:
    case 805:
    case 904:
    case 905:
        return CanvasPointer::resizeNwSe;
    case 6:
    case 7:
        return CanvasPointer::resizeVertical;
    case 8:
    case 9:
        return CanvasPointer::resizeHorizontal;
    default:
        return CanvasPointer::arrow;
    }
}

// A position along the drawing in the display unit, as the cursor labels show it.
std::string cursorLabelValue(double canvasDistance) {
    const float units = static_cast<float>(canvasDistance) * store::unitCm;
    return formatNumber(
        static_cast<float>(units / static_cast<double>(render::zoom) / startup::displayUnitFactor),
        "####.###");
}

// While the test-plot dialog places its figure, a left drag moves the figure's outline; it keeps
// 1.1 cm inside the plotter's panel and the plate and at least 3 units from the origin.
void placeTestFigure() {
    platform::Canvas& canvas = platform::tekening;
    canvas.drawMode = drawModeXorPen;
    plot::plotTestPlot(-7);
    plot::testPlotX = vb::CInt((mouseX - static_cast<double>(render::offX)) / render::zoom);
    plot::testPlotY = vb::CInt((render::offY - static_cast<double>(mouseY)) / render::zoom);
    const double unitCm = store::unitCm, margin = 1.1 / unitCm;
    auto holdBelow = [](int16_t& v, double limit) {
        if (v > limit) v = vb::CInt(limit);
    };
    holdBelow(plot::testPlotX,
              plot::panelSizeX / static_cast<double>(plot::plotterResolution) / unitCm - margin);
    holdBelow(plot::testPlotY,
              plot::panelSizeY / static_cast<double>(plot::plotterResolution) / unitCm - margin);
    holdBelow(plot::testPlotX, store::workAreaLength - margin);
    holdBelow(plot::testPlotY, store::workAreaWidth - margin);
    if (plot::testPlotX < 3) plot::testPlotX = 3;
    if (plot::testPlotY < 3) plot::testPlotY = 3;
    plot::plotTestPlot(-7);
    canvas.drawMode = drawModeCopyPen;
    plot::testplotform_SetFocus();
}

// The cursor's ticks on both rulers; the rulers are in XOR mode, so drawing the old ticks again
// takes them away.
void moveRulerTicks() {
    constexpr int32_t tickColour = 200 + 200 * 256 + 200 * 65536;
    render::xlineaalbox.penColour = render::ylineaalbox.penColour = tickColour;
    auto drawTicks = [] {
        render::xlineaalbox.line(render::rulerCursorMarkX, 0, render::rulerCursorMarkX, 18);
        render::ylineaalbox.line(0, render::rulerCursorMarkY, 18, render::rulerCursorMarkY);
    };
    if (render::rulerCursorMarkX != 0 || render::rulerCursorMarkY != 0) drawTicks();
    render::rulerCursorMarkX = mouseX;
    render::rulerCursorMarkY = mouseY;
    drawTicks();
}

// The bar's middle c (whole, a half to even) and the offset it gives: zoom x 2c - zoom x value.
float panOffset(const ScrollBarControl& bar) {
    const int32_t c = vb::CLng((static_cast<double>(bar.max) + bar.min) / 2);
    const float zoom = render::zoom;
    return zoom * static_cast<float>(2 * c) - zoom * static_cast<float>(bar.value);
}

// Setting the other bar's value raises its change event, which does nothing while the File menu
// is off; here the value is only set.
void keepOffEnds(ScrollBarControl& bar) {
    if (bar.value <= bar.min) bar.value = bar.min + 1;
    if (bar.value >= bar.max) bar.value = bar.max - 1;
}

// Both scroll handlers: remember where the cursor was, pull it inside the canvas, and pan from
// both bars, the other one kept off its ends. The next canvas mouse move redraws.
void scrollChanged(bool horizontal) {
    if (!filemenu.enabled) return;
    cursorOp(3);
    savedCursorX = mouseX;
    savedCursorY = mouseY;
    cursorOp(11);
    if (horizontal)
        render::offX = panOffset(tekeningxScroll);
    else
        render::offY = panOffset(tekeningyScroll) + static_cast<float>(render::canvasHeight);
    filemenu.enabled = false;
    if (horizontal) {
        keepOffEnds(tekeningyScroll);
        render::offY = panOffset(tekeningyScroll) + static_cast<float>(render::canvasHeight);
    } else {
        keepOffEnds(tekeningxScroll);
        render::offX = panOffset(tekeningxScroll);
    }
    filemenu.enabled = true;
    scrollRedrawPending = 1;
}

int16_t barIndexOf(const std::vector<MenuControl>* items) {
    for (size_t m = 0; m < menuBar().size(); ++m)
        if (menuBar()[m].items == items) return static_cast<int16_t>(m);
    return -1;
}

} // namespace

void windowInputReceiver(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::keyDown:
        Form_KeyDown(static_cast<int16_t>(e.key), static_cast<int16_t>(e.shift));
        break;
    case InputEvent::keyPress:
        Form_KeyPress(static_cast<int16_t>(e.key));
        break;
    case InputEvent::keyUp:
        Form_KeyUp();
        break;
    case InputEvent::mouseDown:
        tekening_MouseDown(static_cast<int16_t>(e.button), e.x, e.y);
        break;
    case InputEvent::mouseUp:
        tekening_MouseUp(static_cast<int16_t>(e.button), e.x, e.y);
        break;
    case InputEvent::mouseMove:
        tekening_MouseMove(static_cast<int16_t>(e.button), e.x, e.y);
        break;
    case InputEvent::outsideClick:
        outsideCanvas_Click();
        break;
    case InputEvent::cursorMove:
        break;
    }
}

// ---- Keys

bool keyRuleOwnsKey(int key, int shift) {
    if (key >= vkF6 && key <= vkF12) return shift == noModifier;
    switch (key) {
    case keyQ:
        return shift == modifierCtrl;
    case keyC:
    case keyB:
        return shift == modifierAlt;
    case keyX:
    case keyE:
        return shift == ctrlShift;
    case keyDigit1:
        return shift == modifierShift;
    default:
        return false;
    }
}

// The rules in their order; several can act on one key. The any-time ones act while a command
// runs too; the others only when the window is idle, tested when each is reached.
void Form_KeyDown(int16_t key, int16_t shift) {
    if (key == keyQ && shift == modifierCtrl) runCommand(20001); // the magnifier
    if (key == keyC && shift == modifierAlt) runCommand(20000);
    if (key == keyX && shift == ctrlShift) debuug(dumpFirstRow);
    if (key == keyE && shift == ctrlShift) {
        int32_t lastReportedRow = 0;
        pointedit::checkDrawing(lastReportedRow);
    }
    if (key == keyDigit1 && shift == modifierShift) return openMenuItemPlace(optimiseSubmenu);
    if (key == keyB && shift == modifierAlt) runCommand(10050);

    if (key == vkControl && shift == modifierCtrl) lastKeyCode = heldCtrl;
    if (key == vkControl && shift == ctrlShift) lastKeyCode = heldCtrlShift;
    if (key == vkShift && shift == ctrlShift) lastKeyCode = heldCtrlShift;
    if (key == vkInsert && shift == noModifier) lastKeyCode = heldInsert;
    if (key == vkDelete && shift == noModifier) lastKeyCode = heldDelete;
    if (key == vkShift && shift == modifierShift) lastKeyCode = heldShift;
    if (isMoveKey(key)) lastKeyCode = shift == modifierShift ? static_cast<int16_t>(-key) : key;

    if (shift == noModifier)
        for (const auto& f : functionKeyCommands)
            if (key == f.key && idle()) runCommand(f.command);
    if (idle()) nudgeRules();
    if (key == vkEscape && shift == noModifier && idle()) escapeRule();
    // Delete acts at any time, but a delete that arrives while a command runs waits for its end:
    // the running command may be walking the very rows it would take away.
    if (key == vkDelete && shift == noModifier && edit::selektet > 0 && editMode == editSelect)
        runCommandWhenIdle(62);
}

void Form_KeyPress(int16_t k) {
    if (!idle()) return recordTypedKey(k);
    lastKeyAscii = k;
    const int16_t up = upperCaseCode(k);
    if (up == upperThorn) return runCommand(10050);
    if (up == vkEnter) return runCommand(lastCommand);
    if (up == vkSpace) return reopenLastMenuItem();
    for (int16_t row = 0; row <= shortcutCount; ++row) {
        const auto& shortcut = shortcutKeys[static_cast<size_t>(row)];
        if (shortcut[0] != up) continue;
        lastMenuCaption = "ShortCut command " + std::string(1, static_cast<char>(up));
        return runCommand(shortcut[1]);
    }
}

void Form_KeyUp() {
    recordKeyRelease();
}

// ---- Reopening the last menu item

MenuItemPlace menuItemPlaceOf(int16_t position) {
    const int16_t p = position < 0 ? int16_t{0} : position;
    if (p < 1000) {
        const int16_t m = static_cast<int16_t>(p / 20);
        if (m >= static_cast<int16_t>(menuBar().size())) return {-1, 0, -1};
        return {m, static_cast<int16_t>(p - 20 * m), -1};
    }
    // A submenu's item i runs its first command + 1000 x i; recent file i is 1010 + i.
    for (const Submenu& s : submenus()) {
        const bool recent = s.items == &recentfileitem;
        const int16_t index = static_cast<int16_t>(
            recent ? p - s.commandBase : (p % 1000 == s.commandBase % 1000 ? p / 1000 - 2 : -1));
        if (index < 0 || static_cast<size_t>(index) >= s.items->size()) continue;
        return {barIndexOf(s.parentMenu), s.parentItem, index};
    }
    // No submenu has the number: its remainder taken as a position on the menu bar.
    return menuItemPlaceOf(static_cast<int16_t>(p % 1000));
}

void reopenLastMenuItem() {
    openMenuItemPlace(menuItemPlaceOf(lastMenuPosition));
}

void openMenuItemPlace(const MenuItemPlace& place) {
    if (place.menu < 0 || !mainWindowHooks.openMenuItem) return;
    mainWindowHooks.openMenuItem(place.menu, place.item, place.submenuItem);
}

// ---- The canvas's mouse

void tekening_MouseDown(int16_t button, double x, double y) {
    recordMouseDown(button, x, y);
    if (!idle()) return;
    if (button == middleButton) return runCommand(measuringLine);
    if (editMode >= 0 && editMode < static_cast<int16_t>(std::size(toolCommands)))
        runCommand(toolCommands[editMode]);
}

void tekening_MouseUp(int16_t button, double x, double y) {
    recordMouseUp(button, x, y);
}

void tekening_MouseMove(int16_t buttonsHeld, double x, double y) {
    // A redraw left for the mouse waits while a plot walks the drawing: it would clear the
    // plot's picture and end its walk, and the plot would stop after the figure it was on.
    const bool walking = plot::plottingActive != 0;
    if (scrollRedrawPending == 1 && !walking) {
        scrollRedrawPending = 0;
        render::redrawCanvas();
        cursorOp(4, savedCursorX, savedCursorY);
        return;
    }
    if (redrawPending > 0 && !walking) {
        redrawPending = 0;
        render::redrawCanvas();
    }
    recordMouseMove(buttonsHeld, x, y);
    cursorlabelx.caption = "x=" + cursorLabelValue(mouseX - static_cast<double>(render::offX));
    cursorlabely.caption = "y=" + cursorLabelValue(render::offY - static_cast<double>(mouseY));
    if (mouseButton == 1 && plot::testPlotPlacing == 1) placeTestFigure();
    if (showRulers == 1) moveRulerTicks();
    if (editMode == editSelect && mouseButton == 0 && idle())
        tekeningPointer = pointerForHandle(edit::hitTestSelectionFrame());
}

// ---- Scroll bars

void tekeningxScroll_Change() {
    scrollChanged(true);
}

void tekeningyScroll_Change() {
    scrollChanged(false);
}

// ---- Clicks outside the canvas and the window's events

void outsideCanvas_Click() {
    recordOutsideClick();
}

void lineaalmovebox_MouseDown() {
    if (!editmenu.enabled) return recordOutsideClick();
    mouseButton = 0;
    runCommand(rulerOrigin);
}

void Form_Activate() {
    activeFormId = mainFormId;
}

void Form_Deactivate() {
    recordKeyRelease();
}

bool Form_Unload() {
    if (activeFormId == exitingFormId) return false;
    // Straight to the dispatcher: closing is no command of its own (no busy state, Enter keeps
    // repeating what it repeated).
    int16_t result = 0;
    dispatchCommand(9, result);
    return result == resultStayed;
}

} // namespace commands
