#include "text/fontviewform.h"

#include "shared/commandhooks.h"

namespace text::fontviewform {

namespace {
commands::ControlState hiddenForm() {
    commands::ControlState c;
    c.visible = false;
    return c;
}
} // namespace

commands::ControlState form = hiddenForm();
commands::ControlState hoogtelabel, radiuslabel, colorbox;
int32_t shownCount = 0;

void resetFontviewform() {
    form = hiddenForm();
    hoogtelabel = radiuslabel = colorbox = commands::ControlState();
    shownCount = 0;
}

void show() {
    form.visible = true;
    ++shownCount;
    commands::callWhenCommandEnds(cancelbutton_Click);
}

void cancelbutton_Click() {
    form.visible = false;
    commands::callRunCommand(0);
}

} // namespace text::fontviewform
