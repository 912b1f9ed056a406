#include "shared/mainwindowstate.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "files/drawingfile.h"
#include "files/drawingfilebuilder.h"
#include "files/drawingfileimage.h"
#include "shared/drawingname.h"
#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "platform/dialogs.h"
#include "platform/littleendian.h"
#include "render/bitmapoverlay.h"
#include "render/masterpicture.h"
#include "render/redraw.h"
#include "render/statusbar.h"
#include "render/zoomfit.h"
#include "shared/view.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawinginfo.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "store/workarea.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "support/picturefiles.h"
#include "support/testenv.h"
#include "support/canvaspixels.h"
#include "support/selectionframepixels.h"
#include "render/glyphoffsets.h"
#include "store/textlines.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>

namespace {

using qmtest::FileLayout;
using qmtest::DrawingFileParts;
using qmtest::layOutline;
using qmtest::putRows;
using qmtest::sameRow;
using store::Row;

// The paths in the recent-files list, newest first.
std::vector<std::string> recentPaths() {
    std::vector<std::string> paths;
    if (!platform::fileExists("recent.ini")) return paths;
    for (const std::string& line : platform::readTextLines("recent.ini")) {
        const std::string path = line.substr(0, line.find('\''));
        if (!path.empty()) paths.push_back(path);
    }
    return paths;
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

Row scaledRow(Row r, float s, float offsetX = 0.0f, float offsetY = 0.0f) {
    return Row{static_cast<float>(static_cast<double>(r.x) * s - offsetX),
               static_cast<float>(static_cast<double>(r.y) * s - offsetY)};
}

text::TextLineRecord textRecord(const std::string& s, float x, float y) {
    text::TextLineRecord r;
    r.fontKind = 1;
    std::memcpy(r.faceName.data(), "Arial", 5);
    r.text = s;
    r.origin = {x, y};
    r.baseStart = {x, y};
    r.baseEnd = {x + 100, y};
    r.topEnd = {x + 100, y + 20};
    r.topEndSlanted = {x + 100, y + 20};
    r.x1 = x;
    r.y1 = y + 20;
    r.x2 = x + 100;
    r.y2 = y;
    r.height = 20;
    r.widthPercent = 100;
    r.spacing = 3;
    r.radius = 40;
    r.colour = -1;
    return r;
}

// A text block for record t over the box (x, y) .. (x + 100, y + 20).
std::vector<Row> textBlockRows(int t, float x, float y) {
    const auto tf = static_cast<float>(t);
    return {{-20, 5}, {x, y}, {x + 100, y}, {x + 100, y + 20}, {x, y + 20}, {tf, tf}};
}

bool allRowsFinite() {
    for (const auto* table : {&store::drawingRows, &store::overlayRows})
        for (const Row& r : *table)
            if (!std::isfinite(r.x) || !std::isfinite(r.y)) return false;
    for (const text::TextLineRecord& r : text::textLines)
        if (!std::isfinite(r.origin.x) || !std::isfinite(r.x1) || !std::isfinite(r.height)) return false;
    return std::isfinite(store::unitCm) && std::isfinite(store::workAreaLength) &&
           std::isfinite(store::workAreaWidth) && std::isfinite(render::bitmapScale) &&
           std::isfinite(render::bitmapOriginX) && std::isfinite(render::zoom);
}

class OpenDrawing : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        store::resetUndo();
    }
    void load(const std::string& path, int16_t mode = 1) {
        files::loadMode = mode;
        files::selectedFilePath = path;
        files::getfile(path);
    }
    std::string build(const std::string& name, const DrawingFileParts& layout) {
        return writeFile(name, qmtest::buildDrawingFile(layout));
    }
    static std::string lastMessage() {
        return platform::shownMessages.empty() ? "" : platform::shownMessages.back().text;
    }
    // A drawing whose used rows end on row 495 (MAXPOINTER 500): eight text blocks naming text
    // lines 1 to 8 on rows 7 to 54, then two polylines.
    static void layDrawingOf500Rows() {
        store::newDrawing(0);
        int32_t r = 7;
        for (int t = 1; t <= 8; ++t) {
            text::textLines[static_cast<size_t>(t)] = textRecord("own " + std::to_string(t), 10.0f * t, 10);
            for (const Row& row : textBlockRows(t, 10.0f * t, 10))
                store::drawingRows[static_cast<size_t>(r++)] = row;
        }
        for (int n : {219, 220}) {
            for (const Row& row : qmtest::polylineRows(n, 50, 60))
                store::drawingRows[static_cast<size_t>(r++)] = row;
        }
        store::recountUsedRows();
    }
    // The file added in the addition tests: outline 1000 x 500, a polyline on rows 7..9, a text
    // block naming its record 2 on rows 10..15, and the given text lines.
    DrawingFileParts additionFile(int textLines) {
        DrawingFileParts s;
        s.width = 1000;
        s.height = 500;
        s.foreground = qmtest::outlineRows(1000, 500);
        qmtest::append(s.foreground, {{-2, 2}, {100, 50}, {110, 60}});
        qmtest::append(s.foreground, textBlockRows(2, 200, 100));
        for (int t = 1; t <= textLines; ++t)
            s.textLines.push_back(textRecord("file " + std::to_string(t), 200, 100));
        return s;
    }
};

// ---- Round trip with the writer

