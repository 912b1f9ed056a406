/*
 * Works out where the parts of the main window lie and how large the canvas is. A table holds the
 * design place of the controls; a layout then passes one Run through its steps, from the status
 * line and top bar to the rulers, scroll bars and canvas, each taking its strip from the space the
 * earlier ones left, so their order matters. Bar buttons change a flag and lay out again through
 * Form_Resize, as do the setters for the window's size and state. Controls directly on the window
 * are placed in pixels, those inside a frame in twips.
 */
#include "commands/mainwindowlayout.h"
#include "commands/unitchange.h"

#include "commands/commandrunner.h"
#include "shared/messages.h"
#include "shared/palette.h"
#include "shared/toolbarcontrols.h"
#include "shared/windowsettings.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "render/zoomfit.h"
#include "shared/units.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace commands {

// The height in pixels of a sixth of an inch, the measure for bar and ruler sizes: 16 at 96 dpi,
// 20 at 120 dpi.
int16_t unitHeight = 16;
// True until the canvas first changes size with the window ready; the fit to the new canvas is
// then tried once.
bool refitPending = true;

namespace {

// In twips; at 15 twips per pixel they come to 160 by 24 pixels.
constexpr float minimumOuterWidth = 2400, minimumOuterHeight = 360;
constexpr int32_t referenceBoxTwips = 240; // the hidden box Picture001: 1/6 inch
constexpr int32_t statusRowFrameRise = 8;  // the status frames' labels lie 120 tw inside them
constexpr int32_t unitListRise = 5;
constexpr int32_t scrollBarThickness = 12;
constexpr int32_t narrowestWithResolution = 530;
constexpr float millimetreFactor = 0.1f;

// Halves go to the even neighbour: 22.5 becomes 22 and 23.5 becomes 24.
int32_t whole(double v) {
    return static_cast<int32_t>(vb::roundHalfEven(v));
}

// Sizes that the arithmetic takes below 0 in a window smaller than its bars stay 0.
int32_t size(double v) {
    return std::max(0, whole(v));
}

// The entry keeps a pointer to the control, so the control must outlive the table. The four
// numbers are design twips, counted from the frame, or from the window when the frame name is
// empty.
NamedControl place(std::string name, ControlState& c, ControlKind kind, std::string frame, int32_t left,
                   int32_t top, int32_t width, int32_t height) {
    return {std::move(name), &c, kind, std::move(frame), left, top, width, height};
}

std::string indexed(const char* name, size_t i) {
    return std::string(name) + "(" + std::to_string(i) + ")";
}

// The order is the stacking order, lowest first, so of two controls on one spot the later one
// covers the earlier. A frame comes before the controls that name it.
std::vector<NamedControl> buildControls() {
    using K = ControlKind;
    std::vector<NamedControl> v;
    auto add = [&](NamedControl c) { v.push_back(std::move(c)); };

    // The canvas, its scroll bars and the rulers lie lowest.
    add(place("tekening", tekeningPlace, K::canvas, "", 1980, 0, 8040, 4920));
    add(place("tekeningxScroll", tekeningxScroll, K::horizontalScroll, "", 720, 4680, 9015, 135));
    add(place("tekeningyScroll", tekeningyScroll, K::verticalScroll, "", 9840, 360, 135, 4335));
    add(place("togglescrollsbutton", togglescrollsbutton, K::pictureBox, "", 9720, 4680, 210, 210));
    add(place("xlineaalframe", xlineaalframe, K::frame, "", 1680, 6240, 9255, 240));
    add(place("xlineaalbox", xlineaalboxPlace, K::xRulerBox, "xlineaalframe", 480, 30, 3375, 160));
    add(place("ylineaalframe", ylineaalframe, K::frame, "", 0, 5160, 300, 2415));
    add(place("ylineaalbox", ylineaalboxPlace, K::yRulerBox, "ylineaalframe", 0, 840, 250, 1500));
    add(place("lineaalmovebox", lineaalmovebox, K::pictureBox, "", 10440, 480, 615, 735));
    add(place("cminchlabel", cminchlabel, K::label, "", 240, 4500, 375, 225));

    // The left tool bar with the own-colour group, and the palette under it.
    add(place("ytoolbar", ytoolbar, K::frame, "", 960, 480, 795, 4095));
    add(place("closeytoolbutton", closeytoolbutton, K::pictureBox, "ytoolbar", 30, 30, 180, 180));
    add(place("Picture50", toolPictures[0], K::pictureBox, "ytoolbar", 60, 300, 300, 300));
    // Picture51 to Picture57 stand 360 twips apart, the first at 660 and the last at 660 + 360 * 6
    // = 2820.
    for (size_t k = 1; k <= 7; ++k)
        add(place("Picture" + std::to_string(50 + k), toolPictures[k], K::pictureBox, "ytoolbar", 105,
                  static_cast<int32_t>(660 + 360 * (k - 1)), 300, 300));
    add(place("owncolorframe", owncolorframe, K::frame, "ytoolbar", 30, 3180, 330, 795));
    add(place("Picture58", toolPictures[8], K::pictureBox, "owncolorframe", 28, 180, 255, 300));
    // Lies on the same spot as pipetkleurbox and under it, so it shows when the colour chooser
    // hides that box for "no colour".
    add(place("pipetkleurUITbox", pipetkleurUITbox, K::pictureBox, "owncolorframe", 60, 480, 210, 255));
    add(place("pipetkleurbox", pipetkleurbox, K::pictureBox, "owncolorframe", 60, 480, 210, 255));
    add(place("fillframe", fillframe, K::frame, "", 10440, 2460, 315, 5835));
    add(place("filcolB(0)", filcolB[0].control, K::pictureBox, "fillframe", 0, 0, 315, 270));
    add(place("filcolB(1)", filcolB[1].control, K::pictureBox, "fillframe", 0, 270, 315, 255));
    add(place("filcolB(2)", filcolB[2].control, K::pictureBox, "fillframe", 0, 510, 315, 255));
    add(place("filcoldownpg", filcoldownpg, K::pictureBox, "fillframe", 0, 760, 315, 195));
    add(place("filcoldown", filcoldown, K::pictureBox, "fillframe", 0, 930, 315, 195));
    // The boxes are 255 high but only 240 apart, so neighbours overlap by 15 twips, one pixel at
    // 15 twips per pixel. Entry 3 starts at 1080 + 720 = 1800.
    for (size_t i = 0; i < filcol.size(); ++i)
        add(place(indexed("filcol", i), filcol[i].control, K::pictureBox, "fillframe", 0,
                  static_cast<int32_t>(1080 + 240 * i), 315, 255));
    add(place("folcolup", folcolup, K::pictureBox, "fillframe", 0, 4440, 315, 195));
    add(place("folcoluppg", folcoluppg, K::pictureBox, "fillframe", 0, 4620, 315, 195));
    add(place("colornrlabel", colornrlabel, K::label, "fillframe", 0, 4800, 315, 195));

    // The status line over the palette's lower end. The command label lies over the file's
    // name and the plate's size, so a long prompt shows whole while it stands.
    add(place("filenamebox", filenamebox, K::label, "", 6720, 4920, 2055, 255));
    add(place("filesizebox", filesizebox, K::label, "", 8520, 4920, 2055, 255));
    add(place("commandbox", commandbox, K::label, "", 240, 4920, 6495, 255));

    // The status row: its frames reach 8 px up under the tool bar's lower edge, blank there.
    add(place("modezoomframe", modezoomframe, K::frame, "", 630, -120, 5895, 375));
    add(place("viewmodelabel", viewmodelabel, K::label, "modezoomframe", 120, 120, 1095, 195));
    add(place("zoomlabel", zoomlabel, K::label, "modezoomframe", 1320, 120, 975, 195));
    add(place("cursorlabelx", cursorlabelx, K::label, "modezoomframe", 2520, 120, 1095, 195));
    add(place("cursorlabely", cursorlabely, K::label, "modezoomframe", 3480, 120, 1095, 195));
    // Wide enough for a five-digit count and its word ("15440 points"), to the frame's edge.
    add(place("totpointslabel", totpointslabel, K::label, "modezoomframe", 4680, 120, 1200, 195));
    add(place("selectionframe", selectionframe, K::frame, "", 6780, -120, 1575, 375));
    add(place("Label33", Label33, K::label, "selectionframe", 30, 120, 435, 225));
    add(place("selXlabel", selXlabel, K::label, "selectionframe", 160, 120, 530, 225));
    add(place("Label34", Label34, K::label, "selectionframe", 840, 120, 435, 225));
    add(place("selYlabel", selYlabel, K::label, "selectionframe", 960, 120, 525, 225));
    add(place("linenamebox", linenamebox, K::frame, "", 9360, -120, 2355, 375));
    add(place("linename", linename, K::label, "linenamebox", 0, 120, 2235, 195));

    // The top tool bar with its text strip.
    add(place("xtoolbar", xtoolbar, K::frame, "", 60, 8340, 12000, 795));
    for (size_t i = 0; i < topPictures.size(); ++i) {
        const int32_t left = static_cast<int32_t>(180 + 600 * i);
        // Added just before the picture of the same index and at the same left, so it lies behind
        // that picture.
        if (i == 3) add(place("Shapepic3", Shapepic3, K::pictureBox, "xtoolbar", left, 60, 255, 240));
        if (i == 4) add(place("Shapepic4", Shapepic4, K::pictureBox, "xtoolbar", left, 60, 255, 240));
        add(place("Picture" + std::to_string(i), topPictures[i], K::pictureBox, "xtoolbar", left, 60, 255, 240));
    }
    // Pairs of picture number and left edge. The numbers have gaps, and zetbackkleur repeats the
    // list, so a picture added here belongs there too.
    const std::pair<int16_t, int32_t> alignLefts[] = {{101, 6780}, {102, 7140}, {103, 7500}, {105, 7980},
                                                      {106, 8340}, {107, 8700}, {110, 9180}, {111, 9540}};
    for (const auto& [n, left] : alignLefts)
        add(place("Picture" + std::to_string(n), alignPicture(n), K::pictureBox, "xtoolbar", left, 30, 300, 300));
    // Wider than designed (855), for a canvas of four-digit sizes.
    add(place("resolutielabel", resolutielabel, K::label, "xtoolbar", 10740, 60, 1215, 495));
    add(place("Picture100", Picture100, K::pictureBox, "xtoolbar", 11220, 60, 495, 375));
    add(place("closextoolbutton", closextoolbutton, K::pictureBox, "xtoolbar", 11760, 0, 210, 210));
    add(place("closextooltextbutton", closextooltextbutton, K::pictureBox, "xtoolbar", 11760, 540, 210, 225));
    add(place("xtoolbartextframe", xtoolbartextframe, K::frame, "xtoolbar", 30, 360, 8475, 495));
    // The labels are 600 wide with the same step of 600 as the pictures above them, which keeps
    // each label under its picture.
    for (size_t i = 0; i < xtooltextlabel.size(); ++i)
        add(place(indexed("xtooltextlabel", i), xtooltextlabel[i], K::label, "xtoolbartextframe",
                  static_cast<int32_t>(600 * i), 0, 600, 255));
    add(place("compilelabel", compilelabel, K::label, "xtoolbartextframe", 5640, 0, 2715, 195));
    add(place("uitlijnlabel", uitlijnlabel, K::label, "xtoolbartextframe", 6780, 0, 1695, 255));

    // The unit list and the selection's colour box, over the bar's edge. The unit list is a
    // little wider than designed (735), so that "mm." shows whole beside its arrow.
    add(place("cmlistbox", cmlistbox, K::dropDownList, "", 8340, -60, 765, 315));
    // Stays under linecolbox at the same place and shows when that box is hidden; placeStatusRow
    // moves the two together.
    add(place("linecolboxachter", linecolboxachter, K::pictureBox, "", 9120, 0, 255, 255));
    add(place("linecolbox", linecolbox, K::pictureBox, "", 9120, 0, 255, 255));

    // The boxes that open hidden bars lie on top.
    add(place("openxtoolbutton", openxtoolbutton, K::pictureBox, "", 11760, 0, 225, 225));
    add(place("openytoolbutton", openytoolbutton, K::pictureBox, "", 0, 0, 225, 225));
    add(place("openlineaalboxbutton", openlineaalboxbutton, K::pictureBox, "", 360, 0, 225, 225));
    return v;
}

// The long ends are only starting values: with the rulers shown, placeRulers stretches the lines
// to the size of the window.
void placeDesignLines() {
    xlineaallijn[0] = {0, 0, 6600, 0, 0, true};
    xlineaallijn[1] = {0, 10, 6000, 10, 0xFFFFFF, true};
    xlineaallijn[2] = {0, 225, 6600, 225, 0, true};
    ylineaallijn[0] = {0, 0, 0, 1080, 0, true};
    ylineaallijn[1] = {10, 0, 10, 1440, 0xFFFFFF, true};
    ylineaallijn[2] = {290, 0, 290, 1440, 0, true};
}

// Resizes a ruler's picture to its place (twips) on the screen.
void sizeRulerPicture(platform::Canvas& box, const ControlState& place) {
    // The place is in twips because the ruler lies inside a frame, while the picture counts
    // pixels: 9000 twips at 15 per pixel make 600.
    box.resize(size(place.width / twipsPerPixel), size(place.height / twipsPerPixel));
}

// ---- The steps of one layout

struct Run {
    // In pixels. layoutLeft and layoutTop are the left and upper edge of the space still free and
    // move inwards as bars are placed; toolbarTop keeps the height just under the top bar for the
    // parts that start there.
    int32_t layoutLeft = 0, layoutTop = 0, toolbarTop = 0, leftToolbarWidth = 0;
    // rulerInset is in twips, the others in pixels. The ruler sizes stay 0 when the rulers are
    // hidden.
    int32_t rulerHeight = 0, rulerWidth = 0, rulerInset = 30, bottomBand = 15;
    int32_t scrollBarHeight = 0, scrollBarWidth = 0;
};

// Undoes a change of the window made while the edit menu is disabled: the state goes back to the
// one resizeMode remembers (1 maximised, 0 normal), or else the size to the one the last layout
// saved. Each setter comes back here through Form_Resize; this ends because a setter returns at
// once when the value is already there.
void holdWindowWhileBusy() {
    if (mainWindowState == windowNormal && resizeMode == 1) {
        setMainWindowState(windowMaximised);
    } else if (mainWindowState == windowMaximised && resizeMode == 0) {
        setMainWindowState(windowNormal);
    } else if (mainWindowState == windowNormal) {
        setMainWindowHeight(static_cast<float>(savedFormHeight));
        setMainWindowWidth(static_cast<float>(savedFormWidth));
    }
}

void measureScreenFor(Run& run) {
    measureScreen();
    // Both come to whole pixels at the usual scales: 30 twips are 2 pixels at 15 twips per pixel,
    // 36 are 3 at 12.
    run.rulerInset = unitHeight == 16 ? 30 : 36;
    run.bottomBand = unitHeight - 1;
}

// Built from the right edge: in a client area 800 wide with both boxes 137 wide, the size box
// starts at 663 and the name box at 521. commandbox keeps its left edge.
void placeStatusLine(const Run& run) {
    filesizebox.top = clientHeight - run.bottomBand;
    filesizebox.left = clientWidth - filesizebox.width;
    filenamebox.top = filesizebox.top;
    filenamebox.left = clientWidth - filesizebox.width - filenamebox.width - 5;
    commandbox.top = filesizebox.top;
}

void placeTopToolbar(Run& run) {
    const float tpp = twipsPerPixel;
    if (showTopToolbar != 1) {
        // layoutTop stays 0 here, so the status row moves up to the top of the window.
        openxtoolbutton.visible = true;
        xtoolbar.visible = false;
        return;
    }
    xtoolbar.visible = true;
    xtoolbar.width = size(clientWidth - 1);
    // The bar's width is in pixels but its buttons are placed in twips, hence the factor: a bar of
    // 799 at 15 twips per pixel gives (799 - 12) * 15 = 11805.
    closextoolbutton.left = whole((xtoolbar.width - 12) * tpp);
    xtoolbar.left = xtoolbar.top = 0;
    openxtoolbutton.visible = false;
    if (showToolbarTexts == 1) {
        // With a unit height of 16 this is 29 + 5 = 34 pixels; with 20 it is 36 + 5 = 41.
        xtoolbar.height = whole(1.8 * unitHeight) + 5;
        closextooltextbutton.left = whole((xtoolbar.width - 12) * tpp);
        closextooltextbutton.top = whole(14 * tpp);
        closextooltextbutton.visible = true;
        // Both lie in xtoolbar, so twips are added to twips: 60 + 240 puts the text strip at 300.
        xtoolbartextframe.top = topPictures[0].top + topPictures[0].height;
        xtoolbartextframe.visible = true;
    } else {
        closextooltextbutton.visible = false;
        xtoolbartextframe.visible = false;
        xtoolbar.height = 22;
    }
    run.layoutTop = xtoolbar.height;
}

void placeStatusRow(Run& run) {
    const float tpp = twipsPerPixel;
    // Saved before layoutTop moves on at the end of this step; the rulers' opening box and the
    // left tool bar start at this height too.
    run.toolbarTop = run.layoutTop;
    const int32_t top = run.toolbarTop;
    openytoolbutton.top = top;
    // The labels lie 120 twips down in the frame, 8 pixels at 15 twips per pixel, so raising the
    // frame by 8 brings them level with the row.
    modezoomframe.top = top - statusRowFrameRise;
    // Leaves room for the opening boxes at 0 and 25: at a unit height of 16 the frame starts at
    // 42, and the second box ends at 40.
    modezoomframe.left = unitHeight + 26;
    // The right-hand group is built from the right edge inwards: linenamebox comes first because
    // the colour box and the unit list read its left edge, and selectionframe in turn reads the
    // colour box's.
    linenamebox.left = clientWidth - linenamebox.width - 10;
    linenamebox.top = top - statusRowFrameRise;
    linecolbox.top = top;
    linecolbox.left = linenamebox.left - linecolbox.width - 1;
    linecolboxachter.top = linecolbox.top;
    linecolboxachter.left = linecolbox.left;
    selectionframe.left = linecolbox.left - cmlistbox.width - 1 - selectionframe.width + 24;
    selectionframe.top = top - statusRowFrameRise;
    cmlistbox.top = top - unitListRise;
    cmlistbox.left = linenamebox.left - cmlistbox.width - 1;
    openxtoolbutton.left = clientWidth - 16;
    openxtoolbutton.top = top;
    // In twips, being inside xtoolbar, like the label placed against it two lines on.
    Picture100.left = whole((xtoolbar.width - 48) * tpp);
    Picture100.top = 40;
    resolutielabel.left = Picture100.left - resolutielabel.width;
    Picture100.visible = resolutielabel.visible = clientWidth >= narrowestWithResolution;
    // The status row is as high as a top picture: 240 twips are 16 pixels at 15 twips per pixel
    // and 20 at 12.
    run.layoutTop = whole(topPictures[0].height / tpp + run.layoutTop);
}

void placeRulers(Run& run) {
    if (showRulers != 1) {
        lineaalmovebox.visible = xlineaalframe.visible = ylineaalframe.visible = false;
        // Without rulers a gap of 3 pixels stays under the status row, and layoutLeft does not
        // move.
        run.layoutTop += 3;
        openlineaalboxbutton.left = 25;
        openlineaalboxbutton.top = run.toolbarTop;
        openlineaalboxbutton.visible = true;
        cminchlabel.visible = false;
        return;
    }
    // In twips. The ruler pictures take their length from the whole outer window, not from their
    // frames, which show only a part of them.
    const int32_t outerWidth = whole(mainWindowWidth), outerHeight = whole(mainWindowHeight);
    xlineaalframe.height = unitHeight;
    ylineaalframe.width = unitHeight + 2;
    if (startup::displayUnitFactor == millimetreFactor) {
        // Millimetres get a wider ruler: at a unit height of 16 the frame is 24 pixels instead of
        // 18.
        ylineaalframe.width = unitHeight + 8;
        ylineaalboxPlace.width = 350;
    }
    run.rulerHeight = xlineaalframe.height;
    // One pixel less than the frame for now, so that the horizontal ruler overlaps the vertical
    // one's edge; the full width is taken again further down, before layoutLeft moves.
    run.rulerWidth = ylineaalframe.width - 1;

    xlineaalframe.top = run.layoutTop;
    xlineaalframe.left = run.rulerWidth + run.layoutLeft;
    xlineaalframe.width = size(clientWidth - run.rulerWidth - 2);
    xlineaalboxPlace.top = run.rulerInset;
    xlineaalboxPlace.left = run.rulerWidth + run.layoutLeft + 1;
    xlineaalboxPlace.width = outerWidth;
    xlineaalboxPlace.height = 192;
    for (LineControl& line : xlineaallijn)
        line.x2 = outerWidth - 1;
    xlineaallijn[2].y1 = xlineaallijn[2].y2 = run.rulerInset + xlineaalboxPlace.height;
    xlineaalframe.visible = true;

    ylineaalframe.top = run.rulerHeight + xlineaalframe.top - 2;
    ylineaalframe.left = run.layoutLeft + 1;
    // showScrollBars serves as a factor of 0 or 1, so the bar's 12 pixels count only while it is
    // shown. The heights of the ruler, the vertical scroll bar and the canvas go through abs, the
    // widths through size, which stops at 0.
    ylineaalframe.height = std::abs(clientHeight - run.layoutTop - run.rulerHeight -
                                    scrollBarThickness * showScrollBars - run.bottomBand);
    run.rulerWidth = ylineaalframe.width;
    ylineaalboxPlace.left = run.rulerInset;
    ylineaalboxPlace.top = run.rulerHeight + 1;
    ylineaalboxPlace.height = size(outerHeight - run.rulerHeight - 2);
    for (LineControl& line : ylineaallijn)
        line.y2 = outerHeight - 1;
    ylineaalframe.visible = true;
    lineaalmovebox.top = run.layoutTop;
    lineaalmovebox.left = run.layoutLeft + 1;
    lineaalmovebox.visible = true;
    lineaalmovebox.width = ylineaalframe.width + 1;
    lineaalmovebox.height = xlineaalframe.height;
    // Has to follow the sizes set above, and comes before layOut draws the rulers into these
    // pictures.
    sizeRulerPicture(render::xlineaalbox, xlineaalboxPlace);
    sizeRulerPicture(render::ylineaalbox, ylineaalboxPlace);

    // With the left bar at 24 and the rows above ending at 50, a unit height of 16 gives 18 + 24 =
    // 42 here and 16 + 50 - 1 = 65 for the top.
    run.layoutLeft = run.rulerWidth + run.layoutLeft;
    run.layoutTop = run.rulerHeight + run.layoutTop - 1;
    openlineaalboxbutton.visible = false;
    if (showScrollBars == 1) {
        // The label stands under the vertical ruler, in the strip beside the horizontal scroll
        // bar, so it appears only when that strip is there.
        cminchlabel.top = ylineaalframe.top + ylineaalframe.height;
        cminchlabel.left = ylineaalboxPlace.left - 4; // the box's twips taken as pixels
        cminchlabel.visible = true;
    } else {
        cminchlabel.visible = false;
    }
}

void placeLeftToolbar(const Run& run) {
    if (showLeftToolbar != 0) {
        ytoolbar.left = 0;
        ytoolbar.top = run.toolbarTop;
        ytoolbar.width = run.leftToolbarWidth;
        ytoolbar.visible = true;
        openytoolbutton.visible = false;
        fillframe.visible = true;
        // The palette hangs under the tool bar and is shown and hidden with it.
        fillframe.top = ytoolbar.height + ytoolbar.top;
        fillframe.left = 2;
    } else {
        ytoolbar.visible = false;
        openytoolbutton.visible = true;
        fillframe.visible = false;
    }
    // Replaces the design lefts of 60, 105 and 28 twips. The last picture lies in owncolorframe,
    // so its 60 counts from there.
    for (ControlState& picture : toolPictures)
        picture.left = 60;
}

// The horizontal bar is placed first because its height shortens the vertical one. In a client
// area of 800 by 600 with the free space starting at 42, 65 and a bottom band of 15, the
// horizontal bar starts at 43, is 745 wide and has its top at 572; the vertical one starts at 788
// and is 508 high. The toggle button lands in their corner, at 788, 573.
void placeScrollBars(Run& run) {
    run.scrollBarHeight = run.scrollBarWidth = 0;
    const bool shown = showScrollBars == 1;
    if (shown) {
        run.scrollBarWidth = scrollBarThickness;
        tekeningyScroll.width = scrollBarThickness;
        tekeningxScroll.height = scrollBarThickness;
        tekeningxScroll.left = run.layoutLeft + 1;
        tekeningxScroll.width = size(clientWidth - 1 - run.layoutLeft - scrollBarThickness);
        tekeningxScroll.top = clientHeight - run.bottomBand - tekeningxScroll.height - 1;
        run.scrollBarHeight = tekeningxScroll.height;
        tekeningyScroll.left = clientWidth - tekeningyScroll.width;
        tekeningyScroll.top = run.layoutTop;
        tekeningyScroll.height = std::abs(clientHeight - run.layoutTop - run.bottomBand - run.scrollBarHeight);
        togglescrollsbutton.left = tekeningxScroll.width + tekeningxScroll.left;
        togglescrollsbutton.top = tekeningyScroll.height + tekeningyScroll.top;
    } else {
        // Without bars there is no corner to follow, so the button goes to the lower right of the
        // window, where the bars can be called back.
        togglescrollsbutton.left = clientWidth - scrollBarThickness;
        togglescrollsbutton.top = clientHeight - 20;
    }
    tekeningxScroll.visible = tekeningyScroll.visible = shown;
    Shape5.visible = !shown;
    Line12.visible = Line13.visible = shown;
}

void placeCanvas(const Run& run) {
    // What the bars leave over. With the numbers of placeScrollBars: 600 - 16 - 65 - 12 = 507 high
    // and 800 - 1 - 42 - 12 = 745 wide.
    tekeningPlace.height = std::abs(clientHeight - unitHeight - run.layoutTop - run.scrollBarHeight);
    tekeningPlace.width = size(clientWidth - 1 - run.layoutLeft - run.scrollBarWidth);
    canvasOriginY = static_cast<float>(mainWindowHeight / twipsPerPixel - run.scrollBarHeight -
                                       tekeningPlace.height - run.bottomBand - 4);
    canvasOriginX = static_cast<float>(run.layoutLeft + 6);
    tekeningPlace.top = run.layoutTop - 1;
    tekeningPlace.left = run.layoutLeft;
    // From here on the canvas size counts for the whole program, so the canvas, the caption and
    // the figure box below are set from it: "745 x 507  pixels" and a box that ends at 740 and
    // 502.
    render::canvasHeight = vb::CInt(tekeningPlace.height);
    render::canvasWidth = vb::CInt(tekeningPlace.width);
    platform::tekening.resize(render::canvasWidth, render::canvasHeight);
    resolutielabel.caption =
        std::to_string(render::canvasWidth) + " x " + std::to_string(render::canvasHeight) + "  pixels";
    store::figureScreenBox = {0, render::canvasWidth - 5, 0, render::canvasHeight - 5};
}

// The first change of the canvas's size after the load (the user or the window system resizing
// the window) fits the drawing to the new canvas, as long as the view stands as the last fit
// left it: nobody has zoomed, panned or scrolled yet.
void refitOnFirstResize(int16_t widthBefore, int16_t heightBefore) {
    // Neither a layout before the window is ready nor one that leaves the canvas size as it was
    // uses up the single fit.
    if (!refitPending || mainWindowReady != 1) return;
    if (render::canvasWidth == widthBefore && render::canvasHeight == heightBefore) return;
    // Cleared before the view is looked at: a first resize after the user has zoomed uses up the
    // chance as well, and no later one moves the view.
    refitPending = false;
    if (!render::viewStandsAsFitted() || store::workAreaLength <= 0 || store::workAreaWidth <= 0) return;
    render::zoomToFit();
    // Makes layOut redraw the canvas at its end, which it does only when the count is 0.
    redrawPending = 0;
}

void layOut() {
    // The count decides about the redraw at the end: setBarFlagAndLayOut starts it at -1, so it
    // becomes 0 here and the canvas is redrawn, while a plain resize from 0 makes 1 and leaves the
    // drawing to others. The sum is made in a wider type, so the range check sees the true value.
    redrawPending = vb::checkInteger(redrawPending + 1LL);
    // The size and the state saved here are what holdWindowWhileBusy goes back to.
    savedFormHeight = vb::CLng(mainWindowHeight);
    savedFormWidth = vb::CLng(mainWindowWidth);
    if (mainWindowState == windowNormal) resizeMode = 0;
    if (mainWindowState == windowMaximised) resizeMode = 1;
    // Each setter runs a whole nested layout through Form_Resize; this one then goes on with the
    // enlarged window.
    if (mainWindowWidth < minimumOuterWidth) setMainWindowWidth(minimumOuterWidth);
    if (mainWindowHeight < minimumOuterHeight) setMainWindowHeight(minimumOuterHeight);

    Run run;
    measureScreenFor(run);
    placeStatusLine(run);
    if (showLeftToolbar != 0) {
        // At a unit height of 16 the bar takes 24 pixels and is drawn 25 wide, one over the edge
        // of the next part. This has to be set before the rulers are placed, as they start from
        // layoutLeft.
        run.layoutLeft = whole(1.5 * unitHeight);
        run.leftToolbarWidth = run.layoutLeft + 1;
    }
    placeTopToolbar(run);
    placeStatusRow(run);
    placeRulers(run);
    placeLeftToolbar(run);
    placeScrollBars(run);
    // Read before placeCanvas overwrites them, so that the refit can tell whether the size
    // changed.
    const int16_t widthBefore = render::canvasWidth, heightBefore = render::canvasHeight;
    placeCanvas(run);
    refitOnFirstResize(widthBefore, heightBefore);
    // Comes after the refit, which may have changed the view.
    if (showRulers == 1) render::drawRulers();

    // Nothing is drawn before the window is up and the drawing store has been set up. The menus
    // are enabled again even when the count kept the canvas from being redrawn.
    if (mainWindowVisible && store::MAXPUNT > 10) {
        commandRunning = -1;
        disableMainMenus();
        if (redrawPending == 0) render::redrawCanvas();
        enableMainMenus();
    }
}

// The client area follows an outer size the program sets, by the window's frame.
void clientFromOuterSize() {
    clientWidth = size(mainWindowWidth / twipsPerPixel - windowFrameWidth);
    clientHeight = size(mainWindowHeight / twipsPerPixel - windowFrameHeight);
}

// The -1 becomes 0 in layOut, which forces the redraw that a changed bar needs.
void setBarFlagAndLayOut(int16_t& flag, int16_t value) {
    flag = value;
    redrawPending = -1;
    Form_Resize();
}

} // namespace

