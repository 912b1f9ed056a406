// The start dialog's OK running the main window's load as a user's start runs it, without a
// window: the progress lines and pauses, the tool bars' colour, the default text settings, the
// plotter named Tarnel, the load's failures and its third failure.
#include "startup/mainwindowload.h"
#include "shared/plottervalues.h"
#include "shared/mainwindowstate.h"
#include "shared/toolbarcontrols.h"
#include "shared/windowsettings.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "platform/systeminfo.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "startup/menustart.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "support/shippedfolder.h"
#include "support/testenv.h"
#include "store/defaulttextline.h"
#include "store/textlines.h"

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using startup::crlf;

// The main window as the load left it, before the start action shows it.
bool visibleAfterLoad = true;
// Runs in place of the plain load through the start dialog's hook. The visibility has to be noted
// here, between the load and the rest of the start action: once start() returns, the window is
// already shown.
void loadAndLook() {
    commands::loadMainWindow();
    visibleAfterLoad = commands::mainWindowVisible;
}

// The window of a dialog that cannot be made, as often as asked.
int unmadeWindows = 0;
// The count goes down before the error is raised, because raising leaves the function. With
// unmadeWindows at 1 the first attempt fails and the second goes through; other forms than number
// 2 are left alone.
void failingDialogWindow(int16_t formId) {
    if (formId == 2 && unmadeWindows > 0) {
        --unmadeWindows;
        platform::raiseError(platform::errNoPictureMemory);
    }
}

// Each test begins with its own program folder and a valid set-up in it. Tests that start the
// program several times repeat those steps themselves for each case: reset the modules, make a new
// folder, write the set-up, and only then start.
class ProgramStart : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        folder.emplace();
        setup("Plotter A");
        startup::menustartHooks.loadMainWindow = loadAndLook;
        // Begins at the value the test does not want, so that a hook that never ran cannot pass
        // for a hidden window.
        visibleAfterLoad = true;
    }
    // The active set-up: the fixture's plotter under the name given.
    void setup(const std::string& plotterName) {
        std::string bytes = platform::readWholeFile(std::string(QM_FIXTURE_DIR) + "/plotter/setup-panelform.ini");
        // The 9 is the length of "Plotter A". A longer name makes the file grow: "Cutter Tarnel
        // 60" has 16 characters and moves the bytes behind it up by 7. If the fixture lost the
        // name, find would give npos and replace would throw.
        bytes.replace(bytes.find("Plotter A"), 9, plotterName);
        platform::writeFileAtomically(folder->path() + "/qlosetup.ini", bytes);
    }
    // An empty command line is the plain start with its pauses; the tests pass "/x" where the load
    // has to run without them.
    void start(const std::string& commandLine = "") {
        startup::commandLine = commandLine;
        startup::startbutton_Click();
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        // Only the first line of each message is kept. A text without a carriage return stays
        // whole, as find then gives npos and substr takes everything.
        for (const platform::ShownMessage& m : platform::shownMessages)
            texts.push_back(m.text.substr(0, m.text.find('\r')));
        return texts;
    }
    std::optional<qmtest::ShippedProgramFolder> folder;
};

TEST_F(ProgramStart, TheLoadShowsItsProgressLinesPausesOnlyWithoutACommandLineAndLeavesTheWindowHidden) {
    start();
    // The caption gathers the lines of all steps, so this one comparison also fixes their order
    // and shows that no step ran twice.
    EXPECT_EQ(startup::infobox.caption, "start loading main form" + crlf + "checking Windows version = 6" + crlf +
                                            "loading language file" + crlf + "initialising systemvariables" + crlf +
                                            "loading fonts 6  " + crlf + "loading menus" + crlf +
                                            "loading plotters" + crlf + "loading recent files" + crlf +
                                            "loading default font" + crlf + "loading system" + crlf +
                                            "All loaded.....  " + crlf);
    // Each pause asked for is recorded with its length. The start with a command line below
    // records the same two, both with length 0.
    EXPECT_EQ(commands::loadPauses, (std::vector<float>{5, 5}));
    EXPECT_FALSE(visibleAfterLoad);
    EXPECT_TRUE(commands::mainWindowVisible); // the start action's step 106
    EXPECT_EQ(commands::mainWindowReady, 1);
    EXPECT_EQ(commands::mainWindowCaption, "Quillomark Version 2.97 ");
    EXPECT_EQ(startup::infobox.height, 180);
    EXPECT_TRUE(platform::shownMessages.empty());
    // Tips and the align label from the language texts.
    EXPECT_EQ(commands::toolPictures[0].toolTip, "Select figures");
    EXPECT_EQ(commands::topPictures[4].toolTip, "Plot or cut the drawing");
    EXPECT_EQ(commands::alignPicture(111).toolTip, "Spread vertically");
    EXPECT_EQ(commands::uitlijnlabel.caption, "Align");
    EXPECT_EQ(plot::plotterName, "Plotter A");

    // A second start within one test needs everything anew: emplace destroys the first folder
    // together with its set-up, so setup must come after it.
    qmtest::resetAllModules();
    folder.emplace();
    setup("Plotter A");
    startup::menustartPauseTenths = 0;
    start("/x");
    EXPECT_EQ(commands::loadPauses, (std::vector<float>{0, 0}));
}

