// The numeric selection commands: values typed in the message dialog (or an arrow key) move,
// size, mirror, turn, copy and repeat the selected figures; what the dialog shows; the cancels
// that change nothing; the grid's room running out; the canvas after a move in colour view.
#include "commands/dispatcher.h"
#include "render/selectiontotals.h"
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "commands/menufile.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "edit/selectioncommand.h"
#include "render/selectionframe.h"
#include "edit/selectionmove.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using startup::DialogFocus;
using startup::ScriptedUserAnswer;
using store::Row;
using Answers = std::vector<ScriptedUserAnswer>;

// Two closed rectangles with box records: A (100, 100)-(140, 120) in rows 7..17, B
// (160, 100)-(180, 120) in rows 18..28; both selected, the box 100..180 x 100..120 (8 x 2 cm).
class SelectionCommand : public qmtest::QmTest {
  protected:
    // The base set-up runs before fresh(), which builds on the test environment it prepares.
    void SetUp() override {
        QmTest::SetUp();
        fresh();
    }
    // The drawing and the selection every case starts from.
    static void fresh() {
        // Besides SetUp, the table tests call this again for each case, so no row, unit, zoom or
        // selection left by one case reaches the next.
        startState();
        store::newDrawing(0);
        // One drawing unit is 0.1 cm, so a typed 2 cm becomes 2 / 0.1 = 20 units.
        store::unitCm = 0.1f;
        startup::displayUnitFactor = 1;
        startup::unitNameShort = "cm.";
        // The text table is emptied first, so a caption can hold no other words than those set in
        // the next lines.
        startup::languageTexts.assign(881, std::string());
        startup::languageTexts[48] = "points";
        startup::languageTexts[302] = "Measurement";
        // A drawing point (x, y) lands on canvas pixel (2x, 480 - 2y): (200, 150) is at (400,
        // 180). The pixel checks further down rely on these values.
        render::zoom = 2;
        render::offX = 0;
        render::offY = 480;
        platform::tekening.reset(640, 480);
        // Each rectangle takes eleven rows, five for the box record and six for the figure, so the
        // second one starts at 7 + 11 = 18.
        layRectangle(7, 100, 100, 140, 120);
        layRectangle(18, 160, 100, 180, 120);
        store::recountUsedRows();
        // The selection comes last because its totals and frame are worked out from the rows laid
        // above.
        selectBoth();
    }
    static void layRectangle(int32_t at, float x1, float y1, float x2, float y2) {
        // The box record comes first: its marker, then the lower-left and upper-right corners,
        // then two more rows. The corners are therefore at rows at + 1 and at + 2.
        qmtest::putRows(at, {{-30, 4}, {x1, y1}, {x2, y2}, {1, 12}, {1, 5}});
        // The figure's marker holds its point count, 5, as the first corner is repeated at the end
        // to close the outline.
        qmtest::putRows(at + 5, {{-2, 5}, {x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
    }
    static void selectBoth() {
        // An entry runs from the marker row of a figure to its last point row. The box records in
        // rows 7..11 and 18..22 are not part of it.
        edit::selectionList[0] = {12, 17};
        edit::selectionList[1] = {23, 28};
        edit::aantalfiguren = 2;
        edit::selektet = 1;
        // Order matters: the totals come from the list, the frame from the totals, and only then
        // is the frame drawn.
        edit::recomputeSelectionTotals();
        edit::updateSelectionFrameAndLabels();
        // Drawing the frame a second time takes it off again, so it is drawn just once here.
        edit::drawSelectionFrame(0);
    }
    // Queues the answers and runs the command directly, without the dispatcher and its undo
    // handling. The command reports through its argument: the code stays as it was when the
    // command did its work and becomes -1 when it was cancelled.
    static int16_t run(int16_t code, const Answers& answers) {
        for (const ScriptedUserAnswer& a : answers)
            startup::scriptedUserAnswers.push_back(a);
        edit::runSelectionCommand(code);
        return code;
    }
    // The point rows of the figure whose marker is at row.
    static std::vector<Row> pointsAt(int32_t row) {
        // The y of a marker row is the number of points after it; for the figure at row 12 it is
        // 5, giving rows 13..17. The result is a copy, so later changes to the drawing do not
        // reach it.
        const int32_t n = static_cast<int32_t>(store::rowAt(row).y);
        return {store::drawingRows.begin() + row + 1, store::drawingRows.begin() + row + 1 + n};
    }
    // Compares with a tolerance, since coordinates converted from inches or turned by an angle do
    // not come out exact in float.
    static void expectNear(const std::vector<Row>& got, const std::vector<Row>& want, const std::string& what) {
        // A difference in length ends this helper before the loop could index past the shorter
        // list; the calling test goes on.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 0.001) << what << ", point " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 0.001) << what << ", point " << i;
        }
    }
};

// Only fills in the box. The dialog is closed by a separate answer, which has to come last in the
// list.
ScriptedUserAnswer typedX(const std::string& v) {
    return startup::userEdits(DialogFocus::xbox, v);
}
ScriptedUserAnswer typedY(const std::string& v) {
    return startup::userEdits(DialogFocus::ybox, v);
}
ScriptedUserAnswer typedAngle(const std::string& v) {
    return startup::userEdits(DialogFocus::gradenbox, v);
}
// The first button confirms; the cancel test uses the second one to leave the dialog.
const ScriptedUserAnswer ok = startup::userClicks(1);

// Runs each command on a new drawing and checks the first figure's points and the box of the whole
// selection. The points are compared in order, so a mirrored figure must also come out reversed.
TEST_F(SelectionCommand, TypedValuesAndKeysChangeEverySelectedFigureAndTheBox) {
    struct Case {
        const char* what;
        int16_t code;
        Answers answers;
        // The typed value times this, divided by 0.1, gives drawing units: 1 inch is 2.54 / 0.1 =
        // 25.4 units.
        float unit = 1;      // centimetres per display unit
        // The nudge is a number of pixels, so its length in the drawing depends on this: one pixel
        // at zoom 2 is 0.5 unit, and the eight of a Shift nudge at zoom 4 are 2 units.
        float zoom = 2;      // canvas pixels per drawing unit
        int16_t key = 0;     // lastKeyCode for the nudge
        std::vector<Row> a;  // the first selected figure's points afterwards
        // The corners as the command leaves them, which need not be in rising order: a width of -8
        // cm gives xmin 100 and xmax 20.
        edit::SelectionBox box;
    };
    // Mirroring reflects within the box 100..180 x 100..120: top-bottom takes y to 220 - y,
    // left-right takes x to 280 - x, so x 100 becomes 180. The quarter turn takes an offset (dx,
    // dy) from the centre (140, 110) to (dy, -dx): corner (100, 100) has offset (-40, -10), which
    // becomes (-10, 40), the point (130, 150). A width of 0 puts the points on x = 100, while the
    // box keeps half a unit on either side, 99.5..100.5.
    const Case cases[] = {
        {"move 2, 1 cm", 209, {typedX("2"), typedY("1"), ok}, 1, 2, 0,
         {{120, 110}, {160, 110}, {160, 130}, {120, 130}, {120, 110}}, {120, 110, 200, 130}},
        {"move 1, 0.5 inch", 209, {typedX("1"), typedY("0.5"), ok}, 2.54f, 2, 0,
         {{125.4f, 112.7f}, {165.4f, 112.7f}, {165.4f, 132.7f}, {125.4f, 132.7f}, {125.4f, 112.7f}},
         {125.4f, 112.7f, 205.4f, 132.7f}},
        {"size to width 0, height 5 cm", 204, {typedX("0"), typedY("5"), ok}, 1, 2, 0,
         {{100, 100}, {100, 100}, {100, 150}, {100, 150}, {100, 100}}, {99.5f, 100, 100.5f, 150}},
        // A negative width mirrors about the left edge; the figure is reversed.
        {"size to width -8", 204, {typedX("-8"), typedY("2"), ok}, 1, 2, 0,
         {{100, 100}, {100, 120}, {60, 120}, {60, 100}, {100, 100}}, {100, 100, 20, 120}},
        {"mirror top-bottom", 208, {startup::userTicks(DialogFocus::Check2), ok}, 1, 2, 0,
         {{100, 120}, {100, 100}, {140, 100}, {140, 120}, {100, 120}}, {100, 100, 180, 120}},
        {"mirror left-right", 208, {ok}, 1, 2, 0,
         {{180, 100}, {180, 120}, {140, 120}, {140, 100}, {180, 100}}, {100, 100, 180, 120}},
        // A quarter turn clockwise on the screen about the box's centre (140, 110).
        {"rotate 90", 207, {typedAngle("90"), ok}, 1, 2, 0,
         {{130, 150}, {130, 110}, {150, 110}, {150, 150}, {130, 150}}, {130, 70, 150, 150}},
        {"Shift+Up at zoom 4", 350, {}, 1, 4, 638,
         {{100, 102}, {140, 102}, {140, 122}, {100, 122}, {100, 102}}, {100, 102, 180, 122}},
        {"Right at zoom 2", 350, {}, 1, 2, 539,
         {{100.5f, 100}, {140.5f, 100}, {140.5f, 120}, {100.5f, 120}, {100.5f, 100}}, {100.5f, 100, 180.5f, 120}},
        {"no key", 350, {}, 1, 2, 0,
         {{100, 100}, {140, 100}, {140, 120}, {100, 120}, {100, 100}}, {100, 100, 180, 120}},
        // The copies become the selection, one centimetre to the right.
        {"copy 1, 0 cm", 200, {typedX("1"), typedY("0"), ok}, 1, 2, 0,
         {{110, 100}, {150, 100}, {150, 120}, {110, 120}, {110, 100}}, {110, 100, 190, 120}},
    };
    for (const Case& c : cases) {
        fresh();
        // Unit, zoom and key are set after fresh(), which would put its own unit and zoom back.
        startup::displayUnitFactor = c.unit;
        render::zoom = c.zoom;
        commands::lastKeyCode = c.key;
        // The counter runs on over the cases, so it is compared with its value just before the
        // run.
        const int beeps = platform::beepCount;
        EXPECT_EQ(run(c.code, c.answers), c.code) << c.what;
        EXPECT_EQ(platform::beepCount, beeps) << c.what;
        // Ends the test on a wrong count, because the list is read just below.
        ASSERT_EQ(edit::aantalfiguren, 2) << c.what;
        EXPECT_EQ(edit::selektet, 1) << c.what;
        // The row is taken from the selection after the run and not fixed at 12, as after a copy
        // the list points to the new figures.
        expectNear(pointsAt(static_cast<int32_t>(edit::selectionList[0].startRow)), c.a, c.what);
        const edit::SelectionBox& b = edit::selectionBox;
        // The box is passed as two points so that the same tolerance applies to it.
        expectNear({{b.xmin, b.ymin}, {b.xmax, b.ymax}}, {{c.box.xmin, c.box.ymin}, {c.box.xmax, c.box.ymax}},
                   std::string(c.what) + ", the box");
    }
}

// The record lies in rows 7..11, before the marker row 12 where the selection entry starts, so the
// command has to update it as well as the selected rows.
TEST_F(SelectionCommand, AFigureBoxRecordFollowsItsFigure) {
    run(209, {typedX("2"), typedY("1"), ok});
    EXPECT_EQ(store::rowAt(8), (Row{120, 110}));
    EXPECT_EQ(store::rowAt(9), (Row{160, 130}));
    // The figure is as high as the selection, 110..130, so mirroring leaves its extent as it was.
    // The record must still hold the lower corner first, not the mirrored corners (120, 130) and
    // (160, 110).
    run(208, {startup::userTicks(DialogFocus::Check2), ok});
    EXPECT_EQ(store::rowAt(8), (Row{120, 110}));
    EXPECT_EQ(store::rowAt(9), (Row{160, 130}));
}

// Opens the dialog for each command and leaves it with Esc, so one selection serves the whole
// table. The recorded call then tells what the dialog showed.
TEST_F(SelectionCommand, TheDialogIsLaidOutForEachCommandWithTheSelectionsSides) {
    struct Case {
        int16_t code;
        int item; // of the Edit Selection menu, for the title
        // The sides of the selection box: 80 and 20 units of 0.1 cm are 8 and 2. The leading blank
        // is the place of the sign. Rotation works with an angle and shows no sides.
        std::string width, height;
    };
    const Case cases[] = {{200, 11, " 8", " 2"}, {202, 12, " 8", " 2"}, {204, 9, " 8", " 2"},
                          {207, 13, "", ""},     {208, 10, " 8", " 2"}, {209, 8, " 8", " 2"}};
    for (const Case& c : cases) {
        // Clears the recorded calls, so that call 0 belongs to this case.
        startup::resetUserMessage();
        EXPECT_EQ(run(c.code, {startup::userPressesEsc()}), -1);
        ASSERT_EQ(startup::userMessageCalls.size(), 1u) << c.code;
        const startup::UserMessageCall& call = startup::userMessageCalls[0];
        EXPECT_EQ(call.mode, c.code);
        // The message text is the menu caption without its trailing blanks, while the title of the
        // form below keeps the caption whole.
        EXPECT_EQ(call.text, startup::withoutTrailingBlanks(commands::figuurmenuItem[static_cast<size_t>(c.item)].caption))
            << c.code;
        EXPECT_EQ(call.escAllowed, 1);
        EXPECT_EQ(call.shown.form.caption, commands::figuurmenuItem[static_cast<size_t>(c.item)].caption) << c.code;
        EXPECT_EQ(call.button1, c.width) << c.code;
        EXPECT_EQ(call.button2, c.height) << c.code;
        EXPECT_EQ(call.shown.Label2.caption, "X cm.");
        EXPECT_EQ(call.shown.Label3.caption, "Y cm.");
        // Step and repeat also offers its default grid of two columns and three rows, which the
        // grid tests accept with a bare OK.
        if (c.code == 202) {
            EXPECT_EQ(call.shown.repeatxbox.caption, "2 x");
            EXPECT_EQ(call.shown.repeatybox.caption, "3 x");
        }
    }
    // In inches the sides are converted: 80 units of 0.1 cm.
    startup::resetUserMessage();
    // 80 units are 8 cm, and 8 / 2.54 = 3.149606 inches in single precision.
    startup::displayUnitFactor = 2.54f;
    startup::unitNameShort = "in.";
    run(209, {startup::userPressesEsc()});
    EXPECT_EQ(startup::userMessageCalls[0].button1, " 3.149606");
    EXPECT_EQ(startup::userMessageCalls[0].shown.Label2.caption, "X in.");
}

// Covers the ways out of a command: no selection, Esc, the second button, and values that are
// refused after OK. Each must give -1 and one beep, and leave rows, canvas, selection and pointer
// as they were.
TEST_F(SelectionCommand, ACancelBeepsAndChangesNothing) {
    struct Case {
        const char* what;
        int16_t code;
        Answers answers;
        bool selected = true;
    };
    // A size is refused here when both sides are tiny; a width of 0 with a height of 5 cm is
    // accepted in the test of typed values. Copies 0 apart would lie on top of each other, and a
    // grid of 1 x 1 has only the source's own cell.
    const Case cases[] = {
        {"move, nothing selected", 209, {}, false},
        {"nudge, nothing selected", 350, {}, false},
        {"move, Esc", 209, {startup::userPressesEsc()}},
        {"copy, the second button", 200, {startup::userClicks(2)}},
        {"size 0.005 x 0.004", 204, {typedX("0.005"), typedY("0.004"), ok}},
        {"size above 2000 cm", 204, {typedX("2001"), ok}},
        {"rotate 0.005 degrees", 207, {typedAngle("0.005"), ok}},
        {"rotate, nothing typed", 207, {ok}},
        {"3 x 1 copies 0 apart", 202, {startup::userEdits(DialogFocus::repeatxbox, "3"),
                                       startup::userEdits(DialogFocus::repeatybox, "1"), typedX("0"), ok}},
        {"1 x 1 copies", 202, {startup::userEdits(DialogFocus::repeatxbox, "1"),
                               startup::userEdits(DialogFocus::repeatybox, "1"), ok}},
        {"0 x 0 copies", 202, {startup::userEdits(DialogFocus::repeatxbox, "0"),
                               startup::userEdits(DialogFocus::repeatybox, "0"), ok}},
        {"2000 copies", 202, {startup::userEdits(DialogFocus::repeatxbox, "2000"), ok}},
    };
    for (const Case& c : cases) {
        fresh();
        if (!c.selected) {
            // Takes off the frame that fresh() drew, while the selection it belongs to still
            // exists. The canvas picture saved below is then one without a frame.
            edit::drawSelectionFrame(0);
            edit::selektet = 0;
            edit::aantalfiguren = 0;
        }
        // The figures end at row 28; comparing 80 rows also shows rows added behind them.
        const std::vector<Row> rows(store::drawingRows.begin(), store::drawingRows.begin() + 80);
        const std::vector<int32_t> canvas = qmtest::canvasPicture();
        const edit::SelectionBox box = edit::selectionBox;
        const int16_t count = edit::aantalfiguren;
        // These are saved after the selection may have been cleared, so they hold the state in
        // which the command really starts.
        const int beeps = platform::beepCount;
        const commands::CanvasPointer pointer = commands::tekeningPointer;
        EXPECT_EQ(run(c.code, c.answers), -1) << c.what;
        EXPECT_EQ(platform::beepCount, beeps + 1) << c.what;
        EXPECT_EQ(std::vector<Row>(store::drawingRows.begin(), store::drawingRows.begin() + 80), rows) << c.what;
        EXPECT_TRUE(qmtest::canvasPicture() == canvas) << c.what;
        EXPECT_EQ(edit::aantalfiguren, count) << c.what;
        EXPECT_EQ(edit::selectionBox.xmax, box.xmax) << c.what;
        EXPECT_EQ(commands::tekeningPointer, pointer) << c.what;
    }
}

// A grid of two columns by three rows has six cells, and the source fills the first, which leaves
// five copies of two figures each.
TEST_F(SelectionCommand, StepAndRepeatWithTheDefaultsLaysFiveCopiesEdgeToEdge) {
    const std::vector<int32_t> before = qmtest::canvasPicture();
    EXPECT_EQ(run(202, {ok}), 202);
    // The selection stays on the two sources at the bottom left.
    ASSERT_EQ(edit::aantalfiguren, 2);
    EXPECT_EQ(edit::selectionList[0], (edit::SelectionEntry{12, 17}));
    EXPECT_EQ(edit::selectionList[1], (edit::SelectionEntry{23, 28}));
    // The entry after the two sources is empty: unlike the copy command, this one does not make
    // the copies the selection.
    EXPECT_EQ(edit::selectionList[2], edit::SelectionEntry{});
    EXPECT_EQ(edit::selectionBox.xmax, 180);
    // Columns 80 units apart, rows 20: row by row, each cell's copies of A and B.
    ASSERT_EQ(edit::selectionCopies.size(), 12u);
    // Column and row of each copied cell, in the order of copying; cell (0, 0) is the source and
    // is left out.
    const std::vector<Row> cells = {{1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
    for (size_t k = 0; k < cells.size(); ++k)
        for (size_t f = 0; f < 2; ++f) {
            // The list starts with the two sources, hence the 2. For k = 2 and f = 1 the index is
            // 7: figure B in cell (1, 1), starting at (160 + 80, 100 + 20) = (240, 120).
            const int32_t start = static_cast<int32_t>(edit::selectionCopies[2 + 2 * k + f].startRow);
            EXPECT_EQ(store::rowAt(start + 1), (Row{(f == 0 ? 100 : 160) + 80 * cells[k].x, 100 + 20 * cells[k].y}))
                << "cell " << k << " figure " << f;
        }
    // The copies are on the canvas (the top right one at its middle) and the point count shown.
    EXPECT_TRUE(qmtest::canvasPicture() != before);
    // Drawing point (200, 150) is the middle of A's copy in cell (1, 2), which spans 180..220 x
    // 140..160.
    EXPECT_NE(platform::tekening.getPixel(2 * 200, 480 - 2 * 150), platform::tekening.backColour);
    EXPECT_EQ(commands::totpointslabel.caption, vb::strDouble(store::curRow) + " points");
}

// The limit is met in the middle of a cell. What fitted stays in the drawing and the command still
// counts as done, so the result is 202 and not -1.
TEST_F(SelectionCommand, TheFirstCopyWithoutRoomEndsTheGridAndKeepsWhatWasCopied) {
    // Room for two cells and the first figure of the third; the selection stays whole.
    store::MAXPUNT = 450 + 95;
    // Kept to show that the copies made before the stop have not been counted into the selection.
    const int32_t rows = edit::selRowTotal;
    EXPECT_EQ(run(202, {ok}), 202);
    // One warning in all: the figures and cells after the first refusal are not tried one by one.
    EXPECT_EQ(startup::pointLimitWarnings.size(), 1u);
    // The two sources plus five copies: two whole cells of two figures, and A of the third.
    EXPECT_EQ(edit::selectionCopies.size(), 2u + 5u);
    // Entry 6 is A in cell (1, 1): (100 + 80, 100 + 20) = (180, 120).
    EXPECT_EQ(store::rowAt(static_cast<int32_t>(edit::selectionCopies[6].startRow) + 1), (Row{180, 120}));
    EXPECT_EQ(edit::aantalfiguren, 2);
    EXPECT_EQ(edit::selektet, 1);
    EXPECT_EQ(edit::selRowTotal, rows);
}

// Goes through the dispatcher, where the undo state is handled; run() would pass it by. A changed
// undo slot means the state was kept, an unchanged one that it was dropped.
TEST_F(SelectionCommand, TheMenuCommandsKeepOrDropTheirUndoState) {
    commands::commandNames[110][0] = "Move selection ";
    struct Case {
        int16_t command;
        Answers answers;
        int16_t key;
        bool kept;
    };
    const Case cases[] = {
        {110, {typedX("1"), typedY("0"), ok}, 0, true},
        {110, {startup::userPressesEsc()}, 0, false},
        {350, {}, 539, true},
        {350, {}, 0, true}, // the nudge keeps its state whatever it did
    };
    for (const Case& c : cases) {
        fresh();
        // Set after fresh(), so that the name is in place when the dispatcher runs.
        commands::commandNames[110][0] = "Move selection ";
        for (const ScriptedUserAnswer& a : c.answers)
            startup::scriptedUserAnswers.push_back(a);
        commands::lastKeyCode = c.key;
        const int16_t slot = store::undoSlot;
        int16_t result = 0;
        commands::dispatchCommand(c.command, result);
        EXPECT_EQ(store::undoSlot != slot, c.kept) << c.command;
        // A nudge is listed for undo under the name of the move command, 110, not under one of its
        // own.
        if (c.command == 350) {
            EXPECT_EQ(store::undoCaption, "Move selection ");
        }
    }
}

// The move is 5 cm, 50 units, while the figures are 20 high. Old place 100..120 and new place
// 150..170 do not overlap, so paint left at the old place cannot be hidden by the new one.
TEST_F(SelectionCommand, InColourViewAMoveBeyondItsOwnHeightPaintsTheFiguresAtTheirNewPlace) {
    render::viewMode = 10;
    commands::autoRedraw = 1;
    // fresh() leaves a canvas without the figures painted; they must stand there before the move
    // for the last check to mean anything.
    render::redrawCanvas();
    // Uses the scale set in fresh(), zoom 2 and offset 480, and takes any colour other than the
    // background as paint.
    const auto painted = [](float x, float y) {
        return platform::tekening.getPixel(static_cast<int32_t>(2 * x), static_cast<int32_t>(480 - 2 * y)) !=
               platform::tekening.backColour;
    };
    // A must be filled at its middle beforehand, or finding that spot empty afterwards would prove
    // nothing.
    ASSERT_TRUE(painted(120, 110));
    run(209, {typedX("0"), typedY("5"), ok});
    // The first point lies in the moved A (100..140), the second in the moved B (160..180); the
    // last is the middle of A's old place.
    EXPECT_TRUE(painted(120, 160));
    EXPECT_TRUE(painted(170, 160));
    EXPECT_FALSE(painted(120, 110));
}

} // namespace
