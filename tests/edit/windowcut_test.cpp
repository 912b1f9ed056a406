// The window cut over small drawings: straight lines split exactly at the window's edges, what
// lies inside deleted with its figure box record, text blocks kept, the capacity refusals, the
// line without a marker, and the command as the user runs it: Esc, one undo state, the label.
#include "edit/windowcut.h"

#include "shared/messages.h"
#include "render/rubberband.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/runtimeerror.h"
#include "render/plotmoves.h"
#include "render/pathwalker.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/extents.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "support/canvasinput.h"
#include "support/testenv.h"

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using store::Row;
using Rows = std::vector<Row>;

// Tests the window cut by writing records from row 7 on, cutting them along a window and reading
// the table back as lists of codes and points. putLines writes the records, cut runs the split and
// then the deletion, and lines reads back what is left; flattened supplies the path walker's
// points against which cut curves are checked. Some tests call the split alone, and others run the
// whole command from a script of mouse and key events. The row table, window rectangle and view
// are global: SetUp gives them known values, and the loops over cases call newDrawing before each
// case.
struct Line {
    int16_t code;
    Rows points;
    bool operator==(const Line&) const = default;
};

// Used only for failure messages, where it shows the records that were really found.
std::string text(const std::vector<Line>& lines) {
    std::string s;
    for (const Line& l : lines) {
        s += std::to_string(l.code) + ":";
        for (const Row& p : l.points)
            s += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        s += "\n";
    }
    return s;
}

class WindowCut : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        asInsideACommand();
        store::newDrawing(0);
        platform::tekening.reset(640, 480);
        render::canvasWidth = 640;
        render::canvasHeight = 480;
        // At this zoom and offset a drawing unit is one pixel and y runs upward from the canvas
        // bottom, so drawing y 130 is at pixel 350.
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        render::viewMode = 0;
        // Known strings stand in for the language texts, so the tests can recognise a caption or
        // message by its number.
        for (int t : {250, 342, 343, 494})
            startup::languageTexts[t] = "text " + std::to_string(t);
        startup::pointLimitPauseTenths = 0;
    }
    // Lines one after another from row 7 on.
    static void putLines(const std::vector<Line>& lines) {
        // Writes from the first figure row without clearing what was there, so a caller with an
        // older drawing runs newDrawing first. The recount at the end is needed because the rows
        // are set directly.
        int32_t r = store::firstFigureRow;
        for (const Line& l : lines) {
            store::drawingRows[r++] = {static_cast<float>(l.code), static_cast<float>(l.points.size())};
            for (const Row& p : l.points)
                store::drawingRows[r++] = p;
        }
        store::recountUsedRows();
    }
    // Every record from row 7 on, free rows passed over.
    static std::vector<Line> lines() {
        std::vector<Line> got;
        // The loop has no step of its own: a free row moves it on by one, a record by its point
        // count plus one. A stray point row is reported as a failure and reading goes on after it.
        for (int32_t r = store::firstFigureRow; r <= store::MAXPOINTER;) {
            const Row m = store::drawingRows[r];
            if (!store::isMarker(m)) {
                EXPECT_EQ(m.x, 0.0f) << "a point row outside any record at " << r;
                ++r;
                continue;
            }
            Line l{store::markerCode(m), {}};
            for (int32_t i = 1; i <= static_cast<int32_t>(m.y); ++i)
                l.points.push_back(store::drawingRows[r + i]);
            got.push_back(l);
            r += static_cast<int32_t>(m.y) + 1;
        }
        return got;
    }
    // The path walker's points of the record at marker, in drawing units.
    static Rows flattened(int32_t marker) {
        // Uses the last 2000 rows of the table as scratch space, so the drawing itself must end
        // before them.
        const int32_t at = store::MAXPUNT - 2000;
        // Captured points are stored from this row on, and captureCount moves past them; the
        // difference gives the points of this record.
        store::captureCount = at;
        plot::captureMode = 3;
        plot::plottingActive = 1;
        // The identity view makes the walker deliver drawing units instead of pixels, and it is
        // restored before the flags are put back.
        const render::SavedView view = render::setIdentityView();
        store::curRow = marker;
        store::loadCurrentSegment();
        int16_t colour = 20;
        render::traceSegment(colour);
        render::restoreView(view);
        plot::captureMode = 0;
        plot::plottingActive = 0;
        Rows points(store::drawingRows.begin() + at, store::drawingRows.begin() + store::captureCount);
        // The scratch rows are zeroed after the copy is made; left filled, they would make
        // scratchClear fail after the cut.
        std::fill(store::drawingRows.begin() + at, store::drawingRows.begin() + store::captureCount, Row{});
        return points;
    }
    static bool among(const Row& p, const Rows& points) {
        return std::any_of(points.begin(), points.end(), [&](const Row& q) { return p == q; });
    }
    // True when no row beyond the used end holds anything and the three flags of a running capture
    // or cut are back at 0.
    static bool scratchClear() {
        return std::all_of(store::drawingRows.begin() + store::MAXPOINTER + 1, store::drawingRows.end(),
                           [](const Row& r) { return r.x == 0 && r.y == 0; }) &&
               plot::captureMode == 0 && plot::plottingActive == 0 && edit::windowCutNested == 0;
    }
    // Cuts and deletes along the window left..right, bottom..top in drawing units.
    static edit::CutOutcome cut(float left, float bottom, float right, float top) {
        // The rectangle takes the edges as left, top, right, bottom, while this helper's
        // parameters go left, bottom, right, top.
        commands::windowRect = {left, top, right, bottom};
        const edit::CutOutcome outcome = edit::cutDrawingAtWindow();
        // The deletion runs whatever the split returned, so a split that ran out of rows is
        // followed by one too.
        edit::deleteSegmentsInsideWindow();
        return outcome;
    }
};

