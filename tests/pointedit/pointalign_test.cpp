#include "pointedit/pointalign.h"

#include "shared/inputstate.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"

#include <vector>

namespace {

using store::Row;
using Rows = std::vector<Row>;

// Buffer points are canvas pixels; the view puts drawing point (x, y) at pixel (x, 400 - y).
class PointAlign : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        store::newDrawing(0);
        render::zoom = 1;
        render::offX = 0;
        render::offY = 400;
    }
    static void edit(int16_t code, const Rows& points, int16_t current) {
        store::curType = code;
        store::curCount = int16_t(points.size() - 1);
        for (size_t i = 0; i < points.size(); ++i) store::segmentBuf[int(i)] = points[i];
        store::curPoint = current;
    }
    // Where the point editor would take the current point: the cursor plus its fractions.
    static Row cursorPlace() {
        return {commands::mouseX + commands::subPixelX, commands::mouseY + commands::subPixelY};
    }
};

TEST_F(PointAlign, APolylinePointLinesUpWithItsNearestNeighbour) {
    struct Case {
        const char* what;
        Rows points;
        int16_t current;
        bool moves;
        Row place;
    };
    const Case cases[] = {
        {"level with the next point", {{103, 180}, {100, 100}, {160, 98}}, 1, true, {100, 98}},
        {"above the previous point", {{103, 180}, {100, 100}, {160, 95}}, 1, true, {103, 100}},
        {"a tie moves nothing", {{103, 180}, {100, 100}, {160, 97}}, 1, false, {}},
        {"level with the previous point: only an x", {{160, 100}, {100, 100}, {103, 180}}, 1, true, {103, 100}},
        {"an open first point has only its next", {{100, 100}, {160, 98}, {200, 300}}, 0, true, {100, 98}},
    };
    for (const Case& c : cases) {
        edit(-2, c.points, c.current);
        commands::mouseX = commands::mouseY = 0;
        int16_t result = 0;
        pointedit::alignPointToNeighbours(result, 0, 0, 0);
        EXPECT_EQ(result, c.moves ? 10 : 0) << c.what;
        if (!c.moves) continue;
        EXPECT_FLOAT_EQ(cursorPlace().x, c.place.x) << c.what;
        EXPECT_FLOAT_EQ(cursorPlace().y, c.place.y) << c.what;
    }
}

TEST_F(PointAlign, ACurvePointAtAJointTakesTheOtherLinesDirectionUnlessThatIsAnArc) {
    struct Case {
        const char* what;
        Rows previousLine; // in drawing units, ending on the curve's first point
        int16_t code;
        bool moves;
        Row place;
    };
    const Case cases[] = {
        // The line before runs right along canvas y 100: point 1 goes onto its continuation, a
        // twentieth of the chord from the joint, nudged a fiftieth of it towards point 2.
        {"after a straight line", {{-2, 2}, {0, 300}, {100, 300}}, -1, true, {107, 100}},
        // After an arc the point is only smoothed: a third of the way to its smooth place.
        {"after an arc", {{-3, 3}, {0, 300}, {50, 320}, {100, 300}}, -1, true, {155.971f, 131.856f}},
        {"an arc itself does nothing", {{-2, 2}, {0, 300}, {100, 300}}, -3, false, {}},
        {"nor a multi-arc", {{-2, 2}, {0, 300}, {100, 300}}, -4, false, {}},
    };
    for (const Case& c : cases) {
        store::clearRows(7, 20);
        std::copy(c.previousLine.begin(), c.previousLine.end(), store::drawingRows.begin() + 7);
        store::recountUsedRows();
        edit(c.code, {{100, 100}, {150, 150}, {200, 100}}, 1);
        int16_t result = 0;
        pointedit::alignPointToNeighbours(result, 0, 7, 0);
        EXPECT_EQ(result, c.moves ? 10 : 0) << c.what;
        if (!c.moves) continue;
        EXPECT_NEAR(cursorPlace().x, c.place.x, 0.01) << c.what;
        EXPECT_NEAR(cursorPlace().y, c.place.y, 0.01) << c.what;
    }
}

} // namespace
