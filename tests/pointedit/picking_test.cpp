/*
 * Tests how a click is turned into a point of the drawing, either the nearest point of a line or
 * the nearest line end, and how the cursor is nudged and clamped. A test lays marker and point
 * rows from row 7 on, recounts the used rows, puts the click in pickX and pickY and calls the
 * pick, which leaves its choice in curRow, curPoint, curType and curCount. A slow single-pass
 * search written here serves as the yardstick for random drawings. The tool in editMode matters
 * too, because text boxes are treated differently by the select tool.
 */
#include "pointedit/picking.h"

#include "shared/inputstate.h"
#include "shared/windowsettings.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "render/arcgeometry.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/canvasinput.h"
#include "support/testenv.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using store::Row;

class Picking : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        asInsideACommand();
        qmtest::layOutline();
        render::zoom = 2;
        render::offX = 10;
        render::offY = 400;
    }
    // A click on drawing point (x, y) under the view.
    static void pickAt(float x, float y) {
        render::pickX = 2 * x + 10;
        render::pickY = 400 - 2 * y;
    }
    // A polyline, a text block, a line after it and a figure box record.
    static void layDrawing() {
        qmtest::putRows(7, {{-2, 3}, {10, 10}, {30, 10}, {50, 10},
                            {-20, 5}, {100, 100}, {200, 100}, {200, 150}, {100, 150}, {1, 1},
                            {-2, 2}, {120, 104}, {300, 300},
                            {-30, 4}, {60, 60}, {70, 70}, {1, 1}, {1, 1}});
        store::recountUsedRows();
    }
};

// What curType holds after a pick that found nothing. The markers laid in these tests are
// negative, so it can't be taken for one of them.
constexpr int16_t nothing = 27;

TEST_F(Picking, TheNearestPointUnderTheView) {
    struct Case {
        const char* what;
        int16_t tool;
        float x, y;       // the click in drawing units
        int32_t row;      // marker of the line picked
        int16_t point;
    };
    using commands::editSelect;
    const int16_t other = commands::editBox;
    // Distance is the difference across plus the difference up. At (180, 102) the box's bottom
    // side is 2 away and its right end nearer, hence corner 1. At (121, 103) that side is 3 away,
    // but the point (120, 104) only 1 + 1 = 2. At (60, 60) a row of the box record lies right on
    // the click, yet (50, 10), 60 away, is taken.
    const Case cases[] = {
        {"of two at equal distance the lower row", other, 20, 10, 7, 0},
        {"inside a text box above its bottom, nearer its right end", editSelect, 180, 102, 11, 1},
        {"inside it, a plain point nearer than the side", editSelect, 121, 103, 17, 0},
        {"another tool ignores the box", other, 180, 102, 17, 0},
        {"outside every box a corner is a plain point", editSelect, 205, 98, 11, 1},
        {"a box record is never picked", editSelect, 60, 60, 7, 2},
        {"nor the plate outline", other, 786, 563, 17, 1},
    };
    layDrawing();
    for (const Case& c : cases) {
        commands::editMode = c.tool;
        platform::beepCount = 0;
        pickAt(c.x, c.y);
        pointedit::pickNearestPoint(1);
        EXPECT_EQ(store::curRow, c.row) << c.what;
        EXPECT_EQ(store::curPoint, c.point) << c.what;
        EXPECT_EQ(store::curType, store::drawingRows[size_t(c.row)].x) << c.what;
        EXPECT_EQ(platform::beepCount, 0) << c.what;
    }
    // The picked line is loaded in canvas pixels.
    EXPECT_EQ(store::curCount, 1);
    EXPECT_FLOAT_EQ(store::segmentBuf[1].x, 610);
    EXPECT_FLOAT_EQ(store::segmentBuf[1].y, -200);
}

