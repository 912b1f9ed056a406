/*
 * The mode starts, and after a reset stands again, at loadAsDrawing.
 */
#include "files/loadmode.h"

namespace files {

int16_t loadMode = loadAsDrawing;

void resetLoadMode() {
    loadMode = loadAsDrawing;
}

} // namespace files
