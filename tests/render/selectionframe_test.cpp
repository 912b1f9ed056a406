// The selection's totals and box, its frame and handles on the canvas (XOR: drawn twice, gone),
// and the hit test that tells which handle, plate corner or bitmap corner lies under the mouse.
#include "shared/inputstate.h"
#include "render/selectiontotals.h"
#include "shared/mainwindowstate.h"
#include "edit/envelope.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "render/bitmapoverlay.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/rowhelpers.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <QImage>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using edit::FramePoint;
using platform::tekening;
using qmtest::Pixel;

// The colour of the cleared canvas, so a pixel that differs from it has been drawn on.
constexpr int32_t white = 0xFFFFFF;

// The cases put selection, view and rows into shared state by hand. The box comes from a measuring
// call or is written directly, updateSelectionFrameAndLabels turns it into frame corners, and
// drawSelectionFrame paints them. A new box or selektet therefore needs the update again before
// drawing, while activeHandle may change between two draws without it.
class SelectionFrame : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        // At zoom 1 with these offsets a point (x, y) lies at canvas (x, 480 - y), so a box from y
        // 50 to 150 covers canvas rows 430 up to 330.
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        // The plate's corners land at canvas x 0 and 300, y 280 and 480, which is where the 902 to
        // 905 cases of the hit test aim.
        qmtest::layOutline(300, 200);
        tekening.reset(640, 480);
    }
    // Selects the figures whose rows are given, as the select loop leaves them.
    static void select(std::initializer_list<edit::SelectionEntry> entries) {
        // An entry holds the first and last row of a figure, both included: a line with its marker
        // at row 7 and two points is {7, 9}.
        int16_t n = 0;
        for (const edit::SelectionEntry& e : entries)
            edit::selectionList[static_cast<size_t>(n++)] = e;
        edit::aantalfiguren = n;
        // Selecting forces state 1, so a test that wants another state must set selektet after
        // this call.
        edit::selektet = 1;
        store::recountUsedRows();
    }
    // A one-line text block at row with its text line at index.
    static void layText(int32_t row, int32_t index, const std::string& text) {
        // The block fills six rows, the marker, four corners and the index row, so one laid at row
        // 10 is selected as {10, 15}.
        qmtest::putRows(row, {{-20, 5},
                              {200, 100},
                              {260, 100},
                              {260, 120},
                              {200, 120},
                              {static_cast<float>(index), static_cast<float>(index)}});
        text::TextLineRecord& line = text::textLineAt(index);
        line.text = text;
        std::memcpy(line.faceName.data(), "Sans", 4);
    }
    static std::set<Pixel> picture() { return qmtest::paintedPixels(); }
    // The pixels a circle of the radius covers around (x, y), drawn alone on white.
    static std::set<Pixel> circlePixels(int32_t x, int32_t y, int32_t radius) {
        // A canvas of its own keeps the shared one untouched, and its equal size lets the two
        // pixel sets be compared directly.
        platform::Canvas c(640, 480);
        c.circle(x, y, radius, 0);
        return qmtest::paintedPixels(c);
    }
};

// ---- Totals and box

