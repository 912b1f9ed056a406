#include "text/textremeasure.h"

#include "platform/vbrules.h"
#include "render/plotmoves.h"
#include "render/textfigures.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/segmentbuffer.h"
#include "store/textframes.h"
#include "store/textlines.h"
#include "text/textengine.h"
#include "text/textfigures.h"

#include <vector>

namespace store {

namespace {

constexpr uint8_t measureMode = 99;
constexpr uint8_t normalMode = 2;
constexpr int16_t keepLoadedRecord = 12345;

enum class Layout { anyFont, systemFontOnly };

// Measures the text block whose marker is row r of table and writes its box into the record and
// the block's corner rows.
void remeasure(std::vector<Row>& table, int32_t r, Layout layout) {
    checkTableRange(table, r, r + 5);
    // The index row comes from the file: a block naming no slot has nothing to measure.
    const float index = table[static_cast<size_t>(r + 5)].x;
    if (!text::textLineNamedBy(index)) return;
    const int32_t t = vb::CInt(index);
    const text::TextLineRecord kept = text::currentTextLine;
    text::currentTextLine = text::textLineAt(t);
    text::TextLineRecord& line = text::currentTextLine;
    line.outputMode = measureMode;
    // The record's own font decides the route, whatever the last rendering left.
    text::useFontOfRecord(line);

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
    if (extentsEmpty()) {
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

void restoreTextParameters() {
    const int32_t r = curRow;
    remeasure(drawingRows, r, Layout::anyFont);
    curRow = r;
}

void restoreTextParametersNoRender() {
    remeasure(overlayRows, overlayRow, Layout::systemFontOnly);
}

} // namespace store
