// Turning and mirroring the whole drawing: every point of the drawing and the overlay, the
// figure box records, the texts' records and the plate, on drawings laid out row by row.
#include "shared/messages.h"
#include "shared/selection.h"
#include "edit/wholedrawing.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "render/bitmapoverlay.h"
#include "render/redraw.h"
#include "render/workareafit.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using qmtest::putRows;
using store::Row;

// Checks the quarter turns and the mirror by writing figures, boxes and texts straight into the
// row tables, running the command and comparing the rows with results worked out by hand. The
// fixture lays a plate of 400 by 300, figure and textAt write records, and pointsAt and
// expectBoxOfFigure read them back. Because the records are written directly, recount has to run
// before the command. Tables, plate and text records are global, so the tests that loop over cases
// call restart first. The expected values include the unit a turn adds to one side of the plate
// and the 0.3 a mirror adds to its length.
constexpr float plateLength = 400, plateWidth = 300;

class WholeDrawing : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        prepare();
    }
    // A fresh start for each case of a table, as the fixture gives one.
    static void restart() {
        startState();
        prepare();
    }
    static void prepare() {
        qmtest::layOutline(plateLength, plateWidth);
        // The stored size must agree with the outline rows just laid; expectOutlineOfPlate
        // compares the two after a turn.
        store::workAreaLength = plateLength;
        store::workAreaWidth = plateWidth;
        store::workAreaMargin = 0;
    }
    static void recount() {
        store::recountUsedRows();
        store::recountOverlayRows();
    }
    // Record t holding a one-line text whose block stands at row r of the table.
    static text::TextLineRecord& textAt(std::vector<Row>& table, int32_t r, int16_t t, float rotation) {
        // The caller gets a reference into the global text records, so it sees the values the
        // command leaves there, not those set here.
        text::TextLineRecord& line = text::textLines[static_cast<size_t>(t)];
        line.text = "Ab";
        line.height = 10;
        line.widthPercent = 100;
        line.spacing = 2;
        line.rotation = rotation;
        line.origin = {100, 120};
        line.baseStart = {100, 120};
        line.baseEnd = {120, 120};
        line.topEnd = {120, 130};
        line.topEndSlanted = {120, 130};
        // The last row carries the record number t, which ties the block in the table to its text
        // record.
        putRows(table, r, {{-20, 5}, {100, 118}, {120, 118}, {120, 130}, {100, 130}, {float(t), float(t)}});
        return line;
    }
    // A polyline of the points at row r, with a figure box record before it when boxed.
    static int32_t figure(std::vector<Row>& table, int32_t r, std::vector<Row> points, bool boxed) {
        // The box record takes five rows, so a boxed figure's own marker stands at r + 5. The
        // return value is that marker's row: a figure laid at row 11 with a box returns 16, and
        // callers subtract 5 to get back to the box.
        if (boxed) {
            // The corners start beyond the points used here, so the first point replaces both;
            // this needs coordinates between 0 and 9000.
            Row lo{9000, 9000}, hi{0, 0};
            for (const Row& p : points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            // The last of these rows holds the number of points, which has to match the count in
            // the marker that follows.
            putRows(table, r, {{-30, 4}, lo, hi, {1, -1}, {1, float(points.size())}});
            r += 5;
        }
        putRows(table, r, {{-2, float(points.size())}});
        std::copy(points.begin(), points.end(), table.begin() + r + 1);
        return r;
    }
    static std::vector<Row> pointsAt(const std::vector<Row>& table, int32_t marker) {
        // The count comes from the marker's second value, and the points are returned as a copy
        // that later commands do not change.
        const auto n = static_cast<int32_t>(table[static_cast<size_t>(marker)].y);
        return {table.begin() + marker + 1, table.begin() + marker + 1 + n};
    }
    // The box record at r holds the smallest and largest corner of the points that follow it.
    static void expectBoxOfFigure(const std::vector<Row>& table, int32_t r, const std::string& what) {
        // Works only for a figure laid with a box, since it looks for the marker five rows after
        // r. The box is worked out from the points as they are now, so it also holds after a turn
        // has moved them.
        const std::vector<Row> pts = pointsAt(table, r + 5);
        float x1 = 9000, y1 = 9000, x2 = 0, y2 = 0;
        for (const Row& p : pts) {
            x1 = std::min(x1, p.x);
            y1 = std::min(y1, p.y);
            x2 = std::max(x2, p.x);
            y2 = std::max(y2, p.y);
        }
        EXPECT_FLOAT_EQ(table[static_cast<size_t>(r + 1)].x, x1) << what;
        EXPECT_FLOAT_EQ(table[static_cast<size_t>(r + 1)].y, y1) << what;
        EXPECT_FLOAT_EQ(table[static_cast<size_t>(r + 2)].x, x2) << what;
        EXPECT_FLOAT_EQ(table[static_cast<size_t>(r + 2)].y, y2) << what;
    }
    static void expectOutlineOfPlate(const std::string& what) {
        // Checks only the coordinates that depend on the plate's size: the far x in rows 3 and 4
        // and the far y in rows 4 and 5.
        EXPECT_FLOAT_EQ(store::rowAt(3).x, store::workAreaLength) << what;
        EXPECT_FLOAT_EQ(store::rowAt(4).x, store::workAreaLength) << what;
        EXPECT_FLOAT_EQ(store::rowAt(4).y, store::workAreaWidth) << what;
        EXPECT_FLOAT_EQ(store::rowAt(5).y, store::workAreaWidth) << what;
    }
};