// 15 twips per pixel is the value that belongs to a unit height of 16.
void resetMainWindowLayout() {
    unitHeight = 16;
    refitPending = true;
    placeDesignControls(15);
}

// The two go together, since the second is derived from the first: 96 dpi gives 96 * 240 / 1440 =
// 16 and 15 twips, 120 dpi gives 20 and 12.
void measureScreen() {
    unitHeight = vb::CInt(screenDpi * referenceBoxTwips / 1440.0);
    twipsPerPixel = twipsPerPixelFor(unitHeight, screenDpi);
}

// A straight line from 15 downwards, rounded to whole twips: height 20 gives 12, 24 gives 9 and 35
// gives 1. At 36 the line reaches 0, so 216 dpi uses 1440 / 216, about 6.67.
float twipsPerPixelFor(int16_t height, float dpi) {
    const float byLine = height == 16 ? 15.0f : static_cast<float>(whole(15 - (height - 16) * 0.75));
    if (byLine >= 1) return byLine;
    // Past the line's end the layout would divide by 0 or by a negative count.
    return 1440.0f / dpi;
}

// Built at the first call and then kept. A layout changes the controls but not this table, so the
// design places can be put back at any time.
const std::vector<NamedControl>& mainWindowControls() {
    static const std::vector<NamedControl> controls = buildControls();
    return controls;
}

