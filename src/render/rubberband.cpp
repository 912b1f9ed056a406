#include "render/rubberband.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/smallhelpers.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "shared/view.h"
#include "shared/units.h"
#include "store/drawingrows.h"

#include <cmath>

namespace commands {

WindowRect windowRect;

void resetRubberBand() {
    windowRect = WindowRect{};
}

namespace {

// A wait that finds nothing new sleeps this long at most, so that it spins no core.
constexpr int idleWaitMilliseconds = 20;
const std::string escText(1, '\x1b');

void drawOutline(const WindowRect& r) {
    platform::tekening.box(vb::CLng(r.x1), vb::CLng(r.y1), vb::CLng(r.x2), vb::CLng(r.y2));
}

// A length in canvas pixels as the selection-size labels show it, in the display unit.
std::string sizeLabel(float pixels) {
    const double length = std::fabs(static_cast<double>(pixels) * store::unitCm / render::zoom /
                                    startup::displayUnitFactor);
    return formatNumber(static_cast<float>(length), "##0.0#");
}

bool isBitmapMode(int16_t mode) {
    return mode >= 801 && mode <= 807;
}

// Width to height of the bitmap overlay's picture; 0 (no ratio) without a picture.
float pictureRatio() {
    const platform::Canvas& p = render::Masterpicture;
    if (p.height() <= 0) return 0.0f;
    return static_cast<float>(p.width()) / static_cast<float>(p.height());
}

// Moves the corner the mode names to the mouse; w is the width before the move.
void moveCorner(int16_t mode, WindowRect& r, float w, float ratio) {
    const auto mx = static_cast<float>(mouseX), my = static_cast<float>(mouseY);
    const bool keepRatio = ratio != 0.0f;
    switch (mode % 100) {
    case 2: // top-right
        r.x2 = mx;
        r.y2 = my;
        if (keepRatio) r.y2 = r.y1 - w / ratio;
        break;
    case 3: // bottom-left
        r.x1 = mx;
        r.y1 = my;
        if (keepRatio) {
            r.x2 = r.x1 + w;
            r.y2 = r.y1 - w / ratio;
        }
        break;
    case 4: // top-left
        r.x1 = mx;
        r.y2 = my;
        if (keepRatio) r.y2 = r.y1 - w / ratio;
        break;
    case 5: // bottom-right
        r.x2 = mx;
        r.y1 = my;
        if (keepRatio) r.y1 = r.y2 + w / ratio;
        break;
    default:
        break;
    }
}

} // namespace

void rubberBandRect(int16_t& mode) {
    platform::Canvas& c = platform::tekening;
    const int16_t savedStyle = c.drawStyle, savedMode = c.drawMode;
    c.drawStyle = platform::drawStyleDot;
    c.drawMode = platform::drawModeXorPen;
    c.penColour = platform::rgb(255, 255, 255);
    WindowRect& r = windowRect;
    const bool inRange = (mode >= 802 && mode <= 805) || (mode >= 902 && mode <= 905);
    for (;;) {
        const int16_t startX = mouseX, startY = mouseY;
        drawOutline(r);
        c.refresh();
        selXlabel.caption = sizeLabel(r.x2 - r.x1);
        selYlabel.caption = sizeLabel(r.y1 - r.y2);
        showMainWindowState();
        const float ratio = isBitmapMode(mode) ? pictureRatio() : 0.0f;
        bool finished = false;
        for (;;) {
            pollInput(0);
            // The release is seen before Esc: a release in the same poll accepts the rectangle.
            if (mouseButton == 0) {
                finished = true;
                break;
            }
            if (lastKeyText == escText) {
                mode = 0;
                finished = true;
                break;
            }
            if (mouseX != startX || mouseY != startY) break;
            platform::waitForInput(idleWaitMilliseconds);
        }
        if (finished) break;
        drawOutline(r);
        if (inRange) moveCorner(mode, r, r.x2 - r.x1, ratio);
    }
    drawOutline(r);
    c.refresh();
    c.drawMode = savedMode;
    c.drawStyle = savedStyle;
}

} // namespace commands