TEST_F(OpenDrawing, ASavedDrawingOpensFittedToTheStandardWorkAreaWithLengthsKept) {
    store::unitCm = 0.1f;
    store::workAreaLength = 1500;
    store::workAreaWidth = 900;
    layOutline(1500, 900);
    putRows(7, {{-2, 4}, {100, 100}, {200, 100}, {200, 300}, {100, 100}});
    putRows(12, {{-30, 4}, {100, 100}, {200, 300}, {1, -1}, {1, 57}});
    putRows(17, {{-2, 3}, {300.5f, 400.25f}, {1400, 850}, {700, 20}});
    int32_t row = 21;
    for (int t : {1, 2})
        for (const Row& r : textBlockRows(t, 500, 500.0f + 100 * t))
            store::drawingRows[static_cast<size_t>(row++)] = r;
    text::textLines[1] = textRecord("first", 500, 600);
    text::textLines[2] = textRecord("second", 500, 700);
    text::textLines[2].colour = 255;
    putRows(store::overlayRows, 1, {{-2, 2}, {10, 10}, {20, 20}});
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/scan.bmp", 3, 2, "BMP"));
    render::bitmapPath = "scan.bmp";
    render::bitmapScale = 2;
    render::bitmapOriginX = 10;
    render::bitmapOriginY = 20;
    render::bitmapRotation = 0.5f;
    store::drawingComment = {"round trip", ""};
    store::recountUsedRows();
    store::recountOverlayRows();
    // Written the way a backup is, without the tight fit of a save, so that the file keeps its
    // 1500 x 900 plate.
    files::drawingFileName = "drawing.qlo"; // the name the file's name fields carry
    std::string path = "BAC";
    ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
    std::filesystem::rename(path, "drawing.qlo");
    const qmtest::DrawingFileImage f = qmtest::readDrawingFileAt(dir + "/drawing.qlo");

    // Another drawing in its place, then the open.
    store::newDrawing(0);
    putRows(7, {{-2, 2}, {1, 1}, {2, 2}});
    edit::selektet = 1;
    edit::aantalfiguren = 1;
    qmtest::placeSelectionFrame(100, 100, 200, 150);
    edit::drawSelectionFrame(0);
    std::filesystem::remove("recent.ini");
    files::selectedFilePath = "drawing.qlo";
    files::loadMode = 1;
    int16_t result = 1;
    files::openDrawingCommand(result);

    EXPECT_EQ(result, 1);
    EXPECT_TRUE(platform::shownMessages.empty()) << lastMessage();
    const float s = static_cast<float>(std::min(786.0 / 1500, 563.0 / 900)); // 0.524
    EXPECT_FLOAT_EQ(s, 0.524f);
    EXPECT_FLOAT_EQ(files::importScale, 0.524f);
    EXPECT_FLOAT_EQ(store::workAreaLength, 786.0f);
    EXPECT_FLOAT_EQ(store::workAreaWidth, 471.6f);
    EXPECT_FLOAT_EQ(store::unitCm, 0.1f / 0.524f);
    // Every point row is the stored one times the factor; markers, the text block's index row
    // and the figure box record's attribute rows are kept.
    ASSERT_EQ(f.foreground.size(), static_cast<size_t>(32 + 5));
    for (size_t i = 1; i <= f.foreground.size(); ++i) {
        const Row stored{f.foreground[i - 1].x, f.foreground[i - 1].y};
        const bool kept = stored.x <= 0 || i == 15 || i == 16 || i == 26 || i == 32;
        const Row expected = kept ? stored : scaledRow(stored, s);
        EXPECT_TRUE(sameRow(store::drawingRows[i], expected)) << "row " << i;
    }
    EXPECT_TRUE(sameRow(store::drawingRows[1], Row{-2, 5}));
    EXPECT_TRUE(sameRow(store::drawingRows[4], Row{1500 * s, 900 * s}));
    EXPECT_EQ(store::MAXPOINTER, 37);
    // The overlay.
    EXPECT_TRUE(sameRow(store::overlayRows[1], Row{-2, 2}));
    EXPECT_TRUE(sameRow(store::overlayRows[3], scaledRow({20, 20}, s)));
    EXPECT_EQ(store::overlayEnd, 8);
    EXPECT_EQ(render::overlayVisible, 1);
    // The text lines, moved by their blocks: points, box and height scaled, lengths not.
    EXPECT_EQ(text::textLines[1].text, "first");
    EXPECT_EQ(text::textLines[2].text, "second");
    EXPECT_EQ(text::textLines[1].origin.y, scaledRow({500, 600}, s).y);
    EXPECT_EQ(text::textLines[2].x2, static_cast<float>(600.0 * s));
    EXPECT_EQ(text::textLines[2].y1, static_cast<float>(720.0 * s));
    EXPECT_EQ(text::textLines[2].height, static_cast<float>(20.0 * s));
    EXPECT_EQ(text::textLines[2].spacing, 3.0f);
    EXPECT_EQ(text::textLines[2].radius, 40.0f);
    EXPECT_EQ(text::textLines[2].colour, 255);
    EXPECT_EQ(text::textLines[1].colour, -1);
    EXPECT_EQ(text::textLineCapacity, 10);
    // The bitmap overlay and the other values of the file.
    EXPECT_EQ(render::bitmapPath, "scan.bmp");
    EXPECT_EQ(render::Masterpicture.width(), 3); // the picture itself
    EXPECT_EQ(render::Masterpicture.height(), 2);
    EXPECT_EQ(render::Masterpicture.getPixel(2, 1), qmtest::canvasColourOf(qmtest::testPictureColour(2, 1)));
    EXPECT_TRUE(commands::bitmapmenuitem.at(1).checked);
    EXPECT_FLOAT_EQ(render::bitmapScale, 2.0f / s);
    EXPECT_FLOAT_EQ(render::bitmapOriginX, 10.0f * s);
    EXPECT_FLOAT_EQ(render::bitmapOriginY, 20.0f * s);
    EXPECT_EQ(render::bitmapRotation, 0.5f);
    EXPECT_EQ(store::drawingComment[0], "round trip  "); // as the writer evened it
    EXPECT_EQ(files::drawingFileName, "drawing.qlo");
    // The load's end: recounted, fitted, redrawn, entered in the recent list.
    ASSERT_EQ(store::workAreaFitCalls.size(), 1u);
    EXPECT_EQ(store::workAreaFitCalls[0].fromRow, 1);
    EXPECT_EQ(store::workAreaFitCalls[0].toRow, 37);
    EXPECT_EQ(store::workAreaFitCalls[0].redrawFlag, 0);
    EXPECT_GE(render::redrawCanvasCalls, 1);
    EXPECT_EQ(recentPaths(), std::vector<std::string>{"drawing.qlo"});
    EXPECT_EQ(render::viewMode, 10);
    EXPECT_EQ(store::curType, 27);
    EXPECT_EQ(files::addToDrawing, 0);
    // The selection frame went first; the info window showed the progress and is gone.
    EXPECT_EQ(qmtest::frameOnCanvas(qmtest::redrawnWithoutFrame()), qmtest::FrameOnCanvas::absent);
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::aantalfiguren, 0);
    EXPECT_FALSE(startup::infoVisible);
    EXPECT_GE(startup::infoRepaintCount, 20);
}

TEST_F(OpenDrawing, ADrawingWhoseTextLinesEndBeyond32KOpensAgain) {
    layOutline();
    int32_t r = 7;
    for (int t = 1; t <= 200; ++t) {
        text::textLineCapacity = 200;
        text::textLines.resize(201);
        text::textLines[static_cast<size_t>(t)] =
            textRecord("Text line " + std::to_string(t) + " of the sign", 10, 10);
        for (const Row& row : textBlockRows(t, 10, 10))
            store::drawingRows[static_cast<size_t>(r++)] = row;
    }
    store::recountUsedRows();
    std::string path = "texts.qlo";
    ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
    const qmtest::DrawingFileImage f = qmtest::readDrawingFileAt(dir + "/texts.qlo");
    ASSERT_GT(f.dataStart, 32767.0f); // the file format is unchanged: a Single position

    store::newDrawing(0);
    load("texts.qlo");
    EXPECT_TRUE(platform::shownMessages.empty()) << lastMessage();
    EXPECT_EQ(text::textLineCapacity, 200);
    for (int t = 1; t <= 200; ++t)
        EXPECT_EQ(text::textLines[static_cast<size_t>(t)].text,
                  "Text line " + std::to_string(t) + " of the sign");
    EXPECT_TRUE(sameRow(store::drawingRows[7 + 6 * 199 + 5], Row{200, 200}));
    EXPECT_EQ(files::drawingFileName, "texts.qlo");
}

