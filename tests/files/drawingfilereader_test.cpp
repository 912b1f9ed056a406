#include "files/drawingfile.h"
#include "files/drawingfilebuilder.h"
#include "files/drawingfileimage.h"
#include "files/drawingfilereader.h"
#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "shared/view.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include "../../bench/fulldrawing.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using qmtest::blockBytes;
using qmtest::DrawingFileParts;
using qmtest::pairBytes;
using qmtest::polylineRows;
using qmtest::sameRow;
using store::Row;

std::vector<std::string> messageTexts() {
    std::vector<std::string> texts;
    for (const platform::ShownMessage& m : platform::shownMessages)
        texts.push_back(m.text);
    return texts;
}

bool sameWarnings(const std::vector<startup::PointLimitWarning>& expected) {
    const auto& got = startup::pointLimitWarnings;
    if (got.size() != expected.size()) return false;
    for (size_t k = 0; k < got.size(); ++k)
        if (got[k].kind != expected[k].kind || got[k].context != expected[k].context ||
            got[k].count != expected[k].count)
            return false;
    return true;
}

// Figures of n rows each (a marker and n - 1 points), from row `from` of the stream while they
// fit below row `last`; free rows up to `last`. Row r of the stream holds a point told apart
// by r.
std::vector<Row> figureRows(int32_t from, int32_t last, int n) {
    std::vector<Row> rows;
    int32_t r = from;
    while (r + n - 1 <= last) {
        rows.push_back({-2.0f, static_cast<float>(n - 1)});
        for (int k = 1; k < n; ++k)
            rows.push_back({static_cast<float>((r + k) % 700 + 1), static_cast<float>(k)});
        r += n;
    }
    rows.resize(static_cast<size_t>(last - from + 1));
    return rows;
}

class RowStreams : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        startup::languageTexts[729] = "Unexpected data after block";
    }
    void load(const std::string& path, int16_t mode = 1) {
        files::loadMode = mode;
        files::selectedFilePath = path;
        files::getfile(path);
    }
    std::string build(const DrawingFileParts& layout) { return writeFile("rows.qlo", qmtest::buildDrawingFile(layout)); }
    // Capacities of a few thousand rows, so that their limits are quick to reach.
    static void smallTables(int32_t rows) {
        store::MAXPUNT = rows;
        store::overlayCapacity = rows;
        store::createRowTables();
        store::resetUndo();
    }
    static void expectRows(const std::vector<Row>& table, int32_t at, const std::vector<Row>& rows,
                           const char* what) {
        for (size_t k = 0; k < rows.size(); ++k)
            EXPECT_TRUE(sameRow(table[static_cast<size_t>(at) + k], rows[k])) << what << " row " << at + k;
    }
};

TEST_F(RowStreams, BlocksFollowTheirStreamsAndMisplacedDataIsReportedOnce) {
    DrawingFileParts layout;
    layout.foreground = qmtest::outlineRows(786, 563);
    qmtest::append(layout.foreground, polylineRows(3, 5, 6)); // rows 7..10
    layout.blockFlag = 1;
    layout.tail = pairBytes(0, 0) +                             // passed over
                blockBytes(16, polylineRows(2, 30, 31)) +     // foreground from row 16
                blockBytes(5, polylineRows(2, 40, 41)) +      // a layer: into the foreground
                blockBytes(17, polylineRows(2, 50, 51)) +     // the overlay
                pairBytes(3, 4) + pairBytes(5, 6) +           // one stretch of misplaced pairs
                blockBytes(16, polylineRows(2, 60, 61), 10) + // states 10 rows, holds 3
                blockBytes(16, polylineRows(1, 70, 71)) +     // read after the short block
                pairBytes(7, 8) +                             // misplaced again
                pairBytes(-21, 0) +                           // the end of the blocks
                blockBytes(16, polylineRows(2, 80, 81));      // never read
    const std::string path = build(layout);
    load(path);

    EXPECT_EQ(messageTexts(), (std::vector<std::string>{" no layers available, layers are put in foreground",
                                                        "Unexpected data after block 17!!!",
                                                        "Unexpected data after block 16!!!"}));
    // Each block starts 6 rows after the last row computed before it (the used end plus 1); the
    // short block's last is the one where it met the next block's mark.
    expectRows(store::drawingRows, 7, polylineRows(3, 5, 6), "main");
    expectRows(store::drawingRows, 16, polylineRows(2, 30, 31), "first block");
    expectRows(store::drawingRows, 24, polylineRows(2, 40, 41), "layer block");
    expectRows(store::overlayRows, 1, polylineRows(2, 50, 51), "overlay block");
    expectRows(store::drawingRows, 32, polylineRows(2, 60, 61), "short block");
    expectRows(store::drawingRows, 41, polylineRows(1, 70, 71), "block after the short one");
    EXPECT_EQ(store::MAXPOINTER, 47); // recounted: nothing after row 42
    EXPECT_EQ(store::overlayEnd, 8);

    // Without the block flag nothing after the main sections is read.
    layout.blockFlag = 0;
    platform::shownMessages.clear();
    load(build(layout));
    EXPECT_TRUE(platform::shownMessages.empty());
    EXPECT_EQ(store::MAXPOINTER, 15);
    EXPECT_EQ(store::overlayEnd, 0);
}

