// The full redraw: scroll bars from the view, the anchor to the canvas's bottom edge, progress
// and Esc, figures drawn whole from their box records, the bitmap overlay, error recovery and
// requests that come in while a redraw runs.
#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/runtimeerror.h"
#include "render/bitmapoverlay.h"
#include "render/fittedview.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "shared/usermessage.h"
#include "support/testenv.h"
#include "support/selectionframepixels.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

using platform::rgb;
using store::Row;

constexpr int32_t red = rgb(255, 0, 0);         // polylines in the normal view
constexpr int32_t overlayBlue = rgb(0, 0, 180); // the overlay layer

// An 800 x 600 canvas at zoom 1 with the drawing's origin on its bottom-left corner and a plate
// of 786 x 563: the state a fitted view leaves.
class Redraw : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        asInsideACommand();
        qmtest::useFittedView();
        startup::languageTexts[48] = "points";
        startup::languageTexts[705] = "drawing";
        startup::languageTexts[706] = "overlay";
        startup::languageTexts[854] = "stopped";
    }

    // Two-point polylines from a to b, one after the other from row first while they fit below
    // row last; returns the row after the last one.
    static int32_t layPolylines(std::vector<Row>& table, int32_t first, int32_t last, Row a, Row b) {
        int32_t r = first;
        while (r + 2 <= last) {
            qmtest::putRows(table, r, {{-2, 2}, a, b});
            r += 3;
        }
        return r;
    }
    // The overlay: a line at canvas y 500 first, then lines at one place, and a line at canvas
    // y 400 last; 1000 segments in rows 1 to 3000.
    static void layOverlay() {
        qmtest::putRows(store::overlayRows, 1, {{-2, 2}, {100, 100}, {200, 100}});
        layPolylines(store::overlayRows, 4, 2997, {300, 300}, {310, 300});
        qmtest::putRows(store::overlayRows, 2998, {{-2, 2}, {100, 200}, {200, 200}});
        store::recountOverlayRows();
        render::overlayVisible = 1;
    }
    static void script(std::vector<platform::InputEvent> step) {
        platform::inputScript.push_back(std::move(step));
    }
    static int32_t pixel(int x, int y) { return platform::tekening.getPixel(x, y); }
    static std::vector<std::string> progressTexts() {
        std::vector<std::string> out;
        for (const std::string& t : commands::commandTexts)
            if (t == "overlay" || t == "drawing") out.push_back(t);
        return out;
    }
};

TEST_F(Redraw, ScrollBarsFollowTheViewAndTheDrawingKeepsToTheCanvasBottom) {
    render::redrawCanvas();
    const commands::ScrollBarControl& h = commands::tekeningxScroll;
    const commands::ScrollBarControl& v = commands::tekeningyScroll;
    // Margins 39 and 28; middles 7 and -18 (-18.5 to even).
    EXPECT_EQ(h.min, -747);
    EXPECT_EQ(h.max, 761);
    EXPECT_EQ(h.value, 14);
    EXPECT_EQ(v.min, -572);
    EXPECT_EQ(v.max, 535);
    EXPECT_EQ(v.value, -36);
    for (const commands::ScrollBarControl* bar : {&h, &v}) {
        EXPECT_EQ(bar->largeChange, 501);
        EXPECT_EQ(bar->smallChange, 101);
    }
    EXPECT_TRUE(commands::filemenu.enabled);
    EXPECT_EQ(render::offY, 600);

    platform::tekening.reset(800, 650);
    render::redrawCanvas();
    EXPECT_EQ(render::offY, 650);
    EXPECT_EQ(render::lastCanvasHeight, 650);
    EXPECT_EQ(v.min, -622);
    EXPECT_EQ(v.value, -88); // middle -43.5 to even: -44
}