// ---- Adding to a drawing

TEST_F(OpenDrawing, AnAddedFileAppendsAfterTheUsedEndAndItsTextBlocksNameMovedRecords) {
    layDrawingOf500Rows();
    ASSERT_EQ(store::MAXPOINTER, 500);
    files::drawingFileName = "mine.qlo";
    const std::string path = build("added.qlo", additionFile(2));
    files::addToDrawing = 1; // as the placement leaves it
    files::importScale = 0;  // true size: the same unit, so factor 1
    files::importOffsetX = -10;
    files::importOffsetY = -20;
    render::viewMode = 0;
    load(path, 2);

    EXPECT_TRUE(platform::shownMessages.empty()) << lastMessage();
    EXPECT_EQ(files::importScale, 1.0f);
    // The file's outline is not copied; its row 7 lands on row 507.
    EXPECT_TRUE(sameRow(store::drawingRows[501], Row{}));
    EXPECT_TRUE(sameRow(store::drawingRows[506], Row{}));
    EXPECT_TRUE(sameRow(store::drawingRows[507], Row{-2, 2}));
    EXPECT_TRUE(sameRow(store::drawingRows[508], Row{110, 70}));
    EXPECT_TRUE(sameRow(store::drawingRows[509], Row{120, 80}));
    EXPECT_TRUE(sameRow(store::drawingRows[510], Row{-20, 5}));
    EXPECT_TRUE(sameRow(store::drawingRows[511], Row{210, 120}));
    // Record 2 of the file is text line 10 behind the drawing's own eight.
    EXPECT_TRUE(sameRow(store::drawingRows[515], Row{10, 10}));
    EXPECT_EQ(text::textLines[9].text, "file 1");
    EXPECT_EQ(text::textLines[9].origin.x, 200.0f); // no block names it: as stored
    EXPECT_EQ(text::textLines[10].text, "file 2");
    EXPECT_EQ(text::textLines[10].origin.x, 210.0f);
    EXPECT_EQ(text::textLines[10].origin.y, 120.0f);
    EXPECT_EQ(text::textLines[10].height, 20.0f);
    for (int t = 1; t <= 8; ++t)
        EXPECT_EQ(text::textLines[static_cast<size_t>(t)].text, "own " + std::to_string(t));
    EXPECT_TRUE(sameRow(store::drawingRows[12], Row{1, 1})); // the drawing's own block
    EXPECT_EQ(text::textLineCapacity, 10);
    // The drawing keeps its name, work area, view and unit; nothing enters the recent list.
    EXPECT_EQ(files::drawingFileName, "mine.qlo");
    EXPECT_EQ(store::unitCm, 0.1f);
    EXPECT_EQ(render::viewMode, 0);
    EXPECT_TRUE(recentPaths().empty());
    ASSERT_EQ(store::workAreaFitCalls.size(), 1u);
    EXPECT_EQ(store::workAreaFitCalls[0].fromRow, 500);
    EXPECT_EQ(files::addToDrawing, 0);
}

TEST_F(OpenDrawing, TheTextLineTableGrowsForAnAddedFilesLines) {
    struct Case {
        int16_t capacityBefore; // the drawing's table, holding 8 lines
        int fileLines;
        int16_t capacity;
    };
    // 23 lines behind 8 give 31 in use: 40. A table of 40 with 8 lines shrinks to 10 when it
    // is compacted; 5 more lines then need 20, which is still below the 40 it had.
    for (const Case c : {Case{10, 23, 40}, Case{40, 5, 20}}) {
        layDrawingOf500Rows();
        text::textLineCapacity = c.capacityBefore;
        text::textLines.resize(static_cast<size_t>(c.capacityBefore) + 1);
        store::resetUndo();
        const std::string path = build("lines.qlo", additionFile(c.fileLines));
        files::addToDrawing = 1;
        files::importScale = 0;
        platform::shownMessages.clear();
        load(path, 2);
        EXPECT_TRUE(platform::shownMessages.empty()) << lastMessage();
        EXPECT_EQ(text::textLineCapacity, c.capacity);
        ASSERT_GE(text::textLines.size(), static_cast<size_t>(c.capacity) + 1);
        for (int k = 1; k <= c.fileLines; ++k)
            EXPECT_EQ(text::textLines[static_cast<size_t>(8 + k)].text, "file " + std::to_string(k));
        EXPECT_EQ(text::textLines[8].text, "own 8");
        for (const auto& copy : store::textLineSnapshots)
            EXPECT_GE(copy.size(), static_cast<size_t>(c.capacity));
    }
}

TEST_F(OpenDrawing, ThePlacementScaleBecomesTheLoadsFactor) {
    struct Case {
        float placed;    // importScale as the placement leaves it
        float unitRatio; // the file's
        float factor;
    };
    const Case cases[] = {
        {400, 0.1f, 0.4f},  // a placed length of 400 for the file's 1000
        {-200, 0.1f, 0.4f}, // a placed width of 200 for the file's 500
        {0, 0.05f, 0.5f},   // true size: the file's unit over the drawing's
    };
    for (const Case& c : cases) {
        layDrawingOf500Rows();
        DrawingFileParts layout = additionFile(0);
        layout.unitRatio = c.unitRatio;
        const std::string path = build("scaled.qlo", layout);
        files::addToDrawing = 1;
        files::importScale = c.placed;
        files::importOffsetX = -30;
        files::importOffsetY = 5;
        load(path, 2);
        EXPECT_FLOAT_EQ(files::importScale, c.factor) << c.placed;
        EXPECT_TRUE(sameRow(store::drawingRows[508], scaledRow({100, 50}, files::importScale, -30, 5)))
            << c.placed;
        EXPECT_EQ(store::unitCm, 0.1f);
    }
}

TEST_F(OpenDrawing, AnAdditionRenamesOnlyADrawingWithoutFigures) {
    DrawingFileParts layout = additionFile(0);
    layout.name = "other.qlo";
    layout.longName = "the other drawing.qlo";
    const std::string path = build("other copy.qlo", layout);

    store::newDrawing(0); // only its outline
    files::addToDrawing = 1;
    load(path, 2);
    EXPECT_EQ(files::drawingFileName, "other copy.qlo");

    layDrawingOf500Rows();
    files::drawingFileName = "mine.qlo";
    files::addToDrawing = 1;
    load(path, 2);
    EXPECT_EQ(files::drawingFileName, "mine.qlo");
}