TEST_F(RowStreams, FigureBoxRecordsKeepTheirAttributeRowsAndTheForegroundGetsCanvasColours) {
    // A fill colour with bits above the 24 colour bits: the canvas shows only the low 24 (254).
    const float fill = 16777470.0f;
    const std::vector<Row> noFill = {{-30, 4}, {10, 20}, {30, 40}, {1, -1}, {1, 57}};
    const std::vector<Row> filled = {{-30, 4}, {10, 20}, {30, 40}, {1, fill}, {1, 57}};
    DrawingFileParts layout;
    layout.width = 1572; // fitted at half size
    layout.height = 1126;
    layout.foreground = qmtest::outlineRows(1572, 1126);
    qmtest::append(layout.foreground, noFill);
    qmtest::append(layout.foreground, filled); // rows 12..16
    layout.overlay = filled;
    layout.blockFlag = 1;
    layout.tail = blockBytes(16, filled) + blockBytes(17, filled);
    load(build(layout));

    EXPECT_TRUE(platform::shownMessages.empty());
    const std::vector<Row> shown = {{-30, 4}, {5, 10}, {15, 20}, {1, 254}, {1, 57}};
    expectRows(store::drawingRows, 7, {{-30, 4}, {5, 10}, {15, 20}, {1, -1}, {1, 57}}, "no fill");
    expectRows(store::drawingRows, 12, shown, "filled");
    expectRows(store::drawingRows, 12 + 5 + 5, shown, "filled in a block"); // after the used end 21
    const std::vector<Row> asStored = {{-30, 4}, {5, 10}, {15, 20}, {1, fill}, {1, 57}};
    expectRows(store::overlayRows, 1, asStored, "overlay");
    expectRows(store::overlayRows, 1 + 5 + 5, asStored, "overlay block"); // after the used end 10
}

TEST_F(RowStreams, EveryRowOfABlockBelongsToItWhateverItsX) {
    // A box record's attribute A of 0 and a text block's corner on x = 0 are no markers: the
    // rows after them keep their block's meaning (the figure's length, the text's index).
    DrawingFileParts layout;
    layout.width = 1572; // fitted at half size
    layout.height = 1126;
    layout.foreground = qmtest::outlineRows(1572, 1126);
    qmtest::append(layout.foreground, {{-30, 4}, {10, 20}, {30, 40}, {0, -1}, {1, 3}});
    qmtest::append(layout.foreground, {{-2, 3}, {10, 20}, {30, 40}, {20, 30}});
    qmtest::append(layout.foreground, {{-20, 5}, {0, 10}, {40, 10}, {40, 30}, {0, 30}, {1, 1}});
    layout.textLines = {text::TextLineRecord{}};
    layout.textLines[0].text = "sign";
    load(build(layout));

    // (The corner on x = 0 lies left of the plate, so the fit after the load shifts the points.)
    EXPECT_TRUE(platform::shownMessages.empty());
    expectRows(store::drawingRows, 10, {{0, -1}, {1, 3}, {-2, 3}}, "box record");
    EXPECT_TRUE(sameRow(store::drawingRows[8], store::drawingRows[13]));
    expectRows(store::drawingRows, 16, {{-20, 5}}, "text block");
    expectRows(store::drawingRows, 21, {{1, 1}}, "text index");
    EXPECT_EQ(store::drawingRows[17].x, store::drawingRows[20].x);
    EXPECT_EQ(store::drawingRows[18].x - store::drawingRows[17].x, 20.0f);
}