const NamedControl* findMainWindowControl(const std::string& name) {
    for (const NamedControl& c : mainWindowControls())
        if (c.name == name) return &c;
    return nullptr;
}

// Only controls directly on the window are turned into pixels; those in a frame keep twips, and
// the layout steps count on this difference. Visibility is left as it is. tpp must not be 0.
void placeDesignControls(float tpp) {
    for (const NamedControl& c : mainWindowControls()) {
        ControlState& s = *c.control;
        if (c.frame.empty()) {
            s.left = whole(c.left / tpp);
            s.top = whole(c.top / tpp);
            s.width = whole(c.width / tpp);
            s.height = whole(c.height / tpp);
        } else {
            s.left = c.left;
            s.top = c.top;
            s.width = c.width;
            s.height = c.height;
        }
    }
    placeDesignLines();
}

// With the edit menu disabled a resize is undone instead of laid out, unless resizeMode is -1,
// which lets the layout through. In both cases the window then shows the resulting state.
void Form_Resize() {
    if (!editmenu.enabled && resizeMode != -1)
        holdWindowWhileBusy();
    else
        layOut();
    showMainWindowState();
}

// The early return for an equal size is what ends the nested calls from layOut and
// holdWindowWhileBusy. The client size is brought up to date first, since the layout reads it.
void setMainWindowWidth(float width) {
    if (width == mainWindowWidth) return;
    mainWindowWidth = width;
    clientFromOuterSize();
    if (mainWindowHooks.applySize) mainWindowHooks.applySize();
    Form_Resize();
}

