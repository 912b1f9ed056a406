// The outline's distance as the user gives it: Enter, typed digits, Esc or a click at a mouse
// position held on the normal of the nearest preview point; the preview's points, its side and
// its erasure; and the outline command around the entry.
#include "commands/dispatcher.h"
#include "shared/inputstate.h"
#include "edit/outline.h"
#include "edit/outlinedistance.h"
#include "shared/selection.h"
#include "edit/selectiondrag.h"
#include "edit/selecttool.h"
#include "platform/canvas.h"
#include "render/arcgeometry.h"
#include "shared/view.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "support/canvasinput.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using qmtest::script;
using qmtest::typed;

// A square of side 50 drawn anticlockwise from (50, 50), at zoom 2 on a 640 x 480 canvas:
// canvas (100, 380) to (200, 280). The default distance is 0.3 cm: 3 units, 6 pixels.
class OutlineDistance : public qmtest::SelectionDragTest {
  protected:
    void SetUp() override {
        SelectionDragTest::SetUp();
        render::zoom = 2;
        qmtest::layHatchedCanvas();
        platform::tekening.drawMode = platform::drawModeXorPen;
        edit::outlineDistance = 0.3f;
        qmtest::putRows(7, {{-2, 5}, {50, 50}, {100, 50}, {100, 100}, {50, 100}, {50, 50}});
        selectOnly(7, 12);
        render::pickX = 110, render::pickY = 390; // nearest to the first corner
    }
    static void selectOnly(int32_t from, int32_t to) {
        store::recountUsedRows();
        edit::selectionList[0] = {static_cast<float>(from), static_cast<float>(to)};
        edit::aantalfiguren = 1;
        edit::selektet = 1;
    }
    // The entry's first pump only waits for the buttons to be up: input comes after it.
    static float ask() {
        platform::inputScript.push_front({});
        float d = 99;
        edit::askOutlineDistance(d);
        return d;
    }
    static void keys(const std::string& text) {
        for (char c : text)
            script({typed(static_cast<unsigned char>(c))});
    }
};

TEST_F(OutlineDistance, EnterTypedValuesAndEscGiveTheDistanceInDrawingUnits) {
    struct Case {
        std::string keys;
        float displayUnit;
        float expected;
    };
    const Case cases[] = {
        {"\r", 1, -3},         // the default, to the right of the square's travel
        {"2\r", 1, -20},       // cm at 0.1 cm a unit
        {"-2\r", 1, 20},       // the other side
        {"2,5\r", 1, -25},     // a comma is a point
        {"150\r", 1, -3},      // 100 and more: the default
        {"-150\r", 1, 1500},   // a negative value of any size passes
        {"05\r", 1, -50},      // a lone 0 is dropped
        {"0.0\r", 1, -3},      // a value of 0: the default
        {"-\r", 1, -3},        // no number
        {"2x-\b4\r", 1, -40},  // other keys ignored, a minus only first, Backspace
        {"1\r", 2.54f, -25.4f}, // an inch
        {"\x1b", 1, 0},         // Esc
        {"2\x1b", 1, 0},
    };
    for (const Case& c : cases) {
        startup::displayUnitFactor = c.displayUnit;
        keys(c.keys);
        EXPECT_NEAR(ask(), c.expected, 1e-3) << c.keys;
        EXPECT_EQ(commands::lastKeyCode, 0) << c.keys;
        EXPECT_TRUE(platform::inputScript.empty()) << c.keys;
    }
}

TEST_F(OutlineDistance, AKeyFromBeforeTheEntryIsForgottenOneTypedWhileItWaitsForTheButtonsIsKept) {
    float d = 99;
    commands::lastKeyCode = 13; // an Enter from before the entry
    script({qmtest::nothingHappens()});
    keys("2\r");
    edit::askOutlineDistance(d);
    EXPECT_NEAR(d, -20, 1e-3);

    script({typed(13)}); // arrives in the entry's first pump, a quick Enter after the command's key
    edit::askOutlineDistance(d);
    EXPECT_NEAR(d, -3, 1e-3);
    EXPECT_TRUE(platform::inputScript.empty());
}

