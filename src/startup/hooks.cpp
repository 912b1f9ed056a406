#include "startup/hooks.h"

#include "commands/commandrunner.h"
#include "files/backuppreviewer.h"

namespace startup {

void installHooks() {
    commands::installCommandHooks();
    files::installBackupPreview();
}

} // namespace startup
