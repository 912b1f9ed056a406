#include "pointedit/figurechaining.h"
#include "pointedit/storagemanagement.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "render/figureboxrefresh.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "store/workarea.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using store::Row;
using Rows = std::vector<Row>;
using Texts = std::vector<std::string>;
using qmtest::sameRow;

constexpr int32_t red = platform::rgb(255, 0, 0);

class FigureChaining : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        startOver();
        asInsideACommand();
    }
    // The start of every case: texts, the plate's outline, and the drawing's origin at the
    // canvas's lower left corner, one pixel a unit.
    static void startOver() {
        qmtest::resetAllModules();
        startup::languageTexts.assign(881, std::string());
        for (int n : {99, 600, 601, 602, 605, 859}) startup::languageTexts[static_cast<size_t>(n)] = "T" + std::to_string(n);
        qmtest::layOutline();
        render::offY = static_cast<float>(platform::tekening.height());
    }
    static void put(int32_t first, const Rows& rows) {
        for (const Row& r : rows) store::drawingRows.at(static_cast<size_t>(first++)) = r;
    }
    static void expectRows(int32_t first, const Rows& expected, const std::string& what = "") {
        for (size_t i = 0; i < expected.size(); ++i) {
            const Row& got = store::drawingRows.at(first + i);
            EXPECT_TRUE(sameRow(got, expected[i]))
                << what << " row " << first + i << ": (" << got.x << ", " << got.y << ") expected (" << expected[i].x
                << ", " << expected[i].y << ")";
        }
    }
    static void chainFrom(int32_t marker) {
        store::recountUsedRows();
        store::curRow = marker;
        pointedit::chainFigureLines();
    }
    static int32_t pixelAt(float x, float y) {
        render::worldToScreen(x, y);
        return platform::tekening.getPixel(qmtest::roundPixel(x), qmtest::roundPixel(y));
    }
    // The chaining's report of a row it could not put back.
    static bool errorReported() {
        return std::any_of(platform::shownMessages.begin(), platform::shownMessages.end(),
                           [](const platform::ShownMessage& m) { return m.text.rfind("error in", 0) == 0; });
    }
    static int count(const Texts& texts, const std::string& prefix) {
        return static_cast<int>(
            std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; }));
    }
};

// ---- Finding the nearest line end

TEST_F(FigureChaining, TheSearchTakesTheFirstNearEndElseTheNearestInScanOrder) {
    // Lines at 7 and 21 with a text block and a figure box record between them whose corners lie
    // on (5, 5), an arc at 24 and a line at 28 with an end exactly on (5, 5).
    put(7, {{-2, 2}, {5, 5.0005f}, {9, 9}, {-20, 5}, {5, 5}, {6, 5}, {6, 6}, {5, 6}, {1, 1}, {-30, 4}, {5, 5},
            {6, 6}, {1, -1}, {1, 2}, {-2, 2}, {13, 13}, {9, 17}, {-3, 3}, {30, 30}, {31, 31}, {30.5f, 30},
            {-2, 2}, {5, 5}, {7, 7}});
    store::recountUsedRows();
    struct Case {
        const char* what;
        int16_t mode;
        Row at;
        int32_t row;
        int16_t point;
    };
    const Case cases[] = {
        // 0.0005 away ends the scan before the exact end in a later row.
        {"a near end ends the scan", 0, {5, 5}, 7, 0},
        // Line 7's last point and line 21's first lie 4 away from (11, 11).
        {"of equals the earlier row wins", 0, {11, 11}, 7, 1},
        // Both ends of line 21 lie 4 away from (11, 15).
        {"mode 0 tries the first point first", 0, {11, 15}, 21, 0},
        {"mode 1 tries the last point first", 1, {11, 15}, 21, 1},
        {"the nearest when none is near", 0, {29, 29}, 24, 0},
        {"mode 1 the nearest last point", 1, {31, 30}, 24, 2},
    };
    for (const Case& c : cases) {
        store::curPoint = -5;
        pointedit::findLineEndNear(c.mode, c.at.x, c.at.y);
        EXPECT_EQ(store::curRow, c.row) << c.what;
        EXPECT_EQ(store::curPoint, c.point) << c.what;
        EXPECT_EQ(store::curType, store::drawingRows[static_cast<size_t>(c.row)].x) << c.what;
        EXPECT_EQ(store::curCount, store::drawingRows[static_cast<size_t>(c.row)].y - 1) << c.what;
    }
    EXPECT_EQ(platform::beepCount, 0);
}

