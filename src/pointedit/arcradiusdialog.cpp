#include "pointedit/arcradiusdialog.h"

#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "render/arcgeometry.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"

#include <cmath>
#include <string>

namespace pointedit {

namespace {

using store::curRow;
using store::Row;
using store::segmentBuf;

constexpr int16_t textSplitCount = 688, textNewRadius = 689;
constexpr int16_t highlightColour = -101;
constexpr double pi = 3.141593, twoPi = 6.283186;
constexpr double smallestRadiusFactor = 0.2, largestRadiusFactor = 20;
// Within about 1.15 degrees of a half circle the point where the end tangents meet lies too far
// out to keep.
constexpr double halfCircleMargin = 0.01;
constexpr int16_t fewestParts = 2, mostParts = 100;
// Where the split builds its points in segmentBuf, clear of the arc's own three.
constexpr int firstSplitSlot = 5;

void drawArc(int16_t colour) {
    render::drawBufferedSegment(colour);
}

// The arc in segmentBuf about the centre arcThroughThreePoints found, its centre moved off the
// ends' x; the moved centre is kept.
render::ArcAboutCentre arcOfBuffer() {
    render::arcThroughThreePoints();
    const Row p0 = segmentBuf.at(0), p2 = segmentBuf.at(2);
    render::ArcAboutCentre a = render::arcAboutCentre(p0.x, p0.y, p2.x, p2.y, render::arcCentreX, render::arcCentreY);
    render::arcCentreX = static_cast<float>(a.cx);
    return a;
}

Row pointAt(double cx, double cy, double radius, double angle) {
    return {vb::CSng(cx + radius * std::cos(angle)), vb::CSng(cy + radius * std::sin(angle))};
}

// The arc in segmentBuf at the radius o (pixels) about a centre that keeps the end tangents'
// meeting point; a full circle keeps its centre.
void setRadius(double o) {
    const render::ArcAboutCentre a = arcOfBuffer();
    double cx = a.cx, cy = render::arcCentreY;
    const double radius = a.radius;
    const double newRadius = (radius < 0 ? -1.0 : 1.0) * o;
    double dR = newRadius - radius;
    if (render::arcDirection != render::arcWholeTurn) {
        double d = a.sweep;
        if (std::fabs(d) > pi) dR = -dR;
        if (d < 0) d += twoPi;
        const double mx = std::cos(a.startAngle + a.sweep / 2), my = std::sin(a.startAngle + a.sweep / 2);
        const double c = std::cos(d / 2);
        if (c > halfCircleMargin || c < -halfCircleMargin) {
            const double s = c > 0 ? -1.0 : 1.0;
            cx += s * mx * dR / c;
            cy += s * my * dR / c;
        } else {
            // The middle point stays where it is: the centre moves along the line through it by
            // the ratio of the radii.
            platform::beep();
            const double h = std::fabs(o / radius);
            const Row p1 = segmentBuf.at(1);
            cx = p1.x - h * (p1.x - cx);
            cy = p1.y - h * (p1.y - cy);
        }
    }
    render::arcCentreX = static_cast<float>(cx);
    render::arcCentreY = static_cast<float>(cy);
    segmentBuf.at(0) = pointAt(cx, cy, newRadius, a.startAngle);
    if (render::arcDirection == render::arcWholeTurn) {
        segmentBuf.at(1) = pointAt(cx, cy, newRadius, a.startAngle + pi);
        segmentBuf.at(2) = segmentBuf.at(0);
    } else {
        segmentBuf.at(1) = pointAt(cx, cy, newRadius, a.startAngle + a.sweep / 2);
        segmentBuf.at(2) = pointAt(cx, cy, newRadius, a.startAngle + a.sweep);
    }
}

// The arc at curRow replaced by n arcs; false when the drawing has no room for them.
bool split(int16_t n) {
    const int32_t marker = curRow;
    curRow = marker + 4;
    const bool opened = store::openOrCloseGap(static_cast<int16_t>(4 * n - 4));
    curRow = marker;
    if (!opened) return false;

    // In drawing units from here on, as the rows hold them.
    for (int i = 0; i < 3; ++i) segmentBuf.at(i) = store::rowAt(marker + 1 + i);
    const render::ArcAboutCentre a = arcOfBuffer();
    const double cy = render::arcCentreY;
    const int parts = 2 * n;
    segmentBuf.at(firstSplitSlot) = segmentBuf.at(0);
    for (int i = 1; i < parts; ++i)
        segmentBuf.at(firstSplitSlot + i) = pointAt(a.cx, cy, a.radius, a.startAngle + a.sweep * i / parts);
    segmentBuf.at(firstSplitSlot + parts) = segmentBuf.at(2);
    for (int k = 0; k < n; ++k) {
        const int32_t row = marker + 4 * k;
        store::rowAt(row) = Row{-3, 3};
        for (int j = 0; j < 3; ++j) store::rowAt(row + 1 + j) = segmentBuf.at(firstSplitSlot + 2 * k + j);
    }
    store::curPoint = 2;
    for (int k = 0; k < n; ++k) {
        curRow = marker + 4 * k;
        store::loadCurrentSegment();
        drawArc(static_cast<int16_t>(store::curType - 100));
    }
    return true;
}

} // namespace

void arcRadiusDialog(int16_t& mode) {
    drawArc(highlightColour);
    double shownRadius = 0;
    std::string answer = "    ";
    if (mode == arcRadiusMode) {
        const render::ArcAboutCentre a = arcOfBuffer();
        const double hundredths = vb::roundHalfEven(100.0 * store::unitCm * -a.radius /
                                                    (render::zoom * startup::displayUnitFactor));
        shownRadius = std::fabs(hundredths) / 100.0;
        // Shown as a grey hint that the first key clears.
        answer = vb::strDouble(shownRadius) + "     ";
    }
    std::string second;
    const int16_t textNumber = mode == arcRadiusMode ? textNewRadius : textSplitCount;
    const int16_t result = startup::showUserMessage(startup::languageText(textNumber), 100, "", answer, second, 1);
    const float v = result == 13 ? vb::CSng(vb::val(answer)) : 0.0f;
    drawArc(highlightColour);

    bool done = false;
    if (mode == arcRadiusMode) {
        if (v >= smallestRadiusFactor * shownRadius && v <= largestRadiusFactor * shownRadius && v > 0) {
            setRadius(double(v) * render::zoom / store::unitCm * startup::displayUnitFactor);
            drawArc(static_cast<int16_t>(store::curType - 100));
            done = true;
        }
    } else {
        const double n = vb::roundHalfEven(v);
        if (n >= fewestParts && n <= mostParts) {
            if (split(static_cast<int16_t>(n))) return;
            // No room: the warning has told the user; the arc stays.
            drawArc(static_cast<int16_t>(store::curType - 100));
            mode = arcDialogRefused;
            return;
        }
    }
    if (done) return;
    drawArc(static_cast<int16_t>(store::curType - 100));
    platform::beep();
    mode = arcDialogRefused;
}

} // namespace pointedit
