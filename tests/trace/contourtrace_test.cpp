// The contour tracer on scan bitmaps made by the test: the settings of the options and the
// output's placement, the point offsets of the chain codes, the clamped steps, the start
// direction, contours dropped, closed and left open, gaps bridged, the frame, Esc, pictures beyond
// 3276 pixels, and the order in which the scan starts contours.
#include "contourhelpers.h"
#include "files/mergeplacement.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "render/bitmapoverlay.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"
#include "trace/contourcorners.h"
#include "trace/contourtrace.h"
#include "trace/edgebitmap.h"
#include "trace/scanform.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace sf = trace::scanform;
using qmtest::TracedContour;

class ContourTrace : public qmtest::QmTest {};

TEST_F(ContourTrace, TheOptionsGiveTheSettingsAndTheOutputLandsOnTheOverlay) {
    struct Straight {
        int16_t threshold, spacing;
    };
    const Straight straight[4] = {{100, 22}, {60, 22}, {30, 22}, {10, 14}};
    const trace::SmoothingSettings smooth[4] = {
        {1, 0.5f, 0.25f, 20}, {2, 0.5f, 0.35f, 25}, {2, 0.5f, 0.45f, 30}, {2, 0.6f, 0.55f, 40}};
    qmtest::scanOfRows({"....", "...."});
    render::bitmapScale = 4;
    render::bitmapOriginX = 12.5f;
    render::bitmapOriginY = -3;
    store::drawingRows[20] = {-2, 2};
    store::drawingRows[21] = {1, 1};
    store::drawingRows[22] = {2, 2};
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            sf::scanstraightOption_Click(a);
            sf::smoothOption_Click(b);
            store::MAXPOINTER = 9999;
            trace::vectoriseAbort = 1;
            trace::contourPoints.assign(5, {1, 1, 1, 1});
            trace::loadVectoriseSettings();
            const std::string what = "options " + std::to_string(a) + ", " + std::to_string(b);
            EXPECT_EQ(trace::straightThreshold, straight[a].threshold) << what;
            EXPECT_EQ(trace::knotSpacing, straight[a].spacing) << what;
            EXPECT_EQ(trace::smoothingSettings.smoothPasses, smooth[b].smoothPasses) << what;
            EXPECT_EQ(trace::smoothingSettings.smoothWeight, smooth[b].smoothWeight) << what;
            EXPECT_EQ(trace::smoothingSettings.curveWeight, smooth[b].curveWeight) << what;
            EXPECT_EQ(trace::smoothingSettings.curveLimit, smooth[b].curveLimit) << what;
            EXPECT_EQ(trace::vectoriseAbort, 0) << what;
        }
    // The output is placed on the overlay: drawing units per bitmap pixel, from its origin.
    EXPECT_EQ(files::importScale, 0.25f);
    EXPECT_EQ(files::importOffsetX, 12.5f);
    EXPECT_EQ(files::importOffsetY, -3.0f);
    // After the recount the used end lies 5 rows past row 22, the drawing's last: the new
    // figures follow it.
    EXPECT_EQ(store::MAXPOINTER, 27);
    EXPECT_EQ(store::curRow, 24);
    EXPECT_EQ(trace::scanWidth, 4);
    EXPECT_EQ(trace::scanHeight, 2);
    ASSERT_GE(trace::contourPoints.size(), 32001u);
    for (const trace::ContourPoint& p : trace::contourPoints)
        ASSERT_TRUE(p.x == 0 && p.y == 0 && p.code == 0 && p.turn == 0) << "every slot starts at 0";
    EXPECT_EQ(trace::contourCorners.size(), 801u);
    EXPECT_EQ(trace::fittedPoints.size(), 4001u);

    store::curRow = 140;
    trace::releaseVectoriseArrays();
    EXPECT_EQ(store::MAXPOINTER, 143);
    EXPECT_EQ(store::MAXZOEK, 290);
    EXPECT_EQ(trace::contourPoints.size(), 3u);
    EXPECT_EQ(trace::contourCorners.size(), 3u);
    EXPECT_EQ(trace::fittedPoints.size(), 3u);

    // An overlay without a scale cannot be placed: the run ends through the dialog's error report.
    render::bitmapScale = 0;
    try {
        trace::loadVectoriseSettings();
        ADD_FAILURE() << "no error for a scale of 0";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), platform::errDivisionByZero);
    }
}