TEST_F(Redraw, ScrollBarsAreComputedWideAndClampedWithoutTouchingThePlate) {
    struct Case {
        const char* what;
        int width, height;
        float zoom, length;
        int32_t hMin, hMax;
    };
    const Case cases[] = {
        // 1920 / 0.05 = 38,400 leaves 16 bits: the bar ends at 32767, the zoom stays.
        {"zoom 0.05 on a 1920-pixel canvas", 1920, 1080, 0.05f, 786, -747, 32767},
        // Only the bar uses the capped length 32000 (margin 1600).
        {"a plate 40,000 long", 800, 600, 1, 40000, -30400, 800 - 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::tekening.reset(c.width, c.height);
        render::lastCanvasHeight = static_cast<int16_t>(c.height);
        render::offY = static_cast<float>(c.height);
        render::zoom = c.zoom;
        store::workAreaLength = c.length;
        platform::shownMessages.clear();
        render::redrawCanvas();
        EXPECT_TRUE(platform::shownMessages.empty());
        EXPECT_EQ(render::zoom, c.zoom);
        EXPECT_EQ(store::workAreaLength, c.length);
        const commands::ScrollBarControl& h = commands::tekeningxScroll;
        EXPECT_EQ(h.min, c.hMin);
        EXPECT_EQ(h.max, c.hMax);
        EXPECT_GE(h.value, h.min);
        EXPECT_LE(h.value, h.max);
        const commands::ScrollBarControl& v = commands::tekeningyScroll;
        EXPECT_GE(v.value, v.min);
        EXPECT_LE(v.value, v.max);
    }
}

TEST_F(Redraw, FortyThousandRowsTakeFourProgressStepsAndNeverLookForEsc) {
    layPolylines(store::drawingRows, 7, 40000, {400, 100}, {500, 100});
    store::recountUsedRows();
    script({platform::typedKey(27)});
    render::redrawCanvas();
    // Steps after rows 3000, 13000, 23000 and 33000; events would first be pumped at 43000.
    EXPECT_EQ(commands::totpointslabel.refreshCount, 4);
    EXPECT_EQ(platform::eventPumpCount, 0);
    EXPECT_EQ(platform::inputScript.size(), 1u);
    EXPECT_TRUE(platform::shownMessages.empty());
    EXPECT_EQ(store::curRow, store::MAXPOINTER);
    EXPECT_EQ(pixel(450, 500), red);
}

TEST_F(Redraw, EscDuringTheOverlayLeavesItPartlyDrawnAndStillDrawsTheDrawing) {
    layOverlay();
    qmtest::putRows(7, {{-2, 2}, {400, 100}, {500, 100}});
    store::recountUsedRows();
    script({platform::typedKey(27)});
    render::redrawCanvas();
    // Steps at the first marker and after rows 500, 1000 and 1500; the fifth, after row 2000,
    // pumps events and sees Esc.
    EXPECT_EQ(store::overlayRow, 2002);
    EXPECT_EQ(pixel(150, 500), overlayBlue);
    EXPECT_NE(pixel(150, 400), overlayBlue);
    EXPECT_EQ(pixel(450, 500), red);
    EXPECT_EQ(progressTexts(), (std::vector<std::string>{"overlay", "drawing"}));
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "stopped");
    EXPECT_EQ(startup::userMessageCalls[0].mode, startup::messageNote);
    EXPECT_EQ(commands::lastKeyCode, 0);
}

TEST_F(Redraw, EscDuringTheDrawingStillRestoresTheSelectionTheToolAndTheStatus) {
    layPolylines(store::drawingRows, 7, 50000, {400, 100}, {500, 100});
    store::recountUsedRows();
    edit::selektet = 1;
    edit::tekstgeselekteerd = 1;
    qmtest::placeSelectionFrame(20, 20, 60, 60);
    commands::editMode = commands::editNewLine;
    render::viewMode = 1;
    script({platform::typedKey(27)});
    render::redrawCanvas();
    EXPECT_EQ(store::curRow, 43003); // the walk stops where it saw Esc
    EXPECT_EQ(edit::selektet, 1);
    EXPECT_EQ(edit::tekstgeselekteerd, 1);
    EXPECT_EQ(commands::editMode, commands::editNewLine);
    EXPECT_EQ(render::viewMode, 1);
    EXPECT_EQ(qmtest::frameOnCanvas(qmtest::redrawnWithoutFrame()), qmtest::FrameOnCanvas::shown);
    EXPECT_NE(commands::tekeningPointer, commands::CanvasPointer::hourglass); // the status came back
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text, "stopped");
    EXPECT_EQ(startup::userMessageCalls[0].mode, startup::messageNote);
}

