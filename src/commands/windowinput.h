// The main window's keyboard, canvas mouse, scroll bars and clicks outside the canvas: the rules
// its handlers follow. Idle, keys and canvas presses start commands; while a command runs they
// only fill the input mailbox, but for a few keys that act at any time. The window's Qt events
// and scripted input both arrive through windowInputReceiver.
#pragma once

#include "platform/events.h"

#include <cstdint>

namespace commands {

// 1 after a scroll bar moved the view: the next mouse move over the canvas redraws it and puts
// the cursor back on savedCursorX/Y (canvas pixels, where it was when the bar moved).
extern int16_t scrollRedrawPending;
extern int16_t savedCursorX, savedCursorY;

// activeFormId while the program exits: closing the window then asks nothing.
constexpr int16_t exitingFormId = 1000;

void resetWindowInput();

// platform::inputReceiver of the main window: each event to its handler below.
void windowInputReceiver(const platform::InputEvent& event);

// ---- Keys (the window sees every key before the control that has the focus)

// Key codes are virtual-key codes, shift the modifier bits (1 Shift, 2 Ctrl, 4 Alt).
void Form_KeyDown(int16_t keyCode, int16_t shift);
void Form_KeyPress(int16_t characterCode);
void Form_KeyUp();
// True for a key that a key rule acts on. Such a key goes to Form_KeyDown alone, also where a
// menu item shows it as its accelerator (Ctrl+Q, F8, F11, F12), so it acts once.
bool keyRuleOwnsKey(int keyCode, int shift);

// Where reopening finds a menu item: the menu on the menu bar (0 File .. 8 Extra), its item, and
// the item of that item's submenu (-1 none).
struct MenuItemPlace {
    int16_t menu = 0;
    int16_t item = 0;
    int16_t submenuItem = -1;
    bool operator==(const MenuItemPlace&) const = default;
};
// The place of the menu item a lastMenuPosition names: 20 x menu + item for the menu bar's
// items, a submenu's command number for its items, 1010 + i for recent file i. An item of a
// menu beyond the bar gives menu -1.
MenuItemPlace menuItemPlaceOf(int16_t position);
// Opens the menu of the last menu item used (Space) with that item highlighted and the cursor on
// it; before any menu item, the File menu on its first item.
void reopenLastMenuItem();
// Opens a menu item's place on the window (nothing without a window).
void openMenuItemPlace(const MenuItemPlace& place);

// ---- The canvas's mouse: positions in canvas pixels (fractions allowed)

void tekening_MouseDown(int16_t button, double x, double y);
void tekening_MouseUp(int16_t button, double x, double y);
void tekening_MouseMove(int16_t buttonsHeld, double x, double y);

// ---- Scroll bars: a changed value pans the view; the next canvas mouse move redraws

void tekeningxScroll_Change();
void tekeningyScroll_Change();

// ---- Clicks outside the canvas and the window's own events

// A click on the command, file-name, plate-size or line label, a ruler or the bare window: the
// running command's next poll sees a left press outside the canvas.
void outsideCanvas_Click();
// A press on the box where the rulers meet: idle it places the ruler origin (command 4445).
void lineaalmovebox_MouseDown();
// The window became active or got the focus.
void Form_Activate();
// The window lost the keyboard focus: no key-up will come for a key held now, so its code is
// cleared as a key-up would (a loop waiting for the release ends).
void Form_Deactivate();
// The window is being closed; true when the close is to be cancelled (the user stayed).
bool Form_Unload();

} // namespace commands