TEST_F(ContourTrace, APointLiesHalfAPixelToTheSideOfItsMove) {
    trace::contourPoints.assign(10, {});
    trace::contourPointCount = 3;
    // Side of the move turned a quarter towards code + 2: the move (dx, dy) puts it at 5 (-dy, dx).
    const int offsets[9][2] = {{0, 0}, {0, 5}, {-5, 5}, {-5, 0}, {-5, -5}, {0, -5}, {5, -5}, {5, 0}, {5, 5}};
    for (int16_t code = 1; code <= 8; ++code) {
        trace::storeContourPoint(code, 7, 4000);
        EXPECT_EQ(trace::contourPoints[3].x, 70 + offsets[code][0]) << "code " << code;
        EXPECT_EQ(trace::contourPoints[3].y, 40000 + offsets[code][1]) << "code " << code;
    }
    for (int16_t code : {0, 9, -1}) {
        trace::contourPoints[3] = {1, 2, 3, 4};
        trace::storeContourPoint(code, 7, 11);
        EXPECT_EQ(trace::contourPoints[3].x, 1) << "code " << code << " writes nothing";
        EXPECT_EQ(trace::contourPoints[3].y, 2) << "code " << code << " writes nothing";
    }
    EXPECT_EQ(trace::contourPoints[2].x, 0) << "only point contourPointCount is written";
}

TEST_F(ContourTrace, StepsStayInsideTheFrame) {
    trace::scanWidth = 10;
    trace::scanHeight = 6;
    struct Case {
        int16_t code;
        int32_t x, y, toX, toY;
    };
    const Case cases[] = {
        {1, 3, 3, 4, 3}, {2, 3, 3, 4, 4}, {4, 3, 2, 2, 3}, {8, 3, 3, 4, 2}, // inside: the step
        {1, 8, 3, 8, 3}, {5, 1, 3, 1, 3}, {3, 2, 4, 2, 4}, {7, 2, 1, 2, 1}, // at the inner frame
        {6, 1, 1, 1, 1}, {2, 8, 4, 8, 4}, {4, 1, 4, 1, 4}, {8, 8, 1, 8, 1}, // corners
        {1, 0, 0, 1, 1}, {5, 12, 9, 8, 4},                                  // from outside, clamped
        {0, 5, 2, 5, 2}, {9, 5, 2, 5, 2}, {-3, 5, 2, 5, 2},                 // no code: no move
    };
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y;
        trace::stepInDirection(c.code, x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.toX, c.toY)) << "code " << c.code << " from " << c.x << ","
                                                                       << c.y;
    }
}

TEST_F(ContourTrace, TheStartDirectionPointsPastTheArcOfInsideNeighbours) {
    // Neighbours by code (1 right, 2 down right, 3 down, ... 8 up right) that are not white in the
    // loaded picture, and the start direction the steps give, worked by hand:
    // i = first outside neighbour (index code - 1), e = next inside after i, b = last inside
    // before i, v = e + half the steps from e round to b, r = nearest(v + 1) (halves to even)
    // wrapped, plus 2, wrapped.
    struct Case {
        const char* inside; // codes of the inside neighbours
        int16_t dir;
    };
    const Case cases[] = {
        {"", 7},         // i 0, e = b = 0: v 4, r 5 + 2
        {"1", 7},        // i 1, e = b = 0: v 4
        {"12", 4},       // i 2, e 0, b 1: v 0.5, nearest(1.5) = 2 (even), + 2
        {"123", 4},      // i 3, e 0, b 2: v 1, r 2 + 2
        {"345", 6},      // i 0, e 2, b 4: v 3, r 4 + 2
        {"3456", 6},     // i 0, e 2, b 5: v 3.5, nearest(4.5) = 4 (even), + 2
        {"8", 6},        // i 0, e = b = 7: v 11, r 12 - 8 = 4, + 2
        {"78", 2},       // i 0, e 6, b 7: v 6.5, nearest(7.5) = 8, + 2 = 10 - 8
        {"12345678", 8}, // all inside: i 1, e 2, b 0: v 5, r 6 + 2
        {"1234567", 6},  // i 7, e 0, b 6: v 3, r 4 + 2
    };
    for (const Case& c : cases) {
        const std::string inside = c.inside;
        qmtest::loadShape(5, 5, [&](int32_t x, int32_t y) {
            for (char k : inside) {
                const trace::Step s = trace::stepOf(k - '0');
                if (x == 2 + s.dx && y == 2 + s.dy) return true;
            }
            return false;
        });
        // Only pure white is outside: a light grey neighbour counts as inside.
        for (char k : inside)
            if (k == '3') render::Masterpicture.setPixel(2, 3, qmtest::greyColour(254));
        EXPECT_EQ(trace::startDirection(2, 2), c.dir) << "inside: " << (inside.empty() ? "none" : inside);
    }
}