TEST_F(FigureChaining, ASearchThatFindsNothingGives27AndABeep) {
    // A text block is no line; the only line lies 32000 or more away.
    put(7, {{-20, 5}, {5, 5}, {6, 5}, {6, 6}, {5, 6}, {1, 1}, {-2, 2}, {20000, 20000}, {20000, 20000}});
    store::recountUsedRows();
    store::curRow = 99;
    pointedit::findLineEndNear(0, 5, 5);
    EXPECT_EQ(store::curType, pointedit::nothingFound);
    EXPECT_EQ(store::curRow, 99);
    EXPECT_EQ(platform::beepCount, 1);
}

// ---- Reversing a line

TEST_F(FigureChaining, AReversedLineRunsBackExceptAFourPointArcsMiddlePair) {
    const Row a{1, 1}, b{2, 3}, c{4, 2}, d{6, 5}, e{8, 1};
    struct Case {
        const char* what;
        Row marker;
        Rows points, reversed;
    };
    const Case cases[] = {
        {"polyline", {-2, 3}, {a, b, c}, {c, b, a}},
        {"smooth curve", {-1, 4}, {a, b, c, d}, {d, c, b, a}},
        {"arc through three points", {-3, 3}, {a, b, c}, {c, b, a}},
        {"arc of four points", {-3, 4}, {a, b, c, d}, {d, b, c, a}},
        {"Bezier of five points", {-3, 5}, {a, b, c, d, e}, {e, d, c, b, a}},
    };
    for (const Case& k : cases) {
        startOver();
        put(7, {k.marker});
        put(8, k.points);
        store::recountUsedRows();
        store::curRow = 7;
        pointedit::reverseLine();
        expectRows(7, {k.marker}, k.what);
        expectRows(8, k.reversed, k.what);
        EXPECT_EQ(store::curRow, 7) << k.what;
        const render::SegmentDispatchCounts& drawn = render::segmentDispatchCounts;
        EXPECT_EQ(drawn.polylines + drawn.smoothCurves + drawn.arcs + drawn.beziers, 2) << k.what; // before, after
    }
}

// ---- Chaining one figure

TEST_F(FigureChaining, TheThreeLinesCloseAndStandInChainOrderFromTheFirstFreeRow) {
    // C (p2 -> p0), A (p0 -> p1) and B (p2 -> p1) after two free rows, chained from A: B is
    // reversed, C follows, and the chain closes at A's first point. The copy starts with the
    // line in the smallest row. The coordinates have low bits that taking a mark off would lose.
    const Row p0{1.1f, 1.3f}, p1{11.7f, 1.3f}, p2{21.9f, 1.3f};
    put(9, {{-2, 2}, p2, p0, {-2, 2}, p0, p1, {-2, 2}, p2, p1});
    pointedit::lastLineRow = 15; // B
    chainFrom(12);
    expectRows(7, {{-2, 2}, p2, p0, {-2, 2}, p0, p1, {-2, 2}, p1, p2, {}, {}});
    EXPECT_EQ(pointedit::lastLineRow, 13);
    EXPECT_EQ(store::MAXPOINTER, 20);
}

TEST_F(FigureChaining, EndsNearerThanAThousandthInXAndYAreLinkedAndTakeTheOpenEndsPlace) {
    struct Case {
        const char* what;
        Row next; // first point of the line after A, whose last point is (9, 1)
        bool linked;
    };
    const Case cases[] = {
        {"0.0009 in x and in y", {5.0009f, 1.0009f}, true},
        {"0.0009 in y only", {5, 0.9991f}, true},
        {"0.002 in x", {5.002f, 1}, false},
        {"0.002 in y", {5, 1.002f}, false},
    };
    for (const Case& k : cases) {
        startOver();
        // A runs (1, 1) -> (5, 1); the next line is stored reversed, so linking it turns it.
        put(7, {{-2, 2}, {1, 1}, {5, 1}, {-2, 2}, {9, 1}, k.next});
        chainFrom(7);
        expectRows(7, {{-2, 2}, {1, 1}, {5, 1}, {-2, 2}}, k.what);
        if (k.linked)
            expectRows(11, {{5, 1}, {9, 1}}, k.what);
        else
            expectRows(11, {{9, 1}, k.next}, k.what);
    }
}

