// The plotter set-up: the reader over set-ups in both writer forms (the panel's, with comments,
// and the save button's, bare), the save button's rewrite, and the comma splitter.
// Fixture line numbers: 4 header, 5-6 definition lines (panel form), 8 resolution, 9 and 10
// panel sizes, 16 pen up, 24 coordinates, 26 skip-plot level, 30 output choice.
#include "plot/plottersetup.h"
#include "shared/plottervalues.h"

#include "plot/plotoutput.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "shared/languagetexts.h"
#include "support/testenv.h"
#include "setupfiles.h"

#include <filesystem>
#include <functional>

namespace {

using qmtest::copyPlotterFixture;
using qmtest::fileBytes;

// Text 801 is the save button's resting caption; the save tests check that the button shows it
// again afterwards.
class PlotterSetup : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        startup::languageTexts[801] = "Save settings";
    }
};

TEST_F(PlotterSetup, ReaderTakesEachLineAsItsFieldWants) {
    struct Case {
        const char* what;
        // Replacement lines by line number in the fixture. An empty list takes the line out, which
        // moves the later ones up.
        qmtest::LineEdits edits;
        std::function<void()> check;
    };
    // Rules the edits bring out: the name starts after the header's fourth character, so "007 "
    // gives none; RELATIVE counts in all capitals or all small letters but not mixed; halves round
    // to the even number, 2.5 to 2 and 3.5 to 4; blanks before a comment belong to the value; and
    // an option with no number reads as 0.
    const Case cases[] = {
        {"panel form as written", {}, [] {
             EXPECT_EQ(plot::plotterNumber, 1);
             EXPECT_EQ(plot::plotterName, "Plotter A");
             EXPECT_EQ(plot::plotterInitBlock, "IN;VS20;");
             EXPECT_EQ(plot::plotterResolution, 400);
             EXPECT_EQ(plot::panelSizeX, 40000.0f);
             EXPECT_EQ(plot::panelSizeY, 24000.0f);
             EXPECT_EQ(plot::endCommand, "SP0;");
             EXPECT_EQ(plot::pageCommand, "");
             EXPECT_EQ(plot::penUpCommand, "PU");
             EXPECT_EQ(plot::plotterPort, "COM2:9600,N,8,1,XonXoff");
             EXPECT_EQ(plot::coordSeparator, ",");
             EXPECT_EQ(plot::knifePressureCommand, "FS");
             EXPECT_EQ(plot::relativeCoordinates, 0);
             EXPECT_EQ(plot::plotterType, "");
             EXPECT_EQ(plot::skipplot, 5);
             EXPECT_EQ(plot::overlap, 3);
             EXPECT_EQ(plot::multiplot, 1);
             // The port read from the set-up is built into the first two entries, so the list can
             // be filled only once the port is known.
             EXPECT_EQ(plot::outport.entries,
                       (std::vector<std::string>{"spooler COM2:9600,N,8,1,XonXoff", "direct COM2:9600,N,8,1,XonXoff", "file"}));
             EXPECT_EQ(plot::outport.listIndex, 0);
             EXPECT_EQ(plot::THISPLOTDEVICE, "spooler COM2:9600,N,8,1,XonXoff");
             ASSERT_EQ(plot::plotnum.entries.size(), 1u);
             EXPECT_EQ(plot::plotnum.entries[0], "1");
             EXPECT_EQ(plot::plotnum.listIndex, 0);
         }},
        {"no definition lines", {{5, {}}, {6, {}}}, [] {
             EXPECT_EQ(plot::plotterInitBlock, "");
             // With both definition lines gone the resolution stands two lines higher and is still
             // found, so the reader goes by the separator and not by a fixed line number.
             EXPECT_EQ(plot::plotterResolution, 400);
         }},
        {"header of 4 characters", {{4, {"007 "}}}, [] { EXPECT_EQ(plot::plotterName, ""); }},
        {"header of 2 characters", {{4, {"07"}}}, [] { EXPECT_EQ(plot::plotterName, ""); }},
        {"RELATIVE", {{24, {"RELATIVE'coordinates"}}}, [] { EXPECT_EQ(plot::relativeCoordinates, 1); }},
        {"relative", {{24, {"relative"}}}, [] { EXPECT_EQ(plot::relativeCoordinates, 1); }},
        {"Relative", {{24, {"Relative"}}}, [] { EXPECT_EQ(plot::relativeCoordinates, 0); }},
        {"option 2.5", {{26, {" 2.5 ' skipplot%="}}}, [] { EXPECT_EQ(plot::skipplot, 2); }},
        {"option 3.5", {{26, {" 3.5 ' skipplot%="}}}, [] { EXPECT_EQ(plot::skipplot, 4); }},
        {"output choice 2", {{30, {" 2' diskplot  ="}}}, [] {
             // The output choice is the entry's index counted from 0, so 2 is the third entry, and
             // the device follows from it.
             EXPECT_EQ(plot::outport.listIndex, 2);
             EXPECT_EQ(plot::THISPLOTDEVICE, "file");
         }},
        {"blank before a comment", {{16, {" PU ' pen up"}}}, [] { EXPECT_EQ(plot::penUpCommand, " PU "); }},
        {"line without a number", {{26, {"' skipplot%="}}}, [] { EXPECT_EQ(plot::skipplot, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table, so values from the case before are cleared here.
        // The language table has to be given its size again after that, since without it the
        // reader leaves the lists alone.
        qmtest::resetAllModules();
        startup::languageTexts.assign(881, std::string());
        copyPlotterFixture("setup-panelform.ini", "qlosetup.ini", c.edits);
        // With -1 the active set-up qlosetup.ini is read; a number such as 2 or 4 reads
        // qlosetu2.ini or qlosetu4.ini.
        plot::readPlotterSetupFile(-1);
        c.check();
    }
}

TEST_F(PlotterSetup, SavedFormReadsItsBareValues) {
    copyPlotterFixture("setup-savedform.ini", "qlosetu2.ini");
    plot::readPlotterSetupFile(2);
    EXPECT_EQ(plot::plotterNumber, 2);
    // This value has an exact float form, so comparing for equality is sound.
    EXPECT_EQ(plot::panelSizeX, 52000.5f);
    // A bare value has no comment to end it, and its blanks are kept on both sides.
    EXPECT_EQ(plot::penUpCommand, " PU ");
    EXPECT_EQ(plot::relativeCoordinates, 1);
    EXPECT_EQ(plot::mescorr, 20);
    EXPECT_EQ(plot::velo, 12);
    // The reader fills the saved copies of speed and knife pressure with the same values as the
    // working ones.
    EXPECT_EQ(plot::savedVelo, 12);
    EXPECT_EQ(plot::knifepres, 150);
    EXPECT_EQ(plot::savedKnifepres, 150);
    // List indexes start at 0, so plotter number 2 selects index 1, whose entry reads "2".
    EXPECT_EQ(plot::plotnum.listIndex, 1);
    EXPECT_EQ(plot::plotnum.entries[1], "2");
    EXPECT_EQ(plot::THISPLOTDEVICE, "file");
}

TEST_F(PlotterSetup, BeforeTheLanguageTableIsLoadedNoListIsTouched) {
    startup::resetLanguageTexts();
    plot::THISPLOTDEVICE = "LPT1:";
    int clicks = 0;
    // One counter serves both lists, so a click on either would show.
    plot::plotnum.click = plot::outport.click = [&] { ++clicks; };
    // Output choice 2 would turn the device into "file" if the list were used, so the unchanged
    // LPT1: below proves that it was not.
    copyPlotterFixture("setup-panelform.ini", "qlosetup.ini", {{30, {" 2' diskplot  ="}}});
    plot::readPlotterSetupFile(-1);
    // The plain fields are read all the same; only the lists and what hangs on them are left out.
    EXPECT_EQ(plot::plotterName, "Plotter A");
    EXPECT_TRUE(plot::plotnum.entries.empty());
    EXPECT_TRUE(plot::outport.entries.empty());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(plot::THISPLOTDEVICE, "LPT1:");
}

TEST_F(PlotterSetup, SelectingTheListsRunsTheirHandlersWithTheNumberAlreadySet) {
    std::vector<std::string> seen;
    // The handlers note what they can see at the moment they run: the plotter number already read,
    // and the output list already filled up to its third entry.
    plot::plotnum.click = [&] { seen.push_back("plotnum " + std::to_string(plot::plotterNumber)); };
    plot::outport.click = [&] { seen.push_back("outport " + plot::outport.entries[2]); };
    copyPlotterFixture("setup-savedform.ini", "qlosetup.ini");
    plot::readPlotterSetupFile(-1);
    // The order counts as well: the plotter number is selected before the output choice.
    EXPECT_EQ(seen, (std::vector<std::string>{"plotnum 2", "outport file"}));
}

TEST_F(PlotterSetup, BrokenSetupsFailWithATrappableErrorNamingTheFile) {
    struct Case {
        const char* what;
        qmtest::LineEdits edits;
        int error;
    };
    // A line of four plus signs is not taken as the separator, so the reader runs on to the end of
    // the file. The limits are those of 16 bits: 40000 is above 32767, and -32769 is one below the
    // lowest value. Output choice 3 is one past the last index, 2, and plotter number 0 would
    // select index -1.
    const Case cases[] = {
        {"separator of four plus signs", {{7, {"++++"}}}, platform::errInputPastEnd},
        {"ends after the output choice", {{31, {}}, {32, {}}, {33, {}}, {34, {}}, {35, {}}, {36, {}}, {37, {}}},
         platform::errInputPastEnd},
        {"resolution beyond 16 bits", {{8, {" 40000 'steps per cm"}}}, platform::errOverflow},
        {"option beyond 16 bits", {{32, {"-32769 ' overlap  ="}}}, platform::errOverflow},
        {"output choice no entry has", {{30, {" 3 ' diskplot  ="}}}, platform::errInvalidPropertyValue},
        {"plotter number 0", {{1, {" 0"}}}, platform::errInvalidPropertyValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qmtest::resetAllModules();
        startup::languageTexts.assign(881, std::string());
        copyPlotterFixture("setup-panelform.ini", "qlosetu4.ini", c.edits);
        try {
            plot::readPlotterSetupFile(4);
            // Reached only if the reader did not throw. The failure is noted and the loop goes on
            // to the next case.
            ADD_FAILURE() << "no error";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error);
            // The message must carry the file's name, since a set-up can come from several files.
            EXPECT_NE(std::string(e.what()).find("qlosetu4.ini"), std::string::npos) << e.what();
        }
    }
    try {
        // The cases above wrote only qlosetu4.ini, so the active set-up does not exist here.
        plot::readPlotterSetupFile(-1);
        ADD_FAILURE() << "no error for a missing set-up";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), platform::errFileNotFound);
        EXPECT_NE(std::string(e.what()).find("qlosetup.ini"), std::string::npos);
    }
}

// ---- Save

TEST_F(PlotterSetup, SavingASavedSetupUnchangedGivesTheSameBytes) {
    copyPlotterFixture("setup-savedform.ini", "qlosetu2.ini");
    // The active set-up and the numbered one start out the same. The active file is read, but a
    // save goes through the numbered file, 2 here, and then both must still match.
    std::filesystem::copy_file("qlosetu2.ini", "qlosetup.ini");
    const std::string before = fileBytes("qlosetu2.ini");
    plot::readPlotterSetupFile(-1);
    plot::bewaarbutton_Click();
    EXPECT_EQ(fileBytes("qlosetu2.ini"), before);
    EXPECT_EQ(fileBytes("qlosetup.ini"), before);
    EXPECT_TRUE(platform::shownMessages.empty());

    // The save button's captions in order: three strokes, then 5 to 14 strokes with 4 left out,
    // then the resting text, 12 in all.
    std::vector<std::string> captions = {"III"};
    for (int n = 5; n <= 14; ++n) captions.push_back(std::string(static_cast<size_t>(n), 'I'));
    captions.push_back("Save settings");
    EXPECT_EQ(plot::bewaarbuttonCaptions, captions);
    EXPECT_EQ(plot::bewaarbutton.caption, "Save settings");
}

TEST_F(PlotterSetup, SaveRewritesThePanelFormWithBareValuesThatReadTheSame) {
    copyPlotterFixture("setup-panelform.ini", "qlosetu1.ini");
    plot::readPlotterSetupFile(1);
    // Only these two values change, so all other differences in the saved file come from its form.
    plot::panelSizeY = 52000.5f;
    plot::velo = 7;
    plot::bewaarbutton_Click();

    const std::vector<std::string> lines = platform::readTextLines("qlosetu1.ini");
    ASSERT_EQ(lines.size(), 38u);
    // Lines 1 to 8 (up to the resolution) come back with their comments.
    const std::vector<std::string> panelForm = platform::readTextLines(qmtest::plotterFixture("setup-panelform.ini"));
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
              std::vector<std::string>(panelForm.begin(), panelForm.begin() + 8));
    EXPECT_EQ(lines[8], " 40000");
    EXPECT_EQ(lines[9], " 52000.5");
    EXPECT_EQ(lines[12], "SP0;");
    EXPECT_EQ(lines[23], "ABSOLUTE");
    // The options keep their name after the apostrophe, unlike the bare values above.
    EXPECT_EQ(lines[25], " 5' skipplot%=");
    EXPECT_EQ(lines[34], " 7' velo%     =");
    EXPECT_EQ(lines[36], " 0'knifepres =");
    EXPECT_EQ(lines[37], std::string(42, ' '));
    // There was no active set-up before this save, so saving also creates it.
    EXPECT_EQ(fileBytes("qlosetup.ini"), fileBytes("qlosetu1.ini"));

    // Clears the values in memory, so that what is checked next can only have come from the file.
    plot::resetPlotterSetup();
    plot::readPlotterSetupFile(1);
    EXPECT_EQ(plot::panelSizeX, 40000.0f);
    EXPECT_EQ(plot::panelSizeY, 52000.5f);
    EXPECT_EQ(plot::plotterInitBlock, "IN;VS20;");
    EXPECT_EQ(plot::plotterPort, "COM2:9600,N,8,1,XonXoff");
    EXPECT_EQ(plot::velo, 7);
}