TEST_F(WindowCut, StraightLinesSplitExactlyAtTheEdgesAndLoseWhatIsInside) {
    struct Case {
        const char* what;
        Rows line;
        // The records left after the deletion, in table order; empty when the line goes
        // altogether. In the first case the segment (5, 16) to (25, 14) falls 0.1 a unit, so it
        // meets x 10 at y 15.5 and x 20 at y 14.5. In the sixth, (14, 30) to (17, 0) meets y 20 at
        // x 15 and y 10 at x 16.
        std::vector<Line> want;
    };
    // The window is x 10..20, y 10..20.
    const std::vector<Case> cases = {
        {"in through the left edge, out through the right",
         {{0, 15}, {5, 16}, {25, 14}, {30, 15}},
         {{-2, {{0, 15}, {5, 16}, {10, 15.5f}}}, {-2, {{20, 14.5f}, {25, 14}, {30, 15}}}}},
        {"a vertex on the top edge",
         {{5, 25}, {15, 20}, {25, 25}},
         {{-2, {{5, 25}, {15, 20}}}, {-2, {{15, 20}, {25, 25}}}}},
        {"starting on the top edge", {{15, 20}, {15, 30}}, {{-2, {{15, 20}, {15, 30}}}}},
        {"ending on the top edge", {{15, 30}, {15, 20}}, {{-2, {{15, 30}, {15, 20}}}}},
        {"running along the top edge: only the right edge cuts it",
         {{12, 20}, {25, 20}},
         {{-2, {{20, 20}, {25, 20}}}}},
        {"down through the top and the bottom edge",
         {{14, 30}, {17, 0}},
         {{-2, {{14, 30}, {15, 20}}}, {-2, {{16, 10}, {17, 0}}}}},
        {"passing by", {{0, 0}, {30, 5}}, {{-2, {{0, 0}, {30, 5}}}}},
        {"wholly inside", {{11, 11}, {19, 19}}, {}},
    };
    for (const Case& c : cases) {
        store::newDrawing(0);
        putLines({{-2, c.line}});
        EXPECT_EQ(cut(10, 10, 20, 20), edit::CutOutcome::finished) << c.what;
        const std::vector<Line> got = lines();
        EXPECT_EQ(got, c.want) << c.what << "\n" << text(got);
    }
}

