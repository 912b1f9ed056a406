// The start dialog without a window: its load (program folder, first start after the
// installation, the command line), the start action with its steps and failures, its reset and
// Esc, and the report of a failure while the program starts.
#include "commands/commandrunner.h"
#include "shared/mainwindowstate.h"
#include "files/opendrawing.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/userfolders.h"
#include "startup/plotterpanel.h"
#include "shared/infowindow.h"
#include "startup/installation.h"
#include "shared/languagetexts.h"
#include "startup/menustart.h"
#include "support/scopedenv.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using startup::crlf;

// Runs the start dialog through its event functions and checks what it leaves in files, controls
// and messages. A test fills a program folder, calls restart(), which resets the modules and runs
// menustart_Load, and then clicks OK or presses keys. Commands go to a recorder, and some tests
// also replace the main window's load with one that fails on demand. These replacements are plain
// functions, so their records live outside the fixture and SetUp clears them. A hook that
// prepare() does not set has to be set after restart().
std::vector<int16_t> commandsRun;
// Notes the number and leaves the second argument as it was. Nothing is really opened, so the
// tests can name drawings that do not exist.
void recordCommand(int16_t command, int16_t&) {
    commandsRun.push_back(command);
}

// Failures the main window's load raises, one per call, before it loads.
std::vector<int> loadFailures;
// Counts the loads that got through, not the attempts.
int windowLoads = 0;
// The number is taken off the list before it is raised, because raiseError does not come back
// here. With {53} the first call fails and the second raises the count to 1.
void failingLoad() {
    if (!loadFailures.empty()) {
        const int number = loadFailures.front();
        loadFailures.erase(loadFailures.begin());
        platform::raiseError(number);
    }
    ++windowLoads;
}

class StartDialog : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        commandsRun.clear();
        loadFailures.clear();
        windowLoads = 0;
        // The home and data folders point into the test folder, so launchers and desktop copies
        // stay out of the real user's home.
        env.set("HOME", dir + "/home");
        env.set("XDG_DATA_HOME", dir + "/home/.local/share");
        env.set("XDG_DATA_DIRS", dir + "/sys");
        env.set("XDG_CONFIG_HOME", dir + "/home/.config");
        // Must be set before prepare(), which hands it on as the user's program folder.
        program = dir + "/prog";
        prepare();
    }
    // The settings a start finds, again after every module is reset.
    void prepare() {
        platform::headlessDialogs = true;
        platform::scriptedInput = true;
        // Drive paths land in the test folder: C:\Quillomark\Drawings is then Quillomark/Drawings
        // below dir.
        platform::driveRoot = dir;
        platform::userProgramFolder = program;
        startup::menustartPauseTenths = 0;
        commands::dispatchFunction = recordCommand;
    }
    // A new start of the program with the command line given, on the date given.
    void restart(const std::string& commandLine, const platform::DateTime* today = nullptr) {
        // An earlier start made its program folder current, so each new one begins from the test
        // folder again.
        platform::setCurrentFolder(dir);
        qmtest::resetAllModules();
        // The order matters: whatever the start reads, such as the clock and the command line, is
        // set after the reset and before menustart_Load.
        prepare();
        if (today) platform::fixClock(*today);
        startup::commandLine = commandLine;
        startup::menustart_Load();
    }
    // The program folder as a build ships it, with English chosen and, when asked, a plotter.
    void shippedProgramFolder(bool withPlotter) {
        // A second call would replace the folder made by the first. As program now names another
        // folder, prepare() has to run again at the end to pass it on.
        shipped.emplace();
        program = shipped->path();
        for (const char* file : {"QLOTXTEN.ini", "QLOMN1EN.ini", "QLOHLPEN.ini", "QLOPLOTR.ini", "demo.qlo",
                                 "demo1.gif", "demo2.gif"})
            shipped->copyShippedFile(file, file);
        // Without qlosetup.ini, OK opens the plotter panel instead of starting the program.
        if (withPlotter)
            fs::copy_file(std::string(QM_FIXTURE_DIR) + "/plotter/setup-panelform.ini", program + "/qlosetup.ini");
        prepare();
    }
    bool inProgram(const std::string& name) { return fs::exists(program + "/" + name); }
    std::string programFile(const std::string& name) { return platform::readWholeFile(program + "/" + name); }

    qmtest::ScopedEnv env;
    std::optional<qmtest::ShippedProgramFolder> shipped;
    std::string program; // the program folder the start makes current
};