TEST_F(ProgramStart, TheToolBarsTakeTheColourPicturesGreyLightenedOrTheOlderSystemsColour) {
    struct Case {
        float osVersion;
        bool picture;
        int32_t colour;
    };
    // Under version 6 the colour is the same with and without the picture file; under version 5
    // each channel is 10 lower, 220 to 210 and 245 to 235.
    const Case cases[] = {
        {6, true, platform::rgb(220, 220, 245)},
        {6, false, platform::rgb(220, 220, 245)}, // the box's own grey
        {5, true, platform::rgb(210, 210, 235)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.osVersion << (c.picture ? " with" : " without") << " the picture");
        qmtest::resetAllModules();
        folder.emplace();
        setup("Plotter A");
        startup::menustartPauseTenths = 0;
        if (c.picture)
            fs::copy_file(std::string(QM_SOURCE_ROOT) + "/data/pictures/kleurbox.bmp",
                          folder->path() + "/pictures/kleurbox.bmp");
        // Set after the reset, which could otherwise undo it, and before the start, which reads it
        // for both the colour and the progress line.
        platform::osVersionValue = c.osVersion;
        start("/x");
        EXPECT_EQ(commands::toolbarBackColour, c.colour);
        EXPECT_EQ(commands::xtoolbar.backColour, c.colour);
        EXPECT_EQ(commands::toolPictures[3].backColour, c.colour);
        EXPECT_NE(startup::infobox.caption.find("checking Windows version =" + std::string(c.osVersion == 5 ? " 5" : " 6") + crlf),
                  std::string::npos);
        EXPECT_FALSE(startup::kleurbox.visible);
    }
}

