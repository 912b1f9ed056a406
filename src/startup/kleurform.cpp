/*
 * One helper builds the colour model list, so the state at start and after a reset are the same.
 */
#include "startup/kleurform.h"

namespace startup::kleurform {

namespace {
commands::ListControl colourModels() {
    commands::ListControl c;
    c.items = {"RGB", "CMY"};
    c.listIndex = 0;
    return c;
}
} // namespace

bool visible = false;
commands::ListControl Combo1 = colourModels();

void resetKleurform() {
    visible = false;
    Combo1 = colourModels();
}

} // namespace startup::kleurform
