#include "commands/menuitems.h"

namespace commands {

std::string lastMenuCaption;

void resetMenuItems() {
    lastMenuCaption.clear();
}

} // namespace commands