// A drawing copied under another name (per customer) goes by the name of the file opened, not by
// the name stored inside it; a backup and the importers' temporary file go by the stored name.
TEST_F(OpenDrawing, ACopyOfADrawingGoesByTheNameOfItsFile) {
    const std::string copy = "Gr\xF6\xDF" "e.qlo";
    DrawingFileParts layout = additionFile(2);
    layout.name = "Mller.qlo";
    layout.longName = "Mller.qlo";
    const struct {
        const char* file;
        int16_t mode;
        bool outlineFirst; // an addition to a drawing of only its outline
        std::string shown;
    } cases[] = {
        {"copy", 1, false, copy},
        {"copy", 2, true, copy},
        {"R305140709.BAC", 1, false, "Mller.qlo"},
        {"zzdxftmp.qlo", 1, false, "Mller.qlo"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.file) == "copy" ? copy : c.file;
        SCOPED_TRACE(name);
        platform::writeFileAtomically(dir + "/" + name, qmtest::buildDrawingFile(layout));
        store::newDrawing(0);
        files::drawingFileName = "mine.qlo";
        if (c.outlineFirst) files::addToDrawing = 1;
        load(name, c.mode); // as the importers load their temporary file: in the current folder
        EXPECT_TRUE(platform::shownMessages.empty()) << lastMessage();
        EXPECT_EQ(files::drawingFileName, c.shown);
        commands::updateStatusBar();
        EXPECT_EQ(commands::filenamebox.caption, "file: " + c.shown);
    }
}

// ---- Layouts and names

TEST_F(OpenDrawing, AFileWithoutVariableHeaderReadsItsRowsFromTheDataStart) {
    for (float dataStart : {0.0f, 77.0f}) {
        DrawingFileParts layout;
        layout.layout = FileLayout::noHeader;
        layout.dataStart = dataStart;
        layout.foreground = qmtest::outlineRows(786, 563);
        qmtest::append(layout.foreground, qmtest::polylineRows(2, 5, 6));
        const std::string path = build("plain.qlo", layout);
        store::drawingComment = {"kept", ""};
        load(path);
        EXPECT_TRUE(platform::shownMessages.empty()) << lastMessage();
        EXPECT_TRUE(sameRow(store::drawingRows[7], Row{-2, 2})) << dataStart;
        EXPECT_TRUE(sameRow(store::drawingRows[9], Row{6, 6})) << dataStart;
        EXPECT_EQ(store::drawingComment[0], "kept");
        EXPECT_EQ(text::textLines[1].text, "");
        EXPECT_EQ(render::bitmapPath, "");
        EXPECT_EQ(files::drawingFileName, "plain.qlo");
    }
}

TEST_F(OpenDrawing, TheDxfImportersTemporaryFileKeepsItsCommentAndStaysOutOfTheRecentList) {
    DrawingFileParts layout;
    layout.layout = FileLayout::dxfTemporary;
    layout.commentParts[0] = "from DXF";
    layout.commentParts[1] = "second part";
    layout.foreground = qmtest::outlineRows(786, 563);
    qmtest::append(layout.foreground, qmtest::polylineRows(2, 5, 6));
    const std::string bytes = qmtest::buildDrawingFile(layout);
    ASSERT_EQ(bytes.substr(48, 4), std::string("\x00\x00\xe2\x42", 4)); // rows at 113
    writeFile("zzdxftmp.qlo", bytes);
    writeFile("ZZDXFTMP.QLO", bytes);

    load("zzdxftmp.qlo");
    EXPECT_TRUE(platform::shownMessages.empty()) << lastMessage();
    EXPECT_EQ(store::drawingComment[0], "from DXF" + std::string(22, ' '));
    EXPECT_EQ(store::drawingComment[1], "second part" + std::string(19, ' '));
    EXPECT_TRUE(sameRow(store::drawingRows[8], Row{5, 6}));
    EXPECT_TRUE(recentPaths().empty());
    EXPECT_EQ(files::drawingFilePath, ""); // a quick save asks for a name
    load("ZZDXFTMP.QLO");
    EXPECT_EQ(recentPaths(), std::vector<std::string>{"ZZDXFTMP.QLO"});
    EXPECT_EQ(files::drawingFilePath, "ZZDXFTMP.QLO");
}

TEST_F(OpenDrawing, AVersionOneFileEndsItsHeaderAfterTheCounters) {
    struct Case {
        int16_t points;
        std::string tif;
        int16_t glyphs;
        std::string tifName;
    };
    const Case cases[] = {
        {3, "scan.tif and more", 3, "scan.tif"},
        {150, " starts with a blank", 100, ""},
        {0, std::string(40, 'x'), 0, ""}, // no blank: the new drawing's empty name stays
    };
    for (const Case& c : cases) {
        DrawingFileParts layout;
        layout.layout = FileLayout::version1;
        layout.version = 1;
        layout.comment = "old";
        layout.pointCount = c.points;
        layout.tif = c.tif;
        layout.longName = "an old drawing.qlo";
        layout.foreground = qmtest::outlineRows(786, 563);
        qmtest::append(layout.foreground, qmtest::polylineRows(2, 5, 6));
        const std::string path = build("old.qlo", layout);
        files::tifFileName = "before";
        load(path);
        EXPECT_TRUE(platform::shownMessages.empty()) << lastMessage();
        EXPECT_EQ(text::glyphOffsetCount, c.glyphs);
        EXPECT_EQ(files::tifFileName, c.tifName);
        EXPECT_EQ(files::drawingFileName, "old.qlo");
        EXPECT_EQ(store::drawingComment[0], "old");
        EXPECT_TRUE(sameRow(store::drawingRows[9], Row{6, 6}));
        EXPECT_EQ(text::textLineCapacity, 10);
        EXPECT_EQ(render::bitmapPath, "");
    }
}

// The name stored in a file, which names the drawing where the file's own name does not (the
// importers' temporary file, a backup).
TEST_F(OpenDrawing, NameFieldsGiveAFileNameWithoutFolders) {
    const std::string temporaryFile = "zzdxftmp.qlo";
    struct Case {
        std::string field; // the 20-byte name (no variable header follows)
        std::string name;
    };
    const Case cases[] = {
        {"LOGO.DXF", "LOGO.qlo"},
        {"nodot", "nodot" + std::string(15, ' ') + ".qlo"},
        {"C:\\JOBS\\A.QLO", "A.qlo"},
        {"..\\..\\win\\x.qlo", "..qlo"},
        {"/etc/evil/x.qlo", "x.qlo"},
        {"jobs/sub/x", "x" + std::string(10, ' ') + ".qlo"},
        {"a:b", "b" + std::string(17, ' ') + ".qlo"},
    };
    for (const Case& c : cases) {
        DrawingFileParts layout;
        layout.layout = FileLayout::noHeader;
        layout.name = c.field;
        layout.foreground = qmtest::outlineRows(786, 563);
        build(temporaryFile, layout);
        load(temporaryFile);
        EXPECT_EQ(files::drawingFileName, c.name) << c.field;
        EXPECT_EQ(files::drawingFileName.find_first_of("/\\:"), std::string::npos);
        EXPECT_NE(files::drawingFileName, "..");
    }
    // The long name of the extended header, up to 64 characters.
    DrawingFileParts layout;
    layout.longName = "../../home/user/.config/evil.drawing";
    layout.foreground = qmtest::outlineRows(786, 563);
    build(temporaryFile, layout);
    load(temporaryFile);
    EXPECT_EQ(files::drawingFileName, "..qlo");
    layout.longName = "C:\\Quillomark\\Drawings\\Clients\\A shop\\front window.qlo";
    build(temporaryFile, layout);
    load(temporaryFile);
    EXPECT_EQ(files::drawingFileName, "front window.qlo");
}

