#include "commands/menufile.h"
#include "commands/unitchange.h"

#include "shared/mainwindowstate.h"
#include "shared/outfilelists.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/languagetexts.h"
#include "shared/units.h"

#include <vector>

namespace commands {

void resetMenuFile() {
    menuSlotCommands.fill(0);
    for (auto& row : commandNames)
        row = {std::string(), std::string()};
    for (auto& row : shortcutKeys)
        row = {0, 0};
    shortcutCount = 0;
    undoWord.clear();
    redoWord.clear();
}

namespace {

const char* const menuFileName = "qlomnu1.ini";
const std::string extraItemPadding(17, ' ');

// The file's nine sections in file order (not menu-bar order).
struct Section {
    MenuControl* title;
    std::vector<MenuControl>* items;
    int slotBase;
};

std::array<Section, 9> fileSections() {
    return {{{&filemenu, &filemenuitem, slotBaseFile},
             {&schermmenu, &schermmenuItem, slotBaseScherm},
             {&tekenmenu, &tekenmenuitem, slotBaseTekening},
             {&editmenu, &editmenuItem, slotBaseEditPunten},
             {&lijnmenu, &lijnmenuItem, slotBaseEditLijnen},
             {&tekstmenu, &tekstmenuitem, slotBaseText},
             {&figuurmenu, &figuurmenuItem, slotBaseEditSelectie},
             {&Complexmenu, &ComplexmenuItem, slotBaseComplex},
             {&Extramenu, &ExtramenuItem, slotBaseExtra}}};
}

constexpr int sectionEditPunten = 4, sectionEditLijnen = 5, sectionEditSelectie = 7, sectionExtra = 9;
constexpr size_t lastAppliedEditLijnenItem = 13;

// A line with "=" among its last ten characters ends a section (and names the next menu).
bool endsSection(const std::string& line) {
    const size_t from = line.size() > 10 ? line.size() - 10 : 0;
    return line.find('=', from) != std::string::npos;
}

// The title in a header line: its text before the first apostrophe; a header without one is
// an invalid argument (error 5).
std::string headerTitle(const std::string& line) {
    const auto p = line.find('\'');
    if (p == std::string::npos) platform::raiseError(platform::errInvalidCall);
    return line.substr(0, p);
}

// The eight blocks after the names-only lines, in file order: the submenu each fills, or none
// (block 3 fills the export-type list, block 5 only names commands).
std::array<std::vector<MenuControl>*, 8> blockTargets() {
    return {&overlaymenuitem, &optimizeMenuItem, nullptr,          &gridmenuItem,
            nullptr,          &bitmapmenuitem,   &outlijnmenuItem, &VolgordeMenuItem};
}
constexpr int exportTypeBlock = 3;

void fillExportOptionLists() {
    if (!files::outformaat.entries.empty()) files::outformaat.listIndex = 0;
    files::outresolubox.clear();
    for (int text : {678, 679, 680})
        files::outresolubox.entries.push_back(startup::languageText(text));
    files::outresolubox.listIndex = 0;
    files::outcompatbox.clear();
    files::outcompatbox.entries = {"simple EPS (corel 3-6,9, AI)", "EPS format (corel 7,8)"};
    files::outcompatbox.listIndex = 0;
    files::outkadercheck = 1;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

} // namespace

void parseMenuLine(std::string& line, int16_t& number) {
    const auto apostrophe = line.find('\'');
    if (apostrophe == std::string::npos) {
        line.clear();
        return;
    }
    const std::string caption = line.substr(0, apostrophe);
    number = vb::CInt(vb::val(line.substr(apostrophe + 1)));
    line = caption;

    if (number != 44 && caption.size() > 3) {
        // The name drops the short-cut column (or last word); a caption that ends in a blank
        // keeps everything. One without any blank has nothing left to name (error 5).
        std::string name = caption;
        while (!name.empty() && name.back() != ' ')
            name.pop_back();
        if (name.empty()) platform::raiseError(platform::errInvalidCall);
        if (name.front() == '*') name.erase(0, 1);
        name = startup::withoutTrailingBlanks(name) + ' ';
        if (number < 0 || number > lastNamedCommand) platform::raiseError(platform::errSubscript);
        auto& row = commandNames[static_cast<size_t>(number)];
        row[0] = name;
        row[1] = std::to_string(number);
        row[1].insert(row[1].begin(), ' ');
    }

    // The caption's last character is the short-cut key, unless it is a blank or a digit 1..9.
    const char c = caption.empty() ? '\0' : caption.back();
    if (c == ' ' || (c >= '1' && c <= '9')) return;
    if (shortcutCount >= lastShortcutRow) platform::raiseError(platform::errSubscript);
    ++shortcutCount;
    auto& row = shortcutKeys[static_cast<size_t>(shortcutCount)];
    row[1] = number;
    row[0] = caption.size() > 3 ? static_cast<int16_t>(static_cast<unsigned char>(c)) : int16_t{0};
}

void loadMenuFile() {
    // A load run again after a failure starts its short-cut rows afresh.
    shortcutCount = 0;
    platform::TextLineReader in(menuFileName);
    const auto sections = fileSections();

    sections[0].title->caption = headerTitle(in.next());
    for (int s = 1; s <= 9; ++s) {
        const Section& section = sections[static_cast<size_t>(s - 1)];
        size_t position = 0;
        for (;;) {
            std::string line = in.next();
            if (endsSection(line)) {
                if (s < 9) sections[static_cast<size_t>(s)].title->caption = headerTitle(line);
                break;
            }
            int16_t number = 0;
            parseMenuLine(line, number);
            if (number == 0) {
                // Edit Punten and Edit Lijnen keep a place for every line, so an item left out
                // keeps its design caption.
                if (s == sectionEditPunten || s == sectionEditLijnen) ++position;
                continue;
            }
            if (s == sectionEditLijnen && position > lastAppliedEditLijnenItem) {
                ++position;
                continue;
            }
            MenuControl& item = menuItemAt(*section.items, position);
            item.caption = startsWith(line, "----") ? "-" : line;
            menuSlotCommands[static_cast<size_t>(section.slotBase) + position] = number;
            ++position;
        }
        if (s == sectionEditSelectie) {
            undoWord = startup::withoutTrailingBlanks(menuItemAt(figuurmenuItem, 0).caption) + "  ";
            redoWord = startup::withoutTrailingBlanks(menuItemAt(figuurmenuItem, 1).caption) + "  ";
        }
        if (s == sectionExtra) menuItemAt(ExtramenuItem, 0).caption += extraItemPadding;
    }

    // Names and short-cuts of commands that no main-menu item carries.
    for (;;) {
        std::string line = in.next();
        if (startsWith(line, "****")) break;
        int16_t number = 0;
        parseMenuLine(line, number);
    }

    // Submenu blocks, each closed by a line beginning with "**". A file that ends after the
    // names, or goes on with anything else, leaves the submenus as they are.
    if (!in.atEnd() && startsWith(in.next(), "**")) {
        const auto targets = blockTargets();
        for (int b = 1; b <= 8; ++b) {
            if (b == exportTypeBlock) files::outformaat.clear();
            size_t position = 0;
            for (;;) {
                std::string line = in.next();
                if (startsWith(line, "**")) break;
                int16_t number = 0;
                parseMenuLine(line, number);
                const std::string caption = line.empty() ? std::string() : line.substr(1);
                if (b == exportTypeBlock) {
                    files::outformaat.entries.push_back(caption);
                } else if (auto* items = targets[static_cast<size_t>(b - 1)]) {
                    menuItemAt(*items, position).caption = caption;
                    ++position;
                }
            }
            if (b == exportTypeBlock) fillExportOptionLists();
        }
    }
    startup::refreshUnitCaptions();
}

} // namespace commands