TEST_F(PlotterSetup, SaveWithoutAPlotterNumberWritesNothing) {
    copyPlotterFixture("setup-panelform.ini", "qlosetup.ini");
    const std::string active = fileBytes("qlosetup.ini");
    // No entry is selected. Index -1 stands for number 0, hence the check that no qlosetu0.ini
    // appears.
    plot::plotnum.listIndex = -1;
    plot::bewaarbutton_Click();
    EXPECT_FALSE(std::filesystem::exists("qlosetu0.ini"));
    EXPECT_EQ(fileBytes("qlosetup.ini"), active);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    // The refusal gives one message and one beep.
    EXPECT_EQ(platform::beepCount, 1);
    EXPECT_EQ(plot::bewaarbutton.caption, "Save settings");
}

TEST_F(PlotterSetup, SaveOfABrokenOrMissingNumberedSetupIsReportedAndChangesNothing) {
    copyPlotterFixture("setup-panelform.ini", "qlosetup.ini");
    plot::readPlotterSetupFile(-1);
    const std::string active = fileBytes("qlosetup.ini");

    plot::bewaarbutton_Click(); // qlosetu1.ini does not exist
    EXPECT_FALSE(std::filesystem::exists("qlosetu1.ini"));

    // Now the numbered file exists but cannot be read to its end. Its old contents are needed for
    // the rewrite, so the save has to fail before either file is touched.
    copyPlotterFixture("setup-panelform.ini", "qlosetu1.ini", {{7, {"++++"}}});
    const std::string broken = fileBytes("qlosetu1.ini");
    plot::bewaarbutton_Click();
    EXPECT_EQ(fileBytes("qlosetu1.ini"), broken);
    EXPECT_EQ(fileBytes("qlosetup.ini"), active);
    // One message for each of the two attempts; the second, at index 1, names the broken file.
    ASSERT_EQ(platform::shownMessages.size(), 2u);
    EXPECT_NE(platform::shownMessages[1].text.find("qlosetu1.ini"), std::string::npos);
    EXPECT_EQ(plot::bewaarbutton.caption, "Save settings");
}

