#include "shared/inputstate.h"
#include "render/statusbar.h"
#include "files/drawingfile.h"
#include "files/opendrawing.h"
#include "files/drawingfileimage.h"
#include "files/drawingfilebuilder.h"
#include "files/recentfiles.h"
#include "shared/drawingname.h"
#include "store/workarea.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "render/bitmapoverlay.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "store/drawinginfo.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "files/newdrawing.h"
#include "store/segmentbuffer.h"
#include "support/fulldisk.h"
#include "support/testenv.h"
#include "render/glyphoffsets.h"
#include "store/textlines.h"

#include "../../bench/fulldrawing.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <random>
#include <filesystem>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using files::DrawingWriteResult;
using qmtest::FullDisk;
using qmtest::DrawingFileImage;
using qmtest::FileRow;
using qmtest::layOutline;
using qmtest::putRows;
using qmtest::readDrawingFileAt;
using store::Row;

std::string blanks(size_t n) {
    return std::string(n, ' ');
}
std::string padded(const std::string& s, size_t n) {
    return s.size() >= n ? s.substr(0, n) : s + blanks(n - s.size());
}

// The entries of the recent-files list, newest first (none when there is no list).
std::vector<std::string> recentEntries() {
    std::vector<std::string> entries;
    if (!platform::fileExists(files::recentFileName)) return entries;
    for (const std::string& line : platform::readTextLines(files::recentFileName))
        if (!line.empty()) entries.push_back(line);
    return entries;
}

bool sameRows(const std::vector<FileRow>& got, const std::vector<Row>& table, int32_t from, int32_t to) {
    if (got.size() != static_cast<size_t>(to - from + 1)) return false;
    for (int32_t r = from; r <= to; ++r) {
        const FileRow& g = got[static_cast<size_t>(r - from)];
        const Row& t = table[static_cast<size_t>(r)];
        if (g.x != t.x || g.y != t.y) return false;
    }
    return true;
}

// Polylines of up to `points` points each, one after another, filling rows from..last. Every
// point row is told apart by its values.
void layPolylines(std::vector<Row>& table, int32_t from, int32_t last, int points) {
    int32_t r = from;
    while (r + 1 <= last) {
        const int n = static_cast<int>(std::min<int32_t>(points, last - r));
        table[static_cast<size_t>(r)] = Row{-2.0f, static_cast<float>(n)};
        for (int k = 1; k <= n; ++k)
            table[static_cast<size_t>(r + k)] =
                Row{static_cast<float>(r + k), static_cast<float>((r + k) % 977) + 0.25f};
        r += n + 1;
    }
}

// Recounts both tables from their tops, so that rows beyond a long free stretch count too.
void recountFromTop() {
    store::MAXPOINTER = store::MAXPUNT - 1;
    store::overlayEnd = store::overlayCapacity;
    store::recountUsedRows();
    store::recountOverlayRows();
}

class DrawingFileWriter : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        layOutline();
        store::recountUsedRows();
    }
    // The outline and one rectangle: rows 7..12.
    static void layRectangle() {
        putRows(7, {{-2, 5}, {10, 10}, {50, 10}, {50, 30}, {10, 30}, {10, 10}});
        store::recountUsedRows();
    }
    DrawingWriteResult save(std::string path) { return files::writeDrawingFile(path); }
};

TEST_F(DrawingFileWriter, OutlineAndRectangleWriteTheGoldenHeaderAndRows) {
    layRectangle();
    ASSERT_EQ(save("golden.qlo"), DrawingWriteResult::written);
    const DrawingFileImage f = readDrawingFileAt(dir + "/golden.qlo");

    EXPECT_EQ(f.name, padded("golden.qlo", 20));
    EXPECT_EQ(f.unitRatio, 0.1f);
    // A save fits the plate tight: the rectangle of 40 by 20 units plus the margin of 2 units.
    EXPECT_EQ(f.width, 40.0f + 4.0f - 0.1f);
    EXPECT_EQ(f.height, 20.0f + 4.0f - 0.1f);
    EXPECT_EQ(store::MAXPOINTER, 17); // last used row 12, plus 5
    EXPECT_EQ(f.rowCount, 17);
    EXPECT_EQ(f.searchEnd, 167);
    EXPECT_EQ(f.rowCountCopy, 17);
    EXPECT_EQ(f.overlayRowCount, 0);
    EXPECT_EQ(f.commentLength, 2.0f);
    EXPECT_EQ(f.blockFlag, 0.0f);
    EXPECT_EQ(f.dataStart, 263.0f);
    EXPECT_EQ(f.comment, "  ");
    EXPECT_EQ(f.pointCount, 0);
    EXPECT_EQ(f.tif, blanks(40));
    EXPECT_EQ(f.version, 30);
    EXPECT_EQ(f.longName, padded("golden.qlo", 64));
    EXPECT_EQ(f.savedRowCount, 17);
    EXPECT_EQ(f.savedSearchEnd, 167);
    EXPECT_EQ(f.savedRowCountCopy, 17);
    EXPECT_EQ(f.savedOverlayEnd, 0);
    EXPECT_EQ(f.textCount, 0);
    EXPECT_EQ(f.bitmapPath, blanks(64));
    EXPECT_EQ(f.bitmapScale, 1.0f);
    EXPECT_EQ(f.variableHeaderEnd, 262u);
    EXPECT_TRUE(sameRows(f.foreground, store::drawingRows, 1, 17));
    EXPECT_TRUE(f.overlay.empty());
    EXPECT_TRUE(f.blocks.empty());
    EXPECT_EQ(f.fileSize, 262u + 17u * 8u);

    // The rows start at byte 263: the outline's marker (-2, 5) is the first pair there.
    const std::string bytes = qmtest::readBytes(dir + "/golden.qlo");
    EXPECT_EQ(bytes.substr(262, 8), std::string("\x00\x00\x00\xc0\x00\x00\xa0\x40", 8));
    EXPECT_EQ(bytes.substr(48, 4), std::string("\x00\x80\x83\x43", 4)); // 263.0
}

