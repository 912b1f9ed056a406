// The main window's reading of a key event: the virtual-key code and modifier bits its key
// handlers test, the same whatever keyboard layout the user has chosen for the digit row.
#pragma once

#include "platform/events.h"

#include <cstdint>

class QKeyEvent;

namespace platform {

// Virtual-key codes of the keys the program tests.
enum VirtualKey : int16_t {
    vkBackspace = 8,
    vkTab = 9,
    vkEnter = 13,
    vkShift = 16,
    vkControl = 17,
    vkAlt = 18,
    vkPause = 19,
    vkCapsLock = 20,
    vkEscape = 27,
    vkSpace = 32,
    vkPageUp = 33,
    vkPageDown = 34,
    vkEnd = 35,
    vkHome = 36,
    vkLeft = 37,
    vkUp = 38,
    vkRight = 39,
    vkDown = 40,
    vkInsert = 45,
    vkDelete = 46,
    vkDigit0 = 48,  // the digit row: 48 to 57
    vkLetterA = 65, // the letters: 65 to 90
    vkNumpad0 = 96, // the keypad's digits: 96 to 105
    vkF1 = 112,     // F1 to F24: 112 to 135
    vkNumLock = 144,
    vkScrollLock = 145,
};

// Modifier bits: 1 Shift, 2 Ctrl, 4 Alt.
constexpr int modifierShift = 1, modifierCtrl = 2, modifierAlt = 4;

// The code of one key. qtKey is the event's Qt key, keypad whether it came from the keypad, and
// xkbKeycode the key's position on the keyboard as X and Wayland number it (0 when the platform
// gives none). The digit row goes by position, so that Shift+1 is key 49 with Shift on any
// layout, also where the key shows "!" or "&"; letters go by what the key shows, the other
// keys by their function. A key the program has no code for gives 0.
int16_t virtualKeyCode(int qtKey, bool keypad, uint32_t xkbKeycode);

// Key-down (of a key press or its shortcut override) or key-up of the event with its code and
// modifier bits; any other event type gives a key-up of code 0.
InputEvent translateKeyEvent(const QKeyEvent& event);

} // namespace platform
