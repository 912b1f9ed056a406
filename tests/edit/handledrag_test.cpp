// Dragging the handles of the move-and-scale frame as a user does on the canvas: a click or Esc
// changes nothing, corners keep the proportions and mirror across the anchor, Shift snaps the
// factor, Ctrl scales a corner about the centre, and the bottom handle of a one-line text bends
// it; the release changes the drawing once after one undo state.
#include "shared/mainwindowstate.h"
#include "shared/smallhelpers.h"
#include "edit/dragpreview.h"
#include "edit/handledrag.h"
#include "edit/selectiondrag.h"
#include "edit/selecttool.h"
#include "shared/view.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "render/undoring.h"
#include "support/canvaspixels.h"
#include "text/textarc.h"
#include "store/textlines.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

namespace edit {
// Boxes compare and print by their four values, for tables of expected boxes.
inline bool operator==(const SelectionBox& a, const SelectionBox& b) {
    return a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax && a.ymax == b.ymax;
}
inline std::ostream& operator<<(std::ostream& o, const SelectionBox& b) {
    return o << "{" << b.xmin << ", " << b.ymin << ", " << b.xmax << ", " << b.ymax << "}";
}
} // namespace edit

namespace {

using store::Row;
using qmtest::dragTo;
using qmtest::releaseAt;
using qmtest::typed;

class HandleDrag : public qmtest::SelectionDragTest {
  protected:
    // At zoom 1 the frame lies 5 pixels outside the box, y downward.
    static void selectRectangle(float x1, float y1, float x2, float y2) {
        layRectangle(x1, y1, x2, y2);
        selectFigures({{12, 17}});
    }
    static void selectText(const std::string& s, float baseLength = 100) {
        layText(7, s, baseLength);
        selectFigures({{7, 12}});
    }
    static int16_t drag(int16_t handle, std::initializer_list<qmtest::Step> steps, int16_t key = 0) {
        return dragWith(edit::dragSelectionHandle, handle, steps, key);
    }
};

TEST_F(HandleDrag, TheFrameFollowsTheHandle) {
    struct Case {
        int16_t handle, ctrl;
        edit::FramePoint p1, p2;
    };
    // Start frame (10, 20)-(110, 70), offset (6, -4).
    for (const Case& c : {Case{2, 0, {10, 16}, {116, 70}}, Case{2, 200, {4, 16}, {116, 74}},
                          Case{3, 0, {16, 20}, {110, 66}}, Case{4, 200, {16, 16}, {104, 74}},
                          Case{5, 0, {10, 20}, {116, 66}}, Case{6, 200, {10, 16}, {110, 70}},
                          Case{7, 0, {10, 20}, {110, 66}}, Case{8, 0, {16, 20}, {110, 70}},
                          Case{9, 200, {10, 20}, {116, 70}}, Case{1, 0, {10, 20}, {110, 70}}}) {
        edit::selectionFrame[0] = {10, 20};
        edit::selectionFrame[1] = {110, 70};
        edit::updateDragFrame(c.handle, c.ctrl, 6, -4, 10, 20, 110, 70);
        EXPECT_EQ(edit::selectionFrame[0].x, c.p1.x) << c.handle << " " << c.ctrl;
        EXPECT_EQ(edit::selectionFrame[0].y, c.p1.y) << c.handle << " " << c.ctrl;
        EXPECT_EQ(edit::selectionFrame[1].x, c.p2.x) << c.handle << " " << c.ctrl;
        EXPECT_EQ(edit::selectionFrame[1].y, c.p2.y) << c.handle << " " << c.ctrl;
    }
    // The rotate frame's corners turn about its centre, clockwise on the canvas.
    edit::updateDragFrame(104, 0, static_cast<float>(M_PI / 2), 0, 0, 0, 20, 10);
    const edit::FramePoint expected[] = {{15, -5}, {5, -5}, {5, 15}, {15, 15}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(edit::selectionFrame[k].x, expected[k].x, 1e-4) << k;
        EXPECT_NEAR(edit::selectionFrame[k].y, expected[k].y, 1e-4) << k;
    }
}

TEST_F(HandleDrag, AClickOrEscChangesNothing) {
    selectRectangle(250, 50, 290, 70); // frame (245, 405)-(295, 435)
    const std::vector<Row> before = rows(0, 30);
    const std::vector<int32_t> canvas = qmtest::canvasPicture();
    const auto frame = edit::selectionFrame;
    const int16_t newest = store::undoNewest;
    struct Case {
        int16_t handle;
        std::initializer_list<qmtest::Step> steps;
        int16_t returned;
    };
    for (const Case& c : {Case{2, {releaseAt(295, 405)}, -100}, Case{9, {releaseAt(295, 420)}, 9},
                          Case{5, {dragTo(297, 437), releaseAt(297, 437)}, -100}, // within the dead zone
                          Case{9, {dragTo(297, 422), releaseAt(297, 422)}, 9},
                          Case{9, {dragTo(330, 420), dragTo(360, 430), typed(27)}, 9},
                          Case{5, {dragTo(330, 450), typed(27)}, 5}}) {
        EXPECT_EQ(drag(c.handle, c.steps), c.returned) << c.handle;
        EXPECT_EQ(rows(0, 30), before) << c.handle;
        EXPECT_EQ(qmtest::canvasPicture(), canvas) << c.handle;
        EXPECT_EQ(store::undoNewest, newest) << c.handle;
        EXPECT_EQ(edit::selectionFrame[1].x, frame[1].x);
        EXPECT_EQ(edit::selectionFrame[1].y, frame[1].y);
        EXPECT_EQ(edit::activeHandle, 0);
        EXPECT_EQ(edit::oneTextSelected, 0);
        EXPECT_EQ(commands::lastKeyCode, 0);
    }
}

TEST_F(HandleDrag, CornersKeepTheProportionsAndMirrorAcrossTheAnchor) {
    struct Case {
        edit::SelectionBox figure;
        int16_t x, y; // mouse at the release
        edit::SelectionBox result;
    };
    // Bottom-right handle, anchor the top-left corner. Wide box (250, 50)-(290, 70): handle at
    // (295, 435), anchor (245, 405); tall box (250, 50)-(270, 90): handle (275, 435), anchor
    // (245, 385).
    for (const Case& c : {
             Case{{250, 50, 290, 70}, 315, 445, {250, 40, 310, 70}}, // on the diagonal: x 1.5
             Case{{250, 50, 290, 70}, 315, 435, {250, 45, 300, 70}}, // the mean of x and the diagonal's
             Case{{250, 50, 270, 90}, 275, 455, {250, 40, 275, 90}}, // tall: y leads
             Case{{250, 50, 290, 70}, 248, 470, {210, 50, 250, 70}}, // within 4 of the anchor: mirror
             Case{{250, 50, 290, 70}, 5, 470, {210, 50, 250, 70}},   // however far
             Case{{250, 50, 290, 70}, 500, 300, {250, 70, 290, 90}}, // above it: top-bottom
             Case{{250, 50, 290, 70}, 200, 300, {250, 70, 290, 90}}, // both: top-bottom only
         }) {
        const edit::SelectionBox& f = c.figure;
        selectRectangle(f.xmin, f.ymin, f.xmax, f.ymax);
        const int16_t hx = static_cast<int16_t>(f.xmax + 5);
        drag(5, {dragTo(hx + 10, 440), dragTo(c.x, c.y), releaseAt(c.x, c.y)});
        EXPECT_EQ(edit::selectionBox, c.result) << c.x << ", " << c.y;
        EXPECT_EQ(store::rowAt(8), (Row{c.result.xmin, c.result.ymin})) << c.x << ", " << c.y;
        EXPECT_EQ(store::rowAt(9), (Row{c.result.xmax, c.result.ymax})) << c.x << ", " << c.y;
    }
}

TEST_F(HandleDrag, ShiftSnapsTheFactorAndCtrlScalesACornerAboutTheCentre) {
    struct Case {
        int16_t handle, key, x, y;
        edit::SelectionBox result;
    };
    // Box (250, 50)-(290, 70), 40 x 20; the right-middle handle at (295, 420).
    for (const Case& c : {
             Case{9, 205, 45, 420, {50, 50, 250, 70}},   // d = -250: factor -5
             Case{9, 205, 75, 420, {90, 50, 250, 70}},   // d = -220 = -5.5 W: -4
             Case{9, 205, 255, 420, {250, 50, 270, 70}}, // d = -40: 0.5
             Case{9, 205, 290, 420, {250, 50, 290, 70}}, // d = -5 within a quarter: 1, no change
             Case{9, 205, 315, 420, {250, 50, 310, 70}}, // d = 20 = 0.5 W: 1.5
             Case{9, 205, 435, 420, {250, 50, 450, 70}}, // d = 140 = 3.5 W: 5
             Case{9, 206, 315, 420, {250, 50, 310, 70}}, // Ctrl does nothing on a side
             Case{6, 205, 270, 395, {250, 50, 290, 80}}, // top, d = 10 = 0.5 H: 1.5
             // Bottom-right with Ctrl and Shift: the doubled drag snaps to 1.5, half on each side.
             Case{5, 206, 305, 440, {240, 45, 300, 75}},
             // Ctrl alone on a corner: both sides move by the offset.
             Case{5, 200, 305, 440, {240, 45, 300, 75}},
         }) {
        selectRectangle(250, 50, 290, 70);
        const int16_t h = c.handle;
        const int16_t sx = h == 9 ? 295 : h == 6 ? 270 : 295, sy = h == 9 ? 420 : h == 6 ? 405 : 435;
        drag(h, {dragTo(sx + (c.x > sx ? 4 : -4), sy), dragTo(c.x, c.y), releaseAt(c.x, c.y)}, c.key);
        EXPECT_EQ(edit::selectionBox, c.result) << h << " " << c.key << " " << c.x;
    }
}

TEST_F(HandleDrag, TheReleaseTransformsOnceAfterOneUndoStateShowingTheFrameBefore) {
    selectRectangle(250, 50, 290, 70);
    const std::vector<int32_t> before = qmtest::canvasPicture();
    drag(9, {dragTo(305, 420), dragTo(315, 420), releaseAt(315, 420)});
    // Once: the polyline is 1.5 times as wide from its left side.
    EXPECT_EQ(rows(13, 17), (std::vector<Row>{{250, 50}, {310, 50}, {310, 70}, {250, 70}, {250, 50}}));
    EXPECT_EQ(words(store::undoDetail), (std::vector<std::string>{std::to_string(1 + 9), "12", "77"}));
    EXPECT_EQ(qmtest::canvasPicture(store::BakPicture[static_cast<size_t>(store::undoSlot)]), before);
    EXPECT_EQ(edit::selectionFrame[1].x, 315); // the frame around the new box
    EXPECT_EQ(edit::activeHandle, 0);

    // The labels of the drag: the new size in per cent, and in the display unit.
    drag(9, {dragTo(325, 420), dragTo(345, 420), typed(27)});
    EXPECT_EQ(commands::selXlabel.caption, commands::formatNumber(150, "##0.0") + "%");
    EXPECT_EQ(commands::selYlabel.caption, commands::formatNumber(100, "##0.0") + "%");
    const float perPixel = store::unitCm / startup::displayUnitFactor;
    EXPECT_EQ(commands::linename.caption, "X " + commands::formatNumber(90 * perPixel, " ##0.0#") + "     Y " +
                                              commands::formatNumber(20 * perPixel, " ##0.0#"));
}

TEST_F(HandleDrag, TheBottomHandleBendsALoneOneLineText) {
    struct Case {
        float roundBefore;
        int16_t endY; // the bottom handle starts at y 435
        float round;
    };
    // 500 degrees per baseline length (100 pixels) dragged across it, upward positive.
    for (const Case& c : {Case{0, 425, 50}, Case{0, 335, 360}, Case{0, 475, -200}, Case{-300, 475, -360},
                          Case{-4, 434, 0}}) {
        selectText("ARC");
        text::textLineAt(1).round = c.roundBefore;
        // The radius of the round on the baseline the drag sees (the text is measured afresh after
        // it, which moves the baseline's end to where the lettering ends).
        float radius = -1;
        text::radiusFromRound(1, 1, c.round, radius);
        drag(7, {dragTo(300, c.endY < 435 ? 430 : 440), dragTo(300, c.endY), releaseAt(300, c.endY)});
        const text::TextLineRecord& t = text::textLineAt(1);
        EXPECT_FLOAT_EQ(t.round, c.round) << c.endY;
        EXPECT_EQ(t.radius, radius);
        EXPECT_EQ(t.height, 20) << c.endY; // bent, not stretched
        EXPECT_EQ(t.baseStart.y, 50) << c.endY;
        if (c.round == 50) {
            EXPECT_EQ(commands::linename.caption,
                      "Round " + commands::formatNumber(50, " ##0.0#") + "  Radius " +
                          commands::formatNumber(radius * store::unitCm / startup::displayUnitFactor, " ##0.0#"));
        }
    }

    // Esc puts round and radius back.
    selectText("ARC");
    text::textLineAt(1).round = 30;
    text::textLineAt(1).radius = 7;
    drag(7, {dragTo(300, 420), typed(27)});
    EXPECT_EQ(text::textLineAt(1).round, 30);
    EXPECT_EQ(text::textLineAt(1).radius, 7);
}

TEST_F(HandleDrag, ATwoLineTextOrTwoFiguresStretchInsteadOfBending) {
    selectText("AB\r\nCD");
    drag(7, {dragTo(300, 440), dragTo(300, 445), releaseAt(300, 445)});
    EXPECT_EQ(text::textLineAt(1).round, 0);
    EXPECT_EQ(text::textLineAt(1).height, 30); // stretched by 10 pixels on a height of 20

    selectText("ARC");
    qmtest::putRows(20, {{-2, 2}, {250, 40}, {350, 40}});
    selectFigures({{7, 12}, {20, 22}});
    drag(7, {dragTo(300, 450), dragTo(300, 455), releaseAt(300, 455)});
    EXPECT_EQ(text::textLineAt(1).round, 0);
    EXPECT_EQ(store::rowAt(21).y, 30); // the line at the bottom went down by 10

}

TEST_F(HandleDrag, AOneLineTextWithoutBaselineLengthIsNotBent) {
    selectText("ARC", 0);
    text::textLineAt(1).round = 25;
    text::textLineAt(1).radius = 3;
    const int16_t newest = store::undoNewest;
    drag(7, {dragTo(300, 420), dragTo(300, 400), releaseAt(300, 400)});
    EXPECT_EQ(text::textLineAt(1).round, 25);
    EXPECT_EQ(text::textLineAt(1).radius, 3);
    EXPECT_EQ(store::undoNewest, newest);
    EXPECT_EQ(edit::oneTextArcAngle, 25);
}

} // namespace

namespace {

// The selection loop hands a corner click back as a switch of the frame, as the centre does.
TEST_F(HandleDrag, ACornerClickOrTheCentreSwitchesBetweenTheFrames) {
    struct Case {
        int16_t x, y, state;
    };
    // Frame (195, 325)-(405, 435): the top-right corner, the rotate frame's left-top corner, the
    // centre.
    selectRectangle(200, 50, 400, 150);
    for (const Case& c : {Case{405, 325, 2}, Case{195, 325, 1}, Case{300, 380, 2}, Case{300, 380, 1}}) {
        commands::mouseButton = 1;
        commands::mouseX = c.x, commands::mouseY = c.y;
        qmtest::script({releaseAt(c.x, c.y)});
        edit::selectionMouseLoop(0);
        EXPECT_EQ(edit::selektet, c.state) << c.x << ", " << c.y;
        EXPECT_EQ(edit::activeHandle, 0);
    }
    EXPECT_EQ(rows(13, 17), (std::vector<Row>{{200, 50}, {400, 50}, {400, 150}, {200, 150}, {200, 50}}));
}

} // namespace