TEST_F(DrawingFileWriter, ASaveNamesTheDrawingAndEntersTheRecentList) {
    layRectangle();
    files::drawingFileName = "before.qlo";
    text::glyphOffsetCount = 12;
    files::tifFileName = "scan.tif";
    ASSERT_EQ(save("after.qlo"), DrawingWriteResult::written);
    EXPECT_EQ(files::drawingFileName, "after.qlo");
    EXPECT_EQ(recentEntries(), std::vector<std::string>{"after.qlo' 0"});
    EXPECT_EQ(store::recomputeWorkAreaSizeCalls, 1); // compacted and fitted before writing
    EXPECT_EQ(store::curRow, 0); // set to 1 for the compaction, which leaves the cursor at 0
    EXPECT_EQ(store::curType, 27);
    EXPECT_EQ(text::glyphOffsetCount, 0);
    EXPECT_EQ(files::tifFileName, "");
    EXPECT_FALSE(startup::infoVisible);
    EXPECT_EQ(platform::beepCount, 0);
}

TEST_F(DrawingFileWriter, CommentIsJoinedTrimmedAndStoredInAnEvenLength) {
    layRectangle();
    struct Case {
        std::string first, second, stored;
    };
    const Case cases[] = {
        {"", "", "  "},          {"abc", "", "abc "}, {"abcd", "", "abcd  "}, {"abc", "de  ", "abcde "},
        {"ab  ", "   ", "ab  "}, {"  x", "", "  x "},
    };
    for (const Case& c : cases) {
        store::drawingComment = {c.first, c.second};
        ASSERT_EQ(save("c.qlo"), DrawingWriteResult::written);
        const DrawingFileImage f = readDrawingFileAt(dir + "/c.qlo");
        EXPECT_EQ(f.commentLength, static_cast<float>(c.stored.size())) << c.first;
        EXPECT_EQ(f.comment, c.stored) << c.first;
        EXPECT_EQ(f.dataStart, static_cast<float>(261 + c.stored.size())) << c.first;
        EXPECT_EQ(store::drawingComment[0], c.stored);
        EXPECT_EQ(store::drawingComment[1], "");
    }
}