TEST_F(RowStreams, TheFileOutlineIsPreviewedWhereItLands) {
    DrawingFileParts layout;
    layout.foreground = qmtest::outlineRows(786, 563);
    qmtest::append(layout.foreground, {{-2, 2}, {400, 300}, {420, 300}});
    load(build(layout)); // the load ends with a full redraw, which draws what the preview showed
    auto pixel = [](float x, float y) {
        return platform::tekening.getPixel(
            static_cast<int32_t>(std::lround(render::zoom * x + render::offX)),
            static_cast<int32_t>(std::lround(render::offY - render::zoom * y)));
    };
    EXPECT_EQ(pixel(393, 0.1f), platform::rgb(0, 0, 255)); // the bottom edge
    EXPECT_EQ(pixel(786, 280), platform::rgb(0, 0, 255));  // the right edge
    EXPECT_NE(pixel(400, 300), platform::rgb(255, 255, 255)); // the polyline's first point
}

// ---- Row capacity

TEST_F(RowStreams, AForegroundBeyondTheCapacityIsCutAtTheFigureThatCrossesItWithOneWarning) {
    // Figures of 301 rows up to row 130,000, saved with room for them and read with the usual
    // capacity of 128,500 rows: the limit is row 128,100.
    store::MAXPUNT = 131000;
    store::createRowTables();
    const std::vector<Row> rows = figureRows(7, 130000, 301);
    qmtest::layOutline();
    std::copy(rows.begin(), rows.end(), store::drawingRows.begin() + 7);
    store::recountUsedRows();
    std::string path = files::backupPath;
    ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
    const qmtest::DrawingFileImage f = qmtest::readDrawingFileAt(dir + "/" + path);
    ASSERT_GE(f.blocks.size(), 3u);

    // Where the rows land: the main section from row 1, each block from the row after its
    // predecessor's last row plus 5. The first row beyond the limit belongs to a figure whose
    // marker m is where the cut begins.
    std::vector<Row> expected(128501);
    std::vector<int32_t> rowsLanded;
    int32_t last = 0;
    auto place = [&](const std::vector<qmtest::FileRow>& section, int32_t first) {
        for (size_t k = 0; k < section.size(); ++k) {
            const auto r = first + static_cast<int32_t>(k);
            if (r < static_cast<int32_t>(expected.size()))
                expected[static_cast<size_t>(r)] = {section[k].x, section[k].y};
            rowsLanded.push_back(r);
            last = r;
        }
    };
    place(f.foreground, 1);
    for (const qmtest::FileBlock& b : f.blocks)
        place(b.rows, last + 6);
    const int32_t crossing =
        *std::find_if(rowsLanded.begin(), rowsLanded.end(), [](int32_t r) { return r > 128100; });
    int32_t m = crossing;
    while (!(expected[static_cast<size_t>(m)].x < 0))
        --m;
    std::fill(expected.begin() + m, expected.end(), Row{});

    store::resetDrawingRows();
    startup::pointLimitWarnings.clear();
    load(path);
    EXPECT_TRUE(platform::shownMessages.empty());
    EXPECT_TRUE(sameWarnings({{1, 0, 128100}}));
    EXPECT_GE(startup::infoRepaintCount, 128); // a mark on the info window's bar every 1000 rows
    EXPECT_GT(m, 128100 - 301);
    for (int32_t r = 1; r <= store::MAXPUNT; ++r)
        ASSERT_TRUE(sameRow(store::drawingRows[static_cast<size_t>(r)], expected[static_cast<size_t>(r)]))
            << r;
    int32_t lastUsed = m - 1;
    while (expected[static_cast<size_t>(lastUsed)].x == 0)
        --lastUsed;
    EXPECT_EQ(store::MAXPOINTER, lastUsed + 5);
}