TEST_F(SelectionFrame, TotalsMeasureTheFiguresCountTextsAndSkipBoxRecords) {
    // A vertical line, an arc over the top of the circle about (150, 100) of radius 50 (its
    // stored points no higher than 135.4), a box record's marker, and a text block with text
    // line 7.
    qmtest::putRows(7, {{-2, 2}, {50, 20}, {50, 80}});
    // The middle point lies at 45 degrees on the circle: 50 * 0.7071 = 35.3553, added to 150 and
    // to 100. The two zero rows after the three points pad up to row 16 and lie outside the entry
    // {10, 13}; measuring them would pull ymin down to 0.
    qmtest::putRows(10, {{-3, 3}, {100, 100}, {185.3553f, 135.3553f}, {200, 100}, {0, 0}, {0, 0}});
    // The corner at 500 would show up in the box if this record were measured, since the other
    // figures reach no further than 260.
    qmtest::putRows(16, {{-30, 4}, {0, 0}, {500, 500}, {1, -1}, {1, 5}});
    layText(21, 7, "A");

    select({{7, 9}});
    edit::recomputeSelectionTotals();
    // The line stands at x 50 and has no width, so the box is widened by a half on both sides, to
    // 49.5 and 50.5.
    EXPECT_EQ(edit::selectionBox.xmin, 49.5f);
    EXPECT_EQ(edit::selectionBox.xmax, 50.5f);
    EXPECT_EQ(edit::selRowTotal, 2);
    edit::updateSelectionFrameAndLabels();
    EXPECT_EQ(commands::selXlabel.caption, "0.1   "); // one unit of 0.1 cm, as wide as the picture

    select({{10, 13}});
    edit::recomputeSelectionTotals();
    // The stored points stop at 135.4, so a ymax near 150 can only come from following the curve.
    // The bounds leave room for a top that is approximated and for float rounding.
    EXPECT_GT(edit::selectionBox.ymax, 149.0f); // the curve's top, not only its points
    EXPECT_LE(edit::selectionBox.ymax, 150.01f);
    EXPECT_EQ(edit::selectionBox.ymin, 100.0f);

    // The box is the union of line and text: the line gives xmin 49.5 and ymin 20, the text xmax
    // 260 and ymax 120.
    select({{7, 9}, {16, 20}, {21, 26}});
    edit::recomputeSelectionTotals();
    EXPECT_EQ(edit::tekstgeselekteerd, 1);
    // The face name is followed by the index of the text line, here 7.
    EXPECT_EQ(edit::selectedTextInfo, "Sans  7");
    EXPECT_EQ(edit::selRowTotal, 5 + 2); // the box record is not counted
    EXPECT_EQ(edit::selectionBox.xmin, 49.5f);
    EXPECT_EQ(edit::selectionBox.xmax, 260.0f);
    EXPECT_EQ(edit::selectionBox.ymin, 20.0f);
    EXPECT_EQ(edit::selectionBox.ymax, 120.0f);
    EXPECT_EQ(store::figStart, 21); // left on the last entry

    // With no figures the row total still drops to 0, although the box keeps its last values. A
    // caller cannot tell an empty selection from the box alone.
    edit::aantalfiguren = 0;
    edit::recomputeSelectionTotals();
    EXPECT_EQ(edit::selectionBox.xmax, 260.0f); // nothing to measure: the box stays
    EXPECT_EQ(edit::selRowTotal, 0);
}

TEST_F(SelectionFrame, RawBoxTakesTheStoredPointsAndATextBlocksCornersOnly) {
    // The handles reach y 200 while the curve itself peaks at 0.25 * 100 + 0.75 * 200 = 175, so a
    // ymax of 200 tells the raw box from the measured one.
    qmtest::putRows(7, {{-3, 5}, {100, 100}, {100, 200}, {150, 175}, {200, 200}, {200, 100}});
    layText(13, 3, "A");
    store::recountUsedRows();
    edit::computeFigureBox(0, 7, 18);
    EXPECT_EQ(edit::selectionBox.ymax, 200.0f); // the controls count here
    EXPECT_EQ(edit::selectionBox.xmax, 260.0f);
    EXPECT_EQ(edit::selectionBox.ymin, 100.0f); // not the index row's 3
    // The box starts afresh here: had it grown from the previous call, xmin would still be the
    // Bezier's 100.
    edit::computeFigureBox(0, 13, 18);
    EXPECT_EQ(edit::selectionBox.xmin, 200.0f);
}

// A selection lying wholly beyond the box's empty values (32000 for the minima, 0 for the
// maxima) is boxed where it lies, measured or from its raw rows.
TEST_F(SelectionFrame, AFigureFarAlongTheRollIsBoxedWhereItLies) {
    // An x of 33000 lies above the starting minimum of 32000, so a plain comparison against that
    // value would leave xmin at 32000.
    qmtest::putRows(7, {{-2, 2}, {33000, 20000}, {33100, 20050}});
    select({{7, 9}});
    edit::recomputeSelectionTotals();
    EXPECT_EQ(edit::selectionBox.xmin, 33000.0f);
    EXPECT_EQ(edit::selectionBox.ymin, 20000.0f);
    EXPECT_EQ(edit::selectionBox.xmax, 33100.0f);
    EXPECT_EQ(edit::selectionBox.ymax, 20050.0f);
    // Clearing the box keeps the measured result from passing for that of the raw calculation.
    edit::selectionBox = {};
    edit::computeFigureBox(0, 7, 9);
    EXPECT_EQ(edit::selectionBox.xmin, 33000.0f);
    EXPECT_EQ(edit::selectionBox.ymin, 20000.0f);
    EXPECT_EQ(edit::selectionBox.xmax, 33100.0f);
    EXPECT_EQ(edit::selectionBox.ymax, 20050.0f);
}

