#include "text/fontviewform.h"

#include "commands/commandrunner.h"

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
    commands::whenCommandEnds(cancelbutton_Click);
}

void cancelbutton_Click() {
    form.visible = false;
    commands::runCommand(0);
}

} // namespace text::fontviewform
