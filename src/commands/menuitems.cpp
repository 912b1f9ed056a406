/*
 * Turns clicks into command numbers by table lookup. The click handlers find their menu or submenu
 * by the address of the item list they are given, work out the number, record where the click came
 * from and pass the number to runCommand. Main-menu numbers come from menuSlotCommands, which
 * loading the menu file fills; submenu numbers are calculated from a base. Tool pictures either
 * run a command or change editMode. A list or picture that is not known raises a subscript error.
 */
#include "commands/menuitems.h"

#include "commands/commandrunner.h"
#include "commands/debugbox.h"
#include "commands/dispatcher.h"
#include "commands/menufile.h"
#include "render/menustate.h"
#include "shared/windowsettings.h"
#include "render/selectionframe.h"
#include "platform/runtimeerror.h"

namespace commands {

int16_t lastMenuPosition = 0;
std::string lastMenuCaption;

void resetMenuItems() {
    lastMenuPosition = 0;
    lastMenuCaption.clear();
}

namespace {

// Also serves as the mark of the recent-file submenu, whose numbers rise by 1 instead of 1000 and
// whose items are left out of the hiding.
constexpr int16_t firstRecentFileCommand = 1010;

// Tool buttons of the top bar and the align group, and the commands they run.
struct ButtonCommand {
    int16_t picture;
    int16_t command;
};
// Picture_Click deals with pictures 0, 1 and 50 to 56 before it searches this table, so a row for
// one of those would have no effect.
constexpr ButtonCommand buttonCommands[] = {
    {2, 3},     {3, 98},    {4, 49},    {5, 13},    {6, 511},   {7, 11},    {8, 4},     {57, 2122},
    {58, 42},   {101, 401}, {102, 402}, {103, 403}, {105, 405}, {106, 406}, {107, 407}, {110, 410},
    {111, 411},
};

// Picture0 and Picture1 start nothing while the debug window shows: they probe pixels then.
void runUnlessDebugging(int16_t command) {
    if (!debugboxVisible) runCommand(command);
}

// The new mode is already in place when the selection is ended, and the mode display is updated
// last.
void chooseTool(int16_t mode, bool endSelection) {
    editMode = mode;
    if (endSelection) edit::endSelection();
    updatebewerkmode();
}

} // namespace

const std::array<MenuBarMenu, 9>& menuBar() {
    // The menu file has its sections in another order (figuurmenu is third here, seventh there),
    // so slotBase ties an item to its command, not the row order. Steps of 20 keep positions
    // distinct for up to 20 items a menu: item 3 of the third menu is 43.
    static const std::array<MenuBarMenu, 9> bar = {{
        {&filemenu, &filemenuitem, slotBaseFile, 0},
        {&schermmenu, &schermmenuItem, slotBaseScherm, 20},
        {&figuurmenu, &figuurmenuItem, slotBaseEditSelectie, 40},
        {&tekenmenu, &tekenmenuitem, slotBaseTekening, 60},
        {&editmenu, &editmenuItem, slotBaseEditPunten, 80},
        {&lijnmenu, &lijnmenuItem, slotBaseEditLijnen, 100},
        {&tekstmenu, &tekstmenuitem, slotBaseText, 120},
        {&Complexmenu, &ComplexmenuItem, slotBaseComplex, 140},
        {&Extramenu, &ExtramenuItem, slotBaseExtra, 160},
    }};
    return bar;
}

const std::array<Submenu, 7>& submenus() {
    // The third value is a fixed place in the parent menu, so the menu file must keep the opening
    // item at that place. With steps of 1000, item numbers above 30 would no longer fit in 16
    // bits.
    static const std::array<Submenu, 7> menus = {{
        {&recentfileitem, &filemenuitem, 12, firstRecentFileCommand},
        {&gridmenuItem, &schermmenuItem, 4, 2016},
        {&VolgordeMenuItem, &figuurmenuItem, 6, 2009},
        {&overlaymenuitem, &tekenmenuitem, 1, 2004},
        {&bitmapmenuitem, &tekenmenuitem, 2, 2008},
        {&optimizeMenuItem, &tekenmenuitem, 3, 2005},
        {&outlijnmenuItem, &lijnmenuItem, 2, 2007},
    }};
    return menus;
}

void hideItemsWithoutCommand() {
    // Submenu items come first, because the second pass decides on an opening item from the
    // visibility set here.
    for (const Submenu& s : submenus()) {
        if (s.commandBase == firstRecentFileCommand) continue;
        for (size_t i = 0; i < s.items->size(); ++i)
            (*s.items)[i].visible = findCommandEntry(static_cast<int16_t>(s.commandBase + 1000 * i)) != nullptr;
    }
    for (const MenuBarMenu& m : menuBar()) {
        for (size_t i = 0; i < m.items->size(); ++i) {
            MenuControl& item = (*m.items)[i];
            if (item.caption == "-") continue;
            const Submenu* opened = nullptr;
            for (const Submenu& s : submenus())
                if (s.parentMenu == m.items && static_cast<size_t>(s.parentItem) == i) opened = &s;
            if (opened != nullptr) {
                if (opened->commandBase == firstRecentFileCommand) continue;
                // Starting from false hides the opening item of an empty submenu too; its own slot
                // command is not consulted.
                item.visible = false;
                for (const MenuControl& sub : *opened->items) item.visible = item.visible || sub.visible;
                continue;
            }
            const int16_t command = menuSlotCommands.at(static_cast<size_t>(m.slotBase) + i);
            item.visible = command != 0 && findCommandEntry(command) != nullptr;
        }
    }
}

void mainMenuItem_Click(const std::vector<MenuControl>& items, int16_t index) {
    for (const MenuBarMenu& m : menuBar()) {
        // Compares addresses, not contents: callers must pass the menu's own list, since a copy
        // would match no row.
        if (m.items != &items) continue;
        const std::string caption = menuItemAt(items, index).caption;
        const int16_t command = menuSlotCommands.at(static_cast<size_t>(m.slotBase + index));
        // The record is written before the command starts, so the command can read its origin
        // while it runs.
        lastMenuPosition = static_cast<int16_t>(m.positionBase + index);
        lastMenuCaption = caption;
        runCommand(command);
        return;
    }
    platform::raiseError(platform::errSubscript);
}

void submenuItem_Click(const std::vector<MenuControl>& items, int16_t index) {
    for (const Submenu& s : submenus()) {
        if (s.items != &items) continue;
        const std::string caption = menuItemAt(items, index).caption;
        const bool recent = s.commandBase == firstRecentFileCommand;
        // Item 2 of the recent files gives 1012; item 2 of gridmenuItem gives 2016 + 2000 = 4016.
        const int16_t command = static_cast<int16_t>(recent ? s.commandBase + index : s.commandBase + 1000 * index);
        lastMenuPosition = command;
        lastMenuCaption = recent ? "recent file" : caption;
        runCommand(command);
        return;
    }
    platform::raiseError(platform::errSubscript);
}

void Picture_Click(int16_t picture) {
    if (picture == 0) return runUnlessDebugging(58);
    if (picture == 1) return runUnlessDebugging(1);
    if (picture == 50) return chooseTool(editSelect, false);
    // Pictures 51 to 56 give modes 1 to 6 and end the selection, whereas picture 50 keeps it.
    if (picture >= 51 && picture <= 56) return chooseTool(static_cast<int16_t>(picture - 50), true);
    for (const ButtonCommand& b : buttonCommands)
        if (b.picture == picture) return runCommand(b.command);
    platform::raiseError(platform::errSubscript);
}

void xtooltextlabel_Click(int16_t index) {
    if (index < 0 || index > 8) platform::raiseError(platform::errSubscript);
    Picture_Click(index);
}

} // namespace commands