TEST_F(WholeDrawing, AQuarterTurnMovesPointsPlateAndViewAsTheTurnSays) {
    // (x, y) -> (y, L - x + 1) clockwise, (W - y + 1, x) counter-clockwise.
    struct Case {
        int16_t direction;
        std::vector<Row> want;
        float length, width;
    };
    const float L = plateLength, W = plateWidth;
    // Clockwise, (399, 100) goes to (100, 400 - 399 + 1) = (100, 2); counter-clockwise it goes to
    // (300 - 100 + 1, 399) = (201, 399), written below as W - 99 and L - 1.
    const std::vector<Row> before = {{L - 1, 100}, {1, 200}, {150, 250}};
    const Case cases[] = {
        {1, {{100, 2}, {200, L}, {250, L - 149}}, W, L + 1},
        {2, {{W - 99, L - 1}, {W - 199, 1}, {W - 249, 150}}, W + 1, L},
    };
    for (const Case& c : cases) {
        restart();
        figure(store::drawingRows, 7, before, false);
        recount();
        // Selection and zoom begin at values the turn has to change; otherwise the checks on them
        // would pass without it doing anything.
        edit::selektet = 1;
        edit::aantalfiguren = 1;
        render::zoom = 7;
        const std::string what = "direction " + std::to_string(c.direction);
        edit::rotateDrawing90(c.direction);
        EXPECT_EQ(pointsAt(store::drawingRows, 7), c.want) << what;
        EXPECT_FLOAT_EQ(store::workAreaLength, c.length) << what;
        EXPECT_FLOAT_EQ(store::workAreaWidth, c.width) << what;
        expectOutlineOfPlate(what);
        EXPECT_EQ(edit::selektet, 0) << what;
        EXPECT_EQ(edit::aantalfiguren, 0) << what;
        // Fitting once more must give the same zoom, which shows that the turn had already fitted
        // the view to the new plate.
        const float fitted = render::zoom;
        render::zoomToFit();
        EXPECT_EQ(render::zoom, fitted) << what;
        EXPECT_EQ(render::redrawCanvasCalls, 1) << what;
        EXPECT_EQ(commands::commandbox.caption, "") << what;
    }
}

