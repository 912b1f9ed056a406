#include "text/multilineform.h"

#include "shared/commandhooks.h"

namespace text::multilineform {

bool visible = false;
int32_t shownCount = 0;

void resetMultilineform() {
    visible = false;
    shownCount = 0;
}

void show() {
    visible = true;
    ++shownCount;
    commands::callWhenCommandEnds([] { visible = false; });
}

} // namespace text::multilineform