void setMainWindowHeight(float height) {
    if (height == mainWindowHeight) return;
    mainWindowHeight = height;
    clientFromOuterSize();
    if (mainWindowHooks.applySize) mainWindowHooks.applySize();
    Form_Resize();
}

// Unlike the two size setters, this one does not recompute the client size before the layout.
void setMainWindowState(int16_t state) {
    if (state == mainWindowState) return;
    mainWindowState = state;
    if (mainWindowHooks.applyState) mainWindowHooks.applyState();
    Form_Resize();
}

void closextoolbutton_Click() {
    setBarFlagAndLayOut(showTopToolbar, 0);
}

void closextooltextbutton_Click() {
    setBarFlagAndLayOut(showToolbarTexts, 0);
}

void closeytoolbutton_Click() {
    setBarFlagAndLayOut(showLeftToolbar, 0);
}

// Brings back the text strip along with the bar, even if the strip was closed before the bar was.
void openxtoolbutton_Click() {
    showTopToolbar = 1;
    setBarFlagAndLayOut(showToolbarTexts, 1);
}

void openytoolbutton_Click() {
    setBarFlagAndLayOut(showLeftToolbar, 1);
}

void openlineaalboxbutton_Click() {
    setBarFlagAndLayOut(showRulers, 1);
}

