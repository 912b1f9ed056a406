/*
 * Works out an arrow beside the current point and draws it on the canvas. computeDirectionMarker
 * hands back the place and direction as plain numbers, which drawDirectionMarker takes unchanged;
 * the line-end flag travels inside markerX. Under XOR the caller needs the same four numbers again
 * to remove the marker.
 */
#include "pointedit/directionmarker.h"

#include "shared/mainwindowstate.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "pointedit/panprompt.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"

#include <cmath>
#include <cstdlib>

namespace pointedit {

namespace {
constexpr int markerOffset = 40, edgeMargin = 20, circleRadius = 3, longestArrow = 20;
constexpr int32_t markerColour = platform::rgb(255, 100, 255);
} // namespace

void computeDirectionMarker(float refX, float refY, int16_t& markerX, int16_t& markerY, int16_t& dirX,
                            int16_t& dirY) {
    using store::curPoint;
    using store::segmentBuf;
    const store::Row p = segmentBuf.at(curPoint);
    markerX = vb::CInt(p.x + markerOffset);
    markerY = vb::CInt(p.y - markerOffset);
    if (markerX > render::canvasWidth - edgeMargin) markerX = vb::CInt(p.x - markerOffset);
    if (markerY < edgeMargin) markerY = vb::CInt(p.y + markerOffset);

    // No step leads into point 0, so the one to point 1 is used; segmentBuf must hold both.
    const store::Row from = curPoint == 0 ? p : segmentBuf.at(curPoint - 1);
    const store::Row to = curPoint == 0 ? segmentBuf.at(1) : p;
    const float e = to.x - from.x, h = to.y - from.y;
    if (e == 0.0f && h == 0.0f) {
        dirX = dirY = 0;
        commands::selXlabel.caption.clear();
        commands::selYlabel.caption.clear();
    } else {
        showDeltaLabels(refX, p.x, refY, p.y);
        // Scales the step so that its two parts add up to 2.5 before rounding to eighths of the
        // arrow grid: a step of 30 by 10 gives 1.875 and 0.625, rounded to 2 and 1, so 16 by 8. An
        // exact diagonal gives 8 by 8, lengthened to 12 by 12 below.
        const float g = 2.5f / (std::fabs(e) + std::fabs(h));
        dirX = vb::checkInteger(8 * vb::CInt(e * g));
        dirY = vb::checkInteger(8 * vb::CInt(h * g));
        if (std::abs(dirX) == std::abs(dirY)) {
            dirX = vb::CInt(dirX * 1.5);
            dirY = vb::CInt(dirY * 1.5);
        }
        // A float product just over 2.5 would round to 3 and give 24; this cuts it to 20.
        const auto limit = [](int16_t& v) {
            if (v > longestArrow) v = longestArrow;
            if (v < -longestArrow) v = -longestArrow;
        };
        limit(dirX);
        limit(dirY);
    }
    // Added last, since the edge tests need the plain position: 340 becomes 5340, and drawing
    // subtracts the 5000 again.
    if (curPoint == 0 || curPoint == store::curCount) markerX = vb::checkInteger(markerX + lineEndMarkerFlag);
}

void drawDirectionMarker(int16_t markerX, int16_t markerY, int16_t dirX, int16_t dirY) {
    platform::Canvas& c = platform::tekening;
    c.penColour = markerColour;
    int32_t a = markerX;
    if (a > lineEndMarkerFlag) {
        a -= lineEndMarkerFlag;
        c.circle(a, markerY, circleRadius, markerColour);
    }
    const int32_t tipX = a + dirX, tipY = markerY + dirY;
    c.pset(a, markerY, markerColour);
    c.lineTo(tipX, tipY);
    // The head: two strokes a quarter of the arrow long, each back onto the shaft, with the
    // pen's place kept in fractions as relative moves keep it.
    const float qx = dirX / 4.0f, qy = dirY / 4.0f;
    const auto stroke = [&c](float& x, float& y, float dx, float dy) {
        x += dx;
        y += dy;
        c.lineTo(vb::CLng(x), vb::CLng(y));
    };
    // For an arrow of 16 by 0 the strokes go 4 back and 4 down, then 4 up onto the shaft.
    float x = static_cast<float>(tipX), y = static_cast<float>(tipY);
    stroke(x, y, -qx - qy, -qy + qx);
    stroke(x, y, qy, -qx);
    // The first half ended on the shaft, so the pen returns to the tip before the mirrored
    // strokes.
    c.pset(tipX, tipY);
    x = static_cast<float>(tipX), y = static_cast<float>(tipY);
    stroke(x, y, -qx + qy, -qy - qx);
    stroke(x, y, -qy, qx);
}

} // namespace pointedit
