// The main window's layout on the plain state: the worked example of an 800 x 560 client area
// at 96 dots per inch, each bar switched off, mm, a 120 dpi screen, the narrow window, the
// minimum outer size, the busy rules, the bar handlers, the density rule past its end and the
// tool-bar colour.
#include "commands/mainwindowlayout.h"
#include "commands/unitchange.h"

#include "commands/commandrunner.h"
#include "shared/messages.h"
#include "shared/palette.h"
#include "shared/toolbarcontrols.h"
#include "shared/windowsettings.h"
#include "platform/canvas.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "shared/units.h"
#include "store/figurebox.h"
#include "support/testenv.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace {

using namespace commands;

// The tests drive the layout through global state: they set the window's size, density and bar
// flags, call Form_Resize and read the controls' places back. No real window is needed.
class Layout : public qmtest::QmTest {
  protected:
    // A window whose client area is w x h pixels at dpi, laid out once.
    void layOut(int32_t w, int32_t h, float dpi = 96) {
        screenDpi = dpi;
        // The unit height is a sixth of the density, cut to a whole number: 96 gives 16 and 120
        // gives 20.
        const float tpp = twipsPerPixelFor(static_cast<int16_t>(dpi / 6), dpi);
        // The outer size is in twips and includes the frame, while the client size below is in
        // pixels. Both must describe the same window, because the layout uses both: at 96 dpi each
        // pixel adds 15 twips.
        mainWindowWidth = static_cast<float>((w + windowFrameWidth) * tpp);
        mainWindowHeight = static_cast<float>((h + windowFrameHeight) * tpp);
        clientWidth = w;
        clientHeight = h;
        Form_Resize();
    }

    // A misspelt name throws with the name in the message, instead of a null pointer being
    // followed.
    static ControlState& control(const std::string& name) {
        const NamedControl* c = findMainWindowControl(name);
        if (c == nullptr) throw std::runtime_error("no control " + name);
        return *c->control;
    }
};

// Expected place of one control, in whichever unit the control itself uses: pixels for those
// directly on the window, twips for those inside a frame. As -1 means "not checked", a negative
// position cannot be tested with it.
struct Place {
    const char* control;
    int32_t left, top, width, height; // -1: not checked
};

void expectPlaces(const std::vector<Place>& places) {
    for (const Place& p : places) {
        const NamedControl* c = findMainWindowControl(p.control);
        // A fatal failure leaves only this helper: the remaining places in the list go unchecked,
        // but the calling test carries on.
        ASSERT_NE(c, nullptr) << p.control;
        const ControlState& s = *c->control;
        if (p.left >= 0) {
            EXPECT_EQ(s.left, p.left) << p.control << " left";
        }
        if (p.top >= 0) {
            EXPECT_EQ(s.top, p.top) << p.control << " top";
        }
        if (p.width >= 0) {
            EXPECT_EQ(s.width, p.width) << p.control << " width";
        }
        if (p.height >= 0) {
            EXPECT_EQ(s.height, p.height) << p.control << " height";
        }
    }
}

