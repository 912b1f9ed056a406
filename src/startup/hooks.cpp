/*
 * Runs each module's own install routine and sets three function pointers directly: the window
 * selection the text layer uses for its figures, and the two that show and hide the colour chooser
 * for the text dialog.
 */
#include "startup/hooks.h"

#include "commands/commandrunner.h"
#include "files/backuppreviewer.h"
#include "import/cad/importform.h"
#include "plot/cutpathfilter.h"
#include "edit/windowselect.h"
#include "commands/kleurform.h"
#include "text/fontviewform.h"
#include "text/textcommands.h"
#include "text/textfigures.h"

namespace startup {

void installHooks() {
    commands::installCommandHooks();
    files::installBackupPreview();
    cad::importform::installImportDialogHook();
    text::installTextFigureRenderer();
    text::selectFiguresInWindowHook = &edit::selectFiguresInWindow;
    plot::installPlotterFilter();
    text::fontviewform::hooks.showColourChooser = &startup::kleurform::show;
    text::fontviewform::hooks.hideColourChooser = &startup::kleurform::hide;
}

} // namespace startup
