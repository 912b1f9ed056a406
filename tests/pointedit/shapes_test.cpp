// Writing the drawing tools' shapes and lines into the drawing: the geometry of each shape under
// a view that is not the identity, its undo state and counters, the new-line tool's lines
// behind, in front of and joined to other lines, and the refusals that write nothing.
#include "pointedit/shapes.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "pointedit/figurechaining.h"
#include "render/arcgeometry.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "support/testenv.h"
#include "store/rowhelpers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using store::Row;
using Rows = std::vector<Row>;

struct Segment {
    int16_t code;
    Rows points; // canvas pixels
};

class CreateShape : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        asInsideACommand();
        store::newDrawing(0);
        platform::tekening.reset(640, 480);
        render::canvasWidth = 640;
        render::canvasHeight = 480;
        platform::fixClock({2026, 12, 14, 10, 0, 1}); // 36,001 seconds
        commands::editmenuItem.resize(14);
        commands::editmenuItem[10].caption = "New Bezier ellipse ";
        commands::editmenuItem[11].caption = "New circle or ellipse   C";
        commands::editmenuItem[12].caption = "New box                 B";
        startup::languageTexts[123] = "Click near a point";
    }
    // A new drawing under a view that is not the identity: drawing x = (px - 10) / 2,
    // y = (500 - py) / 2.
    static void useView() {
        store::newDrawing(0);
        render::zoom = 2;
        render::offX = 10;
        render::offY = 500;
    }
    static Row toDrawing(Row p) {
        render::screenToWorld(p.x, p.y);
        return p;
    }
    // The segments written from row `first` on, compared point by point in drawing units.
    static void expectSegments(int32_t first, const std::vector<Segment>& want, const std::string& what) {
        int32_t r = first;
        for (const Segment& s : want) {
            const Row marker = store::drawingRows[static_cast<size_t>(r)];
            EXPECT_EQ(marker.x, s.code) << what << " row " << r;
            EXPECT_EQ(marker.y, static_cast<float>(s.points.size())) << what << " row " << r;
            for (const Row& p : s.points) {
                ++r;
                const Row got = store::drawingRows[static_cast<size_t>(r)], w = toDrawing(p);
                EXPECT_NEAR(got.x, w.x, 1e-3) << what << " row " << r;
                EXPECT_NEAR(got.y, w.y, 1e-3) << what << " row " << r;
            }
            ++r;
        }
    }
    // Twice the signed area of the polygon of every point of the segments from `first`, in
    // drawing units (y up): positive runs counter-clockwise as the screen shows it.
    static double signedArea(int32_t first, int32_t last) {
        Rows pts;
        for (int32_t r = first; r <= last; ++r)
            if (!store::isMarker(store::drawingRows[static_cast<size_t>(r)])) pts.push_back(store::drawingRows[static_cast<size_t>(r)]);
        double a = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Row& p = pts[i];
            const Row& q = pts[(i + 1) % pts.size()];
            a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        return a;
    }
    // A line of the new-line tool in segmentBuf (canvas pixels).
    static void bufferLine(int16_t code, const Rows& points) {
        store::curType = code;
        store::curCount = static_cast<int16_t>(points.size() - 1);
        for (size_t i = 0; i < points.size(); ++i)
            store::segmentBuf[static_cast<int>(i)] = points[i];
    }
    static bool labelShown(const std::string& text) {
        for (const std::string& t : commands::commandTexts)
            if (t == text) return true;
        return false;
    }
};

Row bezierMidpoint(Row p0, Row p1, Row p3, Row p4) {
    return {(p0.x + 3 * p1.x + 3 * p3.x + p4.x) / 8, (p0.y + 3 * p1.y + 3 * p3.y + p4.y) / 8};
}

Segment quarter(Row p0, Row p1, Row p3, Row p4) {
    return {-3, {p0, p1, bezierMidpoint(p0, p1, p3, p4), p3, p4}};
}

