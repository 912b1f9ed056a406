// The file branches of the dispatcher: the open of a chosen or recent file with its undo point,
// and the backup commands.
#include "commands/dispatcher.h"
#include "commands/menufile.h"
#include "files/drawingfile.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "platform/files.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "support/testenv.h"

#include <filesystem>

namespace {

class DispatcherFiles : public qmtest::QmTest {
protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        commands::commandNames[1][0] = "Open";
        commands::commandNames[2][0] = "Open and add";
    }
    static int16_t dispatch(int16_t command) {
        int16_t result = 0;
        commands::dispatchCommand(command, result);
        return result;
    }
    // Saves a drawing with one polyline ending at (x, 80) and starts an empty one.
    void saveDrawing(const std::string& name, float x) {
        qmtest::layOutline();
        qmtest::putRows(7, {{-2, 2}, {10, 10}, {x, 80}});
        store::recountUsedRows();
        std::string path = name;
        ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
        store::newDrawing(0);
    }
};

TEST_F(DispatcherFiles, OpeningTheChosenFileIsOneUndoStepAndAnEmptyPathDropsIt) {
    files::loadMode = 1;
    files::selectedFilePath = "";
    dispatch(1001);
    EXPECT_EQ(store::undoSlot, -1); // recorded, then dropped: nothing was opened

    saveDrawing("sign.qlo", 60);
    files::selectedFilePath = "sign.qlo";
    dispatch(1001);
    EXPECT_EQ(store::undoCaption, "Open");
    EXPECT_EQ(store::drawingRows[7].x, -2.0f); // the file's figure is the drawing now
    EXPECT_GT(store::drawingRows[9].x, store::drawingRows[8].x);
    store::undo();
    EXPECT_EQ(store::drawingRows[7].x, 0.0f); // and undo takes it back
}

TEST_F(DispatcherFiles, ARecentFileOpensItsPathAndAnImportTypeGoesToTheImport) {
    saveDrawing("first.qlo", 60);
    files::addRecentFile("first.qlo", 0);
    files::addRecentFile("art.eps", 1);
    files::loadRecentFiles();
    dispatch(1010); // the newest line: an import of a file that is not there
    EXPECT_EQ(store::drawingRows[7].x, 0.0f);
    EXPECT_EQ(store::undoSlot, -1);
    dispatch(1011);
    EXPECT_EQ(store::drawingRows[7].x, -2.0f);
    EXPECT_EQ(store::undoCaption, "Open");

    // A drawing whose name holds an apostrophe opens its own path.
    saveDrawing("O'Neil.qlo", 60);
    files::addRecentFile("O'Neil.qlo", 0);
    files::loadRecentFiles();
    dispatch(1010);
    EXPECT_EQ(files::selectedFilePath, "O'Neil.qlo");
    EXPECT_EQ(store::drawingRows[7].x, -2.0f);
}

TEST_F(DispatcherFiles, BackupCommandsWriteAndDeleteBackups) {
    qmtest::layOutline();
    qmtest::putRows(7, {{-2, 2}, {10, 10}, {60, 80}});
    store::recountUsedRows();
    dispatch(80);
    ASSERT_EQ(platform::listFolder(dir, "*.bac").size(), 1u);
    writeFile("notes.bac", "not a backup");
    startup::scriptedUserAnswers.push_back(startup::userClicks(1));
    dispatch(83);
    EXPECT_EQ(platform::listFolder(dir, "*.bac"), std::vector<std::string>{"notes.bac"});
}

} // namespace
