#include "text/fontviewform.h"

#include "commands/commandrunner.h"

namespace text::fontviewform {

commands::ControlState hoogtelabel, radiuslabel;
bool visible = false;
int32_t shownCount = 0;

void resetFontviewform() {
    hoogtelabel = radiuslabel = commands::ControlState();
    visible = false;
    shownCount = 0;
}

void show() {
    visible = true;
    ++shownCount;
    commands::whenCommandEnds(cancelbutton_Click);
}

void cancelbutton_Click() {
    visible = false;
    commands::runCommand(0);
}

} // namespace text::fontviewform