TEST_F(CreateShape, EachShapeIsWrittenFromItsCornersCounterClockwise) {
    useView();
    // 100 x 60 Bezier ellipse: handles 0.553 of the half axes, 27.65 and 16.59 pixels.
    const float hx = 27.65f, hy = 16.59f;
    struct Case {
        const char* what;
        int16_t mode;
        Row a, b;
        std::vector<Segment> want;
    } cases[] = {
        {"box", 1, {100, 50}, {40, 150}, {{-2, {{40, 150}, {100, 150}, {100, 50}, {40, 50}, {40, 150}}}}},
        {"circle 80 x 80", 2, {120, 70}, {40, 150}, {{-3, {{80, 150}, {80, 70}, {80, 150}}}}},
        {"ellipse 100 x 60",
         2,
         {40, 150},
         {140, 90},
         {{-3, {{90, 150}, {120, 120}, {140, 120}, {90, 90}}}, {-3, {{90, 90}, {60, 120}, {40, 120}, {90, 150}}}}},
        {"ellipse 60 x 100",
         2,
         {100, 50},
         {40, 150},
         {{-3, {{40, 100}, {70, 130}, {70, 150}, {100, 100}}}, {-3, {{100, 100}, {70, 70}, {70, 50}, {40, 100}}}}},
        {"Bezier ellipse 100 x 60",
         4,
         {140, 150},
         {40, 90},
         {quarter({90, 90}, {90 - hx, 90}, {40, 120 - hy}, {40, 120}),
          quarter({40, 120}, {40, 120 + hy}, {90 - hx, 150}, {90, 150}),
          quarter({90, 150}, {90 + hx, 150}, {140, 120 + hy}, {140, 120}),
          quarter({140, 120}, {140, 120 - hy}, {90 + hx, 90}, {90, 90})}},
    };
    for (const Case& c : cases) {
        useView();
        const int32_t start = store::MAXPOINTER;
        ASSERT_TRUE(pointedit::createShape(c.mode, c.a.x, c.a.y, c.b.x, c.b.y)) << c.what;
        expectSegments(start, c.want, c.what);
        int32_t rows = 0;
        for (const Segment& s : c.want)
            rows += static_cast<int32_t>(s.points.size()) + 1;
        if (c.want.front().points.size() != 3) {
            EXPECT_GT(signedArea(start, start + rows - 1), 0) << c.what;
        }
    }
}

TEST_F(CreateShape, ATwoPointLineOfAnyCodeIsWrittenAsAPolyline) {
    useView();
    bufferLine(-1, {{30, 40}, {70, 80}});
    ASSERT_TRUE(pointedit::createShape(10, 0, 0, 0, 0));
    expectSegments(11, {{-2, {{30, 40}, {70, 80}}}}, "line");
}

TEST_F(CreateShape, AShapeIsOneUndoStepCountedSelectedAndDrawnAlone) {
    useView();
    // Another figure stands in the drawing already.
    qmtest::putRows(7, {{-2, 2}, {50, 50}, {60, 60}});
    store::recountUsedRows();
    struct Case {
        int16_t mode;
        float x2;              // the second corner's x; the first is (100, 150), y2 60
        int32_t rows;          // rows the shape takes
        int32_t lastPart;      // its last segment's marker, from the first row
        std::string caption;
        int32_t polylines, arcs, beziers; // segments the renderer was handed
    } cases[] = {
        {1, 200, 6, 0, "New box", 1, 0, 0},
        {2, 190, 4, 0, "New circle or ellipse", 0, 1, 0},
        {3, 190, 10, 5, "New circle or ellipse", 0, 2, 0},
        {4, 200, 24, 18, "New Bezier ellipse", 0, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        store::recountUsedRows();
        const int32_t start = store::MAXPOINTER, before = store::MAXPOINTER;
        const std::vector<Row> rowsBefore(store::drawingRows.begin(), store::drawingRows.begin() + start + 40);
        render::resetSegmentRenderer();
        ASSERT_TRUE(pointedit::createShape(c.mode, 100, 150, c.x2, 60));
        EXPECT_EQ(store::undoCaption, c.caption);
        EXPECT_EQ(store::undoDetail, " 0  36001 44");
        const auto last = static_cast<float>(start + c.lastPart);
        EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{last, last}));
        EXPECT_EQ(pointedit::lastLineRow, start + c.lastPart);
        EXPECT_EQ(store::curRow, start + c.lastPart);
        EXPECT_EQ(store::MAXPOINTER, start + c.rows - 1 + 5);
        EXPECT_EQ(store::MAXZOEK, store::MAXPOINTER + 150);
        EXPECT_EQ(render::segmentDispatchCounts.polylines, c.polylines);
        EXPECT_EQ(render::segmentDispatchCounts.arcs, c.arcs);
        EXPECT_EQ(render::segmentDispatchCounts.beziers, c.beziers);
        // One undo takes the whole shape away.
        store::undo();
        EXPECT_EQ(store::MAXPOINTER, before);
        EXPECT_TRUE(std::equal(rowsBefore.begin(), rowsBefore.end(), store::drawingRows.begin()));
    }
}