struct ContourCase {
    const char* what;
    std::vector<std::string> rows;
    std::vector<int32_t> points; // of each contour handed on, in order
    std::vector<bool> closed;
};

TEST_F(ContourTrace, ContoursAreDroppedOrClosed) {
    // A follower that stops away from its start comes back over its own pixels: a line one
    // pixel wide becomes its outline there and back.
    const ContourCase cases[] = {
        {"one black pixel: one point, dropped", {".....", "..#..", "....."}, {}, {}},
        {"6 pixels: dropped", {"........", ".######.", "........"}, {}, {}},
        {"7 pixels: there and back", {".........", ".#######.", "........."}, {13}, {true}},
        {"a one-pixel ring: closed on its start pixel", {".....", ".###.", ".#.#.", ".###.", "....."}, {9}, {true}},
        {"the end 3 pixels from the start: closed by an added point",
         {"......", "..##..", ".#..#.", ".#..#.", ".#..#.", "......"},
         {9},
         {true}},
        {"the end 4 pixels from the start: back over the arch",
         {".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "......."},
         {17},
         {true}},
        {"a right angle in a one-pixel line: cut short, its corner pixel left to a contour of its own",
         {"........", ".#######", ".#......", ".#......", ".#......", ".#......", ".#......", "........"},
         {19},
         {true}},
        {"a short piece below a long line in the same column: dropped, the line still traced",
         {"..........", ".########.", "..........", ".#........", ".#........", ".........."},
         {15},
         {true}},
        {"black on the border: the frame is painted white first",
         {"##########", "#.........", "#.#######.", "#.........", "##########"},
         {13},
         {true}},
    };
    for (const ContourCase& c : cases) {
        startState();
        qmtest::scanOfRows(c.rows);
        const std::vector<TracedContour>& traced = qmtest::traceAndRecord();
        ASSERT_EQ(traced.size(), c.points.size()) << c.what;
        for (size_t i = 0; i < traced.size(); ++i) {
            const TracedContour& t = traced[i];
            EXPECT_EQ(t.count(), c.points[i]) << c.what;
            EXPECT_EQ(t.closed(), c.closed[i]) << c.what;
            if (!t.closed()) {
                EXPECT_EQ(t[1].x % 10, 0) << c.what << ": an open contour's first point is a pixel centre";
                EXPECT_EQ(t[t.count()].code, 0) << c.what;
            }
        }
        EXPECT_EQ(qmtest::blackScanPixels(), 0) << c.what << ": every edge pixel is taken";
    }
}

TEST_F(ContourTrace, AContourClosedByAnAddedPointEndsWithTheMoveToItsStart) {
    qmtest::scanOfRows({"......", "..##..", ".#..#.", ".#..#.", ".#..#.", "......"});
    const std::vector<TracedContour>& traced = qmtest::traceAndRecord();
    ASSERT_EQ(traced.size(), 1u);
    const TracedContour& t = traced[0];
    const int32_t n = t.count();
    // Up the left side from (1, 4), over the top, down the right side to (4, 4): the last move
    // was down (code 3), and the added point lies on the start pixel as a move down puts it.
    EXPECT_EQ(t[n - 2].code, 3);
    EXPECT_EQ(t[n - 1].code, 3) << "the old last point moves on to the added one";
    EXPECT_EQ(t[n].x, 10 * 1 - 5);
    EXPECT_EQ(t[n].y, 10 * 4);
    EXPECT_EQ(t[1].x, t[n].x);
    EXPECT_EQ(t[1].y, t[n].y);
    EXPECT_EQ(t[n].code, 0);
}

TEST_F(ContourTrace, GapsOfUpToThreePixelsAreBridged) {
    for (int gap = 1; gap <= 4; ++gap) {
        startState();
        const std::string line = "#########";
        const std::string row = "." + line + std::string(static_cast<size_t>(gap), '.') + line + ".";
        qmtest::scanOfRows({std::string(row.size(), '.'), row, std::string(row.size(), '.')});
        const std::vector<TracedContour>& traced = qmtest::traceAndRecord();
        if (gap == 4) {
            ASSERT_EQ(traced.size(), 2u) << "a gap of 4 ends the contour";
            EXPECT_EQ(traced[0].count(), 17) << "9 pixels there and back";
            EXPECT_EQ(traced[1].count(), 17);
            continue;
        }
        ASSERT_EQ(traced.size(), 1u) << "gap " << gap;
        const TracedContour& t = traced[0];
        ASSERT_EQ(t.count(), 35) << "gap " << gap << ": 18 pixels there and 17 back";
        EXPECT_TRUE(t.closed());
        // One move joins the two pixels on either side of the gap, on the way there and back.
        for (int32_t k = 1; k < 18; ++k) {
            const int32_t step = k == 9 ? 10 * (gap + 1) : 10;
            EXPECT_EQ(t[k + 1].x - t[k].x, step) << "gap " << gap << ", point " << k;
            EXPECT_EQ(t[k].code, 1) << "gap " << gap << ", point " << k;
            EXPECT_EQ(t[36 - k].x - t[35 - k].x, -step) << "gap " << gap << ", point " << 36 - k;
        }
        EXPECT_EQ(qmtest::blackScanPixels(), 0);
    }
}

TEST_F(ContourTrace, EdgesOnTheFrameAreFollowedInsideIt) {
    // A picture whose black areas touch every side: its edges run one pixel inside the frame.
    constexpr int32_t w = 40, h = 30;
    qmtest::scanOfPicture(w, h, [](int32_t x, int32_t y) { return x < 10 || y > 25 || (x > 30 && y < 5) || x == y; });
    // And a scan bitmap whose marks run along the inner frame and break off there, so that the
    // searches that bridge gaps are pushed against it.
    std::vector<std::string> rows(12, std::string(16, '.'));
    for (int x = 1; x <= 14; ++x)
        rows[1][static_cast<size_t>(x)] = '#';
    for (int y = 1; y <= 10; ++y)
        rows[static_cast<size_t>(y)][1] = '#';
    rows[10][14] = rows[10][13] = rows[9][14] = '#';
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            startState();
            qmtest::scanOfRows(rows);
        }
        const int32_t sw = trace::scanWidth, sh = trace::scanHeight;
        const std::vector<TracedContour>& traced = qmtest::traceAndRecord();
        ASSERT_FALSE(traced.empty()) << "pass " << pass;
        for (const TracedContour& t : traced)
            for (int32_t k = 1; k <= t.count(); ++k) {
                // A point lies at most half a pixel beside its pixel.
                ASSERT_TRUE(t[k].x >= 10 - 5 && t[k].x <= 10 * (sw - 2) + 5 && t[k].y >= 10 - 5 &&
                            t[k].y <= 10 * (sh - 2) + 5)
                    << "pass " << pass << ": point " << k << " at " << t[k].x << "," << t[k].y;
            }
        EXPECT_EQ(qmtest::blackScanPixels(), 0) << "pass " << pass;
    }
}

