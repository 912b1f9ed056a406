#include "render/redraw.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/plotmoves.h"
#include "render/bitmapoverlay.h"
#include "render/canvasbatches.h"
#include "render/materialframe.h"
#include "render/rulers.h"
#include "render/figuredrawing.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace render {

int32_t redrawCanvasCalls = 0;
bool redrawRunning = false;
bool redrawRequested = false;

void resetRedraw() {
    redrawCanvasCalls = 0;
    redrawRunning = false;
    redrawRequested = false;
}

namespace {

constexpr int16_t escKey = 27;
constexpr int32_t overlayProgressStep = 500;
constexpr int32_t drawingProgressStep = 10000;
constexpr int32_t firstDrawingProgressRow = 3000;
constexpr int32_t textBlockProgressBonus = 2000; // text blocks are slow to draw
constexpr int16_t stepsBetweenPumps = 3;         // events are pumped on every fourth step
constexpr int maxRedrawErrors = 5;
constexpr float scrollBarPlateLimit = 32000.0f;
constexpr double scrollBarLow = -32768.0, scrollBarHigh = 32767.0;
const char* const programTitle = "Quillomark";

// What the redraw puts back when it ends, saved once per call: a restart after an error must
// not take the zeros the failed attempt left for the user's own settings.
struct SavedState {
    int16_t viewMode;
    int16_t selektet;
    int16_t tekstgeselekteerd;
    int16_t editMode;
    bool fileMenuEnabled;
};

struct Progress {
    int32_t threshold = 0; // the row whose passing gives the next step
    int16_t steps = 0;     // steps since events were last pumped
    bool aborted = false;  // Esc was seen
};

void showHourglass() {
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
}

// One progress step when the cursor has passed the threshold. Returns true when Esc, seen
// while events were pumped, ends the walk.
bool progressStep(Progress& p, int32_t cursor, int32_t step) {
    if (!(p.threshold < cursor)) return false;
    p.threshold += step;
    if (p.steps > stepsBetweenPumps) {
        commands::pollInput(1);
        if (commands::lastKeyCode == escKey) {
            p.aborted = true;
            commands::lastKeyCode = 0;
            return true;
        }
        p.steps = 0;
    }
    ++p.steps;
    platform::tekening.refresh();
    commands::totpointslabel.caption = vb::strDouble(cursor) + " " + startup::languageText(48);
    ++commands::totpointslabel.refreshCount;
    return false;
}

// ---- Scroll bars

// A scroll-bar setting: whole, within the bar's 16-bit range. Computed wide, so that a small
// zoom on a wide canvas gives the bar's end instead of an overflow.
double barSetting(double v) {
    if (std::isnan(v)) return 0.0;
    return std::clamp(vb::roundHalfEven(v), scrollBarLow, scrollBarHigh);
}

int32_t limitTo(double v, double a, double b) {
    return static_cast<int32_t>(std::clamp(barSetting(v), std::min(a, b), std::max(a, b)));
}

void setScrollBars(double W, double H) {
    if (zoom == 0.0f) platform::raiseError(platform::errDivisionByZero);
    // Only the values the bars use are capped; the plate keeps its size.
    const double length = std::min(store::workAreaLength, scrollBarPlateLimit);
    const double width = std::min(store::workAreaWidth, scrollBarPlateLimit);
    const double z = zoom;

    // The bars' change handlers pan the view only while the File menu is enabled.
    const bool fileMenuEnabled = commands::filemenu.enabled;
    commands::filemenu.enabled = false;

    const double mx = barSetting(length / 20.0), my = barSetting(width / 20.0);
    commands::ScrollBarControl& h = commands::tekeningxScroll;
    commands::ScrollBarControl& v = commands::tekeningyScroll;
    const double hMin = barSetting(-length + mx), hMax = barSetting(W / z - mx);
    const double hMid = barSetting((hMin + hMax) / 2.0);
    const double vMin = barSetting(-H / z + my), vMax = barSetting(width - my);
    const double vMid = barSetting((vMin + vMax) / 2.0);
    h.min = static_cast<int32_t>(hMin);
    h.max = static_cast<int32_t>(hMax);
    v.min = static_cast<int32_t>(vMin);
    v.max = static_cast<int32_t>(vMax);
    h.largeChange = v.largeChange = limitTo(500.0 / z + 1.0, 1.0, scrollBarHigh);
    h.smallChange = v.smallChange = limitTo(100.0 / z + 1.0, 1.0, scrollBarHigh);
    h.value = limitTo(-static_cast<double>(offX) / z + 2.0 * hMid, hMin, hMax);
    v.value = limitTo((H - static_cast<double>(offY)) / z + 2.0 * vMid, vMin, vMax);

    commands::filemenu.enabled = fileMenuEnabled;
}

// ---- Bitmap overlay

// Whole canvas pixel of a position: the pixel whose centre lies at or after it.
int32_t pixelAt(double v) {
    return vb::CLng(std::floor(v + 0.5));
}

// Every picture pixel on m x m canvas pixels, the picture's left and top edges at x0 and yt.
struct BitmapPlacement {
    double m, x0, yt;
    double wb, hb;
};

// One stretched copy of the source rectangle (whole picture pixels) at exactly m canvas pixels
// per picture pixel, so that pieces copied side by side join without a seam.
void copyPiece(const BitmapPlacement& bp, double dx, double dy, double sx, double sy, double sw, double sh) {
    const int32_t l = pixelAt(dx), t = pixelAt(dy);
    const int32_t r = pixelAt(dx + bp.m * sw), b = pixelAt(dy + bp.m * sh);
    platform::tekening.stretchCopy(Masterpicture, l, t, r - l, b - t, vb::CLng(sx), vb::CLng(sy),
                                   vb::CLng(sw), vb::CLng(sh));
}

// Below two canvas pixels per picture pixel: one copy of the part from the canvas's top-left
// corner on.
void paintWhole(const BitmapPlacement& bp) {
    const double sx = -bp.x0 / bp.m, sy = -bp.yt / bp.m;
    const double rx = vb::CInt(sx), ry = vb::CInt(sy);
    copyPiece(bp, bp.m * (rx - sx), bp.m * (ry - sy), rx, ry, bp.wb - rx, bp.hb - ry);
}

// From two canvas pixels per picture pixel on: tiles of about an eighth of the canvas each, so
// that no copy has to produce a destination many times the canvas's size.
void paintTiles(const BitmapPlacement& bp, double W, double H) {
    const double m = bp.m;
    double dw = W / 8.0, dh = H / 8.0;
    double sw = W / (8.0 * m), sh = H / (8.0 * m);
    // Whole source tiles, rounded up; one pixel more between 7 and 40, where a tile's rounding
    // would otherwise show.
    double rw = vb::CInt(sw), rh = vb::CInt(sh);
    if (rw < sw) rw += 1.0;
    if (rh < sh) rh += 1.0;
    if (m > 7.0 && m < 40.0) {
        rw += 1.0;
        rh += 1.0;
    }
    dw = dw + m * (rw - sw) + 0.6;
    dh = dh + m * (rh - sh) + 0.6;
    sw = rw;
    sh = rh;
    for (int j = -4; j <= 8; ++j) {
        const double dy = j * H / 8.0;
        // Snapped to a whole picture pixel, counted from the picture's bottom edge.
        const double syS = bp.hb - std::floor(bp.hb - (dy - bp.yt) / m - 0.5);
        const double dyS = bp.yt + m * syS;
        if (syS + sh < 0.6 || syS > bp.hb - 0.5 || dyS + dh < 0.6 || dyS > H - 0.5) continue;
        for (int i = -3; i <= 10; ++i) {
            const double dx = i * W / 8.0;
            const double sxS = std::floor((dx - bp.x0) / m + 0.5);
            const double dxS = bp.x0 + m * sxS;
            if (sxS + sw < 0.6 || sxS > bp.wb - 1.0 || dxS + dw < 0.6 || dxS > W - 1.0) continue;
            copyPiece(bp, dxS, dyS, sxS, syS, sw, sh);
        }
        if (j % 2 == 0) platform::tekening.refresh();
    }
}

// Pale (merge-not-pen lines over every row and column) and white screen (every third row and
// column), as the bitmap menu's checks ask.
void paintBitmapEffects(double x0, double x1, double yt, double yb, double W, double H) {
    platform::Canvas& c = platform::tekening;
    const int16_t savedMode = c.drawMode;
    x1 = std::floor(std::min(x1, W));
    x0 = std::max(x0, 0.0);
    yb = std::floor(std::min(yb, H));
    yt = std::max(yt, 0.0);
    const int32_t l = vb::CLng(x0), r = vb::CLng(x1), t = vb::CLng(yt), b = vb::CLng(yb);
    // A line over every step-th row and column, in the pen set.
    const auto grid = [&](double step) {
        for (double y = yt; y <= yb; y += step)
            c.line(l, vb::CLng(y), r, vb::CLng(y));
        for (double x = x0; x <= x1; x += step)
            c.line(vb::CLng(x), t, vb::CLng(x), b);
    };
    if (commands::bitmapmenuitem.at(2).checked) {
        c.drawMode = platform::drawModeMergeNotPen;
        c.penColour = platform::rgb(38, 38, 38);
        grid(1.0);
    }
    if (commands::bitmapmenuitem.at(3).checked) {
        c.drawMode = platform::drawModeCopyPen;
        c.penColour = platform::rgb(255, 255, 255);
        grid(3.0);
    }
    c.drawMode = savedMode;
}

// The picture is always shown unrotated: its rotation is kept for the file only.
void paintBitmapOverlay(int16_t savedView, double W, double H) {
    viewMode = 0;
    if (savedView != 0) commands::applyViewMode();
    showHourglass();
    if (bitmapScale == 0.0f) platform::raiseError(platform::errDivisionByZero);
    BitmapPlacement bp{};
    bp.m = static_cast<double>(zoom) / bitmapScale;
    bp.wb = Masterpicture.width();
    bp.hb = Masterpicture.height();
    bp.x0 = static_cast<float>(bitmapOriginX * zoom + offX);
    const float bottom = offY - bitmapOriginY * zoom;
    const double x1 = vb::CLng(bp.m * bp.wb + bp.x0);
    const double yb = vb::CLng(bottom);
    bp.yt = static_cast<float>(bottom - bp.m * bp.hb);
    if (bp.yt > H - 2.0 || yb < 2.0 || bp.x0 > W - 2.0 || x1 < 2.0) return;
    if (bp.m < 2.0)
        paintWhole(bp);
    else
        paintTiles(bp, W, H);
    paintBitmapEffects(bp.x0, x1, bp.yt, yb, W, H);
}

// ---- The walks

void drawOverlayLayer(int16_t savedView, Progress& p) {
    const FarPolylinesClipped clipped; // far-off overlay figures drawn as far as they show, too
    viewMode = 0;
    if (savedView == 1) commands::applyViewMode();
    showHourglass();
    commands::setCommandText(startup::languageText(706));
    while (store::overlayRow < store::overlayEnd) {
        if (store::overlayRowAt(store::overlayRow).x < 0.0f) {
            store::readNextOverlaySegment();
            int16_t code = 10;
            // A figure box record is only read, and the renderer reads records from the drawing's
            // rows: the overlay's are passed over (its figures are drawn in one colour, unfilled).
            if (store::curType != store::figureBoxCode) drawBufferedSegment(code);
            if (progressStep(p, store::overlayRow, overlayProgressStep)) return;
        } else {
            ++store::overlayRow;
        }
    }
    platform::tekening.refresh();
}

// A figure whose box record gives a fill colour is drawn whole, and the walk goes on after it.
// A length that would end the figure before it starts, or past the used rows, cannot belong to
// it (the record came from a damaged file): the walk then draws the rows itself, so it never
// runs back into the record or past the drawing's end.
void drawFilledFigure() {
    const int32_t start = store::curRow;
    const int64_t end = static_cast<int64_t>(start) + store::figLength;
    if (store::figLength <= 0 || end >= store::MAXPOINTER) return;
    store::figStart = start;
    store::figEnd = static_cast<int32_t>(end);
    drawFigure();
    store::curRow = store::figEnd + 1;
}

// Returns false when Esc ended the walk.
bool drawDrawingRows(Progress& p) {
    while (store::curRow < store::MAXPOINTER) {
        const store::Row row = store::rowAt(store::curRow);
        if (row.x >= 0.0f) { // a point or a free row
            ++store::curRow;
            continue;
        }
        const int16_t type = vb::CInt(row.x);
        store::curType = type;
        int16_t code = vb::checkInteger(static_cast<long long>(type) - 100);
        drawRecordAtIndex(code);
        if (pointMarkBatch.polylineCount > 0) flushPointMarks();
        if (handleLineBatch.polylineCount > 0) flushHandleLines();
        if (type == store::textBlockCode) p.threshold -= textBlockProgressBonus;
        if (type == store::figureBoxCode && store::figureFillColour > -1) drawFilledFigure();
        if (progressStep(p, store::curRow, drawingProgressStep)) return false;
    }
    return true;
}

void drawDrawing(Progress& p) {
    const FarPolylinesClipped clipped; // far-off polylines drawn as far as they show
    store::curRow = 1;
    p.threshold = firstDrawingProgressRow;
    p.steps = 0;
    commands::setCommandText(startup::languageText(705));
    store::readNextSegment(); // the plate outline, rows 1 to 6
    int16_t outlineCode = 1;
    drawBufferedSegment(outlineCode);
    platform::tekening.refresh();
    pointMarkBatch.pointCount = pointMarkBatch.polylineCount = 0;
    handleLineBatch.pointCount = handleLineBatch.polylineCount = 0;
    if (!drawDrawingRows(p)) return;
    if (pointMarkBatch.polylineCount > 0) flushPointMarks();
    if (handleLineBatch.polylineCount > 0) flushHandleLines();
    platform::tekening.refresh();
}

// ---- One attempt and its ending

void finishRedraw(const SavedState& saved, bool aborted) {
    store::figureFillColour = -1;
    commands::editMode = saved.editMode;
    edit::selektet = saved.selektet;
    edit::tekstgeselekteerd = saved.tekstgeselekteerd;
    if (edit::selektet > 0) {
        edit::updateSelectionFrameAndLabels();
        edit::drawSelectionFrame(0);
    }
    commands::updateStatusBar();
    if (aborted) {
        std::string button1, button2;
        startup::showUserMessage(startup::languageText(854), 1, "", button1, button2, 0);
    }
    store::figureFillColour = -1;
}

void redrawOnce(const SavedState& saved) {
    platform::Canvas& c = platform::tekening;
    plot::captureMode = 0;
    plot::plottingActive = 0;
    c.clear();
    c.refresh();
    showHourglass();
    commands::refreshMenuState();
    store::overlayRow = 1;

    // A canvas that grew or shrank keeps the drawing at the same distance from its bottom edge.
    const double W = c.width(), H = c.height();
    offY = static_cast<float>(offY - lastCanvasHeight + H);
    lastCanvasHeight = vb::CInt(H);

    if (commands::showRulers == 1) drawRulers();
    setScrollBars(W, H);

    store::figureFillColour = -1;
    edit::selektet = 0;
    edit::tekstgeselekteerd = 0;
    commands::editMode = 0;

    drawMaterialFrame();

    if (store::overlayEnd <= 0) overlayVisible = 0;
    commands::lastKeyCode = 0;
    if (commands::activeFormId == 1 && commands::mainWindowVisible) commands::tekeningHasFocus = true;

    if (!bitmapPath.empty() && commands::bitmapmenuitem.at(1).checked && Masterpicture.height() > 4)
        paintBitmapOverlay(saved.viewMode, W, H);

    Progress p;
    if (overlayVisible == 1) drawOverlayLayer(saved.viewMode, p);

    store::figureFillColour = -1;
    viewMode = saved.viewMode;
    commands::applyViewMode();
    showHourglass();

    drawDrawing(p);
    finishRedraw(saved, p.aborted);
}

// After the redraw gave up: the user's settings come back and the picture stays as far as it
// got; the drawing itself is not touched.
void finishStoppedRedraw(const SavedState& saved, const std::string& message) {
    platform::messageBox(message, programTitle, platform::buttonsOk);
    viewMode = saved.viewMode;
    commands::applyViewMode();
    commands::filemenu.enabled = saved.fileMenuEnabled;
    finishRedraw(saved, false);
}

void putMinimisedWindowBack() {
    if (commands::mainWindowState != commands::windowMinimised) return;
    commands::resizeMode = -1;
    commands::mainWindowState = commands::windowNormal;
    commands::mainWindowLeft = 100;
    commands::mainWindowTop = 100;
    commands::mainWindowWidth = 12000;
    commands::mainWindowHeight = 8000;
}

void redrawWithRecovery() {
    const SavedState saved{viewMode, edit::selektet, edit::tekstgeselekteerd, commands::editMode,
                           commands::filemenu.enabled};
    int errorCount = 0;
    for (;;) {
        int number = 0;
        std::string description;
        try {
            redrawOnce(saved);
            return;
        } catch (const platform::RuntimeError& e) {
            number = e.number();
            description = e.description();
        } catch (const std::bad_alloc&) {
            number = platform::errOutOfMemory;
            description = platform::errorDescription(number);
        }
        if (number == platform::errOverflow) zoom = 1.0f;
        ++errorCount;
        const std::string what = "unexpected error " + std::to_string(number) + "  " + description;
        // Out of memory ends this redraw, not the program: the drawing stays as it is.
        if (number == platform::errOutOfMemory || number == platform::errNoPictureMemory) {
            finishStoppedRedraw(saved, "not enough memory, close other programs");
            return;
        }
        // An error that keeps coming back stops the redraw; the drawing is never replaced.
        if (errorCount >= maxRedrawErrors) {
            finishStoppedRedraw(saved, what + " in redraw ,redraw stopped  " + std::to_string(errorCount));
            return;
        }
        platform::messageBox(what + " in redraw ,now resizing  " + std::to_string(errorCount), programTitle,
                             platform::buttonsOk);
        putMinimisedWindowBack();
    }
}

// Clears the running flag however the redraw ends.
struct RunningFlag {
    RunningFlag() { redrawRunning = true; }
    ~RunningFlag() { redrawRunning = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

} // namespace

void redrawCanvas() {
    ++redrawCanvasCalls;
    // A handler that runs while the redraw pumps events must not start a second redraw inside
    // it (it would clear the canvas and reset the walks under the running one): the request
    // is kept and served when the running redraw ends.
    if (redrawRunning) {
        redrawRequested = true;
        return;
    }
    const RunningFlag running;
    do {
        redrawRequested = false;
        redrawWithRecovery();
    } while (redrawRequested);
    commands::showMainWindowState();
}

void clearCanvas() {
    platform::tekening.clear();
    platform::tekening.refresh();
}

} // namespace render