TEST_F(WindowCut, CurvesAreCutThroughTheirFlattenedPointsIntoLinesOfTheirKind) {
    struct Case {
        const char* what;
        Line curve;
        size_t pieces;
        int16_t pieceCode;
        size_t piecePoints; // 0: any number
    };
    // The window is x 10..20, y 10..20; only the cut runs, nothing is deleted.
    const std::vector<Case> cases = {
        {"smooth curve across the window", {-1, {{0, 14}, {3, 16}, {6, 14}, {15, 16}, {24, 14}, {27, 16}, {30, 14}}}, 3, -1, 0},
        {"Bezier out through the right edge", {-3, {{12, 15}, {16, 19}, {22, 16}, {26, 12}, {30, 15}}}, 2, -3, 5},
        {"4-point arc", {-3, {{0, 12}, {10, 18}, {20, 18}, {30, 12}}}, 3, -2, 0},
        {"3-point arc", {-3, {{0, 12}, {15, 18}, {30, 12}}}, 3, -3, 3},
    };
    for (const Case& c : cases) {
        store::newDrawing(0);
        putLines({c.curve});
        // Has to be taken before the cut, which replaces the record at this row with its pieces.
        const Rows points = flattened(store::firstFigureRow);
        // The window is set here and the split called directly, because cut would also delete the
        // pieces inside.
        commands::windowRect = {10, 20, 20, 10};
        EXPECT_EQ(edit::cutDrawingAtWindow(), edit::CutOutcome::finished) << c.what;
        const std::vector<Line> got = lines();
        ASSERT_EQ(got.size(), c.pieces) << c.what << "\n" << text(got);
        EXPECT_EQ(got.front().points.front(), c.curve.points.front()) << c.what;
        EXPECT_EQ(got.back().points.back(), c.curve.points.back()) << c.what;
        for (size_t k = 0; k < got.size(); ++k) {
            const Line& l = got[k];
            if (k + 1 < got.size()) {
                // Neighbouring pieces share their cut point exactly, so no gap opens at an edge.
                EXPECT_EQ(l.points.back(), got[k + 1].points.front()) << c.what << " piece " << k;
            }
            // A piece of only two points is a straight line and has code -2, whatever kind of
            // curve it came from.
            const bool twoPoints = l.points.size() == 2;
            EXPECT_EQ(l.code, twoPoints ? -2 : c.pieceCode) << c.what << " piece " << k << "\n" << text(got);
            if (c.piecePoints != 0 && !twoPoints) {
                EXPECT_EQ(l.points.size(), c.piecePoints) << c.what;
            }
            // Polylines and arcs take their points from the flattened curve; a Bezier its middle.
            for (size_t i = 0; i < l.points.size(); ++i) {
                const bool onCurve = c.curve.code != -3 || c.curve.points.size() != 5 || i == 2;
                // The first and last points of a piece are left out; the checks on the curve's
                // ends and on neighbouring pieces deal with those.
                if (onCurve && i > 0 && i + 1 < l.points.size()) {
                    EXPECT_TRUE(among(l.points[i], points)) << c.what << " piece " << k << " point " << i;
                }
            }
        }
        EXPECT_TRUE(scratchClear()) << c.what;
    }

    // The smooth curve keeps its through-points in the outer pieces.
    store::newDrawing(0);
    // The same curve goes through the deletion this time: of its three pieces the middle one lies
    // in the window, so two remain, ending at x 10 and starting at x 20.
    putLines({{-1, {{0, 14}, {3, 16}, {6, 14}, {15, 16}, {24, 14}, {27, 16}, {30, 14}}}});
    cut(10, 10, 20, 20);
    const std::vector<Line> outer = lines();
    ASSERT_EQ(outer.size(), 2u) << text(outer);
    EXPECT_TRUE(among({3, 16}, outer[0].points)) << text(outer);
    EXPECT_TRUE(among({27, 16}, outer[1].points)) << text(outer);
    EXPECT_EQ(outer[0].points.back().x, 10.0f);
    EXPECT_EQ(outer[1].points.front().x, 20.0f);
}

