// Font substitution on real fonts under the tests' own font configuration: the name rules, the
// match against the installed styles, the kept and the run's answers with their file, the
// substitution dialog answered by its handlers, and the list of substitutions.
#include "files/newdrawing.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "store/defaulttextline.h"
#include "store/textlines.h"
#include "support/filesizelimit.h"
#include "support/fontconfiguration.h"
#include "support/testenv.h"
#include "text/fontsubstituteform.h"
#include "text/fontsubstitution.h"
#include "text/fontsubstlistform.h"
#include "text/fontsubstformwindow.h"
#include "text/fontviewform.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using qmtest::TestFace;
using text::FontSubstitution;
namespace dialog = text::fontsubstituteform;
namespace listform = text::fontsubstlistform;

class FontSubstitutionTest : public qmtest::QmTest {
protected:
    // The base SetUp runs first because the font configuration is built in the test directory dir
    // that it provides.
    void SetUp() override {
        QmTest::SetUp();
        fonts = std::make_unique<qmtest::TestFontConfiguration>(dir);
        // 881 entries make 0 to 880 valid indexes; those not set below stay empty texts.
        startup::languageTexts.assign(881, std::string());
        startup::languageTexts[551] = "Font substitution";
        startup::languageTexts[572] = "Delete";
        startup::languageTexts[418] = "OK";
        // The position checks build on these numbers: the dialog is expected 1000 to the right of
        // and below this corner, and the list of substitutions is placed against the right edge at
        // 2000 + 15000.
        commands::mainWindowLeft = 2000;
        commands::mainWindowTop = 1000;
        commands::mainWindowWidth = 15000;
        // Any showing of the dialog fails the test unless the test answers it.
        dialog::hooks.waitStep = [this] {
            // Counts wait steps. An answer that closes the dialog in its first step makes this the
            // number of times the dialog was shown, which is how the tests read it.
            ++asked;
            if (answer) answer();
            else dialog::anuleerbutton_Click();
        };
    }

    // Weight is 700 whatever the style says, so a test reading 700 back for "Book" knows it came
    // from the stored entry. The normalised name is derived by the program's own rule, as lookups
    // compare it.
    static FontSubstitution entry(const std::string& name, const std::string& family, const std::string& style) {
        FontSubstitution e;
        e.requestedName = name;
        e.normalisedName = text::normaliseFontName(name);
        e.family = family;
        e.style = style;
        e.weight = 700;
        e.found = 0;
        return e;
    }

    // Asks for the name and gives the answer back.
    FontSubstitution substitute(const std::string& name) {
        // The call gets its own copy, and the check below holds it to leaving the name unchanged.
        // The result is copied out of the global choice, so a later request cannot alter what a
        // test already holds.
        std::string asked_for = name;
        text::substituteFont(asked_for);
        EXPECT_EQ(asked_for, name);
        return text::currentFontChoice;
    }

    // The dialog's answer: the family row named, then the style row, kept or not.
    void answerWith(const std::string& family, int16_t styleRow, bool keep) {
        // Captures by value, because the function runs later, inside substitute(), when the
        // arguments of answerWith are gone. The family must be selected before the style, since a
        // style row counts within the chosen family's styles: row 2 is Bold for Liberation Sans. A
        // family that is not listed fails the assertion and leaves the dialog unanswered in that
        // step.
        answer = [=] {
            const auto& items = dialog::fontequlist.items;
            const auto it = std::find(items.begin(), items.end(), family);
            ASSERT_NE(it, items.end()) << family;
            dialog::selectFamilyRow(static_cast<int16_t>(it - items.begin()));
            dialog::selectStyleRow(styleRow);
            dialog::setSaveChecked(keep);
            dialog::okbutton_Click();
        };
    }

    // Held by pointer so that a test can swap the configuration midway; the new one is constructed
    // before the old one is destroyed.
    std::unique_ptr<qmtest::TestFontConfiguration> fonts;
    // Run by the wait hook while the dialog is open; when empty, the hook presses Cancel instead.
    std::function<void()> answer;
    int asked = 0;
};

