// What a click on a menu item, a submenu item, a recent file, a tool button or a label of the
// top bar's text strip does: run a command (recording, for menu items, where it came from) or
// change the canvas's drawing tool.
#pragma once

#include "shared/mainwindowstate.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace commands {

// Where the last menu command came from: 20 x the menu's place on the menu bar + the item's
// position, a submenu item's command number, or 1010 + the position of a recent file; 0 before
// the first menu click.
extern int16_t lastMenuPosition;
// The caption of that item as it stood at the click; "recent file" for a recent file, or
// "ShortCut command " and the key when a one-key short-cut started the command.
extern std::string lastMenuCaption;

void resetMenuItems();

// The nine menus of the menu bar, left to right: title, items, the first slot of their commands
// in menuSlotCommands, and the first menu position (20 x the place on the bar).
struct MenuBarMenu {
    MenuControl* title;
    std::vector<MenuControl>* items;
    int16_t slotBase;
    int16_t positionBase;
};
const std::array<MenuBarMenu, 9>& menuBar();

// The seven submenus: their items, the menu item that opens them, and the command of item 0
// (item i runs base + 1000 x i; recent files 1010 + i).
struct Submenu {
    std::vector<MenuControl>* items;
    std::vector<MenuControl>* parentMenu;
    int16_t parentItem;
    int16_t commandBase;
};
const std::array<Submenu, 7>& submenus();

// Hides the items that nothing stands behind, so the menus offer only what the program does: a
// menu-bar item whose slot holds no command (0) or a number the command table has no entry for,
// a submenu item whose command the table lacks, and an item that opens a submenu of which no
// item is shown. Separators and recent files stay as they are. Run once the menu file is loaded.
void hideItemsWithoutCommand();

// A click on item index of a menu-bar menu's items or of a submenu's items.
void mainMenuItem_Click(const std::vector<MenuControl>& items, int16_t index);
void submenuItem_Click(const std::vector<MenuControl>& items, int16_t index);

// A click on a tool picture: Picture0 .. Picture8, Picture50 .. Picture58, Picture101 ..
// Picture111 by their number; the text strip's label i acts as Picture i.
void Picture_Click(int16_t picture);
void xtooltextlabel_Click(int16_t index);

} // namespace commands