TEST_F(WindowCut, CurvesThatCrossNoEdgeStayAndTheScratchIsClearedAfterAnError) {
    const std::vector<Line> cases = {
        // Its box overlaps the window; the curve passes below it.
        {-1, {{0, 5}, {15, 9}, {30, 5}}},
        // Inside the window with a control point outside: neither split nor deleted.
        {-3, {{12, 12}, {12, 20.5f}, {15, 15}, {18, 12}, {18, 14}}},
    };
    for (const Line& curve : cases) {
        store::newDrawing(0);
        putLines({curve});
        cut(10, 10, 20, 20);
        EXPECT_EQ(lines(), std::vector<Line>{curve}) << text(lines());
        EXPECT_TRUE(scratchClear());
    }
    // A curve of more points than a segment holds raises an error inside the split.
    store::newDrawing(0);
    Rows many;
    // x runs from 0 to 31.9 in tenths and y alternates between 15 and 16, so the curve crosses the
    // window's left and right edges and has to be split.
    for (int i = 0; i < 320; ++i)
        many.push_back({static_cast<float>(i) / 10, 15.0f + static_cast<float>(i % 2)});
    putLines({{-1, many}});
    commands::windowRect = {10, 20, 20, 10};
    EXPECT_THROW(edit::cutDrawingAtWindow(), platform::RuntimeError);
    // The capture flags and scratch rows must be cleared on the way out of an error too; otherwise
    // the next drawing or cut would start with leftovers.
    EXPECT_TRUE(scratchClear());
}

TEST_F(WindowCut, TheCanvasFollowsInWireFrameAndStaysForTheAreaRedrawsInColourView) {
    for (const int16_t view : {1, 10}) {
        store::newDrawing(0);
        render::viewMode = view;
        putLines({{-2, {{50, 100}, {150, 200}, {300, 180}}},
                  {-1, {{40, 150}, {120, 170}, {200, 140}, {280, 160}}},
                  {-2, {{110, 110}, {190, 190}}}});
        render::redrawCanvas();
        // copy() makes a separate image, so later drawing on the canvas does not change the one
        // kept for comparison.
        const QImage before = platform::tekening.image().copy();
        cut(100, 100, 200, 200);
        const QImage cutCanvas = platform::tekening.image().copy();
        // In view mode 10 the canvas must stay the same pixel for pixel, and the checks that
        // follow do not apply.
        if (view == 10) {
            EXPECT_TRUE(cutCanvas == before) << "colour view: the cut drew on the canvas";
            continue;
        }
        // Checked first because a cut that drew nothing at all could not be told from the
        // comparison below alone.
        EXPECT_FALSE(cutCanvas == before);
        render::redrawCanvas();
        EXPECT_TRUE(cutCanvas == platform::tekening.image()) << "wire-frame view differs from a full redraw";
    }
}