TEST_F(Picking, AnEmptyDrawingPicksNothingWithOneBeep) {
    store::recountUsedRows();
    pickAt(10, 10);
    pointedit::pickNearestPoint(1);
    EXPECT_EQ(store::curType, nothing);
    EXPECT_EQ(platform::beepCount, 1);
    pointedit::pickNearestLineEnd();
    EXPECT_EQ(store::curType, nothing);
    EXPECT_EQ(platform::beepCount, 2);
}

TEST_F(Picking, ModeZeroWaitsForTheReleaseModeOneDoesNot) {
    layDrawing();
    pickAt(10, 10);
    // The scripted release is at the pixel of (10, 10). Mode 1 returns with the release still
    // unread and the button still down; mode 0 takes it from the script and ends with mouseButton
    // 0. The script is cleared at the top because the mode 1 round leaves its release behind.
    for (int16_t mode : {1, 0}) {
        commands::mouseButton = 1;
        platform::inputScript.clear();
        qmtest::script({qmtest::releaseAt(30, 380)});
        pointedit::pickNearestPoint(mode);
        EXPECT_EQ(store::curRow, 7);
        EXPECT_EQ(platform::inputScript.empty(), mode == 0) << mode;
        EXPECT_EQ(commands::mouseButton, mode == 0 ? 0 : 1) << mode;
    }
}

// The same rules in one plain pass over every row: the coarse and fine scans must agree with it.
struct PlainPick {
    int32_t row = 0;
    int16_t point = 0;
};
// Walks the rows once, keeping in code the marker last seen, since a point row doesn't tell what
// figure it belongs to. Point rows must have x above 0: a row with x of 0 or less is read as a
// marker or a free row.
PlainPick plainNearest(float px, float py, bool selectTool) {
    const auto& rows = store::drawingRows;
    float best = 32000;
    int32_t c = 0;
    int16_t code = 0;
    for (int32_t r = 7; r <= store::MAXZOEK; ++r) {
        const Row p = rows[size_t(r)];
        if (p.x <= 0) {
            code = static_cast<int16_t>(std::lround(p.x));
            continue;
        }
        if (code == -30) {
            // Together with the loop's own step this passes the four rows that follow the record's
            // marker.
            r += 3;
            continue;
        }
        if (code == -20) {
            // code stays -20 here, so the block's remaining rows are passed over one at a time in
            // the same way.
            if (!selectTool) continue;
            const float l = p.x, b = p.y, rt = rows[size_t(r + 1)].x, t = rows[size_t(r + 2)].y;
            if (l < px && px < rt && b < py && py < t) {
                // Inside the box the distance counts to a side, not to a corner, and the side then
                // hands over its nearer corner. The four corners stand in rows r to r + 3 in the
                // order bottom left, bottom right, top right, top left.
                const bool nearerLeft = std::fabs(l - px) < std::fabs(rt - px);
                const bool nearerBottom = std::fabs(b - py) < std::fabs(t - py);
                const std::pair<float, int32_t> sides[] = {{std::fabs(b - py), nearerLeft ? r : r + 1},
                                                           {std::fabs(t - py), nearerLeft ? r + 3 : r + 2},
                                                           {std::fabs(l - px), nearerBottom ? r : r + 3},
                                                           {std::fabs(rt - px), nearerBottom ? r + 1 : r + 2}};
                for (auto [d, corner] : sides)
                    if (d < best) best = d, c = corner;
                // The whole block is done, its fifth row included, so its corners aren't measured
                // again as plain points.
                r += 4;
                continue;
            }
            // The click is outside this box, so this row and the rest of the block are measured as
            // plain points.
            code = 0;
        }
        const float d = std::fabs(p.x - px) + std::fabs(p.y - py);
        // Strictly less, so of two points at equal distance the one in the lower row stays chosen.
        if (d < best) best = d, c = r;
    }
    int32_t m = c;
    while (rows[size_t(m)].x > 0) --m;
    return {m, static_cast<int16_t>(c - m - 1)};
}

