// Painting the selection, reversing the cut direction and moving filled figures in the drawing
// order, on drawings laid out row by row.
#include "commands/dispatcher.h"
#include "shared/palette.h"
#include "edit/filldirection.h"
#include "shared/selection.h"
#include "platform/dialogs.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <boost/geometry.hpp>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using store::Row;

std::vector<Row> rowsOf(int32_t from, int32_t to) {
    return {store::drawingRows.begin() + from, store::drawingRows.begin() + to + 1};
}

// The area of the figure's outline through its points in row order, positive when it runs
// counter-clockwise (drawing y upward).
double ringArea(int32_t from, int32_t to) {
    namespace bg = boost::geometry;
    using Point = bg::model::d2::point_xy<double>;
    bg::model::polygon<Point, false> polygon;
    for (int32_t r = from; r <= to; ++r) {
        const Row& row = store::rowAt(r);
        if (!store::isMarker(row) && !(row.x == 0.0f && row.y == 0.0f))
            bg::append(polygon.outer(), Point(row.x, row.y));
    }
    return bg::area(polygon);
}

class FillDirection : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        store::newDrawing(0);
        render::viewMode = 10;
        commands::currentColour = 255;
    }
    static void select(std::initializer_list<edit::SelectionEntry> entries) {
        int16_t j = 0;
        for (const edit::SelectionEntry& e : entries) edit::selectionList[static_cast<size_t>(j++)] = e;
        edit::aantalfiguren = j;
        edit::selektet = j > 0 ? 1 : 0;
        store::recountUsedRows();
    }
    static int16_t paint(int16_t mode) {
        edit::normaliseSelectionDirection(mode);
        return mode;
    }
    // A clockwise square of side 10 from (x, y): up, right, down, back.
    static void clockwiseSquare(int32_t row, float x, float y) {
        qmtest::putRows(row, {{-2, 5}, {x, y}, {x, y + 10}, {x + 10, y + 10}, {x + 10, y}, {x, y}});
    }
    // A figure box record for the square at (x, y) with the fill colour.
    static void boxRecord(int32_t row, float x, float y, float fill) {
        qmtest::putRows(row, {{-30, 4}, {x, y}, {x + 10, y + 10}, {1, fill}, {1, 5}});
    }
};

TEST_F(FillDirection, PaintingFillsClosedFiguresAndTurnsThemCounterClockwise) {
    boxRecord(7, 10, 10, -1);
    clockwiseSquare(12, 10, 10);                                                        // A, rows 12..17
    qmtest::putRows(18, {{-2, 5}, {30, 10}, {40, 10}, {40, 20}, {30, 20}, {30, 10}});   // B, counter-clockwise
    qmtest::putRows(24, {{-2, 3}, {50, 10}, {50, 20}, {60, 20}, {-2, 3}, {60, 20}, {60, 10}, {50, 10}}); // C
    select({{12, 17}, {18, 23}, {24, 31}});

    EXPECT_EQ(paint(1), 1);
    // A: coloured and reversed in place.
    EXPECT_EQ(store::rowAt(10).y, 255.0f);
    EXPECT_EQ(rowsOf(12, 17), (std::vector<Row>{{-2, 5}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}}));
    EXPECT_EQ(store::rowAt(11).y, 5.0f);
    // B: a record of its own before it, the later rows and entries 5 further on; order kept.
    EXPECT_EQ(rowsOf(18, 28), (std::vector<Row>{{-30, 4}, {30, 10}, {40, 20}, {1, 255}, {1, 5}, {-2, 5}, {30, 10},
                                                 {40, 10}, {40, 20}, {30, 20}, {30, 10}}));
    // C: its record, then its two segments last first, each reversed.
    EXPECT_EQ(rowsOf(29, 41), (std::vector<Row>{{-30, 4}, {50, 10}, {60, 20}, {1, 255}, {1, 7}, {-2, 3}, {50, 10},
                                                 {60, 10}, {60, 20}, {-2, 3}, {60, 20}, {50, 20}, {50, 10}}));
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{12, 17}));
    EXPECT_EQ(edit::selectionList[1], (edit::SelectionEntry{23, 28}));
    EXPECT_EQ(edit::selectionList[2], (edit::SelectionEntry{34, 41}));
    for (int16_t j = 0; j < 3; ++j) {
        const edit::SelectionEntry& e = edit::selectionList[static_cast<size_t>(j)];
        EXPECT_GT(ringArea(static_cast<int32_t>(e.startRow), static_cast<int32_t>(e.endRow)), 0.0) << "figure " << j;
    }

    // The same colour again changes nothing.
    const std::vector<Row> painted = rowsOf(7, 45);
    EXPECT_EQ(paint(1), 1);
    EXPECT_EQ(rowsOf(7, 45), painted);
    EXPECT_EQ(platform::beepCount, 0);
}

