// The main window's interim load with the shipped English texts and menus, and a sign maker's
// round through the menus: new, open through the file chooser, undo, redo, the views, zoom all,
// a backup made and restored, and a recent file.
#include "startup/mainwindowload.h"

#include "commands/commandrunner.h"
#include "shared/inputstate.h"
#include "commands/mainwindowlayout.h"
#include "commands/menuitems.h"
#include "shared/palette.h"
#include "shared/toolbarcontrols.h"
#include "files/drawingfile.h"
#include "files/opendialog.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/formwindows.h"
#include "platform/systeminfo.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/testenv.h"

#include <algorithm>
#include <filesystem>

namespace {

using namespace commands;

class MainWindowLoad : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        copyShippedTextsAndMenus();
        platform::inputReceiver = nullptr; // as when the program starts
        loadMainWindow();
    }
    static bool holdsFigure() { return store::drawingRows[7].x == -2.0f; }
    // A drawing file with one polyline, the drawing in memory left empty.
    static void saveSign(const std::string& name) {
        qmtest::layOutline();
        qmtest::putRows(7, {{-2, 2}, {10, 10}, {60, 80}});
        store::recountUsedRows();
        std::string path = name;
        ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
        store::newDrawing(0);
    }
    static void answer(const startup::ScriptedUserAnswer& action) {
        startup::scriptedUserAnswers.push_back(action);
    }
};

TEST_F(MainWindowLoad, TheWindowComesUpWithTheEnglishMenusTipsAndPaletteLaidOut) {
    const char* titles[] = {"File", "View", "Selection", "Drawing", "Points", "Lines", "Text", "Complex", "Extra"};
    for (size_t m = 0; m < menuBar().size(); ++m)
        EXPECT_EQ(menuBar()[m].title->caption, titles[m]);
    EXPECT_EQ(filemenuitem[1].caption, "Open               F9");
    EXPECT_EQ(filemenuitem[5].caption, "-");
    EXPECT_EQ(filcolB[0].control.toolTip, startup::languageText(251));
    EXPECT_EQ(filcolB[1].control.toolTip, "Black");
    EXPECT_EQ(filcolB[2].control.toolTip, "White");
    EXPECT_EQ(owncolorframe.toolTip, "Own colour");
    EXPECT_EQ(paletteOffset, 0);
    EXPECT_FALSE(filcoldown.visible || filcoldownpg.visible);
    EXPECT_TRUE(platform::fileExists("recent.ini"));
    // The import log window is made, hidden, at step 35.
    EXPECT_TRUE(platform::formWindowLoaded(3));
    EXPECT_FALSE(platform::formWindowVisible(3));
    EXPECT_EQ(commandRunning, 0);
    EXPECT_TRUE(editmenu.enabled);
    EXPECT_EQ(render::viewMode, 10);
    EXPECT_FALSE(holdsFigure());
    // Laid out for the first window size, 90% of the screen, centred; the view fits a plate 6
    // units larger on that canvas and moves it 6 pixels right and up, the plate itself as it was.
    int screenWidth = 0, screenHeight = 0;
    platform::availableScreenSize(screenWidth, screenHeight);
    ASSERT_GE(screenWidth, 800);
    const int firstWidth = screenWidth * 9 / 10, firstHeight = screenHeight * 9 / 10;
    EXPECT_EQ(mainWindowWidth, firstWidth * 15);
    EXPECT_EQ(mainWindowHeight, firstHeight * 15);
    EXPECT_EQ(mainWindowLeft, (screenWidth - firstWidth) * 15 / 2);
    EXPECT_EQ(mainWindowTop, (screenHeight - firstHeight) * 15 / 2);
    EXPECT_EQ(render::canvasWidth, firstWidth - windowFrameWidth - 1 - 42 - 12);
    EXPECT_EQ(mainWindowReady, 1);
    const float zoom = render::zoom, offX = render::offX, offY = render::offY;
    const float length = store::workAreaLength, width = store::workAreaWidth;
    store::workAreaLength += 6;
    store::workAreaWidth += 6;
    render::zoomToFit();
    EXPECT_EQ(render::zoom, zoom);
    EXPECT_EQ(render::offX + 6, offX);
    EXPECT_EQ(render::offY - 6, offY);
    EXPECT_EQ(store::workAreaLength - 6, length);
    EXPECT_EQ(store::workAreaWidth - 6, width);
    render::zoom = zoom;
    render::offX = offX;
    render::offY = offY;
    // The window's canvas mouse reaches the mailbox the commands poll (while a command runs, so
    // the press starts no tool of its own).
    asInsideACommand();
    platform::deliverInput(platform::mouseAt(platform::InputEvent::mouseDown, 1, 30, 40));
    EXPECT_EQ(mouseButton, 1);
    EXPECT_EQ(mouseX, 30);
}