TEST_F(OpenDrawing, ABackupIsAlwaysANewDrawingAndKeepsTheViewMode) {
    layDrawingOf500Rows();
    DrawingFileParts layout;
    layout.foreground = qmtest::outlineRows(786, 563);
    qmtest::append(layout.foreground, qmtest::polylineRows(2, 5, 6));
    const std::string path = build("R305140709.BAC", layout);
    render::viewMode = 0;
    files::addToDrawing = 1;
    load(path, 2);
    EXPECT_TRUE(platform::shownMessages.empty()) << lastMessage();
    EXPECT_TRUE(sameRow(store::drawingRows[8], Row{5, 6})); // replaced, not added
    EXPECT_EQ(store::MAXPOINTER, 14);
    EXPECT_EQ(render::viewMode, 0);
    EXPECT_TRUE(recentPaths().empty());
}

// ---- Missing files and bitmaps

TEST_F(OpenDrawing, AMissingOrEmptyPathEndsTheCommandCancelled) {
    layDrawingOf500Rows();
    int16_t result = 1;
    files::selectedFilePath = "";
    files::openDrawingCommand(result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(platform::shownMessages.empty());

    result = 1;
    files::selectedFilePath = "deleted.qlo";
    files::openDrawingCommand(result);
    EXPECT_EQ(result, -1);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(lastMessage(), "deleted.qlo\r\nno file !!");
    EXPECT_EQ(store::MAXPOINTER, 500); // the drawing is unchanged
    EXPECT_EQ(render::redrawCanvasCalls, 1);
    EXPECT_FALSE(startup::infoVisible);
}

// An empty file, a short one and a text named ".qlo" exist: the report says what they are not,
// never that the file does not exist, and the drawing open before stays.
TEST_F(OpenDrawing, AnEmptyShortOrTextFileIsReportedAsNoDrawingFileAndTheDrawingStays) {
    const std::string notes = "Call Smith about the shop sign on Monday.\r\nRed letters, 40 cm high.\r\n";
    for (const std::string& bytes : {std::string(), std::string(39, 'a'), notes}) {
        SCOPED_TRACE(bytes.size());
        layDrawingOf500Rows();
        files::drawingFileName = "mine.qlo";
        platform::shownMessages.clear();
        const std::string path = writeFile("short.qlo", bytes);
        load(path);
        ASSERT_EQ(platform::shownMessages.size(), 1u);
        EXPECT_EQ(lastMessage(), platform::shownPath(path) + "\r\n" + files::notADrawingFile);
        EXPECT_EQ(store::MAXPOINTER, 500);
        EXPECT_TRUE(sameRow(store::drawingRows[7], Row{-20, 5}));
        EXPECT_EQ(files::drawingFileName, "mine.qlo");
        EXPECT_GE(render::redrawCanvasCalls, 1);
        EXPECT_EQ(store::curType, 27);
    }
}

TEST_F(OpenDrawing, AMissingBitmapIsReportedAndForgotten) {
    startup::languageTexts[144] = "Bitmap file not found: ";
    DrawingFileParts layout;
    layout.foreground = qmtest::outlineRows(786, 563);
    layout.bitmapPath = "gone.bmp";
    layout.bitmapScale = 3;
    layout.bitmapOriginX = 4;
    load(build("withbitmap.qlo", layout));
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "Bitmap file not found: gone.bmp");
    EXPECT_EQ(startup::userMessageCalls[0].mode, startup::messageNote);
    EXPECT_EQ(render::bitmapPath, "");
    EXPECT_EQ(render::bitmapScale, 1.0f);
    EXPECT_EQ(render::bitmapOriginX, 4.0f);
    EXPECT_FALSE(commands::bitmapmenuitem.at(1).checked);
    EXPECT_EQ(files::drawingFileName, "withbitmap.qlo"); // the load went on

    // A folder or another kind of file named as the bitmap is never opened as a picture.
    std::filesystem::create_directories(dir + "/folder.bmp");
    layout.bitmapPath = "folder.bmp";
    load(build("withbitmap.qlo", layout));
    EXPECT_EQ(render::bitmapPath, "");
}

// ---- Damaged and hostile files

// Offsets in the file the base case builds (0-based).
constexpr size_t offUnitRatio = 20, offWidth = 24, offHeight = 28, offRowCount = 32, offOverlayCount = 38,
                 offCommentLength = 40, offDataStart = 48;
constexpr size_t offPointCount = 52 + 2;              // after a comment of two bytes
constexpr size_t offTextCount = 52 + 2 + 2 + 40 + 84; // after the counters
constexpr size_t offFirstRecord = offTextCount + 2 + 80;