// ---- The frame

TEST_F(SelectionFrame, StateOneStandsFivePixelsOutsideTheBoxStatesZeroAndNineOnIt) {
    // State 1 uses just two opposite corners: P1 is left-top and P2 right-bottom, with y growing
    // downwards on the canvas. The margin makes 100..200 into 95..205 and 330..430 into 325..435.
    edit::selectionBox = {100, 50, 200, 150}; // canvas 100..200, 330..430
    edit::selektet = 1;
    edit::updateSelectionFrameAndLabels();
    EXPECT_EQ(edit::selectionFrame[0].x, 95);
    EXPECT_EQ(edit::selectionFrame[0].y, 325);
    EXPECT_EQ(edit::selectionFrame[1].x, 205);
    EXPECT_EQ(edit::selectionFrame[1].y, 435);
    for (int16_t state : {0, 9}) {
        edit::selektet = state;
        edit::updateSelectionFrameAndLabels();
        // These states use four corners, going left-top, left-bottom, right-bottom, right-top. P2
        // thus means a different corner than in state 1.
        const std::vector<std::pair<float, float>> corners = {{100, 330}, {100, 430}, {200, 430}, {200, 330}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(edit::selectionFrame[i].x, corners[i].first) << state << " P" << i + 1;
            EXPECT_EQ(edit::selectionFrame[i].y, corners[i].second) << state << " P" << i + 1;
        }
    }
    // The rotate frame combines both: four corners in the order of states 0 and 9, but with state
    // 1's margin of 5.
    edit::selektet = 2;
    edit::updateSelectionFrameAndLabels();
    EXPECT_EQ(edit::selectionFrame[1].x, 95); // left-bottom, with the margin
    EXPECT_EQ(edit::selectionFrame[1].y, 435);
    EXPECT_EQ(edit::selectionFrame[3].x, 205);
}

TEST_F(SelectionFrame, EveryStateModeAndMarkedHandleDrawnTwiceLeavesTheCanvasAsItWas) {
    qmtest::putRows(7, {{-2, 2}, {120, 70}, {180, 130}});
    layText(10, 1, "A");
    // The handle list mixes plain codes with the hundreds that the rotate frame uses, so states
    // also meet handles that are not theirs. Drawing must undo itself for those pairs too.
    for (int16_t state : {0, 1, 2, 9})
        for (int16_t handle : {0, 2, 5, 7, 9, 102, 105})
            for (int16_t mode : {0, 1, 3})
                for (bool oneText : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << state << " " << handle << " " << mode << " " << oneText);
                    // A patterned background shows up pixels that are overwritten instead of
                    // inverted, which on plain white could go unnoticed.
                    qmtest::layHatchedCanvas();
                    oneText ? select({{10, 15}}) : select({{7, 9}, {10, 15}});
                    // This has to follow select, which sets state 1.
                    edit::selektet = state;
                    edit::activeHandle = handle;
                    edit::selectionBox = {110.3f, 60.5f, 190.5f, 140.7f};
                    edit::updateSelectionFrameAndLabels();
                    // The corner is moved after the update, which would otherwise put it back, and
                    // gives the frame slanting edges at fractional positions.
                    if (state == 2) edit::selectionFrame[3] = {230.5f, 300.2f}; // turned a little
                    const QImage before = tekening.image().copy();
                    edit::drawSelectionFrame(mode);
                    // Without this check a frame that draws nothing would pass the comparison
                    // after the second draw.
                    EXPECT_FALSE(tekening.image() == before);
                    // The pen mode must be back to normal after a draw, or later drawing elsewhere
                    // would be inverted as well.
                    EXPECT_EQ(tekening.drawMode, platform::drawModeCopyPen);
                    edit::drawSelectionFrame(mode);
                    EXPECT_TRUE(tekening.image() == before);
                }
}

