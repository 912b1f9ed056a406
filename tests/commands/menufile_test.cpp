#include "commands/dispatcher.h"
#include "commands/menufile.h"
#include "commands/menuitems.h"
#include "platform/dialogs.h"
#include "shared/mainwindowstate.h"
#include "shared/outfilelists.h"
#include "shared/systemvariables.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "shared/languagetexts.h"
#include "support/testenv.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using commands::commandNames;
using commands::menuSlotCommands;
using commands::shortcutCount;
using commands::shortcutKeys;

class MenuFile : public qmtest::QmTest {
  protected:
    // Puts a menu file in the test folder under the name the program reads.
    void useMenuFile(const std::string& path) { writeFile("qlomnu1.ini", platform::readWholeFile(path)); }
    void useFixture(const std::string& name) { useMenuFile(std::string(QM_FIXTURE_DIR) + "/menus/" + name); }

    // The run-time error the load stops with, or 0.
    int loadError() {
        try {
            commands::loadMenuFile();
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.description(), platform::errorDescription(e.number()));
            EXPECT_FALSE(e.description().empty());
            return e.number();
        }
        return 0;
    }

    std::vector<std::pair<int, int>> shortcutRows() {
        std::vector<std::pair<int, int>> rows;
        for (int r = 1; r <= shortcutCount; ++r)
            rows.emplace_back(shortcutKeys[r][0], shortcutKeys[r][1]);
        return rows;
    }
};

std::vector<std::string> captions(const std::vector<commands::MenuControl>& items) {
    std::vector<std::string> v;
    for (const auto& m : items)
        v.push_back(m.caption);
    return v;
}

// ---- The grammar, on one fixture that holds every edge case

TEST_F(MenuFile, ItemPositionsAdvanceOnlyOnNumbersExceptInThePointAndLineMenus) {
    useFixture("edgecases.ini");
    ASSERT_EQ(loadError(), 0);

    // File: a line without apostrophe and a number-0 line leave item 0 for the next line; a
    // dashes line with 44 is a separator; the rest keep design captions and empty slots.
    EXPECT_EQ(commands::filemenu.caption, "Bestand");
    EXPECT_EQ(commands::filemenuitem[0].caption, "New drawing          N");
    EXPECT_EQ(commands::filemenuitem[1].caption, "-");
    EXPECT_EQ(commands::filemenuitem[2].caption, "Open drawing ");
    EXPECT_EQ(commands::filemenuitem[3].caption, "Import");
    EXPECT_EQ(commands::filemenuitem[12].caption, "Recente files");
    const std::vector<int16_t> fileSlots(menuSlotCommands.begin(), menuSlotCommands.begin() + 20);
    std::vector<int16_t> expectedFileSlots(20, 0);
    expectedFileSlots[0] = 58;
    expectedFileSlots[1] = 44;
    expectedFileSlots[2] = 1;
    EXPECT_EQ(fileSlots, expectedFileSlots);

    // An empty section keeps every design caption; the header still names the menu. The load
    // ends by giving the drawing menu's first item (the measuring item) the unit's name.
    EXPECT_EQ(commands::schermmenu.caption, "Scherm");
    EXPECT_EQ(commands::schermmenuItem[0].caption, "normal");
    EXPECT_EQ(commands::tekenmenuitem[0].caption, "Rotate righcm.   U");
    EXPECT_EQ(menuSlotCommands[20], 7);

    // Edit Punten: the two lines without a number each keep one item with its design caption.
    EXPECT_EQ(commands::editmenu.caption, "Punten");
    EXPECT_EQ(captions(commands::editmenuItem)[0], "Edit points ");
    EXPECT_EQ(captions(commands::editmenuItem)[1], "breek");
    EXPECT_EQ(captions(commands::editmenuItem)[2], "combineer");
    EXPECT_EQ(captions(commands::editmenuItem)[3], "Break line ");
    EXPECT_EQ(std::vector<int16_t>(menuSlotCommands.begin() + 60, menuSlotCommands.begin() + 65),
              (std::vector<int16_t>{23, 0, 0, 24, 0}));

    // Edit Lijnen with 16 lines: items 0..13 and slots 80..93 set, the last two lines only name.
    EXPECT_EQ(commands::lijnmenuItem.size(), 14u);
    EXPECT_EQ(commands::lijnmenuItem[13].caption, "L13 ");
    EXPECT_EQ(menuSlotCommands[93], 213);
    EXPECT_EQ(menuSlotCommands[94], 0);
    EXPECT_EQ(menuSlotCommands[95], 0);
    EXPECT_EQ(commandNames[214][0], "Beyond the menu one ");
    EXPECT_EQ(commandNames[215][0], "Beyond the menu two ");

    // An item line with "=" among its last ten characters ends the section and names the next
    // menu; one with "=" further from its end is an item.
    EXPECT_EQ(commands::ComplexmenuItem[0].caption, "x=1 is far from the end of this line ");
    EXPECT_EQ(menuSlotCommands[120], 120);
    EXPECT_EQ(commands::Extramenu.caption, "Extras ");
}