void patchSingle(std::string& b, size_t at, float v) {
    platform::patchSingle(b, at, v);
}
void patchInt16(std::string& b, size_t at, int16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

TEST_F(OpenDrawing, DamagedFilesAreReportedNeverReadOutsideATable) {
    DrawingFileParts base;
    base.foreground = qmtest::outlineRows(786, 563);
    qmtest::append(base.foreground, qmtest::polylineRows(3, 5, 6));
    qmtest::append(base.foreground, textBlockRows(1, 20, 20));
    base.overlay = qmtest::polylineRows(2, 1, 2);
    base.textLines = {textRecord("sign", 20, 20)};
    const std::string good = qmtest::buildDrawingFile(base);
    const size_t rowsAt = good.size() - 8 * (base.foreground.size() + base.overlay.size());

    // A header no drawing file has, or a sound header over damaged contents; neither is reported
    // as a file that does not exist.
    enum Report { notDrawing, damaged };
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        Report report;
    };
    const Case cases[] = {
        {"no work-area length", [](std::string& b) { patchSingle(b, offWidth, 0); }, notDrawing},
        {"negative work-area width", [](std::string& b) { patchSingle(b, offHeight, -5); }, notDrawing},
        {"unit ratio not a number", [](std::string& b) { patchSingle(b, offUnitRatio, nan); }, notDrawing},
        {"unit ratio 0", [](std::string& b) { patchSingle(b, offUnitRatio, 0); }, notDrawing},
        {"infinite work area", [](std::string& b) { patchSingle(b, offWidth, INFINITY); }, notDrawing},
        {"negative row count", [](std::string& b) { patchInt16(b, offRowCount, -1); }, notDrawing},
        {"rows beyond the file", [](std::string& b) { patchInt16(b, offRowCount, 30000); }, notDrawing},
        {"overlay rows beyond the file", [](std::string& b) { patchInt16(b, offOverlayCount, 9000); }, notDrawing},
        {"data start beyond the file", [](std::string& b) { patchSingle(b, offDataStart, 1e9f); }, notDrawing},
        {"data start in the header", [](std::string& b) { patchSingle(b, offDataStart, 10); }, notDrawing},
        {"data start not a number", [](std::string& b) { patchSingle(b, offDataStart, nan); }, notDrawing},
        {"data start too large for a Long", [](std::string& b) { patchSingle(b, offDataStart, 1e12f); }, notDrawing},
        {"comment longer than the file", [](std::string& b) { patchSingle(b, offCommentLength, 1e8f); }, damaged},
        {"negative point count", [](std::string& b) { patchInt16(b, offPointCount, -4); }, damaged},
        {"point table beyond the file", [](std::string& b) { patchInt16(b, offPointCount, 32000); }, damaged},
        {"text count beyond the file", [](std::string& b) { patchInt16(b, offTextCount, 30000); }, damaged},
        {"negative text count", [](std::string& b) { patchInt16(b, offTextCount, -2); }, damaged},
        {"text longer than the file",
         [](std::string& b) { patchInt16(b, offFirstRecord + 39, static_cast<int16_t>(60000)); }, damaged},
        {"text record not a number", [](std::string& b) { patchSingle(b, offFirstRecord + 45, nan); }, damaged},
        {"row not a number", [&](std::string& b) { patchSingle(b, rowsAt + 8 * 7, nan); }, damaged},
        {"row infinite", [&](std::string& b) { patchSingle(b, rowsAt + 8 * 8 + 4, -INFINITY); }, damaged},
        {"marker code out of range", [&](std::string& b) { patchSingle(b, rowsAt + 8 * 6, -1e9f); }, damaged},
        {"marker counting more rows than a drawing holds", [&](std::string& b) { patchSingle(b, rowsAt + 8 * 6 + 4, 1e30f); }, damaged},
        {"curve's point farther out than any drawing",
         [&](std::string& b) {
             patchSingle(b, rowsAt + 8 * 6, -1);
             patchSingle(b, rowsAt + 8 * 7, 1e30f);
         },
         damaged},
        {"scaled beyond the Single range",
         [&](std::string& b) {
             patchSingle(b, offWidth, 1e-3f);
             patchSingle(b, offHeight, 1e-3f);
             patchSingle(b, rowsAt + 8 * 7, 1e35f);
         },
         damaged},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        layDrawingOf500Rows();
        files::drawingFileName = "mine.qlo";
        std::filesystem::remove("recent.ini");
        platform::shownMessages.clear();
        load(writeFile("damaged.qlo", bytes));
        ASSERT_EQ(platform::shownMessages.size(), 1u) << c.what << ": " << platform::shownMessages.back().text;
        const std::string report = lastMessage();
        EXPECT_EQ(report, platform::shownPath(dir + "/damaged.qlo") + "\r\n" +
                              (c.report == notDrawing ? files::notADrawingFile : files::damagedDrawingFile))
            << c.what;
        // The drawing open before stays, never a part of the damaged file.
        EXPECT_EQ(files::drawingFileName, "mine.qlo") << c.what;
        EXPECT_EQ(store::MAXPOINTER, 500) << c.what;
        EXPECT_TRUE(recentPaths().empty()) << c.what;
        EXPECT_TRUE(allRowsFinite()) << c.what;
        EXPECT_LE(store::MAXPOINTER, store::MAXPUNT) << c.what;
        EXPECT_EQ(files::addToDrawing, 0);
        EXPECT_EQ(store::curType, 27);
    }
}

TEST_F(OpenDrawing, ABitmapWithoutScaleIsUnreadable) {
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/scan.bmp", 2, 2, "BMP"));
    DrawingFileParts layout;
    layout.foreground = qmtest::outlineRows(786, 563);
    layout.bitmapPath = "scan.bmp";
    layout.bitmapScale = 0;
    load(build("noscale.qlo", layout));
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(lastMessage(), platform::shownPath(dir + "/noscale.qlo") + "\r\n" + files::damagedDrawingFile);
    EXPECT_TRUE(allRowsFinite());
}

// Every cut and many random corruptions of a small drawing file: each either loads or ends in
// the one report, and the drawing never holds a value that is not a number.
TEST_F(OpenDrawing, TruncatedAndCorruptedFilesNeverBreakTheDrawing) {
    store::MAXPUNT = store::overlayCapacity = 2000; // small tables: many loads
    DrawingFileParts base;
    base.foreground = qmtest::outlineRows(786, 563);
    qmtest::append(base.foreground, qmtest::polylineRows(3, 5, 6));
    qmtest::append(base.foreground, textBlockRows(1, 20, 20));
    qmtest::append(base.foreground, {{-30, 4}, {5, 6}, {7, 6}, {1, 255}, {1, 57}});
    base.overlay = qmtest::polylineRows(2, 1, 2);
    base.textLines = {textRecord("sign", 20, 20)};
    base.blockFlag = 1;
    base.tail = qmtest::blockBytes(16, qmtest::polylineRows(4, 8, 9)) +
                qmtest::blockBytes(17, qmtest::polylineRows(2, 3, 3)) + qmtest::pairBytes(-21, 0);
    const std::string good = qmtest::buildDrawingFile(base);

    // As the open command runs: an undo point first, and a run-time error that escapes the load
    // (from the redraw or the status bar after a load of absurd values) puts that state back.
    auto check = [&](const std::string& bytes, const std::string& what) {
        platform::shownMessages.clear();
        std::string caption;
        store::pushUndoState(caption, 1, 0, 0, 44);
        try {
            load(writeFile("f.qlo", bytes));
        } catch (const platform::RuntimeError&) {
            store::undo();
        }
        EXPECT_TRUE(allRowsFinite()) << what;
        EXPECT_LE(store::MAXPOINTER, store::MAXPUNT) << what;
        EXPECT_LE(store::overlayEnd, store::overlayCapacity) << what;
        EXPECT_LE(static_cast<size_t>(text::textLineCapacity) + 1, text::textLines.size()) << what;
    };
    check(good, "whole");
    EXPECT_TRUE(platform::shownMessages.empty()) << lastMessage();
    for (size_t cut = 0; cut < good.size(); cut += 3)
        check(good.substr(0, cut), "cut at " + std::to_string(cut));
    std::mt19937 random(13);
    for (int k = 0; k < 400; ++k) {
        std::string bytes = good;
        for (int n = 0; n < 4; ++n)
            bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        check(bytes, "corruption " + std::to_string(k));
    }
}

// ---- Damage that used to escape the open or open as nonsense

// The drawing file of the fixtures below: the standard plate, a polyline, a text block for text
// line 1, and whatever a test adds.
DrawingFileParts smallDrawing() {
    DrawingFileParts s;
    s.foreground = qmtest::outlineRows(786, 563);
    qmtest::append(s.foreground, qmtest::polylineRows(3, 5, 6));
    qmtest::append(s.foreground, textBlockRows(1, 20, 20));
    s.textLines = {textRecord("sign", 20, 20)};
    return s;
}

