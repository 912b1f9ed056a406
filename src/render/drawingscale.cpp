#include "render/drawingscale.h"

#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/zoomfit.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/selection.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/textframes.h"
#include "store/textlines.h"
#include "store/workarea.h"

#include <algorithm>
#include <vector>

namespace render {

namespace {

void scaleRow(store::Row& r, float z, float ox, float oy) {
    r.x = z * r.x + ox;
    r.y = z * r.y + oy;
}

// Scales the point rows of the records in rows 1..end of the table: segments whole, a text
// block's four corners (its record too), a figure box record's two corners. Index, colour and
// length rows, rows outside records and rows past the table stay as they are.
void scaleRecords(std::vector<store::Row>& table, int32_t end, float z, float ox, float oy) {
    const auto last = static_cast<int64_t>(std::min<size_t>(table.size() - 1, static_cast<size_t>(std::max(end, 0))));
    int64_t i = 1;
    while (i <= last) {
        const store::Row marker = table[static_cast<size_t>(i)];
        if (!(marker.x < 0.0f)) {
            ++i;
            continue;
        }
        const double code = vb::roundHalfEven(marker.x);
        const double count = std::clamp(vb::roundHalfEven(marker.y), 0.0, static_cast<double>(last));
        const int64_t recordEnd = std::min(i + static_cast<int64_t>(count), last);
        int64_t scaledEnd = i;
        if (code >= store::lastSegmentCode) {
            scaledEnd = recordEnd;
        } else if (code == store::textBlockCode) {
            scaledEnd = std::min(i + 4, recordEnd);
            // A block whose index names no record keeps its corners scaled and nothing else.
            if (recordEnd >= i + 5) {
                if (const text::TextLineRecord* t = text::textLineNamedBy(table[static_cast<size_t>(recordEnd)].x))
                    store::scaleTextFrame(static_cast<int16_t>(t - text::textLines.data()), z, ox, oy);
            }
        } else if (code == store::figureBoxCode) {
            scaledEnd = std::min(i + 2, recordEnd);
        }
        for (int64_t k = i + 1; k <= scaledEnd; ++k)
            scaleRow(table[static_cast<size_t>(k)], z, ox, oy);
        i += static_cast<int64_t>(count) + 1;
    }
}

} // namespace

void normaliseDrawingScale() {
    const commands::CanvasPointerKept pointer;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    commands::showMessage(0, "resizing drawing");
    store::recountUsedRows();
    store::recountOverlayRows();
    zoomToFit();
    const float z = zoom;
    edit::selektet = 0;
    edit::aantalfiguren = 0;
    edit::tekstgeselekteerd = 0;
    const store::Row first = store::rowAt(2);
    const float ox = first.x - z * first.x, oy = first.y - z * first.y;
    store::workAreaLength = store::workAreaLength * z + ox;
    store::workAreaWidth = store::workAreaWidth * z + oy;
    store::unitCm = store::unitCm / z;
    scaleRecords(store::drawingRows, store::MAXPOINTER, z, ox, oy);
    scaleRecords(store::overlayRows, store::overlayEnd, z, ox, oy);
    bitmapOriginX = z * bitmapOriginX + ox;
    bitmapOriginY = z * bitmapOriginY + oy;
    bitmapScale = bitmapScale / z;
}

} // namespace render
