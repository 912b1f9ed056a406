// The undo ring. Invariants stated once: the ring holds at most ten states; undoSlot names the
// state before the entry undo takes back; a state comes back whole (rows, overlay, selection,
// text lines, view, window, menus and canvas picture) and without a redraw; no operation ever
// restores a slot that holds no recorded state.
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/windowsettings.h"
#include "commands/menufile.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "shared/drawingname.h"
#include "platform/canvas.h"
#include "render/plotmoves.h"
#include "render/bitmapoverlay.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <string>

namespace {

using namespace store;
using commands::figuurmenuItem;
using platform::rgb;
using platform::tekening;
using qmtest::putRows;

// Fixture for the undo tests: each test starts with a new drawing and drives the ring through
// push() and undo/redo/pop. The test drawing is one polyline whose end x tells states apart, so
// lineEnd() shows which recorded state is currently loaded.
class UndoRing : public qmtest::QmTest {
  protected:
    // The two words are fixed here because the tests compare whole menu captions: "Undo  "
    // followed by the entry "Move" must read "Undo  Move". With no entry to name, the bare word
    // remains.
    void SetUp() override {
        qmtest::QmTest::SetUp();
        newDrawing(0);
        commands::undoWord = "Undo  ";
        commands::redoWord = "Redo  ";
    }
    // Pushes with a caption of its own; returns the caption.
    static std::string push(const std::string& caption, int32_t b = 0) {
        // pushUndoState takes the caption by reference and fills it in when it is empty, so it
        // needs a string it may write to. With b = 7 the recorded detail becomes " 0  7 44".
        std::string c = caption;
        pushUndoState(c, 0, 0, b, 44);
        return c;
    }
    // A drawing that differs by its one polyline's end point.
    static void drawLineTo(float x) {
        // Row 7 is the polyline's header and rows 8 and 9 are its points, so x lands in row 9, the
        // row lineEnd() reads. The recount is needed because the rows are written directly, past
        // the bookkeeping of the used end.
        putRows(7, {{-2, 2}, {10, 10}, {x, 20}});
        recountUsedRows();
    }
    static float lineEnd() { return drawingRows[9].x; }
};

TEST_F(UndoRing, ElevenPushesOverwriteTheOldestSlot) {
    // The captions must differ, since a push that repeats the current caption and detail writes
    // over its entry instead of taking the next slot.
    for (int k = 0; k < 10; ++k) {
        push("step " + std::to_string(k));
        EXPECT_EQ(undoSlot, k);
        EXPECT_EQ(undoNewest, k);
    }
    EXPECT_EQ(undoOldest, 0);
    // With slots 0 to 9 full, the eleventh push wraps round to slot 0. The state of "step 0" is
    // lost, so the oldest entry moves on to slot 1.
    push("step 10");
    EXPECT_EQ(undoSlot, 0);
    EXPECT_EQ(undoNewest, 0);
    EXPECT_EQ(undoOldest, 1);
    EXPECT_EQ(undoStates[0].captions.undoCaption, "step 10");
    // A slot also keeps the caption that was current before its push, here that of slot 9.
    EXPECT_EQ(undoStates[0].captions.prevUndoCaption, "step 9");
}

TEST_F(UndoRing, UndoRightAfterAPushRecordsThePresentAndRedoBringsItBack) {
    drawLineTo(30);
    push("Move");
    // Kept in a variable because undo() moves undoSlot. In a fresh ring it is 0: undo records the
    // present in slot 1, restores slot 0 and steps undoSlot back.
    const int16_t pushed = undoSlot;
    drawLineTo(50);
    undo();
    EXPECT_EQ(lineEnd(), 30);
    EXPECT_EQ(undoNewest, pushed + 1); // the present state got a slot of its own
    // Stepping back from slot 0 wraps to 9, although nothing was recorded there. The index alone
    // therefore doesn't prove that an undo is possible; the comparison with the oldest slot does,
    // and the menu item is disabled.
    EXPECT_EQ(undoSlot, pushed == 0 ? 9 : pushed - 1);
    EXPECT_TRUE(figuurmenuItem[1].enabled);
    EXPECT_EQ(figuurmenuItem[1].caption, "Redo  Move");
    EXPECT_FALSE(figuurmenuItem[0].enabled); // the pushed slot was the oldest
    EXPECT_EQ(figuurmenuItem[0].caption, "Undo  ");

    redo();
    EXPECT_EQ(lineEnd(), 50);
    EXPECT_EQ(undoSlot, pushed);
    EXPECT_FALSE(figuurmenuItem[1].enabled);
    EXPECT_EQ(figuurmenuItem[1].caption, "Redo  ");
    EXPECT_TRUE(figuurmenuItem[0].enabled);
    EXPECT_EQ(figuurmenuItem[0].caption, "Undo  Move");
}

TEST_F(UndoRing, UndoAndRedoWalkSeveralSteps) {
    // States 10, 20, 30 before the actions "a", "b", "c"; 40 is the present.
    const char* captions[] = {"a", "b", "c"};
    // The states 10, 20 and 30 go into slots 0, 1 and 2. The present, 40, has no slot until the
    // first undo records it in slot 3, which is what lets the last redo return to it.
    for (int k = 0; k < 3; ++k) {
        drawLineTo(10.0f * (k + 1));
        push(captions[k]);
    }
    drawLineTo(40);
    for (float expected : {30.0f, 20.0f, 10.0f}) {
        undo();
        EXPECT_EQ(lineEnd(), expected);
    }
    // Undo must stop here instead of following the wrapped index into an unused slot, and it must
    // leave the redo steps intact for the loop below.
    undo(); // at the oldest state: nothing more to undo
    EXPECT_EQ(lineEnd(), 10);
    for (float expected : {20.0f, 30.0f, 40.0f}) {
        redo();
        EXPECT_EQ(lineEnd(), expected);
    }
    redo(); // nothing newer
    EXPECT_EQ(lineEnd(), 40);
    EXPECT_EQ(figuurmenuItem[0].caption, "Undo  c");
}

TEST_F(UndoRing, TwoPushesWithTheSameCaptionAndDetailKeepOneEntry) {
    drawLineTo(10);
    push("Nudge");
    drawLineTo(20);
    // The repeat writes over slot 0, so the recorded end point changes from 10 to 20 and the
    // earlier state can't be reached any more.
    push("Nudge");
    EXPECT_EQ(undoSlot, 0);
    EXPECT_EQ(undoNewest, 0);
    drawLineTo(30);
    undo();
    EXPECT_EQ(lineEnd(), 20); // the state before the second action
    undo();
    EXPECT_EQ(lineEnd(), 20); // there is no other entry

    // The reset empties the ring, so the next two pushes are counted from slot 0. Their details, "
    // 0  0 44" and " 0  1 44", differ, which is enough for a second slot.
    resetUndo();
    push("Nudge", 0);
    push("Nudge", 1); // another detail is another entry
    EXPECT_EQ(undoSlot, 1);
}

TEST_F(UndoRing, CaptionComesFromTheCommandNameAndDetailFromTheNumbers) {
    commands::commandNames[58][0] = " New drawing ";
    std::string caption;
    // The empty caption is filled from the name of command 58, and the caller sees the result
    // through the reference.
    pushUndoState(caption, 58, 3, 120, 44);
    EXPECT_EQ(caption, " New drawing ");
    EXPECT_EQ(undoCaption, " New drawing ");
    // Each number has a leading place for its sign, blank unless negative, and one extra space
    // follows the first: " 3", " ", " 120", " 44". With -1, 0 and -7 the same layout gives "-1
    // 0-7".
    EXPECT_EQ(undoDetail, " 3  120 44");
    // Three spaces in a row: two end the word "Undo  " and one begins the command name, which is
    // not trimmed.
    EXPECT_EQ(figuurmenuItem[0].caption, "Undo   New drawing ");
    EXPECT_TRUE(figuurmenuItem[0].enabled);

    std::string negative = "x";
    pushUndoState(negative, 0, -1, 0, -7);
    EXPECT_EQ(undoDetail, "-1  0-7");

    std::string unnamed;
    // The caption has to be empty for this case, because only then is the name of command 281
    // needed; the lookup ends in error 9.
    EXPECT_EQ(qmtest::errorNumberOf([&] { pushUndoState(unnamed, 281, 0, 0, 0); }), 9);
}

TEST_F(UndoRing, PushThenPopRestoresSlotCaptionAndDetail) {
    drawLineTo(10);
    push("First", 7);
    const int16_t slot = undoSlot;
    drawLineTo(20);
    push("Second");
    // Pop cancels the record of "Second" only. Slot, newest index, caption and detail return to
    // those of "First", while the drawing keeps its present end point 20.
    popUndoState();
    EXPECT_EQ(undoSlot, slot);
    EXPECT_EQ(undoNewest, slot);
    EXPECT_EQ(undoCaption, "First");
    EXPECT_EQ(undoDetail, " 0  7 44");
    EXPECT_FALSE(figuurmenuItem[1].enabled);
    EXPECT_EQ(figuurmenuItem[0].caption, "Undo  First");
    EXPECT_EQ(lineEnd(), 20); // no rows restored
    undo();
    EXPECT_EQ(lineEnd(), 10);
}

TEST_F(UndoRing, PopDropsOnlyASlotItsPushTook) {
    // Nothing recorded: nothing to drop, and no slot below the ring is read.
    popUndoState();
    // The value -1 in the slot indexes marks an empty ring; pop must leave it alone and not count
    // down further.
    EXPECT_EQ(undoSlot, -1);
    EXPECT_EQ(undoOldest, -1);

    // The first push after the ring was emptied, then cancelled: the ring is empty again.
    undoCaption = "Before";
    // This push takes slot 0 and remembers "Before" as the previous caption, so the pop can put
    // both the empty ring and the old caption back.
    push("Only");
    popUndoState();
    EXPECT_EQ(undoSlot, -1);
    EXPECT_EQ(undoOldest, -1);
    EXPECT_EQ(undoNewest, -1);
    EXPECT_EQ(undoCaption, "Before");
    EXPECT_FALSE(figuurmenuItem[0].enabled);
    undo(); // still nothing to undo
    EXPECT_EQ(undoSlot, -1);

    // A push that wrote over the current entry took no slot: the entry stays undoable.
    drawLineTo(10);
    push("Nudge");
    drawLineTo(20);
    // This repeat reuses slot 0 and stores 20 in it. If the following pop dropped the slot
    // regardless, the still valid "Nudge" entry would vanish with it.
    push("Nudge");
    popUndoState();
    EXPECT_EQ(undoSlot, 0);
    EXPECT_EQ(undoCaption, "Nudge");
    // A second pop after one push drops nothing more.
    drawLineTo(30);
    // "Other" takes slot 1, and the first pop gives it back. The second pop has no push left to
    // cancel, so slot 0 must survive it.
    push("Other");
    popUndoState();
    popUndoState();
    EXPECT_EQ(undoSlot, 0);
    EXPECT_EQ(undoCaption, "Nudge");
    undo();
    // The result is 20, not 10: cancelling the repeated push did not bring back the state it had
    // written over.
    EXPECT_EQ(lineEnd(), 20);
}

TEST_F(UndoRing, FirstPushAfterAResetTakesASlotWhateverItsCaption) {
    push("Same");
    resetUndo();
    EXPECT_EQ(undoCaption, "Same"); // the captions outlive the reset
    drawLineTo(10);
    // Caption and detail equal the ones left from before the reset, but there is no entry to write
    // over. Treating this push as a repeat would leave the ring without a recorded state.
    push("Same");
    EXPECT_EQ(undoSlot, 0);
    EXPECT_EQ(undoOldest, 0);
    EXPECT_TRUE(figuurmenuItem[0].enabled);
    drawLineTo(20);
    undo();
    EXPECT_EQ(lineEnd(), 10);
}

TEST_F(UndoRing, UndosOwnRecordNeverOverwritesTheStateToRestore) {
    // An entry whose caption and detail equal those of undo's own record of the present.
    drawLineTo(10);
    std::string caption = "Same";
    pushUndoState(caption, 0, 0, 0, 0);
    drawLineTo(20);
    // Undo first records the present, 20. Were that record merged with the matching entry in slot
    // 0, it would replace the 10 and undo would restore the drawing it started from.
    undo();
    EXPECT_EQ(lineEnd(), 10);
    redo();
    EXPECT_EQ(lineEnd(), 20);
}

TEST_F(UndoRing, OffsetsComeBackAsWholePixelsAndWideValuesDoNotFail) {
    struct Case {
        float offX, offY;
        float wantX, wantY;
    };
    // Halves go to the even neighbour: 10.5 becomes 10, 11.5 becomes 12 and -18.5 becomes -18.
    // Other values go to the nearest whole pixel, such as -70000.6 to -70001.
    const Case cases[] = {
        {10.5f, 11.5f, 10, 12},
        {-18.5f, 3.25f, -18, 3},
        {40000.4f, -70000.6f, 40000, -70001}, // beyond 16 bits
    };
    for (const Case& c : cases) {
        resetUndo();
        render::offX = c.offX;
        render::offY = c.offY;
        // Above 32767, the largest signed 16-bit value, so a narrower field in the recorded state
        // could not hold it.
        commands::mainWindowWidth = 40000; // twips of a wide screen
        push("View");
        render::offX = render::offY = 0;
        commands::mainWindowWidth = 100;
        undo();
        EXPECT_EQ(render::offX, c.wantX);
        EXPECT_EQ(render::offY, c.wantY);
        EXPECT_EQ(commands::mainWindowWidth, 40000);
    }
}

TEST_F(UndoRing, CanvasPictureComesBackFromTheSlotWithoutARedraw) {
    tekening.filledBox(10, 10, 30, 30, rgb(255, 0, 0));
    tekening.penColour = rgb(1, 2, 3);
    push("Paint");
    // Clearing and painting elsewhere makes the two pictures differ at both probe pixels, so each
    // check shows that the old picture returned and the newer one went.
    tekening.clear();
    tekening.filledBox(100, 100, 120, 120, rgb(0, 0, 255));
    tekening.penColour = rgb(4, 5, 6);
    undo();
    EXPECT_EQ(tekening.getPixel(20, 20), rgb(255, 0, 0));
    EXPECT_EQ(tekening.getPixel(110, 110), rgb(255, 255, 255));
    EXPECT_EQ(tekening.penColour, rgb(4, 5, 6)); // the pen is the canvas's own
    EXPECT_EQ(render::redrawCanvasCalls, 0);
    redo();
    EXPECT_EQ(tekening.getPixel(110, 110), rgb(0, 0, 255));
    EXPECT_EQ(tekening.getPixel(20, 20), rgb(255, 255, 255));
    EXPECT_EQ(render::redrawCanvasCalls, 0);
}

// Sets distinctive values, records them, changes many of them, then undoes once. A new field in
// the recorded state belongs in all three stages: a field left unchanged after the push would pass
// even if it were never restored.
TEST_F(UndoRing, AWholeStateComesBack) {
    drawLineTo(33);
    putRows(overlayRows, 1, {{-2, 2}, {1, 2}, {3, 4}});
    recountOverlayRows();
    edit::aantalfiguren = 2;
    edit::selectionList[0] = {7, 9};
    edit::selectionList[1] = {20, 25};
    edit::selektet = 1;
    edit::tekstgeselekteerd = 1;
    edit::selRowTotal = 7;
    edit::selectionBox = {1, 2, 3, 4};
    edit::selectedTextInfo = "Sans 1";
    edit::outlineDistance = 0.5f;
    edit::outlineMaxAngle = 45;
    text::textLineCapacity = 20;
    // A capacity of 20 goes with 21 records, because the index runs from 0 to 20; the text in
    // record 20 shows that the last one is kept.
    text::textLines.assign(21, text::TextLineRecord{});
    text::textLines[20].text = "last";
    text::textLines[3].height = 12;
    render::zoom = 2.5f;
    render::canvasWidth = 900;
    render::canvasHeight = 700;
    render::viewMode = 1;
    render::lastCanvasHeight = 690;
    tekening.drawMode = platform::drawModeXorPen;
    render::bitmapPath = "scan.bmp";
    render::bitmapScale = 3;
    render::bitmapOriginX = 5;
    render::bitmapOriginY = 6;
    render::bitmapRotation = 0.5f;
    render::overlayVisible = 1;
    // Written with a small "file" on purpose: after the undo the caption reads "File=scan.bmp", so
    // it was rebuilt from the restored path and not just copied back.
    commands::bitmapmenuitem[0].caption = "file=scan.bmp";
    commands::bitmapmenuitem[2].checked = true;
    commands::tekenmenuitem[2].enabled = false;
    commands::editMode = 3;
    commands::tekeningxScroll = {{}, -10, 500, 50, 5, 42};
    commands::tekeningyScroll = {{}, -20, 600, 60, 6, 43};
    commands::savedFormHeight = 8000;
    commands::savedFormWidth = 11000;
    commands::mainWindowHeight = 8010;
    workAreaLength = 786;
    workAreaWidth = 563;
    workAreaMargin = 0.4f;
    unitCm = 0.2f;
    commands::subPixelX = 0.25f;
    commands::subPixelY = -0.25f;
    files::drawingFileName = "sign.qlo";
    MINDERPUNT = -12;
    // Read before the push, because newDrawing and the shorter-lived rows below change both used
    // ends.
    const int32_t maxPointer = MAXPOINTER, overlayUsed = overlayEnd;
    push("Everything");

    // Change all of it.
    newDrawing(1);
    drawLineTo(1);
    edit::aantalfiguren = 1;
    edit::selectionList[1] = {99, 99};
    edit::selectedTextInfo.clear();
    edit::outlineDistance = edit::outlineMaxAngle = 0;
    render::zoom = 1;
    render::canvasWidth = 640;
    render::bitmapPath.clear();
    commands::bitmapmenuitem[0].caption = "file=";
    commands::bitmapmenuitem[2].checked = false;
    commands::tekenmenuitem[2].enabled = true;
    commands::editMode = 0;
    commands::tekeningxScroll = {};
    commands::tekeningyScroll = {};
    commands::savedFormHeight = commands::savedFormWidth = 0;
    commands::mainWindowHeight = 0;
    workAreaMargin = 0;
    commands::subPixelX = commands::subPixelY = 0;
    // Set after the push, so the zeros expected below show that an undo also ends an active plot
    // or capture mode.
    plot::plottingActive = 1;
    plot::captureMode = 6;

    undo();
    EXPECT_EQ(lineEnd(), 33);
    EXPECT_EQ(MAXPOINTER, maxPointer);
    EXPECT_EQ(overlayEnd, overlayUsed);
    EXPECT_EQ(overlayRows[3].y, 4);
    EXPECT_EQ(MINDERPUNT, -12);
    // The row table must have its full size again, MAXPUNT + 1 rows, and not just the rows in use.
    EXPECT_EQ(drawingRows.size(), static_cast<size_t>(MAXPUNT) + 1);
    EXPECT_EQ(edit::aantalfiguren, 2);
    EXPECT_EQ(edit::selectionList[1].endRow, 25);
    EXPECT_EQ(edit::selectionList[2].startRow, 0);
    EXPECT_EQ(edit::selektet, 1);
    EXPECT_EQ(edit::tekstgeselekteerd, 1);
    EXPECT_EQ(edit::selRowTotal, 7);
    EXPECT_EQ(edit::selectionBox.ymax, 4);
    EXPECT_EQ(edit::selectedTextInfo, "Sans 1");
    EXPECT_EQ(edit::outlineDistance, 0.5f);
    EXPECT_EQ(edit::outlineMaxAngle, 45);
    EXPECT_EQ(text::textLineCapacity, 20);
    ASSERT_EQ(text::textLines.size(), 21u);
    EXPECT_EQ(text::textLines[20].text, "last");
    EXPECT_EQ(text::textLines[3].height, 12);
    EXPECT_EQ(render::zoom, 2.5f);
    EXPECT_EQ(render::canvasWidth, 900);
    EXPECT_EQ(render::canvasHeight, 700);
    EXPECT_EQ(render::viewMode, 1);
    EXPECT_EQ(render::lastCanvasHeight, 690);
    EXPECT_EQ(tekening.drawMode, platform::drawModeXorPen);
    EXPECT_EQ(render::bitmapPath, "scan.bmp");
    EXPECT_EQ(render::bitmapScale, 3);
    EXPECT_EQ(render::bitmapOriginY, 6);
    EXPECT_EQ(render::bitmapRotation, 0.5f);
    EXPECT_EQ(render::overlayVisible, 1);
    // the menus are restored, then refreshed from the restored state
    EXPECT_EQ(commands::bitmapmenuitem[0].caption, "File=scan.bmp");
    EXPECT_TRUE(commands::bitmapmenuitem[2].checked);
    EXPECT_TRUE(commands::tekenmenuitem[2].enabled);
    EXPECT_EQ(commands::editMode, 3);
    EXPECT_EQ(commands::tekeningxScroll.min, -10);
    EXPECT_EQ(commands::tekeningxScroll.value, 42);
    EXPECT_EQ(commands::tekeningyScroll.max, 600);
    EXPECT_EQ(commands::savedFormHeight, 8000);
    EXPECT_EQ(commands::savedFormWidth, 11000);
    EXPECT_EQ(commands::mainWindowHeight, 8010);
    EXPECT_EQ(commands::resizeMode, -1);
    EXPECT_EQ(workAreaLength, 786);
    EXPECT_EQ(workAreaWidth, 563);
    EXPECT_EQ(workAreaMargin, 0.4f);
    EXPECT_EQ(unitCm, 0.2f);
    EXPECT_EQ(commands::subPixelX, 0.25f);
    EXPECT_EQ(commands::subPixelY, -0.25f);
    EXPECT_EQ(files::drawingFileName, "sign.qlo");
    EXPECT_EQ(plot::plottingActive, 0);
    EXPECT_EQ(plot::captureMode, 0);
    // The frame stands around the restored box again (the picture holds it drawn).
    EXPECT_FLOAT_EQ(edit::selectionFrame[0].x, render::zoom * 1 + render::offX - 5);
    EXPECT_FLOAT_EQ(edit::selectionFrame[1].y, render::offY - render::zoom * 2 + 5);
}

TEST_F(UndoRing, AMaximisedWindowKeepsItsSize) {
    struct Case {
        int16_t state;
        float wantHeight;
    };
    // The height is 7000 at the push and 9999 at the undo. A normal window returns to 7000; a
    // maximised one keeps the present 9999.
    for (const Case& c : {Case{commands::windowNormal, 7000}, Case{commands::windowMaximised, 9999}}) {
        resetUndo();
        commands::mainWindowState = c.state;
        commands::mainWindowHeight = 7000;
        push("Size");
        commands::mainWindowHeight = 9999;
        undo();
        EXPECT_EQ(commands::mainWindowHeight, c.wantHeight) << c.state;
    }
}

TEST_F(UndoRing, RestoreRedrawsTheRulers) {
    render::rulerCursorMarkX = 5;
    push("Rulers");
    undo();
    // Nothing but the undo comes between the mark at 5 and this 0, so the change shows that
    // restoring redrew the rulers.
    EXPECT_EQ(render::rulerCursorMarkX, 0);
    EXPECT_EQ(render::xlineaalbox.drawMode, platform::drawModeXorPen);
}

TEST_F(UndoRing, PushIfChangedComparesRowsWithTheCurrentSlot) {
    drawLineTo(10);
    push("Edit");
    // The slot holds 10, so this differs by 0.005 and records nothing. The later 10.02 differs by
    // 0.02 and takes slot 1, which then becomes the state to compare with.
    drawingRows[9].x = 10.005f; // within 0.01
    std::string caption = "Drag";
    pushUndoIfChanged(caption, 0, 0, 0, 0);
    EXPECT_EQ(undoNewest, 0);
    drawingRows[9].x = 10.02f;
    pushUndoIfChanged(caption, 0, 0, 0, 0);
    EXPECT_EQ(undoNewest, 1);
    putRows(12, {{-2, 2}, {1, 1}, {2, 2}}); // rows past the slot's used end count as changed
    recountUsedRows();
    // A new caption is needed: a second "Drag" with the same detail would write over slot 1 and
    // leave undoNewest at 1, hiding the push.
    caption = "Append";
    pushUndoIfChanged(caption, 0, 0, 0, 0);
    EXPECT_EQ(undoNewest, 2);
}

TEST_F(UndoRing, ATextTableGrownSinceTheResetIsKeptWhole) {
    text::textLineCapacity = 30;
    // Grown by hand to 31 records after the fixture's setup, so the push has to follow the table's
    // present size. Record 30 is the one lost if an older, smaller size were used.
    text::textLines.assign(31, text::TextLineRecord{});
    text::textLines[30].text = "thirty";
    push("Text");
    text::textLines[30].text = "changed";
    undo();
    EXPECT_EQ(text::textLines[30].text, "thirty");
}

} // namespace