// A figure box record with a fill colour, the figure (a polyline at canvas y 500) and a
// polyline at canvas y 400 in the row after the figure's recorded end.
TEST_F(Redraw, AFilledFigureIsDrawnWholeAndALengthThatDoesNotFitIsWalkedRowByRow) {
    struct Case {
        float length;
        bool drawnWhole;
    };
    const Case cases[] = {{39, true}, {100000, false}, {-6, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        store::createRowTables();
        qmtest::layOutline(786, 563);
        qmtest::putRows(7, {{-30, 4}, {100, 100}, {200, 100}, {1, 5}, {1, c.length}});
        qmtest::putRows(12, {{-2, 2}, {100, 100}, {200, 100}});
        qmtest::putRows(52, {{-2, 2}, {100, 200}, {200, 200}}); // 40 rows after the figure's first
        store::recountUsedRows();
        store::figStart = store::figEnd = 0;
        platform::shownMessages.clear();
        render::redrawCanvas();
        EXPECT_EQ(pixel(150, 500), red);
        EXPECT_EQ(pixel(150, 400), red);
        EXPECT_EQ(store::curRow, store::MAXPOINTER);
        EXPECT_EQ(store::figEnd, c.drawnWhole ? 51 : 0);
        EXPECT_TRUE(platform::shownMessages.empty());
    }
}

TEST_F(Redraw, AnOverflowResetsTheZoomAndStartsAgainWithTheUsersSettings) {
    // At zoom 1,000,000 the picture's right edge leaves 32 bits; at zoom 1 it lies off the canvas.
    render::bitmapPath = "pic.bmp";
    commands::bitmapmenuitem.at(1).checked = true;
    render::Masterpicture.reset(10, 10);
    render::bitmapOriginX = 3000;
    render::zoom = 1e6f;
    render::viewMode = 10;
    edit::selektet = 1;
    edit::tekstgeselekteerd = 2;
    commands::editMode = commands::editBox;
    commands::mainWindowState = commands::windowMinimised;
    render::redrawCanvas();
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "unexpected error 6  Overflow in redraw ,now resizing  1");
    EXPECT_EQ(render::zoom, 1);
    EXPECT_EQ(progressTexts(), (std::vector<std::string>{"drawing"}));
    // The settings saved when the call began come back, not the zeros of the failed attempt.
    EXPECT_EQ(render::viewMode, 10);
    EXPECT_EQ(edit::selektet, 1);
    EXPECT_EQ(edit::tekstgeselekteerd, 2);
    EXPECT_EQ(commands::editMode, commands::editBox);
    // A minimised window is put back so that it lays itself out again.
    EXPECT_EQ(commands::mainWindowState, commands::windowNormal);
    EXPECT_EQ(commands::resizeMode, -1);
    EXPECT_EQ(commands::mainWindowWidth, 12000);
    EXPECT_EQ(commands::mainWindowHeight, 8000);
}