TEST_F(ContourTrace, AContourStopsAtItsLimitAndTheRestOfItsEdgeIsTracedToo) {
    // A one-pixel square spiral of more than 32,000 pixels.
    constexpr int32_t side = 262, margin = 3;
    std::vector<std::string> rows(side + 2 * margin, std::string(side + 2 * margin, '.'));
    int32_t pixels = 0;
    const auto set = [&](int32_t x, int32_t y) {
        char& c = rows[static_cast<size_t>(y + margin)][static_cast<size_t>(x + margin)];
        if (c != '#') ++pixels;
        c = '#';
    };
    for (int32_t l = 0, t = 0, r = side - 1, b = side - 1; l + 2 <= r && t + 2 <= b; l += 2, t += 2, r -= 2, b -= 2) {
        for (int32_t x = l; x <= r; ++x)
            set(x, t);
        for (int32_t y = t; y <= b; ++y)
            set(r, y);
        for (int32_t x = r; x >= l; --x)
            set(x, b);
        for (int32_t y = b; y >= t + 2; --y)
            set(l, y);
        set(l + 1, t + 2); // on to the next ring
    }
    ASSERT_GT(pixels, trace::contourPointLimit);
    qmtest::scanOfRows(rows);
    const std::vector<TracedContour>& traced = qmtest::traceAndRecord();
    int32_t longest = 0, taken = 0;
    for (const TracedContour& t : traced) {
        longest = std::max(longest, t.count());
        taken += t.count();
    }
    EXPECT_EQ(longest, trace::contourPointLimit + 1);
    // The spiral's corners are cut short (each corner pixel is left to a dropped contour of its
    // own); all the rest is traced.
    EXPECT_GE(traced.size(), 2u);
    EXPECT_GE(taken, pixels - 4 * side / 2);
    EXPECT_EQ(qmtest::blackScanPixels(), 0);
}

