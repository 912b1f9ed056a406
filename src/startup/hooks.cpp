#include "startup/hooks.h"

#include "commands/commandrunner.h"
#include "files/backuppreviewer.h"
#include "import/cad/importform.h"
#include "plot/cutpathfilter.h"
#include "text/textfigures.h"

namespace startup {

void installHooks() {
    commands::installCommandHooks();
    files::installBackupPreview();
    cad::importform::installImportDialogHook();
    text::installTextFigureRenderer();
    plot::installPlotterFilter();
}

} // namespace startup
