// The import command: what happens before a file is read, the hand-over of each type to its
// reader, and pictures becoming the bitmap overlay, new or added at the placement.
#include "import/cad/importcommand.h"

#include "commands/commandrunner.h"
#include "files/drawingfilebuilder.h"
#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "import/cad/readercalls.h"
#include "import/cad/importtypes.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "render/bitmapoverlay.h"
#include "render/pixelplotstate.h"
#include "render/statusbar.h"
#include "render/undoring.h"
#include "shared/drawingname.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/picturefiles.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qmtest::DrawingFileParts;

constexpr int textFiguresOpen = 602;

class ImportCommand : public qmtest::QmTest {
  protected:
    int16_t import(const std::string& path, int16_t type) {
        files::selectedFilePath = path;
        cad::importTypeIndex = type;
        int16_t result = 1;
        cad::importFileCommand(result);
        return result;
    }
    // Chaining after a vector import reports the open line every drawing here holds.
    static bool chained() {
        for (const startup::UserMessageCall& c : startup::userMessageCalls)
            if (c.text == startup::languageText(textFiguresOpen)) return true;
        return false;
    }
    static std::vector<std::string> recentLines() {
        std::vector<std::string> lines;
        for (const std::string& line : files::recentFileLines)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }
    // A drawing file of the standard plate with one open two-point line.
    std::string drawingWithAnOpenLine(size_t padTo = 0) {
        DrawingFileParts parts;
        parts.foreground = qmtest::outlineRows(786, 563);
        qmtest::append(parts.foreground, qmtest::polylineRows(2, 5, 6));
        std::string bytes = qmtest::buildDrawingFile(parts);
        if (padTo > bytes.size()) bytes.append(padTo - bytes.size(), '\0'); // free rows
        if (padTo && padTo < bytes.size()) bytes.resize(padTo);
        return bytes;
    }
};

TEST_F(ImportCommand, EachTypeGoesToItsReaderAndVectorImportsAreChained) {
    writeFile("in.any", "IN;PD400,0;"); // an open line for the plot-file import
    writeFile("in.eps", "%!PS-Adobe-3.0\n%%EndSetup\n0 0 m\n5 5 l\n" + std::string(70, '%') + "\n"); // and for the PostScript import
    writeFile("in.dc2", "0 0 100 50\r\n1 2 0 0 0 2\r\n5 6\r\n15 6\r\n"); // and for the DesignCAD import
    writeFile("in.qlo", drawingWithAnOpenLine());
    writeFile("in.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n5\n20\n6\n11\n15\n21\n6\n0\nENDSEC\n0\nEOF\n");
    struct Case {
        int16_t type;
        std::vector<std::string> readers;
        bool chained;
    };
    const Case cases[] = {
        {0, {}, false},
        {1, {"importPostScriptFile(in.eps)"}, true},
        {2, {"importPostScriptFile(in.eps)"}, true},
        {3, {"importPostScriptFile(in.eps)"}, true},
        {4, {"importDesignCad"}, true},
        {5, {"importDesignCad"}, true},
        {6, {"importDxf(in.dxf)"}, true},
        {7, {"importHpgl"}, true},
        {8, {"importHpgl"}, true},
        {16, {}, false},
        {-1, {}, false},
    };
    for (const Case& c : cases) {
        startState();
        // What a reader would leave: a drawing with an open line (type 0 reads it from in.qlo,
        // type 6 from the DXF file's LINE).
        qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
        store::recountUsedRows();
        const bool postScript = c.type >= 1 && c.type <= 3;
        const bool designCad = c.type == 4 || c.type == 5;
        const char* in = c.type == 0   ? "in.qlo"
                         : postScript  ? "in.eps"
                         : designCad   ? "in.dc2"
                         : c.type == 6 ? "in.dxf"
                                       : "in.any";
        EXPECT_EQ(import(in, c.type), 1) << c.type;
        EXPECT_EQ(qmtest::importReaderCalls(), c.readers) << c.type;
        EXPECT_EQ(chained(), c.chained) << c.type;
        EXPECT_FALSE(startup::infoVisible) << c.type;
        // Only the DXF import ends with a message box of its own.
        EXPECT_EQ(platform::shownMessages.size(), c.type == 6 ? 1u : 0u) << c.type;
    }
}