TEST_F(StartDialog, TheFirstStartAfterTheInstallationPreparesTheSampleTheLanguageAndTheLauncher) {
    for (const bool withSample : {true, false}) {
        SCOPED_TRACE(withSample ? "with the sample drawing" : "without it");
        // Both rounds use the same folders, so the files left by the first must go before the
        // second.
        fs::remove_all(program);
        fs::remove_all(dir + "/home");
        // This marker makes the start count as the first after the installation; the load removes
        // it.
        writeFile("prog/FIRST.ini", "");
        writeFile("prog/qlotext.ini", "old texts");
        writeFile("prog/QLOTXTEN.ini", "texts");
        if (withSample) writeFile("prog/demo.qlo", "sample");
        writeFile("home/.local/share/applications/quillomark.desktop", "launcher");
        // Written only so that the Desktop folder exists to receive the launcher.
        writeFile("home/Desktop/notes.txt", "");
        const platform::DateTime today{2026, 12, 13, 10, 0, 0};
        restart("", &today);

        EXPECT_FALSE(inProgram("qlotext.ini"));
        EXPECT_FALSE(inProgram("FIRST.ini"));
        EXPECT_EQ(platform::readWholeFile(dir + "/home/Desktop/quillomark.desktop"), "launcher");
        EXPECT_EQ(inProgram("copydemo.ini"), withSample);
        EXPECT_EQ(inProgram("lastupdatecheck.ini"), withSample);
        if (withSample) {
            EXPECT_EQ(programFile("copydemo.ini"),
                      " copy the new demofile\r\n this file will be erased after copying\r\n");
            // The day number of the fixed date, 13 December 2026; the last test of this file shows
            // the sum.
            EXPECT_EQ(programFile("lastupdatecheck.ini"), " 32505\r\n");
        }
        EXPECT_EQ(platform::currentFolder(), program);
        EXPECT_EQ(startup::Label3.caption, "Version 2.97 Apr. 2020");
        EXPECT_EQ(startup::languageTexts.size(), 11u);

        // The load removed qlotext.ini, so no language is in use: OK beeps and opens the language
        // list instead of starting.
        startup::startbutton_Click();
        EXPECT_EQ(platform::beepCount, 1);
        EXPECT_TRUE(startup::talen.visible);
        EXPECT_EQ(startup::talen.entries, (std::vector<std::string>{"EN"}));
    }
}

TEST_F(StartDialog, TheFirstStartSeedsThePerUserProgramFolderFromTheShippedFilesOnce) {
    writeFile("shipped/QLOTXTEN.ini", "texts");
    writeFile("shipped/pictures/logo.png", "logo");
    writeFile("shipped/quillomark.desktop", "[Desktop Entry]\nName=Quillomark\nExec=quillomark %f\nIcon=quillomark\n");
    platform::shippedDataFolder = dir + "/shipped";
    platform::userProgramFolder.clear(); // the default: in the data home
    // Called directly, since restart() would run prepare() and set the user's program folder
    // again.
    startup::menustart_Load();

    const std::string folder = dir + "/home/.local/share/quillomark";
    EXPECT_EQ(platform::programFolder, folder);
    EXPECT_EQ(platform::currentFolder(), folder);
    EXPECT_EQ(platform::readWholeFile(folder + "/pictures/logo.png"), "logo");
    EXPECT_FALSE(fs::exists(folder + "/FIRST.ini")); // seeded with it, and the first start took it away
    EXPECT_FALSE(fs::exists(folder + "/copydemo.ini")); // no sample shipped
    const std::string launcher =
        platform::readWholeFile(dir + "/home/.local/share/applications/quillomark.desktop");
    // The placeholder %f stays outside the quotes, because a desktop entry may not have a field
    // code inside a quoted argument.
    EXPECT_NE(launcher.find("Exec=\"" + platform::programFile() + "\" %f\n"), std::string::npos) << launcher;
    // The icon's full path is written although this shipped folder holds no such picture.
    EXPECT_NE(launcher.find("Icon=" + folder + "/pictures/quillomark.png\n"), std::string::npos) << launcher;

    // A later start finds the folder and takes nothing from the shipped files.
    writeFile("shipped/QLOTXTEN.ini", "newer texts");
    startup::menustart_Load();
    EXPECT_EQ(platform::readWholeFile(folder + "/QLOTXTEN.ini"), "texts");
}