TEST_F(MenuFile, NamesAndShortcutRows) {
    useFixture("edgecases.ini");
    ASSERT_EQ(loadError(), 0);

    struct Name {
        int number;
        const char* name;
    };
    const Name names[] = {
        {58, "New drawing "},          // short-cut column dropped
        {1, "Open drawing "},          // caption ending in a blank keeps everything
        {69, "Text size "},            // last word dropped
        {62, "Starred name "},         // "*" stripped
        {140, "Undo "},                // trailing blanks become one
        {220, "Second name for 220 "}, // the later duplicate wins
        {224, "Sum "},                 // 224.5 rounds to the even 224
        {226, "Round up "},            // 225.5 rounds to the even 226
        {231, "Overlay three "},       // submenu lines name the number written on them
        {235, "Names only line "},     // block 5 only names
        {240, "To the front "},
        {0, "Optimise one "}, // number-0 lines are named too, the last one wins
        {44, ""},             // separators are never named
        {210, "L10 "},        // four characters: named
        {200, ""},            // three characters: not named
        {222, ""},
    };
    for (const Name& n : names)
        EXPECT_EQ(commandNames[n.number][0], n.name) << n.number;
    EXPECT_EQ(commandNames[58][1], " 58");
    EXPECT_EQ(commandNames[0][1], " 0");

    // Rows in file order: the dash of a separator, "0" but never 1..9, lower case kept as
    // typed, and captions of three characters or fewer take a row with key 0.
    const std::vector<std::pair<int, int>> expected = {
        {'N', 58}, {'-', 44}, {'Y', 214}, {'Z', 215}, {'0', 71},  {'X', 62}, {'x', 221},
        {0, 222},  {0, 223},  {'+', 224}, {'~', 226}, {'Q', 231}, {'J', 235}};
    EXPECT_EQ(shortcutRows(), expected);
    EXPECT_EQ(shortcutKeys[0][0], 0);
    EXPECT_EQ(shortcutKeys[0][1], 0);
}

TEST_F(MenuFile, UndoWordsBackupPaddingSubmenusAndExportList) {
    writeFile("qlotext.ini", std::string(677, '\n') + "High\nMedium\nLow\n");
    startup::loadLanguageTable(1);
    useFixture("edgecases.ini");
    ASSERT_EQ(loadError(), 0);

    EXPECT_EQ(commands::undoWord, "Undo  ");
    EXPECT_EQ(commands::redoWord, "Redo  ");
    EXPECT_EQ(commands::ExtramenuItem[0].caption, "Backup " + std::string(17, ' '));

    // A block line without apostrophe takes the next item with an empty caption; the first
    // character of each line is dropped.
    EXPECT_EQ(
        captions(commands::overlaymenuitem),
        (std::vector<std::string>{"Overlay one ", "", "Overlay three     Q", "Combineer tek. en overlay",
                                  "Selectie naar overlay", "Lagen infromatie", "LAYERS menu >>"}));
    EXPECT_EQ(commands::optimizeMenuItem[0].caption, "Optimise one ");
    EXPECT_EQ(commands::gridmenuItem[0].caption, "Grid one ");
    EXPECT_EQ(commands::bitmapmenuitem[0].caption, "Bitmap one ");
    // The outline items show the outline distance and angle once the load has ended.
    EXPECT_EQ(commands::outlijnmenuItem[0].caption, "  2        mm.");
    EXPECT_EQ(captions(commands::VolgordeMenuItem),
              (std::vector<std::string>{"To the front ", "To the back ", "", "snijrichting omdraaien"}));

    EXPECT_EQ(files::outformaat.entries,
              (std::vector<std::string>{"*.qlo   Native drawing ", "*.dxf   DXF drawing "}));
    EXPECT_EQ(files::outformaat.listIndex, 0);
    EXPECT_EQ(files::outresolubox.entries, (std::vector<std::string>{"High", "Medium", "Low"}));
    EXPECT_EQ(files::outresolubox.listIndex, 0);
    EXPECT_EQ(files::outcompatbox.entries,
              (std::vector<std::string>{"simple EPS (corel 3-6,9, AI)", "EPS format (corel 7,8)"}));
    EXPECT_EQ(files::outcompatbox.listIndex, 0);
    EXPECT_EQ(files::outkadercheck, 1);
}

