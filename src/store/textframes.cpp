#include "store/textframes.h"

#include "platform/vbrules.h"
#include "render/plotmoves.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/segmentbuffer.h"
#include "text/textengine.h"
#include "render/textfigures.h"
#include "store/textlines.h"

#include <cmath>
#include <vector>

namespace store {

namespace {

constexpr uint8_t measureMode = 99;
constexpr uint8_t normalMode = 2;
constexpr int16_t keepLoadedRecord = 12345;
constexpr float onCentre = 0.000001f;

enum class Layout { anyFont, systemFontOnly };

// Measures the text block whose marker is row r of table and writes its box into the record and
// the block's corner rows.
void remeasure(std::vector<Row>& table, int32_t r, Layout layout) {
    checkTableRange(table, r, r + 5);
    const text::TextLineRecord kept = text::currentTextLine;
    const int32_t t = vb::CInt(table[static_cast<size_t>(r + 5)].x);
    text::currentTextLine = text::textLineAt(t);
    text::TextLineRecord& line = text::currentTextLine;
    line.outputMode = measureMode;

    resetExtents();
    if (text::ownFontActive == 0) {
        double x = line.origin.x, y = line.origin.y;
        text::selectTextFont(2, x, y);
    } else if (layout == Layout::anyFont) {
        int16_t code = keepLoadedRecord;
        text::renderTextFigure(code);
    }
    plot::captureMode = 0;
    plot::plottingActive = 0;
    addCapturedExtents();
    line.outputMode = normalMode;

    // Nothing captured: the box collapses onto the origin. Left empty, the accumulator's empty
    // values would become a box from 8000 to -5000 on the plate.
    if (extMinX == 8000.0f) {
        extMinX = extMaxX = line.origin.x;
        extMinY = extMaxY = line.origin.y;
    }
    line.x1 = extMinX;
    line.y1 = extMaxY;
    line.x2 = extMaxX;
    line.y2 = extMinY;
    text::TextLineRecord& record = text::textLineAt(t);
    record = line;

    writeTextBlockCorners(table.data() + r, record);
    text::currentTextLine = kept;
}

} // namespace

void writeTextBlockCorners(Row* block, const text::TextLineRecord& line) {
    block[1] = Row{line.x1, line.y2};
    block[2] = Row{line.x2, line.y2};
    block[3] = Row{line.x2, line.y1};
    block[4] = Row{line.x1, line.y1};
}

void scaleTextFrame(int16_t index, float factor, float dx, float dy) {
    text::TextLineRecord& t = text::textLineAt(index);
    t.height = t.height * factor;
    for (text::TextPoint* p : {&t.origin, &t.baseStart, &t.baseEnd, &t.topEnd, &t.topEndSlanted}) {
        p->x = p->x * factor + dx;
        p->y = p->y * factor + dy;
    }
    t.x1 = t.x1 * factor + dx;
    t.x2 = t.x2 * factor + dx;
    t.y1 = t.y1 * factor + dy;
    t.y2 = t.y2 * factor + dy;
}

void rotatePointAboutCentre(float& x, float& y, float cx, float cy, float angle) {
    float dx = x - cx;
    float dy = y - cy;
    if (dx == 0.0f) dx = onCentre;
    if (dy == 0.0f) dy = onCentre;
    const double a = std::atan(static_cast<double>(dy) / dx);
    // r carries the sign of dx, which puts points left of the centre on the far side.
    const auto r = static_cast<float>(dy / std::sin(a));
    const double b = a + angle;
    x = static_cast<float>(r * std::cos(b) + cx);
    y = static_cast<float>(r * std::sin(b) + cy);
}

void restoreTextParameters() {
    const int32_t r = curRow;
    remeasure(drawingRows, r, Layout::anyFont);
    curRow = r;
}

void restoreTextParametersNoRender() {
    remeasure(overlayRows, overlayRow, Layout::systemFontOnly);
}

} // namespace store
