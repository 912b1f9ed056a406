// The view commands: zoom all (with the rescale of a drawing far too large or small), zoom by a
// typed factor about a clicked point, window zoom, previous view, zoom out and pan, driven by
// scripted mouse, keys and dialog answers.
#include "commands/viewcommands.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/toolbarcontrols.h"
#include "shared/selection.h"
#include "shared/drawingname.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "render/bitmapoverlay.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/canvasinput.h"
#include "support/testenv.h"
#include "support/timelimit.h"
#include "store/textlines.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace render;
using qmtest::dragTo;
using qmtest::nothingHappens;
using qmtest::pressAt;
using qmtest::releaseAt;
using qmtest::script;
using qmtest::typed;

// A 786 x 563 plate on a 640 x 480 canvas at zoom 1, its origin on the canvas's lower left.
class ViewCommands : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        asInsideACommand();
        platform::tekening.reset(640, 480);
        canvasWidth = 640;
        canvasHeight = 480;
        lastCanvasHeight = 480;
        setView(1, 0, 480);
        store::workAreaLength = 786;
        store::workAreaWidth = 563;
        qmtest::layOutline(786, 563);
        store::recountUsedRows();
        startup::languageTexts[39] = "pan";
        startup::languageTexts[59] = "click the centre";
        startup::languageTexts[60] = "zoom factor";
        startup::languageTexts[61] = "drag a window";
        startup::languageTexts[62] = "zoom reduced";
    }
    static void setView(float z, float x, float y) {
        zoom = z;
        offX = x;
        offY = y;
    }
    static void expectView(float z, float x, float y, const std::string& what = "") {
        EXPECT_FLOAT_EQ(zoom, z) << what;
        EXPECT_FLOAT_EQ(offX, x) << what;
        EXPECT_FLOAT_EQ(offY, y) << what;
    }
    static int timesShown(const std::string& text) {
        return static_cast<int>(std::count(commands::commandTexts.begin(), commands::commandTexts.end(), text));
    }
};

// ---- Zoom all

TEST_F(ViewCommands, ZoomAllOfAPlateWithoutLengthGivesZoomOne) {
    store::workAreaLength = 0;
    setView(3, 50, 50);
    commands::lastKeyCode = 27;
    viewCommand(1);
    expectView(1, 2, 475);
    EXPECT_EQ(lastCanvasHeight, 480);
    EXPECT_EQ(commands::lastKeyCode, 0);
    EXPECT_EQ(commands::commandbox.caption, "");
    EXPECT_EQ(redrawCanvasCalls, 1);
}

TEST_F(ViewCommands, ZoomAllLeavesRoomBeyondThePlateAndMovesTheOriginIn) {
    viewCommand(1);
    // (640 - 10) / 792 = 0.795 and (480 - 10) / 569 = 0.826: cut to 0.79.
    expectView(0.79f, 8, 469);
    EXPECT_EQ(store::workAreaLength, 786);
    EXPECT_EQ(store::workAreaWidth, 563);
    EXPECT_FLOAT_EQ(store::unitCm, 0.1f); // no rescale
}