TEST_F(RowStreams, ACutHappensOnceSoFiguresReadWholeStay) {
    // Limit 600. The main section ends on row 374; the first block lands from row 380 with
    // figures at 380, 480 and 580, the last crossing the limit. Short blocks follow: cutting
    // again once they pass the limit would take the figure at 480 too.
    smallTables(1000);
    DrawingFileParts layout;
    layout.foreground = qmtest::outlineRows(786, 563);
    qmtest::append(layout.foreground, polylineRows(183, 1, 1)); // rows 7..190
    qmtest::append(layout.foreground, polylineRows(183, 1, 1)); // rows 191..374
    layout.blockFlag = 1;
    const std::vector<Row> first = figureRows(380, 679, 100);
    layout.tail = blockBytes(16, first);
    for (int k = 0; k < 4; ++k)
        layout.tail += blockBytes(16, figureRows(1, 10, 10));
    load(build(layout));

    EXPECT_TRUE(platform::shownMessages.empty());
    EXPECT_TRUE(sameWarnings({{1, 0, 600}}));
    expectRows(store::drawingRows, 380, std::vector<Row>(first.begin(), first.begin() + 200),
               "whole figures");
    for (int32_t r = 580; r <= 1000; ++r)
        EXPECT_TRUE(sameRow(store::drawingRows[static_cast<size_t>(r)], Row{})) << r;
    EXPECT_EQ(store::MAXPOINTER, 584);
}

TEST_F(RowStreams, AnOverlayBeyondItsCapacityIsCutAtItsMarker) {
    smallTables(1000); // overlay limit 600
    DrawingFileParts layout;
    layout.foreground = qmtest::outlineRows(786, 563);
    layout.overlay = figureRows(1, 700, 100); // markers at 1, 101, .., 601
    load(build(layout));
    EXPECT_TRUE(sameWarnings({{2, 0, 600}}));
    expectRows(store::overlayRows, 1, std::vector<Row>(layout.overlay.begin(), layout.overlay.begin() + 500),
               "kept");
    for (int32_t r = 501; r <= 1000; ++r)
        EXPECT_TRUE(sameRow(store::overlayRows[static_cast<size_t>(r)], Row{})) << r;
    EXPECT_EQ(store::overlayEnd, 505);
}

TEST_F(RowStreams, AStreamEndingNearItsCapacityLosesItsLastFigure) {
    smallTables(2000); // trim above 1595
    startup::languageTexts[187] = "Drawing full.";
    startup::languageTexts[188] = "Figures left out.";
    startup::languageTexts[196] = "Overlay full.";
    DrawingFileParts layout;
    layout.foreground = qmtest::outlineRows(786, 563);
    std::vector<Row> figures = figureRows(7, 1506, 100);
    qmtest::append(figures, polylineRows(83, 1, 1)); // rows 1507..1590
    figures.resize(1598 - 6);                        // free rows up to 1598
    qmtest::append(layout.foreground, figures);
    layout.overlay = figureRows(1, 1500, 100);
    qmtest::append(layout.overlay, polylineRows(80, 1, 1)); // rows 1501..1581
    layout.overlay.resize(1598);
    load(build(layout));

    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{"Drawing full.\r\nFigures left out.", "Overlay full."}));
    EXPECT_TRUE(sameWarnings({{11, 11, 1595}, {12, 11, 1595}}));
    EXPECT_TRUE(sameRow(store::drawingRows[1407], Row{-2, 99}));
    EXPECT_TRUE(sameRow(store::drawingRows[1507], Row{}));
    EXPECT_EQ(store::MAXPOINTER, 1511);
    EXPECT_TRUE(sameRow(store::overlayRows[1401], Row{-2, 99}));
    EXPECT_TRUE(sameRow(store::overlayRows[1501], Row{}));
    EXPECT_EQ(store::overlayEnd, 1505);
}