TEST_F(CreateShape, AShapeBelowTheDrawingsEdgeShiftsTheDrawingAndRedrawsTheCanvas) {
    // Under the identity view a box reaching below y = 1 moves the whole drawing up: the canvas
    // is redrawn whole, the figure already there included.
    render::zoom = 1;
    render::offX = 0;
    render::offY = 480;
    qmtest::putRows(7, {{-2, 2}, {50, 50}, {60, 60}});
    store::recountUsedRows();
    render::resetSegmentRenderer();
    ASSERT_TRUE(pointedit::createShape(1, 100, 479.5f, 200, 400));
    EXPECT_GE(render::segmentDispatchCounts.polylines, 2);
    EXPECT_GT(store::drawingRows[15].y, 1.0f);
}

TEST_F(CreateShape, AShapeThatDoesNotFitIsRefusedWholeWithTheCapacityWarning) {
    // The drawing's rows end at 587, so a shape starts at 592 and may reach the append limit,
    // MAXPUNT - 400 = 600: a box (6 rows) fits; an ellipse (10) would have had its first arc
    // written and a Bezier ellipse (24) its first quarter.
    struct Case {
        int16_t mode;
        bool fits;
    } cases[] = {{1, true}, {3, false}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        useView();
        store::MAXPUNT = 1000;
        qmtest::putRows(585, {{-2, 2}, {50, 50}, {60, 60}});
        store::MAXPOINTER = 590;
        store::recountUsedRows();
        const int32_t end = store::MAXPOINTER;
        const int16_t undoSlot = store::undoSlot;
        platform::beepCount = 0;
        EXPECT_EQ(pointedit::createShape(c.mode, 100, 150, 200, 60), c.fits);
        if (c.fits) continue;
        for (int32_t r = end; r <= 1000; ++r)
            ASSERT_TRUE(qmtest::sameRow(store::drawingRows[static_cast<size_t>(r)], {})) << "row " << r;
        EXPECT_EQ(store::MAXPOINTER, end);
        EXPECT_EQ(store::undoSlot, undoSlot);
        EXPECT_GT(platform::beepCount, 0);
    }
}

TEST_F(CreateShape, AModeNoToolUsesIsRefused) {
    bufferLine(-2, {{30, 40}, {70, 80}});
    for (int16_t mode : {int16_t{0}, int16_t{5}, int16_t{9}, int16_t{11}, int16_t{103}}) {
        pointedit::joinLineRow = 7;
        EXPECT_FALSE(pointedit::createShape(mode, 100, 150, 200, 60)) << mode;
        EXPECT_EQ(store::drawingRows[11].x, 0) << mode;
        EXPECT_EQ(store::undoSlot, -1) << mode;
        EXPECT_EQ(pointedit::joinLineRow, 0) << mode;
    }
}

// ---- The new-line tool's lines (identity view but for the canvas's y: pixel = (x, 400 - y))