// A plate of 180 x 100 units fits the canvas at 3.5 by itself (630 / 180), at 3.38 with the
// allowance: zoom all first rescales the drawing by 3.5 about the plate's first corner.
TEST_F(ViewCommands, ZoomAllRescalesADrawingFarTooSmallForTheCanvas) {
    using store::Row;
    store::workAreaLength = 180;
    store::workAreaWidth = 100;
    qmtest::layOutline(180, 100);
    qmtest::putRows(7, {{-30, 4}, {10, 20}, {30, 40}, {1, 255}, {1, 3},  // box record: colour, length
                        {-2, 2}, {10, 20}, {30, 40},                     // its figure
                        {-20, 5}, {50, 60}, {70, 60}, {70, 70}, {50, 70}, {1, 1}, // text block of record 1
                        {-20, 5}, {5, 5}, {6, 5}, {6, 6}, {5, 6}, {99, 99}});     // names no record
    qmtest::putRows(store::overlayRows, 1, {{-2, 2}, {100, 10}, {120, 10}});
    text::textLines[1].text = "sign";
    text::textLines[1].origin = {50, 60};
    text::textLines[1].x2 = 70;
    text::textLines[1].height = 10;
    bitmapPath.clear();
    bitmapOriginX = 20;
    bitmapOriginY = 30;
    bitmapScale = 7;
    edit::selektet = 1;
    edit::aantalfiguren = 2;
    edit::tekstgeselekteerd = 1;
    store::recountUsedRows();
    store::recountOverlayRows();
    const std::vector<Row> before(store::drawingRows.begin(), store::drawingRows.begin() + 40);

    viewCommand(1);

    const float z = 3.5f, o = 0.1f - 3.5f * 0.1f; // P' = P for the plate's first corner (0.1, 0.1)
    const auto scaled = [&](const Row& r) { return Row{z * r.x + o, z * r.y + o}; };
    for (size_t i = 1; i < before.size(); ++i) {
        // Markers, the box record's colour and length rows and the index rows stay.
        const bool kept = before[i].x < 0 || i == 10 || i == 11 || i == 20 || i == 26 || before[i].x == 0;
        const Row want = kept ? before[i] : scaled(before[i]);
        EXPECT_FLOAT_EQ(store::drawingRows[i].x, want.x) << "row " << i;
        EXPECT_FLOAT_EQ(store::drawingRows[i].y, want.y) << "row " << i;
    }
    EXPECT_FLOAT_EQ(store::overlayRows[2].x, z * 100 + o);
    EXPECT_FLOAT_EQ(store::unitCm, 0.1f / z);
    EXPECT_FLOAT_EQ(store::workAreaLength, 180 * z + o);
    EXPECT_FLOAT_EQ(store::workAreaWidth, 100 * z + o);
    // The text record goes with its block; the block naming no record changes no record.
    EXPECT_FLOAT_EQ(text::textLines[1].origin.x, 50 * z + o);
    EXPECT_FLOAT_EQ(text::textLines[1].x2, 70 * z + o);
    EXPECT_FLOAT_EQ(text::textLines[1].height, 10 * z);
    EXPECT_EQ(text::textLines.size(), 11u);
    EXPECT_FLOAT_EQ(bitmapOriginX, 20 * z + o);
    EXPECT_FLOAT_EQ(bitmapScale, 2);
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::aantalfiguren, 0);
    EXPECT_EQ(edit::tekstgeselekteerd, 0);
    EXPECT_EQ(timesShown("resizing drawing"), 1);
    // The plate fits again at a zoom near 1: (640 - 10) / 629.75 and (480 - 10) / 349.75.
    EXPECT_FLOAT_EQ(zoom, 1.0f);
    EXPECT_EQ(offX, 8);
}

// ---- Zoom by a typed factor

TEST_F(ViewCommands, ATypedFactorZoomsAboutTheClickedPoint) {
    struct Case {
        const char* what;
        float zoom;
        std::vector<qmtest::Step> input;
        std::vector<startup::ScriptedUserAnswer> answers;
        float wantZoom, wantOffX, wantOffY;
    };
    // The click at (100, 200) is drawing point (100, 280): it comes to the middle (320, 240).
    const auto click = std::vector<qmtest::Step>{pressAt(100, 200), releaseAt(100, 200)};
    const Case cases[] = {
        {"2 doubles", 1, click, {startup::userTypes("2\r")}, 2, 120, 800},
        {"letters keep the zoom", 1, click, {startup::userTypes("abc\r")}, 1, 220, 520},
        {"0 keeps it", 1, click, {startup::userTypes("0\r")}, 1, 220, 520},
        {"-1 keeps it", 1, click, {startup::userTypes("-1\r")}, 1, 220, 520},
        {"nothing typed keeps it", 1, click, {startup::userTypes("\r")}, 1, 220, 520},
        {"Esc in the dialog keeps it", 1, click, {startup::userPressesEsc()}, 1, 220, 520},
        // Hundredths, halves to even: 12.5 -> 12, 37.5 -> 38. Drawing point (200, 560).
        {"0.25 at 0.5", 0.5f, click, {startup::userTypes(".25\r")}, 0.12f, 320 - 200 * 0.12f, 560 * 0.12f + 240},
        {"0.75 at 0.5", 0.5f, click, {startup::userTypes(".75\r")}, 0.38f, 320 - 200 * 0.38f, 560 * 0.38f + 240},
        // Enter instead of a click: the canvas's middle stays the centre.
        {"Enter then 2", 1, {typed(13)}, {startup::userTypes("2\r")}, 2, -320, 720},
    };
    for (const Case& c : cases) {
        setView(c.zoom, 0, 480);
        platform::inputScript.clear();
        for (const qmtest::Step& s : c.input)
            platform::inputScript.push_back(s);
        startup::scriptedUserAnswers.assign(c.answers.begin(), c.answers.end());
        startup::userMessageCalls.clear();
        viewCommand(2);
        expectView(c.wantZoom, c.wantOffX, c.wantOffY, c.what);
        ASSERT_EQ(startup::userMessageCalls.size(), 1u) << c.what;
        EXPECT_EQ(startup::userMessageCalls[0].text, "zoom factor");
        EXPECT_EQ(startup::userMessageCalls[0].mode, startup::messageTypedValue);
        EXPECT_EQ(savedView.zoom, c.zoom) << c.what;
        EXPECT_NE(commands::tekeningPointer, commands::CanvasPointer::custom) << c.what; // the zoom pointer went
    }
    EXPECT_EQ(timesShown("click the centre"), static_cast<int>(std::size(cases)));
}

