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

commands::ListControl Combo1 = colourModels();

void resetKleurform() {
    Combo1 = colourModels();
}

} // namespace startup::kleurform