TEST_F(Redraw, AnErrorThatKeepsComingBackStopsTheRedrawAndKeepsEveryRow) {
    // An overlay segment of 401 points cannot be read: error 9 in every attempt.
    qmtest::putRows(store::overlayRows, 1, {{-2, 401}});
    store::recountOverlayRows();
    render::overlayVisible = 1;
    qmtest::putRows(7, {{-2, 2}, {400, 100}, {500, 100}});
    store::recountUsedRows();
    render::viewMode = 1;
    commands::editMode = commands::editText;
    const std::vector<Row> rows = store::drawingRows, overlay = store::overlayRows;
    const int32_t used = store::MAXPOINTER;
    render::redrawCanvas();
    ASSERT_EQ(platform::shownMessages.size(), 5u);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(platform::shownMessages[k - 1].text,
                  "unexpected error 9  Subscript out of range in redraw ,now resizing  " + std::to_string(k));
    EXPECT_EQ(platform::shownMessages[4].text,
              "unexpected error 9  Subscript out of range in redraw ,redraw stopped  5");
    EXPECT_EQ(store::MAXPOINTER, used);
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), store::drawingRows.begin(), qmtest::sameRow));
    EXPECT_TRUE(std::equal(overlay.begin(), overlay.end(), store::overlayRows.begin(), qmtest::sameRow));
    EXPECT_EQ(render::viewMode, 1);
    EXPECT_EQ(commands::editMode, commands::editText);
    EXPECT_TRUE(commands::filemenu.enabled);
    EXPECT_FALSE(render::redrawRunning);
}

TEST_F(Redraw, OutOfMemoryEndsTheRedrawNotTheProgram) {
    const std::vector<std::function<void()>> failures = {
        [] { throw std::bad_alloc(); },
        [] { platform::raiseError(platform::errNoPictureMemory); },
        [] { platform::raiseError(platform::errOutOfMemory); },
    };
    for (size_t i = 0; i < failures.size(); ++i) {
        SCOPED_TRACE(i);
        store::createRowTables();
        qmtest::layOutline(786, 563);
        store::recountUsedRows();
        layOverlay();
        const std::vector<Row> overlay = store::overlayRows;
        render::viewMode = 10;
        // The memory runs out in a handler that runs while the overlay walk pumps events.
        std::function<void()> fail = failures[i];
        platform::inputReceiver = [fail](const platform::InputEvent&) { fail(); };
        script({platform::typedKey('a')});
        platform::shownMessages.clear();
        render::redrawCanvas();
        ASSERT_EQ(platform::shownMessages.size(), 1u);
        EXPECT_EQ(platform::shownMessages[0].text, "not enough memory, close other programs");
        EXPECT_TRUE(std::equal(overlay.begin(), overlay.end(), store::overlayRows.begin(), qmtest::sameRow));
        EXPECT_EQ(render::viewMode, 10);
        EXPECT_FALSE(render::redrawRunning);
    }
}

TEST_F(Redraw, ARedrawAskedForWhileARedrawPumpsEventsRunsAfterIt) {
    layOverlay();
    int32_t rowBefore = -1, rowAfter = -1;
    platform::inputReceiver = [&](const platform::InputEvent&) {
        rowBefore = store::overlayRow;
        render::redrawCanvas(); // as the window's resize handler does
        rowAfter = store::overlayRow;
    };
    script({platform::typedKey('r')});
    render::redrawCanvas();
    EXPECT_EQ(rowBefore, 2002);
    EXPECT_EQ(rowAfter, rowBefore); // nothing ran inside the running walk
    EXPECT_EQ(progressTexts(), (std::vector<std::string>{"overlay", "drawing", "overlay", "drawing"}));
    EXPECT_EQ(render::redrawCanvasCalls, 2);
    EXPECT_FALSE(render::redrawRequested);
    EXPECT_FALSE(render::redrawRunning);
}

// ---- The bitmap overlay

// A picture whose pixels all differ and whose blue is 1, a value nothing else on the canvas has.
int32_t pictureColour(int u, int v) {
    return rgb((u * 37 + v * 3) % 256, (v * 53 + u) % 256, 1);
}

int32_t blueOf(int32_t colour) {
    return (colour >> 16) & 0xFF;
}

int32_t paled(int32_t colour) {
    return colour | rgb(217, 217, 217);
}