TEST_F(ViewCommands, EscWhileTheClickIsAwaitedLeavesTheView) {
    setView(2, 30, 400);
    script({nothingHappens(), typed(27)});
    viewCommand(2);
    expectView(2, 30, 400);
    EXPECT_TRUE(startup::userMessageCalls.empty());
    EXPECT_EQ(redrawCanvasCalls, 0);
    EXPECT_EQ(commands::lastKeyCode, 0);
    EXPECT_EQ(commands::commandbox.caption, "");
}

// ---- Window zoom

TEST_F(ViewCommands, WindowZoomShowsTheDraggedWindow) {
    struct Case {
        const char* what;
        std::vector<qmtest::Step> drag;
    };
    // Drawn either way, the window (100, 100) - (300, 250) has the canvas's proportions; its
    // middle (200, 175) is drawing point (200, 305), and (640 - 22) / 200 and (480 - 30) / 150
    // give the zoom 3.
    const Case cases[] = {
        {"upper left to lower right",
         {pressAt(100, 100), dragTo(110, 105), dragTo(200, 180), dragTo(300, 250), releaseAt(300, 250)}},
        {"lower right to upper left",
         {pressAt(300, 250), dragTo(290, 245), dragTo(200, 180), dragTo(100, 100), releaseAt(100, 100)}},
        // Too flat: the height follows the width.
        {"flat", {pressAt(100, 100), dragTo(110, 105), dragTo(200, 120), dragTo(300, 150), releaseAt(300, 150)}},
    };
    for (const Case& c : cases) {
        setView(1, 0, 480);
        platform::inputScript.assign(c.drag.begin(), c.drag.end());
        viewCommand(4);
        expectView(3, 320 - 200 * 3, 305 * 3 + 240, c.what);
    }
}

TEST_F(ViewCommands, ACancelledWindowZoomChangesNothing) {
    for (const qmtest::Step& cancel : {typed(27), qmtest::Step{platform::clickOutsideCanvas()}}) {
        setView(2, 30, 400);
        redrawCanvasCalls = 0;
        script({nothingHappens(), cancel});
        viewCommand(4);
        expectView(2, 30, 400);
        EXPECT_EQ(redrawCanvasCalls, 0);
    }
    // Esc during the drag goes back to waiting (the held button starts the drag again there);
    // Esc while waiting ends it.
    script({pressAt(100, 100), dragTo(110, 105), dragTo(200, 180), typed(27), releaseAt(200, 180), typed(27),
            typed(27)});
    viewCommand(4);
    expectView(2, 30, 400);
}

// ---- Zoom out and the zoom check

TEST_F(ViewCommands, ZoomOutHalvesTheZoomAboutTheMiddleDownToTheLowest) {
    setView(2, 0, 480);
    viewCommand(6);
    // The middle, drawing point (160, 120), stays in the middle.
    expectView(1, 160, 360);
    setView(0.05f, 0, 480);
    viewCommand(6);
    EXPECT_FLOAT_EQ(zoom, 0.05f);
}

TEST_F(ViewCommands, AZoomThatPutsThePlateOutOfRangeRetreatsWithOneBeep) {
    // Zoom 10 with the plate's centre (393, 281.5) in the middle; Enter, then 1000: 10,000 is
    // cut to 3200, and the plate's far corner lies beyond 32000 pixels until about 80.
    setView(10, 320 - 3930, 240 + 2815);
    script({typed(13)});
    startup::scriptedUserAnswers.push_back(startup::userTypes("1000\r"));
    const int beeps = platform::beepCount;
    viewCommand(2);
    EXPECT_FLOAT_EQ(zoom, 80.09f);
    EXPECT_EQ(timesShown("zoom reduced"), 35);
    EXPECT_EQ(platform::beepCount - beeps, 1);
    EXPECT_FLOAT_EQ(offX, static_cast<float>(-393 * 80.09f + 320));
    EXPECT_EQ(commands::commandbox.caption, "");

    // With a TIF name the bound is 30000: the retreat goes further.
    files::tifFileName = "scan.tif";
    setView(10, 320 - 3930, 240 + 2815);
    script({typed(13)});
    startup::scriptedUserAnswers.push_back(startup::userTypes("1000\r"));
    viewCommand(2);
    EXPECT_LT(zoom, 80);
    EXPECT_GT(zoom, 70);
}

