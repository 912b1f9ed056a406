/*
 * Runs one export from start to end: the selection is dropped and an undo point stored, the plot
 * settings are held, and the type then picks a file writer or the plot engine. EPS, AI, HPGL and
 * Pacer go through plotEngineExport, which changes the global plot settings to suit the format and
 * hands the path to preparePlot. PlotSettingsKept puts its settings back on the way out;
 * plotStartRow is not among them and is put back by plotEngineExport itself.
 */
#include "plot/exportbytype.h"
#include "shared/plottervalues.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "files/cadexport.h"
#include "files/dc2writer.h"
#include "files/dxfwriter.h"
#include "shared/outfilelists.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "plot/epsoutput.h"
#include "plot/plotdialog.h"
#include "plot/plotjob.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "render/undoring.h"
#include "store/workarea.h"

namespace files {

namespace {

constexpr int16_t textSavingDrawing = 204, textSavingFile = 614;
constexpr int16_t saveCommandNumber = 8, exportCommandNumber = 92;
constexpr int32_t saveUndoTag = 44, exportUndoTag = 47;
constexpr int progressMarks = 20;
// Steps per centimetre: the panel's 400000 steps make 400 cm at 1000 and 1000 cm at 400, so these
// two, exportPanelSteps and the plate limits in the header have to change together.
constexpr int16_t epsResolution = 1000, plotFileResolution = 400;
constexpr float exportPanelSteps = 400000;
constexpr int16_t skipplotMedium = 30, skipplotLow = 60, plotFileSkipplot = 5;
constexpr int16_t diskPlotHpgl = 4, diskPlotPacer = 7;
constexpr int16_t rowAfterOutline = 6;

// The plot settings every export puts back, however it ends.
class PlotSettingsKept {
  public:
    // Copies the settings as they stand at this moment, so the object must be made before an
    // export changes any of them.
    PlotSettingsKept()
        : diskPlot_(plot::DISKPLOT), skipplot_(plot::skipplot), panelX_(plot::panelSizeX), panelY_(plot::panelSizeY),
          mescorr_(plot::mescorr), penlift_(plot::penlift), resolution_(plot::plotterResolution),
          unitCm_(store::unitCm) {}
    PlotSettingsKept(const PlotSettingsKept&) = delete;
    PlotSettingsKept& operator=(const PlotSettingsKept&) = delete;
    // Runs after the return value is computed, and also when an exception unwinds exportByType, so
    // the output is closed and the Info window hidden in both cases.
    ~PlotSettingsKept() {
        store::unitCm = unitCm_;
        plot::DISKPLOT = diskPlot_;
        plot::skipplot = skipplot_;
        plot::panelSizeX = panelX_;
        plot::panelSizeY = panelY_;
        plot::mescorr = mescorr_;
        plot::penlift = penlift_;
        plot::plotterResolution = resolution_;
        plot::closePlotOutput();
        startup::hideInfoWindow();
    }