TEST_F(DrawingFileWriter, NameFieldsHoldTheFileNameOnlyAndFitTheirFields) {
    layRectangle();
    std::filesystem::create_directories(dir + "/Quillomark/Drawings");
    std::filesystem::create_directories(dir + "/sub/dir");
    const std::string longName(70, 'n');
    struct Case {
        std::string path, written, name;
    };
    const Case cases[] = {
        {"plain.qlo", dir + "/plain.qlo", "plain.qlo"},
        {"sub/dir/a rather long drawing name.qlo", dir + "/sub/dir/a rather long drawing name.qlo",
         "a rather long drawing name.qlo"},
        {dir + "/sub/abs.qlo", dir + "/sub/abs.qlo", "abs.qlo"},
        {"C:\\Quillomark\\Drawings\\win.qlo", dir + "/Quillomark/Drawings/win.qlo", "win.qlo"},
        {longName + ".qlo", dir + "/" + longName + ".qlo", longName + ".qlo"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(save(c.path), DrawingWriteResult::written) << c.path;
        const DrawingFileImage f = readDrawingFileAt(c.written);
        EXPECT_EQ(f.name, padded(c.name, 20)) << c.path;
        EXPECT_EQ(f.longName, padded(c.name, 64)) << c.path;
        EXPECT_EQ(files::drawingFileName, c.name);
        EXPECT_EQ(recentEntries().front(), c.path + "' 0");
    }
}

TEST_F(DrawingFileWriter, BitmapPlacementIsStoredAndALongPathIsCutToItsField) {
    layRectangle();
    render::bitmapPath = "/home/user/scans/" + std::string(60, 'p') + ".bmp";
    render::bitmapScale = 2.5f;
    render::bitmapOriginX = -3.25f;
    render::bitmapOriginY = 7.5f;
    render::bitmapRotation = 0.125f;
    ASSERT_EQ(save("bm.qlo"), DrawingWriteResult::written);
    const DrawingFileImage f = readDrawingFileAt(dir + "/bm.qlo");
    EXPECT_EQ(f.bitmapPath, render::bitmapPath.substr(0, 64));
    EXPECT_EQ(f.bitmapScale, 2.5f);
    // The bitmap's corner is the drawing's lowest-leftmost point: the save's tight fit puts it
    // at the margin of 2 units.
    EXPECT_EQ(f.bitmapOriginX, 2.0f);
    EXPECT_EQ(f.bitmapOriginY, 2.0f);
    EXPECT_EQ(f.bitmapRotation, 0.125f);
}

// ---- Text-line records

text::TextLineRecord distinctRecord(const std::string& s) {
    text::TextLineRecord r;
    r.fontKind = 1;
    const std::string face = "Arial";
    std::copy(face.begin(), face.end(), r.faceName.begin());
    r.italic = 1;
    r.weight = 700;
    r.underline = 2;
    r.strikeOut = 3;
    r.pitchAndFamily = 34;
    r.text = s;
    r.origin = {1.5f, 2.5f};
    r.baseStart = {3.5f, 4.5f};
    r.baseEnd = {5.5f, 6.5f};
    r.topEnd = {7.5f, 8.5f};
    r.topEndSlanted = {9.5f, 10.5f};
    r.x1 = 11.5f;
    r.y1 = 12.5f;
    r.x2 = 13.5f;
    r.y2 = 14.5f;
    r.alignment = 2;
    r.height = 15.5f;
    r.widthPercent = -90.0f;
    r.italicAngle = 12.0f;
    r.spacing = 0.75f;
    r.rotation = 30.0f;
    r.interline = 1.25f;
    r.round = -45.0f;
    r.radius = 88.0f;
    r.spareAngle = 5.0f;
    r.reserved1 = -123456;
    r.colour = 0x00FF8040;
    r.reserved2 = -7;
    r.outputMode = 2;
    r.fontMismatch = 1;
    return r;
}

using TextLinePacking = qmtest::QmTest;

TEST_F(TextLinePacking, RecordSizeAndFieldPlaces) {
    EXPECT_EQ(text::packTextLine(text::TextLineRecord{}).size(), 146u);
    const std::string packed = text::packTextLine(distinctRecord("abc"));
    ASSERT_EQ(packed.size(), 149u);
    qmtest::LittleEndianReader at(packed);
    at.pos = 141; // colour after a text of 3 characters
    EXPECT_EQ(at.i32(), 0x00FF8040);
    at.pos = 39;
    EXPECT_EQ(at.u16(), 3);
    EXPECT_EQ(at.text(3), "abc");
}

TEST_F(TextLinePacking, ATextTooLongForItsLengthFieldIsAnOverflow) {
    EXPECT_EQ(qmtest::errorNumberOf([] { text::packTextLine(distinctRecord(std::string(65536, 'a'))); }), 6);
    EXPECT_EQ(text::packTextLine(distinctRecord(std::string(65535, 'a'))).size(), 146u + 65535u);
}

TEST_F(DrawingFileWriter, TextLinesAreCompactedAndStoredAsPackedRecords) {
    layRectangle();
    // Slot 2 named by a block in the drawing, slot 3 by no block (behind a hole: dropped),
    // slot 5 by a block in the overlay; slots 1 and 4 free.
    text::textLines[2] = distinctRecord("first");
    text::textLines[3] = distinctRecord("orphan");
    text::textLines[5] = distinctRecord("second\r\nline");
    text::textLines[5].colour = -1;
    // The boxes lie at the margin, so the save's tight fit moves nothing.
    putRows(13, {{-20, 5}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 2}});
    putRows(store::overlayRows, 1, {{-20, 5}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {5, 5}});
    store::recountUsedRows();
    store::recountOverlayRows();

    ASSERT_EQ(save("t.qlo"), DrawingWriteResult::written);
    const DrawingFileImage f = readDrawingFileAt(dir + "/t.qlo");
    ASSERT_EQ(f.textCount, 2);
    ASSERT_EQ(f.textLines.size(), 2u);
    EXPECT_EQ(f.textLines[0].text, "first");
    EXPECT_EQ(f.textLines[1].text, "second\r\nline");
    EXPECT_EQ(f.textLines[0].size, 146u + 5u);
    EXPECT_EQ(f.textLines[1].size, 146u + 12u);
    EXPECT_EQ(f.variableHeaderEnd, 262u + 151u + 158u);
    EXPECT_EQ(f.dataStart, static_cast<float>(f.variableHeaderEnd + 1));
    // The blocks name their records' new numbers, in memory and in the file.
    EXPECT_TRUE(qmtest::sameRow(store::drawingRows[18], Row{1, 1}));
    EXPECT_TRUE(qmtest::sameRow(store::overlayRows[6], Row{2, 2}));
    EXPECT_EQ(f.foreground[17].x, 1.0f);
    EXPECT_EQ(f.overlay[5].x, 2.0f);
    EXPECT_EQ(text::textLineCapacity, 10);
    EXPECT_EQ(text::textLines[3].text, "");

    // Every field in its place.
    const qmtest::FileTextLine& l = f.textLines[0];
    EXPECT_EQ(l.fontKind, 1);
    EXPECT_EQ(l.faceName, std::string("Arial") + std::string(27, '\0'));
    EXPECT_EQ(l.italic, 1);
    EXPECT_EQ(l.weight, 700);
    EXPECT_EQ(l.underline, 2);
    EXPECT_EQ(l.strikeOut, 3);
    EXPECT_EQ(l.pitchAndFamily, 34);
    const float points[10] = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f, 9.5f, 10.5f};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(l.points[k], points[k]) << k;
    const float box[4] = {11.5f, 12.5f, 13.5f, 14.5f};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(l.box[k], box[k]) << k;
    EXPECT_EQ(l.alignment, 2);
    const float singles[9] = {15.5f, -90.0f, 12.0f, 0.75f, 30.0f, 1.25f, -45.0f, 88.0f, 5.0f};
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(l.singles[k], singles[k]) << k;
    EXPECT_EQ(l.reserved1, -123456);
    EXPECT_EQ(l.colour, 0x00FF8040);
    EXPECT_EQ(l.reserved2, -7);
    EXPECT_EQ(l.outputMode, 2);
    EXPECT_EQ(l.fontMismatch, 1);
    EXPECT_EQ(f.textLines[1].colour, -1);
}

// ---- Splitting long streams into blocks

// Checks one stream of the file against its table: the main section and the blocks of code
// put together give rows 1..usedEnd; the main section ends before the last marker at or
// before row 32000 and every block before the last marker at or before 31500 rows after the
// previous end, each block beginning on a marker row.
void expectSplitAtMarkers(const DrawingFileImage& f, const std::vector<FileRow>& main, int16_t code,
                          const std::vector<Row>& table, int32_t usedEnd, int32_t lowestMarkerRow) {
    auto isMarker = [&](int32_t r) { return table[static_cast<size_t>(r)].x < 0; };
    auto noMarkerIn = [&](int32_t from, int32_t to) {
        for (int32_t r = std::max(from, lowestMarkerRow); r <= to; ++r)
            if (isMarker(r)) return false;
        return true;
    };
    std::vector<FileRow> all = main;
    int32_t end = static_cast<int32_t>(main.size());
    if (usedEnd > 32000) {
        EXPECT_TRUE(isMarker(end + 1));
        EXPECT_TRUE(noMarkerIn(end + 2, 32000)) << "main section of code " << code;
    }
    for (const qmtest::FileBlock& b : f.blocks) {
        if (b.code != code) continue;
        EXPECT_EQ(b.mark, -21.0f);
        EXPECT_EQ(b.codeSingle, static_cast<float>(code));
        EXPECT_EQ(b.name, padded(code == 16 ? "Quillomark foreground" : "Quillomark overlay", 30));
        EXPECT_EQ(b.seven, 7);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(b.zeros[k], 0);
            EXPECT_EQ(b.codes[k], code);
        }
        EXPECT_TRUE(isMarker(end + 1)) << "block from " << end + 1;
        EXPECT_LE(b.rowCount, 31500);
        const int32_t blockEnd = end + b.rowCount;
        if (blockEnd < usedEnd) {
            EXPECT_TRUE(isMarker(blockEnd + 1));
            EXPECT_TRUE(noMarkerIn(blockEnd + 2, end + 31500)) << "block from " << end + 1;
        }
        all.insert(all.end(), b.rows.begin(), b.rows.end());
        end = blockEnd;
    }
    EXPECT_TRUE(sameRows(all, table, 1, usedEnd)) << "stream of code " << code;
}

