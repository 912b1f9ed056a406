/*
 * Holds the flag for showing the overlay; resetting shows it.
 */
#include "store/overlaystate.h"

namespace store {

int16_t overlayVisible = 1;

void resetOverlayState() {
    overlayVisible = 1;
}

} // namespace store
