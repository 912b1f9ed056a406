/*
 * Checks the arrow that shows a line's direction beside the current point, and its X and Y
 * captions. The fixture puts a line into the shared segment buffer and cur variables, which
 * computeDirectionMarker reads alongside its reference point. Position and direction come back in
 * the form drawDirectionMarker takes, though the drawing test passes fixed values.
 */
#include "pointedit/directionmarker.h"

#include "shared/mainwindowstate.h"
#include "platform/canvas.h"
#include "shared/view.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <array>
#include <string>
#include <vector>

namespace {

using store::Row;
using Rows = std::vector<Row>;

class DirectionMarker : public qmtest::QmTest {
  protected:
    static void edit(const Rows& points, int16_t current) {
        store::curType = -2;
        // Index of the last point, not the number of points: two points give 1.
        store::curCount = int16_t(points.size() - 1);
        for (size_t i = 0; i < points.size(); ++i) store::segmentBuf[int(i)] = points[i];
        store::curPoint = current;
    }
};

TEST_F(DirectionMarker, TheArrowShowsTheLinesDirectionBesideThePoint) {
    struct Case {
        const char* what;
        Rows points;
        int16_t current;
        int16_t markerX, markerY, dirX, dirY;
    };
    // The arrow stands 40 pixels right of and above the point, flipping sides near the right edge
    // or top. When both direction parts are nonzero, markerX carries 5000 extra: 150 + 40 + 5000 =
    // 5190. Direction comes from the previous point, so the last case has none although the next
    // point differs.
    const Case cases[] = {
        {"running right", {{100, 300}, {200, 300}, {300, 300}}, 1, 240, 260, 16, 0},
        {"diagonal, up and right, at the last point", {{100, 300}, {150, 250}}, 1, 5190, 210, 12, -12},
        {"diagonal, down and left, at the first point", {{300, 100}, {250, 150}}, 0, 5340, 60, -12, 12},
        {"steep: the smaller part rounds away", {{100, 300}, {110, 200}, {120, 100}}, 1, 150, 160, 0, -16},
        {"near the right edge the arrow stands left", {{500, 300}, {620, 300}, {630, 300}}, 1, 580, 260, 16, 0},
        {"near the top it stands below", {{100, 10}, {200, 10}, {300, 10}}, 1, 240, 50, 16, 0},
        {"equal points give no arrow", {{100, 300}, {100, 300}, {300, 300}}, 1, 140, 260, 0, 0},
    };
    for (const Case& c : cases) {
        edit(c.points, c.current);
        // Leftover text shows that a missing arrow clears the X caption.
        commands::selXlabel.caption = commands::selYlabel.caption = "old";
        int16_t mx = 0, my = 0, vx = 0, vy = 0;
        pointedit::computeDirectionMarker(c.points[0].x, c.points[0].y, mx, my, vx, vy);
        EXPECT_EQ(mx, c.markerX) << c.what;
        EXPECT_EQ(my, c.markerY) << c.what;
        EXPECT_EQ(vx, c.dirX) << c.what;
        EXPECT_EQ(vy, c.dirY) << c.what;
        const bool noArrow = c.dirX == 0 && c.dirY == 0;
        EXPECT_EQ(commands::selXlabel.caption.empty(), noArrow) << c.what;
    }
}

TEST_F(DirectionMarker, TheLabelsMeasureFromTheReferenceInTheDisplayUnit) {
    // 10 pixels / 2 * 0.1 gives 0.5; upward counts as positive.
    render::zoom = 2;
    store::unitCm = 0.1f;
    startup::displayUnitFactor = 1;
    edit({{100, 300}, {200, 300}}, 1);
    int16_t mx = 0, my = 0, vx = 0, vy = 0;
    pointedit::computeDirectionMarker(190, 304, mx, my, vx, vy); // the point 10 pixels right, 4 up
    EXPECT_EQ(commands::selXlabel.caption.substr(0, 3), "0.5");
    EXPECT_EQ(commands::selYlabel.caption.substr(0, 3), "0.2");
}

TEST_F(DirectionMarker, DrawnTwiceItIsGone) {
    qmtest::layHatchedCanvas();
    platform::Canvas& c = platform::tekening;
    // XOR drawing cancels itself, so the second call must restore the hatching exactly.
    c.drawMode = platform::drawModeXorPen;
    const auto before = qmtest::paintedPixels();
    for (auto [mx, my, vx, vy] : {std::array<int16_t, 4>{240, 260, 16, 0}, {5190, 210, 12, -12}, {140, 260, 0, 0}}) {
        pointedit::drawDirectionMarker(mx, my, vx, vy);
        if (vx != 0 || vy != 0) {
            EXPECT_FALSE(before == qmtest::paintedPixels()) << mx;
        }
        pointedit::drawDirectionMarker(mx, my, vx, vy);
        EXPECT_TRUE(before == qmtest::paintedPixels()) << mx;
    }
}

} // namespace