TEST_F(StartDialog, TheLaunchersExecLineQuotesTheProgramsPath) {
    const std::string shipped = "[Desktop Entry]\r\nExec=quillomark %f\r\nIcon=quillomark\r\nName=Q\r\n";
    // Two rules apply in turn. Quoting an argument puts a backslash before a double quote, dollar
    // sign, backquote or backslash, and the rule for text values then doubles every backslash. So
    // a quote ends up with two backslashes before it, and a single backslash in the path becomes
    // four. A percent sign is doubled because it would otherwise begin a field code.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/quillomark/quillomark", "Exec=\"/opt/quillomark/quillomark\" %f\n"},
        {"/home/u/My Programs/quillomark", "Exec=\"/home/u/My Programs/quillomark\" %f\n"},
        {"/tmp/a\"b$c`d/q", "Exec=\"/tmp/a\\\\\"b\\\\$c\\\\`d/q\" %f\n"},
        {"/tmp/back\\slash/q", "Exec=\"/tmp/back\\\\\\\\slash/q\" %f\n"},
        {"/tmp/100%/q", "Exec=\"/tmp/100%%/q\" %f\n"},
    };
    // The Exec and Icon lines are replaced whole and end in a bare LF, while the other lines keep
    // their CR LF.
    for (const auto& [program, exec] : cases)
        EXPECT_EQ(startup::launcherText(shipped, program, "/i.png"),
                  std::string("[Desktop Entry]\r\n") + exec + "Icon=/i.png\nName=Q\r\n")
            << program;
}

