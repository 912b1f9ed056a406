/*
 * Runs the start dialog, from its loading to the opening of the first drawing. Loading enters the
 * program folder, prepares a first start and shows the dialog; OK then goes through numbered steps
 * that check for the language and set-up files, load and show the main window and open a drawing.
 * When one of those files is missing, the matching list or panel opens instead and OK has to be
 * pressed again. The state is held in globals that resetMenustart fills, so the command line is
 * set after that reset and before the load.
 */
#include "startup/menustart.h"
#include "shared/plottervalues.h"

#include "commands/commandrunner.h"
#include "shared/inputstate.h"
#include "startup/mainwindowload.h"
#include "files/opendrawing.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/picturefile.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "startup/plotterpanel.h"
#include "plot/plottersetup.h"
#include "startup/desktopshortcut.h"
#include "shared/infowindow.h"
#include "startup/installation.h"
#include "shared/labelform.h"
#include "startup/languagechoice.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"

#include <new>

namespace startup {

std::string menustartCaption;
bool menustartVisible = false;
float menustartLeft = 2000.0f, menustartTop = 1500.0f, menustartWidth = 6690.0f, menustartHeight = 4365.0f;
commands::ControlState infobox, startbutton, setupframe, Taalbutton, plotterbutton, taalinfolabel, kleurbox, Label1,
    Label2, Label3, Picture1;
ListBox talen;
std::string menustartFocus;
std::string commandLine;
// Shared by all steps of one start action and set back to 0 at each press of OK.
int16_t startFailureCount = 0;
bool programEnded = false;
int programExitCode = 0;
// In tenths of a second, so 10 is one second; also the wait after a language has been copied.
float menustartPauseTenths = 10;
MenustartHooks menustartHooks;

namespace {

constexpr int16_t menustartFormId = 6;
constexpr const char* activeSetupFile = "qlosetup.ini";

void loadMainWindowWithoutWindow() {
    commands::loadMainWindow();
}

// Sets the flag only and makes no window, so the start action can run without a screen.
void showMainWindowWithoutWindow() {
    commands::mainWindowVisible = true;
}

commands::ControlState control(const std::string& caption, bool visible = true) {
    commands::ControlState c;
    c.caption = caption;
    c.visible = visible;
    return c;
}

// Unwinds the start action once the program ends inside it.
struct StartActionEnded {};

// Runs one operation of the start action. A run-time failure is reported with the step's number
// and the operation runs again; the third failure of the start action ends the program after
// its report, and 480 (a picture or window that cannot be made) ends it at once.
template <class Operation> void attempt(int32_t step, Operation operation) {
    // The count runs over the whole start action: two failures in step 102 and one in step 105 end
    // the program. The operation runs again from its first statement, so whatever it did before
    // failing is repeated. Exceptions of other kinds pass through to the caller.
    for (;;) {
        int number = 0;
        std::string description;
        try {
            operation();
            return;
        } catch (const platform::RuntimeError& e) {
            number = e.number();
            description = e.what();
        } catch (const std::bad_alloc&) {
            number = platform::errOutOfMemory;
            description = platform::errorDescription(number);
        }
        if (number == platform::errNoPictureMemory) {
            platform::messageBox("not enough memory, close other programs", "", platform::buttonsOk);
            endProgram(1);
            // endProgram only sets flags and calls a hook, so this throw is what keeps the later
            // steps from running.
            throw StartActionEnded{};
        }
        reportStartupError(number, description, step);
        if (++startFailureCount >= 3) {
            endProgram(1);
            throw StartActionEnded{};
        }
    }
}

// The drawing of a command line or the sample drawing: the name up to and including ".QLO"
// (any case), without the blanks around it and a leading double quote.
bool drawingOfName(const std::string& name, std::string& path) {
    // The position found in the capitals cuts the original name, so both must have the same
    // length. For "sign.qlo" -x, typed with the quotes, the position is 5, nine characters are
    // kept and the leading quote is dropped, which leaves sign.qlo. The first match counts, so a
    // second drawing in the text is ignored. Without a match, path stays unchanged.
    const size_t at = upperCaseText(name).find(".QLO");
    if (at == std::string::npos) return false;
    path = withoutTrailingBlanks(withoutLeadingBlanks(name.substr(0, at + 4)));
    if (!path.empty() && path[0] == '"') path.erase(0, 1);
    return true;
}

// The steps of the start action; a stop returns early.
void runStartSteps() {
    attempt(100, [] {
        infobox.caption = "start ";
        repaintMenustart();
    });
    bool panelOpen = false;
    // With the plotter panel or the language list open, OK changes nothing but the progress text.
    attempt(101, [&] { panelOpen = plot::Plotterframe.visible || talen.visible; });
    if (panelOpen) return;
    bool haveTexts = false, haveSetup = false;
    attempt(102, [&] { haveTexts = platform::fileExists(languageTextFile); });
    // The Language button's handler disables OK; a choice in the list or Escape enables it again
    // through cancelbutton_Click, after which the user presses OK once more.
    if (!haveTexts) {
        attempt(102, platform::beep);
        attempt(102, Taalbutton_Click);
        return;
    }
    attempt(102, [&] { haveSetup = platform::fileExists(activeSetupFile); });
    if (!haveSetup) {
        attempt(103, platform::beep);
        attempt(103, [] {
            plot::openPanelForFirstPlotter();
            repaintMenustart();
        });
        return;
    }
    attempt(104, [] {
        infobox.visible = true;
        repaintMenustart();
    });
    attempt(105, [] { menustartHooks.loadMainWindow(); });
    // The main window's load counts its own failures and returns normally after the third, so this
    // flag is the only sign that the program has ended.
    if (programEnded) throw StartActionEnded{};
    attempt(105, [] {
        infobox.caption += "All loaded.....  " + crlf;
        repaintMenustart();
    });
    attempt(105, [] { commands::pause(menustartPauseTenths); });
    attempt(106, [] { menustartHooks.showMainWindow(); });
    attempt(106, [] {
        menustartVisible = false;
        repaintMenustart();
    });
    std::string drawingName;
    attempt(107, [&] { drawingName = commandLine; });
    // On the first start the sample drawing takes the place of any drawing named on the command
    // line. The marker is deleted last, so a failure before that repeats the operation with the
    // marker still there.
    attempt(107, [&] {
        if (!platform::fileExists(copyDemoMarker)) return;
        // The user's copy in the Drawings folder, where saving it keeps it and where Recent
        // files finds it again; the program folder's own copy only when that is missing.
        const std::string copy = programDrive + programFolder + "\\Drawings\\" + sampleDrawingName;
        drawingName = platform::fileExists(copy) ? copy : sampleDrawingName;
        platform::deleteFile(copyDemoMarker);
    });
    std::string path;
    bool haveDrawing = false;
    attempt(108, [&] { haveDrawing = drawingOfName(drawingName, path); });
    if (haveDrawing) {
        // Path and mode go into shared state first, because runCommand is given nothing but the
        // command number.
        attempt(108, [&] {
            files::selectedFilePath = path;
            files::loadMode = 1;
        });
        attempt(108, [] { commands::runCommand(1001); });
    }
    attempt(109, [] {
        infoWidth = 4785;
        infoLabelWidth = 4700;
        infoHeight = 1905;
        infoWidth = 5000;
        copyToLabelForm(false);
    });
}

// The first start after the installation: the user chooses a language, the sample drawing is
// copied and opened once, and the launcher goes on the desktop.
void prepareFirstStart() {
    // Without this file, OK opens the language list instead of loading the main window.
    if (platform::fileExists(languageTextFile)) platform::deleteFile(languageTextFile);
    if (platform::fileExists(sampleDrawingName)) {
        // Step 107 looks only at whether this marker exists, not at its text.
        platform::writeTextLines(copyDemoMarker,
                                 {" copy the new demofile", " this file will be erased after copying"});
        platform::writeTextLines(lastUpdateCheckFile,
                                 {vb::strDouble(lastUpdateDayNumber(platform::dateText()))});
    }
    copyDesktopShortcut();
    // Deleted last: a run-time failure raised above leaves the marker in place, and the next start
    // does all of this again.
    platform::deleteFile(firstStartMarker);
}

} // namespace

void resetMenustart() {
    menustartCaption = "   Quillomark";
    menustartVisible = false;
    menustartLeft = 2000.0f;
    menustartTop = 1500.0f;
    menustartWidth = 6690.0f;
    menustartHeight = 4365.0f;
    infobox = control("", false);
    startbutton = control("OK");
    setupframe = control("Setup");
    Taalbutton = control("Language / Taal / Sprache");
    plotterbutton = control("Plotters");
    taalinfolabel = control("Select language", false);
    kleurbox = control("", false);
    kleurbox.backColour = platform::rgb(192, 192, 192);
    Label1 = control("Quillomark");
    Label2 = control("for Linux");
    Label3 = control("");
    Picture1 = control("");
    // A new list box drops the old entries and settings, so the click handler is set after it.
    talen = ListBox();
    talen.visible = false;
    talen.click = talen_Click;
    menustartFocus.clear();
    commandLine.clear();
    startFailureCount = 0;
    programEnded = false;
    programExitCode = 0;
    menustartPauseTenths = 10;
    // The start action calls the load and show hooks without a null test, so they must be set
    // before OK is handled; endProgram and showState are tested before they are called.
    menustartHooks = MenustartHooks{loadMainWindowWithoutWindow, showMainWindowWithoutWindow, nullptr, nullptr};
}

void setCommandLine(const std::vector<std::string>& arguments) {
    // Relative names are resolved against the current folder, so this has to run before
    // menustart_Load moves to the program folder. A relative argument gets the folder in front
    // only when such a file exists; anything else is kept as given. The arguments are joined with
    // blanks and no quotes are added.
    const std::string here = platform::currentFolder();
    commandLine.clear();
    for (const std::string& a : arguments) {
        if (!commandLine.empty()) commandLine += ' ';
        const bool relativeFile = !a.empty() && a[0] != '/' && platform::fileExists(a);
        commandLine += relativeFile ? platform::joinPath(here, a) : a;
    }
}

void menustart_Load() {
    // Comes first because the file names used below are relative to the current folder, and
    // because a newly made program folder receives its first-start marker here.
    enterProgramFolder();
    loadLabelForm();
    languageTexts.assign(11, std::string());
    versionText = "Version 2.97 ";
    versionDate = "Apr. 2020";
    Label3.caption = versionText + versionDate;
    if (platform::fileExists(firstStartMarker)) prepareFirstStart();
    menustartLeft = 2000;
    menustartTop = 1500;
    plot::plotterResolution = 400;
    plot::panelSizeX = plot::panelSizeY = 40000;
    plot::fillPlotterPanelLists();
    plot::preselectCurrentPlotter();
    // Shown from here on, so the progress of a command-line start shows in it; the preselection
    // above leaves the plotter panel closed, as it finds the dialog not shown yet.
    menustartVisible = true;
    repaintMenustart();
    // A drawing on the command line starts the program without a press of OK. The sample drawing
    // of a first start does not count here and waits for OK.
    if (upperCaseText(commandLine).find(".QLO") != std::string::npos) {
        menustart_Activate();
        startbutton_Click();
    }
}

void startbutton_Click() {
    startFailureCount = 0;
    try {
        runStartSteps();
    } catch (const StartActionEnded&) {
        return;
    }
    // Also reached when the steps stopped early for a missing file or an open panel; only a
    // program that has ended skips it.
    commands::redrawPending = 0;
}

void cancelbutton_Click() {
    hideInfoWindow();
    plot::preselectCurrentPlotter();
    // Closed after the preselection, which can open the panel while the dialog is shown.
    plot::Plotterframe.visible = false;
    infobox.visible = false;
    startbutton.enabled = true;
    plotterbutton.enabled = true;
    Taalbutton.enabled = true;
    taalinfolabel.visible = false;
    menustartFocus = "startbutton";
    repaintMenustart();
}

void menustart_KeyPress(int16_t keyAscii) {
    // 27 is Escape. It ends the program only when neither the panel nor the language list is open;
    // otherwise it closes them and resets the dialog.
    if (keyAscii != 27) return;
    if (!plot::Plotterframe.visible && !talen.visible) {
        endProgram(0);
        return;
    }
    plot::Plotterframe.visible = false;
    // cancelbutton_Click leaves the language list as it is, so the list is hidden here.
    talen.visible = false;
    cancelbutton_Click();
}

void menustart_Activate() {
    commands::activeFormId = menustartFormId;
    startbutton.enabled = true;
    if (menustartVisible) menustartFocus = "startbutton";
    repaintMenustart();
}

void menustart_GotFocus() {
    commands::activeFormId = menustartFormId;
}

void menustart_Unload() {
    endProgram(0);
}

void reportStartupError(int32_t errorNumber, const std::string& description, int32_t stepNumber) {
    // The number after "on line" is a step number: the start action uses 100 to 109 and the main
    // window's load uses numbers below 47, so it tells which of the two failed.
    std::string text = "unexpected error " + std::to_string(errorNumber) + "  on line " + std::to_string(stepNumber) +
                       "  " + description;
    if (errorNumber == platform::errOutOfMemory || errorNumber == platform::errPermissionDenied)
        text += crlf + "this error can occur when the computer runs short of memory" + crlf +
                "or when the program may not write in its own folder:" + crlf + "   " + platform::programFolder +
                crlf + "close other programs and start the program again;" + crlf +
                "if it happens again, make sure that this folder belongs to you and may be written" + crlf +
                "(NB: when memory is short, other programs will probably fail too)";
    platform::messageBox(text, "", platform::buttonsOk);
}

void endProgram(int code) {
    // Returns to the caller unless the hook does otherwise, so a caller that must not go on has to
    // return or throw by itself.
    programEnded = true;
    programExitCode = code;
    if (menustartHooks.endProgram) menustartHooks.endProgram(code);
}

void announceProgress(const std::string& text, bool endLine) {
    infobox.caption += text;
    // Without the line end, the next text continues the same line, as the load does to put the
    // version number behind its label.
    if (endLine) infobox.caption += crlf;
    repaintMenustart();
}

int32_t kleurboxPixel(int32_t x, int32_t y) {
    platform::Canvas picture(1, 1);
    std::string why;
    // A picture that cannot be read gives the control's own colour, 192 for red, green and blue
    // after a reset; the load turns that into a tool bar colour of 220, 220, 245.
    if (!platform::readPictureFile("pictures/kleurbox.bmp", picture, why)) return kleurbox.backColour;
    return picture.getPixel(x, y);
}

void repaintMenustart() {
    // Counted even when no hook is set, so a repaint request leaves a trace without a window.
    ++infobox.refreshCount;
    if (menustartHooks.showState) menustartHooks.showState();
}

double lastUpdateDayNumber(const std::string& date) {
    // Expects two digits of month, two of day and four of year, with one separator between them; a
    // text shorter than six characters makes substr throw. Month 1, day 1 of 2002 gives 64 * 365 +
    // 31 + 1 = 23392.
    const double month = vb::val(date.substr(0, 2)), day = vb::val(date.substr(3, 2)),
                 year = vb::val(date.substr(6, 4));
    return (year - 2002 + 64) * 365 + month * 31 + day;
}

} // namespace startup
