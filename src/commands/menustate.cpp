/*
 * Counts the refreshes asked for, from zero after a reset.
 */
#include "commands/menustate.h"

namespace commands {

int refreshMenuStateCount = 0;

void resetMenuState() {
    refreshMenuStateCount = 0;
}

void refreshMenuState() {
    ++refreshMenuStateCount;
}

} // namespace commands