TEST(SplitAtComma, SplitsAtTheFirstCommaOrLeavesRestAlone) {
    struct Case {
        const char* text;
        // What rest holds before the call, since without a comma it must come back unchanged:
        // "kept" stays "kept".
        const char* restBefore;
        const char* head;
        const char* rest;
    };
    // A comma at the very end gives an empty rest, and blanks around the parts are not trimmed.
    for (const Case& c : {Case{"0,0,40000,61000", "x", "0", "0,40000,61000"}, Case{"61000", "61000", "61000", "61000"},
                          Case{"61000", "kept", "61000", "kept"}, Case{"12,", "x", "12", ""},
                          Case{" 1 , 2", "x", " 1 ", " 2"}}) {
        // The question mark would remain if head were not set, and it has to be set with or
        // without a comma.
        std::string head = "?", rest = c.restBefore;
        plot::splitAtComma(c.text, head, rest);
        EXPECT_EQ(head, c.head) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
    // A four-number reply split four times in a row gives its numbers, the last as both parts.
    std::string reply = "0,0,40000,61000", head;
    std::vector<std::string> numbers;
    for (int i = 0; i < 4; ++i) {
        // The same string is both the text and the rest, so the splitter must not lose its input
        // when it writes the result. The reply shrinks to "0,40000,61000", "40000,61000" and
        // "61000"; the fourth call finds no comma, so head takes "61000" and the reply keeps it.
        plot::splitAtComma(reply, head, reply);
        numbers.push_back(head);
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"0", "0", "40000", "61000"}));
    EXPECT_EQ(reply, "61000");
}

} // namespace
