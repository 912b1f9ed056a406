#include "commands/commandrunner.h"

#include "commands/dispatcher.h"
#include "commands/exitprogram.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "shared/toolbarcontrols.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "files/backups.h"
#include "platform/clock.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "shared/systemvariables.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/textlines.h"
#include "text/strokefonts.h"

#include <vector>

namespace commands {

DispatchFunction dispatchFunction = &dispatchCommand;
int16_t commandDepth = 0;
int16_t commandAfterRunning = 0;

void resetCommandRunner() {
    dispatchFunction = &dispatchCommand;
    commandRunning = 0;
    lastCommand = 0;
    commandDepth = 0;
    commandAfterRunning = 0;
    menusLocked = 0;
    installCommandHooks();
}

void installCommandHooks() {
    commandHooks = {&runCommand, &enableMainMenus, &startup::exitProgram};
}

namespace {

constexpr int16_t firstHeldKeyCode = 200;
constexpr int16_t colourView = 10;
constexpr int16_t firstContentRow = 13;
// Rows of a figure box record counted back from the figure's start: its marker, and its fill
// colour in the y of the row two before the start.
constexpr int32_t boxMarkerBack = 5;
constexpr int32_t boxFillColourBack = 2;
// The x of the row five after a text block's marker holds its text-line number.
constexpr int32_t textIndexAhead = 5;

std::vector<MenuControl*> menuBar() {
    return {&filemenu, &schermmenu, &figuurmenu,  &tekenmenu, &editmenu,
            &lijnmenu, &tekstmenu,  &Complexmenu, &Extramenu};
}

void setMenusEnabled(bool on) {
    for (MenuControl* m : menuBar())
        m->enabled = on;
}

void setScrollingEnabled(bool on) {
    tekeningxScroll.enabled = tekeningyScroll.enabled = on;
    togglescrollsbutton.enabled = on;
}

// Rows outside the table hold nothing, so a figure start too near either end counts as no
// record rather than stopping the window from being given back.
const store::Row* rowIfAny(int32_t r) {
    if (r < 0 || static_cast<size_t>(r) >= store::drawingRows.size()) return nullptr;
    return &store::drawingRows[static_cast<size_t>(r)];
}

bool isTextBlockAt(int32_t r) {
    const store::Row* row = rowIfAny(r);
    return row != nullptr && row->x == static_cast<float>(store::textBlockCode);
}

// A selected figure counts as coloured when its figure box record has a fill colour, or when it
// is a text whose text line has a colour of its own.
bool hasOwnColour(int32_t start) {
    const store::Row* marker = rowIfAny(start - boxMarkerBack);
    const store::Row* fill = rowIfAny(start - boxFillColourBack);
    if (marker != nullptr && fill != nullptr && marker->x == static_cast<float>(store::figureBoxCode) &&
        fill->y > -1.0f)
        return true;
    const store::Row* index = rowIfAny(start + textIndexAhead);
    if (!isTextBlockAt(start) || index == nullptr) return false;
    const text::TextLineRecord* record = text::textLineNamedBy(index->x);
    return record != nullptr && record->colour > -1;
}

int32_t startRowOf(int32_t entry) {
    return vb::CLng(edit::selectionList[static_cast<size_t>(entry)].startRow);
}

void showPalette(bool selection) {
    fillframe.enabled = owncolorframe.enabled = selection;
    auto colour = [&](ColourBox& box) {
        box.control.backColour = selection ? box.fillColour : toolbarBackColour;
    };
    colour(filcolB[1]);
    colour(filcolB[2]);
    for (ColourBox& box : filcol)
        colour(box);
}

void setSelectionItems() {
    const bool selection = edit::selektet >= 1;
    for (size_t i = 6; i <= 14; ++i)
        figuurmenuItem.at(i).enabled = selection;
    if (!selection) return;

    ControlState& ownColourButton = toolPictures[8]; // Picture58
    const int32_t count = edit::aantalfiguren;
    if (render::viewMode == colourView) {
        bool coloured = false;
        for (int32_t j = 0; j < count && !coloured; ++j) {
            store::figStart = startRowOf(j);
            coloured = hasOwnColour(store::figStart);
        }
        VolgordeMenuItem.at(0).enabled = VolgordeMenuItem.at(1).enabled = coloured;
        ownColourButton.visible = true;
    } else {
        VolgordeMenuItem.at(0).enabled = VolgordeMenuItem.at(1).enabled = false;
        ownColourButton.visible = false;
    }

    VolgordeMenuItem.at(3).enabled = false;
    for (int32_t j = 0; j < count; ++j)
        if (!isTextBlockAt(startRowOf(j))) {
            VolgordeMenuItem.at(3).enabled = true;
            break;
        }

    if (count > 1) {
        for (int16_t n : {101, 102, 103, 105, 106, 107})
            alignPicture(n).visible = true;
        compilelabel.visible = false;
        uitlijnlabel.visible = true;
    }
    if (count > 2) alignPicture(110).visible = alignPicture(111).visible = true;
}

// Set by the backup writer when a due time would fall past the day: "at the next command".
bool dueTimeIsNextCommand() {
    return startup::nextBackupTime == 0;
}

// With the due time past the day the writer leaves 0, which would make every command of the
// day's last interval write a backup of its own. A backup tried within the current interval
// answers for all of them.
bool backupTriedThisInterval() {
    if (files::lastBackupStamp < 0) return false;
    const double since = files::clockStamp() - files::lastBackupStamp;
    return since >= 0 && since < static_cast<double>(startup::backupInterval);
}

// The automatic backup before a command: due when the clock has passed nextBackupTime, or lies
// more than an interval and 100 seconds below it (midnight has passed).
void automaticBackup() {
    if (startup::backupOn != 1) return;
    float clock = static_cast<float>(platform::secondsSinceMidnight());
    if (clock > static_cast<float>(startup::nextBackupTime) &&
        !(dueTimeIsNextCommand() && backupTriedThisInterval()))
        files::writeBackup();
    // A due time set late in the evening lies far above the clock after midnight.
    clock = static_cast<float>(platform::secondsSinceMidnight());
    const int64_t wrapped = static_cast<int64_t>(startup::nextBackupTime) - startup::backupInterval - 100;
    if (static_cast<double>(clock) < static_cast<double>(wrapped)) files::writeBackup();
}

} // namespace

void disableMainMenus() {
    setMenusEnabled(false);
    xtoolbar.enabled = ytoolbar.enabled = false;
    xtoolbartextframe.visible = false;
    setScrollingEnabled(false);

    for (ControlState& picture : topPictures)
        picture.visible = false;
    Shapepic3.visible = Shapepic4.visible = false;
    for (ControlState& picture : toolPictures)
        picture.visible = false;
    uitlijnlabel.visible = false;
    fillframe.visible = owncolorframe.visible = false;

    // Held keys and the nudge codes stay for the command; typed keys do not.
    if (lastKeyCode < firstHeldKeyCode) lastKeyCode = 0;
    lastKeyText.clear();
    commandRunning = -1;
    showMainWindowState();
}

void enableMainMenus() {
    if (menusLocked == 1) {
        commandRunning = 0;
        return;
    }
    setMenusEnabled(true);
    xtoolbartextframe.visible = true;
    setScrollingEnabled(true);
    xtoolbar.enabled = ytoolbar.enabled = true;

    for (size_t i : {0, 1, 2, 5, 6, 7, 8})
        topPictures[i].visible = true;
    Shapepic3.visible = Shapepic4.visible = true;
    for (size_t i = 0; i <= 7; ++i)
        toolPictures[i].visible = true;
    fillframe.visible = showLeftToolbar != 0;
    owncolorframe.visible = true;

    const bool content = store::MAXPOINTER >= firstContentRow || store::drawingHasContent();
    topPictures[3].visible = topPictures[4].visible = content;

    for (ControlState& picture : alignPictures)
        picture.visible = false;
    compilelabel.visible = true;
    uitlijnlabel.visible = false;

    showPalette(edit::selektet >= 1);
    setSelectionItems();

    lastKeyCode = 0;
    lastKeyText.clear();
    commandRunning = 0;
    showMainWindowState();
}

void runCommand(int16_t command) {
    // Counted down however the command is left, so one that failed cannot keep the window busy.
    struct Level {
        Level() { ++commandDepth; }
        ~Level() { --commandDepth; }
    };
    int16_t result = 0;
    {
        const Level level;
        disableMainMenus();
        if (command != 0) lastCommand = command;
        text::forgetStrokeFontFaults();
        showMessage(0, "");
        automaticBackup();
        dispatchFunction(command, result);
        refreshMenuState();
    }
    if (result == resultDialogOpen) {
        showMessage(0, "");
        showMainWindowState();
        return;
    }
    // A command started inside a running one leaves the window to the one it ran in: giving it
    // back would let the user start commands while the outer one still works on the drawing.
    if (commandDepth > 0) {
        showMainWindowState();
        return;
    }
    enableMainMenus();
    updateStatusBar();
    showMainWindowState();
    if (commandAfterRunning != 0) {
        const int16_t waiting = commandAfterRunning;
        commandAfterRunning = 0;
        runCommand(waiting);
    }
}

void runCommandWhenIdle(int16_t command) {
    if (commandRunning == 0) return runCommand(command);
    commandAfterRunning = command;
}

} // namespace commands