  private:
    int16_t diskPlot_, skipplot_;
    float panelX_, panelY_;
    int16_t mescorr_, penlift_, resolution_;
    float unitCm_;
};

void note(const std::string& text, const std::string& caption) {
    std::string button1, button2;
    startup::showUserMessage(text, startup::messageNote, caption, button1, button2, 0);
}

// HPGL and Pacer files are written as by a plotter of this set-up.
void useFileplotterSetup() {
    // Overwrites the current set-up in place. PlotSettingsKept holds only a few of these fields,
    // which is why plotEngineExport reads the set-up file again after the plot.
    plot::plotterName = "Diskplotter";
    plot::plotterInitBlock = "IN;PUPA0,0;SP1;";
    plot::plotterResolution = plotFileResolution;
    plot::panelSizeX = plot::panelSizeY = exportPanelSteps;
    plot::pageCommand = plot::nextCopyCommand = plot::endCommand = "IN;PUPA0,0;";
    plot::endCutOffCommand.clear();
    plot::sizeQueryCommand.clear();
    plot::knifePressureCommand.clear();
    plot::plotterType.clear();
    plot::penUpCommand = "PU";
    plot::penDownCommand = "PD";
    plot::plotterPort = "file";
    plot::coordSeparator = ",";
    plot::commandTerminator = ";";
    plot::selectPenCommand = "SP";
    plot::speedCommand = "VS";
    plot::relativeCoordinates = 0;
    // Replaces the skip-plot value plotEngineExport took from outresolubox, so that choice has
    // effect only for EPS and AI.
    plot::skipplot = plotFileSkipplot;
    for (int16_t* v : {&plot::penlift, &plot::mescorr, &plot::overlap, &plot::printpaus, &plot::velo,
                       &plot::savedVelo, &plot::endcutoff, &plot::knifepres, &plot::savedKnifepres})
        *v = 0;
    plot::endpageuit = plot::multiplot = 1;
    plot::setListEntry(plot::outport, 0, "file");
    plot::setListEntry(plot::outport, 1, "file");
    plot::selectListEntry(plot::outport, 2);
    plot::THISPLOTDEVICE = plot::selectedEntry(plot::outport);
}

// A plate beyond the export's one panel would need the panel dialog; it is refused before
// anything is written.
bool plateFits(float limitCm) {
    // The limit is tested on the unrounded sizes, and a plate of exactly the limit still fits;
    // only the message rounds.
    const double length = static_cast<double>(store::workAreaLength) * store::unitCm;
    const double width = static_cast<double>(store::workAreaWidth) * store::unitCm;
    if (length <= limitCm && width <= limitCm) return true;
    note("The plate is " + vb::strDouble(vb::roundHalfEven(length)) + " x" + vb::strDouble(vb::roundHalfEven(width)) +
             " cm; this export holds at most " + vb::strSingle(limitCm) + " cm along each side." + startup::crlf +
             "Nothing was written.",
         "Quillomark");
    return false;
}

bool plotEngineExport(int16_t type, const std::string& path) {
    const bool eps = type == exportEpsFile || type == exportAiFile;
    if (!plateFits(eps ? epsExportPlateCm : plotFileExportPlateCm)) return false;
    if (outresolubox.listIndex == 1) plot::skipplot = skipplotMedium;
    if (outresolubox.listIndex == 2) plot::skipplot = skipplotLow;
    if (eps) {
        plot::DISKPLOT = plot::diskPlotEpsExport;
        plot::plotterResolution = epsResolution;
        plot::panelSizeX = plot::panelSizeY = exportPanelSteps;
        plot::epsLongestPath = 0;
        plot::epsPathSegments = 0;
        plot::epsPaintOperator = outcompatbox.listIndex == 0 ? "s" : "f";
    } else {
        useFileplotterSetup();
        plot::refreshPlotDialog();
        if (type == exportHpglFile) {
            plot::DISKPLOT = diskPlotHpgl;
        } else {
            plot::DISKPLOT = diskPlotPacer;
            plot::plotkaderuit = 1;
        }
    }
    plot::plotCopies = 1;
    const int16_t keptStartRow = plot::plotStartRow;
    plot::plotStartRow = outkadercheck == 1 ? 0 : rowAfterOutline;
    // A Pacer file starts at row 6 whatever outkadercheck says.
    if (type == exportPacerFile) plot::plotStartRow = rowAfterOutline;
    plot::preparePlot(path);
    plot::plotStartRow = keptStartRow;
    if (!eps) {
        // Comes before PlotSettingsKept's destructor, so for a setting that both supply, the kept
        // value wins.
        plot::readPlotterSetupFile(-1);
        plot::refreshPlotDialog();
    }
    return true;
}

} // namespace

DrawingWriteResult exportByType(int16_t& type) {
    std::string path = outFilePath;
    if (edit::selektet > 0) {
        // The frame call comes while selektet is still set; the counts are cleared after it, so
        // the undo point below then stores an aantalfiguren of 0.
        edit::drawSelectionFrame(0);
        edit::selektet = 0;
        edit::tekstgeselekteerd = 0;
        edit::aantalfiguren = 0;
    }
    commands::showMainWindowState();
    startup::infoLeft = commands::mainWindowLeft + commands::mainWindowWidth - startup::infoWidth;
    startup::infoCaption = "Quillomark";
    startup::infoText = startup::languageText(type == exportNative ? textSavingDrawing : textSavingFile) +
                        startup::crlf + platform::shownPath(outFilePath) + startup::crlf;
    std::string caption;
    // Stored before the type is checked, so an export that ends with nothing written has added an
    // undo point too. Only the native type uses the save number and tag; the quick save counts as
    // an export here.
    store::pushUndoState(caption, type == exportNative ? saveCommandNumber : exportCommandNumber, edit::aantalfiguren,
                         vb::CLng(edit::selectionList[0].startRow),
                         type == exportNative ? saveUndoTag : exportUndoTag);
    startup::showInfoWindow();
    commands::setMainWindowEnabled(true);
    const commands::CanvasPointerKept pointerKept;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    for (int k = 0; k < progressMarks; ++k) {
        startup::infoText += "|";
        startup::repaintInfoWindow();
        commands::pause(static_cast<float>(startup::releaseMode) * 0.1f);
    }

    // Must stand before the two lines below, or zeros would be saved and later put back as the
    // user's mescorr and penlift. A mescorr of 0 makes compensateKnife pass the moves on without
    // offsets.
    PlotSettingsKept kept;
    plot::mescorr = 0;
    plot::penlift = 0;
    switch (type) {
    case exportNative: {
        const DrawingWriteResult result = writeDrawingFile(path);
        // Only a drawing that is on disk counts as saved.
        if (result == DrawingWriteResult::written) store::resetUndo();
        return result;
    }
    case exportQuickSave:
        // Unlike the native save, a quick save leaves the undo ring alone even when it succeeds.
        return writeDrawingFile(path);
    case exportDc2File:
        return writeDc2(path);
    case exportDxfFile:
        return writeDxf(path);
    case exportEpsFile:
    case exportAiFile:
    case exportHpglFile:
    case exportPacerFile:
        return plotEngineExport(type, path) ? DrawingWriteResult::written : DrawingWriteResult::nothingToWrite;
    default:
        note("Not yet supported", "Not yet supported Function");
        return DrawingWriteResult::nothingToWrite;
    }
}

} // namespace files