TEST_F(FigureChaining, ChainOrderWinsOverRowOrder) {
    const Row marker{-2, 2}, a{1, 1}, b{5, 1}, c{9, 1}, d{13, 1};
    // Forward: C (c -> d) stored between A (a -> b) and B (b -> c).
    put(7, {marker, a, b, marker, c, d, marker, b, c});
    chainFrom(7);
    expectRows(7, {marker, a, b, marker, b, c, marker, c, d});
    // Backward: Z (a -> b), which comes before A (b -> c) in the chain, stored after it, goes
    // in front: the line with the smallest row need not be the first.
    startOver();
    put(7, {marker, b, c, marker, a, b});
    chainFrom(7);
    expectRows(7, {marker, a, b, marker, b, c, {}, {}, {}});
}

TEST_F(FigureChaining, TextBlocksAndFigureBoxRecordsAreNoLineEnds) {
    // The corners of the text block and of the record, and the text block's index row, lie on
    // A's ends; the record belongs to the closed figure after it.
    const Rows rows{{-2, 2},  {5, 1},  {1, 1},  {-20, 5}, {5, 1},   {9, 1},   {9, 5},   {5, 5},
                    {1, 1},   {-30, 4}, {5, 1}, {30, 30}, {1, -1},  {1, 3},   {-2, 3},  {20, 20},
                    {30, 30}, {20, 20}};
    put(7, rows);
    chainFrom(7);
    expectRows(7, rows);
}

TEST_F(FigureChaining, AFigureBoxRecordBeforeAChainedFigureIsCleared) {
    // The record of A's figure, with a fill; B continues A, stored the other way.
    put(7, {{-30, 4}, {1, 1}, {5, 1}, {1, 255}, {1, 2}, {-2, 2}, {1, 1}, {5, 1}, {-2, 2}, {9, 5}, {5, 1}});
    chainFrom(12);
    // The chained figure has no record (and so no fill) and starts where the record stood.
    expectRows(7, {{-2, 2}, {1, 1}, {5, 1}, {-2, 2}, {5, 1}, {9, 5}, {}, {}, {}, {}, {}});
}

TEST_F(FigureChaining, PointsBeyondThePlateAreNoMarkedPoints) {
    // The plate is 786 long; this figure lies 50 beyond it, as an import leaves it before the
    // plate is fitted. B is stored the same way as A, so it is reversed; nothing else changes.
    const float far = store::workAreaLength + 50.3f;
    const Row a{far, 10.1f}, b{far + 10.7f, 20.9f};
    put(7, {{-2, 2}, a, b, {-2, 2}, a, b});
    chainFrom(7);
    expectRows(7, {{-2, 2}, a, b, {-2, 2}, b, a});
    EXPECT_FALSE(errorReported());
}

TEST_F(FigureChaining, RefusedRoomLeavesWhatIsChainedAndTheOtherLinesInPlace) {
    // A table with no run of four free rows: the room for B after A cannot be opened.
    store::MAXPUNT = 1000;
    store::createRowTables();
    qmtest::layOutline();
    // A (1, 1) -> (5, 1); X, an unrelated line, right after A; B stored reversed with its end
    // 0.0005 off A's end; then unrelated lines up to the capacity margin.
    put(7, {{-2, 2}, {1, 1}, {5, 1}, {-2, 2}, {500, 500}, {600, 600}, {-2, 2}, {9, 1}, {5.0005f, 1}});
    for (int32_t r = 16; r + 2 <= 996; r += 3) put(r, {{-2, 2}, {float(r), 400}, {float(r), 410}});
    const Rows before(store::drawingRows.begin() + 16, store::drawingRows.end());
    chainFrom(7);
    // B was linked (turned and snapped) before the copy stopped; X is not written over.
    expectRows(7, {{-2, 2}, {1, 1}, {5, 1}, {-2, 2}, {500, 500}, {600, 600}, {-2, 2}, {5, 1}, {9, 1}});
    for (size_t i = 0; i < before.size(); ++i)
        ASSERT_TRUE(sameRow(store::drawingRows[16 + i], before[i])) << "row " << 16 + i;
    const auto refusals = std::count_if(startup::pointLimitWarnings.begin(), startup::pointLimitWarnings.end(),
                                        [](const startup::PointLimitWarning& w) { return w.context == 6; });
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(errorReported());
}

