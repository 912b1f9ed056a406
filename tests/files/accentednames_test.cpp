// Drawings whose names have accents, in a folder as a German or Polish user's desktop leaves them
// (names in UTF-8): the open dialog lists them as they are written, a chosen or typed name opens
// its file, the quick save writes the same file again, Recent files opens them again, and a DXF
// file of such a name is imported.
#include "commands/commandrunner.h"
#include "commands/savecommand.h"
#include "files/drawingfilebuilder.h"
#include "files/newdrawing.h"
#include "files/opendialog.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "import/cad/importcommand.h"
#include "import/cad/importform.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "shared/drawingname.h"
#include "startup/mainwindowload.h"
#include "store/drawingrows.h"
#include "support/testenv.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace dialog = files::filehaalform;
namespace fs = std::filesystem;

const std::string muller = "M\xFCller.qlo";                   // Müller.qlo: Windows-1252 holds it
const std::string lodz = "\x81" "141;\xF3" "d\x81" "17A;.qlo"; // Łódź.qlo: Ł and ź kept marked
const std::string baeckerei = "B\xE4" "ckerei.dxf";

class AccentedNames : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        copyShippedTextsAndMenus();
        commands::loadMainWindow();
        drawings = "c:\\Quillomark\\Drawings\\";
        drawingOf("M\xC3\xBCller.qlo", 3);
        drawingOf("\xC5\x81\xC3\xB3" "d\xC5\xBA.qlo", 4);
        writeFile("Quillomark/Drawings/B\xC3\xA4" "ckerei.dxf",
                  "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n5\n20\n6\n11\n15\n21\n6\n0\nENDSEC\n0\nEOF\n");
    }
    // A drawing of one line of `points` points under its name on disk.
    void drawingOf(const std::string& diskName, int points) {
        qmtest::DrawingFileParts s;
        s.foreground = qmtest::outlineRows(786, 563);
        qmtest::append(s.foreground, qmtest::polylineRows(points, 10, 10));
        writeFile("Quillomark/Drawings/" + diskName, qmtest::buildDrawingFile(s));
    }
    std::set<std::string> namesOnDisk() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir + "/Quillomark/Drawings")) names.insert(e.path().filename().string());
        return names;
    }
    // The points of the drawing's first line, which tells the two drawings apart.
    static float firstLinesPoints() { return store::drawingRows[store::firstFigureRow].y; }
    static void openFromList(const std::string& name) {
        files::loadMode = 1;
        dialog::show();
        const auto& names = dialog::filelist.items;
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        dialog::setFileListIndex(static_cast<int32_t>(at - names.begin()));
        dialog::okbutton_Click();
    }
    std::string drawings;
};

TEST_F(AccentedNames, AreListedOpenedSavedReopenedFromRecentFilesAndImported) {
    const std::set<std::string> before = namesOnDisk();
    files::loadMode = 1;
    dialog::show();
    EXPECT_EQ(dialog::filelist.items, (std::vector<std::string>{muller, lodz}));
    EXPECT_EQ(platform::toQString(dialog::filelist.items[1]), QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA.qlo"));
    dialog::anuleerbutton_Click();

    // Chosen from the list.
    openFromList(lodz);
    EXPECT_EQ(firstLinesPoints(), 4.0f);
    EXPECT_EQ(platform::fileNamePart(files::drawingFilePath), lodz);

    // Typed into the name box, in other letters' case (as the window hands typed text over).
    files::loadMode = 1;
    dialog::show();
    dialog::setNameText(platform::nameFromQString(QString::fromUtf8("m\xC3\xBCLLER.qlo")));
    dialog::Form_KeyDown(13);
    EXPECT_EQ(firstLinesPoints(), 3.0f);
    const std::string written = platform::readWholeFile(drawings + muller);

    // The quick save writes that file again, under its name on disk: no second file.
    int16_t kind = files::quickSave;
    files::saveCommand(kind);
    EXPECT_EQ(namesOnDisk(), before);
    EXPECT_NE(platform::readWholeFile(drawings + muller), written);

    // Recent files, newest first, open both again.
    ASSERT_EQ(platform::fileNamePart(files::recentFileLines[0].substr(0, files::recentFileLines[0].rfind('\''))).size(),
              muller.size());
    for (const auto& [entry, points] : {std::pair{0, 3.0f}, {1, 4.0f}}) {
        store::newDrawing(0);
        commands::runCommand(static_cast<int16_t>(1010 + entry));
        EXPECT_EQ(firstLinesPoints(), points) << entry;
    }

    // The DXF file, chosen as the import dialog hands it over.
    store::newDrawing(0);
    files::selectedFilePath = drawings + baeckerei;
    cad::importTypeIndex = 6;
    int16_t result = 1;
    cad::importFileCommand(result);
    EXPECT_EQ(result, 1); // -1: "no file !!"
    ASSERT_FALSE(platform::shownMessages.empty());
    EXPECT_TRUE(platform::shownMessages.back().text.ends_with(baeckerei + " finished")) << platform::shownMessages.back().text;
    EXPECT_GT(store::MAXPOINTER, store::firstFigureRow);
    EXPECT_EQ(files::recentFileLines[0], drawings + baeckerei + "' 6");
    EXPECT_EQ(namesOnDisk(), before);
}

} // namespace
