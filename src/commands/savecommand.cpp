/*
 * Sends a save request either straight to the drawing's own file or to the output file dialog,
 * after filling the shared outfilemode, outFilePath and outFileExt it needs. Before either way it
 * sets the colour view, drops the selection and disables the main window. An empty drawing leaves
 * early through plot::resetAfterPlot, and so does a quick save to its own file, whether the write
 * succeeded or was reported as failed.
 */
#include "commands/savecommand.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "shared/drawingname.h"
#include "plot/exportbytype.h"
#include "plot/outfiledialog.h"
#include "shared/outfilelists.h"
#include "platform/canvas.h"
#include "plot/plotjob.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"

namespace files {

namespace {

constexpr int16_t textFileName = 837;
constexpr int16_t colourView = 10;

std::string withoutExtension(const std::string& name) {
    // Cuts the last four characters whatever they are: "plan.qlo" gives "plan", and a name shorter
    // than four gives an empty text.
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : "";
}

} // namespace

void saveCommand(int16_t& kind) {
    if (!store::drawingHasContent()) {
        plot::resetAfterPlot();
        return;
    }
    render::viewMode = colourView;
    platform::tekening.drawMode = platform::drawModeXorPen;
    if (edit::selektet > 0) {
        // Called while selektet still holds the selection; the counts are cleared only afterwards.
        edit::drawSelectionFrame(0);
        edit::selektet = 0;
        edit::tekstgeselekteerd = 0;
        edit::aantalfiguren = 0;
    }
    commands::setMainWindowEnabled(false);
    commands::showMessage(0, startup::languageText(textFileName));

    if (kind == quickSave) {
        // The drawing's own file, when it has one, is written again as it stands; the recent
        // list is not asked, since its first line need not be this drawing.
        if (drawingFileName != "Untitled.qlo" && !drawingFilePath.empty()) {
            outfilemode = outfileSave;
            outFileExt = "qlo";
            outFilePath = drawingFilePath;
            // The type has a variable of its own, so kind keeps 98 on this path.
            int16_t type = exportQuickSave;
            if (exportByType(type) == DrawingWriteResult::failed) outfileform::reportOutputFailure(outFilePath);
            plot::resetAfterPlot();
            return;
        }
        kind = saveUnderName;
    }
    if (kind == saveUnderName || kind == saveAndExit) {
        outfilemode = kind;
        outFilePath = withoutExtension(drawingFileName);
        outFileExt = "qlo";
    } else if (kind == saveExport) {
        // The branch leaves outFileExt as it was.
        outfilemode = outfileExport;
        outFilePath = withoutExtension(drawingFileName);
    }
    outfileform::show();
}

} // namespace files
