#include "startup/mainwindowload.h"

#include "commands/commandrunner.h"
#include "shared/inputstate.h"
#include "commands/mainwindowlayout.h"
#include "commands/menufile.h"
#include "commands/menuitems.h"
#include "shared/palette.h"
#include "shared/toolbarcontrols.h"
#include "shared/windowsettings.h"
#include "files/opendialog.h"
#include "plot/outfiledialog.h"
#include "files/recentfiles.h"
#include "import/cad/importform.h"
#include "import/postscript/importlog.h"
#include "commands/windowinput.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "platform/systeminfo.h"
#include "platform/vbrules.h"
#include "plot/plotdialog.h"
#include "plot/plottersetup.h"
#include "render/canvasbatches.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "shared/labelform.h"
#include "shared/languagetexts.h"
#include "startup/menustart.h"
#include "shared/systemvariables.h"
#include "startup/systeminit.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/workarea.h"
#include "store/defaulttextline.h"
#include "text/fontviewform.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>
#include <utility>

namespace commands {

std::vector<float> loadPauses;

namespace {

// Where the window stands before any saved place: twips on the screen, where no screen tells
// more; on a screen, most of it (the saved place and size take over from the next start on).
constexpr float firstLeft = 1500, firstTop = 1500, firstWidth = 9500, firstHeight = 7000;
constexpr double firstScreenShare = 0.9;
// The margin, in drawing units, that the first view leaves around the plate.
constexpr float firstViewMargin = 6;

// Unwinds the load once its third failure has ended the program.
struct LoadEnded {};

int16_t loadFailureCount = 0;

// The design's first place and size were made for the screens of their day, where they took
// most of the screen; on a larger screen the window takes the same share of it, centred.
void placeFirstWindow() {
    int screenWidth = 0, screenHeight = 0;
    platform::availableScreenSize(screenWidth, screenHeight);
    const double tpp = twipsPerPixel;
    const float width = std::max(firstWidth, static_cast<float>(std::floor(screenWidth * firstScreenShare) * tpp));
    const float height =
        std::max(firstHeight, static_cast<float>(std::floor(screenHeight * firstScreenShare) * tpp));
    mainWindowLeft = width > firstWidth ? static_cast<float>(std::floor((screenWidth * tpp - width) / 2)) : firstLeft;
    mainWindowTop = height > firstHeight ? static_cast<float>(std::floor((screenHeight * tpp - height) / 2)) : firstTop;
    setMainWindowHeight(height);
    setMainWindowWidth(width);
}

// Runs one step of the load. A run-time failure is reported, counted and the step runs again
// from its start; the third failure ends the program after its message.
template <class Step> void runStep(int32_t number, Step step) {
    for (;;) {
        int failure = 0;
        std::string description;
        try {
            step();
            return;
        } catch (const platform::RuntimeError& e) {
            failure = e.number();
            description = e.what();
        } catch (const std::bad_alloc&) {
            failure = platform::errOutOfMemory;
            description = platform::errorDescription(failure);
        }
        if (failure == platform::errNoPictureMemory)
            platform::messageBox("not enough memory, close other programs", "", platform::buttonsOk);
        else
            startup::reportStartupError(failure, description, number);
        if (++loadFailureCount >= 3) {
            startup::endProgram(1);
            throw LoadEnded{};
        }
    }
}

void loadForm(int16_t formId) {
    if (mainWindowHooks.loadForm) mainWindowHooks.loadForm(formId);
}

// A polyline of one point from the point buffer: draws nothing that stays.
void drawOnePointPolyline() {
    render::gdiPointBuffer[0] = {0, 0};
    render::gdiPointBuffer[1] = {1, 1};
    platform::tekening.polyline(std::span(render::gdiPointBuffer.data(), 1));
}

// red min(255, 412 - r), green min(255, 412 - g), blue min(255, 437 - b).
int32_t toolbarColourOf(int32_t pictureColour) {
    const int32_t r = pictureColour & 0xFF, g = (pictureColour >> 8) & 0xFF, b = (pictureColour >> 16) & 0xFF;
    return platform::rgb(std::min(255, 412 - r), std::min(255, 412 - g), std::min(255, 437 - b));
}

void setToolbarColourFromPicture() {
    platform::tekening.line(0, 0, 1, 1, platform::rgb(255, 255, 255));
    drawOnePointPolyline();
    startup::menustartVisible = true;
    startup::kleurbox.visible = true;
    startup::repaintMenustart();
    const int32_t colour = startup::kleurboxPixel(1, 1);
    startup::kleurbox.visible = false;
    toolbarBackColour = toolbarColourOf(colour);
}

// The default text settings: the record stored in qlodefaultfont.ini, its height in
// centimetres turned into drawing units; without the file, or with one that cannot be read
// (reported once), height 40, width 100 %, spacing 0, line pitch 1.7 and width factor 1.
void loadDefaultTextSettings() {
    if (platform::fileExists(text::defaultTextFile)) {
        try {
            text::TextLineRecord record = text::readDefaultTextFile();
            // The width factor follows the stored width; a width of 0 would leave every slant of
            // the text layout dividing by 0, so it counts as the full width.
            if (!(record.widthPercent != 0 && std::isfinite(record.widthPercent))) record.widthPercent = 100;
            text::widthFactor = record.widthPercent / 100;
            text::defaultTextLine = std::move(record);
            return;
        } catch (const platform::RuntimeError& e) {
            platform::messageBox("The default text settings " + text::defaultTextFile + " cannot be read: " +
                                     e.description() + "; the standard settings are used.",
                                 "Quillomark", platform::buttonsOk);
        }
    }
    text::TextLineRecord& d = text::defaultTextLine;
    d.height = 40;
    d.widthPercent = 100;
    d.spacing = 0;
    d.interline = 1.7f;
    text::widthFactor = 1;
}

void setTipsAndLabels() {
    using startup::languageText;
    const std::pair<ControlState*, int16_t> tips[] = {
        {&toolPictures[0], 843},   {&toolPictures[1], 568},   {&toolPictures[2], 453},  {&toolPictures[3], 454},
        {&toolPictures[4], 455},   {&toolPictures[5], 452},   {&toolPictures[6], 546},  {&toolPictures[7], 252},
        {&toolPictures[8], 3},     {&alignPicture(101), 87},  {&alignPicture(102), 88}, {&alignPicture(103), 89},
        {&alignPicture(105), 98},  {&alignPicture(106), 102}, {&alignPicture(107), 103},
        {&alignPicture(110), 109}, {&alignPicture(111), 111}, {&topPictures[1], 70},    {&topPictures[2], 76},
        {&topPictures[3], 77},     {&topPictures[4], 78},     {&topPictures[5], 79},    {&topPictures[6], 90},
        {&topPictures[7], 91},     {&topPictures[8], 93},     {&owncolorframe, 269},    {&filcolB[0].control, 251},
        {&filcolB[1].control, 289}, {&filcolB[2].control, 290},
    };
    for (const auto& [control, textNumber] : tips)
        control->toolTip = languageText(textNumber);
    uitlijnlabel.caption = languageText(113);
    filcoldown.visible = filcoldownpg.visible = false;
}

// A plotter whose name holds "Tarnel" works in millimetres, at speed 50, without the end command
// and the weed frame, on its direct port.
void applyTarnelSettings() {
    if (plot::plotterName.find("Tarnel") == std::string::npos) return;
    startup::unitNameShort = "mm.";
    startup::unitName = "mm.";
    startup::displayUnitFactor = 0.1f;
    plot::velo = 50;
    plot::endpageuit = 1;
    plot::plotkaderuit = 1;
    plot::selectListEntry(plot::outport, 1);
    render::redrawCanvas();
}

void runLoadSteps() {
    runStep(0, [] {
        // From now on the window's keys and canvas mouse go to its handlers (windowinput.h).
        resetInputState();
        platform::inputReceiver = windowInputReceiver;
        measureScreen();
        placeDesignControls(twipsPerPixel);
        store::unitCm = 1;
        startup::displayUnitFactor = 1;
        startup::announceProgress("loading main form");
    });
    runStep(11, setToolbarColourFromPicture);
    float version = 0;
    runStep(12, [&] {
        startup::announceProgress("checking Windows version =", false);
        startup::infobox.height = 180;
        version = static_cast<float>(vb::CInt(vb::CSng(platform::osVersionValue)));
    });
    runStep(13, [&] {
        if (version == 5) toolbarBackColour = platform::rgb(210, 210, 235);
    });
    runStep(14, [&] {
        zetbackkleur();
        startup::announceProgress(vb::strSingle(version));
    });
    runStep(17, [] {
        placeFirstWindow();
        startup::announceProgress("loading language file");
    });
    runStep(18, [] { startup::loadLanguageTable(1); });
    runStep(19, [] { mainWindowCaption = "Quillomark " + startup::versionText; });
    runStep(20, [] { startup::announceProgress("initialising systemvariables"); });
    runStep(21, [] {
        startup::initSystemVariables();
        startup::announceProgress("loading menus");
    });
    runStep(22, [] {
        loadMenuFile();
        hideItemsWithoutCommand();
        startup::announceProgress("loading plotters");
    });
    runStep(23, drawOnePointPolyline);
    runStep(24, plot::listPlotterSetups);
    float pauseTenths = 0;
    runStep(25, [&] {
        pauseTenths = startup::commandLine.empty() ? 5.0f * startup::releaseMode : 0.0f;
        loadPauses.push_back(pauseTenths);
        pause(pauseTenths);
    });
    runStep(26, [&] {
        startup::announceProgress("loading recent files");
        loadPauses.push_back(pauseTenths);
        pause(pauseTenths);
        files::loadRecentFiles();
    });
    runStep(27, [] { startup::announceProgress("loading default font"); });
    runStep(28, loadDefaultTextSettings);
    runStep(30, [] {
        // The text dialog stays loaded for the whole run: its preview is the text engine's font
        // context.
        if (!text::fontviewform::loaded) text::fontviewform::Form_Load();
        text::fontviewform::form.visible = false;
        loadForm(text::fontviewform::fontviewformId);
        startup::announceProgress("loading system");
        for (ControlState& label : panellabel)
            label.visible = false;
    });
    runStep(32, setTipsAndLabels);
    runStep(33, [] {
        paletteOffset = 0;
        buildFillPalette();
    });
    runStep(34, [] {
        files::filehaalform::Form_Load();
        loadForm(2);
    });
    runStep(35, postscript::loadImportLog);
    runStep(36, [] {
        if (!cad::importform::loaded) cad::importform::Form_Load();
        loadForm(cad::importform::formId);
    });
    runStep(37, startup::loadLabelForm);
    runStep(38, [] {
        if (!files::outfileform::loaded) files::outfileform::Form_Load();
        loadForm(7);
    });
    // The panel choice dialog's load disables the main window; the load enables it again below.
    runStep(39, [] { setMainWindowEnabled(false); });
    runStep(40, [] { loadForm(plot::plotformId); });
    runStep(42, [] { loadForm(15); });
    runStep(43, [] {
        setMainWindowEnabled(true);
        mainWindowVisible = false;
        enableMainMenus();
        redrawPending = -1;
    });
    runStep(44, [] {
        Form_Resize();
        store::workAreaLength += firstViewMargin;
        store::workAreaWidth += firstViewMargin;
    });
    runStep(45, [] {
        render::zoomToFit();
        store::workAreaLength -= firstViewMargin;
        store::workAreaWidth -= firstViewMargin;
        render::offX += firstViewMargin;
        render::offY -= firstViewMargin;
        render::rememberFittedView();
        mainWindowReady = 1;
    });
    runStep(46, [] {
        render::redrawCanvas();
        applyTarnelSettings();
    });
}

} // namespace

void resetMainWindowLoad() {
    loadPauses.clear();
    loadFailureCount = 0;
}

void loadMainWindow() {
    loadFailureCount = 0;
    try {
        runLoadSteps();
    } catch (const LoadEnded&) {
    }
}

} // namespace commands
