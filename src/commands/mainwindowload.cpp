/*
 * Brings the main window to a usable state in one fixed sequence: measure and place, load texts
 * and settings, fill the controls, then lay out and fit. The steps hand results on through shared
 * state such as twipsPerPixel, so their order matters.
 */
#include "commands/mainwindowload.h"

#include "commands/commandrunner.h"
#include "commands/inputstate.h"
#include "commands/mainwindowlayout.h"
#include "commands/menufile.h"
#include "commands/palette.h"
#include "commands/toolbarcontrols.h"
#include "files/opendialog.h"
#include "files/recentfiles.h"
#include "plot/plotdialog.h"
#include "render/zoomfit.h"
#include "startup/languagetexts.h"
#include "startup/systemvariables.h"

namespace commands {

namespace {

// Where the window stands before any saved place: twips on the screen.
constexpr float firstLeft = 1500, firstTop = 1500, firstWidth = 9500, firstHeight = 7000;

// Reads the language table, so it must run after loadLanguageTable.
void giveFixedTips() {
    owncolorframe.toolTip = startup::languageText(269);
    filcolB[0].control.toolTip = startup::languageText(251);
    filcolB[1].control.toolTip = startup::languageText(289);
    filcolB[2].control.toolTip = startup::languageText(290);
}

} // namespace

void loadMainWindow() {
    // From now on the window's keys and canvas mouse go to its handlers (windowinput.h).
    resetInputState();
    measureScreen();
    // Needs the twipsPerPixel just measured; at 15, a window control designed at 1500 twips lands
    // at pixel 100.
    placeDesignControls(twipsPerPixel);
    mainWindowLeft = firstLeft;
    mainWindowTop = firstTop;
    // A changed size runs a layout at once, so the controls must already be placed.
    setMainWindowWidth(firstWidth);
    setMainWindowHeight(firstHeight);
    startup::loadLanguageTable(1);
    startup::initSystemVariables();
    loadMenuFile();
    plot::listPlotterSetups();
    files::loadRecentFiles();
    zetbackkleur();
    files::filehaalform::Form_Load();
    giveFixedTips();
    paletteOffset = 0;
    buildFillPalette();
    filcoldown.visible = filcoldownpg.visible = false;
    redrawPending = -1;
    // Called directly, because the setters lay out only on a change.
    Form_Resize();
    render::zoomToFit();
    enableMainMenus();
}

} // namespace commands
