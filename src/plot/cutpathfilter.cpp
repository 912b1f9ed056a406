#include "plot/cutpathfilter.h"

#include "render/capture.h"

#include "shared/messages.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "plot/knifecompensation.h"
#include "render/movedirection.h"
#include "plot/plottersetup.h"

#include <cmath>

namespace plot {

float stepsPerUnit = 0.0f;
float skipAngleTol = 0.0f, skipDistance = 0.0f, polylineSkipDistance = 0.0f;
PanelWindow panelWindow;
int16_t penOutsidePanel = 0;
std::string lastCommandWord;

void resetCutPathFilter() {
    stepsPerUnit = 0.0f;
    skipAngleTol = skipDistance = polylineSkipDistance = 0.0f;
    panelWindow = PanelWindow();
    penOutsidePanel = 0;
    lastPlotX = lastPlotY = 0.0f;
    prevMoveX = prevMoveY = 0.0f;
    lastSegmentAngle = previousSegmentAngle = 0.0f;
    lastCommandWord.clear();
}

namespace {

// The skip-plot rule for a pen-down move that turned by dA from the last passed move and lies
// dist steps (Manhattan) from the last passed point.
bool skippedPenDown(float dA, float dist) {
    if (dA < skipAngleTol / 4.0) return true;
    if (dA < skipAngleTol) return dist < 10 * skipDistance - 3600 * dA;
    return dist < skipDistance - 29 * dA && dA <= 0.4;
}

bool insideWindow(double x, double y) {
    const PanelWindow& w = panelWindow;
    return x >= w.xStart && x <= w.xEnd && y >= w.yStart && y <= w.yEnd;
}

// Whether (x, y) lies beyond a border of the window: 1 X end, 2 X start, 3 Y end, 4 Y start.
bool beyondBorder(int border, float x, float y) {
    const PanelWindow& w = panelWindow;
    switch (border) {
    case 1: return x > w.xEnd;
    case 2: return x < w.xStart;
    case 3: return y > w.yEnd;
    case 4: return y < w.yStart;
    default: return false;
    }
}

// The first border, in that order, that (x, y) lies beyond; 0 when inside.
int borderBeyond(float x, float y) {
    for (int border = 1; border <= 4; ++border)
        if (beyondBorder(border, x, y)) return border;
    return 0;
}

void knifeTo(const char* word, double cx, double cy) {
    compensateKnife(word, cx - panelWindow.xStart, cy - panelWindow.yStart);
}

// The move is not cut: the direction of the last cut stays for the next corner.
void notCut(float x, float y) {
    lastSegmentAngle = previousSegmentAngle;
    lastPlotX = x;
    lastPlotY = y;
}

} // namespace

void filterPlotterMove(PlotCommand& word, double x, double y) {
    const auto X = static_cast<float>(static_cast<double>(stepsPerUnit) * x);
    const auto Y = static_cast<float>(static_cast<double>(stepsPerUnit) * y);
    const bool controlPoint = !word.empty() && word[0] == 'c';
    if (X == lastPlotX && Y == lastPlotY && !controlPoint) {
        lastCommandWord = word;
        return;
    }
    float a = 0.0f;
    directionAngle(prevMoveX, prevMoveY, X, Y, a);
    if (a < 0.0f) a = static_cast<float>(a + 6.28);
    prevMoveX = X;
    prevMoveY = Y;

    const float dA = std::fabs(a - lastSegmentAngle);
    const float dist = std::fabs(lastPlotX - X) + std::fabs(lastPlotY - Y);
    if (word == "PD") {
        if (skippedPenDown(dA, dist)) return;
        // While the knife offset is on, a curve piece starts cutting only once the knife is
        // clear of the piece's start point.
        if (mescorr > 0 && lastCommandWord == "PDD" && dist < 1.5 * mescorr) return;
    } else if (word == "PDD") {
        word = "PD";
    } else if (word == "PDL") {
        word = "PD";
        if (dA <= 0.4 && dist < polylineSkipDistance) return;
    }
    lastCommandWord = word;
    previousSegmentAngle = lastSegmentAngle;
    lastSegmentAngle = a;

    const int border = borderBeyond(X, Y);
    if (border != 0) {
        if (beyondBorder(border, lastPlotX, lastPlotY) || word == "PU") {
            penOutsidePanel = 1;
            notCut(X, Y);
            return;
        }
        double cx = 0, cy = 0;
        if (penOutsidePanel == 1) {
            clipToPanel(penOutsidePanel, X, Y, cx, cy);
            if (penOutsidePanel == 1) {
                notCut(X, Y);
                return;
            }
            const float kept = lastSegmentAngle;
            knifeTo("PU", cx, cy);
            lastSegmentAngle = kept;
        }
        clipToPanel(penOutsidePanel, X, Y, cx, cy);
        if (penOutsidePanel == 1)
            knifeTo("PD", cx, cy);
        else
            platform::messageBox("error in panelcalculation error 456", commands::programTitle);
        lastPlotX = X;
        lastPlotY = Y;
        return;
    }

    if (word != "PU" && penOutsidePanel == 1) {
        double cx = 0, cy = 0;
        clipToPanel(penOutsidePanel, X, Y, cx, cy);
        if (penOutsidePanel == 1) {
            notCut(X, Y);
            return;
        }
        knifeTo("PU", cx, cy);
        lastSegmentAngle = a;
    }
    lastPlotX = X;
    lastPlotY = Y;
    penOutsidePanel = 0;
    compensateKnife(word, X - panelWindow.xStart, Y - panelWindow.yStart);
}

void clipToPanel(int16_t& flag, double x, double y, double& cx, double& cy) {
    const double x0 = lastPlotX, y0 = lastPlotY;
    const double dx = x - x0, dy = y - y0;
    // Coarse search in tenths of the move for the first sample inside: from the start when
    // entering, from the end when leaving. The fine search starts from the sample before it,
    // outside, stepping toward the inside.
    const bool entering = flag == 1;
    int inside = -1;
    for (int k = 0; k <= 10 && inside < 0; ++k) {
        const int i = entering ? k : 10 - k;
        if (insideWindow(x0 + i * dx / 10, y0 + i * dy / 10)) inside = i;
    }
    if (inside < 0) return;
    const int outside = entering ? inside - 1 : inside + 1;
    double bx = x0 + outside * dx / 10, by = y0 + outside * dy / 10;
    double sx = dx / 10 / 5, sy = dy / 10 / 5;
    if (!entering) {
        sx = -sx;
        sy = -sy;
    }

    double rx = bx, ry = by;
    for (int round = 0; round < 6; ++round) {
        int j = 0;
        for (; j <= 5; ++j) {
            rx = bx + j * sx;
            ry = by + j * sy;
            if (insideWindow(rx, ry)) break;
        }
        bx += (j - 1) * sx;
        by += (j - 1) * sy;
        sx /= 5;
        sy /= 5;
    }

    const PanelWindow& w = panelWindow;
    const double ix = vb::roundHalfEven(std::fabs(rx - w.xEnd) < std::fabs(rx - w.xStart) ? w.xEnd : w.xStart);
    const double iy = vb::roundHalfEven(std::fabs(ry - w.yEnd) < std::fabs(ry - w.yStart) ? w.yEnd : w.yStart);
    if (dx == 0) {
        cy = iy;
        cx = vb::roundHalfEven(x0);
    } else if (dy == 0) {
        cx = ix;
        cy = vb::roundHalfEven(y0);
    } else if (std::fabs(rx - ix) < std::fabs(ry - iy)) {
        cx = ix;
        cy = vb::roundHalfEven(y0 + dy * (ix - x0) / dx);
    } else {
        cy = iy;
        cx = vb::roundHalfEven(x0 + dx * (iy - y0) / dy);
    }
    flag = flag == 1 ? 0 : 1;
}

void installPlotterFilter() {
    plotterFilter = plotSink = &filterPlotterMove;
}

} // namespace plot