class NewLineRows : public CreateShape {
  protected:
    void SetUp() override {
        CreateShape::SetUp();
        fresh();
    }
    static void fresh() {
        store::newDrawing(0);
        render::zoom = 1;
        render::offX = 0;
        render::offY = 400;
    }
    static void lineInDrawingUnits(int16_t code, const Rows& points) {
        Rows pixels;
        for (Row p : points)
            pixels.push_back({p.x, 400 - p.y});
        bufferLine(code, pixels);
    }
    static void expectRows(int32_t first, const Rows& want, const std::string& what) {
        for (size_t i = 0; i < want.size(); ++i) {
            const Row got = store::drawingRows[first + i];
            EXPECT_TRUE(qmtest::sameRow(got, want[i]))
                << what << " row " << first + i << ": (" << got.x << ", " << got.y << ") expected (" << want[i].x
                << ", " << want[i].y << ")";
        }
    }
};

TEST_F(NewLineRows, ALineBehindOrInFrontOfAnotherSharesItsEndAndTheLabelShowsItsRow) {
    struct Case {
        const char* what;
        int16_t mode;
        Rows line;    // drawing units; its touching end 0.0005 off in x and y
        Rows want;    // rows 7 on afterwards
        int32_t lastLine;
    } cases[] = {
        {"behind", 101, {{50.0005f, 10.0005f}, {50, 60}},
         {{-2, 2}, {10, 10}, {50, 10}, {-2, 2}, {50, 10}, {50, 60}, {-2, 2}, {200, 200}, {300, 200}}, 10},
        {"in front", 102, {{10, 60}, {10.0005f, 10.0005f}},
         {{-2, 2}, {10, 60}, {10, 10}, {-2, 2}, {10, 10}, {50, 10}, {-2, 2}, {200, 200}, {300, 200}}, 7},
    };
    for (const Case& c : cases) {
        fresh();
        // The line the tool continues, and another figure after it.
        qmtest::putRows(7, {{-2, 2}, {10, 10}, {50, 10}, {-2, 2}, {200, 200}, {300, 200}});
        store::recountUsedRows();
        pointedit::lastLineRow = 7;
        lineInDrawingUnits(-2, c.line);
        ASSERT_TRUE(pointedit::createShape(c.mode, 0, 0, 0, 0)) << c.what;
        expectRows(7, c.want, c.what);
        EXPECT_EQ(pointedit::lastLineRow, c.lastLine) << c.what;
        EXPECT_TRUE(labelShown("Click near a point" + std::string(6, ' ') + std::to_string(c.mode == 101 ? 10 : 7)))
            << c.what;
        EXPECT_EQ(pointedit::joinLineRow, 0) << c.what;
    }
}

// The 2-point lines in rows 7..15 as (first point, last point), in row order.
std::vector<std::pair<Row, Row>> linesFrom7() {
    std::vector<std::pair<Row, Row>> lines;
    for (int32_t r = 7; r <= 15; r += 3) {
        EXPECT_TRUE(qmtest::sameRow(store::drawingRows[r], {-2, 2})) << "row " << r;
        lines.emplace_back(store::drawingRows[r + 1], store::drawingRows[r + 2]);
    }
    return lines;
}

