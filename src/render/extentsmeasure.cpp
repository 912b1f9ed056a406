#include "render/extentsmeasure.h"
#include "render/workareafit.h"

#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/pathwalker.h"
#include "render/plotmoves.h"
#include "shared/inputstate.h"
#include "shared/commandwidth.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/view.h"
#include "store/extents.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace store {

namespace {

constexpr int32_t textMeasuringDrawing = 104;
constexpr int32_t textMeasuringOverlay = 105;
// The buffer is folded as soon as it holds more points than this.
constexpr int32_t captureFoldAbove = 300;
// A whole-drawing run starts at or below this row and shows its progress from the start.
constexpr int32_t wholeDrawingFromRow = 99;
// A run over one figure or the selection reports no progress before this row.
constexpr int32_t quietUpToRow = 128000;
constexpr int32_t progressStep = 2000;
// Callers that only trace for capture pass this colour code to the walker.
constexpr int16_t traceOnlyColour = 20;
constexpr int16_t extentsCapture = 6;
constexpr int16_t bezierCode = -3;
constexpr int16_t bezierPointCount = 4;
// How far inside the box a Bezier's controls must lie for its trace to be passed over, as a
// share of the box's largest coordinate.
constexpr double insideMargin = 1e-9;

void capturePointRow(const Row& p) {
    if (captureCount < 0 || captureCount > captureBufLast) platform::raiseError(platform::errSubscript);
    captureBuf[static_cast<size_t>(captureCount)] = p;
    ++captureCount;
    if (captureCount > captureFoldAbove) addCapturedExtents();
}

void captureRows(const std::vector<Row>& table, int32_t from, int32_t to) {
    checkTableRange(table, from, to);
    for (int32_t k = from; k <= to; ++k)
        capturePointRow(table[static_cast<size_t>(k)]);
}

// Flattens the curve whose points are rows first..first + curCount through the path walker; the
// move sink captures its pen-down moves.
void traceCurve(const std::vector<Row>& table, int32_t first) {
    const int n = curCount;
    checkTableRange(table, first, first + n);
    for (int k = 0; k <= n; ++k) {
        const Row& p = table[static_cast<size_t>(first + k)];
        segmentBuf[k] = Row{p.x, -p.y};
    }
    int16_t colour = traceOnlyColour;
    render::traceSegment(colour);
}

// A Bezier traces a curve that lies within the hull of its four controls (points 0, 1, 3 and 4
// of the segment; point 2 is its middle): traced in doubles from Single controls, its points
// stray from that hull by some 1e-15 of the coordinates at most. Its controls count in the box
// anyway, so a Bezier whose controls lie clearly inside the box measured so far cannot widen it,
// and its trace can be passed over. Curves near the box's edges, and any with a point that is
// not a finite number, are traced.
bool bezierInsideMeasuredBox(const std::vector<Row>& table, int32_t first) {
    addCapturedExtents();
    if (extentsEmpty()) return false;
    const double scale =
        std::max({std::fabs(extMinX), std::fabs(extMaxX), std::fabs(extMinY), std::fabs(extMaxY)});
    const double margin = scale * insideMargin;
    const double left = extMinX + margin, right = extMaxX - margin, bottom = extMinY + margin,
                 top = extMaxY - margin;
    checkTableRange(table, first, first + bezierPointCount);
    for (const int k : {0, 1, 3, 4}) {
        const Row& p = table[static_cast<size_t>(first + k)];
        // Written so that a point that is not a number fails it.
        if (!(p.x > left && p.x < right && p.y > bottom && p.y < top)) return false;
    }
    return true;
}

// Puts the view, the capture mode and the plot flag back however the pass ends: an index error
// in damaged rows must not leave the canvas in the identity view or the walker plotting.
class MeasuringPass {
  public:
    MeasuringPass() : view_(render::setIdentityView()) {
        plot::captureMode = extentsCapture;
        plot::plottingActive = 1;
    }
    ~MeasuringPass() {
        plot::captureMode = 0;
        plot::plottingActive = 0;
        render::restoreView(view_);
    }
    MeasuringPass(const MeasuringPass&) = delete;
    MeasuringPass& operator=(const MeasuringPass&) = delete;