TEST_F(Picking, AgreesWithAPlainSearchOnRandomDrawings) {
    // The fixed seed gives the same drawings in every run. Coordinates start at 1 because an x of
    // 0 would make the row look free.
    std::mt19937 random(45);
    std::uniform_real_distribution<float> coord(1, 300);
    for (int drawing = 0; drawing < 20; ++drawing) {
        // A figure takes at most 9 rows (a marker, 7 points, a free row), so 30 of them need no
        // more than 270, and clearing up to row 2000 wipes out the previous drawing.
        store::clearRows(7, 2000);
        int32_t r = 7;
        for (int figure = 0; figure < 30; ++figure) {
            const int kind = int(random() % 5);
            if (kind == 0) { // a text block
                const float l = coord(random), b = coord(random);
                qmtest::putRows(r, {{-20, 5}, {l, b}, {l + 40, b}, {l + 40, b + 20}, {l, b + 20}, {1, 1}});
                r += 6;
            } else if (kind == 1) { // a figure box record
                qmtest::putRows(r, {{-30, 4}, {coord(random), coord(random)}, {coord(random), coord(random)}, {1, 2}, {3, 4}});
                r += 5;
            } else {
                const int n = 2 + int(random() % 6);
                store::drawingRows[size_t(r)] = Row{-2, float(n)};
                for (int i = 1; i <= n; ++i) store::drawingRows[size_t(r + i)] = Row{coord(random), coord(random)};
                r += n + 1 + int(random() % 2); // now and then a free row between
            }
        }
        store::recountUsedRows();
        for (int click = 0; click < 30; ++click) {
            const bool select = random() % 2 == 0;
            commands::editMode = select ? commands::editSelect : commands::editBox;
            const float x = coord(random), y = coord(random);
            pickAt(x, y);
            pointedit::pickNearestPoint(1);
            // The click is worked back from pickX and pickY instead of taken from x and y, so both
            // searches start from the same rounded floats and can't differ on a close call.
            const PlainPick want = plainNearest((render::pickX - 10) / 2, (400 - render::pickY) / 2, select);
            ASSERT_EQ(store::curRow, want.row) << drawing << " " << x << "," << y << " " << select;
            ASSERT_EQ(store::curPoint, want.point) << drawing << " " << x << "," << y << " " << select;
        }
    }
}

TEST_F(Picking, TheLineEndPickNeverTakesAnInnerPointAndStopsAtTheFirstNearEnd) {
    // Line 7's inner point lies on the click; line 11's first point lies 0.0005 away, and line 14
    // has an end exactly on it in a later row.
    qmtest::putRows(7, {{-2, 3}, {0, 50}, {40, 40}, {80, 50}, {-2, 2}, {40.0005f, 40}, {10, 90}, {-2, 2}, {40, 40}, {5, 5}});
    store::recountUsedRows();
    pickAt(40, 40);
    pointedit::pickNearestLineEnd();
    EXPECT_EQ(store::curRow, 11);
    EXPECT_EQ(store::curPoint, 0);
    store::drawingRows[12] = Row{70, 70};
    pointedit::pickNearestLineEnd();
    EXPECT_EQ(store::curRow, 14);
    EXPECT_EQ(store::curPoint, 0);
    pickAt(79, 49); // line 7's last point: its index is the line's count
    pointedit::pickNearestLineEnd();
    EXPECT_EQ(store::curRow, 7);
    EXPECT_EQ(store::curPoint, 2);
    EXPECT_EQ(store::curCount, 2);
}