TEST_F(ProgramStart, NewTextsTakeTheStoredDefaultSettingsOrTheStandardOnesWhenTheFileIsMissingOrDamaged) {
    text::TextLineRecord stored;
    stored.text = "default";
    stored.height = 4; // centimetres
    stored.widthPercent = 80;
    stored.spacing = 2;
    stored.interline = 1.2f;
    const std::string packed = text::packTextLine(stored);
    struct Case {
        const char* name;
        std::optional<std::string> file;
        float height, widthPercent, spacing, interline, widthFactor;
        bool told;
    };
    std::string longerText = packed;
    // The two length bytes stand right before the text, low byte first. With 0x40 in the high one
    // the 7 characters of "default" become 0x4007, or 16391, far more than the record holds.
    longerText[packed.find("default") - 1] = 0x40; // the text's length (high byte) past the end
    // A width of 0 percent counts as not set: it becomes 100 and the factor 1, while the spacing
    // and interline of the same file are still taken and nothing is reported.
    text::TextLineRecord noWidth = stored;
    noWidth.widthPercent = 0;
    // The height comes out ten times the stored one, 4 giving 40, and the width factor is the
    // percentage over 100, 80 giving 0.8. A damaged file yields exactly the values of a missing
    // one; the difference is that the user is told.
    const Case cases[] = {
        {"no file", std::nullopt, 40, 100, 0, 1.7f, 1, false},
        {"stored", packed, 40, 80, 2, 1.2f, 0.8f, false},
        {"stored with no width", text::packTextLine(noWidth), 40, 100, 2, 1.2f, 1, false},
        {"shorter than its record", packed.substr(0, 20), 40, 100, 0, 1.7f, 1, true},
        {"text past its end", longerText, 40, 100, 0, 1.7f, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::resetAllModules();
        folder.emplace();
        setup("Plotter A");
        startup::menustartPauseTenths = 0;
        if (c.file) platform::writeFileAtomically(folder->path() + "/" + text::defaultTextFile, *c.file);
        start("/x");
        const text::TextLineRecord& d = text::defaultTextLine;
        EXPECT_FLOAT_EQ(d.height, c.height);
        EXPECT_EQ(d.widthPercent, c.widthPercent);
        EXPECT_EQ(d.spacing, c.spacing);
        EXPECT_EQ(d.interline, c.interline);
        EXPECT_FLOAT_EQ(text::widthFactor, c.widthFactor);
        // An ASSERT, because the check below reads the first message and must not do so on an
        // empty list.
        ASSERT_EQ(platform::shownMessages.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(platform::shownMessages[0].text.find("The default text settings qlodefaultfont.ini cannot be read"),
                      0u);
        }
        EXPECT_FALSE(startup::programEnded);
        EXPECT_TRUE(startup::infobox.caption.ends_with("All loaded.....  " + crlf));
    }
}

TEST_F(ProgramStart, APlotterNamedTarnelWorksInMillimetresAtSpeed50OnItsDirectPort) {
    // The names differ only in the capital T. The second one shows that the match is
    // case-sensitive: it keeps centimetres and the speed of the set-up.
    for (const char* name : {"Cutter Tarnel 60", "Cutter tarnel 60"}) {
        SCOPED_TRACE(name);
        qmtest::resetAllModules();
        folder.emplace();
        setup(name);
        startup::menustartPauseTenths = 0;
        start("/x");
        // Confirms that the changed set-up was really read; without that the unit and speed checks
        // would say nothing about the name.
        ASSERT_EQ(plot::plotterName, name);
        const bool tarnel = std::string(name).find("Tarnel") != std::string::npos;
        EXPECT_EQ(startup::unitNameShort, tarnel ? "mm." : "cm.");
        EXPECT_EQ(startup::unitName, tarnel ? "mm." : "cm.");
        // The factor is the size of the shown unit in centimetres: 0.1 for a millimetre, 1 for a
        // centimetre.
        EXPECT_EQ(startup::displayUnitFactor, tarnel ? 0.1f : 1.0f);
        if (tarnel) {
            EXPECT_EQ(plot::velo, 50);
            EXPECT_EQ(plot::endpageuit, 1);
            EXPECT_EQ(plot::plotkaderuit, 1);
            EXPECT_EQ(plot::outport.listIndex, 1);
            EXPECT_EQ(plot::DISKPLOT, 26); // the set-up's port is COM2:
        } else {
            // The speed stays the set-up's (the output follows the set-up and the spooler check).
            EXPECT_EQ(plot::velo, plot::savedVelo);
        }
    }
}

TEST_F(ProgramStart, AFailingStepIsReportedWithItsNumberAndRunAgainUntilTheThirdFailureEndsTheProgram) {
    // The data root is a file: the system variables cannot make their folders.
    platform::writeFileAtomically(folder->path() + "/root", "");
    // No folder can be made beneath a plain file, so the step fails in the same way on every
    // attempt and the count reaches three.
    platform::driveRoot = folder->path() + "/root";
    start("/x");
    const std::vector<std::string> shown = messages();
    ASSERT_EQ(shown.size(), 3u);
    // All three messages must name the same step, which shows that the load failed again at that
    // point and did not get past it.
    for (const std::string& text : shown) {
        EXPECT_EQ(text.find("unexpected error "), 0u) << text;
        EXPECT_NE(text.find("  on line 21  "), std::string::npos) << text;
    }
    EXPECT_TRUE(startup::programEnded);
    EXPECT_EQ(startup::programExitCode, 1);
    EXPECT_EQ(commands::mainWindowReady, 0);
    // The menus come after the system variables in the load, so their line may not appear in any
    // of the three attempts.
    EXPECT_EQ(startup::infobox.caption.find("loading menus"), std::string::npos);
    EXPECT_EQ(startup::infobox.caption.find("All loaded"), std::string::npos);
}

TEST_F(ProgramStart, AWindowThatCannotBeMadeIsLackOfMemoryCountedLikeAnyOtherFailure) {
    // One failure is followed by an attempt that succeeds; three use up the attempts and end the
    // program. Both cases bring unmadeWindows back to 0.
    for (const int unmade : {1, 3}) {
        SCOPED_TRACE(unmade);
        qmtest::resetAllModules();
        folder.emplace();
        setup("Plotter A");
        startup::menustartPauseTenths = 0;
        unmadeWindows = unmade;
        // Replaces the hook that SetUp placed. The failing window is put in inside it, immediately
        // before the load, so nothing the start does earlier can take it out again.
        startup::menustartHooks.loadMainWindow = [] {
            commands::mainWindowHooks.loadForm = failingDialogWindow;
            commands::loadMainWindow();
        };
        start("/x");
        // Comparing with a list of that many equal texts checks the number of reports and their
        // wording at once.
        EXPECT_EQ(messages(), std::vector<std::string>(static_cast<size_t>(unmade),
                                                       "not enough memory, close other programs"));
        EXPECT_EQ(platform::shownMessages[0].title, "");
        EXPECT_EQ(startup::programEnded, unmade == 3);
        EXPECT_EQ(commands::mainWindowReady, unmade == 3 ? 0 : 1);
    }
}

} // namespace