TEST_F(WholeDrawing, TurnsInARowShiftEveryPointAndKeepBoxRecordsInOrder) {
    struct Case {
        std::vector<int16_t> turns;
        float dx, dy, dLength, dWidth;
    };
    // Opposite turns do not cancel out. Clockwise takes (x, y) to (y, L - x + 1) on a plate W by L
    // + 1; turning back gives (L + 1 - (L - x + 1) + 1, y) = (x + 1, y) on a plate L + 2 by W. In
    // the other order the shift and the growth fall on y and the width.
    const Case cases[] = {
        {{1, 1, 1, 1}, 1, 1, 2, 2},
        {{1, 2}, 1, 0, 2, 0},
        {{2, 1}, 0, 1, 0, 2},
    };
    const std::vector<Row> plain = {{50, 60}, {80, 60}, {80, 90}}, boxed = {{150, 40}, {190, 70}, {170, 110}, {150, 40}},
                           overlay = {{200, 200}, {240, 210}}, overlayBoxed = {{30, 150}, {60, 180}, {45, 160}};
    for (const Case& c : cases) {
        restart();
        figure(store::drawingRows, 7, plain, false);
        // Row 11 comes directly after the marker and three points of the plain figure, so the
        // records stand without a gap.
        const int32_t boxedRow = figure(store::drawingRows, 11, boxed, true) - 5;
        figure(store::overlayRows, 1, overlay, false);
        const int32_t overlayBoxRow = figure(store::overlayRows, 4, overlayBoxed, true) - 5;
        recount();
        std::string what = "turns";
        for (int16_t d : c.turns) {
            what += " " + std::to_string(d);
            edit::rotateDrawing90(d);
            // The box is checked after each turn because its corners change roles: clockwise, the
            // largest x becomes the smallest y. A box whose corners were only turned, not put in
            // order again, would fail here.
            expectBoxOfFigure(store::drawingRows, boxedRow, what);
            expectBoxOfFigure(store::overlayRows, overlayBoxRow, what + " (overlay)");
            expectOutlineOfPlate(what);
        }
        auto shifted = [&](std::vector<Row> pts) {
            for (Row& p : pts) p = {p.x + c.dx, p.y + c.dy};
            return pts;
        };
        EXPECT_EQ(pointsAt(store::drawingRows, 7), shifted(plain)) << what;
        EXPECT_EQ(pointsAt(store::drawingRows, boxedRow + 5), shifted(boxed)) << what;
        EXPECT_EQ(pointsAt(store::overlayRows, 1), shifted(overlay)) << what;
        EXPECT_EQ(pointsAt(store::overlayRows, overlayBoxRow + 5), shifted(overlayBoxed)) << what;
        EXPECT_FLOAT_EQ(store::workAreaLength, plateLength + c.dLength) << what;
        EXPECT_FLOAT_EQ(store::workAreaWidth, plateWidth + c.dWidth) << what;
    }
}

// A drawing fitted tightly to its plate, with the standard margin, as an opened drawing is: four
// turns and two mirrors grow the plate only by the unit each turn and the three tenths each
// mirror adds to the turned or mirrored axis; the fit before each adds no margin again.
TEST_F(WholeDrawing, ATightlyFittedPlateGrowsOnlyByWhatEachTurnAndMirrorAdds) {
    store::workAreaMargin = 0.2f; // 2 units at a millimetre a unit
    figure(store::drawingRows, 7, {{10, 10}, {390, 10}, {390, 290}, {10, 290}, {10, 10}}, false);
    recount();
    store::recomputeWorkAreaSize();
    const float length = store::workAreaLength, width = store::workAreaWidth;
    // The figure is 380 long and the margin adds 2 at each end; the size comes out 0.1 below that
    // sum.
    ASSERT_FLOAT_EQ(length, 380 + 4 - 0.1f);
    // Each turn adds 1 to one side while the sides change places, so after four turns each side
    // has grown by 2 and is back on its own axis.
    for (int turn = 1; turn <= 4; ++turn) edit::rotateDrawing90(1);
    EXPECT_FLOAT_EQ(store::workAreaLength, length + 2);
    EXPECT_FLOAT_EQ(store::workAreaWidth, width + 2);
    edit::mirrorDrawing();
    edit::mirrorDrawing();
    // The two mirrors add 0.3 each to the length, 0.6 on top of the 2 from the turns; the width is
    // not touched by them.
    EXPECT_FLOAT_EQ(store::workAreaLength, length + 2.6f);
    EXPECT_FLOAT_EQ(store::workAreaWidth, width + 2);
}

