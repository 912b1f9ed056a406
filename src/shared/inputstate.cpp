#include "shared/inputstate.h"

#include "shared/mainwindowstate.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "shared/scanwindow.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace commands {

std::string lastKeyText;
int16_t lastKeyCode = 0;
int16_t lastKeyAscii = 0;
int16_t mouseX = 0, mouseY = 0;
int16_t mouseButton = 0;
bool pressFromOutsideClick = false;
float subPixelX = 0, subPixelY = 0;

namespace {

double pixelsPerTwipDivisor() {
    if (twipsPerPixel == 0) platform::raiseError(platform::errDivisionByZero);
    return twipsPerPixel;
}

// The canvas's top-left corner on the screen, in pixels.
void canvasScreenOrigin(double& x, double& y) {
    const double tpp = pixelsPerTwipDivisor();
    x = mainWindowLeft / tpp + canvasOriginX;
    y = mainWindowTop / tpp + canvasOriginY;
}

void readCursorIntoMouse(double originX, double originY) {
    double cx = 0, cy = 0;
    platform::cursorPosition(cx, cy);
    mouseX = vb::CInt(cx - originX);
    mouseY = vb::CInt(cy - originY);
}

void readCursorOverCanvas() {
    double ox = 0, oy = 0;
    canvasScreenOrigin(ox, oy);
    readCursorIntoMouse(ox, oy);
}

void readCursorOverDisplayBox() {
    const double tpp = pixelsPerTwipDivisor();
    readCursorIntoMouse(trace::scanformLeft / tpp + trace::displayboxLeft + 6,
                        trace::scanformTop / tpp + trace::displayboxTop + 25);
}

void outsideClickBecomesLeftPress() {
    if (mouseButton != clickOutsideCanvas) return;
    mouseButton = 1;
    pressFromOutsideClick = true;
}

// The wait between two looks of waitMouseUp, so that it spins no core.
constexpr int releaseWaitMilliseconds = 20;

} // namespace

void resetInputState() {
    lastKeyText.clear();
    lastKeyCode = 0;
    lastKeyAscii = 0;
    mouseX = mouseY = 0;
    mouseButton = 0;
    pressFromOutsideClick = false;
    subPixelX = subPixelY = 0;
}

void pollInput(int16_t mode) {
    const int16_t previousCode = lastKeyCode;
    lastKeyText.clear();
    lastKeyCode = 0;
    switch (mode) {
    case 0:
        platform::pumpEvents();
        readCursorOverCanvas();
        outsideClickBecomesLeftPress();
        break;
    case 1:
        platform::pumpEvents();
        break;
    case 111:
        readCursorOverCanvas();
        outsideClickBecomesLeftPress();
        break;
    case 77:
        platform::pumpEvents();
        readCursorOverDisplayBox();
        outsideClickBecomesLeftPress();
        break;
    default:
        break;
    }
    // A loop that polls many times still sees a key typed once.
    if (lastKeyCode == 0) lastKeyCode = previousCode;
}

void waitMouseUp() {
    // A click outside the canvas is over before any loop sees it: no window will report its
    // release, and waiting for one would hold the program (and a core) until the pointer happened
    // to cross the canvas.
    for (;;) {
        if (mouseButton == clickOutsideCanvas || pressFromOutsideClick) {
            mouseButton = 0;
            pressFromOutsideClick = false;
        }
        if (mouseButton == 0) return;
        platform::pumpEvents();
        if (mouseButton != 0 && !pressFromOutsideClick) platform::waitForInput(releaseWaitMilliseconds);
    }
}

void cursorOp(int16_t op, int x, int y) {
    switch (op) {
    case 3:
        readCursorOverCanvas();
        break;
    case 4: {
        double ox = 0, oy = 0;
        canvasScreenOrigin(ox, oy);
        platform::placeCursor(vb::CLng(ox + x), vb::CLng(oy + y));
        break;
    }
    case 10:
    case 11: {
        const int16_t margin = op == 10 ? 20 : 5;
        const int w = render::canvasWidth, h = render::canvasHeight;
        pollInput(0);
        if (mouseX < 0) mouseX = margin;
        if (mouseX > w - 4) mouseX = static_cast<int16_t>(w - margin);
        if (mouseY < 0) mouseY = margin;
        if (mouseY > h - 4) mouseY = static_cast<int16_t>(h - margin);
        cursorOp(4, mouseX, mouseY);
        break;
    }
    default:
        break;
    }
}

void pause(float tenths) {
    // Waited on the monotonic clock, so a pause across midnight lasts as long as any other.
    const double seconds = static_cast<double>(tenths) / 10;
    if (!(seconds > 0)) return;
    // A pause lets the user read what the program shows: what it was asked to paint is on the
    // screen first.
    platform::paintPendingUpdates();
    const double end = platform::monotonicSeconds() + seconds;
    for (double left = seconds; left > 0; left = end - platform::monotonicSeconds())
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, 0.05)));
}

void recordTypedKey(int16_t characterCode) {
    lastKeyAscii = characterCode;
    lastKeyCode = lowerCaseCode(characterCode);
    lastKeyText = std::string(1, static_cast<char>(upperCaseCode(characterCode)));
}

void recordKeyRelease() {
    // Esc stays until a loop consumes it, so a loop cannot miss it even when press and release
    // fall into one poll.
    if (lastKeyCode == 27) return;
    lastKeyCode = 0;
    lastKeyText = std::string(1, '\0');
}

void recordMouseDown(int16_t button, double canvasX, double canvasY) {
    mouseX = vb::CInt(canvasX);
    mouseY = vb::CInt(canvasY);
    mouseButton = button;
    pressFromOutsideClick = false;
}

void recordMouseUp(int16_t button, double canvasX, double canvasY) {
    mouseX = vb::CInt(canvasX);
    mouseY = vb::CInt(canvasY);
    // A release whose press the canvas never saw leaves no button held, not a negative count
    // that every wait for the release would wait on.
    mouseButton = static_cast<int16_t>(std::max<long long>(0, static_cast<long long>(mouseButton) - button));
    pressFromOutsideClick = false;
}

void recordMouseMove(int16_t buttonsHeld, double canvasX, double canvasY) {
    mouseX = vb::CInt(canvasX);
    mouseY = vb::CInt(canvasY);
    mouseButton = buttonsHeld;
    pressFromOutsideClick = false;
}

void recordOutsideClick() {
    mouseButton = clickOutsideCanvas;
}

int16_t upperCaseCode(int16_t code) {
    if (code >= 'a' && code <= 'z') return static_cast<int16_t>(code - 32);
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7) return static_cast<int16_t>(code - 32);
    switch (code) {
    case 0x9A:
        return 0x8A; // s caron
    case 0x9C:
        return 0x8C; // oe
    case 0x9E:
        return 0x8E; // z caron
    case 0xFF:
        return 0x9F; // y diaeresis
    default:
        return code;
    }
}

int16_t lowerCaseCode(int16_t code) {
    if (code >= 'A' && code <= 'Z') return static_cast<int16_t>(code + 32);
    if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return static_cast<int16_t>(code + 32);
    switch (code) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return code;
    }
}

} // namespace commands