TEST_F(StartDialog, ADrawingOnTheCommandLineStartsWithoutWaitingForOk) {
    shippedProgramFolder(true);
    struct Case {
        const char* commandLine;
        const char* opened; // nullptr: the dialog waits and opens nothing
    };
    // With or without quotes, the name ends at its .qlo, so the blank within "Shop front" stays
    // and " /x" is dropped. Leading blanks are skipped and the extension counts in either case. A
    // .dxf file does not start the program by itself.
    const Case cases[] = {
        {"\"/home/u/Signs/Shop front.qlo\" /x", "/home/u/Signs/Shop front.qlo"},
        {"/home/u/Signs/Shop front.qlo /x", "/home/u/Signs/Shop front.qlo"},
        {"  C:\\Signs\\LOGO.QLO", "C:\\Signs\\LOGO.QLO"},
        {"/home/u/Signs/logo.dxf", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        commandsRun.clear();
        restart(c.commandLine);
        if (c.opened) {
            // Exactly one command may run, and the drawing's path must be in selectedFilePath with
            // loadMode 1 for it.
            EXPECT_EQ(commandsRun, std::vector<int16_t>{1001});
            EXPECT_EQ(files::selectedFilePath, c.opened);
            EXPECT_EQ(files::loadMode, 1);
            EXPECT_TRUE(startup::languageTableLoadedInFull());
            EXPECT_FALSE(startup::menustartVisible);
        } else {
            EXPECT_TRUE(commandsRun.empty());
            EXPECT_TRUE(startup::menustartVisible);
            // The load alone does not read the full language table; that belongs to the start
            // action.
            EXPECT_FALSE(startup::languageTableLoadedInFull());
            startup::startbutton_Click(); // OK starts without opening anything
            EXPECT_FALSE(startup::menustartVisible);
            EXPECT_TRUE(commandsRun.empty());
        }
        EXPECT_TRUE(platform::shownMessages.empty());
    }
}

TEST_F(StartDialog, AFullStartLoadsTheMainWindowShowsItAndSizesTheInfoWindow) {
    shippedProgramFolder(true);
    restart("");
    // The loadMainWindow hook is left alone here, so the real load runs and fills the menus from
    // the shipped file.
    startup::startbutton_Click();
    EXPECT_TRUE(startup::languageTableLoadedInFull());
    EXPECT_EQ(commands::filemenuitem[1].caption, "Open               F9");
    EXPECT_FALSE(startup::menustartVisible);
    const std::string& shown = startup::infobox.caption;
    EXPECT_EQ(shown.substr(0, 6), "start ");
    // The last 19 characters are 15 of text and dots, two blanks and the CR LF.
    EXPECT_EQ(shown.substr(shown.size() - 19), "All loaded.....  " + crlf);
    EXPECT_EQ(startup::infoWidth, 5000);
    EXPECT_EQ(startup::infoLabelWidth, 4700);
    EXPECT_EQ(startup::infoHeight, 1905);
    EXPECT_EQ(commands::redrawPending, 0);
    EXPECT_TRUE(platform::shownMessages.empty());
    EXPECT_FALSE(startup::programEnded);
}

// The sample opens from the user's Drawings folder, where the start copied it, so that Recent
// files and a save find that one file; the program folder's copy only when the other is missing.
TEST_F(StartDialog, TheSampleDrawingOpensOnceWhileItsMarkerIsThere) {
    shippedProgramFolder(true);
    // The marker's presence is what counts; its text differs here from what the first start
    // writes.
    platform::writeTextLines(program + "/copydemo.ini", {"marker"});
    // The sample goes before the drawing named on the command line, and the start does not wait
    // for OK.
    restart("/home/u/other.qlo");
    EXPECT_EQ(commandsRun, std::vector<int16_t>{1001});
    EXPECT_EQ(files::selectedFilePath, "C:\\Quillomark\\Drawings\\demo.qlo");
    EXPECT_TRUE(fs::exists(dir + "/Quillomark/Drawings/demo.qlo"));
    EXPECT_FALSE(inProgram("copydemo.ini"));

    commandsRun.clear();
    // With the marker gone the dialog waits again, and OK starts without running a command.
    restart("");
    startup::startbutton_Click();
    EXPECT_TRUE(commandsRun.empty());
}

TEST_F(StartDialog, OkAsksForThePlotterFirstAndEscClosesThePanelThenEndsWithoutSettings) {
    shippedProgramFolder(false);
    restart("");
    // Set after restart(), as that resets the modules. With no failures listed it merely counts,
    // which shows that OK stops before the load.
    startup::menustartHooks.loadMainWindow = failingLoad;
    startup::startbutton_Click();
    EXPECT_EQ(platform::beepCount, 1);
    EXPECT_TRUE(plot::Plotterframe.visible);
    EXPECT_FALSE(startup::startbutton.enabled);
    EXPECT_EQ(windowLoads, 0);

    // A text of its own makes the overwriting visible. The beep count staying at 1 shows that the
    // request for a plotter is not repeated.
    startup::infobox.caption = "something";
    startup::startbutton_Click(); // the panel is open: OK only starts its progress text again
    EXPECT_EQ(startup::infobox.caption, "start ");
    EXPECT_EQ(platform::beepCount, 1);
    EXPECT_TRUE(plot::Plotterframe.visible);

    startup::menustart_KeyPress('a'); // other keys do nothing
    EXPECT_TRUE(plot::Plotterframe.visible);
    // 27 is Esc. The first press closes only the open panel and enables OK again; the second finds
    // no panel open and ends the program.
    startup::menustart_KeyPress(27);
    EXPECT_FALSE(plot::Plotterframe.visible);
    EXPECT_TRUE(startup::startbutton.enabled);
    EXPECT_FALSE(startup::programEnded);
    startup::menustart_KeyPress(27);
    EXPECT_TRUE(startup::programEnded);
    EXPECT_EQ(startup::programExitCode, 0);
    // Leaving by Esc must not write the settings file.
    EXPECT_FALSE(inProgram("startup.ini"));
    EXPECT_EQ(windowLoads, 0);
}

TEST_F(StartDialog, EscWithTheLanguageListOpenHidesItAndResetsTheDialog) {
    // There is a language to choose but no qlotext.ini, so OK opens the list.
    writeFile("prog/QLOTXTEN.ini", "texts");
    restart("");
    startup::startbutton_Click();
    ASSERT_TRUE(startup::talen.visible);
    startup::menustart_KeyPress(27);
    EXPECT_FALSE(startup::talen.visible);
    EXPECT_FALSE(startup::taalinfolabel.visible);
    EXPECT_TRUE(startup::startbutton.enabled && startup::plotterbutton.enabled && startup::Taalbutton.enabled);
    // Esc is used up by the open list and must not end the program as well.
    EXPECT_FALSE(startup::programEnded);
}

TEST_F(StartDialog, AStartupErrorNamesItsStepAndMemoryOrPermissionFailuresGiveAdvice) {
    // Error 7 gets six lines of advice below its first line, while error 53 gets the first line
    // alone. The third argument is the step, which the message gives as the line.
    startup::reportStartupError(7, "desc", 109);
    startup::reportStartupError(53, "File not found", 105);
    ASSERT_EQ(platform::shownMessages.size(), 2u);
    const platform::ShownMessage& advised = platform::shownMessages[0];
    EXPECT_EQ(advised.title, "");
    EXPECT_EQ(advised.buttons, platform::buttonsOk);
    std::vector<std::string> lines;
    // Splits at each CR LF and keeps what follows the last one, even when it is empty, so seven
    // lines mean six line ends.
    for (size_t start = 0;;) {
        const size_t end = advised.text.find(crlf, start);
        lines.push_back(advised.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "unexpected error 7  on line 109  desc");
    // Leaving out the first letter finds the word with a capital or a small w.
    for (const std::string& line : lines) EXPECT_EQ(line.find("indows"), std::string::npos) << line;
    EXPECT_EQ(platform::shownMessages[1].text, "unexpected error 53  on line 105  File not found");
}

TEST_F(StartDialog, FailuresInTheStartActionAreReportedAndTriedAgainUntilTheThird) {
    shippedProgramFolder(true);
    struct Case {
        std::vector<int> failures;
        std::vector<std::string> messages; // their first lines
        bool ended;
    };
    // One failure is reported and the second attempt succeeds. Three in a row give three messages
    // and end the program, whichever errors they are. Error 480 ends it at once, with a message of
    // its own.
    const Case cases[] = {
        {{53}, {"unexpected error 53  on line 105  File not found"}, false},
        {{7, 70, 7},
         {"unexpected error 7  on line 105  Out of memory", "unexpected error 70  on line 105  Permission denied",
          "unexpected error 7  on line 105  Out of memory"},
         true},
        {{480}, {"not enough memory, close other programs"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messages.size());
        restart("");
        // The hook goes in after restart() has reset the modules, and the counter is cleared by
        // hand because it belongs to this file and not to a module.
        startup::menustartHooks.loadMainWindow = failingLoad;
        loadFailures = c.failures;
        windowLoads = 0;
        startup::startbutton_Click();
        ASSERT_EQ(platform::shownMessages.size(), c.messages.size());
        // Only the first line is compared, since errors such as 7 add advice after it. A message
        // without a CR is taken whole.
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(platform::shownMessages[i].text.substr(0, platform::shownMessages[i].text.find('\r')),
                      c.messages[i]);
        EXPECT_EQ(startup::programEnded, c.ended);
        // An ended start never got past a raised error, so it counts no load; the one that goes on
        // counts exactly one.
        EXPECT_EQ(windowLoads, c.ended ? 0 : 1);
        EXPECT_EQ(startup::menustartVisible, c.ended); // step 106 hides it in a start that goes on
    }
}

TEST_F(StartDialog, ADamagedActiveSetupIsReportedOnceAndTheDialogStarts) {
    writeFile("prog/QLOTXTEN.ini", "texts");
    // The file exists but stops after two short lines. The load itself must report this, as
    // nothing is clicked before the messages are counted.
    writeFile("prog/qlosetup.ini", " 1\r\n'\r\n");
    restart("");
    EXPECT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_TRUE(startup::menustartVisible);
    EXPECT_TRUE(startup::startbutton.enabled);
    EXPECT_FALSE(plot::Plotterframe.visible);
}

TEST_F(StartDialog, ADamagedActiveSetupAndAnUnknownSavedUnitStillStartTheProgramWithOneMessage) {
    shippedProgramFolder(true);
    platform::writeFileAtomically(program + "/qlosetup.ini", " 1\r\n'\r\n");
    // 7 is not a known unit. It has to fall back to the first entry of cmlistbox without a
    // message, so that the one message counted below is about qlosetup.ini.
    platform::writeFileAtomically(program + "/startup.ini", "cmorinch    = 7\r\n");
    restart("");
    // Unlike a missing setup file, a damaged one must not hold OK back at the plotter panel.
    startup::startbutton_Click();
    EXPECT_FALSE(startup::programEnded);
    EXPECT_EQ(commands::mainWindowReady, 1);
    EXPECT_TRUE(commands::mainWindowVisible);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("qlosetup.ini"), std::string::npos);
    EXPECT_EQ(commands::cmlistbox.listIndex, 0);
}

TEST_F(StartDialog, TheCommandLineJoinsTheArgumentsAndNamesFilesHereByTheirFullPath) {
    writeFile("sign.qlo", "");
    // Only sign.qlo exists in the current folder, so it alone gets a full path; the option, the
    // missing file and the absolute path stay as given. The blank in the last name gets no quotes.
    startup::setCommandLine({"sign.qlo", "/x", "missing.qlo", "/abs/a b.qlo"});
    EXPECT_EQ(startup::commandLine, dir + "/sign.qlo /x missing.qlo /abs/a b.qlo");
    // The text is month, day, year. Both results fit (year - 1938) * 365 + month * 31 + day: 88 *
    // 365 + 12 * 31 + 13 = 32120 + 372 + 13 = 32505. Leap days are not counted and each month
    // counts as 31 days, so this is no true count of days.
    EXPECT_EQ(startup::lastUpdateDayNumber("12-13-2026"), 32505);
    EXPECT_EQ(startup::lastUpdateDayNumber("01-01-2002"), 64 * 365 + 31 + 1);
}

} // namespace