TEST_F(WindowCut, DeletionTakesTheFigureBoxRecordAndKeepsTextBlocks) {
    // A figure with its box record at 7 whose first line lies inside, its second outside;
    // then a text block inside.
    qmtest::putRows(7, {{-30, 4}, {11, 11}, {40, 19}, {1, 1}, {1, 2}, {-2, 2}, {11, 11}, {19, 19}, {-2, 2}, {19, 19},
                        {40, 15}});
    // The block follows the figure directly at row 18, so rows opened by a split further up have
    // to push it down.
    qmtest::putRows(18, {{-20, 5}, {12, 12}, {18, 12}, {18, 18}, {12, 18}, {3, 0}});
    store::recountUsedRows();
    // Set to 0 so that the value checked below is the change made by this cut alone.
    store::MINDERPUNT = 0;
    cut(10, 10, 20, 20);
    // The second line's piece inside the window goes as well; the text block moved up by the
    // 3 rows its split opened.
    for (int32_t r = 7; r <= 17; ++r)
        EXPECT_EQ(store::drawingRows[r], (Row{0, 0})) << r;
    EXPECT_EQ(store::MINDERPUNT, -4);
    EXPECT_EQ(store::drawingRows[18], (Row{-2, 2}));
    EXPECT_EQ(store::drawingRows[19].x, 20.0f);
    // The line falls 4 over 21 units of x, and the edge is 1 unit from its start at x 19, which
    // gives y = 19 - 4/21, about 18.81.
    EXPECT_NEAR(store::drawingRows[19].y, 19 - 4.0 / 21, 1e-5);
    EXPECT_EQ(store::drawingRows[20], (Row{40, 15}));
    EXPECT_EQ(store::drawingRows[21], (Row{-20, 5}));
    // The block's last row has gone from 23 to 26, the 3 rows being a second cut point, a new
    // marker and its count of points.
    EXPECT_EQ(store::drawingRows[26], (Row{3, 0}));
    // The window is left grown.
    EXPECT_FLOAT_EQ(commands::windowRect.x1, 9.999f);
    EXPECT_FLOAT_EQ(commands::windowRect.y2, 20.001f);
}

TEST_F(WindowCut, ALineWithoutMarkerAbandonsTheCommandAndPutsTheDrawingBack) {
    // Point rows at 7 and 8 with no marker before them, crossing the window; a good line after.
    qmtest::putRows(7, {{100, 150}, {300, 150}, {-2, 2}, {150, 100}, {150, 300}});
    store::recountUsedRows();
    // Twenty rows take in both the stray points and the good line, so a cut in either that is not
    // put back shows up.
    const Rows before(store::drawingRows.begin(), store::drawingRows.begin() + 20);
    // In drawing units the drag spans x 120..200 and y 130..220. Both the stray points at y 150
    // and the good line at x 150 cross that window.
    platform::inputScript.assign({qmtest::pressAt(120, 260), qmtest::dragTo(140, 250), qmtest::dragTo(200, 350),
                                  qmtest::nothingHappens(), qmtest::releaseAt(200, 350)});
    edit::windowCutCommand();
    EXPECT_EQ(Rows(store::drawingRows.begin(), store::drawingRows.begin() + 20), before);
    // This is an ASSERT because back() on an empty list is undefined.
    ASSERT_FALSE(platform::shownMessages.empty());
    EXPECT_EQ(platform::shownMessages.back().text, "text 343");
}

TEST_F(WindowCut, TheCommandCutsWithOneUndoStateAndEscChangesNothing) {
    // Drawing y = 480 - pixel y: the window is x 100..200, y 130..220.
    putLines({{-2, {{50, 180}, {250, 180}}}});
    const Rows before(store::drawingRows.begin(), store::drawingRows.begin() + 20);
    const long recorded = store::undoStatesRecorded;

    // Code 27 is the Esc key; the command must end without a new undo state or a changed row.
    platform::inputScript.assign({qmtest::typed(27)});
    edit::windowCutCommand();
    EXPECT_EQ(store::undoStatesRecorded, recorded);
    EXPECT_EQ(Rows(store::drawingRows.begin(), store::drawingRows.begin() + 20), before);

    // A selection is set up first, so the zeros below show that the command cleared it.
    edit::selektet = 1;
    edit::aantalfiguren = 1;
    commands::commandTexts.clear();
    platform::inputScript.assign({qmtest::pressAt(100, 350), qmtest::dragTo(110, 340), qmtest::dragTo(200, 260),
                                  qmtest::nothingHappens(), qmtest::releaseAt(200, 260)});
    edit::windowCutCommand();
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::aantalfiguren, 0);
    // Counted against the value before both runs, so the cancelled run and the finished one
    // together add exactly one state.
    EXPECT_EQ(store::undoStatesRecorded, recorded + 1);
    EXPECT_EQ(store::undoCaption, "text 250");
    const std::vector<Line> want = {{-2, {{50, 180}, {100, 180}}}, {-2, {{200, 180}, {250, 180}}}};
    EXPECT_EQ(lines(), want) << text(lines());
    // Only the texts that begin with the label are collected, since others may be written in
    // between; the four edges must be reported in order.
    std::vector<std::string> edges;
    for (const std::string& t : commands::commandTexts)
        if (t.starts_with("text 342")) edges.push_back(t);
    EXPECT_EQ(edges, (std::vector<std::string>{"text 342 1", "text 342 2", "text 342 3", "text 342 4"}));

    // One undo has to bring back both the split and the deletion.
    store::undo();
    EXPECT_EQ(Rows(store::drawingRows.begin(), store::drawingRows.begin() + 20), before);
}

