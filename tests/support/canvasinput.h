// Scripted mouse and keys on the canvas, as a user gives them: each step moves the screen
// cursor where the event happens, so polls that read the cursor and polls that take the
// events see the same place.
#pragma once

#include "shared/mainwindowstate.h"
#include "platform/events.h"

#include <vector>

namespace qmtest {

using Step = std::vector<platform::InputEvent>;

// Canvas pixel (x, y) on the screen, from the window's place and the canvas's laid-out place.
inline platform::InputEvent cursorOnCanvas(double x, double y) {
    return platform::cursorTo(commands::mainWindowLeft / commands::twipsPerPixel + commands::canvasOriginX + x,
                              commands::mainWindowTop / commands::twipsPerPixel + commands::canvasOriginY + y);
}

inline Step pressAt(double x, double y, int button = 1) {
    return {cursorOnCanvas(x, y), platform::mouseAt(platform::InputEvent::mouseDown, button, x, y)};
}
inline Step dragTo(double x, double y, int buttons = 1) {
    return {cursorOnCanvas(x, y), platform::mouseAt(platform::InputEvent::mouseMove, buttons, x, y)};
}
inline Step releaseAt(double x, double y, int button = 1) {
    return {cursorOnCanvas(x, y), platform::mouseAt(platform::InputEvent::mouseUp, button, x, y)};
}
inline Step typed(int characterCode) {
    return {platform::typedKey(characterCode)};
}
inline Step nothingHappens() {
    return {};
}

// Queues the steps, one per pump.
inline void script(std::initializer_list<Step> steps) {
    for (const Step& s : steps)
        platform::inputScript.push_back(s);
}

} // namespace qmtest