TEST_F(FigureChaining, ALineOfASinglePointEndsAPassWithoutHoldingIt) {
    // A's last point meets a line of a single point: the forward pass takes it for the chain's
    // close, and the copy goes no further.
    const Rows rows{{-2, 2}, {1, 1}, {5, 1}, {-2, 1}, {5, 1}};
    put(7, rows);
    chainFrom(7);
    expectRows(7, rows);
    // Nothing is chained from a line of a single point.
    chainFrom(10);
    expectRows(7, rows);
    // A's first point meets it: the backward pass ends there, and the point goes in front.
    startOver();
    put(7, {{-2, 2}, {5, 1}, {9, 1}, {-2, 1}, {5, 1}});
    chainFrom(7);
    expectRows(7, {{-2, 1}, {5, 1}, {-2, 2}, {5, 1}, {9, 1}, {}, {}});
}

// ---- Chaining every figure

class ChainingAllFigures : public FigureChaining {
  protected:
    // A closed square at 7 and an open line at 13 whose second part, stored reversed, follows.
    void layClosedAndOpen() {
        put(7, {{-2, 5}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
        put(13, {{-2, 2}, {100, 100}, {200, 150}, {-2, 2}, {250, 100}, {200, 150}});
    }
    static void expectChainedOpenLine() {
        expectRows(13, {{-2, 2}, {100, 100}, {200, 150}, {-2, 2}, {200, 150}, {250, 100}});
    }
};

TEST_F(ChainingAllFigures, ClosedFiguresAreSkippedAndOpenOnesMarkedAndReported) {
    layClosedAndOpen();
    commands::tekeningPointer = commands::CanvasPointer::arrow;
    platform::tekening.drawMode = platform::drawModeXorPen;
    pointedit::chainAllFigures(0);
    expectRows(7, {{-2, 5}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}});
    expectChainedOpenLine();
    EXPECT_EQ(commands::commandTexts, (Texts{"T600 7", "T600 13", "T601      13", "T601      13", ""}));
    // Red marks at the open figure's ends, none at the closed one.
    EXPECT_EQ(pixelAt(100, 100), red);
    EXPECT_EQ(pixelAt(250, 100), red);
    EXPECT_NE(pixelAt(10, 10), red);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "T602");
    EXPECT_EQ(startup::userMessageCalls[0].mode, startup::messageNote);
    EXPECT_EQ(startup::userMessageCalls[0].escAllowed, 0);
    EXPECT_EQ(startup::infoRepaintCount, 0);
    EXPECT_EQ(commands::tekeningPointer, commands::CanvasPointer::arrow);
    EXPECT_EQ(platform::tekening.drawMode, platform::drawModeXorPen);
    EXPECT_EQ(commands::statusBarRefreshes, 1);
    EXPECT_EQ(pointedit::lastLineRow, 0);
}

TEST_F(ChainingAllFigures, TheQuietPassShowsATimedNoteAndNoMarks) {
    layClosedAndOpen();
    pointedit::chainAllFigures(1);
    expectChainedOpenLine();
    EXPECT_NE(pixelAt(100, 100), red);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "T602");
    EXPECT_EQ(startup::userMessageCalls[0].mode, 0);
    EXPECT_EQ(startup::userMessageCalls[0].escAllowed, 1);
}

TEST_F(ChainingAllFigures, WithEveryFigureClosedTheInfoWindowSaysSoForASecond) {
    // The open line's second part closes it.
    put(7, {{-2, 2}, {100, 100}, {200, 150}, {-2, 3}, {100, 100}, {150, 50}, {200, 150}});
    const double start = platform::monotonicSeconds();
    pointedit::chainAllFigures(0);
    EXPECT_GE(platform::monotonicSeconds() - start, 1.0);
    expectRows(7, {{-2, 2}, {100, 100}, {200, 150}, {-2, 3}, {200, 150}, {150, 50}, {100, 100}});
    EXPECT_TRUE(startup::userMessageCalls.empty());
    EXPECT_EQ(startup::infoCaption, "Quillomark");
    EXPECT_EQ(startup::infoText, "T605");
    EXPECT_EQ(startup::infoRepaintCount, 1);
    EXPECT_FALSE(startup::infoVisible);
}