TEST_F(OutlineDistance, ATextBlockFirstTakesTheDefaultOutward) {
    qmtest::putRows(20, {{-20, 5}, {250, 50}, {300, 50}, {300, 70}, {250, 70}, {1, 1}});
    text::textLineAt(1).height = 20;
    selectOnly(20, 25);
    script({typed(13)});
    EXPECT_NEAR(ask(), 3, 1e-3);
    // A typed value is inward for texts too.
    keys("2\r");
    EXPECT_NEAR(ask(), -20, 1e-3);
}

TEST_F(OutlineDistance, TheMouseChoosesTheDistanceAlongTheNormalOnItsOwnSide) {
    // The reference point is the first corner, canvas (100, 380), whose step runs right: its
    // normal points up the screen, into the square. The cursor starts 6 pixels below it.
    struct Case {
        std::vector<qmtest::Step> steps;
        float expected;
        int16_t cursorX, cursorY;
    };
    const double reach = std::hypot(30.0, 20.0); // from the corner to (130, 400) or (130, 360)
    const Case cases[] = {
        {{qmtest::pressAt(100, 386)}, -3, 100, 386},                 // a click where it starts
        {{qmtest::dragTo(130, 400, 0), qmtest::pressAt(130, 400)}, static_cast<float>(-reach / 2), 100,
         static_cast<int16_t>(std::lround(380 + reach))},             // outside, below
        {{qmtest::dragTo(130, 360, 0), qmtest::pressAt(130, 360)}, static_cast<float>(reach / 2), 100,
         static_cast<int16_t>(std::lround(380 - reach))},             // inside, above
    };
    for (const Case& c : cases) {
        for (const qmtest::Step& s : c.steps)
            platform::inputScript.push_back(s);
        EXPECT_NEAR(ask(), c.expected, 2e-3);
        // The cursor stands on the normal through the corner, not under the mouse.
        EXPECT_EQ(commands::mouseX, c.cursorX);
        EXPECT_EQ(commands::mouseY, c.cursorY);
        script({qmtest::releaseAt(commands::mouseX, commands::mouseY)});
        commands::waitMouseUp();
    }
}

TEST_F(OutlineDistance, AFigureOfOnePointHasNoPreviewAndTakesTheDefault) {
    qmtest::putRows(20, {{-2, 2}, {60, 60}, {60, 60}});
    selectOnly(20, 22);
    const std::vector<int32_t> before = qmtest::canvasPicture();
    script({qmtest::dragTo(130, 400, 0), typed(13)});
    EXPECT_NEAR(ask(), -3, 1e-3);
    EXPECT_TRUE(qmtest::canvasPicture() == before);
}

TEST_F(OutlineDistance, ThePreviewIsGoneWhenTheEntryEndsWhateverTheMouseDid) {
    const std::vector<int32_t> before = qmtest::canvasPicture();
    script({qmtest::dragTo(130, 400, 0), qmtest::dragTo(140, 300, 0), typed('3'), qmtest::dragTo(90, 390, 0),
            typed(27)});
    EXPECT_EQ(ask(), 0);
    EXPECT_TRUE(qmtest::canvasPicture() == before);
}

