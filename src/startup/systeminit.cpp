#include "startup/systeminit.h"
#include "commands/commandrunner.h"
#include "commands/unitchange.h"

#include "commands/kleurform.h"
#include "commands/mainwindowlayout.h"
#include "files/newdrawing.h"
#include "commands/startupini.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/userfolders.h"
#include "platform/vbrules.h"
#include "plot/epsoutput.h"
#include "plot/plottersetup.h"
#include "shared/languagetexts.h"
#include "shared/selection.h"
#include "shared/smallhelpers.h"
#include "shared/systemvariables.h"
#include "shared/toolbarcontrols.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "shared/windowsettings.h"
#include "startup/menustart.h"
#include "store/drawingrows.h"
#include "store/textlines.h"
#include "store/workarea.h"
#include "text/fontsubstituteform.h"
#include "text/strokefonts.h"
#include "text/textengine.h"

#include <string>
#include <vector>

namespace startup {

namespace {

// ---- The data folders

// Makes the folder (a path with drive) when it is missing; true when it was made.
bool makeMissingFolder(const std::string& folder) {
    if (platform::folderExists(folder)) return false;
    platform::makeFolder(folder);
    return true;
}

// Copies the samples that the program's folder holds into the folder, replacing files of their
// names; the drawing only when copyDrawing.
void copySamples(const std::string& folder, bool copyDrawing) {
    if (copyDrawing) platform::copyFile(sampleDrawingName, folder + "\\" + sampleDrawingName);
    for (const std::string& name : sampleBitmapNames)
        if (platform::fileExists(name)) platform::copyFile(name, folder + "\\" + name);
}

std::string dataFolder() { return programDrive + programFolder; }

// Drawings (with the samples when it is new), Drawings\Clients (with two client folders while it
// is empty) and Exported.
void makeDrawingFolders() {
    const std::string drawings = dataFolder() + "\\Drawings";
    if (makeMissingFolder(drawings)) {
        if (platform::fileExists(sampleDrawingName))
            copySamples(drawings, !platform::fileExists(drawings + "\\" + sampleDrawingName));
        pointGifImportAtDrawings();
    }
    const std::string clients = drawings + "\\Clients";
    makeMissingFolder(clients);
    if (platform::listFolder(clients, "*").empty() && platform::listSubfolders(clients).empty()) {
        makeMissingFolder(clients + "\\Aclient");
        makeMissingFolder(clients + "\\Bclient");
    }
    makeMissingFolder(dataFolder() + "\\Exported");
}

// The program folder's stroke-font folder, where the text dialog and the renderer look for the
// fonts first: the first start copied it with the shipped data files; a program folder made
// before the program shipped its font gets it here. Nothing is made in the user's home. A folder
// that cannot be made leaves the program without its font.
void makeStrokeFontFolder() {
    const std::string folder = text::programFontFolder(text::qloFontsFolder);
    if (platform::shippedDataFolder.empty() || platform::folderExists(folder)) return;
    const std::string shipped = platform::joinPath(platform::shippedDataFolder, "qlofonts");
    const std::vector<std::string> names = platform::listFolder(shipped, "*");
    if (names.empty()) return;
    try {
        platform::makeFolder(folder);
        for (const std::string& name : names)
            platform::copyFile(platform::joinPath(shipped, name), platform::joinPath(folder, name));
    } catch (const platform::RuntimeError&) {
    }
}

// ---- Start values

void setUnitStartValues() {
    unitNameShort = unitName = "cm.";
    displayUnitFactor = 1.0f;
}

void setViewAndCommandStartValues() {
    render::zoom = 1.0f;
    render::offX = 0.0f;
    render::offY = static_cast<float>(platform::tekening.height() - 5);
    render::lastCanvasHeight = vb::CInt(platform::tekening.height());
    render::canvasHeight = 480;
    render::canvasWidth = 640;
    store::unitCm = 0.1f;
    kleurform::visible = false;
    commands::setDrawingColours(); // the canvas takes the background colour too
    commands::autoRedraw = -1;
    yesCaption = languageText(10);
    noCaption = languageText(11);
    setUnitStartValues();
    plot::epsMaxSegments = 1500;
    commands::gridOn = 1;
    backupInterval = 900;
    backupOn = 1;
    nextBackupTime = vb::CLng(platform::secondsSinceMidnight()) + 900;
    if (nextBackupTime > 86300) nextBackupTime = 0;
    edit::outlineDistance = 0.2f;
    edit::outlineMaxAngle = 80.0f;
}

void setDrawingStartValues() {
    store::workAreaMargin = 0.2f;
    plot::plotCopies = 1;
    plot::knifepres = plot::savedKnifepres = 0;
    plot::endCutOffCommand.clear();
    using namespace commands;
    showRulers = showTopToolbar = showToolbarTexts = showLeftToolbar = showScrollBars = 1;
    editMode = editSelect;
    text::currentTextLine.height = 100.0f;
    text::currentTextLine.widthPercent = 100.0f;
    text::currentTextLine.spacing = 0.0f;
    text::currentTextLine.interline = 1.7f;
    setUnitStartValues();
}

// Language text 4 holds one word per button of the top tool bar, in order; words past the
// labels there are have no label and are left out.
void captionToolbarTexts() {
    std::string rest = languageText(4);
    for (size_t k = 0; k <= 20; ++k) {
        std::string text = rest, word;
        splitAtFirstBlank(text, word, rest);
        if (k < commands::xtooltextlabel.size()) commands::xtooltextlabel[k].caption = word;
        if (rest.empty()) break;
    }
}

} // namespace

void initSystemVariables() {
    const std::string shown = infobox.caption;
    auto progress = [&shown](int step) {
        infobox.caption = shown + "loading fonts " + std::to_string(step) + "  " + crlf;
        repaintMenustart();
    };
    progress(1);
    text::fontsubstituteform::Form_Load();
    progress(2);
    // The data folder lies at the root of the drive "C:", which maps to the home folder.
    programDrive = "C:";
    programFolder = "\\Quillomark";
    makeMissingFolder(dataFolder());
    progress(3);
    makeDrawingFolders();
    makeStrokeFontFolder();
    progress(4);
    if (platform::fileExists("copydemo.ini"))
        copySamples(dataFolder() + "\\Drawings", platform::fileExists(sampleDrawingName));
    releaseMode = 1;
    store::MAXPUNT = store::overlayCapacity = 128500;
    progress(5);
    text::textLineCapacity = 10;
    store::newDrawing(0);
    setViewAndCommandStartValues();
    progress(6);
    setDrawingStartValues();
    commands::setUnitListIndex(0);
    readStartupIni();
    commands::editMode = commands::editSelect;
    setDisplayUnit(commands::cmlistbox.items.at(static_cast<size_t>(commands::cmlistbox.listIndex)));
    captionToolbarTexts();
    refreshUnitCaptions();
    store::newDrawing(0);
    commands::enableMainMenus();
}

} // namespace startup