TEST_F(MenuFile, WithoutBlockMarkerAfterTheNamesTheSubmenusAndExportListStayAsTheyWere) {
    files::outformaat.entries = {"*.qlo earlier"};
    files::outformaat.listIndex = 0;
    useFixture("noblocks.ini");
    ASSERT_EQ(loadError(), 0);
    EXPECT_EQ(commandNames[230][0], "Named late ");
    EXPECT_EQ(commandNames[231][0], "");
    EXPECT_EQ(commands::overlaymenuitem[0].caption, "overlay ON /OFF");
    EXPECT_EQ(files::outformaat.entries, std::vector<std::string>{"*.qlo earlier"});
    EXPECT_EQ(files::outkadercheck, 0);
}

// ---- Defective files stop the load with a numbered error

TEST_F(MenuFile, DefectiveFixturesRaiseAndStayInsideTheTables) {
    struct Case {
        const char* fixture;
        int error;
    };
    const Case cases[] = {
        {nullptr, platform::errFileNotFound},
        {"ends-in-section8.ini", platform::errInputPastEnd},
        {"block-not-closed.ini", platform::errInputPastEnd},
        {"too-many-text-items.ini", platform::errSubscript},
        {"too-many-shortcuts.ini", platform::errSubscript},
    };
    for (const Case& c : cases) {
        qmtest::resetAllModules();
        std::filesystem::remove(dir + "/qlomnu1.ini");
        if (c.fixture) useFixture(c.fixture);
        EXPECT_EQ(loadError(), c.error) << (c.fixture ? c.fixture : "missing");
        EXPECT_LE(shortcutCount, commands::lastShortcutRow);
        EXPECT_EQ(commands::tekstmenuitem.size(), 5u);
    }
    // The sixth Text line was refused before it touched slot 165; the first five were set.
    useFixture("too-many-text-items.ini");
    qmtest::resetAllModules();
    EXPECT_EQ(loadError(), platform::errSubscript);
    EXPECT_EQ(menuSlotCommands[164], 164);
    EXPECT_EQ(menuSlotCommands[165], 0);
    EXPECT_EQ(commands::tekstmenuitem[4].caption, "T4 ");
    // The 101st short-cut row was refused: 100 rows stand.
    useFixture("too-many-shortcuts.ini");
    qmtest::resetAllModules();
    EXPECT_EQ(loadError(), platform::errSubscript);
    EXPECT_EQ(shortcutCount, 100);
    EXPECT_EQ(shortcutKeys[100][1], 101);
}

TEST_F(MenuFile, DefectiveLinesRaiseTheirErrors) {
    // A small valid file; each case replaces one of its lines.
    const std::vector<std::string> base = {
        "File'==",    "New '58",  "View'==",      "Drawing'==", "Points'==",
        "Lines'==",   "Text'==",  "Selection'==", "Undo '140",  "Redo '141",
        "Complex'==", "Extra'==", "Backup '77",   "End'==",     "****"};
    struct Case {
        size_t line;
        const char* text;
        int error;
    };
    const Case cases[] = {
        {1, "Toolong'58", platform::errInvalidCall}, // nameable caption without a blank
        {1, "Toolong'44", 0},                        // 44 is never named
        {1, "Toolong'0", platform::errInvalidCall},  // number 0 is named too
        {1, "Abc'300", 0},                           // three characters: no name needed
        {1, "New '281", platform::errSubscript},     // no name beyond 280
        {1, "New '-1", platform::errSubscript},
        {1, "New '40000", platform::errOverflow}, // beyond 16 bits
        {2, "View ==", platform::errInvalidCall}, // header without apostrophe
        {0, "File", platform::errInvalidCall},
        {13, "End of file ==", 0}, // the last section's end names nothing
    };
    for (const Case& c : cases) {
        qmtest::resetAllModules();
        std::vector<std::string> lines = base;
        lines[c.line] = c.text;
        platform::writeTextLines(dir + "/qlomnu1.ini", lines);
        EXPECT_EQ(loadError(), c.error) << c.text;
    }
    // A file that ends right after the names has no submenu blocks.
    qmtest::resetAllModules();
    platform::writeTextLines(dir + "/qlomnu1.ini", base);
    EXPECT_EQ(loadError(), 0);
    // One that ends before "****" has not ended its names.
    std::vector<std::string> shortFile(base.begin(), base.end() - 1);
    platform::writeTextLines(dir + "/qlomnu1.ini", shortFile);
    EXPECT_EQ(loadError(), platform::errInputPastEnd);
}