// A plate so large that even the lowest zoom leaves it beyond the bound: the retreat ends where
// a step no longer lowers the zoom (0.05 x 0.9 rounds back to 0.05 hundredths) and takes that
// view.
TEST_F(ViewCommands, TheRetreatEndsAtTheLowestZoom) {
    const qmtest::TimedResult r = qmtest::runWithTimeLimit(5, [](std::string& report) {
        qmtest::layOutline(4e6f, 3e6f);
        store::workAreaLength = 4e6f;
        store::workAreaWidth = 3e6f;
        setView(0.05f, 0, 480);
        viewCommand(6);
        report = std::to_string(zoom);
        return 0;
    });
    ASSERT_TRUE(r.finished) << "the retreat did not end";
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report, std::to_string(0.05f));
}

// ---- Previous view

TEST_F(ViewCommands, PreviousViewSwapsWithTheViewBeforeTheLastCommand) {
    setView(2, 10, 400);
    viewCommand(5); // before any view command: nothing
    expectView(2, 10, 400);
    EXPECT_EQ(redrawCanvasCalls, 0);

    viewCommand(6);
    expectView(1, 165, 320);
    viewCommand(5);
    expectView(2, 10, 400);
    viewCommand(5);
    expectView(1, 165, 320);
    EXPECT_EQ(redrawCanvasCalls, 3);
}

// ---- Pan

TEST_F(ViewCommands, APanMovesTheDrawingByTheDraggedDistanceWhileTheCanvasFollowsTheMouse) {
    setView(1, 10, 470);
    commands::tekeningPlace.left = 40;
    commands::tekeningPlace.top = 60;
    commands::topPictures[8].visible = false;
    // Where the canvas is each time the window shows the state.
    std::vector<std::pair<int32_t, int32_t>> places;
    static std::vector<std::pair<int32_t, int32_t>>* record = nullptr;
    record = &places;
    commands::mainWindowHooks.showState = [] { record->push_back({commands::tekeningPlace.left, commands::tekeningPlace.top}); };
    script({nothingHappens(), pressAt(200, 200), dragTo(215, 190), dragTo(230, 180), nothingHappens(),
            releaseAt(230, 180)});
    viewCommand(7);
    commands::mainWindowHooks.showState = nullptr;

    expectView(1, 40, 450); // 30 right, 20 up
    EXPECT_NE(std::find(places.begin(), places.end(), std::pair{55, 50}), places.end());
    EXPECT_NE(std::find(places.begin(), places.end(), std::pair{70, 40}), places.end());
    EXPECT_EQ(commands::tekeningPlace.left, 40);
    EXPECT_EQ(commands::tekeningPlace.top, 60);
    EXPECT_TRUE(commands::topPictures[8].visible);
    EXPECT_EQ(timesShown("pan"), 2);
    EXPECT_EQ(commands::tekeningPointer, commands::CanvasPointer::crossHair);
}

TEST_F(ViewCommands, EscOrAClickOutsideEndsThePanWithTheViewAndTheCanvasInPlace) {
    const std::vector<std::vector<qmtest::Step>> cases = {
        // The first step goes to the wait for the buttons' release at the start.
        {nothingHappens(), typed(27)},                                     // before the press
        {nothingHappens(), qmtest::Step{platform::clickOutsideCanvas()}}, // a click beside the canvas
        {nothingHappens(), pressAt(200, 200), dragTo(215, 190), dragTo(230, 180), typed(27)}, // dragging
    };
    for (const auto& input : cases) {
        setView(1, 10, 470);
        commands::tekeningPlace.left = 40;
        commands::tekeningPlace.top = 60;
        commands::mouseButton = 0;
        redrawCanvasCalls = 0;
        platform::inputScript.assign(input.begin(), input.end());
        viewCommand(7);
        expectView(1, 10, 470);
        EXPECT_EQ(commands::tekeningPlace.left, 40);
        EXPECT_EQ(commands::tekeningPlace.top, 60);
        EXPECT_EQ(redrawCanvasCalls, 0);
        EXPECT_EQ(commands::tekeningPointer, commands::CanvasPointer::crossHair);
        EXPECT_EQ(savedView.zoom, 1); // the saved view is the same view
    }
}

} // namespace