#define NEED_FACES(...) QM_NEED_FACES(*fonts, __VA_ARGS__)

// The stem ends at the first blank or hyphen, so "Times New-Roman" gives "Times" and a leading
// hyphen gives an empty stem. The normalised form drops blanks and hyphens and also a capital A at
// the end: "FuturaA" becomes "Futura", while "Futuraa" stays whole.
TEST_F(FontSubstitutionTest, NamesGiveTheirStemAndNormalisedForm) {
    struct Case { const char* name; const char* stem; const char* normalised; };
    // Naming the type in the first element lets the compiler deduce the list's element type, so
    // the others can be plain braces.
    for (const Case c : {Case{"Arial-BoldMT", "Arial", "ArialBoldMT"}, {"Helvetica Bold", "Helvetica", "HelveticaBold"},
                         {"FuturaA", "FuturaA", "Futura"}, {"Futuraa", "Futuraa", "Futuraa"},
                         {"-Oblique", "", "Oblique"}, {"Times New-Roman", "Times", "TimesNewRoman"}}) {
        EXPECT_EQ(text::substitutionStem(c.name), c.stem) << c.name;
        EXPECT_EQ(text::normaliseFontName(c.name), c.normalised) << c.name;
    }
}

// "DejaVuSans-Bold" normalises to "DejaVuSansBold", which is also the face "DejaVu Sans" and the
// style "Bold" joined without blanks. An italic match is stored as 255, not 1.
TEST_F(FontSubstitutionTest, InstalledStylesMatchByFullNameOrFaceAndStyleWithoutAsking) {
    NEED_FACES(TestFace::dejaVuSansBold, TestFace::liberationSans, TestFace::nimbusSans);
    struct Case { const char* name; const char* family; const char* style; int weight; int italic; };
    for (const Case c : {Case{"DejaVuSans-Bold", "DejaVu Sans", "Bold", 700, 0},
                         {"LiberationSans-BoldItalic", "Liberation Sans", "Bold Italic", 700, 255},
                         {"NimbusSans-Regular", "Nimbus Sans", "Regular", 400, 0}}) {
        const FontSubstitution got = substitute(c.name);
        EXPECT_EQ(got.family, c.family) << c.name;
        EXPECT_EQ(got.style, c.style) << c.name;
        EXPECT_EQ(got.weight, c.weight) << c.name;
        EXPECT_EQ(got.italic, c.italic) << c.name;
        EXPECT_EQ(got.found, 1) << c.name;
        EXPECT_EQ(got.requestedName, c.name);
    }
    // A match among the installed styles leaves no trace: it is neither added to the run's answers
    // nor written to the file.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(text::sessionFontSubstitutions.empty());
    EXPECT_FALSE(platform::fileExists(text::fontSubstitutionFile));

    // Face and style are joined without their blanks; the full name is tried first.
    text::currentFontChoice = FontSubstitution();
    // The callback is fed a style by hand, so the check does not depend on that face being
    // installed. The full name would give "TimesNewRomanFett", which differs from the wanted name,
    // so only face plus style, "TimesNewRomanBold", can match.
    text::currentFontChoice.normalisedName = "TimesNewRomanBold";
    text::fontviewform::chosenStyleKey = "****";
    platform::FontStyleInfo times;
    times.face = "Times New Roman";
    times.style = "Bold";
    times.fullName = "Times New Roman Fett";
    times.weight = 700;
    dialog::substituteFontEnumProc(times, 2);
    EXPECT_EQ(text::currentFontChoice.family, "Times New Roman");
    EXPECT_EQ(text::currentFontChoice.found, 1);
    // The flag is still 1 from the match above and must be cleared first. "TimesNewRomanRegular"
    // then matches neither way, and the callback has to leave it at 0.
    text::currentFontChoice.found = 0;
    times.style = "Regular";
    dialog::substituteFontEnumProc(times, 2);
    EXPECT_EQ(text::currentFontChoice.found, 0);
}