  private:
    render::SavedView view_;
};

// Walks rows fromRow..toRow of the table into the capture. progressEnd is the number the
// progress text names as the end of the run.
void measureRows(const std::vector<Row>& table, int32_t fromRow, int32_t toRow, int32_t progressText,
                 int32_t threshold, int32_t progressEnd) {
    // Rows past the table's end hold nothing to measure.
    const int32_t last = std::min<int32_t>(toRow, static_cast<int32_t>(table.size()) - 1);
    if (fromRow < 0) platform::raiseError(platform::errSubscript);
    // The walk pumps no events: the label takes the width of the last progress text at its end.
    const commands::CommandWidthLater widthLater;
    int32_t r = fromRow;
    while (r <= last) {
        const Row marker = table[static_cast<size_t>(r)];
        const int32_t handled = r;
        ++r;
        // Point rows lie at positive x; only a row whose x rounds below 0 names a segment.
        if (marker.x < 0.0f && vb::CInt(marker.x) < 0) {
            curType = vb::CInt(marker.x);
            curCount = vb::CInt(marker.y - 1.0f);
            if (curCount < 1 || curCount > SegmentBuffer::lastPointSlot) {
                platform::beep();
            } else {
                switch (curType) {
                case -2:
                    captureRows(table, handled + 1, handled + curCount + 1);
                    break;
                case textBlockCode:
                    // The four corners of the box, not the index row.
                    --curCount;
                    captureRows(table, handled + 1, handled + curCount + 1);
                    break;
                case figureBoxCode:
                    break;
                default: {
                    const int16_t type = curType;
                    const int16_t count = curCount;
                    if (type == bezierCode && count == bezierPointCount &&
                        bezierInsideMeasuredBox(table, handled + 1)) {
                        captureRows(table, handled + 1, handled + count + 1);
                        break;
                    }
                    traceCurve(table, handled + 1);
                    // An arc or Bezier also counts by its stored points, so a Bezier's control
                    // points widen the box even where the curve stays inside them.
                    if (type == -3) captureRows(table, handled + 1, handled + count + 1);
                    break;
                }
                }
                r = vb::CLng(static_cast<double>(handled) + marker.y + 1.0);
            }
        }
        if (handled > threshold) {
            commands::showMessage(0, startup::languageText(progressText) + "  " + vb::strDouble(handled) +
                                         "-" + vb::strDouble(progressEnd));
            threshold += progressStep;
        }
    }
}

} // namespace

void measureExtents(int32_t fromRow, int32_t toRow) {
    MeasuringPass pass;
    resetExtents();
    int32_t threshold = quietUpToRow;
    if (fromRow <= wholeDrawingFromRow) {
        commands::showMessage(textMeasuringDrawing, "");
        threshold = fromRow;
    }
    measureRows(drawingRows, fromRow, toRow, textMeasuringDrawing, threshold, toRow);
    addCapturedExtents();
}

void measureOverlayExtents() {
    MeasuringPass pass;
    commands::showMessage(textMeasuringOverlay, "");
    measureRows(overlayRows, 1, overlayEnd, textMeasuringOverlay, progressStep, overlayEnd);
    addCapturedExtents();
}

void measureAllExtents() {
    commands::cursorOp(10);
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    commands::showMessage(textMeasuringDrawing, "");
    const bool bitmap = !render::bitmapPath.empty();
    int32_t frameRow = 0;
    if (bitmap) appendBitmapFrameRecord(frameRow);
    recountUsedRows();
    measureExtents(firstFigureRow, MAXZOEK);
    // A refused frame (no room left) left frameRow at 0: there is nothing to remove.
    if (bitmap && frameRow != 0) appendBitmapFrameRecord(frameRow);
    if (overlayEnd >= 5) {
        recountOverlayRows();
        measureOverlayExtents();
    }
    plot::captureMode = 0;
    plot::plottingActive = 0;
}

} // namespace store