TEST_F(RowStreams, ACutInAnAdditionNeverReachesTheDrawingsOwnRows) {
    smallTables(1000); // limit 600
    store::newDrawing(0);
    const std::vector<Row> own = figureRows(7, 495, 163);
    std::copy(own.begin(), own.end(), store::drawingRows.begin() + 7);
    store::recountUsedRows();
    ASSERT_EQ(store::MAXPOINTER, 500);
    // Points without a marker after the file's outline: damage that leaves no marker to cut at,
    // so everything the load added goes.
    DrawingFileParts layout;
    layout.foreground = qmtest::outlineRows(786, 563);
    for (int k = 0; k < 200; ++k)
        layout.foreground.push_back({5, 5});
    files::addToDrawing = 1;
    load(build(layout), 2);
    EXPECT_TRUE(sameWarnings({{1, 0, 600}}));
    expectRows(store::drawingRows, 7, own, "own rows");
    expectRows(store::drawingRows, 496, std::vector<Row>(505, Row{}), "added rows");
    EXPECT_EQ(store::MAXPOINTER, 500);
    EXPECT_TRUE(platform::shownMessages.empty()); // and no trim
}

// What reading the rows of a file leaves: both row tables, the canvas with the rows' dots, the
// used ends, the warnings, the messages, the info window's repaints and the error it ended with.
struct ReadResult {
    std::vector<Row> rows, overlay;
    QImage canvas;
    int32_t maxPointer = 0, maxZoek = 0, overlayEnd = 0;
    std::vector<std::string> messages;
    size_t warnings = 0;
    int repaints = 0;
    int error = 0;
};

ReadResult readRows(const std::string& path, bool adding, const std::function<void()>& prepare) {
    prepare();
    platform::shownMessages.clear();
    startup::pointLimitWarnings.clear();
    startup::infoRepaintCount = 0;
    ReadResult r;
    try {
        const std::string bytes = platform::readWholeFile(path);
        platform::LittleEndianReader in(bytes);
        const files::DrawingFileHeader h = files::readDrawingFileHeader(in);
        in.seek(static_cast<size_t>(h.dataStart) - 1);
        // Points move and scale; a box record's attributes and a text block's record index do not.
        files::RowStreamLoad load;
        load.scale = 0.75f;
        load.offsetX = 3.0f;
        load.offsetY = -2.0f;
        load.adding = adding;
        load.rowCount = h.rowCount;
        load.overlayRowCount = h.overlayRowCount;
        load.blocksFollow = h.blockFlag > 0.0f;
        files::readRowStreams(in, load);
    } catch (const platform::RuntimeError& e) {
        r.error = e.number();
    }
    r.rows = store::drawingRows;
    r.overlay = store::overlayRows;
    r.canvas = platform::tekening.image().copy();
    r.maxPointer = store::MAXPOINTER;
    r.maxZoek = store::MAXZOEK;
    r.overlayEnd = store::overlayEnd;
    r.messages = messageTexts();
    r.warnings = startup::pointLimitWarnings.size();
    r.repaints = startup::infoRepaintCount;
    return r;
}

bool sameTable(const std::vector<Row>& a, const std::vector<Row>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameRow);
}