// Two rings in columns of their own: Esc pressed while the first is traced.
const std::vector<std::string> twoRings = {"............", ".###....###.", ".#.#....#.#.", ".###....###.",
                                           "............"};

void escWhileTracing() {
    qmtest::recordContour();
    if (qmtest::tracedContours.size() == 1) commands::lastKeyCode = 27;
}

TEST_F(ContourTrace, EscAsksOnceAndYesStopsTheScan) {
    struct Case {
        int answer;
        size_t contours;
        int16_t abort;
    };
    for (const Case c : {Case{1, 1, 1}, Case{2, 2, 0}}) {
        startState();
        qmtest::scanOfRows(twoRings);
        commands::bitmapmenuitem.at(2).checked = false;
        commands::bitmapmenuitem.at(3).checked = true;
        startup::scriptedUserAnswers.push_back(startup::userClicks(c.answer));
        qmtest::tracedContours.clear();
        trace::contourProcessor = escWhileTracing;
        trace::traceAllContours();
        const std::string what = c.answer == 1 ? "yes" : "no";
        EXPECT_EQ(qmtest::tracedContours.size(), c.contours) << what;
        EXPECT_EQ(trace::vectoriseAbort, c.abort) << what;
        ASSERT_EQ(startup::userMessageCalls.size(), 1u) << what;
        EXPECT_EQ(startup::userMessageCalls[0].text, "abort vectorising Y/N");
        EXPECT_EQ(startup::userMessageCalls[0].mode, 514);
        EXPECT_EQ(startup::userMessageCalls[0].escAllowed, 0);
        EXPECT_EQ(commands::lastKeyCode, 0) << what;
        EXPECT_EQ(qmtest::blackScanPixels(), c.answer == 1 ? 8 : 0) << what << ": the second ring stays untraced";
        EXPECT_TRUE(commands::bitmapmenuitem.at(2).checked) << what;
        EXPECT_FALSE(commands::bitmapmenuitem.at(3).checked) << what;
        EXPECT_TRUE(sf::vectorisebutton.enabled) << what;
    }
}

TEST_F(ContourTrace, AStopFromTheFittingEndsTheScanAfterItsContour) {
    qmtest::scanOfRows(twoRings);
    qmtest::recordStretches();
    qmtest::stopAfterStretches = 1;
    trace::traceAllContours();
    ASSERT_EQ(qmtest::handedStretches.size(), 1u);
    EXPECT_EQ(trace::vectoriseAbort, 1);
    EXPECT_EQ(qmtest::blackScanPixels(), 8) << "the second ring is not traced";
    EXPECT_TRUE(startup::userMessageCalls.empty());
}

