#include "shared/scanwindow.h"

namespace trace {

float scanformLeft = 0, scanformTop = 0;
float displayboxLeft = 4, displayboxTop = 28; // the box's design place, 60 and 420 twips

void resetScanWindow() {
    scanformLeft = scanformTop = 0;
    displayboxLeft = 4;
    displayboxTop = 28;
}

} // namespace trace
