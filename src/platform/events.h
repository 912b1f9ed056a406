// The event pump and the screen cursor the program's modal loops use, and the scripted input
// that stands in for a user: queued key and mouse events that the pump delivers in order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

namespace platform {

// One key or mouse event as the window that takes input receives it. Mouse positions are in
// canvas pixels (fractions allowed); a cursor move gives the new screen position in pixels.
struct InputEvent {
    enum Kind : uint8_t { keyDown, keyPress, keyUp, mouseDown, mouseMove, mouseUp, outsideClick, cursorMove };
    Kind kind = keyPress;
    int key = 0;    // virtual-key code (keyDown, keyUp) or character code (keyPress)
    int shift = 0;  // modifier bits: 1 Shift, 2 Ctrl, 4 Alt
    int button = 0; // 1 left, 2 right, 4 middle (for mouseMove the buttons held)
    double x = 0, y = 0;
    // Where the pointer was on the screen when a window's mouse event happened (onScreen set):
    // the cursor a loop reads after that event went out, whatever the pointer did since.
    bool onScreen = false;
    double screenX = 0, screenY = 0;
};

// Where input events go: the window that has the keyboard and the canvas sets it. Scripted
// events and the windows' own Qt events both go through deliverInput.
extern std::function<void(const InputEvent&)> inputReceiver;

// Scripted input: when scriptedInput is on (every test), each pump takes the next step of
// inputScript and delivers its events in order, and the screen cursor is scriptedCursorX/Y
// instead of the real one. A pump that finds the script empty counts as idle; more than
// idlePumpLimit idle pumps in a row raise ScriptExhausted, so a loop that waits for input
// that never comes fails instead of hanging.
extern bool scriptedInput;
extern std::deque<std::vector<InputEvent>> inputScript;
extern double scriptedCursorX, scriptedCursorY;
extern int idlePumpLimit;
// Pumps so far, for tests that check a routine did or did not pump.
extern long eventPumpCount;

class ScriptExhausted : public std::logic_error {
  public:
    ScriptExhausted() : std::logic_error("a loop kept waiting for input after the input script ran out") {}
};

// Empties the script and forgets the receiver; scriptedInput stays as the caller set it.
void resetEvents();

// Handles every pending window event (the windows' handlers run inside) and, with scripted
// input, delivers the next scripted step. A mouse button's release that a window delivers in
// the same pump as the press waits for the next pump (or, when none comes, a moment after this
// one), with any input behind it, so the caller sees every press however quick the click; a
// press that comes after a mouse move in the same pump waits likewise, so the caller sees the
// pointer come to rest before the press.
void pumpEvents();
void deliverInput(const InputEvent& event);
// True when a scripted step waits for the next pump (a window's own events are only found by
// pumping), so a loop that pumps now and then still delivers scripted input at once.
bool scriptedInputWaiting();
// Sleeps until a window event arrives or milliseconds have passed, so a loop that waits for
// the user spins no core; with scripted input it returns at once.
void waitForInput(int milliseconds);
// Paints what the windows were asked to repaint and have not yet painted, those held back for
// the end of a frame too, without handling any other event (no input reaches the program).
void paintPendingUpdates();
// A frame of the screen: a window painted more often than this shows no more to the user, so
// windows repainted while work runs paint at most once a frame.
constexpr double screenFrameSeconds = 1.0 / 60.0;

// The screen cursor in screen pixels. Where the last pump (or held input) delivered a window's
// mouse event, it is the pointer as that event found it: a busy program reads the cursor in
// step with the input it has seen, not where the pointer has gone since.
void cursorPosition(double& x, double& y);
// Puts the pointer on the screen point. The move counts as input the loop has seen: its next look
// finds the pointer there (a press that comes with that pump waits for the look after it), and
// button presses and releases the user made before it count as made there, until the pointer
// moves on.
void placeCursor(int32_t x, int32_t y);

// Builders for scripts.
InputEvent typedKey(int characterCode);
InputEvent releasedKey(int keyCode = 0);
InputEvent pressedKey(int keyCode, int shift = 0);
InputEvent mouseAt(InputEvent::Kind kind, int button, double canvasX, double canvasY);
InputEvent cursorTo(double screenX, double screenY);
InputEvent clickOutsideCanvas();

} // namespace platform