// The first resize after the load fits the drawing to the new canvas, once, and only while
// nobody has moved the view since its last fit.
TEST_F(MainWindowLoad, TheFirstResizeRefitsAnUntouchedViewOnce) {
    const float zoomBefore = render::zoom;
    setMainWindowWidth(mainWindowWidth + 3000);
    EXPECT_GT(render::zoom, zoomBefore);
    EXPECT_TRUE(render::viewStandsAsFitted());
    const float zoomAfter = render::zoom;
    setMainWindowHeight(mainWindowHeight + 3000); // the second resize leaves the view alone
    EXPECT_EQ(render::zoom, zoomAfter);

    startState();
    loadMainWindow();
    render::zoom *= 2; // the user zoomed
    const float zoomed = render::zoom;
    setMainWindowWidth(mainWindowWidth + 3000);
    EXPECT_EQ(render::zoom, zoomed);
    EXPECT_FALSE(refitPending);
}

TEST_F(MainWindowLoad, ASignMakersRoundThroughTheMenus) {
    saveSign("Quillomark/Drawings/sign.qlo");

    // File, Open: the open dialog takes over the window; the sign chosen, its OK opens it.
    namespace dialog = files::filehaalform;
    mainMenuItem_Click(filemenuitem, 1);
    EXPECT_TRUE(dialog::form.visible);
    EXPECT_EQ(commandRunning, -1);
    EXPECT_FALSE(filemenu.enabled);
    const auto& names = dialog::filelist.items;
    const auto sign = std::find(names.begin(), names.end(), "sign.qlo");
    ASSERT_NE(sign, names.end());
    dialog::setFileListIndex(static_cast<int32_t>(sign - names.begin()));
    dialog::okbutton_Click();
    EXPECT_FALSE(dialog::form.visible);
    EXPECT_TRUE(holdsFigure());
    EXPECT_EQ(commandRunning, 0);
    EXPECT_TRUE(filemenu.enabled);
    EXPECT_EQ(platform::fileNamePart(files::recentFileLines[0].substr(0, files::recentFileLines[0].find('\''))),
              "sign.qlo");

    // Open again and cancel: nothing changes, the window comes back.
    answer(startup::userClicks(1)); // the drawing may go
    mainMenuItem_Click(filemenuitem, 1);
    ASSERT_TRUE(dialog::form.visible);
    dialog::anuleerbutton_Click();
    EXPECT_EQ(files::selectedFilePath, "");
    EXPECT_TRUE(holdsFigure());
    EXPECT_TRUE(filemenu.enabled);

    // Selection, Undo and Redo.
    mainMenuItem_Click(figuurmenuItem, 0);
    EXPECT_FALSE(holdsFigure());
    mainMenuItem_Click(figuurmenuItem, 1);
    EXPECT_TRUE(holdsFigure());

    // View: wire frame, colour view, line view; zoom all.
    mainMenuItem_Click(schermmenuItem, 2);
    EXPECT_EQ(render::viewMode, 1);
    mainMenuItem_Click(schermmenuItem, 0);
    EXPECT_EQ(render::viewMode, 10);
    mainMenuItem_Click(schermmenuItem, 1);
    EXPECT_EQ(render::viewMode, 0);
    render::zoom = 7;
    mainMenuItem_Click(schermmenuItem, 10);
    EXPECT_LT(render::zoom, 7);
    EXPECT_EQ(render::offX, 8); // the fitted origin, 6 pixels in from the canvas's edge

    // Extra: make a backup now, start a new drawing, restore the backup.
    for (const std::string& old : platform::listFolder(dir, "*.bac"))
        platform::deleteFile(old);
    mainMenuItem_Click(ExtramenuItem, 2);
    ASSERT_EQ(platform::listFolder(dir, "*.bac").size(), 1u);
    answer(startup::userClicks(1)); // the drawing may go
    mainMenuItem_Click(filemenuitem, 0);
    EXPECT_FALSE(holdsFigure());
    answer(startup::userChooses(0));
    mainMenuItem_Click(ExtramenuItem, 3);
    EXPECT_TRUE(holdsFigure());

    // File, New, then the recent file.
    answer(startup::userClicks(1));
    mainMenuItem_Click(filemenuitem, 0);
    EXPECT_FALSE(holdsFigure());
    EXPECT_EQ(recentfileitem[0].caption, "sign.qlo");
    submenuItem_Click(recentfileitem, 0);
    EXPECT_TRUE(holdsFigure());
    EXPECT_EQ(lastMenuCaption, "recent file");
}

} // namespace