class BitmapOverlay : public Redraw {
  protected:
    // The picture's lower-left corner on the drawing origin, its pixels zoom / scale canvas
    // pixels wide.
    static void loadPicture(int wb, int hb, float zoom, float scale, float offX) {
        platform::Canvas& pic = render::Masterpicture;
        pic.reset(wb, hb);
        for (int v = 0; v < hb; ++v)
            for (int u = 0; u < wb; ++u)
                pic.setPixel(u, v, pictureColour(u, v));
        render::bitmapPath = "pic.bmp";
        render::bitmapScale = scale;
        render::bitmapOriginX = render::bitmapOriginY = 0;
        commands::bitmapmenuitem.at(1).checked = true;
        render::zoom = zoom;
        render::offX = offX;
    }
    // Compares every canvas pixel with a nearest-neighbour scale of the picture, m canvas
    // pixels per picture pixel from (x0, yt), through what the effect makes of it; pixels the
    // plate outline was drawn over are left out. Returns the number of pixels that differ.
    static int mismatches(double m, double x0, double yt,
                          const std::function<int32_t(int, int, int32_t)>& effect) {
        const platform::Canvas& pic = render::Masterpicture;
        int bad = 0;
        for (int q = 0; q < platform::tekening.height(); ++q)
            for (int p = 0; p < platform::tekening.width(); ++p) {
                const int32_t got = pixel(p, q);
                if (got == rgb(0, 0, 255)) continue;
                const int u = static_cast<int>(std::floor((p + 0.5 - x0) / m));
                const int v = static_cast<int>(std::floor((q + 0.5 - yt) / m));
                const bool inside = u >= 0 && u < pic.width() && v >= 0 && v < pic.height();
                if (inside ? got != effect(p, q, pictureColour(u, v)) : blueOf(got) == 1) ++bad;
            }
        return bad;
    }
};

TEST_F(BitmapOverlay, StretchedAndTiledCopiesGiveTheNearestNeighbourScale) {
    struct Case {
        const char* what;
        float zoom;
        int wb, hb;
        float offX;
    };
    const Case cases[] = {
        {"one canvas pixel per picture pixel: one copy", 1, 37, 23, 13},
        {"2: tiles, the picture over the whole canvas", 2, 450, 330, -37},
        {"2: tiles, a small picture", 2, 37, 23, 13},
        {"10: tiles a pixel wider, the picture over the whole canvas", 10, 100, 80, -37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadPicture(c.wb, c.hb, c.zoom, 1, c.offX);
        render::bitmapRotation = 5 * 0.017453292f; // kept, never shown
        render::redrawCanvas();
        const double m = c.zoom, yt = 600 - m * c.hb;
        EXPECT_EQ(mismatches(m, c.offX, yt, [](int, int, int32_t colour) { return colour; }), 0);
    }
}

TEST_F(BitmapOverlay, APictureFourPixelsHighIsNotShownWhateverTheChecks) {
    render::offX = 13;
    render::redrawCanvas();
    const platform::Canvas without = platform::tekening;
    for (int hb : {4, 5}) {
        SCOPED_TRACE(hb);
        loadPicture(37, hb, 1, 1, 13);
        commands::bitmapmenuitem.at(2).checked = true;
        commands::bitmapmenuitem.at(3).checked = true;
        render::redrawCanvas();
        EXPECT_EQ(platform::tekening.image() == without.image(), hb == 4);
    }
}

TEST_F(BitmapOverlay, PaleAndWhiteScreenViews) {
    const double x0 = 13, yt = 600 - 23;
    loadPicture(37, 23, 1, 1, 13);
    commands::bitmapmenuitem.at(2).checked = true;
    render::redrawCanvas();
    EXPECT_EQ(mismatches(1, x0, yt, [](int, int, int32_t colour) { return paled(colour); }), 0);

    commands::bitmapmenuitem.at(3).checked = true;
    render::redrawCanvas();
    const auto screened = [&](int p, int q, int32_t colour) {
        const bool line = static_cast<int>(q - yt) % 3 == 0 || static_cast<int>(p - x0) % 3 == 0;
        return line ? rgb(255, 255, 255) : paled(colour);
    };
    EXPECT_EQ(mismatches(1, x0, yt, screened), 0);
}

} // namespace