TEST_F(ChainingAllFigures, EscBetweenTwoFiguresEndsTheWalk) {
    // Two open figures of two lines each, the second part of each stored reversed.
    put(7, {{-2, 2}, {10, 10}, {20, 10}, {-2, 2}, {30, 20}, {20, 10}});
    put(13, {{-2, 2}, {100, 100}, {200, 150}, {-2, 2}, {250, 100}, {200, 150}});
    // Esc arrives at the poll after the first chaining.
    platform::inputScript.push_back({});
    platform::inputScript.push_back({platform::typedKey(27)});
    pointedit::chainAllFigures(0);
    expectRows(7, {{-2, 2}, {10, 10}, {20, 10}, {-2, 2}, {20, 10}, {30, 20}});
    expectRows(13, {{-2, 2}, {100, 100}, {200, 150}, {-2, 2}, {250, 100}, {200, 150}});
    EXPECT_EQ(count(commands::commandTexts, "T601"), 1);
    ASSERT_FALSE(startup::userMessageCalls.empty());
    EXPECT_EQ(startup::userMessageCalls[0].text, "T600T859");
    EXPECT_EQ(startup::userMessageCalls[0].mode, startup::messageNote);
    EXPECT_EQ(commands::lastKeyCode, 0);
    // A walk stopped half way does not go on to say that every figure is closed.
    EXPECT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::infoRepaintCount, 0);
}