TEST_F(SelectionFrame, ModeZeroAfterModeThreeLeavesTheStartMarks) {
    qmtest::putRows(7, {{-2, 2}, {120, 70}, {180, 130}});
    qmtest::putRows(10, {{-2, 2}, {150.6f, 100}, {170, 90}});
    for (int16_t view : {0, 1, 10}) {
        SCOPED_TRACE(view);
        tekening.clear();
        render::viewMode = view;
        select({{7, 9}, {10, 12}});
        edit::selectionBox = {100, 50, 200, 150};
        edit::updateSelectionFrameAndLabels();
        // Mode 3 draws the start marks along with the frame and mode 0 leaves them out. The second
        // draw cancels what the two have in common, and the marks remain.
        edit::drawSelectionFrame(3);
        edit::drawSelectionFrame(0);
        // The marks are squares of 2 * half + 1 pixels: 7 across in view 1, 5 in views 0 and 10.
        const int32_t half = view == 1 ? 3 : 2;
        std::set<Pixel> marks;
        for (const Pixel& at : {Pixel{120, 410}, Pixel{150, 380}}) // 150.6 goes to 151, then the mark
            for (int32_t dy = -half; dy <= half; ++dy)
                for (int32_t dx = -half; dx <= half; ++dx)
                    marks.insert({at.first + (at.first == 150 ? 1 : 0) + dx, at.second + dy});
        EXPECT_EQ(picture(), marks);
    }
}

TEST_F(SelectionFrame, HandlesAreYellowInModeOneWhiteOtherwise) {
    select({{7, 9}});
    qmtest::putRows(7, {{-2, 2}, {120, 70}, {180, 130}});
    edit::selectionBox = {100, 50, 200, 150};
    edit::updateSelectionFrameAndLabels();
    // (96, 326) lies in the top-left handle, off the frame's lines: white XOR the handle colour.
    edit::drawSelectionFrame(1);
    // Yellow has full red and green and no blue, so on white those two cancel and full blue is
    // left.
    EXPECT_EQ(tekening.getPixel(96, 326), platform::rgb(0, 0, 255)); // white XOR yellow
    // This repeat restores white, so that the mode 3 handle is again judged against a clean
    // background.
    edit::drawSelectionFrame(1);
    edit::drawSelectionFrame(3);
    EXPECT_EQ(tekening.getPixel(96, 326), 0); // white XOR white
}

TEST_F(SelectionFrame, TheBendCircleOnlyForOneSelectedTextOfOneLine) {
    // The rows sit close together: the line at 7 to 9, the one-line text at 10 to 15, the two-line
    // text at 16 to 21.
    qmtest::putRows(7, {{-2, 2}, {120, 70}, {180, 130}});
    layText(10, 1, "A");
    layText(16, 2, "A\r\nB");
    struct Case {
        std::vector<edit::SelectionEntry> entries;
        bool circle;
    } cases[] = {{{{10, 15}}, true}, {{{16, 21}}, false}, {{{10, 15}, {7, 9}}, false}, {{{7, 9}}, false}};
    for (const Case& c : cases) {
        tekening.clear();
        for (size_t i = 0; i < c.entries.size(); ++i)
            edit::selectionList[i] = c.entries[i];
        edit::aantalfiguren = static_cast<int16_t>(c.entries.size());
        edit::selektet = 1;
        edit::selectionBox = {100, 50, 200, 150}; // frame 95..205, 325..435; centre 150
        edit::updateSelectionFrameAndLabels();
        edit::drawSelectionFrame(3);
        // The circle is centred on the middle of the bottom edge at (150, 435), so its lowest
        // pixel is at 435 + 6 = 441, a spot left white when there is no circle.
        EXPECT_EQ(tekening.getPixel(150, 441) != white, c.circle) << c.entries.size(); // radius 6 below
    }
}

TEST_F(SelectionFrame, AnActiveHandleAddsACircleOfRadiusFiveAroundIt) {
    select({{7, 9}});
    qmtest::putRows(7, {{-2, 2}, {120, 70}, {180, 130}});
    edit::selectionBox = {100, 50, 200, 150}; // state 1: 95..205, 325..435, centre (150, 380)
    // State 1 answers to handles 2 to 9 and the rotate state to 102 to 105. A code of the other
    // state, or 10 for the centre, adds no circle.
    struct Case {
        int16_t state, handle;
        int32_t x, y; // where the circle stands; x < 0: none
    } cases[] = {{1, 2, 205, 325},  {1, 3, 95, 435},    {1, 4, 95, 325},    {1, 5, 205, 435},
                 {1, 6, 150, 325},  {1, 7, 150, 435},   {1, 8, 95, 380},    {1, 9, 205, 380},
                 {1, 10, -1, 0},    {1, 102, -1, 0},    {2, 102, 205, 325}, {2, 103, 95, 435},
                 {2, 104, 95, 325}, {2, 105, 205, 435}, {2, 5, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        edit::selektet = c.state;
        edit::updateSelectionFrameAndLabels();
        tekening.clear();
        edit::activeHandle = 0;
        // The same frame is drawn first without an active handle, to give the picture to compare
        // with.
        edit::drawSelectionFrame(3);
        const QImage plain = tekening.image().copy();
        tekening.clear();
        edit::activeHandle = c.handle;
        edit::drawSelectionFrame(3);
        std::set<Pixel> changed;
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x)
                if (tekening.image().pixel(x, y) != plain.pixel(x, y)) changed.insert({x, y});
        // XOR changes a covered pixel whatever lies beneath it, so the difference is the full
        // circle even where it crosses the frame or a handle.
        EXPECT_EQ(changed, c.x < 0 ? std::set<Pixel>{} : circlePixels(c.x, c.y, 5));
    }
}

