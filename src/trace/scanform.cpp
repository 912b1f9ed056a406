#include "trace/scanform.h"

#include "shared/commandhooks.h"
#include "shared/mainwindowstate.h"

namespace trace {

int16_t vectoriseAbort = 0;

namespace scanform {

bool visible = false;
int32_t shownCount = 0;

void resetScanform() {
    vectoriseAbort = 0;
    visible = false;
    shownCount = 0;
}

void show() {
    visible = true;
    ++shownCount;
    commands::callWhenCommandEnds(Form_Unload);
}

void Form_Unload() {
    visible = false;
    commands::setMainWindowEnabled(true);
}

} // namespace scanform

} // namespace trace