// The stretches a scan hands to the fitting, their points moved by (dx, dy) pixels.
std::vector<qmtest::HandedStretch> stretchesMovedBy(int32_t dx, int32_t dy) {
    std::vector<qmtest::HandedStretch> out = qmtest::handedStretches;
    for (qmtest::HandedStretch& s : out)
        for (trace::ContourPoint& p : s.points) {
            p.x -= 10 * dx;
            p.y -= 10 * dy;
        }
    return out;
}

bool sameStretches(const std::vector<qmtest::HandedStretch>& a, const std::vector<qmtest::HandedStretch>& b,
                   std::string& why) {
    if (a.size() != b.size()) {
        why = std::to_string(a.size()) + " stretches against " + std::to_string(b.size());
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].points.size() != b[i].points.size()) {
            why = "stretch " + std::to_string(i) + " has another length";
            return false;
        }
        for (size_t k = 0; k < a[i].points.size(); ++k) {
            const trace::ContourPoint &p = a[i].points[k], &q = b[i].points[k];
            if (p.x != q.x || p.y != q.y || p.code != q.code || p.turn != q.turn) {
                why = "stretch " + std::to_string(i) + ", point " + std::to_string(k) + ": " + std::to_string(p.x) +
                      "," + std::to_string(p.y) + " turn " + std::to_string(p.turn) + " against " +
                      std::to_string(q.x) + "," + std::to_string(q.y) + " turn " + std::to_string(q.turn);
                return false;
            }
        }
    }
    return true;
}

TEST_F(ContourTrace, ShapesBeyondPixel3276TraceAsNearTheOrigin) {
    // A disc with a square hole and a bar, near the origin and again across x = 3500 of a
    // 4000 x 3000 scan.
    const auto shape = [](int32_t ox, int32_t oy) {
        return [=](int32_t x, int32_t y) {
            const int32_t u = x - ox, v = y - oy;
            const bool disc = (u - 40) * (u - 40) + (v - 40) * (v - 40) <= 35 * 35;
            const bool hole = u > 30 && u < 50 && v > 30 && v < 50;
            const bool bar = u >= 90 && u < 96 && v >= 5 && v < 80;
            return (disc && !hole) || bar;
        };
    };
    qmtest::scanOfPicture(200, 120, shape(10, 10));
    qmtest::recordStretches();
    trace::traceAllContours();
    const std::vector<qmtest::HandedStretch> nearOrigin = qmtest::handedStretches;
    ASSERT_GE(nearOrigin.size(), 4u);

    startState();
    qmtest::scanOfPicture(4000, 3000, shape(3450, 2800));
    qmtest::recordStretches();
    trace::traceAllContours();
    std::string why;
    EXPECT_TRUE(sameStretches(stretchesMovedBy(3440, 2790), nearOrigin, why)) << why;
    EXPECT_TRUE(platform::shownMessages.empty());
}

TEST_F(ContourTrace, AContourTracesAlikeWhateverWasTracedBeforeIt) {
    // An open hook, alone and after two closed contours of other shapes, at the same place.
    const auto hook = [](int32_t x, int32_t y) { return (x == 40 && y >= 6 && y <= 20) || (y == 20 && x > 40 && x <= 46); };
    const auto square = [](int32_t x, int32_t y) { return x >= 5 && x <= 14 && y >= 5 && y <= 14; };
    const auto diamond = [](int32_t x, int32_t y) { return std::abs(x - 27) + std::abs(y - 12) <= 6; };
    qmtest::scanOfPicture(60, 30, hook);
    qmtest::recordStretches();
    trace::traceAllContours();
    const std::vector<qmtest::HandedStretch> alone = qmtest::handedStretches;
    ASSERT_FALSE(alone.empty());

    startState();
    qmtest::scanOfPicture(60, 30, [&](int32_t x, int32_t y) { return hook(x, y) || square(x, y) || diamond(x, y); });
    qmtest::recordStretches();
    trace::traceAllContours();
    // The square's and the diamond's stretches come first.
    ASSERT_GT(qmtest::handedStretches.size(), alone.size());
    const std::vector<qmtest::HandedStretch> last(qmtest::handedStretches.end() - static_cast<std::ptrdiff_t>(alone.size()),
                                                 qmtest::handedStretches.end());
    std::string why;
    EXPECT_TRUE(sameStretches(last, alone, why)) << why;
}