TEST_F(MenuFile, ParseLineLeavesTheNumberWithoutApostrophe) {
    std::string line = "no apostrophe";
    int16_t number = 7;
    commands::parseMenuLine(line, number);
    EXPECT_EQ(line, "");
    EXPECT_EQ(number, 7);
    EXPECT_EQ(shortcutCount, 0);
    line = "Digits after the number '12abc";
    commands::parseMenuLine(line, number);
    EXPECT_EQ(line, "Digits after the number ");
    EXPECT_EQ(number, 12);
    line = "No digits 'abc";
    commands::parseMenuLine(line, number);
    EXPECT_EQ(number, 0);
}

// ---- The shipped English menu file

// The extension the output-file dialog takes from a type row.
std::string rowExtension(const std::string& row) {
    const auto star = row.find('*');
    if (star == std::string::npos) return "";
    std::string ext = row.substr(star + 2);
    ext = ext.substr(0, ext.find(' '));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

TEST_F(MenuFile, ShippedEnglishFileLoadsCleanly) {
    useMenuFile(std::string(QM_SOURCE_DATA_DIR) + "/QLOMN1EN.ini");
    ASSERT_EQ(loadError(), 0);

    // Every command whose undo entry is named after it has a name.
    for (int c : {1, 2, 3, 19, 21, 43, 48, 53, 55, 62, 68, 71, 95, 108, 110, 112, 119, 240, 241})
        EXPECT_GT(commandNames[c][0].size(), 1u) << "command " << c;
    EXPECT_EQ(commands::undoWord, "Undo  ");
    EXPECT_EQ(commands::redoWord, "Redo  ");

    // Every item of every menu was given a caption and a command.
    struct Menu {
        const std::vector<commands::MenuControl>* items;
        int base;
        size_t filled;
    };
    const Menu menus[] = {{&commands::filemenuitem, 0, 13},     {&commands::schermmenuItem, 40, 16},
                          {&commands::tekenmenuitem, 20, 11},   {&commands::editmenuItem, 60, 14},
                          {&commands::lijnmenuItem, 80, 14},    {&commands::tekstmenuitem, 160, 5},
                          {&commands::figuurmenuItem, 100, 15}, {&commands::ComplexmenuItem, 120, 14},
                          {&commands::ExtramenuItem, 140, 13}};
    for (const Menu& m : menus)
        for (size_t i = 0; i < m.filled; ++i)
            EXPECT_NE(menuSlotCommands[m.base + i], 0) << "slot " << m.base + i;
    EXPECT_EQ(commands::tekenmenuitem[0].caption.substr(0, 11), "Measure in ");
    EXPECT_EQ(commands::ExtramenuItem[0].caption.substr(commands::ExtramenuItem[0].caption.size() - 17),
              std::string(17, ' '));
    EXPECT_GE(commands::ExtramenuItem[1].caption.size(), 10u);

    // Short-cut keys: usable (upper case), each key once, no digit 1..9.
    std::set<int> keys;
    for (int r = 1; r <= shortcutCount; ++r) {
        const int key = shortcutKeys[r][0];
        EXPECT_FALSE(key >= 'a' && key <= 'z') << "row " << r;
        EXPECT_FALSE(key >= '1' && key <= '9') << "row " << r;
        if (key == '-') continue;
        EXPECT_TRUE(keys.insert(key).second) << "key " << static_cast<char>(key) << " twice";
    }

    // One export row per type, in type order.
    std::vector<std::string> extensions;
    for (const auto& row : files::outformaat.entries)
        extensions.push_back(rowExtension(row));
    EXPECT_EQ(extensions, (std::vector<std::string>{"qlo", "eps", "ai", "dc2", "plt", "hpg", "dxf"}));

    // Every submenu item got an English caption.
    for (const auto* sub : {&commands::overlaymenuitem, &commands::optimizeMenuItem, &commands::gridmenuItem,
                            &commands::bitmapmenuitem, &commands::outlijnmenuItem})
        for (const auto& item : *sub)
            EXPECT_FALSE(item.caption.empty());
    EXPECT_EQ(captions(commands::VolgordeMenuItem)[0], "To the front ");
}

// The shipped menus offer only what the program does: every item shown runs a command the
// program has, or opens a submenu that shows one; the items nothing stands behind are not shown.
TEST_F(MenuFile, TheShippedMenusShowOnlyItemsWithACommandBehindThem) {
    useMenuFile(std::string(QM_SOURCE_DATA_DIR) + "/QLOMN1EN.ini");
    ASSERT_EQ(loadError(), 0);
    commands::hideItemsWithoutCommand();

    std::set<std::string> shown, hidden;
    for (const commands::MenuBarMenu& m : commands::menuBar())
        for (size_t i = 0; i < m.items->size(); ++i) {
            const commands::MenuControl& item = (*m.items)[i];
            if (item.caption == "-") continue;
            const std::string name = m.title->caption + " > " + startup::withoutTrailingBlanks(item.caption);
            (item.visible ? shown : hidden).insert(name.substr(0, name.find("  ")));
            bool opensShownItem = false;
            for (const commands::Submenu& s : commands::submenus())
                if (s.parentMenu == m.items && static_cast<size_t>(s.parentItem) == i)
                    for (const auto& sub : *s.items) opensShownItem = opensShownItem || sub.visible;
            const int16_t command = menuSlotCommands[static_cast<size_t>(m.slotBase) + i];
            if (item.visible) {
                EXPECT_TRUE(opensShownItem || commands::findCommandEntry(command) != nullptr) << name;
            }
        }
    for (const char* item : {"View > Cursor home", "View > Canvas colour", "View > Colours", "View > Grid",
                             "Drawing > Straighten", "Drawing > Remove paint", "Lines > Delete line",
                             "Lines > Window delete", "Lines > Window stretch", "Lines > Window copy",
                             "Lines > Window move", "Lines > Window deform", "Lines > Push", "Complex > Window shadow",
                             "Complex > Outline distance", "Complex > Round figures", "Extra > Print", "Extra > Help"})
        EXPECT_TRUE(hidden.count(item)) << item << " is shown";
    for (const char* item : {"File > Open", "View > Rulers", "Drawing > Optimise", "Drawing > Overlay",
                             "Lines > Outline settings", "Lines > Window cut", "Selection > Order",
                             "Complex > Outline", "Extra > Restore backup", "Extra > About"})
        EXPECT_TRUE(shown.count(item)) << item << " is not shown";
    // Submenu items go by their command: the grid's have none, the overlay's last two neither.
    for (const auto& item : commands::gridmenuItem) EXPECT_FALSE(item.visible) << item.caption;
    EXPECT_TRUE(commands::overlaymenuitem[1].visible);
    EXPECT_FALSE(commands::overlaymenuitem[5].visible);
    EXPECT_FALSE(commands::overlaymenuitem[6].visible);
    EXPECT_TRUE(commands::VolgordeMenuItem[3].visible);
}

TEST_F(MenuFile, AboutShowsTheProgramsNameAndVersion) {
    useMenuFile(std::string(QM_SOURCE_DATA_DIR) + "/QLOMN1EN.ini");
    ASSERT_EQ(loadError(), 0);
    int16_t about = 0;
    for (size_t i = 0; i < commands::ExtramenuItem.size(); ++i)
        if (commands::ExtramenuItem[i].caption.starts_with("About")) about = menuSlotCommands[140 + i];
    ASSERT_NE(about, 0);
    int16_t result = 0;
    commands::dispatchCommand(about, result);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text,
              "Quillomark\r\n" + startup::versionText + startup::versionDate + "\r\nfor Linux");
}

} // namespace