TEST_F(WholeDrawing, ATurnTurnsTheTextsRotationWithinAHalfCircleAndAQuarter) {
    struct Case {
        bool overlay;
        float rotation;
        int16_t direction;
        float want;
    };
    // Clockwise takes 90 off and counter-clockwise adds 90, then a full circle brings large
    // results back: 200 + 90 = 290 becomes -70, and -250 - 90 = -340 becomes 20.
    const Case cases[] = {{false, 0, 1, -90}, {false, 0, 2, 90}, {false, 200, 2, -70}, {true, 0, 1, -90}, {true, -250, 1, 20}};
    for (const Case& c : cases) {
        restart();
        std::vector<Row>& table = c.overlay ? store::overlayRows : store::drawingRows;
        // The figure is laid for the overlay cases too, because a command on a drawing without
        // figures only beeps.
        figure(store::drawingRows, 7, {{50, 50}, {60, 60}}, false);
        const text::TextLineRecord& line = textAt(table, c.overlay ? 1 : 10, 1, c.rotation);
        recount();
        edit::rotateDrawing90(c.direction);
        const std::string what = (c.overlay ? "overlay, " : "") + std::to_string(c.rotation) + " turned " + std::to_string(c.direction);
        EXPECT_FLOAT_EQ(line.rotation, c.want) << what;
        // The origin turned with the drawing: (100, 120) clockwise to (120, L - 99).
        if (c.direction == 1) {
            EXPECT_EQ((Row{line.origin.x, line.origin.y}), (Row{120, plateLength - 99})) << what;
        }
        // The block's corners are the record's box, measured again.
        const int32_t b = c.overlay ? 1 : 10;
        EXPECT_EQ(table[static_cast<size_t>(b + 1)], (Row{line.x1, line.y2})) << what;
        EXPECT_EQ(table[static_cast<size_t>(b + 3)], (Row{line.x2, line.y1})) << what;
    }
}

TEST_F(WholeDrawing, MirroringTwiceShiftsByThreeTenthsAndRestoresOrderAndTextSigns) {
    const std::vector<Row> boxed = {{150, 40}, {190, 70}, {170, 110}, {150, 40}}, plain = {{50, 60}, {80, 60}, {80, 90}},
                           overlayBoxed = {{30, 150}, {60, 180}, {45, 160}};
    const int32_t boxedMarker = figure(store::drawingRows, 7, boxed, true);
    const int32_t plainMarker = figure(store::drawingRows, 17, plain, false);
    const text::TextLineRecord& line = textAt(store::drawingRows, 21, 1, 30);
    const int32_t overlayMarker = figure(store::overlayRows, 1, overlayBoxed, true);
    recount();
    const float L1 = plateLength + 0.3f;
    // Gives the expected points: x becomes length - x, so 150 goes to 400.3 - 150 = 250.3. The
    // order is reversed for figures with a box record and kept for those without, as the calls
    // below ask.
    auto mirrored = [](std::vector<Row> pts, float length, bool reversed) {
        for (Row& p : pts) p.x = length - p.x;
        if (reversed) std::reverse(pts.begin(), pts.end());
        return pts;
    };

    edit::mirrorDrawing();
    EXPECT_FLOAT_EQ(store::workAreaLength, L1);
    EXPECT_EQ(pointsAt(store::drawingRows, boxedMarker), mirrored(boxed, L1, true));
    EXPECT_EQ(pointsAt(store::drawingRows, plainMarker), mirrored(plain, L1, false));
    EXPECT_EQ(pointsAt(store::overlayRows, overlayMarker), mirrored(overlayBoxed, L1, true));
    expectBoxOfFigure(store::drawingRows, boxedMarker - 5, "drawing");
    expectBoxOfFigure(store::overlayRows, overlayMarker - 5, "overlay");
    EXPECT_EQ((Row{line.origin.x, line.origin.y}), (Row{L1 - 100, 120}));
    // Width, spacing and rotation only change sign, so a second mirror brings them back exactly.
    EXPECT_EQ(line.widthPercent, -100);
    EXPECT_EQ(line.spacing, -2);
    EXPECT_EQ(line.rotation, -30);
    EXPECT_EQ(store::rowAt(3).x, plateLength); // the outline is not rewritten

    // The second mirror works with the length already grown to 400.6: 400.6 - (400.3 - x) = x +
    // 0.3. Reversing twice restores the order of the points.
    edit::mirrorDrawing();
    auto shifted = [](std::vector<Row> pts) {
        for (Row& p : pts) p.x += 0.3f;
        return pts;
    };
    // x gets a tolerance because adding and subtracting tenths in floats is inexact; y takes no
    // part in a mirror and must match exactly.
    auto near = [](const std::vector<Row>& a, const std::vector<Row>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i].x - b[i].x) > 1e-4f || a[i].y != b[i].y) return false;
        return true;
    };
    EXPECT_FLOAT_EQ(store::workAreaLength, plateLength + 0.6f);
    EXPECT_TRUE(near(pointsAt(store::drawingRows, boxedMarker), shifted(boxed)));
    EXPECT_TRUE(near(pointsAt(store::drawingRows, plainMarker), shifted(plain)));
    EXPECT_TRUE(near(pointsAt(store::overlayRows, overlayMarker), shifted(overlayBoxed)));
    EXPECT_EQ(line.widthPercent, 100);
    EXPECT_EQ(line.spacing, 2);
    EXPECT_EQ(line.rotation, 30);
}

