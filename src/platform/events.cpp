#include "platform/events.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QPoint>
#include <QTimer>

namespace platform {

std::function<void(const InputEvent&)> inputReceiver;
bool scriptedInput = false;
std::deque<std::vector<InputEvent>> inputScript;
double scriptedCursorX = 0, scriptedCursorY = 0;
int idlePumpLimit = 10000;
long eventPumpCount = 0;

namespace {
int idlePumps = 0;
}

void resetEvents() {
    inputReceiver = nullptr;
    inputScript.clear();
    scriptedCursorX = scriptedCursorY = 0;
    idlePumpLimit = 10000;
    eventPumpCount = 0;
    idlePumps = 0;
}

void deliverInput(const InputEvent& event) {
    if (event.kind == InputEvent::cursorMove) {
        if (scriptedInput) {
            scriptedCursorX = event.x;
            scriptedCursorY = event.y;
        }
        return;
    }
    if (inputReceiver) inputReceiver(event);
}

void pumpEvents() {
    ++eventPumpCount;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (!scriptedInput) return;
    if (inputScript.empty()) {
        if (++idlePumps > idlePumpLimit) {
            idlePumps = 0;
            throw ScriptExhausted();
        }
        return;
    }
    idlePumps = 0;
    std::vector<InputEvent> step = std::move(inputScript.front());
    inputScript.pop_front();
    for (const InputEvent& e : step)
        deliverInput(e);
}

bool scriptedInputWaiting() { return scriptedInput && !inputScript.empty(); }

void waitForInput(int milliseconds) {
    if (scriptedInput || !QCoreApplication::instance()) return;
    // The timer bounds the wait: it is an event of its own.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.start(milliseconds);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void cursorPosition(double& x, double& y) {
    if (scriptedInput || !QCoreApplication::instance()) {
        x = scriptedCursorX;
        y = scriptedCursorY;
        return;
    }
    const QPoint p = QCursor::pos();
    x = p.x();
    y = p.y();
}

void placeCursor(int32_t x, int32_t y) {
    if (scriptedInput || !QCoreApplication::instance()) {
        scriptedCursorX = x;
        scriptedCursorY = y;
        return;
    }
    QCursor::setPos(x, y);
}

InputEvent typedKey(int characterCode) {
    InputEvent e;
    e.kind = InputEvent::keyPress;
    e.key = characterCode;
    return e;
}

InputEvent releasedKey(int keyCode) {
    InputEvent e;
    e.kind = InputEvent::keyUp;
    e.key = keyCode;
    return e;
}

InputEvent pressedKey(int keyCode, int shift) {
    InputEvent e;
    e.kind = InputEvent::keyDown;
    e.key = keyCode;
    e.shift = shift;
    return e;
}

InputEvent mouseAt(InputEvent::Kind kind, int button, double canvasX, double canvasY) {
    InputEvent e;
    e.kind = kind;
    e.button = button;
    e.x = canvasX;
    e.y = canvasY;
    return e;
}

InputEvent cursorTo(double screenX, double screenY) {
    InputEvent e;
    e.kind = InputEvent::cursorMove;
    e.x = screenX;
    e.y = screenY;
    return e;
}

InputEvent clickOutsideCanvas() {
    InputEvent e;
    e.kind = InputEvent::outsideClick;
    e.button = 1;
    return e;
}

} // namespace platform
