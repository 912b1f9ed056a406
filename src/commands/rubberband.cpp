/*
 * Holds the shared windowRect; a reset puts its four coordinates back to 0.
 */
#include "commands/rubberband.h"

namespace commands {

WindowRect windowRect;

void resetRubberBand() {
    windowRect = WindowRect{};
}

} // namespace commands