TEST_F(ChainingAllFigures, StrayRowsBeforeAFigureNeitherSendTheWalkBackNorBelowRow7) {
    const Row stray1{50, 50}, stray2{60, 60};
    const Rows square{{-2, 5}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
    const Rows open1{{-2, 2}, {100, 100}, {200, 150}}, open2{{-2, 2}, {300, 300}, {350, 310}};
    struct Case {
        const char* what;
        Rows rows; // from row 7
    };
    Case cases[] = {{"stray rows before the first figure", {stray1, stray2}},
                    {"stray rows between two figures", square}};
    cases[1].rows.insert(cases[1].rows.end(), {stray1, stray2});
    for (Case& k : cases) {
        k.rows.insert(k.rows.end(), open1.begin(), open1.end());
        k.rows.insert(k.rows.end(), open2.begin(), open2.end());
        startOver();
        put(7, k.rows);
        pointedit::chainAllFigures(1);
        // The walk ends, having chained each open line once (the label before and after).
        EXPECT_EQ(count(commands::commandTexts, "T601"), 4) << k.what;
        expectRows(7, k.rows, k.what);
    }
}

// Drawings whose line ends meet two by two: the walk chains them to the same rows with the
// index and with row scans.
TEST_F(ChainingAllFigures, FiguresWhoseEndsMeetInPairsChainToKnownRows) {
    struct Case {
        const char* what;
        Rows rows, chained; // from row 7
    };
    const Case cases[] = {
        {"an open path in three parts, shuffled and reversed",
         {{-2, 2}, {30, 20}, {25, 25}, {-2, 2}, {10, 10}, {20, 10}, {-2, 3}, {25, 25}, {20, 20}, {20, 10}},
         {{-2, 2}, {30, 20}, {25, 25}, {-2, 3}, {25, 25}, {20, 20}, {20, 10}, {-2, 2}, {20, 10}, {10, 10}}},
        {"a closed outline in four lines out of order",
         {{-2, 2},
          {140, 140},
          {100, 140},
          {-2, 2},
          {140, 100},
          {100, 100},
          {-2, 2},
          {100, 140},
          {100, 100},
          {-2, 2},
          {140, 140},
          {140, 100}},
         {{-2, 2},
          {140, 140},
          {100, 140},
          {-2, 2},
          {100, 140},
          {100, 100},
          {-2, 2},
          {100, 100},
          {140, 100},
          {-2, 2},
          {140, 100},
          {140, 140}}},
        {"two open paths interleaved",
         {{-2, 2},
          {200, 200},
          {210, 200},
          {-2, 2},
          {320, 320},
          {310, 300},
          {-2, 2},
          {220, 210},
          {210, 200},
          {-2, 2},
          {300, 300},
          {310, 300}},
         {{-2, 2},
          {200, 200},
          {210, 200},
          {-2, 2},
          {210, 200},
          {220, 210},
          {-2, 2},
          {320, 320},
          {310, 300},
          {-2, 2},
          {310, 300},
          {300, 300}}},
        {"ends a little apart made one",
         {{-2, 2}, {400, 400}, {410, 400}, {-2, 2}, {410.0008f, 400.0005f}, {420, 410}},
         {{-2, 2}, {400, 400}, {410.0008f, 400.0005f}, {-2, 2}, {410.0008f, 400.0005f}, {420, 410}}},
        {"an arc stored backwards between two lines",
         {{-2, 2},
          {490, 90},
          {500, 100},
          {-3, 4},
          {515, 100},
          {510, 105},
          {505, 105},
          {500, 100},
          {-2, 2},
          {530, 90},
          {515, 100}},
         {{-2, 2},
          {490, 90},
          {500, 100},
          {-3, 4},
          {500, 100},
          {510, 105},
          {505, 105},
          {515, 100},
          {-2, 2},
          {515, 100},
          {530, 90}}},
        // A three-point arc whose first and last points are one point is a whole circle: joined
        // at that point to a neighbour, it keeps the two one point, or the rounding between the
        // meeting ends would part them and the circle bend through them.
        {"a circle that an arc before it meets, a line between them",
         {{-3, 3}, {480, 100}, {490, 110}, {500, 100}, {-2, 2}, {480, 200}, {490, 200}, {-3, 3}, {500.0005f, 100},
          {520, 100}, {500.0005f, 100}},
         {{-3, 3}, {480, 100}, {490, 110}, {500, 100}, {-3, 3}, {500, 100}, {520, 100}, {500, 100}, {-2, 2},
          {480, 200}, {490, 200}}},
        {"a circle before the line that starts where it starts",
         {{-3, 3}, {530.0005f, 60}, {550, 60}, {530.0005f, 60}, {-2, 2}, {530, 60}, {510, 60}},
         {{-3, 3}, {530.0005f, 60}, {550, 60}, {530.0005f, 60}, {-2, 2}, {530.0005f, 60}, {510, 60}}},
        {"a figure box record before a figure whose lines are chained",
         {{-30, 4},
          {600, 100},
          {640, 140},
          {1, 255},
          {1, 5},
          {-2, 3},
          {600, 100},
          {640, 100},
          {640, 140},
          {-2, 3},
          {600, 100},
          {600, 140},
          {640, 140}},
         {{-2, 3}, {600, 100}, {640, 100}, {640, 140}, {-2, 3}, {640, 140}, {600, 140}, {600, 100}}},
    };
    for (const Case& c : cases) {
        for (const bool indexed : {true, false}) {
            const std::string what = std::string(c.what) + (indexed ? " (index)" : " (scans)");
            startOver();
            put(7, c.rows);
            pointedit::useLineEndIndex = indexed;
            pointedit::chainAllFigures(1);
            Rows expected = c.chained;
            expected.resize(c.rows.size() + 2); // and free rows after them
            expectRows(7, expected, what);
        }
    }
}

// A stroke drawn over and over: each stroke closes with the next one, which runs back along
// it. The figures chained before a stroke are not taken apart again for it.
TEST_F(ChainingAllFigures, AStrokeDrawnOverAndOverClosesTwoByTwo) {
    constexpr int strokes = 40;
    const Rows stroke{{-2, 2}, {9, 6}, {1, 9}}, back{{-2, 2}, {1, 9}, {9, 6}};
    for (const bool indexed : {true, false}) {
        startOver();
        Rows rows;
        for (int k = 0; k < strokes; ++k)
            rows.insert(rows.end(), stroke.begin(), stroke.end());
        put(7, rows);
        pointedit::useLineEndIndex = indexed;
        pointedit::chainAllFigures(1);
        Rows expected;
        for (int k = 0; k < strokes / 2; ++k) {
            expected.insert(expected.end(), stroke.begin(), stroke.end());
            expected.insert(expected.end(), back.begin(), back.end());
        }
        expected.push_back({});
        expectRows(7, expected, indexed ? "index" : "scans");
        EXPECT_TRUE(startup::userMessageCalls.empty()) << "no figure stays open";
    }
}

TEST_F(ChainingAllFigures, AfterACompactionEveryRemainingBoxRecordIsRight) {
    // A closed square with a filled record, then an open line with a record whose second part,
    // stored reversed, follows.
    put(7, {{-30, 4}, {10, 10}, {20, 20}, {1, 255}, {1, 5}, {-2, 5}, {10, 10}, {20, 10}, {20, 20}, {10, 20},
            {10, 10}, {-30, 4}, {100, 100}, {200, 150}, {1, -1}, {1, 2}, {-2, 2}, {100, 100}, {200, 150}, {-2, 2},
            {250, 100}, {200, 150}});
    store::recountUsedRows();
    store::MINDERPUNT = -200;
    store::compactAndRepairDrawing(0);
    // The square keeps its record; the chained figure loses its own and moves onto its rows.
    expectRows(7, {{-30, 4}, {10, 10}, {20, 20}, {1, 255}, {1, 5}, {-2, 5}, {10, 10}, {20, 10}, {20, 20}, {10, 20},
                   {10, 10}, {-2, 2}, {100, 100}, {200, 150}, {-2, 2}, {200, 150}, {250, 100}, {}, {}, {}, {}, {}});
}

// An open figure that chaining leaves as it is (a line in two parts, in order; a single line)
// keeps its record, without a fill while it is open; its attributes of 0 (rows whose x reads as
// free) are not taken for room to write the figure over.
TEST_F(ChainingAllFigures, AnOpenFigureThatChainingLeavesAsItIsKeepsItsBoxRecord) {
    const Rows rows{{-30, 4}, {10, 10}, {30, 20}, {0, 255}, {0, 6}, {-2, 3}, {10, 10}, {20, 20}, {30, 10},
                    {-2, 2}, {30, 10}, {30, 20}, {-30, 4}, {100, 100}, {250, 130}, {7, 255}, {9, 4}, {-2, 4},
                    {100, 100}, {150, 120}, {200, 100}, {250, 130}};
    Rows expected = rows;
    expected[3].y = expected[15].y = -1;
    expected.resize(rows.size() + 5);
    for (const bool indexed : {true, false}) {
        startOver();
        put(7, rows);
        store::recountUsedRows();
        pointedit::useLineEndIndex = indexed;
        store::MINDERPUNT = -200;
        store::compactAndRepairDrawing(0);
        expectRows(7, expected, indexed ? "index" : "scans");
    }
}

// ---- The room chaining opens

TEST_F(FigureChaining, ThePlannedGapIsWhatOpeningItMoves) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 300; ++trial) {
        store::MAXPUNT = 400;
        store::createRowTables();
        qmtest::layOutline();
        // Used rows with free runs of 1 to 6 rows among them, up to a random height.
        std::uniform_int_distribution<int> runLength(0, 6), used(1, 12);
        const int32_t top = std::uniform_int_distribution<int32_t>(20, 398)(rng);
        for (int32_t r = 7; r <= top;) {
            for (int n = used(rng); n > 0 && r <= top; --n, ++r) store::drawingRows[r] = {float(r), 1};
            r += runLength(rng);
        }
        store::recountUsedRows();
        const int32_t at = std::uniform_int_distribution<int32_t>(7, store::MAXZOEK - 30)(rng);
        const auto count = static_cast<int16_t>(std::uniform_int_distribution<int>(1, 25)(rng));
        const Rows before = store::drawingRows;
        const pointedit::GapShift plan = pointedit::plannedGapOpening(at, count);
        store::curRow = at;
        const bool opened = store::openOrCloseGap(count);
        Rows expected = before;
        if (plan.by > 0) {
            std::copy(before.begin() + plan.from, before.begin() + plan.to + 1, expected.begin() + plan.from + plan.by);
            std::fill(expected.begin() + plan.from, expected.begin() + plan.from + plan.by, Row{});
        }
        ASSERT_TRUE(opened || plan.by == 0) << trial;
        for (size_t r = 0; r < expected.size(); ++r)
            ASSERT_TRUE(sameRow(store::drawingRows[r], expected[r])) << "trial " << trial << " row " << r;
    }
}

} // namespace
