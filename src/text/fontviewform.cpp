#include "text/fontviewform.h"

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

void resetFontviewform() {
    form = hiddenForm();
    hoogtelabel = radiuslabel = colorbox = commands::ControlState();
}

} // namespace text::fontviewform