size_t reportsOfTheOpen() {
    size_t n = 0;
    for (const platform::ShownMessage& m : platform::shownMessages)
        n += m.text.rfind(" ERROR !!  ", 0) == 0 || m.text.find(files::notADrawingFile) != std::string::npos ||
             m.text.find(files::damagedDrawingFile) != std::string::npos;
    return n;
}

// A point 3e9 or 4e12 units out (4e12 millimetres: as far out as a curve's point may lie), on
// each segment kind, and 1e30 units out on a polyline: the plate grows to hold it, and the open
// and the redraws in the normal, wire-frame and colour views draw the segment as far as it shows,
// without a report, and the save writes it. (Before, the plate's outline overflowed in the fit and
// the open ended with one report, and a far curve failed every redraw.) A curve or an arc through
// a point 1e30 out, which the save cannot measure, is refused as damaged.
TEST_F(OpenDrawing, ADrawingWithAPointFarOffOpensAndRedrawsOnEachSegmentKind) {
    const struct {
        const char* kind;
        std::vector<Row> rows; // x: the far coordinate
    } segments[] = {
        {"polyline", {{-2, 2}, {0, 10}, {0, 20}}},
        {"smooth curve", {{-1, 3}, {30, 40}, {0, 10}, {0, 20}}},
        {"arc", {{-3, 3}, {30, 40}, {0, 60}, {40, 90}}},
        {"four-point arc", {{-3, 4}, {30, 40}, {0, 60}, {50, 80}, {40, 90}}},
        {"Bezier", {{-3, 5}, {30, 40}, {0, 60}, {0, 70}, {60, 80}, {40, 90}}},
        {"multi-arc", {{-4, 3}, {30, 40}, {0, 60}, {40, 90}}},
    };
    for (const float x : {3e9f, 4e12f, 1e30f}) {
        for (const auto& segment : segments) {
            SCOPED_TRACE(std::string(segment.kind) + " to " + std::to_string(x));
            const bool opens = x < 1e30f || segment.rows[0].x == -2.0f;
            std::vector<Row> rows = segment.rows;
            for (Row& r : rows)
                if (r.x == 0.0f) r.x = x;
            DrawingFileParts s = smallDrawing();
            qmtest::append(s.foreground, rows);
            platform::shownMessages.clear();
            files::drawingFileName = "mine.qlo";
            const std::string path = build("far.qlo", s);
            EXPECT_NO_THROW(load(path));
            if (!opens) {
                EXPECT_EQ(reportsOfTheOpen(), 1u);
                EXPECT_EQ(lastMessage(), platform::shownPath(path) + "\r\n" + files::damagedDrawingFile);
                EXPECT_EQ(files::drawingFileName, "mine.qlo");
                continue;
            }
            EXPECT_EQ(files::drawingFilePath, path);
            EXPECT_GE(store::workAreaLength, x);
            EXPECT_TRUE(std::equal(rows.begin(), rows.end(), store::drawingRows.begin() + 17, sameRow));
            EXPECT_EQ(store::curType, 27);
            EXPECT_EQ(files::addToDrawing, 0);
            for (const int16_t view : {1, 10, 0}) {
                render::viewMode = view;
                render::redrawCanvas();
            }
            std::string savePath = "saved.qlo";
            EXPECT_EQ(files::writeDrawingFile(savePath), files::DrawingWriteResult::written);
            for (const platform::ShownMessage& m : platform::shownMessages) ADD_FAILURE() << m.text;
        }
    }
}

TEST_F(OpenDrawing, ABlockFlagThatIsNotANumberIsRefused) {
    for (const float flag : {nan, INFINITY, -INFINITY}) {
        DrawingFileParts s = smallDrawing();
        s.blockFlag = flag;
        s.tail = qmtest::blockBytes(16, qmtest::polylineRows(4, 8, 9)) + qmtest::pairBytes(-21, 0);
        platform::shownMessages.clear();
        load(build("flag.qlo", s));
        ASSERT_EQ(platform::shownMessages.size(), 1u) << flag;
        EXPECT_EQ(lastMessage(), platform::shownPath(dir + "/flag.qlo") + "\r\n" + files::notADrawingFile);
        EXPECT_EQ(files::drawingFileName, "Untitled.qlo");
    }
}

TEST_F(OpenDrawing, ATextLineThatRunsIntoTheRowsIsRefused) {
    DrawingFileParts s = smallDrawing();
    std::string bytes = qmtest::buildDrawingFile(s);
    // The text's length field 105 bytes longer: the text swallows the record's own fields, and
    // they are read from the rows.
    patchInt16(bytes, offFirstRecord + 39, static_cast<int16_t>(4 + 105));
    load(writeFile("long.qlo", bytes));
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(lastMessage(), platform::shownPath(dir + "/long.qlo") + "\r\n" + files::damagedDrawingFile);
    EXPECT_NE(text::textLines[1].text.substr(0, 4), "sign");
}

TEST_F(OpenDrawing, ATextBlockWithoutItsTextLineIsLeftOutWithOneMessage) {
    // Blocks for text lines 2 and 3 where the file holds one text line (free slots of its table
    // of ten), and for lines 12 and 700, beyond the table; the polylines around them stay.
    DrawingFileParts s = smallDrawing();
    qmtest::append(s.foreground, textBlockRows(2, 40, 40));
    qmtest::append(s.foreground, qmtest::polylineRows(2, 50, 60));
    qmtest::append(s.foreground, textBlockRows(3, 60, 40));
    qmtest::append(s.foreground, textBlockRows(12, 70, 40));
    qmtest::append(s.foreground, textBlockRows(700, 80, 40));
    std::vector<Row> farBeyond = textBlockRows(1, 90, 40);
    farBeyond.back() = {1e30f, 1e30f};
    qmtest::append(s.foreground, farBeyond);
    load(build("empty.qlo", s));
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(lastMessage().find(" 5 text block"), std::string::npos) << lastMessage();
    EXPECT_EQ(files::drawingFileName, "empty.qlo");
    int blocks = 0, polylines = 0;
    for (int32_t r = 7; r <= store::MAXPOINTER; ++r) {
        blocks += store::drawingRows[static_cast<size_t>(r)].x == -20.0f;
        polylines += store::drawingRows[static_cast<size_t>(r)].x == -2.0f;
    }
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(polylines, 2);

    // Saved, the file holds no block without its text line.
    std::string path = "saved.qlo";
    ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
    const qmtest::DrawingFileImage f = qmtest::readDrawingFileAt(dir + "/saved.qlo");
    for (size_t i = 0; i + 5 < f.foreground.size(); ++i)
        if (f.foreground[i].x == -20.0f) {
            EXPECT_EQ(f.foreground[i + 5].x, 1.0f) << i;
        }
}