TEST_F(FillDirection, FromTheChooserAFigureWithARecordKeepsItsDirection) {
    boxRecord(7, 10, 10, 7);
    clockwiseSquare(12, 10, 10);
    clockwiseSquare(18, 30, 10); // no record: it is normalised as it gets one
    select({{12, 17}, {18, 23}});
    const std::vector<Row> a = rowsOf(12, 17);

    EXPECT_EQ(paint(2), 2);
    EXPECT_EQ(store::rowAt(10).y, 255.0f);
    EXPECT_EQ(rowsOf(12, 17), a);
    EXPECT_EQ(edit::selectionList[1], (edit::SelectionEntry{23, 28}));
    EXPECT_GT(ringArea(23, 28), 0.0);
}

TEST_F(FillDirection, OpenFiguresLoseTheirFillAndTextsTakeTheColour) {
    startup::languageTexts.assign(981, "");
    startup::languageTexts[312] = "only closed figures";
    boxRecord(7, 10, 10, 99);
    qmtest::putRows(12, {{-2, 5}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10.001f, 10}}); // ends 0.001 apart
    qmtest::putRows(18, {{-2, 3}, {30, 10}, {30, 20}, {40, 20}});
    qmtest::putRows(22, {{-20, 5}, {50, 10}, {60, 10}, {60, 20}, {50, 20}, {1, 1}});
    text::textLineAt(1).text = "A";
    text::textLineAt(1).fontKind = 1; // a system font: no stroke font file to miss
    text::textLineAt(1).colour = -1;
    select({{12, 17}, {18, 21}, {22, 27}});

    EXPECT_EQ(paint(1), 1);
    EXPECT_EQ(platform::beepCount, 2);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "only closed figures");
    EXPECT_EQ(startup::userMessageCalls[0].mode, 1);
    EXPECT_EQ(store::rowAt(10).y, -1.0f);
    EXPECT_EQ(store::rowAt(17), (Row{10.001f, 10})); // not turned, no record added
    EXPECT_EQ(store::rowAt(18), (Row{-2, 3}));
    EXPECT_EQ(text::textLineAt(1).colour, 255);

    select({});
    EXPECT_EQ(paint(1), -1);
}

TEST_F(FillDirection, AFigureWithoutRoomForItsRecordStaysUnpainted) {
    clockwiseSquare(7, 10, 10);
    select({{7, 12}});
    store::MAXPUNT = store::MAXPOINTER + 404; // five more rows would pass the margin
    const std::vector<Row> before = rowsOf(7, 20);

    EXPECT_EQ(paint(1), 1);
    EXPECT_EQ(rowsOf(7, 20), before);
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{7, 12}));
    EXPECT_EQ(startup::pointLimitWarnings.size(), 1u);
}