// Follows two answers, one kept and one not, through repeated requests, then through a new drawing
// with the substitution state reset. The count in asked tells a remembered answer from one that
// had to be asked for.
TEST_F(FontSubstitutionTest, KeptAnswersOutliveARestartAndTheRunsAnswersANewDrawing) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    ASSERT_FALSE(platform::fileExists(text::fontSubstitutionFile));
    text::loadSubstitutionList(); // a missing file: no entries
    EXPECT_TRUE(text::fontSubstitutions.empty());

    answerWith("Liberation Sans", 2, true); // Regular, Italic, Bold, Bold Italic
    FontSubstitution got = substitute("Helvetica-Bold");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(got.family, "Liberation Sans");
    EXPECT_EQ(got.style, "Bold");
    EXPECT_EQ(got.weight, 700);
    EXPECT_EQ(got.requestedName, "Helvetica-Bold");
    EXPECT_EQ(got.normalisedName, "HelveticaBold");
    ASSERT_TRUE(platform::fileExists(text::fontSubstitutionFile));
    // The 61 bytes are 14 for "Helvetica-Bold", 13 for "HelveticaBold", 15 for "Liberation Sans",
    // 4 for "Bold", and 15 that a record takes besides the characters of its strings.
    EXPECT_EQ(platform::readWholeFile(text::fontSubstitutionFile).size(), 15u + 14 + 13 + 15 + 4);
    EXPECT_TRUE(commands::mainWindowEnabled);

    answerWith("DejaVu Sans", 0, false);
    got = substitute("Courier");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(got.family, "DejaVu Sans");
    ASSERT_EQ(text::sessionFontSubstitutions.size(), 1u);

    // From here a showing would be cancelled and counted, so an unchanged count of 2 proves that
    // both answers came from memory.
    answer = nullptr;
    EXPECT_EQ(substitute("Courier").family, "DejaVu Sans");
    EXPECT_EQ(substitute("Helvetica-Bold").style, "Bold");
    EXPECT_EQ(asked, 2);

    // A new drawing and a restart: the kept answer is read back from the file, the other is gone.
    store::newDrawing(0);
    text::resetFontSubstitution();
    EXPECT_EQ(substitute("Helvetica-Bold").family, "Liberation Sans");
    EXPECT_EQ(asked, 2);
    substitute("Courier");
    EXPECT_EQ(asked, 3); // asked again, and Cancelled
    // Cancel yields a font for this request but is not remembered as an answer.
    EXPECT_TRUE(text::sessionFontSubstitutions.empty());
}

TEST_F(FontSubstitutionTest, TheFileTakesTheFirstAnswerAndTheFirstEqualEntryWins) {
    NEED_FACES(TestFace::dejaVuSans);
    // An existing but empty file must load as no entries, just like a missing one, and still
    // accept the first kept answer.
    writeFile(text::fontSubstitutionFile, "");
    text::loadSubstitutionList();
    EXPECT_TRUE(text::fontSubstitutions.empty());
    answerWith("DejaVu Sans", 0, true);
    substitute("Gill");
    const std::string bytes = platform::readWholeFile(text::fontSubstitutionFile);
    // The file has no header or trailer: with one entry it equals that entry's packed bytes.
    EXPECT_EQ(bytes, text::packFontSubstitution(text::fontSubstitutions.at(0)));
    // A string is stored as a two-byte length, low byte first, then its characters. The explicit
    // count of 6 is needed because the literal contains a NUL and would otherwise end after its
    // first byte.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\4\0Gill", 6));

    // Two entries for one name: the first wins; "gill" is another name.
    text::writeSubstitutionList({entry("gill", "X", "a"), entry("Gill", "First", "b"), entry("Gill", "Second", "c")});
    // With the list in memory emptied, the answer can only come from the file just written. If
    // case were ignored, "gill" would match first and give the family "X".
    text::fontSubstitutions.clear();
    answer = nullptr;
    EXPECT_EQ(substitute("Gill").family, "First");
    EXPECT_EQ(asked, 1);
}