TEST_F(WholeDrawing, MirroringNearTheTablesCapacitiesReversesOverlayFiguresInPlace) {
    // The drawing fills its table to the end; the overlay's boxed figure has fewer free rows after
    // it than it has rows, and its used end lies within 200 rows of the table's end.
    store::overlayCapacity = 60;
    // The capacity is set before the tables are created from it, and the outline is laid again
    // because the tables are new.
    store::createRowTables();
    qmtest::layOutline(plateLength, plateWidth);
    std::vector<Row> tail, longFigure;
    for (int i = 0; i < 9; ++i) tail.push_back({10.0f + i, 20.0f + i});
    // With its box the figure fills rows 1 to 51 of the overlay: five box rows, the marker at 6
    // and 45 points. x differs at each point, so a wrong order would show.
    for (int i = 0; i < 45; ++i) longFigure.push_back({100.0f + i, 50.0f + (i % 7)});
    // The marker and nine points end exactly at row MAXPUNT.
    const int32_t tailMarker = figure(store::drawingRows, store::MAXPUNT - 9, tail, false);
    const int32_t overlayMarker = figure(store::overlayRows, 1, longFigure, true);
    store::MAXPOINTER = store::MAXPUNT - 1; // the recount scans down from there
    recount();
    // Guards the set-up: if the overlay ended further from its capacity, the rest would pass
    // without testing the tight case.
    ASSERT_GT(store::overlayEnd + 200, store::overlayCapacity);

    EXPECT_EQ(qmtest::errorNumberOf([] { edit::mirrorDrawing(); }), 0);
    const float L1 = plateLength + 0.3f;
    std::vector<Row> want = longFigure;
    for (Row& p : want) p.x = L1 - p.x;
    std::reverse(want.begin(), want.end());
    EXPECT_EQ(pointsAt(store::overlayRows, overlayMarker), want);
    EXPECT_EQ(store::overlayRows[static_cast<size_t>(overlayMarker - 1)].y, 45); // the length row
    std::vector<Row> tailWant = tail;
    for (Row& p : tailWant) p.x = L1 - p.x;
    // The tail has no box record, so its points are mirrored but keep their order.
    EXPECT_EQ(pointsAt(store::drawingRows, tailMarker), tailWant);
}

TEST_F(WholeDrawing, ABitmapRefusesEveryCommandAndAnEmptyDrawingOnlyBeeps) {
    const std::function<void()> commands[] = {[] { edit::rotateDrawing90(1); }, [] { edit::rotateDrawing90(2); },
                                              [] { edit::mirrorDrawing(); }};
    for (const auto& run : commands) {
        for (bool bitmap : {true, false}) {
            restart();
            if (bitmap) {
                // The bitmap case has a figure as well, so the refusal comes from the bitmap and
                // not from an empty drawing.
                render::bitmapPath = "logo.gif";
                figure(store::drawingRows, 7, {{50, 50}, {60, 60}}, false);
            }
            recount();
            // Copied after the recount and just before the command, so a difference can only come
            // from the command.
            const std::vector<Row> rows = store::drawingRows;
            run();
            EXPECT_EQ(store::drawingRows == rows, true);
            EXPECT_EQ(store::workAreaLength, plateLength);
            EXPECT_EQ(platform::beepCount, 1);
            // Both cases beep once, but only the bitmap shows a message. This is an ASSERT because
            // the code below reads element 0.
            ASSERT_EQ(platform::shownMessages.size(), bitmap ? 1u : 0u);
            if (bitmap) {
                EXPECT_EQ(platform::shownMessages[0].text, startup::languageText(719));
            }
            EXPECT_EQ(render::redrawCanvasCalls, 0);
        }
    }
}

} // namespace