TEST_F(OutlineDistance, ThePreviewLiesOnTheSideTheOutlineIsBuilt) {
    // Enter builds the outline 3 units outside: its bottom edge at y 47, canvas row 386. The
    // preview drawn with the default distance covers that row under the square's bottom edge.
    int16_t last = 0;
    store::figStart = 7, store::figEnd = 12;
    edit::flattenFigureForPreview(last);
    ASSERT_EQ(last, 4);
    const std::vector<int32_t> before = qmtest::canvasPicture();
    edit::drawOutlinePreview(-6, last);
    EXPECT_NE(platform::tekening.getPixel(150, 386), before[386 * 640 + 150]);
    EXPECT_EQ(platform::tekening.getPixel(150, 374), before[374 * 640 + 150]);
    edit::drawOutlinePreview(-6, last);
    EXPECT_TRUE(qmtest::canvasPicture() == before);

    float d = -3;
    edit::makeOutlineOfSelection(d);
    int32_t outline = 13;
    while (outline < store::MAXPOINTER && store::rowAt(outline).x != -2)
        ++outline;
    ASSERT_LT(outline, store::MAXPOINTER);
    EXPECT_NEAR(store::rowAt(outline + 1).y, 47, 1e-3);
}

TEST_F(OutlineDistance, ThePreviewHoldsAtMost150PointsFromTheSegmentLastPicked) {
    // Rows 7.. a zigzag of 200 points (each step turns a quarter), then a zigzag of 10 that
    // starts where the first ends.
    std::vector<store::Row> rows{{-2, 200}};
    for (int i = 0; i < 200; ++i)
        rows.push_back({10.0f + i, 10.0f + (i % 2)});
    rows.push_back({-2, 10});
    for (int i = 0; i < 10; ++i)
        rows.push_back({209.0f + i, 11.0f - (i % 2) * 5});
    for (size_t k = 0; k < rows.size(); ++k)
        store::drawingRows[7 + k] = rows[k];
    const int32_t second = 7 + 201;
    selectOnly(7, second + 10);
    struct Case {
        int32_t picked;
        int16_t lastIndex;
        float firstX;
    };
    const Case cases[] = {
        {0, 149, 20},            // none picked: from the start
        {7 + 50, 149, 20},       // a row of the first segment
        {second + 3, 9, 418},    // the second segment, to the figure's end
    };
    for (const Case& c : cases) {
        edit::pickedRow = c.picked;
        store::figStart = 7, store::figEnd = second + 10;
        int16_t last = 0;
        edit::flattenFigureForPreview(last);
        EXPECT_EQ(last, c.lastIndex) << c.picked;
        EXPECT_FLOAT_EQ(edit::previewPoint(0).x, c.firstX) << c.picked;
        EXPECT_EQ(edit::previewPoint(last).bearing, edit::previewPoint(last - 1).bearing);
    }
}

TEST_F(OutlineDistance, TheNearestPointIsTheFirstOfEqualsAndNoneFarIsPoint0) {
    for (int i = 0; i < 3; ++i)
        edit::previewPoint(i) = {10.0f * i, 0, 0};
    struct Case {
        float pickX, pickY;
        int16_t index;
    };
    const Case cases[] = {{11, 0, 1}, {15, 0, 1}, {25, 3, 2}, {-400000, 0, 0}};
    for (const Case& c : cases) {
        render::pickX = c.pickX, render::pickY = c.pickY;
        int16_t index = -1;
        edit::findNearestCapturedPoint(2, index);
        EXPECT_EQ(index, c.index) << c.pickX;
    }
}

TEST_F(OutlineDistance, TheCommandWithEscBuildsNothingAndPutsViewAndPenBack) {
    render::viewMode = 10;
    const int32_t used = store::MAXPOINTER;
    const auto slot = store::undoSlot;
    script({qmtest::nothingHappens(), typed(27)});
    int16_t result = 0;
    commands::dispatchCommand(52, result);
    EXPECT_EQ(store::MAXPOINTER, used);
    EXPECT_EQ(store::undoSlot, slot);
    EXPECT_EQ(render::viewMode, 10);
    EXPECT_EQ(platform::tekening.drawMode, platform::drawModeCopyPen);

    script({qmtest::nothingHappens()});
    keys("2\r");
    commands::dispatchCommand(52, result);
    EXPECT_GT(store::MAXPOINTER, used);
    EXPECT_NE(store::undoSlot, slot);
}

} // namespace
