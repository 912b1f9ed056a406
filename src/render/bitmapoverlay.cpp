#include "render/bitmapoverlay.h"
#include "render/workareafit.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "render/rubberband.h"
#include "shared/smallhelpers.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/vbrules.h"
#include "render/figuredrawing.h"
#include "render/redraw.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "store/textlines.h"

#include <algorithm>

namespace render {

int16_t overlayVisible = 0;
std::string bitmapPath;
float bitmapScale = 1.0f;
float bitmapOriginX = 0.0f;
float bitmapOriginY = 0.0f;
float bitmapRotation = 0.0f;
platform::Canvas Masterpicture(0, 0);

void resetBitmapOverlay() {
    overlayVisible = 0;
    bitmapPath.clear();
    bitmapScale = 1.0f;
    bitmapOriginX = bitmapOriginY = 0.0f;
    bitmapRotation = 0.0f;
    Masterpicture.reset(0, 0);
}

namespace {

using store::drawingRows;
using store::overlayRows;
using store::Row;

constexpr int16_t textOverlayHidden = 12, textOverlayShown = 13, textBitmapPlacement = 146;
// The commands run this many rows past the used end of their tables.
constexpr int32_t rowsPastEnd = 10;
// The drawing's first figure row lies this far beyond the overlay's first row: the plate
// outline (rows 1 to 6) stays in the drawing.
constexpr int32_t outlineRows = store::firstFigureRow - 1;
constexpr int16_t overlayColourCode = 10;
constexpr float overlayShownTenths = 8;

// The end of the command: menus, canvas and an empty command label.
void finishOverlayCommand() {
    commands::refreshMenuState();
    redrawCanvas();
    commands::setCommandText("");
}

void recountBothTables() {
    store::recountUsedRows();
    store::recountOverlayRows();
}

// Code 1. Overlay row i and drawing row i + 6 change places from row 1 on, so the drawing's
// figures (from row 7) become the overlay's (from row 1) and a second swap gives both back.
void swapDrawingAndOverlay() {
    recountBothTables();
    edit::selektet = 0;
    const int32_t last = std::min({std::max(store::MAXPOINTER, store::overlayEnd) + rowsPastEnd,
                                   store::overlayCapacity, store::MAXPUNT - outlineRows});
    store::checkOverlayRowRange(1, last);
    store::checkRowRange(1 + outlineRows, last + outlineRows);
    for (int32_t i = 1; i <= last; ++i)
        std::swap(overlayRows[static_cast<size_t>(i)], drawingRows[static_cast<size_t>(i + outlineRows)]);
    std::swap(store::MAXPOINTER, store::overlayEnd);
    store::MAXZOEK = store::MAXPOINTER + 150;
    recountBothTables();
    store::MINDERPUNT = 0;
    if (store::overlayEnd > 5) overlayVisible = 1;
    finishOverlayCommand();
}

// Code 2. The text lines of the overlay's text blocks are given up with it.
void eraseOverlay() {
    edit::selektet = 0;
    const int32_t last = std::min(store::overlayEnd + rowsPastEnd, store::overlayCapacity);
    store::checkOverlayRowRange(0, last);
    for (int32_t i = 0; i <= last; ++i) {
        Row& row = overlayRows[static_cast<size_t>(i)];
        if (row.x == static_cast<float>(store::textBlockCode) && i + 5 <= last) {
            // A block whose index names no record gives up nothing else.
            if (const text::TextLineRecord* t = text::textLineNamedBy(overlayRows[static_cast<size_t>(i + 5)].x))
                text::textLineAt(static_cast<int32_t>(t - text::textLines.data())).text.clear();
        }
        row = Row{};
    }
    store::overlayEnd = 0;
    overlayVisible = 0;
    store::recountOverlayRows();
    finishOverlayCommand();
}

// Code 3. The overlay's rows go to the drawing from MAXPOINTER on, as they stand: their text
// blocks keep their records.
void appendOverlayToDrawing() {
    const int32_t last = std::min(store::overlayEnd + rowsPastEnd, store::overlayCapacity);
    if (static_cast<int64_t>(store::MAXPOINTER) + last > static_cast<int64_t>(store::MAXPUNT) - 400) {
        startup::reportPointLimit(11, 0, store::MAXPUNT);
        finishOverlayCommand();
        return;
    }
    edit::selektet = 0;
    const int32_t at = store::MAXPOINTER;
    store::checkOverlayRowRange(0, last);
    store::checkRowRange(at, at + last);
    for (int32_t i = 0; i <= last; ++i) {
        drawingRows[static_cast<size_t>(at + i)] = overlayRows[static_cast<size_t>(i)];
        overlayRows[static_cast<size_t>(i)] = Row{};
    }
    store::MAXPOINTER += store::overlayEnd;
    store::MAXZOEK = store::MAXPOINTER + 150;
    recountBothTables();
    store::MINDERPUNT = 0;
    if (store::overlayEnd > 5) overlayVisible = 1;
    finishOverlayCommand();
}

// The last row of the selected figure figStart..figEnd that goes with it: a text block ends at
// its index row, as its marker counts it (the selection entry may end one row before or on it).
int32_t lastRowOfFigure() {
    const Row& first = store::rowAt(store::figStart);
    if (first.x != static_cast<float>(store::textBlockCode)) return store::figEnd;
    return vb::checkLong(static_cast<long long>(store::figStart) + vb::CLng(first.y));
}

// Draws the overlay's records from row `from` to its used end in the overlay colour; far-off
// figures as far as they show, as the redraw draws them.
void drawOverlayRowsFrom(int32_t from) {
    const FarPolylinesClipped clipped;
    store::overlayRow = from;
    while (store::overlayRow < store::overlayEnd) {
        store::searchFrom = store::overlayRow;
        store::findNextOverlayMarker();
        if (store::searchFrom == 0) break;
        store::overlayRow = store::searchFrom;
        if (store::nextMarkerType <= -1 && store::nextMarkerType >= store::textBlockCode) {
            store::readNextOverlaySegment();
            int16_t code = overlayColourCode;
            drawBufferedSegment(code);
        } else {
            ++store::overlayRow;
        }
    }
}

// Code 4. Each selected figure is taken off the canvas and its rows (its box record first)
// move to the overlay's end; the moved figures are drawn there in the overlay colour.
void moveSelectionToOverlay() {
    if (edit::selektet == 0) return;
    const FarPolylinesClipped clipped; // far-off figures taken off as far as they show
    edit::drawSelectionFrame(0);
    edit::selektet = 0;
    const commands::CanvasPointerKept pointer;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    recountBothTables();
    const int32_t firstMoved = store::overlayEnd + 1;
    int32_t d = firstMoved;
    platform::Canvas& c = platform::tekening;
    const int16_t savedView = viewMode, savedDrawMode = c.drawMode;
    for (int32_t k = 0; k < edit::aantalfiguren; ++k) {
        const edit::SelectionEntry& e = edit::selectionEntryAt(k);
        store::figStart = vb::CLng(e.startRow);
        store::figEnd = vb::CLng(e.endRow);
        const int32_t n = store::figEnd - store::figStart;
        if (static_cast<int64_t>(d) + n > static_cast<int64_t>(store::overlayCapacity) - 450) {
            startup::reportPointLimit(12, 1, store::overlayCapacity - 450);
            commands::lastKeyCode = 0;
            break;
        }
        eraseFigure();
        const int32_t from = store::figBoxRow > 0 ? store::figBoxRow : store::figStart;
        const int32_t to = lastRowOfFigure();
        store::checkRowRange(from, to);
        store::checkOverlayRowRange(d, d + (to - from));
        for (int32_t r = from; r <= to; ++r) {
            overlayRows[static_cast<size_t>(d++)] = drawingRows[static_cast<size_t>(r)];
            drawingRows[static_cast<size_t>(r)] = Row{};
        }
        store::MINDERPUNT -= n;
        store::overlayEnd = d;
    }
    viewMode = 0;
    c.drawMode = platform::drawModeCopyPen;
    drawOverlayRowsFrom(firstMoved);
    viewMode = savedView;
    c.drawMode = savedDrawMode;
    c.refresh();
    recountBothTables();
    if (overlayVisible == 0) overlayVisible = 1;
    edit::selRowTotal = 0;
    edit::selektet = 0;
    edit::tekstgeselekteerd = 0;
    commands::refreshMenuState();
}

// Code 8.
void showOrHideOverlay() {
    if (store::overlayEnd <= 5) return;
    overlayVisible = overlayVisible == 1 ? 0 : 1;
    commands::refreshMenuState();
    commands::showMessage(overlayVisible == 1 ? textOverlayShown : textOverlayHidden, "");
    commands::pause(overlayShownTenths);
    redrawCanvas();
    commands::setCommandText("");
}

// The picture's frame on the canvas: x1 left, y1 bottom, x2 right, y2 top edge.
commands::WindowRect bitmapFrameOnCanvas() {
    const double w = Masterpicture.width(), h = Masterpicture.height();
    commands::WindowRect r;
    r.x1 = zoom * bitmapOriginX + offX;
    r.x2 = static_cast<float>((w / bitmapScale + bitmapOriginX) * zoom + offX);
    r.y1 = offY - zoom * bitmapOriginY;
    r.y2 = static_cast<float>(offY - (h / bitmapScale + bitmapOriginY) * zoom);
    return r;
}

// The frame as a yellow dotted box with the XOR pen: drawn twice it is gone.
void drawBitmapFrame(const commands::WindowRect& r) {
    platform::Canvas& c = platform::tekening;
    c.drawStyle = platform::drawStyleDot;
    c.drawMode = platform::drawModeXorPen;
    c.box(vb::CLng(r.x1), vb::CLng(r.y1), vb::CLng(r.x2), vb::CLng(r.y2), platform::rgb(255, 255, 0));
}

// The plate grows over the picture: a frame segment around it is appended for the fit and
// removed again.
void growPlateOverBitmap() {
    int32_t row = 0;
    store::appendBitmapFrameRecord(row);
    if (row == 0) return; // no room for the frame: the plate stays as it is
    int32_t from = row, to = row + 7;
    int16_t noRedraw = 0;
    store::fitWorkAreaToDrawing(from, to, noRedraw);
    store::appendBitmapFrameRecord(row);
}

} // namespace

void overlayLayerCommand(int16_t code) {
    switch (code) {
    case 1:
        swapDrawingAndOverlay();
        break;
    case 2:
        eraseOverlay();
        break;
    case 3:
        appendOverlayToDrawing();
        break;
    case 4:
        moveSelectionToOverlay();
        break;
    case 8:
        showOrHideOverlay();
        break;
    default:
        break;
    }
}

void placeBitmapOverlay(int16_t& handleCode) {
    if (edit::selektet > 0) edit::drawSelectionFrame(0);
    edit::selektet = 0;
    edit::aantalfiguren = 0;
    edit::tekstgeselekteerd = 0;
    std::string caption = startup::languageText(textBitmapPlacement);
    store::pushUndoState(caption, 0, 0, vb::CLng(edit::selectionList[0].startRow), 77);

    const commands::WindowRect frame = bitmapFrameOnCanvas();
    commands::windowRect = frame;
    platform::Canvas& c = platform::tekening;
    const int16_t savedStyle = c.drawStyle, savedMode = c.drawMode;
    drawBitmapFrame(frame);
    commands::rubberBandRect(handleCode);
    drawBitmapFrame(frame);
    c.drawStyle = savedStyle;
    c.drawMode = savedMode;
    c.refresh();

    commands::WindowRect& r = commands::windowRect;
    if (r.x1 > r.x2) commands::swapValues(r.x1, r.x2);
    if (r.y2 > r.y1) commands::swapValues(r.y1, r.y2);
    // Esc, or a frame of no width, which gives the picture no scale: the bitmap stays.
    if (handleCode == 0 || !(r.x2 - r.x1 > 0.0f)) {
        store::popUndoState();
        return;
    }
    bitmapOriginX = (r.x1 - offX) / zoom;
    bitmapOriginY = (offY - r.y1) / zoom;
    bitmapScale = static_cast<float>(Masterpicture.width() / static_cast<double>(r.x2 - r.x1) * zoom);
    growPlateOverBitmap();
    snapZoomToBitmapScale();
    redrawCanvas();
}

} // namespace render
