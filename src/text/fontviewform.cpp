#include "text/fontviewform.h"

namespace text::fontviewform {

commands::ControlState hoogtelabel, radiuslabel;

void resetFontviewform() {
    hoogtelabel = radiuslabel = commands::ControlState();
}

} // namespace text::fontviewform