TEST_F(SelectionFrame, AFrameFarOffTheCanvasAtTheLargestZoomDrawsClipped) {
    select({{7, 9}});
    qmtest::putRows(7, {{-2, 2}, {120, 70}, {180, 130}});
    render::zoom = 3200;
    // The left edge falls at 100 * 3200 - 320000 + 15 = 15, less the margin of 5. The bottom is at
    // 480 - 0.1 * 3200 + 5 = 165, while the top and right edges lie some 96 million pixels out.
    render::offX = -3200.0f * 100 + 15; // the left edge at x 10
    edit::selectionBox = {100, 0.1f, 30000, 30000};
    edit::updateSelectionFrameAndLabels();
    edit::drawSelectionFrame(0);
    EXPECT_FALSE(picture().empty()); // the left edge runs down the canvas
}

// ---- The hit test

TEST_F(SelectionFrame, HitTestTable) {
    render::bitmapScale = 1;
    render::bitmapOriginX = 400;
    // The hit test's bitmap corners follow from this: x 400 and 400 + 20 = 420, y 380 and 380 - 10
    // = 370.
    render::bitmapOriginY = 100; // canvas (400, 380); the picture 20 x 10
    render::Masterpicture.reset(20, 10);
    auto straightEnvelope = [] {
        // The envelope on a box 100..200 x 330..430: corners, and controls a third along.
        edit::EnvelopeFrame& e = edit::envelopeFrame;
        // The corners run left-bottom, right-bottom, left-top, right-top, unlike the rotate
        // frame's order. The top handles below run from right to left, the bottom ones from left
        // to right.
        e.corners = {{{100, 430}, {200, 430}, {100, 330}, {200, 330}}};
        e.bottomHandleX = {133, 150, 167};
        e.bottomHandleY = {430, 430, 430};
        e.topHandleX = {167, 150, 133};
        e.topHandleY = {330, 330, 330};
    };
    // The last digit of a corner's code names the corner throughout: 2 right-top, 3 left-bottom, 4
    // left-top, 5 right-bottom. The rotate frame and the envelope add 100, the bitmap 800 and the
    // plate 900. Handles win over the inside of the frame: at (300, 280) the mouse is within the
    // frame, yet the plate's 902 is returned, not 1. The reach is exclusive: with half-size 2, x
    // 132 misses a corner at 130.
    struct Case {
        const char* what;
        int16_t state;
        std::vector<FramePoint> frame; // P1.. as the state uses them
        int mx, my;
        bool bitmap;
        int16_t code;
    } cases[] = {
        // 30 pixels across: half-size 2 (2.5 to the even 2).
        {"corner 2 within 2", 1, {{100, 100}, {130, 130}}, 129, 101, false, 2},
        {"corner 2 at 2", 1, {{100, 100}, {130, 130}}, 132, 100, false, 0},
        {"corner 3", 1, {{100, 100}, {130, 130}}, 101, 129, false, 3},
        {"corner 4", 1, {{100, 100}, {130, 130}}, 99, 99, false, 4},
        {"corner 5", 1, {{100, 100}, {130, 130}}, 131, 131, false, 5},
        {"top middle", 1, {{100, 100}, {130, 130}}, 115, 101, false, 6},
        {"bottom middle", 1, {{100, 100}, {130, 130}}, 115, 129, false, 7},
        {"left middle", 1, {{100, 100}, {130, 130}}, 101, 115, false, 8},
        {"right middle", 1, {{100, 100}, {130, 130}}, 129, 115, false, 9},
        {"inside", 1, {{100, 100}, {130, 130}}, 108, 108, false, 1},
        {"on P1.x", 1, {{100, 100}, {130, 130}}, 100, 108, false, 0},
        {"65 across: no centre", 1, {{100, 100}, {165, 165}}, 132, 132, false, 1},
        {"72 across: centre", 1, {{100, 100}, {172, 172}}, 136, 136, false, 10},
        {"first in order", 1, {{100, 100}, {102, 102}}, 101, 101, false, 2},
        {"plate corner inside", 1, {{250, 250}, {350, 330}}, 300, 280, false, 902},
        {"plate bottom-left", 0, {}, 1, 480, false, 903},
        {"plate top-left", 1, {{50, 100}, {150, 150}}, 0, 280, false, 904},
        {"plate bottom-right", 0, {}, 298, 478, false, 905},
        {"bitmap origin", 1, {{350, 300}, {450, 420}}, 400, 380, true, 803},
        {"bitmap unloaded", 1, {{350, 300}, {450, 420}}, 400, 380, false, 1},
        {"bitmap top-right", 0, {}, 420, 370, true, 802},
        {"bitmap top-left", 0, {}, 400, 370, true, 804},
        {"bitmap bottom-right", 0, {}, 420, 380, true, 805},
        // Rotate frame: P1 left-top, P2 left-bottom, P3 right-bottom, P4 right-top.
        {"rotate 102", 2, {{100, 100}, {100, 172}, {172, 172}, {172, 100}}, 175, 103, false, 102},
        {"rotate 103", 2, {{100, 100}, {100, 172}, {172, 172}, {172, 100}}, 100, 172, false, 103},
        {"rotate 104", 2, {{100, 100}, {100, 172}, {172, 172}, {172, 100}}, 97, 97, false, 104},
        {"rotate 105", 2, {{100, 100}, {100, 172}, {172, 172}, {172, 100}}, 172, 172, false, 105},
        {"rotate centre", 2, {{100, 100}, {100, 172}, {172, 172}, {172, 100}}, 136, 136, false, 10},
        {"rotate inside", 2, {{100, 100}, {100, 172}, {172, 172}, {172, 100}}, 120, 136, false, 101},
        {"tiny rotate: half-size 0", 2, {{100, 100}, {100, 105}, {105, 105}, {105, 100}}, 105, 100, false, 0},
        {"small rotate: half-size 1",
         2,
         {{100, 100}, {100, 18 + 100}, {118, 118}, {118, 100}},
         118,
         100,
         false,
         102},
        // Envelope: P1 and P2 on the left edge, so w is 0 and the half-size 3.
        {"envelope corner within 3", 9, {{100, 330}, {100, 430}}, 202, 332, false, 102},
        {"envelope corner at 3", 9, {{100, 330}, {100, 430}}, 203, 330, false, 0},
        {"envelope 103", 9, {{100, 330}, {100, 430}}, 100, 430, false, 103},
        {"envelope 104", 9, {{100, 330}, {100, 430}}, 100, 330, false, 104},
        {"envelope 105", 9, {{100, 330}, {100, 430}}, 200, 430, false, 105},
        {"envelope 112", 9, {{100, 330}, {100, 430}}, 133, 330, false, 112},
        {"envelope 113", 9, {{100, 330}, {100, 430}}, 133, 430, false, 113},
        {"envelope 114", 9, {{100, 330}, {100, 430}}, 167, 330, false, 114},
        {"envelope 115", 9, {{100, 330}, {100, 430}}, 167, 430, false, 115},
        {"envelope 118", 9, {{100, 330}, {100, 430}}, 150, 331, false, 118},
        {"envelope 119", 9, {{100, 330}, {100, 430}}, 150, 429, false, 119},
        {"envelope centre", 9, {{100, 330}, {100, 430}}, 150, 380, false, 10},
        {"nothing", 0, {}, 600, 50, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit::selektet = c.state;
        // The corners of the previous case must not linger, since a case may give two points, four
        // or none.
        edit::selectionFrame = {};
        for (size_t i = 0; i < c.frame.size(); ++i)
            edit::selectionFrame[i] = c.frame[i];
        straightEnvelope();
        // The picture stays in place for all cases; the path alone decides whether the bitmap's
        // corners can be hit. At (400, 380) that makes the difference between 803 and 1.
        render::bitmapPath = c.bitmap ? "scan.bmp" : "";
        commands::mouseX = static_cast<int16_t>(c.mx);
        commands::mouseY = static_cast<int16_t>(c.my);
        EXPECT_EQ(edit::hitTestSelectionFrame(), c.code);
    }
}

} // namespace
