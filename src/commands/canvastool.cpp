/*
 * Holds the current canvas tool, which starts and resets to select.
 */
#include "commands/canvastool.h"

namespace commands {

int16_t editMode = 0;

void resetCanvasTool() {
    editMode = 0;
}

} // namespace commands