// Reading stops at the first record that is not complete and keeps those before it. A record of 15
// zero bytes, whose strings are all empty, gives no entry either.
TEST_F(FontSubstitutionTest, ShortAndOverlongRecordsEndTheListWithoutReadingPastTheFile) {
    const std::string one = text::packFontSubstitution(entry("Futura", "DejaVu Sans", "Book"));
    const std::string two = text::packFontSubstitution(entry("Optima", "DejaVu Sans", "Bold"));
    struct Case { std::string bytes; size_t entries; };
    std::string longLength = two;
    longLength[0] = '\x7F'; // the first name runs past the file's end
    // The second record is 42 bytes: 15 + 6 + 6 + 11 + 4. Cut by one byte, reduced to half a
    // length field, or given a first length of 127, it is dropped while "Futura" before it stays.
    for (const Case& c : {Case{one + two, 2}, {one + two.substr(0, two.size() - 1), 1}, {one + two.substr(0, 1), 1},
                          {one + longLength, 1}, {std::string(15, '\0'), 0}, {std::string("\xFF\xFF", 2), 0}}) {
        const auto got = text::unpackFontSubstitutions(c.bytes);
        ASSERT_EQ(got.size(), c.entries) << c.bytes.size();
        if (!got.empty()) {
            EXPECT_EQ(got[0].requestedName, "Futura");
        }
    }
    // The weight comes back as 700 although the style is "Book", so it is read from the record and
    // not worked out from the style.
    const auto back = text::unpackFontSubstitutions(one);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].weight, 700);
    EXPECT_EQ(back[0].style, "Book");
}

TEST_F(FontSubstitutionTest, AFullDiskKeepsTheOldFileAndIsReported) {
    text::writeSubstitutionList({entry("Futura", "DejaVu Sans", "Book")});
    const std::string before = platform::readWholeFile(text::fontSubstitutionFile);
    // Each entry holds at least its 100-character name, so 200 of them need over 20000 bytes, far
    // beyond the limit of 1000 set below, while the one-entry file already written is well under
    // it.
    std::vector<FontSubstitution> many(200, entry(std::string(100, 'n'), "DejaVu Sans", "Book"));
    qmtest::FileSizeLimit limit;
    if (!limit.set(1000)) GTEST_SKIP() << "this machine does not let the test limit file sizes";
    EXPECT_FALSE(text::writeSubstitutionListReported(many));
    // Lifted before the checks, which read the file back and may have to report a failure.
    limit.release();
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("cannot be written"), std::string::npos);
    // The old list must survive byte for byte, so a writer that empties the file before writing
    // would fail here.
    EXPECT_EQ(platform::readWholeFile(text::fontSubstitutionFile), before);
}