// A click exactly on a point picks that point, whatever lies near it in the drawing and however
// far apart the two stand in the rows: a near point first and the exact one more than ten rows
// later (beyond the rows the refining pass looks at around the first pass's choice), the other
// way round, with free rows, a figure box record and a long line between them.
TEST_F(Picking, APointAtDistanceZeroWinsOverEveryOther) {
    struct Case {
        const char* what;
        std::vector<Row> rows; // from row 7
        float x, y;            // the click, exactly on a point
        int32_t row;           // marker of its line
        int16_t point, end;    // the point, and the line end pickNearestLineEnd takes
    };
    // 31 rows placed around (400, 400), far from the clicks, which serve only to put distance
    // between the other figures in the table.
    std::vector<Row> longLine{{-2, 30}};
    for (int i = 0; i < 30; ++i) longLine.push_back({float(400 + i), 400});
    const auto join = [](std::initializer_list<std::vector<Row>> parts) {
        std::vector<Row> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<Row> near{{-2, 3}, {100.3f, 100.2f}, {160, 140}, {101, 100.4f}};
    const std::vector<Row> box{{-2, 5}, {100, 100}, {140, 100}, {140, 130}, {100, 130}, {100, 100}};
    const std::vector<Row> gap{{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    const std::vector<Row> record{{-30, 4}, {100, 100}, {140, 130}, {1, -1}, {1, 5}};
    const Case cases[] = {
        {"the near point first, the exact one 40 rows on", join({near, longLine, gap, box}), 100, 100, 46, 0, 0},
        {"the exact one first", join({box, longLine, near}), 100, 100, 7, 0, 0},
        {"a box record before the exact one", join({near, longLine, record, box}), 140, 130, 47, 2, 0},
        {"the exact one inside a line, a near end 11 rows on", join({box, longLine, near}), 140, 100, 7, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store::clearRows(7, 400);
        std::copy(c.rows.begin(), c.rows.end(), store::drawingRows.begin() + 7);
        store::recountUsedRows();
        commands::editMode = commands::editPoints;
        pickAt(c.x, c.y);
        pointedit::pickNearestPoint(1);
        EXPECT_EQ(store::curRow, c.row);
        EXPECT_EQ(store::curPoint, c.point);
        if (c.point == 0 || c.point == store::markerCount(store::drawingRows[size_t(c.row)])) {
            pointedit::pickNearestLineEnd();
            EXPECT_EQ(store::curRow, c.row);
            EXPECT_EQ(store::curPoint, c.end);
        }
    }
}

TEST_F(Picking, KeysNudgeTheCursorAndPositionsAreClampedInsideTheCanvas) {
    struct Case {
        int16_t key;
        int dx, dy;
        int16_t result;
    };
    // A negative code is the key with Shift and moves 10 pixels, where the plain key moves 1. A
    // move sets the result to 10, any other key leaves it at 3, and lastKeyCode is used up in both
    // cases.
    const Case cases[] = {
        {-39, 10, 0, 10}, // Shift+Right
        {36, -1, -1, 10}, // Home
        {33, 1, -1, 10}, {34, 1, 1, 10}, {35, -1, 1, 10}, {-37, -10, 0, 10}, {38, 0, -1, 10}, {40, 0, 1, 10},
        {65, 0, 0, 3}, // another key moves nothing
    };
    for (const Case& c : cases) {
        commands::mouseX = 100;
        commands::mouseY = 100;
        commands::lastKeyCode = c.key;
        int16_t result = 3;
        pointedit::moveCursorByKey(result);
        EXPECT_EQ(commands::mouseX, 100 + c.dx) << c.key;
        EXPECT_EQ(commands::mouseY, 100 + c.dy) << c.key;
        EXPECT_EQ(result, c.result) << c.key;
        EXPECT_EQ(commands::lastKeyCode, 0) << c.key;
    }
    render::canvasWidth = 640;
    render::canvasHeight = 480;
    // The cursor is kept 2 pixels inside each edge, so on a 640 by 480 canvas x ends within 2 to
    // 638 and y within 2 to 478. Places already on those limits stay put.
    const float positions[][4] = {{-5, 1.5f, 2, 2}, {700, 479, 638, 478}, {320, 240, 320, 240}, {2, 478, 2, 478}};
    for (const auto& p : positions) {
        float x = p[0], y = p[1];
        pointedit::clampToBox(x, y);
        EXPECT_EQ(x, p[2]);
        EXPECT_EQ(y, p[3]);
    }
}

} // namespace
