// The cursor put on a point that has fractions of a pixel: the whole pixel, halves to the even
// one, and the fraction kept for the point that follows the cursor.
#include "shared/inputstate.h"
#include "shared/cursorpoint.h"
#include "support/testenv.h"

namespace {

class CursorOnPoint : public qmtest::QmTest {};

TEST_F(CursorOnPoint, TheCursorTakesTheNearestPixelAndTheFractionIsKept) {
    struct Case {
        float x, y;
        int16_t mouseX, mouseY;
        float subX, subY;
    } cases[] = {
        {10.5f, 11.5f, 10, 12, 0.5f, -0.5f},
        {10, 11, 10, 11, 0, 0},
        {-3.25f, 7.75f, -3, 8, -0.25f, -0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        pointedit::placeCursorOnPoint(c.x, c.y);
        EXPECT_EQ(commands::mouseX, c.mouseX);
        EXPECT_EQ(commands::mouseY, c.mouseY);
        EXPECT_EQ(commands::subPixelX, c.subX);
        EXPECT_EQ(commands::subPixelY, c.subY);
        commands::mouseX = commands::mouseY = 0;
        commands::cursorOp(3); // the system cursor stands there
        EXPECT_EQ(commands::mouseX, c.mouseX);
        EXPECT_EQ(commands::mouseY, c.mouseY);
    }
}

} // namespace