TEST_F(FontSubstitutionTest, TheDialogPreselectsByTheLongestCommonBeginningOfTheFirstLettersRun) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    dialog::ensureLoaded();
    // A reference to the dialog's own list, so rowOf sees its current content. For a family that
    // is not listed, rowOf gives the list's size, one past the last row.
    const auto& items = dialog::fontequlist.items;
    auto rowOf = [&](const std::string& family) {
        return static_cast<int16_t>(std::find(items.begin(), items.end(), family) - items.begin());
    };
    ASSERT_LT(rowOf("Liberation Sans"), static_cast<int16_t>(items.size()));
    int16_t firstL = 0;
    // This loop has no bound of its own; it ends because the assertion above proved that
    // "Liberation Sans" is listed.
    while (items[static_cast<size_t>(firstL)][0] != 'L')
        ++firstL;
    // Case and blanks do not count in the comparison: "dejavusansXYZ" still leads to "DejaVu
    // Sans". "Lx" shares only its first letter with a family, which is too little to prefer one
    // within the run of L.
    EXPECT_EQ(dialog::preselectedFamily("LiberationSansXYZ"), rowOf("Liberation Sans"));
    EXPECT_EQ(dialog::preselectedFamily("dejavusansXYZ"), rowOf("DejaVu Sans"));
    EXPECT_EQ(dialog::preselectedFamily("Lx"), firstL); // no two characters shared: the run's first
    EXPECT_EQ(dialog::preselectedFamily("Zapf"), 0);    // no family with the letter

    // Shown for a name: the preselected family with its styles, the first one chosen.
    answer = [&] {
        EXPECT_TRUE(dialog::form.visible);
        EXPECT_FALSE(commands::mainWindowEnabled);
        EXPECT_EQ(dialog::gevraagdfontlabel.caption, "LiberationSansXYZ");
        EXPECT_EQ(dialog::Label5.caption, "LiberationSansXYZ");
        // The main window's corner from SetUp, 2000 and 1000, plus 1000 each way.
        EXPECT_EQ(dialog::form.left, 3000);
        EXPECT_EQ(dialog::form.top, 2000);
        EXPECT_EQ(dialog::fontequlist.listIndex, rowOf("Liberation Sans"));
        ASSERT_FALSE(dialog::fontstylelistbox.items.empty());
        EXPECT_EQ(dialog::fontstylelistbox.listIndex, 0);
        EXPECT_EQ(text::currentFontChoice.family, "Liberation Sans");
        EXPECT_EQ(text::currentFontChoice.style, dialog::fontstylelistbox.items[0]);

        // Without a selected family, OK must leave the dialog open, so the steps below go on in
        // the same showing.
        dialog::fontequlist.listIndex = -1;
        dialog::okbutton_Click(); // no family: nothing
        EXPECT_TRUE(dialog::form.visible);

        // Choosing a family also chooses its first style and updates the current choice and the
        // sample's font, without a separate click on a style.
        dialog::selectFamilyRow(rowOf("DejaVu Sans"));
        EXPECT_EQ(dialog::fontstylelistbox.listIndex, 0);
        EXPECT_EQ(text::currentFontChoice.family, "DejaVu Sans");
        EXPECT_EQ(dialog::label1Font.name, "DejaVu Sans");
        EXPECT_EQ(dialog::Label1.caption, "Quillomark");
        dialog::selectFamilyRow(rowOf("Liberation Sans"));
        // Bound to the live list, which now holds the styles of Liberation Sans; the row is
        // searched by name, so the check does not depend on the order of styles.
        const auto& styles = dialog::fontstylelistbox.items;
        dialog::selectStyleRow(static_cast<int16_t>(std::find(styles.begin(), styles.end(), "Bold Italic") - styles.begin()));
        EXPECT_EQ(dialog::label1Font.weight, 700);
        EXPECT_TRUE(dialog::label1Font.italic);
        dialog::okbutton_Click();
    };
    const FontSubstitution got = substitute("LiberationSansXYZ");
    EXPECT_EQ(got.style, "Bold Italic");
    EXPECT_EQ(got.italic, 255);
    EXPECT_FALSE(dialog::form.visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
}

// Walks down the fallbacks: the default text's family if installed, else the first family listed,
// and with no families at all the default text's own face name and weight.
TEST_F(FontSubstitutionTest, CancelTakesTheDefaultFamilyAndNoFamiliesSkipTheDialog) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    text::stringToFaceName(text::defaultTextLine, "Liberation Sans");
    FontSubstitution got = substitute("Zapf"); // answered by Cancel
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(got.family, "Liberation Sans");
    EXPECT_EQ(got.style, "Regular");
    // A cancelled request still ends with a usable font marked as found, though nothing is
    // remembered in the run's list or the file.
    EXPECT_EQ(got.found, 1);
    EXPECT_TRUE(text::sessionFontSubstitutions.empty());
    EXPECT_FALSE(platform::fileExists(text::fontSubstitutionFile));

    text::stringToFaceName(text::defaultTextLine, "Not Installed");
    // The same name opens the dialog a second time, because the first Cancel was not remembered;
    // this brings asked to 2.
    got = substitute("Zapf");
    EXPECT_EQ(got.family, dialog::fontequlist.items.at(0));

    // No families at all: the default text's font, no dialog.
    dialog::fontequlist.items.clear();
    // The dialog counts as loaded while its list is empty. The text dialog's list is emptied too,
    // and the new configuration has no faces, so none of the three offers a family.
    dialog::loaded = true;
    text::fontviewform::fontfamilielistbox.items.clear();
    fonts = std::make_unique<qmtest::TestFontConfiguration>(dir + "/none", std::vector<std::string>{});
    text::defaultTextLine.weight = 700;
    got = substitute("Zapf");
    // Still 2 after the third request: with nothing to choose from, the dialog was not shown.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(got.family, "Not Installed");
    EXPECT_EQ(got.weight, 700);
    EXPECT_TRUE(commands::mainWindowEnabled);
}

