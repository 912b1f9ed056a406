// The language choice of the start dialog: the list of the language files in the program folder
// (one pass of neighbour swaps, every file listed, nothing stale), and a choice copying the
// language's text, help and menu files onto the names the program reads.
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shared/choicelist.h"
#include "startup/languagechoice.h"
#include "startup/menustart.h"
#include "support/testenv.h"

#include <filesystem>

namespace {

using startup::talen;

// Exercises the language list against small files that each test writes. A test either hands names
// straight to fillLanguageList or opens the list with Taalbutton_Click, which reads the folder
// into talen.entries. choose() then selects an entry, and the results are read from the three
// copied files, the infobox caption, the shown messages and the dialog's controls.
class LanguageChoice : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        startup::menustartPauseTenths = 0;
        startup::menustartVisible = true;
    }
    // Opens the list and chooses the entry with this text.
    void choose(const std::string& code) {
        // The list is opened anew for each choice, so files written since the last opening count.
        // A failed ASSERT_NE leaves only this helper, and the calling test goes on.
        startup::Taalbutton_Click();
        const auto it = std::find(talen.entries.begin(), talen.entries.end(), code);
        ASSERT_NE(it, talen.entries.end()) << code;
        plot::selectListEntry(talen, static_cast<int16_t>(it - talen.entries.begin()));
    }
    std::string bytes(const std::string& name) { return platform::readWholeFile(name); }
    // The state wanted after a choice, a click without one and a failed copy alike: the reverse of
    // what opening the list sets.
    void expectResetDialog() {
        EXPECT_FALSE(talen.visible);
        EXPECT_FALSE(startup::infobox.visible);
        EXPECT_FALSE(startup::taalinfolabel.visible);
        EXPECT_TRUE(startup::startbutton.enabled);
        EXPECT_TRUE(startup::plotterbutton.enabled);
        EXPECT_TRUE(startup::Taalbutton.enabled);
    }
};

TEST_F(LanguageChoice, OnePassOfSwapsCarriesTheGreatestCodeToTheEnd) {
    // FR is swapped past EN and then past DE, which gives EN, DE, FR. A full sort would put DE
    // first.
    startup::fillLanguageList({"QLOTXTFR.ini", "QLOTXTEN.ini", "QLOTXTDE.ini"});
    EXPECT_EQ(talen.entries, (std::vector<std::string>{"EN", "DE", "FR"}));
}

TEST_F(LanguageChoice, TheListShowsEveryLanguageFileAndOnlyThose) {
    // The codes stand in ascending order. As one pass cannot sort just any order, the comparison
    // also rests on the order in which the folder is listed.
    const std::vector<std::string> codes = {"CZ", "DA", "DE", "EN", "ES", "FI", "FR", "IT", "NL", "NO", "PL", "SV"};
    for (const std::string& c : codes) writeFile("QLOTXT" + c + ".ini", c);
    // The name in use has "text" where the language files have "txt" and a code, so it must add no
    // entry.
    writeFile("qlotext.ini", "in use");
    startup::Taalbutton_Click();
    EXPECT_EQ(talen.entries, codes); // twelve: more than the old table of ten held
    EXPECT_TRUE(talen.visible);
    EXPECT_TRUE(startup::taalinfolabel.visible);
    EXPECT_FALSE(startup::startbutton.enabled);
    EXPECT_FALSE(startup::plotterbutton.enabled);
    EXPECT_FALSE(startup::Taalbutton.enabled);

    // Reopening must read the folder again: SV, the last of the twelve, has to be gone.
    std::filesystem::remove(dir + "/QLOTXTSV.ini");
    startup::cancelbutton_Click();
    startup::Taalbutton_Click();
    EXPECT_EQ(talen.entries, std::vector<std::string>(codes.begin(), codes.end() - 1));
}

TEST_F(LanguageChoice, AChoiceCopiesTheLanguagesFilesWhateverTheirCase) {
    // The entry keeps the case of the text file's name, "Nl", yet must also find the help file
    // ending in "NL" and the menu file ending in "nl".
    writeFile("qlotxtNl.ini", "nl texts");
    writeFile("QlOhLpNL.INI", "nl help");
    writeFile("qlomn1nl.ini", "nl menus");
    startup::Taalbutton_Click();
    EXPECT_EQ(talen.entries, (std::vector<std::string>{"Nl"}));
    choose("Nl");
    EXPECT_EQ(bytes("qlotext.ini"), "nl texts");
    EXPECT_EQ(bytes("qlohelp.ini"), "nl help");
    EXPECT_EQ(bytes("qlomnu1.ini"), "nl menus");
    EXPECT_EQ(startup::infobox.caption, "copy Nl language file\r\ncopy Nl HELP file\r\ncopy Nl menu file\r\n");
    expectResetDialog();
    EXPECT_TRUE(platform::shownMessages.empty());
}

TEST_F(LanguageChoice, ALanguageWithoutHelpGetsTheEnglishHelp) {
    writeFile("QLOTXTDE.ini", "de texts");
    writeFile("QLOMN1DE.ini", "de menus");
    // There is no QLOTXTEN.ini, so English is not in the list, but its help file still serves as
    // the fallback.
    writeFile("QLOHLPEN.ini", "en help");
    choose("DE");
    EXPECT_EQ(bytes("qlohelp.ini"), "en help");
    EXPECT_EQ(startup::infobox.caption, "copy DE language file\r\ncopy ENGLISH HELP file\r\ncopy DE menu file\r\n");
}

TEST_F(LanguageChoice, NoChoiceCopiesNothingAndAMissingFileIsReportedWithNothingCopied) {
    writeFile("QLOTXTFR.ini", "fr texts");
    writeFile("QLOHLPFR.ini", "fr help");
    writeFile("qlotext.ini", "en texts");
    startup::Taalbutton_Click();
    // choose() can select only an entry that exists, so the index is cleared by hand and the click
    // handler called directly.
    talen.listIndex = -1;
    startup::talen_Click(); // a click that leaves no entry chosen
    EXPECT_EQ(bytes("qlotext.ini"), "en texts");
    expectResetDialog();

    // The texts and the help are there, but neither may be copied: the missing menu file has to be
    // noticed before the first copy.
    choose("FR"); // its menu file is missing
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("QLOMN1FR.ini"), std::string::npos);
    EXPECT_EQ(bytes("qlotext.ini"), "en texts");
    EXPECT_FALSE(platform::fileExists("qlohelp.ini"));
    expectResetDialog();
}

} // namespace
