// The input mailbox that the windows' key and mouse handlers write while a command runs and
// that every modal loop polls, and the routines those loops use: poll, wait for the mouse
// buttons to be released, read or place the cursor, and pause.
#pragma once

#include <cstdint>
#include <string>

namespace commands {

// Upper-case text of a key that arrived during the last poll ("" otherwise; the one character
// of code 0 after a key release).
extern std::string lastKeyText;
// The key code left for the running command; 0 none. 27 (Esc) survives its key release.
extern int16_t lastKeyCode;
// Raw code of the last character typed in the main window, case kept.
extern int16_t lastKeyAscii;
// Canvas pixels, x right, y down from the canvas's top-left corner; may lie outside it.
extern int16_t mouseX, mouseY;
// 1 left, 2 right, 4 middle (summed while several are held), 0 none, 100 a click outside the
// canvas that the next poll turns into a left press.
constexpr int16_t clickOutsideCanvas = 100;
extern int16_t mouseButton;
// The left press in mouseButton is a click outside the canvas that a poll turned into one: the
// click is over, and no release will come for it.
extern bool pressFromOutsideClick;
// Fractions lost when a point was put on the whole-pixel cursor.
extern float subPixelX, subPixelY;

// Empties the mailbox and makes the main window's handlers the receiver of input
// (windowinput.h): while a command runs they fill the mailbox.
void resetInputState();

// Poll modes: 0 pump events and read the cursor, 1 pump only, 111 read the cursor without
// pumping, 77 pump and read the cursor relative to the vectorise dialog's display box.
void pollInput(int16_t mode);
// Pumps events until no mouse button is held, sleeping between looks; a click outside the canvas
// (taken for a press or not yet) counts as released at once.
void waitMouseUp();
// 3 read the cursor into mouseX/mouseY, 4 place it on canvas pixel (x, y), 10 and 11 poll and
// pull it back inside the canvas (margins 20 and 5); other ops do nothing.
void cursorOp(int16_t op, int x = 0, int y = 0);
// Waits tenths / 10 seconds without pumping events, sleeping rather than spinning; what the
// windows were asked to repaint is painted before the wait.
void pause(float tenths);

// The mailbox writes of the windows' handlers.
void recordTypedKey(int16_t characterCode);
void recordKeyRelease();
void recordMouseDown(int16_t button, double canvasX, double canvasY);
void recordMouseUp(int16_t button, double canvasX, double canvasY);
void recordMouseMove(int16_t buttonsHeld, double canvasX, double canvasY);
void recordOutsideClick();

// Case mapping of the program's 8-bit character set (Windows-1252); other codes map to
// themselves.
int16_t upperCaseCode(int16_t code);
int16_t lowerCaseCode(int16_t code);

} // namespace commands
