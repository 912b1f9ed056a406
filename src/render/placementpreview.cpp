#include "render/placementpreview.h"

#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace render {

namespace {

// A text block whose index row has a y above this holds a placement preview, not a text.
constexpr float previewCodeFloor = 999.0f;

} // namespace

bool holdsPlacementPreview() {
    return store::segmentBuf.at(4).y > previewCodeFloor;
}

void drawPlacementBox() {
    platform::CanvasPoint corner[4];
    for (int k = 0; k < 4; ++k) {
        const store::Row p = store::segmentBuf.at(k);
        corner[k] = {vb::CLng(p.x), vb::CLng(p.y)};
    }
    for (int k = 0; k < 4; ++k)
        platform::tekening.line(corner[k].x, corner[k].y, corner[(k + 1) % 4].x, corner[(k + 1) % 4].y);
}

int placementLineCount(int32_t textIndex, float rotationSin) {
    // The record is read (and its index checked) even when only one line is shown.
    const std::string& t = text::textLineAt(textIndex).text;
    if (std::fabs(rotationSin) > 0.1f) return 1;
    return 1 + static_cast<int>(t.empty() ? 0 : std::count(t.begin() + 1, t.end(), '\n'));
}

LineAdvanceSigns lineAdvanceSigns(float code) {
    if (code == 1000.0f) return {1.0f, 1.0f};
    if (code == 1001.0f || code == 1002.0f) return {-1.0f, 1.0f};
    if (code == 1003.0f) return {-1.0f, -1.0f};
    return {0.0f, 0.0f};
}

} // namespace render