// With no one at the screen (scripted input, or message boxes answered without a screen) and no
// answer given, the dialog neither waits nor pumps: it takes Cancel's answer at once.
TEST_F(FontSubstitutionTest, WithNoOneAtTheScreenTheDialogTakesItsDefaultAtOnce) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    text::stringToFaceName(text::defaultTextLine, "Liberation Sans");
    // Removes the fixture's hook, so no test code answers and the dialog has to decide by itself
    // whether to wait.
    dialog::hooks.waitStep = nullptr;
    for (const bool scripted : {true, false}) {
        platform::scriptedInput = scripted;
        // Cleared in each round so that an answer left in the run's list cannot satisfy the
        // request before the dialog is reached.
        text::sessionFontSubstitutions.clear();
        // Compared with the count after the request: an equal number shows that no events were
        // pumped in between.
        const long pumps = platform::eventPumpCount;
        const FontSubstitution got = substitute("Zapf");
        EXPECT_EQ(platform::eventPumpCount, pumps) << scripted;
        EXPECT_EQ(got.family, "Liberation Sans") << scripted;
        EXPECT_FALSE(dialog::form.visible) << scripted;
        // Tells the default taken here from an answer given by OK, which the family alone could
        // not show.
        EXPECT_FALSE(dialog::answeredByChoice) << scripted;
        EXPECT_TRUE(text::sessionFontSubstitutions.empty()) << scripted;
        EXPECT_TRUE(commands::mainWindowEnabled) << scripted;
    }
}

TEST_F(FontSubstitutionTest, TheWindowShowsTheSampleInTheChosenStyleAndAnswersByItsButtons) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    // Must come before the request, since the answer looks for the dialog's real window and its
    // widgets by object name.
    text::installFontSubstitutionWindows();
    answer = [] {
        QWidget* window = text::fontsubstituteformWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        auto* families = window->findChild<QListWidget*>("fontequlist");
        auto* sample = window->findChild<QLabel*>("Label1");
        auto* keep = window->findChild<QCheckBox*>("savecheckbox");
        auto* ok = window->findChild<QPushButton*>("okbutton");
        // The pointers are used right after this; a failed assertion leaves only the answer
        // function, not the whole test.
        ASSERT_TRUE(families && sample && keep && ok);
        EXPECT_EQ(families->currentItem()->text().toStdString(), "Liberation Sans");
        dialog::selectStyleRow(2); // Bold, as a click on the row runs it
        // QFontInfo reports the font really used for drawing, not the one requested, so a silent
        // fallback to another family would show up here.
        QFontInfo shown(sample->font());
        EXPECT_EQ(shown.family().toStdString(), "Liberation Sans");
        EXPECT_TRUE(shown.bold());
        EXPECT_EQ(sample->text().toStdString(), "Quillomark");
        // Uses the real check box and button, so the path from a widget's click to the dialog's
        // handlers is covered; the single kept entry checked at the end depends on this click.
        keep->click();
        ok->click();
    };
    const FontSubstitution got = substitute("LiberationSansXYZ");
    EXPECT_EQ(got.style, "Bold");
    EXPECT_FALSE(text::fontsubstituteformWindow()->isVisible());
    EXPECT_EQ(text::fontSubstitutions.size(), 1u);
}