TEST_F(ImportCommand, NothingChosenOrAFileGoneEndsWithNothingDone) {
    qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
    store::recountUsedRows();
    EXPECT_EQ(import("", 9), -1);
    EXPECT_TRUE(platform::shownMessages.empty());
    EXPECT_EQ(startup::infoText, "");
    writeFile("gone.gif", "GIF89a");
    std::filesystem::remove(dir + "/gone.gif");
    EXPECT_EQ(import("gone.gif", 9), -1);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "gone.gif\r\nno file !!");
    EXPECT_EQ(store::drawingRows[8].x, 5.0f); // the drawing as it was
    EXPECT_FALSE(startup::infoVisible);
    EXPECT_TRUE(render::bitmapPath.empty());
}

// The type stands apart from "Reading file", its list text's run of blanks made one.
TEST_F(ImportCommand, TheInfoWindowShowsTheTypeAndPathBesideTheMainWindow) {
    startup::languageTexts.at(180) = "Reading file";
    writeFile("p.gif", qmtest::gifBytes(3, 2, {Qt::white, Qt::red, Qt::green, Qt::blue}, {0, 1, 2, 3, 0, 1}));
    commands::mainWindowLeft = 300, commands::mainWindowTop = 200, commands::mainWindowWidth = 12000;
    EXPECT_EQ(import("p.gif", 9), 1);
    EXPECT_EQ(startup::infoText, "Reading file (GIF bitmap file *.GIF)\r\np.gif\r\n" + std::string(20, '|'));
    EXPECT_EQ(startup::infoTop, 1200.0f);
    EXPECT_EQ(startup::infoLeft, 7300.0f);
    EXPECT_FALSE(startup::infoVisible);
}

// A picture 1000 x 500: fitted to the plate on a new drawing, sized by the placement frame when
// added; recorded in the recent files only on its own.
TEST_F(ImportCommand, APictureBecomesTheOverlayFittedOrPlacedByTheFrame) {
    qmtest::writeTestPicture(dir + "/wide.bmp", 1000, 500, "BMP");
    for (int16_t type = 9; type <= 15; ++type) // every picture row records its own type
        ASSERT_EQ(cad::importTypes[static_cast<size_t>(type)].recentType, type);
    struct Case {
        int16_t adding;
        float scale, offsetX, offsetY;
        float bitmapScale, originX, originY;
    };
    const Case cases[] = {
        {1, 200.0f, -30.0f, -40.0f, 5.0f, 30.0f, 40.0f}, // the width spans the frame's width
        {1, -100.0f, 10.0f, 0.0f, 5.0f, -10.0f, 0.0f},   // the height spans the frame's height
        {1, 0.0f, -30.0f, -40.0f, 1.25f, 30.0f, 40.0f},  // fitted: 500 / 400 beats 1000 / 1000
        {0, 200.0f, -30.0f, -40.0f, 0.0f, 0.0f, 0.0f},   // a new drawing: fitted at the origin
    };
    for (const Case& c : cases) {
        startState();
        qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
        store::recountUsedRows();
        store::workAreaLength = 1000.0f, store::workAreaWidth = 400.0f;
        files::addToDrawing = c.adding;
        files::importScale = c.scale, files::importOffsetX = c.offsetX, files::importOffsetY = c.offsetY;
        trace::pixelWhite = 40, trace::bitmapEdited = 2;
        EXPECT_EQ(import("wide.bmp", 10), 1);
        EXPECT_TRUE(platform::shownMessages.empty() && startup::userMessageCalls.empty());
        ASSERT_EQ(render::bitmapPath, "wide.bmp");
        EXPECT_EQ(render::Masterpicture.width(), 1000);
        EXPECT_EQ(render::Masterpicture.height(), 500);
        EXPECT_TRUE(commands::bitmapmenuitem.at(1).checked);
        EXPECT_EQ(trace::pixelWhite, 0);
        EXPECT_EQ(trace::bitmapEdited, 0);
        EXPECT_EQ(render::bitmapRotation, 0.0f);
        if (c.adding) {
            EXPECT_FLOAT_EQ(render::bitmapScale, c.bitmapScale);
            EXPECT_EQ(store::drawingRows[8].x, 5.0f); // the drawing stays
            EXPECT_EQ(render::viewMode, 10);
            EXPECT_TRUE(recentLines().empty());
        } else {
            // The new drawing's own plate, whichever side fits.
            const float fit = std::max(500.0f / store::workAreaWidth, 1000.0f / store::workAreaLength);
            EXPECT_FLOAT_EQ(render::bitmapScale, fit);
            EXPECT_EQ(files::importScale, 0.0f);
            EXPECT_EQ(store::drawingRows[8].x, 0.0f); // the line went with the old drawing
            EXPECT_EQ(files::drawingFileName, "Untitled.qlo");
            EXPECT_EQ(render::lastCanvasHeight, render::canvasHeight);
            EXPECT_EQ(recentLines(), std::vector<std::string>{"wide.bmp' 10"});
        }
        EXPECT_EQ(render::bitmapOriginX, c.originX);
        EXPECT_EQ(render::bitmapOriginY, c.originY);
        EXPECT_FALSE(startup::infoVisible);
    }
}