TEST_F(DrawingFileWriter, LongStreamsAreSplitIntoBlocksAtMarkerRows) {
    struct Case {
        int32_t foregroundLast, overlayLast; // last rows the figures fill (0: empty overlay)
        size_t foregroundBlocks, overlayBlocks;
    };
    const Case cases[] = {
        {39995, 0, 1, 0},
        {69995, 0, 2, 0},
        {4995, 32995, 0, 1},
        {70000, 40000, 2, 1},
    };
    for (const Case& c : cases) {
        store::resetDrawingRows();
        layOutline();
        layPolylines(store::drawingRows, 7, c.foregroundLast, 100);
        if (c.overlayLast > 0) layPolylines(store::overlayRows, 1, c.overlayLast, 100);
        store::recountUsedRows();
        store::recountOverlayRows();
        startup::resetInfoWindow();
        std::string path = "BAC";
        ASSERT_EQ(files::writeDrawingFile(path), DrawingWriteResult::written);
        const DrawingFileImage f = readDrawingFileAt(dir + "/" + path);
        SCOPED_TRACE(c.foregroundLast);
        // The progress bar gets a mark for every written row whose number is a multiple of 1000.
        auto marks = [](int32_t from, int32_t to) { return to / 1000 - (from - 1) / 1000; };
        int32_t expectedMarks = marks(1, f.rowCount) + marks(1, f.overlayRowCount);
        int32_t fgEnd = f.rowCount, ovEnd = f.overlayRowCount;
        for (const qmtest::FileBlock& b : f.blocks) {
            int32_t& end = b.code == 16 ? fgEnd : ovEnd;
            expectedMarks += marks(end + 1, end + b.rowCount);
            end += b.rowCount;
        }
        EXPECT_EQ(startup::infoRepaintCount, expectedMarks);
        const size_t fgBlocks =
            std::count_if(f.blocks.begin(), f.blocks.end(), [](auto& b) { return b.code == 16; });
        EXPECT_EQ(fgBlocks, c.foregroundBlocks);
        EXPECT_EQ(f.blocks.size() - fgBlocks, c.overlayBlocks);
        // All foreground blocks come before the overlay blocks.
        for (size_t k = 0; k < f.blocks.size(); ++k)
            EXPECT_EQ(f.blocks[k].code, k < fgBlocks ? 16 : 17);
        EXPECT_EQ(f.blockFlag, f.blocks.empty() ? 0.0f : 1.0f);
        expectSplitAtMarkers(f, f.foreground, 16, store::drawingRows, store::MAXPOINTER, 7);
        expectSplitAtMarkers(f, f.overlay, 17, store::overlayRows, store::overlayEnd, 1);
        if (fgBlocks > 0) {
            EXPECT_EQ(f.searchEnd, f.rowCount + 10);
            // Markers stand every 101 rows from row 7.
            const int32_t m = 7 + (32000 - 7) / 101 * 101;
            EXPECT_EQ(f.rowCount, m - 1);
            EXPECT_EQ(f.searchEnd, m + 9);
        } else {
            EXPECT_EQ(f.rowCount, store::MAXPOINTER);
            EXPECT_EQ(f.searchEnd, store::MAXZOEK);
        }
        EXPECT_EQ(f.savedRowCount, store::MAXPOINTER);
        EXPECT_EQ(f.savedOverlayEnd, store::overlayEnd);
    }
}