// The fill is two blanks for each character the name falls short of 35: 10 characters give 2 * 25
// = 50, 4 give 2 * 31 = 62, and 35 or more give none. The "temp: " mark comes on top and does not
// reduce the fill.
TEST_F(FontSubstitutionTest, ListLinesAlignTheirNames) {
    struct Case { std::string name; size_t blanks; };
    for (const Case& c : {Case{std::string(10, 'a'), 50}, {std::string(35, 'b'), 0}, {std::string(40, 'c'), 0}}) {
        const std::string line = listform::listLine(entry(c.name, "F", "S"), false);
        EXPECT_EQ(line, c.name + "*" + std::string(c.blanks, ' ') + " --- F , S");
    }
    EXPECT_EQ(listform::listLine(entry("Abcd", "Arial", "Bold"), false),
              "Abcd*" + std::string(62, ' ') + " --- Arial , Bold");
    EXPECT_EQ(listform::listLine(entry("Abcd", "Arial", "Bold"), true),
              "temp: Abcd*" + std::string(62, ' ') + " --- Arial , Bold");
}

TEST_F(FontSubstitutionTest, TheListDeletesKeptAnswersOnly) {
    // "Optima" is put both here and among the run's answers, so that deleting one can be told from
    // deleting the other.
    text::writeSubstitutionList({entry("Optima", "DejaVu Sans", "Bold"), entry(std::string(45, 'L'), "A", "B"),
                                 entry("Futura", "DejaVu Sans", "Book")});
    text::sessionFontSubstitutions.push_back(entry("Optima", "Liberation Sans", "Regular"));
    // Stands for the state in which the text dialog waits behind the list; closing the list has to
    // undo it, as checked at the end.
    text::fontviewform::form.enabled = false; // the text dialog opened it
    listform::show();
    EXPECT_EQ(listform::form.top, 2500);
    // The list's right edge lies 300 inside the main window's right edge at 17000.
    EXPECT_EQ(listform::form.left, 2000 + 15000 - listform::form.width - 300);
    EXPECT_EQ(listform::form.caption, "Font substitution");
    const auto& lines = listform::substlistbox.items;
    // Three kept entries and one of the run. The kept ones appear as Futura, the long name,
    // Optima, not in the file's order, so a line's number is not its index in the stored list.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 7), "Futura*");
    EXPECT_EQ(lines[3].substr(0, 12), "temp: Optima");
    EXPECT_FALSE(listform::deletebutton.enabled);
    listform::deletebutton_Click(); // nothing selected
    EXPECT_EQ(text::unpackFontSubstitutions(platform::readWholeFile(text::fontSubstitutionFile)).size(), 3u);

    // This line names "Optima" too, but the kept entry of that name must not be deleted through
    // it.
    listform::selectLine(3); // the run's answer: nothing changes
    EXPECT_TRUE(listform::deletebutton.enabled);
    listform::deletebutton_Click();
    EXPECT_EQ(text::fontSubstitutions.size(), 3u);
    EXPECT_EQ(text::sessionFontSubstitutions.size(), 1u);

    // Deleting by row number would remove Futura, which is at index 2 in the stored list; the
    // entry has to be found by the name before the asterisk.
    listform::selectLine(2); // "Optima*...": the kept one goes, from the file too
    listform::deletebutton_Click();
    ASSERT_EQ(text::fontSubstitutions.size(), 2u);
    EXPECT_EQ(text::fontSubstitutions[1].requestedName, "Futura");
    EXPECT_EQ(text::unpackFontSubstitutions(platform::readWholeFile(text::fontSubstitutionFile)).size(), 2u);
    // The list is rebuilt at once to two kept lines and one of the run. The selection is gone with
    // it, so the button is disabled until a line is chosen again.
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_FALSE(listform::deletebutton.enabled);

    listform::selectLine(1); // the 45-character name, no fill: its mark is still found
    listform::deletebutton_Click();
    ASSERT_EQ(text::fontSubstitutions.size(), 1u);
    EXPECT_EQ(text::fontSubstitutions[0].requestedName, "Futura");

    // Closing by this key also hands control back to the text dialog disabled above.
    listform::Form_KeyDown(27);
    EXPECT_FALSE(listform::visible);
    EXPECT_TRUE(text::fontviewform::form.enabled);
}

} // namespace