// A picture that cannot be loaded is reported with the reason and leaves no overlay naming it,
// whatever its type, and the drawing before it as it was. A JPEG cut short (which its decoder
// would fill with grey below the cut) is damaged.
TEST_F(ImportCommand, APictureThatFailsIsReportedAndTheDrawingStays) {
    qmtest::writeTestPicture(dir + "/good.bmp", 40, 30, "BMP");
    const std::string bmp = platform::readWholeFile("good.bmp");
    writeFile("cut.bmp", bmp.substr(0, bmp.size() / 2));
    qmtest::writeTestPicture(dir + "/good.jpg", 40, 30, "JPEG");
    const std::string jpeg = platform::readWholeFile("good.jpg");
    writeFile("cut.jpg", jpeg.substr(0, jpeg.size() * 3 / 4));
    writeFile("empty.jpg", "");
    writeFile("huge.gif", std::string("GIF89a\xff\xff\xff\xff\x80\x00\x00", 13) + std::string(30, '\0'));
    std::string wmf = qmtest::placeableWmfBytes();
    wmf[10] = '\xFF', wmf[11] = '\x7F', wmf[12] = '\xFF', wmf[13] = '\x7F', wmf[14] = 1; // 32767 inches
    writeFile("huge.wmf", wmf);
    const struct {
        const char* name;
        int16_t type;
        const char* why;
    } cases[] = {{"cut.bmp", 10, "the picture's file is shorter than its pixels"},
                 {"cut.jpg", 13, "the picture is damaged: its file ends before the picture does"},
                 {"empty.jpg", 13, "not a picture the program reads"},
                 {"huge.gif", 9, "the picture cannot be read: Unable to read image data"},
                 {"huge.wmf", 11, "the metafile's frame has no size or is too large"}};
    for (const auto& c : cases) {
        startState();
        qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
        store::recountUsedRows();
        files::selectedFilePath = c.name;
        cad::importTypeIndex = c.type;
        files::addToDrawing = 0;
        startup::scriptedUserAnswers.push_back(startup::userPressesEsc());
        commands::runCommand(1002);
        ASSERT_EQ(startup::userMessageCalls.size(), 1u) << c.name;
        EXPECT_EQ(startup::userMessageCalls[0].text,
                  "error in import\r\nThe picture cannot be loaded: " + std::string(c.why))
            << c.name;
        EXPECT_EQ(startup::userMessageCalls[0].mode, 1) << c.name;
        EXPECT_EQ(startup::userMessageCalls[0].escAllowed, 1) << c.name;
        EXPECT_TRUE(render::bitmapPath.empty()) << c.name;
        EXPECT_EQ(render::Masterpicture.width(), 0) << c.name;
        EXPECT_FALSE(startup::infoVisible) << c.name;
        EXPECT_TRUE(recentLines().empty()) << c.name;
        EXPECT_EQ(store::drawingRows[8].x, 5.0f) << c.name;
    }
}