TEST_F(FillDirection, ReversingTurnsSegmentsAndTheirOrderRound) {
    struct Case {
        const char* what;
        std::vector<Row> figure, reversed;
    };
    const Case cases[] = {
        {"polyline", {{-2, 3}, {1, 1}, {2, 2}, {3, 3}}, {{-2, 3}, {3, 3}, {2, 2}, {1, 1}}},
        {"four-point arc", {{-3, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, {{-3, 4}, {4, 4}, {2, 2}, {3, 3}, {1, 1}}},
        {"two segments with free rows between",
         {{-2, 2}, {1, 1}, {2, 2}, {0, 0}, {0, 0}, {-1, 3}, {2, 2}, {3, 3}, {4, 4}},
         {{-1, 3}, {4, 4}, {3, 3}, {2, 2}, {-2, 2}, {2, 2}, {1, 1}, {0, 0}, {0, 0}}},
        {"text block", {{-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}, {{-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        store::newDrawing(0);
        text::textLineAt(1).text = "A";
        const auto end = static_cast<int32_t>(7 + c.figure.size() - 1);
        for (size_t k = 0; k < c.figure.size(); ++k) store::rowAt(static_cast<int32_t>(7 + k)) = c.figure[k];
        select({{7, static_cast<float>(end)}});
        store::overlayEnd = store::overlayCapacity; // no free overlay rows: the reversal needs none

        int16_t result = 0;
        commands::dispatchCommand(43, result);
        EXPECT_EQ(rowsOf(7, end), c.reversed) << c.what;
        const bool gaps = c.what[1] == 'w';
        EXPECT_EQ(edit::selectionList[0].endRow, static_cast<float>(gaps ? end - 2 : end)) << c.what;
        commands::dispatchCommand(43, result);
        if (!gaps) {
            EXPECT_EQ(rowsOf(7, end), c.figure) << c.what;
        }
    }
}

TEST_F(FillDirection, ReversingAFilledFigureKeepsItsRecordLength) {
    boxRecord(7, 1, 1, 255);
    qmtest::putRows(12, {{-2, 2}, {1, 1}, {2, 2}, {0, 0}, {-2, 2}, {2, 2}, {1, 1}});
    store::rowAt(11).y = 6;
    select({{12, 18}});
    edit::reverseSelectionDirection();
    EXPECT_EQ(rowsOf(12, 18), (std::vector<Row>{{-2, 2}, {1, 1}, {2, 2}, {-2, 2}, {2, 2}, {1, 1}, {0, 0}}));
    EXPECT_EQ(store::rowAt(11).y, 5.0f);
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{12, 17}));
}

class DrawingOrder : public FillDirection {
  protected:
    // F1 and F2 filled and overlapping, F3 filled far off, U an unfilled square over F1 and F2,
    // T a text without colour far off.
    void SetUp() override {
        FillDirection::SetUp();
        boxRecord(7, 10, 10, 255);
        clockwiseSquare(12, 10, 10); // F1, record 7
        boxRecord(18, 15, 15, 65280);
        clockwiseSquare(23, 15, 15); // F2, record 18
        boxRecord(29, 100, 100, 255);
        clockwiseSquare(34, 100, 100); // F3, record 29
        clockwiseSquare(40, 12, 12);   // U, rows 40..45
        putText(200);
        text::textLineAt(1).text = "A";
        text::textLineAt(1).colour = -1;
        store::recountUsedRows();
        f1 = rowsOf(7, 17);
        f2 = rowsOf(18, 28);
    }
    // T, rows 46..51, a 3-unit square from (at, at).
    static void putText(float at) {
        qmtest::putRows(46, {{-20, 5}, {at, at}, {at + 3, at}, {at + 3, at + 3}, {at, at + 3}, {1, 1}});
    }
    static int16_t order(int16_t mode) {
        edit::reorderSelection(mode);
        return mode;
    }
    std::vector<Row> f1, f2;
};

TEST_F(DrawingOrder, FrontMovesAFilledFigureJustAfterTheLastOverlappingOne) {
    // U overlaps F1 and has no record: F1 goes behind it; F3 has nothing after it.
    select({{12, 17}, {34, 39}, {40, 45}, {46, 51}});
    const std::vector<Row> f3 = rowsOf(29, 39), u = rowsOf(40, 45), t = rowsOf(46, 51);
    order(1);
    EXPECT_EQ(rowsOf(7, 17), f2);
    EXPECT_EQ(rowsOf(18, 28), f3);
    EXPECT_EQ(rowsOf(29, 34), u);
    EXPECT_EQ(rowsOf(35, 45), f1);
    EXPECT_EQ(rowsOf(46, 51), t);
    // Every entry still names its figure.
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{40, 45}));
    EXPECT_EQ(edit::selectionList[1], (edit::SelectionEntry{23, 28}));
    EXPECT_EQ(edit::selectionList[2], (edit::SelectionEntry{29, 34}));
    EXPECT_EQ(edit::selectionList[3], (edit::SelectionEntry{46, 51}));
}

TEST_F(DrawingOrder, BackMovesAFilledFigureJustBeforeTheFirstOverlappingOne) {
    select({{23, 28}});
    order(2);
    EXPECT_EQ(rowsOf(7, 17), f2);
    EXPECT_EQ(rowsOf(18, 28), f1);
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{12, 17}));
}

TEST_F(DrawingOrder, AColouredTextMovesAsABlock) {
    text::textLineAt(1).colour = 255;
    putText(11); // over F1
    select({{46, 51}});
    const std::vector<Row> t = rowsOf(46, 51);
    order(2);
    EXPECT_EQ(rowsOf(7, 12), t);
    EXPECT_EQ(rowsOf(13, 23), f1);
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{7, 12}));
}

TEST_F(DrawingOrder, WithoutRoomNoFurtherFigureMoves) {
    const std::vector<Row> all = rowsOf(7, 60);
    for (int32_t over : {0, 49}) { // the block's own test, then the refusal of the opened rows
        startup::pointLimitWarnings.clear();
        select({{12, 17}, {23, 28}});
        store::MAXPUNT = store::MAXZOEK + 200 + 10 + over; // the 11-row block does not fit
        order(1);
        EXPECT_EQ(rowsOf(7, 60), all) << over;
        ASSERT_EQ(startup::pointLimitWarnings.size(), 1u) << over;
        if (over == 0) {
            EXPECT_EQ(startup::pointLimitWarnings[0].count, store::MAXPUNT - 200);
        }
    }
}

} // namespace