void togglescrollsbutton_Click() {
    // Swaps the flag between 0 and 1: (0 + 1) & 1 is 1, (1 + 1) & 1 is 0.
    setBarFlagAndLayOut(showScrollBars, static_cast<int16_t>((showScrollBars + 1) & 1));
}

void cmlistbox_Click() {
    const int16_t i = cmlistbox.listIndex;
    // An index of -1, or one past the end, leaves the unit as it is.
    if (i < 0 || static_cast<size_t>(i) >= cmlistbox.items.size()) return;
    cmlistbox.caption = cmlistbox.items[static_cast<size_t>(i)];
    startup::setDisplayUnit(cmlistbox.caption);
}

// A choice made by code: an index outside the list is an error here, where the click itself would
// ignore it.
void setUnitListIndex(int16_t index) {
    if (index < 0 || static_cast<size_t>(index) >= cmlistbox.items.size())
        platform::raiseError(platform::errInvalidPropertyValue);
    cmlistbox.listIndex = index;
    cmlistbox_Click();
}

// Gives the bars and their buttons the toolbar colour. linecolbox and pipetkleurbox are left out
// because their back colour is data: the chooser starts from the one and shows the own colour in
// the other. filcolB(1), filcolB(2) and the filcol boxes keep their colours too.
void zetbackkleur() {
    const int32_t c = toolbarBackColour;
    auto paint = [c](ControlState& s) { s.backColour = c; };
    paint(ytoolbar);
    paint(xtoolbar);
    for (ControlState& label : xtooltextlabel)
        paint(label);
    paint(xtoolbartextframe);
    for (ControlState& picture : toolPictures)
        paint(picture);
    for (ControlState* button : {&filcoldownpg, &filcoldown, &folcolup, &folcoluppg})
        paint(*button);
    for (ControlState& picture : topPictures)
        paint(picture);
    paint(Shapepic3);
    paint(Shapepic4);
    for (int16_t n : {101, 102, 103, 105, 106, 107, 110, 111})
        paint(alignPicture(n));
    for (ControlState* s : {&closeytoolbutton, &compilelabel, &resolutielabel, &uitlijnlabel, &fillframe,
                            &owncolorframe, &filcolB[0].control, &colornrlabel, &pipetkleurUITbox,
                            &openxtoolbutton, &closextooltextbutton, &closextoolbutton})
        paint(*s);
}

} // namespace commands