TEST_F(NewLineRows, AReversedLineBetweenTwoLinesMeetsBothAndTheFigureIsRelinked) {
    // The tool drew from the end of A (rows 7..9) to the end of B (10..12) and reversed the line,
    // so it goes behind B and its last point meets A's last point.
    struct Case {
        const char* what;
        float offX;     // the new line's first point's distance in x from B's end
        int chainLinks; // adjacent lines in the rows whose shared end is exactly equal
    } cases[] = {
        {"touching", 0.0007f, 2},
        // That pair is left as it is; the line is still written and joined to A.
        {"0.002 apart", 0.002f, 1},
    };
    for (const Case& c : cases) {
        fresh();
        qmtest::putRows(7, {{-2, 2}, {10, 10}, {50, 10}, {-2, 2}, {100, 50}, {100, 10}});
        store::recountUsedRows();
        pointedit::joinLineRow = 7;
        pointedit::lastLineRow = 10;
        lineInDrawingUnits(-2, {{100 + c.offX, 10}, {50.0004f, 10}});
        commands::commandTexts.clear();
        ASSERT_TRUE(pointedit::createShape(1101, 0, 0, 0, 0)) << c.what;
        EXPECT_TRUE(labelShown("Click near a point" + std::string(6, ' ') + "13")) << c.what;
        EXPECT_EQ(pointedit::joinLineRow, 0) << c.what;
        // Re-linked: the lines stand in chain order, each starting exactly where the one before
        // it ends (before the chaining A, B and the new line followed each other unlinked).
        const auto lines = linesFrom7();
        int links = 0;
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (qmtest::sameRow(lines[i].second, lines[i + 1].first)) ++links;
        EXPECT_EQ(links, c.chainLinks) << c.what;
        bool apart = false;
        for (const auto& [first, last] : lines)
            apart = apart || first.x == 100 + c.offX || last.x == 100 + c.offX;
        EXPECT_EQ(apart, c.chainLinks == 1) << c.what;
    }
}

TEST_F(NewLineRows, AnArcGetsItsPoint1OnTheMidpointTheRendererDrawsAndABezierStaysAsItIs) {
    const Rows arc3 = {{100, 300}, {110, 260}, {200, 300}};
    const Rows arc4 = {{100, 300}, {120, 250}, {150, 240}, {200, 300}};
    const Rows bezier = {{100, 300}, {120, 250}, {150, 240}, {180, 250}, {200, 300}};
    for (const Rows& line : {arc3, arc4, bezier}) {
        fresh();
        // What the renderer leaves in pickX, pickY for this arc.
        bufferLine(-3, line);
        int16_t code = -103;
        render::drawBufferedSegment(code);
        const Row drawnMiddle{render::pickX, render::pickY};
        bufferLine(-3, line);
        ASSERT_TRUE(pointedit::createShape(10, 0, 0, 0, 0));
        Rows want = line;
        if (line.size() < 5) {
            // Point 1 was not already the middle, so the test tells.
            EXPECT_GT(std::fabs(drawnMiddle.x - line[1].x) + std::fabs(drawnMiddle.y - line[1].y), 1);
            want[1] = drawnMiddle;
        }
        for (size_t i = 0; i < want.size(); ++i) {
            const Row got = store::drawingRows[12 + i];
            EXPECT_NEAR(got.x, want[i].x, 1e-3) << line.size() << " points, point " << i;
            EXPECT_NEAR(got.y, 400 - want[i].y, 1e-3) << line.size() << " points, point " << i;
        }
    }
}

TEST_F(NewLineRows, ALineWhoseGapCannotBeOpenedIsRefusedAndNoRowIsWritten) {
    // The line to continue at 7, then lines packed up to the capacity: the gap behind it
    // cannot be opened, and the new line must not land on the rows after it.
    store::MAXPUNT = 1000;
    qmtest::putRows(7, {{-2, 2}, {10, 10}, {50, 10}});
    for (int32_t r = 10; r + 2 < store::MAXPUNT; r += 3)
        qmtest::putRows(r, {{-2, 2}, {20, 20}, {30, 30}});
    store::MAXPOINTER = store::MAXPUNT - 1;
    store::recountUsedRows();
    const std::vector<Row> before(store::drawingRows.begin(), store::drawingRows.begin() + 1001);
    pointedit::lastLineRow = 7;
    pointedit::joinLineRow = 7;
    lineInDrawingUnits(-2, {{50, 10}, {50, 60}});
    platform::beepCount = 0;
    EXPECT_FALSE(pointedit::createShape(1101, 0, 0, 0, 0));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), store::drawingRows.begin()));
    EXPECT_EQ(pointedit::lastLineRow, 7);
    EXPECT_EQ(pointedit::joinLineRow, 0);
    EXPECT_GE(platform::beepCount, 1);
}

} // namespace