TEST_F(Layout, WorkedExampleOf800By560AtSixteenPixelsAUnit) {
    layOut(800, 560);
    EXPECT_EQ(unitHeight, 16);
    EXPECT_EQ(twipsPerPixel, 15);
    // The pieces fit together by pixels. Across, the canvas starts at 42 and is 745 wide, so it
    // ends at 787; the vertical scroll bar takes 788 to 800. Down, 64 + 467 = 531, the horizontal
    // bar starts at 532 and is 12 high, and the bottom boxes start at 545. A change to one number
    // usually moves its neighbours.
    expectPlaces({
        {"filesizebox", 663, 545, 137, -1},
        {"filenamebox", 521, 545, 137, -1},
        {"commandbox", -1, 545, -1, -1},
        {"xtoolbar", 0, 0, 799, 34},
        {"modezoomframe", 42, 26, -1, -1},
        {"linenamebox", 633, 26, 157, -1},
        {"linecolbox", 615, 34, 17, -1},
        {"linecolboxachter", 615, 34, -1, -1},
        // The unit list is 2 pixels wider than designed (49), for "mm." beside its arrow; it keeps
        // its right edge and the selection frame moves left with its left edge.
        {"cmlistbox", 581, 29, 51, -1},
        {"selectionframe", 482, 26, 105, -1},
        {"openxtoolbutton", 784, 34, -1, -1},
        {"xlineaalframe", 41, 50, 781, 16},
        {"ylineaalframe", 25, 64, 18, 467},
        {"lineaalmovebox", 25, 50, 19, 16},
        {"cminchlabel", 26, 531, -1, -1},
        {"ytoolbar", 0, 34, 25, 273},
        {"fillframe", 2, 307, -1, -1},
        {"tekeningxScroll", 43, 532, 745, 12},
        {"tekeningyScroll", 788, 65, 12, 468},
        {"togglescrollsbutton", 788, 533, -1, -1},
        {"tekening", 42, 64, 745, 467},
        // Inside the frames, in twips.
        {"closextoolbutton", (799 - 12) * 15, -1, -1, -1},
        {"closextooltextbutton", (799 - 12) * 15, 14 * 15, -1, -1},
        {"xtoolbartextframe", -1, 300, -1, -1},
        {"Picture100", (799 - 48) * 15, 40, -1, -1},
        {"resolutielabel", (799 - 48) * 15 - 1215, -1, -1, -1},
        {"xlineaalbox", 42, 30, static_cast<int32_t>(mainWindowWidth), 192},
        {"ylineaalbox", 30, 17, 250, static_cast<int32_t>(mainWindowHeight) - 18},
        {"Picture58", 60, -1, -1, -1},
    });
    // The origin lies 6 pixels right of the canvas's left edge at 42; the millimetre case below
    // keeps the same distance, 54 against 48.
    EXPECT_EQ(canvasOriginX, 48);
    // The vertical origin is reckoned from the outer height, turned from twips into pixels, so
    // windowFrameHeight takes part in it.
    EXPECT_EQ(canvasOriginY, mainWindowHeight / 15 - 12 - 467 - 15 - 4);
    EXPECT_EQ(render::canvasWidth, 745);
    EXPECT_EQ(render::canvasHeight, 467);
    EXPECT_EQ(platform::tekening.width(), 745);
    EXPECT_EQ(platform::tekening.height(), 467);
    EXPECT_EQ(resolutielabel.caption, "745 x 467  pixels");
    // The figure box ends 5 pixels inside the canvas: 745 - 5 and 467 - 5.
    EXPECT_EQ(store::figureScreenBox.xmax, 740);
    EXPECT_EQ(store::figureScreenBox.ymax, 462);
    // The rulers' pictures take their places' sizes, and are drawn.
    EXPECT_EQ(render::xlineaalbox.width(), static_cast<int32_t>(mainWindowWidth) / 15);
    // The place is 192 twips high, which is 12.8 pixels, and the picture gets 13; below, 250 twips
    // are 16.7 pixels and give 17. The sizes are therefore not simply cut off.
    EXPECT_EQ(render::xlineaalbox.height(), 13);
    EXPECT_EQ(render::ylineaalbox.width(), 17);
    EXPECT_EQ(render::xlineaallabel[render::rulerLabelLast].caption, "cm.");
    for (const char* shown : {"xtoolbar", "xtoolbartextframe", "closextooltextbutton", "ytoolbar", "fillframe",
                              "xlineaalframe", "ylineaalframe", "lineaalmovebox", "cminchlabel", "tekeningxScroll",
                              "tekeningyScroll", "Picture100", "resolutielabel"})
        EXPECT_TRUE(control(shown).visible) << shown;
    for (const char* hidden : {"openxtoolbutton", "openytoolbutton", "openlineaalboxbutton"})
        EXPECT_FALSE(control(hidden).visible) << hidden;
    // These are the two faces of the scroll-bar toggle: the lines show while the bars are on, and
    // Shape5 shows while they are off.
    EXPECT_FALSE(Shape5.visible);
    EXPECT_TRUE(Line12.visible && Line13.visible);
}

