/*
 * Showing sets a flag and raises a count, while the hiding is left to a callback given to the
 * command runner.
 */
#include "startup/colourchooser.h"

#include "commands/commandrunner.h"
#include "startup/kleurform.h"

namespace startup {

int32_t colourChooserShown = 0;

void resetColourChooser() {
    colourChooserShown = 0;
}

void showColourChooser() {
    kleurform::visible = true;
    ++colourChooserShown;
    commands::whenCommandEnds([] {
        kleurform::visible = false;
        commands::runCommand(0);
    });
}

} // namespace startup
