#include "platform/events.h"

#include "platform/framepacing.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QPoint>
#include <QTimer>

#include <utility>

namespace platform {

std::function<void(const InputEvent&)> inputReceiver;
bool scriptedInput = false;
std::deque<std::vector<InputEvent>> inputScript;
double scriptedCursorX = 0, scriptedCursorY = 0;
int idlePumpLimit = 10000;
long eventPumpCount = 0;

namespace {
int idlePumps = 0;

// A button's or key's release that comes in the same pump as a press is held back until that
// pump has returned, so the loop that pumped sees the press (a quick click or key otherwise came
// and went between two looks: the release clears the key the loop was to read, and a loop waiting
// for a press waited on). A button's press that comes after a mouse move in the same pump is held
// back the same way: a loop that takes a press only with the mouse at rest sees the move in one
// look and the press in the next, as it does when the user is slower (a pointer moved and clicked
// at once, as xdotool and touchpads send it, was otherwise a press while moving, never taken).
// Likewise a look sees where a button was pressed before the moves that follow the press, the
// last place of a drag with the button still held before the release behind it, and a release
// before the next press: on a busy machine a press, its drag and its release, or two quick
// clicks, reach the window between two looks, and a loop that saw only where they left the
// pointer and the buttons hit-tested the drag at its end or missed the second click. Input after
// a held release or press waits behind it, in order. The held input
// goes out at the next pump, before any input delivered once that pump is over, or from a timer
// when no pump follows. A press that came while the loop waited after its look is only seen once
// the next pump has returned: it counts as a press of that pump, whose release waits.
long runningPump = 0; // the innermost pump or wait in progress, 0 none
long pumpsStarted = 0;
bool pressInPump = false;
bool waiting = false;          // the running pump is a wait that went on after a look
bool pressInWait = false;      // the press of the running pump came while it waited
bool moveInPump = false;       // a mouse move went out that the loop has not looked at yet
bool moveInWait = false;       // ... and it came while the running pump waited
bool buttonDownInPump = false; // a mouse button's press went out that the loop has not looked at
bool buttonDownInWait = false; // ... and it came while the running pump waited
bool buttonUpInPump = false;   // a mouse button's release went out in the running pump
long heldBy = 0;
std::deque<InputEvent> heldInput;
constexpr int heldInputTimerMs = 20;

// The pointer as the last delivered mouse event found it, and whether a loop's look after the
// running pump must take it instead of the live pointer.
double inputPointerX = 0, inputPointerY = 0;
bool inputPointerCurrent = false;

// The program's own pointer moves (placeCursor) are input the loop has seen: its next look finds
// the pointer where the program put it, as after a mouse move, and a press that comes with that
// pump waits for the look after it. A button's press or release that the window system made
// before the move reaches the program behind it, with the place where the pointer was then (the
// second of two quick clicks, which came while the program drew the line whose end it puts the
// pointer on): input held at the move, and buttons that come before the next mouse move, count
// as made where the program put the pointer. A mouse move elsewhere is the window system's own
// word on where the pointer is.
bool atPlacedPointer = false;
double placedX = 0, placedY = 0;

bool atPlacedPointerNow(const InputEvent& event) {
    return event.onScreen && event.screenX == placedX && event.screenY == placedY;
}

InputEvent madeAtPlacedPointer(InputEvent event) {
    if (!event.onScreen) return event;
    event.x += placedX - event.screenX;
    event.y += placedY - event.screenY;
    event.screenX = placedX;
    event.screenY = placedY;
    return event;
}

void receive(const InputEvent& event) {
    if (event.onScreen) {
        inputPointerX = event.screenX;
        inputPointerY = event.screenY;
        inputPointerCurrent = true;
    }
    if (inputReceiver) inputReceiver(event);
}

void deliverHeldInput() {
    while (!heldInput.empty()) {
        const InputEvent e = heldInput.front();
        heldInput.pop_front();
        receive(e);
    }
}

void deliverHeldInputLater() {
    if (!QCoreApplication::instance()) return;
    QTimer::singleShot(heldInputTimerMs, QCoreApplication::instance(), [] {
        if (heldInput.empty()) return;
        if (runningPump == heldBy) return deliverHeldInputLater();
        deliverHeldInput();
    });
}

// Delivers the event unless it must wait behind a press of the running pump.
void deliverOrHold(const InputEvent& windowEvent) {
    if (!heldInput.empty() && runningPump != heldBy) deliverHeldInput();
    if (windowEvent.kind == InputEvent::mouseMove && !atPlacedPointerNow(windowEvent))
        atPlacedPointer = false;
    const InputEvent event = atPlacedPointer ? madeAtPlacedPointer(windowEvent) : windowEvent;
    const bool release = event.kind == InputEvent::mouseUp || event.kind == InputEvent::keyUp;
    const bool buttonStepTooSoon = (event.kind == InputEvent::mouseDown && (moveInPump || buttonUpInPump)) ||
                                   (event.kind == InputEvent::mouseMove && buttonDownInPump) ||
                                   (event.kind == InputEvent::mouseUp && moveInPump);
    if (runningPump != 0 && (!heldInput.empty() || (pressInPump && release) || buttonStepTooSoon)) {
        if (heldInput.empty()) {
            heldBy = runningPump;
            deliverHeldInputLater();
        }
        heldInput.push_back(event);
        return;
    }
    const bool press = event.kind == InputEvent::mouseDown || event.kind == InputEvent::keyDown ||
                       event.kind == InputEvent::keyPress;
    if (runningPump != 0 && press && !pressInPump) {
        pressInPump = true;
        pressInWait = waiting;
    }
    if (runningPump != 0 && event.kind == InputEvent::mouseMove) {
        moveInPump = true;
        moveInWait = moveInWait || waiting;
    }
    if (runningPump != 0 && event.kind == InputEvent::mouseDown) {
        buttonDownInPump = true;
        buttonDownInWait = buttonDownInWait || waiting;
    }
    if (runningPump != 0 && event.kind == InputEvent::mouseUp) buttonUpInPump = true;
    receive(event);
}

// One pump of a loop: what was held for an earlier one goes out first. A wait for input that
// follows goes on with the same pump: the loop may not have looked between the two.
long lastPump = 0;
struct LookAtInput {
    long outer = runningPump;
    bool outerWaiting = waiting;
    explicit LookAtInput(bool waitAfterPump) {
        waiting = waitAfterPump;
        if (waitAfterPump && lastPump != 0) {
            runningPump = lastPump;
            return;
        }
        const long previous = lastPump;
        runningPump = lastPump = ++pumpsStarted;
        // A press (or a move) that came in the wait after the last look counts as one of this
        // pump: what is held behind it waits for the next.
        const bool pressCarried = pressInWait && runningPump == previous + 1;
        const bool moveCarried = moveInWait && runningPump == previous + 1;
        pressInPump = pressCarried;
        moveInPump = moveCarried;
        buttonDownInPump = pressCarried && buttonDownInWait;
        buttonUpInPump = false;
        pressInWait = moveInWait = buttonDownInWait = false;
        if (pressCarried || moveCarried) {
            if (!heldInput.empty()) heldBy = runningPump;
            return;
        }
        // Nothing carried: the pointer is the live one unless this pump delivers a mouse event.
        inputPointerCurrent = false;
        for (std::deque<InputEvent> held = std::exchange(heldInput, {}); !held.empty(); held.pop_front())
            deliverOrHold(held.front());
    }
    ~LookAtInput() {
        runningPump = outer;
        waiting = outerWaiting;
    }
    LookAtInput(const LookAtInput&) = delete;
    LookAtInput& operator=(const LookAtInput&) = delete;
};
} // namespace

void resetEvents() {
    inputReceiver = nullptr;
    inputScript.clear();
    scriptedCursorX = scriptedCursorY = 0;
    idlePumpLimit = 10000;
    eventPumpCount = 0;
    idlePumps = 0;
    heldInput.clear();
    pressInPump = pressInWait = waiting = moveInPump = moveInWait = false;
    buttonDownInPump = buttonDownInWait = buttonUpInPump = false;
    heldBy = 0;
    inputPointerCurrent = false;
    atPlacedPointer = false;
}

void deliverInput(const InputEvent& event) {
    if (event.kind == InputEvent::cursorMove) {
        if (scriptedInput) {
            scriptedCursorX = event.x;
            scriptedCursorY = event.y;
        }
        return;
    }
    if (scriptedInput) return receive(event);
    deliverOrHold(event);
}

void pumpEvents() {
    ++eventPumpCount;
    if (QCoreApplication::instance()) {
        const LookAtInput look(false);
        QCoreApplication::processEvents();
    }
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

void paintPendingUpdates() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    // Paints held back for the end of a frame (the requests just sent among them) are done now.
    paintAllOwed();
}

bool scriptedInputWaiting() { return scriptedInput && !inputScript.empty(); }

void waitForInput(int milliseconds) {
    if (scriptedInput || !QCoreApplication::instance()) return;
    // The timer bounds the wait: it is an event of its own.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.start(milliseconds);
    const LookAtInput look(true);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void cursorPosition(double& x, double& y) {
    if (scriptedInput || !QCoreApplication::instance()) {
        x = scriptedCursorX;
        y = scriptedCursorY;
        return;
    }
    if (inputPointerCurrent || !heldInput.empty()) {
        x = inputPointerX;
        y = inputPointerY;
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
    if (QCursor::pos() != QPoint(x, y)) {
        placedX = x;
        placedY = y;
        atPlacedPointer = true;
        for (InputEvent& e : heldInput)
            e = madeAtPlacedPointer(e);
        inputPointerX = x;
        inputPointerY = y;
        inputPointerCurrent = true;
        // A move the loop has not looked at: the next pump carries it.
        moveInPump = moveInWait = true;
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