TEST_F(RowStreams, RunsOfPointsReadInOnePassGiveWhatReadingRowByRowGives) {
    struct RunsOff {
        RunsOff() { files::readPointRuns = false; }
        ~RunsOff() { files::readPointRuns = true; }
    };
    platform::tekening.reset(1920, 1080);
    render::zoom = 1.0f;
    render::offX = 0.0f;
    render::offY = 1075.0f;
    const float notANumber = std::numeric_limits<float>::quiet_NaN();

    // The benchmark drawing: continuation blocks, box records, text blocks, a progress mark
    // every 1000 rows. Its text lines stay for the reads.
    layFullDrawing(store::MAXPUNT - 440);
    std::string full = "full.qlo";
    ASSERT_EQ(files::writeDrawingFile(full), files::DrawingWriteResult::written);
    const std::vector<text::TextLineRecord> lines = text::textLines;
    const int32_t lineCapacity = text::textLineCapacity;
    auto freshDrawing = [&] {
        store::resetDrawingRows();
        platform::tekening.clear();
        text::textLines = lines;
        text::textLineCapacity = lineCapacity;
    };
    // An addition onto 60,000 rows of figures: it crosses the capacity inside a run.
    auto besideFigures = [&] {
        freshDrawing();
        const std::vector<Row> own = figureRows(7, 60000, 37);
        std::copy(own.begin(), own.end(), store::drawingRows.begin() + 7);
        qmtest::layOutline();
        store::recountUsedRows();
        store::recountOverlayRows();
    };

    // Long polylines in the main section, the overlay and blocks: one stating more rows than
    // it holds and ended by the next block's mark, the last one by the end of the bytes.
    DrawingFileParts blocks;
    blocks.foreground = qmtest::outlineRows(786, 563);
    for (int k = 0; k < 40; ++k)
        qmtest::append(blocks.foreground, polylineRows(97, 3.0f + static_cast<float>(k % 9), 4.0f + static_cast<float>(k)));
    for (int k = 0; k < 15; ++k)
        qmtest::append(blocks.overlay, polylineRows(150, 5.0f, 10.0f + static_cast<float>(k)));
    // Polylines of 300 points, the most a figure holds, one above the other.
    auto polylines = [](int n, float y) {
        std::vector<Row> rows;
        for (int k = 0; k < n; ++k)
            qmtest::append(rows, polylineRows(300, 2.0f, y + static_cast<float>(k)));
        return rows;
    };
    blocks.blockFlag = 1;
    blocks.tail = blockBytes(16, polylines(5, 300.0f), 2000) + blockBytes(17, polylines(2, 320.0f)) +
                  blockBytes(16, polylines(4, 340.0f), 3000);
    const std::string blocksPath = build(blocks);

    // A value that is no number in the middle of a run, in the main section and in a block.
    DrawingFileParts damaged = blocks;
    damaged.foreground[1500].y = notANumber;
    const std::string damagedMain = writeFile("damaged-main.qlo", qmtest::buildDrawingFile(damaged));
    damaged = blocks;
    damaged.tail = blockBytes(16, polylines(5, 300.0f)) + pairBytes(2.0f, notANumber) + pairBytes(3.0f, 4.0f);
    const std::string damagedBlock = writeFile("damaged-block.qlo", qmtest::buildDrawingFile(damaged));

    // Small tables whose limit (600) falls inside a run of the main section.
    DrawingFileParts small;
    small.foreground = qmtest::outlineRows(786, 563);
    qmtest::append(small.foreground, figureRows(7, 900, 150));
    const std::string smallPath = writeFile("small.qlo", qmtest::buildDrawingFile(small));

    const struct {
        const char* what;
        std::string path;
        bool adding;
        std::function<void()> prepare;
        int error;
        bool cut;
    } cases[] = {
        {"benchmark drawing", full, false, freshDrawing, 0, false},
        {"addition crossing the capacity", full, true, besideFigures, 0, true},
        {"blocks cut short", blocksPath, false, freshDrawing, 0, false},
        {"no number in the main section", damagedMain, false, freshDrawing, platform::errBadFileName, false},
        {"no number in a block", damagedBlock, false, freshDrawing, platform::errBadFileName, false},
        {"limit inside a run", smallPath, false, [] { smallTables(1000); platform::tekening.clear(); }, 0, true},
    };
    for (const auto& c : cases) {
        const ReadResult runs = readRows(c.path, c.adding, c.prepare);
        ReadResult rowByRow;
        {
            const RunsOff off;
            rowByRow = readRows(c.path, c.adding, c.prepare);
        }
        EXPECT_EQ(rowByRow.error, c.error) << c.what;
        EXPECT_EQ(rowByRow.warnings > 0, c.cut) << c.what;
        EXPECT_EQ(runs.error, rowByRow.error) << c.what;
        EXPECT_TRUE(sameTable(runs.rows, rowByRow.rows)) << c.what;
        EXPECT_TRUE(sameTable(runs.overlay, rowByRow.overlay)) << c.what;
        EXPECT_TRUE(runs.canvas == rowByRow.canvas) << c.what;
        EXPECT_EQ(runs.maxPointer, rowByRow.maxPointer) << c.what;
        EXPECT_EQ(runs.maxZoek, rowByRow.maxZoek) << c.what;
        EXPECT_EQ(runs.overlayEnd, rowByRow.overlayEnd) << c.what;
        EXPECT_EQ(runs.messages, rowByRow.messages) << c.what;
        EXPECT_EQ(runs.warnings, rowByRow.warnings) << c.what;
        EXPECT_EQ(runs.repaints, rowByRow.repaints) << c.what;
    }
}

} // namespace