TEST_F(WindowCut, SplitsStopAtTheCapacityMarginAndTheDeletionStillRuns) {
    // The smaller capacity must be set before the tables are created, and the new tables need a
    // fresh drawing.
    store::MAXPUNT = 1000;
    store::createRowTables();
    store::newDrawing(0);
    // A zigzag crossing the top edge (y 20) on every pair: 300 splits want 900 rows.
    Rows zigzag;
    // Even points lie at y 15, inside the window, and odd ones at y 25, above it. x runs from 5 to
    // 304 within the window's 1..400, so only the top edge cuts the line.
    for (int i = 0; i < 300; ++i)
        zigzag.push_back({5.0f + i, i % 2 == 1 ? 25.0f : 15.0f});
    putLines({{-2, zigzag}});
    startup::pointLimitWarnings.clear();
    EXPECT_EQ(cut(1, 1, 400, 20), edit::CutOutcome::outOfRows);
    EXPECT_EQ(startup::pointLimitWarnings.size(), 1u);
    // The splits have to leave the last 200 rows empty; here those are rows 800 to 1000, the last
    // index included.
    for (int32_t r = store::MAXPUNT - 200; r <= store::MAXPUNT; ++r)
        ASSERT_EQ(store::drawingRows[r].x, 0.0f) << "row " << r << " written past the margin";
    // Every record stays whole; the dips below the edge that were cut off are gone, and the
    // line's points above the edge are all still there.
    const std::vector<Line> got = lines();
    ASSERT_GT(got.size(), 2u);
    // Half of the 300 points lie at y 25. Counting exactly 150 shows that none was lost or doubled
    // when the splitting stopped halfway.
    size_t above = 0;
    for (const Line& l : got) {
        EXPECT_EQ(l.code, -2);
        for (const Row& p : l.points) {
            // No original point and no cut point lies below y 15, so a lower value would mean a
            // damaged record.
            EXPECT_GE(p.y, 15.0f);
            if (p.y == 25.0f) ++above;
        }
    }
    EXPECT_EQ(above, 150u);
    EXPECT_LT(got.front().points.front().y, 20.0f + 1) << text(got);

    // A drawing already within 400 rows of its capacity is not cut at all.
    store::newDrawing(0);
    putLines({{-2, {{0, 15}, {30, 15}}}});
    // A marker with a single point near row 600 of 1000 moves the used end to within 400 rows of
    // the capacity without filling the rows between.
    store::drawingRows[store::MAXPUNT - 400] = {-2, 1};
    store::drawingRows[store::MAXPUNT - 399] = {1, 1};
    // Raised first because the recount scans down from MAXPOINTER; left low, it would miss the far
    // record.
    store::MAXPOINTER = store::MAXPUNT - 1;
    store::recountUsedRows();
    startup::pointLimitWarnings.clear();
    cut(10, 10, 20, 20);
    // The line crosses the window from side to side, so it would be split if the cut ran; its ends
    // lie outside, so the deletion leaves it whole.
    EXPECT_EQ(lines().front(), (Line{-2, {{0, 15}, {30, 15}}}));
    EXPECT_EQ(startup::pointLimitWarnings.size(), 1u);
}

} // namespace
