#include "text/fontsubstlistform.h"

#include "shared/commandhooks.h"
#include "text/fontviewform.h"

namespace text::fontsubstlistform {

bool visible = false;
int32_t shownCount = 0;

void resetFontsubstlistform() {
    visible = false;
    shownCount = 0;
}

void show() {
    visible = true;
    ++shownCount;
    fontviewform::form.enabled = false;
    commands::callWhenCommandEnds([] {
        if (!visible) return;
        visible = false;
        fontviewform::form.enabled = true;
        if (fontviewform::hooks.showState) fontviewform::hooks.showState();
    });
}

void unload() {
    visible = false;
}

} // namespace text::fontsubstlistform