// A file that brings nothing in, new or added, leaves the drawing as it was: its figures, name,
// plate and unit, and the status bar naming them. The DXF import of a text file says only that
// nothing was imported and why.
TEST_F(ImportCommand, AFileThatBringsNothingInLeavesTheDrawingAsItWas) {
    std::filesystem::copy_file(std::string(QM_FIXTURE_DIR) + "/eps/potrace-ring.eps", dir + "/potrace-c.eps");
    writeFile("notes.dxf", "Call Smith about the shop sign on Monday.\nRed letters, 40 cm high.\n");
    writeFile("notes.plt", "Call Smith about the shop sign on Monday.\n");
    qmtest::writeTestPicture(dir + "/good.bmp", 40, 30, "BMP");
    const std::string bmp = platform::readWholeFile("good.bmp");
    writeFile("cut.bmp", bmp.substr(0, bmp.size() / 2));
    const struct {
        const char* file;
        int16_t type;
        int16_t adding;
    } cases[] = {{"potrace-c.eps", 2, 0}, {"potrace-c.eps", 2, 1}, {"notes.dxf", 6, 0}, {"notes.dxf", 6, 1},
                 {"notes.plt", 7, 0},     {"cut.bmp", 10, 0},     {"cut.bmp", 10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.adding ? " added" : " new"));
        startState();
        qmtest::putRows(7, {{-2, 3}, {5, 6}, {15, 6}, {15, 26}});
        store::recountUsedRows();
        store::workAreaLength = 1234.0f, store::workAreaWidth = 567.0f, store::unitCm = 0.25f;
        qmtest::layOutline(1234.0f, 567.0f);
        files::drawingFileName = "before.qlo";
        files::drawingFilePath = dir + "/before.qlo";
        files::addToDrawing = c.adding;
        files::loadMode = c.adding ? 2 : 1;
        files::importScale = 0.0f, files::importOffsetX = files::importOffsetY = 0.0f;
        commands::updateStatusBar();
        const std::string fileBox = commands::filenamebox.caption, plateBox = commands::filesizebox.caption;
        const std::vector<store::Row> rows(store::drawingRows.begin(), store::drawingRows.begin() + store::MAXPOINTER + 1);
        startup::scriptedUserAnswers.assign(4, startup::userClicks(1)); // go on, and close the log

        import(c.file, c.type);

        EXPECT_TRUE(std::equal(rows.begin(), rows.end(), store::drawingRows.begin(), qmtest::sameRow));
        EXPECT_TRUE(qmtest::sameRow(store::drawingRows[rows.size()], store::Row{}));
        EXPECT_EQ(files::drawingFileName, "before.qlo");
        EXPECT_EQ(files::drawingFilePath, dir + "/before.qlo");
        EXPECT_EQ(store::workAreaLength, 1234.0f);
        EXPECT_EQ(store::workAreaWidth, 567.0f);
        EXPECT_EQ(store::unitCm, 0.25f);
        EXPECT_EQ(commands::filenamebox.caption, fileBox);
        EXPECT_EQ(commands::filesizebox.caption, plateBox);
        EXPECT_TRUE(render::bitmapPath.empty());
        if (c.type == 6) {
            ASSERT_EQ(platform::shownMessages.size(), 1u);
            EXPECT_EQ(platform::shownMessages[0].text, "notes.dxf\r\nno data in file\r\n" + startup::languageText(853));
        }
    }
}

// A recent picture opens as a new drawing even after an "Import and add" was cancelled.
TEST_F(ImportCommand, ARecentPictureIsNeverAddedToTheDrawing) {
    qmtest::writeTestPicture(dir + "/scan.jpg", 20, 10, "JPEG");
    qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
    store::recountUsedRows();
    files::addToDrawing = 1; // left by a cancelled "Import and add"
    files::importScale = 200.0f;
    files::recentFileLines[0] = "scan.jpg' 13";
    startup::scriptedUserAnswers.push_back(startup::userClicks(1)); // the drawing may go
    commands::runCommand(1010);
    EXPECT_EQ(render::bitmapPath, "scan.jpg");
    EXPECT_EQ(store::drawingRows[8].x, 0.0f); // a new drawing
    EXPECT_EQ(render::bitmapOriginX, 0.0f);
    EXPECT_EQ(recentLines().at(0), "scan.jpg' 13");
}

} // namespace