// Each variation from the worked example and what it moves.
TEST_F(Layout, BarsUnitsAndDensityMoveWhatTheyMove) {
    // One variation: setup changes the state before the single layout, and check reads the result
    // from the globals afterwards.
    struct Case {
        const char* what;
        std::function<void()> setup;
        int32_t width, height;
        float dpi;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"rulers off: the canvas 2 px under the status row, from the left bar's edge",
         [] { showRulers = 0; }, 800, 560, 96,
         [] {
             // The status row starts at 34 and is 16 high; 2 pixels more give 52. The bottom edge
             // stays at 531, so the height grows to 479.
             expectPlaces({{"tekening", 24, 52, 763, 479}, {"openlineaalboxbutton", 25, 34, -1, -1}});
             EXPECT_FALSE(xlineaalframe.visible || ylineaalframe.visible || lineaalmovebox.visible);
             EXPECT_FALSE(cminchlabel.visible);
             EXPECT_TRUE(openlineaalboxbutton.visible);
         }},
        {"scroll bars off: the canvas 12 px larger both ways, the toggle box at the corner",
         [] { showScrollBars = 0; }, 800, 560, 96,
         [] {
             expectPlaces({{"tekening", 42, 64, 757, 479},
                           {"togglescrollsbutton", 788, 540, -1, -1},
                           {"ylineaalframe", -1, -1, -1, 479}});
             EXPECT_FALSE(tekeningxScroll.visible || tekeningyScroll.visible);
             EXPECT_TRUE(Shape5.visible);
             EXPECT_FALSE(Line12.visible || Line13.visible);
             EXPECT_FALSE(cminchlabel.visible);
         }},
        {"texts off: the bar 22 px high", [] { showToolbarTexts = 0; }, 800, 560, 96,
         [] {
             // The bar loses 12 pixels, from 34 to 22, so the canvas starts 12 higher, at 52, and
             // gains those 12 in height.
             expectPlaces({{"xtoolbar", 0, 0, 799, 22}, {"tekening", 42, 52, 745, 479}});
             // The strip itself is shown again by the end of the layout's redraw step (the
             // window given back); the 22-pixel bar cuts it off under its buttons.
             EXPECT_FALSE(closextooltextbutton.visible);
         }},
        {"top bar off: no bar, its open box shown", [] { showTopToolbar = 0; }, 800, 560, 96,
         [] {
             // Without the 34-pixel bar the canvas top moves from 64 to 30, and 30 + 501 still
             // ends at 531.
             expectPlaces({{"openxtoolbutton", 784, 0, -1, -1}, {"tekening", 42, 30, 745, 501}});
             EXPECT_FALSE(xtoolbar.visible);
             EXPECT_TRUE(openxtoolbutton.visible);
         }},
        {"left bar off: no bar nor palette, the canvas from the ruler", [] { showLeftToolbar = 0; }, 800, 560, 96,
         [] {
             // The canvas moves 24 pixels left, from 42 to 18, and becomes 24 wider, so its right
             // edge stays at 787.
             expectPlaces({{"ylineaalframe", 1, -1, -1, -1}, {"tekening", 18, 64, 769, 467}});
             EXPECT_FALSE(ytoolbar.visible || fillframe.visible);
             EXPECT_TRUE(openytoolbutton.visible);
         }},
        {"mm: the y ruler unitHeight + 8 wide, the canvas 6 px further right",
         [] { startup::setDisplayUnit("mm."); }, 800, 560, 96,
         [] {
             // The ruler grows from 18 to 16 + 8 = 24; the canvas gives up those 6 pixels on its
             // left, and 48 + 739 still ends at 787.
             expectPlaces({{"ylineaalframe", 25, 64, 24, -1},
                           {"ylineaalbox", -1, -1, 350, -1},
                           {"tekening", 48, 64, 739, 467}});
             EXPECT_EQ(canvasOriginX, 54);
         }},
        {"120 dpi: unitHeight 20", [] {}, 800, 560, 120,
         [] {
             EXPECT_EQ(unitHeight, 20);
             EXPECT_EQ(twipsPerPixel, 12);
             expectPlaces({{"xtoolbar", 0, 0, 799, 41},
                           {"ytoolbar", 0, 41, 31, -1},
                           {"filesizebox", -1, 560 - 19, -1, -1},
                           {"closextoolbutton", (799 - 12) * 12, -1, -1, -1},
                           {"xlineaalbox", -1, 36, -1, -1},
                           {"ylineaalbox", 36, -1, -1, -1}});
             EXPECT_EQ(cminchlabel.left, 32);
         }},
        {"529 px wide: the resolution hidden", [] {}, 529, 560, 96,
         [] { EXPECT_FALSE(Picture100.visible || resolutielabel.visible); }},
        {"530 px wide: the resolution shown", [] {}, 530, 560, 96,
         [] { EXPECT_TRUE(Picture100.visible && resolutielabel.visible); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp ran only once for the whole list, so each case has to clear the flags and unit
        // left by the one before. The reset must come before setup, or it would undo the
        // variation.
        qmtest::resetAllModules();
        c.setup();
        layOut(c.width, c.height, c.dpi);
        c.check();
    }
}

TEST_F(Layout, TooSmallAnOuterSizeIsRaisedToTheMinimum) {
    // Both sizes are in twips and below their minimum, so width and height must each be raised.
    mainWindowWidth = 2000;
    mainWindowHeight = 300;
    clientWidth = clientHeight = 0;
    Form_Resize();
    EXPECT_EQ(mainWindowWidth, 2400);
    EXPECT_EQ(mainWindowHeight, 360);
    // The nested layouts of the two assignments found the new size.
    EXPECT_EQ(savedFormWidth, 2400);
    EXPECT_EQ(savedFormHeight, 360);
}

// A minimised window's empty client area: nothing gets a negative size.
TEST_F(Layout, AnEmptyClientAreaGivesNoNegativeSizes) {
    // Reckoned as for a wide window, the canvas width would be 0 - 1 - 42 - 12 = -55, so the
    // layout has to stop at 0.
    layOut(0, 0);
    for (const NamedControl& c : mainWindowControls()) {
        EXPECT_GE(c.control->width, 0) << c.name;
        EXPECT_GE(c.control->height, 0) << c.name;
    }
    EXPECT_GE(render::canvasWidth, 0);
    EXPECT_GE(render::canvasHeight, 0);
}

// The Part's straight line gives 0 twips per pixel at unitHeight 36 and less beyond, and the
// layout divides by it; there 1440 / dpi stands in. A screen the desktop scales keeps its
// logical density, so a 200 % screen at 96 logical dpi is laid out as 16 pixels a unit.
TEST_F(Layout, DensitiesPastTheLineKeepAPositiveTwipsPerPixel) {
    struct Case {
        float dpi;
        int16_t unitHeight;
        float twipsPerPixel;
    };
    // The first five rows fit 27 - 0.75 * unitHeight rounded to a whole number: 17 gives 14.25 and
    // so 14, 35 gives 0.75 and so 1. At 36 the line reaches 0, and the last two rows take 1440 /
    // dpi instead, 6.67 and 5.
    const Case cases[] = {{96, 16, 15}, {102, 17, 14}, {120, 20, 12}, {144, 24, 9},
                          {210, 35, 1}, {216, 36, 1440.0f / 216}, {288, 48, 5}};
    for (const Case& c : cases) {
        layOut(800, 560, c.dpi);
        EXPECT_EQ(unitHeight, c.unitHeight) << c.dpi;
        EXPECT_FLOAT_EQ(twipsPerPixel, c.twipsPerPixel) << c.dpi;
        EXPECT_GT(render::canvasHeight, 0) << c.dpi;
        // A float division by zero raises no error but gives infinity, so a bad divisor would show
        // up here.
        EXPECT_TRUE(std::isfinite(canvasOriginY)) << c.dpi;
    }
}

// ---- Busy: a command runs (the menus are off)

class BusyLayout : public Layout {
  protected:
    void SetUp() override {
        Layout::SetUp();
        // The layout has to come before the menus are switched off, because Form_Resize lays
        // nothing out while they are off.
        layOut(800, 560);
        disableMainMenus();
        // Each ordinary layout raises redrawPending, so an unchanged count later shows that none
        // took place.
        layouts = redrawPending;
    }
    int16_t layouts = 0;
};

TEST_F(BusyLayout, TheWindowKeepsTheStateAndSizeOfItsLastLayout) {
    // The last layout was of a normal window, so maximising it now must be turned back.
    mainWindowState = windowMaximised;
    Form_Resize();
    EXPECT_EQ(mainWindowState, windowNormal);

    resizeMode = 1; // the last layout was maximised
    Form_Resize();
    EXPECT_EQ(mainWindowState, windowMaximised);

    // State and mode must agree again, so that the next call has only the size to put back.
    mainWindowState = windowNormal;
    resizeMode = 0;
    const float width = mainWindowWidth, height = mainWindowHeight;
    mainWindowWidth = 5000;
    mainWindowHeight = 4000;
    Form_Resize();
    EXPECT_EQ(mainWindowWidth, width);
    EXPECT_EQ(mainWindowHeight, height);
    // Nothing was laid out.
    EXPECT_EQ(redrawPending, layouts);
    EXPECT_EQ(render::canvasWidth, 745);
}

TEST_F(BusyLayout, AnOpenBoxSetsItsFlagAndTheNextLayoutRedrawsAtOnce) {
    showRulers = 0;
    // The handler can only set its flag while a command runs. The -1 it leaves in redrawPending
    // asks the next real layout to redraw at once instead of counting up.
    openlineaalboxbutton_Click();
    EXPECT_EQ(showRulers, 1);
    EXPECT_EQ(redrawPending, -1);
    // Taken after the click, so the one redraw counted below belongs to Form_Resize.
    const int32_t redraws = render::redrawCanvasCalls;
    enableMainMenus();
    Form_Resize();
    EXPECT_EQ(redrawPending, 0);
    EXPECT_EQ(render::redrawCanvasCalls, redraws + 1);
}

TEST_F(Layout, AUserResizeOnlyRaisesRedrawPending) {
    layOut(800, 560);
    const int32_t redraws = render::redrawCanvasCalls;
    const int16_t pending = redrawPending;
    layOut(900, 600);
    layOut(910, 610);
    // Each of the two layouts adds one to the count, and neither redraws the canvas.
    EXPECT_EQ(redrawPending, pending + 2);
    EXPECT_EQ(render::redrawCanvasCalls, redraws);
    // The client width less 1 pixel at the right, the canvas's left edge at 42 and the 12-pixel
    // scroll bar: 855.
    EXPECT_EQ(render::canvasWidth, 910 - 1 - 42 - 12);
}

TEST_F(Layout, BarHandlersSetTheirFlagsAndRedrawAtOnce) {
    // A handler, the flag it must change, and that flag's value before and after the click. The
    // scroll-bar toggle appears twice because one handler serves both directions.
    struct Case {
        const char* what;
        void (*click)();
        int16_t* flag;
        int16_t before, after;
    };
    const Case cases[] = {
        {"close top bar", closextoolbutton_Click, &showTopToolbar, 1, 0},
        {"close texts", closextooltextbutton_Click, &showToolbarTexts, 1, 0},
        {"close left bar", closeytoolbutton_Click, &showLeftToolbar, 1, 0},
        {"open top bar", openxtoolbutton_Click, &showTopToolbar, 0, 1},
        {"open left bar", openytoolbutton_Click, &showLeftToolbar, 0, 1},
        {"open rulers", openlineaalboxbutton_Click, &showRulers, 0, 1},
        {"scroll bars off", togglescrollsbutton_Click, &showScrollBars, 1, 0},
        {"scroll bars on", togglescrollsbutton_Click, &showScrollBars, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // There is no reset between cases, so bars closed earlier stay closed; each case sets only
        // its own flag. That is done after this layout, so the click's own layout is the first to
        // see it.
        layOut(800, 560);
        *c.flag = c.before;
        const int32_t redraws = render::redrawCanvasCalls;
        c.click();
        EXPECT_EQ(*c.flag, c.after);
        // 0 means the redraw has been done; the same kind of click during a command leaves -1.
        EXPECT_EQ(redrawPending, 0);
        EXPECT_EQ(render::redrawCanvasCalls, redraws + 1);
    }
    // Opening the top bar brings its texts back too.
    showToolbarTexts = 0;
    // Both flags are off, so the click has to set the texts' flag as well as the bar's own.
    showTopToolbar = 0;
    openxtoolbutton_Click();
    EXPECT_EQ(showToolbarTexts, 1);
}

TEST_F(Layout, TheUnitListAppliesTheChosenUnitWithoutALayout) {
    layOut(800, 560);
    const int16_t pending = redrawPending;
    // Entry 1 is the inch, with a factor of 2.54 centimetres. Names, corner label and ruler
    // captions change at once, while the unchanged redrawPending shows that no layout ran.
    cmlistbox.listIndex = 1;
    cmlistbox_Click();
    EXPECT_EQ(startup::unitName, "inch");
    EXPECT_EQ(startup::unitNameShort, "in.");
    EXPECT_FLOAT_EQ(startup::displayUnitFactor, 2.54f);
    EXPECT_EQ(cminchlabel.caption, "inch");
    EXPECT_EQ(render::xlineaallabel[render::rulerLabelLast].caption, "inch");
    EXPECT_EQ(redrawPending, pending);
    cmlistbox.listIndex = 2;
    cmlistbox_Click();
    EXPECT_EQ(ylineaalframe.width, 18); // wider only at the next layout
    Form_Resize();
    // Entry 2 is millimetres, whose wider ruler is again 16 + 8.
    EXPECT_EQ(ylineaalframe.width, 24);
}

TEST_F(Layout, ToolbarColourGoesExactlyToTheBarsTheirButtonsAndThePalettesFrame) {
    // The sentinel goes on every control first, so any control that zetbackkleur paints stands out
    // from those it leaves alone. The two colours must differ for this to work.
    const int32_t sentinel = 0x010203, colour = 0x405060;
    for (const NamedControl& c : mainWindowControls())
        c.control->backColour = sentinel;
    toolbarBackColour = colour;
    zetbackkleur();
    std::set<std::string> expected = {
        "ytoolbar", "xtoolbar", "xtoolbartextframe", "filcoldownpg", "filcoldown", "folcolup", "folcoluppg",
        "Shapepic3", "Shapepic4", "closeytoolbutton", "compilelabel", "resolutielabel", "uitlijnlabel",
        "fillframe", "owncolorframe", "filcolB(0)", "colornrlabel", "pipetkleurUITbox", "openxtoolbutton",
        "closextooltextbutton", "closextoolbutton"};
    for (int i = 0; i <= 8; ++i) {
        expected.insert("xtooltextlabel(" + std::to_string(i) + ")");
        expected.insert("Picture" + std::to_string(i));
        expected.insert("Picture" + std::to_string(50 + i));
    }
    for (int n : {101, 102, 103, 105, 106, 107, 110, 111})
        expected.insert("Picture" + std::to_string(n));
    std::set<std::string> coloured;
    // Controls with the new colour are collected, and the others must still hold the sentinel, so
    // a third colour fails too. The comparison of the sets then catches both a missing and an
    // extra control.
    for (const NamedControl& c : mainWindowControls())
        if (c.control->backColour == colour) coloured.insert(c.name);
        else EXPECT_EQ(c.control->backColour, sentinel) << c.name;
    EXPECT_EQ(coloured, expected);
}

TEST_F(Layout, RulersCommandLaysTheWindowOutAtOnceWhileItRuns) {
    layOut(800, 560);
    // The command flips showRulers. A plain Form_Resize lays nothing out while a command runs, yet
    // the new places must be there when runCommand returns. The second run flips the flag back and
    // the canvas top returns from 52 to 64.
    runCommand(120);
    EXPECT_EQ(showRulers, 0);
    EXPECT_FALSE(xlineaalframe.visible);
    EXPECT_EQ(tekeningPlace.top, 52);
    runCommand(120);
    EXPECT_TRUE(xlineaalframe.visible);
    EXPECT_EQ(tekeningPlace.top, 64);
}

} // namespace