// Plain stretches where no marker lies: the writer still ends, cuts within the section limits
// and loses no row.
TEST_F(DrawingFileWriter, AStretchWithoutMarkersIsCutAndTheWriterEnds) {
    struct Case {
        const char* what;
        std::vector<int32_t> foregroundMarkers, overlayMarkers; // a 3-point polyline at each
        std::vector<int16_t> mainAndBlockRows;                  // main section, then block row counts
    };
    const Case cases[] = {
        {"a free stretch after row 7", {7, 39000}, {}, {6, 31499, 7503}},
        {"no marker below row 35000", {35000}, {}, {31999, 3009}},
        {"overlay with a marker at row 1 only", {7}, {1, 40000}, {31999, 8009}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store::resetDrawingRows();
        layOutline();
        for (int32_t m : c.foregroundMarkers)
            putRows(m, {{-2, 3}, {1, 1}, {2, 2}, {3, 3}});
        for (int32_t m : c.overlayMarkers)
            putRows(store::overlayRows, m, {{-2, 3}, {1, 1}, {2, 2}, {3, 3}});
        recountFromTop();
        std::string path = "BAC";
        ASSERT_EQ(files::writeDrawingFile(path), DrawingWriteResult::written);
        const DrawingFileImage f = readDrawingFileAt(dir + "/" + path);
        const bool overlay = !c.overlayMarkers.empty();
        const auto& main = overlay ? f.overlay : f.foreground;
        EXPECT_EQ(main.size(), static_cast<size_t>(c.mainAndBlockRows[0]));
        std::vector<FileRow> all = main;
        size_t k = 1;
        for (const qmtest::FileBlock& b : f.blocks) {
            if (k < c.mainAndBlockRows.size()) {
                EXPECT_EQ(b.rowCount, c.mainAndBlockRows[k]);
            }
            ++k;
            EXPECT_LE(b.rowCount, 31500);
            all.insert(all.end(), b.rows.begin(), b.rows.end());
        }
        EXPECT_EQ(f.blocks.size() + 1, c.mainAndBlockRows.size());
        if (overlay) {
            EXPECT_TRUE(sameRows(all, store::overlayRows, 1, store::overlayEnd));
        } else {
            EXPECT_TRUE(sameRows(all, store::drawingRows, 1, store::MAXPOINTER));
        }
    }
}

// ---- Backups and the backup time

class Backups : public DrawingFileWriter {
  protected:
    void SetUp() override {
        DrawingFileWriter::SetUp();
        platform::fixClock({2020, 3, 5, 14, 7, 9});
    }
};

TEST_F(Backups, ABackupIsNamedFromTheClockAndWritesTheRowsAsTheyStand) {
    // A figure, free rows (as a deletion leaves them), another figure.
    putRows(7, {{-2, 2}, {5, 5}, {6, 6}});
    putRows(20, {{-2, 2}, {7, 7}, {8, 8}});
    store::recountUsedRows();
    files::drawingFileName = "mine.qlo";
    writeFile("recent.ini", "");
    std::string path = "BAC";
    ASSERT_EQ(files::writeDrawingFile(path), DrawingWriteResult::written);
    EXPECT_EQ(path, "R305140709.bac");
    const DrawingFileImage f = readDrawingFileAt(dir + "/R305140709.bac");
    EXPECT_EQ(f.name, padded("mine.qlo", 20));
    EXPECT_EQ(f.longName, padded("mine.qlo", 64));
    EXPECT_TRUE(sameRows(f.foreground, store::drawingRows, 1, 27));
    EXPECT_EQ(files::drawingFileName, "mine.qlo");
    EXPECT_EQ(store::recomputeWorkAreaSizeCalls, 0); // a backup is written as it stands
    EXPECT_TRUE(recentEntries().empty());
    EXPECT_EQ(qmtest::readBytes(dir + "/recent.ini"), "");
    EXPECT_EQ(startup::nextBackupTime, 14 * 3600 + 7 * 60 + 9 + 900);
}

TEST_F(Backups, TheNameFollowsTheDateAndTime) {
    struct Case {
        platform::DateTime at;
        const char* name;
    };
    const Case cases[] = {
        {{2020, 3, 5, 14, 7, 9}, "R305140709.bac"},     {{2003, 1, 1, 0, 0, 0}, "A101000000.bac"},
        {{2028, 12, 31, 23, 59, 59}, "ZC31235959.bac"}, {{2021, 10, 9, 8, 7, 6}, "SA09080706.bac"},
        {{2020, 11, 30, 1, 2, 3}, "RB30010203.bac"},    {{2030, 6, 1, 0, 0, 0}, "B601000000.bac"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files::backupFileName(c.at), c.name);
}

TEST_F(Backups, AnOutlineOnlyDrawingWritesNothingButMovesTheBackupTime) {
    for (const char* target : {"BAC", "empty.qlo"}) {
        startup::nextBackupTime = 5;
        store::recomputeWorkAreaSizeCalls = 0;
        std::string path = target;
        EXPECT_EQ(files::writeDrawingFile(path), DrawingWriteResult::nothingToWrite) << target;
        EXPECT_EQ(startup::nextBackupTime, 51729) << target;
        EXPECT_TRUE(platform::listFolder(dir, "*").empty()) << target;
        EXPECT_TRUE(recentEntries().empty());
        // A backup never compacts; a save asks for it, but an outline alone has nothing to compact.
        EXPECT_EQ(store::recomputeWorkAreaSizeCalls, 0) << target;
    }
}

TEST_F(Backups, TheBackupTimePastTheDayIsZero) {
    struct Case {
        platform::DateTime at;
        int32_t interval, next;
    };
    const Case cases[] = {
        {{2020, 3, 5, 23, 50, 0}, 900, 0},
        {{2020, 3, 5, 23, 44, 58}, 900, 86398},
        {{2020, 3, 5, 23, 44, 59}, 900, 0},
        {{2020, 3, 5, 0, 0, 0}, 60, 60},
    };
    for (const Case& c : cases) {
        platform::fixClock(c.at);
        startup::backupInterval = c.interval;
        std::string path = "BAC";
        files::writeDrawingFile(path);
        EXPECT_EQ(startup::nextBackupTime, c.next) << c.at.hour << ":" << c.at.minute << ":" << c.at.second;
    }
}

TEST_F(Backups, ASecondBackupInTheSameSecondReplacesTheFirst) {
    layRectangle();
    std::string path = "BAC";
    files::writeDrawingFile(path);
    putRows(13, {{-2, 2}, {70, 70}, {80, 80}});
    store::recountUsedRows();
    path = "BAC";
    ASSERT_EQ(files::writeDrawingFile(path), DrawingWriteResult::written);
    EXPECT_EQ(platform::listFolder(dir, "*"), std::vector<std::string>{"R305140709.bac"});
    EXPECT_EQ(readDrawingFileAt(dir + "/R305140709.bac").rowCount, 20);
}

TEST_F(Backups, AnUnnamedDrawingIsStoredAndNamedAsUntiteld) {
    layRectangle();
    files::drawingFileName = "";
    std::string path = "BAC";
    ASSERT_EQ(files::writeDrawingFile(path), DrawingWriteResult::written);
    EXPECT_EQ(readDrawingFileAt(dir + "/" + path).name, padded("untiteld.qlo", 20));
    EXPECT_EQ(files::drawingFileName, "untiteld.qlo");
}

TEST_F(Backups, OnlyALowerCaseBacEndingStaysOutOfTheRecentList) {
    layRectangle();
    for (const char* target : {"keep.BAC", "skip.bac", "other.qlo"}) {
        std::string path = target;
        ASSERT_EQ(files::writeDrawingFile(path), DrawingWriteResult::written);
    }
    EXPECT_EQ(recentEntries(), (std::vector<std::string>{"other.qlo' 0", "keep.BAC' 0"}));
}

// ---- Failed saves

TEST_F(DrawingFileWriter, AFailedSaveKeepsTheOldFileTheNameAndTheRecentList) {
    FullDisk disk(dir + "/full");
    const std::string oldBytes = "the drawing saved before";
    writeFile("full/drawing.qlo", oldBytes);
    if (!disk.fill())
        GTEST_SKIP() << "this machine can neither mount a small file system nor limit file sizes";
    layPolylines(store::drawingRows, 7, 20000, 100); // about 160 kB: more than the disk holds
    // Closed figures, so that the save's compaction chains none: on a plate this wide the
    // chaining's searches would find no end within reach, and beep.
    for (int32_t r = 7; store::drawingRows[r].x < 0; r += static_cast<int32_t>(store::drawingRows[r].y) + 1)
        store::drawingRows[r + static_cast<int32_t>(store::drawingRows[r].y)] = store::drawingRows[r + 1];
    store::recountUsedRows();
    files::drawingFileName = "before.qlo";

    std::string path = "full/drawing.qlo";
    const DrawingWriteResult result = files::writeDrawingFile(path);
    disk.release();

    EXPECT_EQ(result, DrawingWriteResult::failed);
    if (disk.mounted()) {
        EXPECT_EQ(files::lastWriteError, 61);
    }
    EXPECT_NE(files::lastWriteError, 0);
    EXPECT_EQ(qmtest::readBytes(dir + "/full/drawing.qlo"), oldBytes);
    EXPECT_EQ(platform::listFolder(dir + "/full", "*"), std::vector<std::string>{"drawing.qlo"});
    EXPECT_EQ(files::drawingFileName, "before.qlo");
    EXPECT_TRUE(recentEntries().empty());
    EXPECT_EQ(platform::beepCount, 1);
    EXPECT_FALSE(startup::infoVisible);
    // The user is told, not only beeped at.
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text.rfind(" ERROR !!  " + std::to_string(files::lastWriteError), 0), 0u);
}

TEST_F(DrawingFileWriter, OtherFailuresAreReportedAndLeaveTheOldFile) {
    layRectangle();
    writeFile("old.qlo", "old");
    struct Case {
        const char* what;
        std::string path;
        int error;
        void (*prepare)();
    };
    const Case cases[] = {
        {"a missing folder", "nowhere/x.qlo", 76, [] {}},
        {"a text too long to store", "old.qlo", 6,
         [] {
             text::textLines[1].text = std::string(70000, 't');
             putRows(13, {{-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}});
             store::recountUsedRows();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        files::drawingFileName = "before.qlo";
        std::string path = c.path;
        EXPECT_EQ(files::writeDrawingFile(path), DrawingWriteResult::failed);
        EXPECT_EQ(files::lastWriteError, c.error);
        EXPECT_EQ(qmtest::readBytes(dir + "/old.qlo"), "old");
        EXPECT_EQ(files::drawingFileName, "before.qlo");
        EXPECT_TRUE(recentEntries().empty());
    }
}

// ---- Round trips: every figure survives save, open and save again

// The figures' rows: 7 (after the plate's outline, which follows the plate) up to the last row
// whose x is not 0.
std::vector<Row> usedRows() {
    int32_t last = store::MAXPOINTER;
    while (last > 0 && store::drawingRows[static_cast<size_t>(last)].x == 0.0f)
        --last;
    return {store::drawingRows.begin() + store::firstFigureRow, store::drawingRows.begin() + last + 1};
}

// Whether after holds the figures of before, an open having scaled and shifted their points:
// the same markers, box-record attribute rows and text indexes, and every point row the same
// scale and shift of its own (fitted over all points; a tenth of a thousandth of the drawing's
// size for the Single rounding of the way).
::testing::AssertionResult sameFigures(const std::vector<Row>& before, const std::vector<Row>& after) {
    if (before.size() != after.size())
        return ::testing::AssertionFailure() << before.size() << " rows became " << after.size();
    std::vector<size_t> points;
    int code = 0, j = 0, blockRows = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const Row &b = before[i], &a = after[i];
        // Every row of a block belongs to it, an attribute A of 0 too.
        const bool marker = b.x <= 0.0f && j >= blockRows;
        if (marker) {
            code = static_cast<int>(b.x);
            j = 0;
            blockRows = code == -30 ? 4 : (code == -20 ? 5 : 0);
        } else {
            ++j;
        }
        const bool kept = marker || (code == -30 && j >= 3) || (code == -20 && j == 5);
        if (!kept) {
            points.push_back(i);
        } else if (a.x != b.x || a.y != b.y) {
            return ::testing::AssertionFailure() << "row " << i + 7 << " (" << b.x << ", " << b.y << ") became ("
                                                 << a.x << ", " << a.y << ")";
        }
    }
    // One scale for both axes, a shift for each, by least squares about the means.
    double mbx = 0, mby = 0, max = 0, may = 0, size = 0;
    for (size_t i : points) {
        mbx += before[i].x, mby += before[i].y, max += after[i].x, may += after[i].y;
        size = std::max({size, std::fabs(double(before[i].x)), std::fabs(double(before[i].y))});
    }
    const double n = std::max<double>(1, points.size());
    mbx /= n, mby /= n, max /= n, may /= n;
    double sab = 0, sbb = 0;
    for (size_t i : points) {
        sab += (before[i].x - mbx) * (after[i].x - max) + (before[i].y - mby) * (after[i].y - may);
        sbb += (before[i].x - mbx) * (before[i].x - mbx) + (before[i].y - mby) * (before[i].y - mby);
    }
    const double scale = sbb > 0 ? sab / sbb : 1.0;
    for (size_t i : points) {
        const double dx = after[i].x - (max + scale * (before[i].x - mbx));
        const double dy = after[i].y - (may + scale * (before[i].y - mby));
        if (std::fabs(dx) > 1e-4 * size * scale || std::fabs(dy) > 1e-4 * size * scale)
            return ::testing::AssertionFailure() << "point row " << i + 7 << " (" << before[i].x << ", "
                                                 << before[i].y << ") became (" << after[i].x << ", " << after[i].y
                                                 << ") at scale " << scale;
    }
    return ::testing::AssertionSuccess();
}

void open(const std::string& path) {
    files::loadMode = 1;
    files::selectedFilePath = path;
    files::getfile(path);
}

TEST_F(DrawingFileWriter, AHugeCoordinateEndsTheSaveWithItsReportOrIsWrittenTheOldFileKept) {
    // A drawing the open takes, one line of it reaching far beyond any plate (the plate fitted
    // to it), saved over an older file.
    for (const float y : {2e9f, 2147483647.0f}) {
        SCOPED_TRACE(y);
        startState();
        writeFile("old.qlo", "old");
        const std::string path = writeFile(
            "huge.qlo", qmtest::buildDrawingFile({.foreground = {{-2, 5}, {0.1f, 0.1f}, {786, 0.1f}, {786, 563},
                                                                 {0.1f, 563}, {0.1f, 0.1f}, {-2, 2}, {10, 10}, {20, y}}}));
        open(path);
        ASSERT_TRUE(platform::shownMessages.empty()) << platform::shownMessages.back().text;
        DrawingWriteResult result{};
        try {
            result = save("old.qlo");
        } catch (const platform::RuntimeError& e) {
            FAIL() << "error " << e.number() << " left the save";
        }
        if (result == DrawingWriteResult::written) {
            EXPECT_TRUE(platform::shownMessages.empty()) << platform::shownMessages.back().text;
            EXPECT_NE(qmtest::readBytes(dir + "/old.qlo"), "old");
        } else {
            EXPECT_EQ(result, DrawingWriteResult::failed);
            ASSERT_EQ(platform::shownMessages.size(), 1u);
            EXPECT_NE(platform::shownMessages[0].text.find(" in writeDrawingFile "), std::string::npos);
            EXPECT_EQ(qmtest::readBytes(dir + "/old.qlo"), "old");
        }
    }
}

TEST_F(DrawingFileWriter, ANearlyFullDrawingWarnsOfTheCapacityAtMostOnceASave) {
    // Up to 405 rows below the capacity: the first save's chaining opens room line after line
    // near the limit.
    startup::pointLimitPauseTenths = 0;
    startup::timedNoteTenths = 0;
    layFullDrawing(store::MAXPUNT - 405);
    for (int saveNumber = 1; saveNumber <= 2; ++saveNumber) {
        SCOPED_TRACE(saveNumber);
        startup::pointLimitWarnings.clear();
        platform::shownMessages.clear();
        platform::beepCount = 0;
        ASSERT_EQ(save("full.qlo"), DrawingWriteResult::written);
        EXPECT_LE(startup::pointLimitWarnings.size(), 1u);
        EXPECT_LE(platform::beepCount, 2); // the recount's beep and the warning's
        EXPECT_LE(platform::shownMessages.size(), 1u);
    }
}

TEST_F(DrawingFileWriter, ABoxRecordWithAttributeAOfZeroKeepsItsFigureThroughSavesAndOpens) {
    // A polyline, two free rows, a box record (attribute A 0, no fill) on the closed polyline
    // after it (closed, so that the save's chaining keeps its record), and a last polyline.
    putRows(7, {{-2, 3}, {10, 10}, {20, 15}, {30, 10}, {}, {}});
    putRows(13, {{-30, 4}, {40, 40}, {70, 60}, {0, -1}, {1, 4}});
    putRows(18, {{-2, 4}, {40, 40}, {70, 60}, {55, 45}, {40, 40}});
    putRows(23, {{-2, 2}, {100, 100}, {120, 90}});
    store::recountUsedRows();
    ASSERT_EQ(save("first.qlo"), DrawingWriteResult::written);
    const std::vector<Row> saved = usedRows();
    ASSERT_EQ(saved.size(), 17u); // the two free rows squeezed out, every figure whole
    EXPECT_TRUE(qmtest::sameRow(saved[4], Row{-30, 4}));
    EXPECT_TRUE(qmtest::sameRow(saved[7], Row{0, -1}));
    EXPECT_TRUE(qmtest::sameRow(saved[9], Row{-2, 4}));

    open("first.qlo");
    ASSERT_TRUE(platform::shownMessages.empty()) << platform::shownMessages.back().text;
    EXPECT_TRUE(sameFigures(saved, usedRows()));
    ASSERT_EQ(save("second.qlo"), DrawingWriteResult::written);
    EXPECT_TRUE(sameFigures(saved, usedRows()));
    // The file holds the rows as the drawing does, row for row.
    const qmtest::DrawingFileImage second = qmtest::readDrawingFileAt(dir + "/second.qlo");
    const std::vector<Row> now = usedRows();
    ASSERT_GE(second.foreground.size(), now.size() + 6);
    for (size_t i = 0; i < now.size(); ++i)
        EXPECT_TRUE(qmtest::sameRow({second.foreground[i + 6].x, second.foreground[i + 6].y}, now[i])) << i + 7;

    // A save that fails on a full disk says so, keeps the file it would have replaced, and
    // loses nothing of the drawing.
    FullDisk disk(dir + "/full");
    writeFile("full/second.qlo", qmtest::readBytes(dir + "/second.qlo"));
    if (!disk.fill()) GTEST_SKIP() << "this machine can neither mount a small file system nor limit file sizes";
    layPolylines(store::drawingRows, store::MAXPOINTER - 4, 20000, 100); // more than the disk holds
    store::recountUsedRows();
    const std::vector<Row> before = usedRows();
    const DrawingWriteResult result = save("full/second.qlo");
    disk.release();
    EXPECT_EQ(result, DrawingWriteResult::failed);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("ERROR !!  " + std::to_string(files::lastWriteError)),
              std::string::npos)
        << platform::shownMessages[0].text;
    EXPECT_NE(platform::shownMessages[0].text.find("full/second.qlo"), std::string::npos);
    EXPECT_EQ(qmtest::readBytes(dir + "/full/second.qlo"), qmtest::readBytes(dir + "/second.qlo"));
    EXPECT_EQ(usedRows().size(), before.size());
    EXPECT_TRUE(sameFigures(before, usedRows()));
}

// Random drawings of every kind of figure, with box records (attribute A 0 among them), text
// blocks and free rows between the figures. Each figure keeps to a small patch of the plate, its
// curves gentle, so that no curve reaches far beyond its points.
void layRandomDrawing(std::mt19937& random) {
    auto below = [&](int n) { return static_cast<float>(random() % static_cast<unsigned>(n)); };
    int32_t r = 7;
    int16_t texts = 0;
    auto put = [&](const Row& row) { store::drawingRows[static_cast<size_t>(r++)] = row; };
    for (int figure = 0; figure < 40; ++figure) {
        if (random() % 4 == 0) put({});
        const float x = 20 + below(620), y = 20 + below(460);
        std::vector<Row> pts;
        int16_t code = -2;
        switch (random() % 8) {
        case 0: // polyline
            for (int k = 2 + static_cast<int>(random() % 9); k > 0; --k)
                pts.push_back({x + below(60), y + below(60)});
            break;
        case 1: // smooth curve
        case 2: // multi-arc
            code = random() % 2 == 0 ? -1 : -4;
            for (int k = 0, n = 2 + static_cast<int>(random() % 27); k < n; ++k)
                pts.push_back({x + 4.0f * k, y + below(8)});
            break;
        case 3: { // arcs of three and four points
            const float rad = 5 + below(30);
            pts = {{x, y}, {x + rad, y + rad}, {x + 2 * rad, y}};
            if (random() % 2 == 0) pts.insert(pts.begin() + 2, Row{x + rad, y + rad + below(10)});
            code = -3;
            break;
        }
        case 4: // Bezier
            pts = {{x, y}, {x + 10, y + below(20)}, {x + 20, y + 5}, {x + 30, y + below(20)}, {x + 40, y}};
            code = -3;
            break;
        default: // text block
            if (texts < 9) {
                ++texts;
                text::textLines[static_cast<size_t>(texts)].text = "text " + std::to_string(texts);
                text::textLines[static_cast<size_t>(texts)].height = 10;
                for (const Row& row : std::vector<Row>{{-20, 5}, {x, y}, {x + 30, y}, {x + 30, y + 10}, {x, y + 10},
                                                       {float(texts), float(texts)}})
                    put(row);
                continue;
            }
            pts = {{x, y}, {x + 5, y + 5}};
            break;
        }
        if (random() % 3 == 0) {
            const float attributeA = below(3), attributeB = below(2), fill = random() % 2 == 0 ? -1.0f : 255.0f;
            for (const Row& row : std::vector<Row>{{-30, 4}, {x, y}, {x + 9, y + 9}, {attributeA, fill},
                                                   {attributeB, static_cast<float>(pts.size())}})
                put(row);
        }
        put({static_cast<float>(code), static_cast<float>(pts.size())});
        for (const Row& p : pts)
            put(p);
    }
    store::recountUsedRows();
}

// Chaining on a save moves a line found far away up behind the line it continues: the rows in
// between move up into the free rows at the end, and the line's old place falls free. A drawing
// just below the reading limit must still read back whole after that save.
TEST_F(DrawingFileWriter, ASaveThatChainsADrawingNearTheReadingLimitStillReadsBackWhole) {
    store::MAXPUNT = 1000; // the reader fills rows up to 600
    store::createRowTables();
    layOutline();
    putRows(7, {{-2, 3}, {10, 10}, {20, 10}, {30, 10}}); // open, continued by the line far below
    int32_t r = 11;
    const auto closedTriangle = [&r](int k) {
        const float x = 100.0f + static_cast<float>(k % 20) * 20.0f, y = 100.0f + static_cast<float>(k / 20) * 20.0f;
        putRows(r, {{-2, 4}, {x, y}, {x + 5, y}, {x, y + 5}, {x, y}});
        r += 5;
    };
    for (int k = 0; k < 109; ++k) closedTriangle(k);
    putRows(r++, {{-2, 20}});
    for (int k = 0; k < 20; ++k) putRows(r++, {{30.0f + 2.0f * static_cast<float>(k), 10.0f + static_cast<float>(k % 3)}});
    closedTriangle(109);
    ASSERT_EQ(r - 1, 581);
    store::recountUsedRows();
    const size_t usedBefore = usedRows().size();

    ASSERT_EQ(save("near.qlo"), DrawingWriteResult::written);
    const std::vector<Row> saved = usedRows();
    EXPECT_EQ(saved.size(), usedBefore); // the rows the moved line left are squeezed out
    EXPECT_TRUE(qmtest::sameRow(saved[4], Row{-2, 20})) << "the two lines chained";
    open("near.qlo");
    ASSERT_TRUE(platform::shownMessages.empty()) << platform::shownMessages.back().text;
    EXPECT_TRUE(sameFigures(saved, usedRows()));
}

TEST_F(DrawingFileWriter, RandomDrawingsKeepEveryFigureThroughOpenAndSave) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        store::newDrawing(0);
        layOutline();
        layRandomDrawing(random);
        // The first save chains the open figures: each that it joins to others loses its box
        // record and moves onto the rows the record held, and the second squeezes out the rows
        // that left free. From then on the figures stay as they are.
        ASSERT_EQ(save("r.qlo"), DrawingWriteResult::written);
        ASSERT_EQ(save("r.qlo"), DrawingWriteResult::written);
        const std::vector<Row> saved = usedRows();
        for (const char* path : {"r1.qlo", "r2.qlo"}) {
            open(std::string(path) == "r1.qlo" ? "r.qlo" : "r1.qlo");
            ASSERT_TRUE(platform::shownMessages.empty()) << platform::shownMessages.back().text;
            ASSERT_EQ(save(path), DrawingWriteResult::written);
            EXPECT_TRUE(sameFigures(saved, usedRows())) << path;
        }
    }
}

} // namespace