TEST_F(ContourTrace, TheScanStartsContoursColumnByColumnFromTheBottomOverTheWholeBitmap) {
    // Rings, discs and bars strewn over the picture and across columns 1024 to 1026 and rows 63
    // to 65, 127 to 129, with shapes on the frame and in the last columns and rows inside it: the
    // scan finds the contours that the documented order of start pixels finds, in that order.
    struct Case {
        int32_t w, h;
    };
    for (const Case c : {Case{1100, 200}, Case{1030, 70}, Case{70, 130}, Case{9, 9}}) {
        std::vector<char> black(static_cast<size_t>(c.w) * static_cast<size_t>(c.h), 0);
        const auto ring = [&](int32_t cx, int32_t cy, int32_t outer, int32_t inner) {
            for (int32_t y = std::max(cy - outer, 0); y <= std::min(cy + outer, c.h - 1); ++y)
                for (int32_t x = std::max(cx - outer, 0); x <= std::min(cx + outer, c.w - 1); ++x) {
                    const int32_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    if (d <= outer * outer && d >= inner * inner) black[static_cast<size_t>(y * c.w + x)] = 1;
                }
        };
        for (int32_t i = 0; i < 60; ++i)
            ring((i * 397 + 11) % c.w, (i * 131 + 5) % c.h, 2 + i % 9, i % 3 == 0 ? i % 9 : 0);
        for (const int32_t at : {63, 64, 65, 127, 128, 129}) {
            ring(1025, at, 3 + at % 4, at % 2 == 0 ? 2 : 0);
            ring(c.w - 2, at, 4, 0);
            ring(at, c.h - 2, 3, 1);
        }
        for (int32_t x = 990; x < std::min(1070, c.w); ++x)
            for (int32_t y = 60; y < std::min(68, c.h); ++y)
                black[static_cast<size_t>(y * c.w + x)] = 1;
        const auto inside = [&](int32_t x, int32_t y) {
            return black[static_cast<size_t>(y * c.w + x)] != 0;
        };
        const std::string what = std::to_string(c.w) + " x " + std::to_string(c.h);

        startState();
        qmtest::scanOfPicture(c.w, c.h, inside);
        const std::vector<TracedContour> scanned = qmtest::traceAndRecord();
        EXPECT_EQ(qmtest::blackScanPixels(), 0) << what;

        startState();
        qmtest::scanOfPicture(c.w, c.h, inside);
        qmtest::tracedContours.clear();
        trace::contourProcessor = qmtest::recordContour;
        for (int32_t x = 1; x <= c.w - 2; ++x)
            for (int32_t y = c.h - 2; y >= 1; --y)
                while (trace::scanBitmap.at(x, y) == trace::scanBlack) {
                    int32_t tx = x, ty = y;
                    trace::traceContour(tx, ty);
                }
        const std::vector<TracedContour>& inOrder = qmtest::tracedContours;

        EXPECT_GE(scanned.size(), c.w > 100 ? 40u : 1u) << what;
        ASSERT_EQ(scanned.size(), inOrder.size()) << what;
        for (size_t i = 0; i < scanned.size(); ++i) {
            ASSERT_EQ(scanned[i].count(), inOrder[i].count()) << what << ", contour " << i;
            for (int32_t k = 0; k <= scanned[i].count(); ++k) {
                const trace::ContourPoint &p = scanned[i][k], &q = inOrder[i][k];
                EXPECT_TRUE(p.x == q.x && p.y == q.y && p.code == q.code)
                    << what << ", contour " << i << ", point " << k << ": " << p.x << "," << p.y
                    << " against " << q.x << "," << q.y;
            }
        }
    }
}

} // namespace