// A damaged drawing opened over another one either opens whole, draws and saves, or is refused,
// and then the drawing open before stays as it was: its rows, text lines, name, plate and view,
// and the canvas showing it. The file: a closed star of ten points and a text block.
TEST_F(OpenDrawing, ADamagedDrawingOpensWholeOrLeavesTheDrawingBeforeAsItWas) {
    DrawingFileParts star = smallDrawing();
    std::vector<Row> points{{-2, 11}};
    for (int k = 0; k <= 10; ++k) {
        const double a = 0.6283185307 * k, r = k % 2 == 0 ? 100.0 : 40.0;
        points.push_back({static_cast<float>(300 + r * std::sin(a)), static_cast<float>(250 + r * std::cos(a))});
    }
    const size_t starAt = star.foreground.size(); // the star's marker, 0-based
    qmtest::append(star.foreground, points);
    const std::string good = qmtest::buildDrawingFile(star);
    const size_t rowsAt = good.size() - 8 * star.foreground.size();
    const size_t markerAt = rowsAt + 8 * starAt;
    const size_t pointAt = markerAt + 8 * 2; // the star's second point
    const size_t textIndexAt = rowsAt + 8 * (starAt - 1);

    enum Outcome { opens, damaged, notDrawing };
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
        Outcome outcome;
    } cases[] = {
        {"a point's x set to -21", [&](std::string& b) { patchSingle(b, pointAt, -21); }, damaged},
        {"a point's y set to -21", [&](std::string& b) { patchSingle(b, pointAt + 4, -21); }, opens},
        {"a point's x set to 128500", [&](std::string& b) { patchSingle(b, pointAt, 128500); }, opens},
        {"a point's x set to 1e30", [&](std::string& b) { patchSingle(b, pointAt, 1e30f); }, opens},
        {"a point's y set to -1e30", [&](std::string& b) { patchSingle(b, pointAt + 4, -1e30f); }, damaged},
        {"the star's marker set to -21", [&](std::string& b) { patchSingle(b, markerAt, -21); }, damaged},
        {"the star's count set to 128500", [&](std::string& b) { patchSingle(b, markerAt + 4, 128500); }, damaged},
        {"the star's count set to -21", [&](std::string& b) { patchSingle(b, markerAt + 4, -21); }, damaged},
        {"the text index set to 128500",
         [&](std::string& b) {
             patchSingle(b, textIndexAt, 128500);
             patchSingle(b, textIndexAt + 4, 128500);
         },
         opens},
        {"the text index's y set to 128500", [&](std::string& b) { patchSingle(b, textIndexAt + 4, 128500); }, opens},
        {"the star's fifth point not a number", [&](std::string& b) { patchSingle(b, markerAt + 8 * 5, nan); }, damaged},
        {"a text named .qlo", [](std::string& b) { b = "Call Smith about the shop sign on Monday.\r\n"; }, notDrawing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        const std::string path = writeFile("star.qlo", bytes);

        // The drawing open before, on a plate of its own, named and drawn.
        layDrawingOf500Rows();
        store::workAreaLength = 1234;
        store::workAreaWidth = 567;
        store::unitCm = 0.25f;
        layOutline(1234, 567);
        files::drawingFileName = "before.qlo";
        files::drawingFilePath = dir + "/before.qlo";
        render::zoomToFit();
        render::redrawCanvas();
        const std::vector<Row> rowsBefore(store::drawingRows.begin(), store::drawingRows.begin() + store::MAXPOINTER + 1);
        const int32_t usedBefore = store::MAXPOINTER;
        const std::string textBefore = text::textLines[3].text;
        const float zoomBefore = render::zoom, offXBefore = render::offX, offYBefore = render::offY;
        const std::vector<int32_t> pictureBefore = qmtest::canvasPicture();
        std::filesystem::remove("recent.ini");
        platform::shownMessages.clear();

        load(path);

        if (c.outcome != opens) {
            EXPECT_EQ(platform::shownMessages.size(), 1u) << lastMessage();
            EXPECT_EQ(lastMessage(), platform::shownPath(path) + "\r\n" +
                                         (c.outcome == damaged ? files::damagedDrawingFile : files::notADrawingFile));
            EXPECT_EQ(store::MAXPOINTER, usedBefore);
            EXPECT_TRUE(std::equal(rowsBefore.begin(), rowsBefore.end(), store::drawingRows.begin(), sameRow));
            EXPECT_TRUE(sameRow(store::drawingRows[static_cast<size_t>(usedBefore) + 1], Row{}));
            EXPECT_EQ(text::textLines[3].text, textBefore);
            EXPECT_EQ(files::drawingFileName, "before.qlo");
            EXPECT_EQ(files::drawingFilePath, dir + "/before.qlo");
            EXPECT_EQ(store::workAreaLength, 1234.0f);
            EXPECT_EQ(store::workAreaWidth, 567.0f);
            EXPECT_EQ(store::unitCm, 0.25f);
            EXPECT_EQ(render::zoom, zoomBefore);
            EXPECT_EQ(render::offX, offXBefore);
            EXPECT_EQ(render::offY, offYBefore);
            EXPECT_TRUE(qmtest::canvasPicture() == pictureBefore) << "the canvas shows what the load read";
            EXPECT_TRUE(recentPaths().empty());
            EXPECT_EQ(files::addToDrawing, 0);
            EXPECT_EQ(store::curType, 27);
            continue;
        }
        // It opens as the drawing, and draws and saves without a report.
        for (const platform::ShownMessage& m : platform::shownMessages)
            if (m.text.find("text block(s) without their text line left out") == std::string::npos)
                ADD_FAILURE() << m.text;
        platform::shownMessages.clear();
        EXPECT_EQ(files::drawingFileName, "star.qlo");
        EXPECT_EQ(files::drawingFilePath, path);
        for (const int16_t view : {1, 10, 0}) {
            render::viewMode = view;
            render::redrawCanvas();
        }
        std::string savePath = "saved.qlo";
        EXPECT_EQ(files::writeDrawingFile(savePath), files::DrawingWriteResult::written);
        load(dir + "/saved.qlo");
        EXPECT_EQ(files::drawingFileName, "saved.qlo");
        for (const platform::ShownMessage& m : platform::shownMessages)
            ADD_FAILURE() << m.text;
    }
}

TEST_F(OpenDrawing, ARefusedHeaderLeavesTheWorkAreaAsItWas) {
    store::newDrawing(0);
    const float length = store::workAreaLength, width = store::workAreaWidth;
    // A plate 2000 long and 1e-45 wide: fitted to the standard work area its width rounds to 0,
    // which no view can fit.
    DrawingFileParts s = smallDrawing();
    s.width = 2000;
    s.height = 1e-45f;
    load(build("thin.qlo", s));
    ASSERT_EQ(reportsOfTheOpen(), 1u);
    // The file exists and was read: it is refused as no drawing, not reported as a failed open.
    EXPECT_EQ(lastMessage(), platform::shownPath(dir + "/thin.qlo") + "\r\n" + files::notADrawingFile);
    EXPECT_EQ(store::workAreaLength, length);
    EXPECT_EQ(store::workAreaWidth, width);
    EXPECT_EQ(store::unitCm, 0.1f);
    EXPECT_TRUE(allRowsFinite());
}

} // namespace
