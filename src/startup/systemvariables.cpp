#include "startup/systemvariables.h"

#include "commands/commandrunner.h"
#include "commands/mainwindowlayout.h"
#include "shared/smallhelpers.h"
#include "shared/toolbarcontrols.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "files/exportfolders.h"
#include "import/cad/importfolders.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "plot/plottersetup.h"
#include "shared/view.h"
#include "commands/kleurform.h"
#include "shared/languagetexts.h"
#include "startup/menustart.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "commands/newdrawing.h"
#include "store/workarea.h"
#include "text/fontsubstituteform.h"
#include "text/textengine.h"
#include "store/textlines.h"

#include <functional>
#include <vector>

namespace startup {

int16_t releaseMode = 1;
std::string versionText = "Version 2.97 ";
std::string versionDate = "Apr. 2020";
int32_t backupInterval = 900;
int16_t backupOn = 1;
int32_t nextBackupTime = 0;
std::string programDrive = "C:";
std::string programFolder = "\\Quillomark";

void resetSystemVariables() {
    releaseMode = 1;
    versionText = "Version 2.97 ";
    versionDate = "Apr. 2020";
    backupInterval = 900;
    backupOn = 1;
    nextBackupTime = 0;
    programDrive = "C:";
    programFolder = "\\Quillomark";
}

namespace {

const std::string startupIniName = "startup.ini";

// ---- The settings file's lines

// One line of "startup.ini": its key as written (blanks and "=" included), its value as written,
// and what reading it back does (nothing for the lines that are only written).
struct StartupLine {
    std::string key;
    std::function<std::string()> value;
    std::function<void(const std::string&)> read;
};

std::string numberText(double v) { return vb::strDouble(v); }
float singleOf(const std::string& value) { return vb::CSng(vb::val(value)); }

void readWindowState(const std::string& value) {
    using namespace commands;
    const double v = vb::val(value);
    if (v == windowMinimised) {
        // A window saved minimised comes back in the normal state at a place of its own.
        mainWindowTop = 100;
        mainWindowLeft = 100;
        setMainWindowHeight(8000);
        setMainWindowWidth(12000);
        setMainWindowState(windowNormal);
        return;
    }
    if (v == windowNormal && mainWindowLeft > 8000) mainWindowLeft = 8000;
    setMainWindowState(vb::CInt(v));
}

// The unit list's entry. A value that names no entry would leave the list without a unit and,
// raised as an invalid property value, end the start-up: it is ignored and the unit stays.
void readUnitEntry(const std::string& value) {
    const double entry = vb::roundHalfEven(vb::val(value));
    if (entry >= 0 && entry < static_cast<double>(commands::cmlistbox.items.size()))
        commands::setUnitListIndex(static_cast<int16_t>(entry));
}

std::function<void(const std::string&)> readsText(std::string& variable) {
    return [&variable](const std::string& value) { variable = value; };
}

StartupLine flagLine(const char* key, const int16_t& flag) {
    return {key, [&flag] { return numberText(flag); }, nullptr};
}

StartupLine textLine(const std::string& key, std::string& variable) {
    return {key, [&variable] { return variable; }, readsText(variable)};
}

StartupLine exportDriveLine(const char* key, files::ExportFolderType type) {
    int16_t& drive = files::exportDriveNumbers[static_cast<size_t>(type)];
    return {key, [&drive] { return numberText(drive); },
            [&drive](const std::string& value) { drive = optionalInt(value); }};
}

StartupLine exportPathLine(const char* key, files::ExportFolderType type) {
    return textLine(key, files::exportPaths[static_cast<size_t>(type)]);
}

// The 62 lines in the order they are written.
std::vector<StartupLine> startupLines() {
    using namespace commands;
    std::vector<StartupLine> lines = {
        {"formtop     =", [] { return vb::strSingle(mainWindowTop); },
         [](const std::string& v) { mainWindowTop = singleOf(v); }},
        {"formleft    =", [] { return vb::strSingle(mainWindowLeft); },
         [](const std::string& v) { mainWindowLeft = singleOf(v); }},
        {"formheight  =", [] { return vb::strSingle(mainWindowHeight); },
         [](const std::string& v) { setMainWindowHeight(singleOf(v)); }},
        {"formwidth   =", [] { return vb::strSingle(mainWindowWidth); },
         [](const std::string& v) { setMainWindowWidth(singleOf(v)); }},
        {"windowstate =", [] { return numberText(mainWindowState); }, readWindowState},
        flagLine("xtoolbar    =", showTopToolbar),
        flagLine("xtooltext   =", showToolbarTexts),
        flagLine("ytoolbar    =", showLeftToolbar),
        flagLine("drawingscrol=", showScrollBars),
        {"cmorinch    =", [] { return numberText(cmlistbox.listIndex); }, readUnitEntry},
        flagLine("linealen    =", showRulers),
        {"importtype  =", [] { return numberText(cad::importtype); },
         [](const std::string& v) { cad::importtype = vb::CInt(vb::val(v)); }},
        textLine("importdrive =", cad::importdrive),
        textLine("importmap   =", cad::importmap),
        {"importextens=", [] { return cad::importFilePattern; }, nullptr},
        flagLine("linealen    =", showRulers),
    };
    static const std::array<const char*, cad::importTypeCount> importPathKeys = {
        "QLOIMPORTPATH$    =", "EPSIMPORTPATH$ =", "AIIMPORTPATH$ =",  "STARIMPORTPATH$ =",
        "DC2IMPORTPATH$ =",    "DRWIMPORTPATH$ =", "DXFIMPORTPATH$ =", "PLTIMPORTPATH$ =",
        "HPGIMPORTPATH$ =",    "GIFIMPORTPATH$ =", "BMPIMPORTPATH$ =", "WMFIMPORTPATH$ =",
        "EMFIMPORTPATH$ =",    "JPGIMPORTPATH$ =", "ICOIMPORTPATH$ =", "CURIMPORTPATH$ ="};
    static const std::array<const char*, cad::importTypeCount> importDriveKeys = {
        "QLOIMPORTDRIVE$ =", "EPSIMPORTDRIVE$ =", "AIIMPORTDRIVE$ =",  "STARIMPORTDRIVE$ =",
        "DC2IMPORTDRIVE$ =", "DRWIMPORTDRIVE$ =", "DXFIMPORTDRIVE$ =", "PLTIMPORTDRIVE$ =",
        "HPGIMPORTDRIVE$ =", "GIFIMPORTDRIVE$ =", "BMPIMPORTDRIVE$ =", "WMFIMPORTDRIVE$ =",
        "EMFIMPORTDRIVE$ =", "JPGIMPORTDRIVE$ =", "ICOIMPORTDRIVE$ =", "CURIMPORTDRIVE$ ="};
    for (size_t t = 0; t < cad::importTypeCount; ++t)
        lines.push_back(textLine(importPathKeys[t], cad::importPaths[t]));
    for (size_t t = 0; t < cad::importTypeCount; ++t)
        lines.push_back(textLine(importDriveKeys[t], cad::importDrives[t]));
    using namespace files;
    for (StartupLine line :
         {exportDriveLine("QLOEXPORTDRIVEnr% =", exportQlo), exportPathLine("QLOEXPORTPATH$    =", exportQlo),
          exportDriveLine("EPSEXPORTDRIVEnr% =", exportEps), exportPathLine("ESPEXPORTPATH$    =", exportEps),
          exportDriveLine("AIEXPORTDRIVEnr%  =", exportAi), exportPathLine("AIEXPORTPATH$     =", exportAi),
          exportDriveLine("DC2EXPORTDRIVEnr% =", exportDc2), exportPathLine("DC2EXPORTPATH$    =", exportDc2),
          exportDriveLine("PLTEXPORTDRIVEnr% =", exportPlt), exportPathLine("PLTEXPORTPATH$    =", exportPlt),
          exportDriveLine("HPGEXPORTDRIVEnr% =", exportHpg), exportPathLine("HPGEXPORTPATH$    =", exportHpg),
          exportPathLine("DXFEXPORTPATH$    =", exportDxf), exportDriveLine("DXFEXPORTDRIVEnr% =", exportDxf)})
        lines.push_back(std::move(line));
    return lines;
}

// The key a line is read by: the key as written without its blanks and "=".
std::string readKey(const std::string& key) {
    std::string k;
    for (char c : key)
        if (c != ' ' && c != '=') k += c;
    return k;
}

void pointGifImportAtDrawings() {
    cad::importDrives[cad::importTypeGif] = programDrive;
    cad::importPaths[cad::importTypeGif] = programFolder + "\\Drawings";
}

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

void readStartupIni() {
    files::exportDriveNumbers.fill(-1);
    if (!platform::fileExists(startupIniName)) {
        pointGifImportAtDrawings();
        return;
    }
    const std::vector<StartupLine> lines = startupLines();
    std::vector<std::pair<std::string, const StartupLine*>> keys;
    for (const StartupLine& line : lines)
        if (line.read) keys.emplace_back(readKey(line.key), &line);
    for (const std::string& line : platform::readTextLines(startupIniName)) {
        std::string value;
        valueAfterEquals(line, value);
        // A key counts only where the writer puts it, at the start of the line: found anywhere,
        // a folder named after a key ("D:\formtop") would set that key's setting too.
        for (const auto& [key, setting] : keys)
            if (line.compare(0, key.size(), key) == 0) setting->read(value);
    }
}

void writeStartupIni() {
    std::vector<std::string> lines;
    for (const StartupLine& line : startupLines())
        lines.push_back(line.key + line.value());
    platform::writeTextLines(startupIniName, lines);
}

} // namespace startup
