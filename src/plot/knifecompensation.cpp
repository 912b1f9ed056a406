/*
 * Adds the extra moves that carry a cut mescorr steps past a corner and turn it into the next
 * direction. Filtered moves enter through compensateKnife, which compares previousSegmentAngle
 * with lastSegmentAngle and sends offsets and target through writePlotterCommand. What a call
 * sends also depends on the last mnemonic and the overshoot point kept from the move before. It
 * may change both angles, so a caller that needs lastSegmentAngle afterwards must save it, as
 * filterPlotterMove does.
 */
#include "plot/knifecompensation.h"
#include "render/capture.h"

#include "shared/messages.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "plot/commandwriter.h"
#include "plot/cutpathfilter.h"
#include "plot/plottersetup.h"
#include "render/pens.h"
#include "shared/languagetexts.h"

#include <cmath>

namespace plot {

// Mnemonic of the last move sent; EIND and PAGE leave it unchanged.
std::string lastSentCommand;
float overshootX = 0.0f, overshootY = 0.0f;

void resetKnifeCompensation() {
    lastSentCommand.clear();
    overshootX = overshootY = 0.0f;
}

namespace {

// The point m steps from p in the direction alpha (radians from +y toward +x).
void sendOffset(const std::string& mnemonic, double px, double py, double m, double alpha) {
    writePlotterCommand(mnemonic, px + m * std::sin(alpha), py + m * std::cos(alpha));
}

// A pen-up target on the preview: a green tick from 80 steps below and left of it, its end
// point black.
void markPenUpTarget(double x, double y) {
    const double ax = x + panelWindow.xStart, ay = y + panelWindow.yStart;
    int16_t px = 0, py = 0;
    previewPoint(ax - 80, ay - 80, px, py);
    render::drawCanvasPoint(px, py, 25);
    previewPoint(ax, ay, px, py);
    render::drawCanvasLineTo(px, py);
    render::drawCanvasPoint(px, py, 31);
}

} // namespace

void compensateKnife(const PlotCommand& word, double x, double y) {
    if (plottingActive == 0) return;
    std::string s;
    if (word == "PU") {
        s = penUpCommand;
    } else if (word == "PD") {
        s = penDownCommand;
    } else if (word == "EIND" || word == "PAGE") {
        writePlotterCommand(word, 0, 0);
        return;
    } else if (word.rfind("cc", 0) == 0) {
        s = word;
    } else {
        for (int i = 0; i < 3; ++i) platform::beep();
        platform::messageBox(startup::languageText(255) + word + startup::languageText(256), commands::programTitle);
        return;
    }

    if (mescorr != 0) {
        const double m = mescorr;
        // Turn in radians above which a bend counts as a corner; while cutting, a gentler one gets
        // no extra moves.
        const double k = penlift == 1 ? 0.9 : 0.45;
        const double theta = lastSegmentAngle;
        double turn = std::fabs(static_cast<double>(previousSegmentAngle) - theta);
        // Across the zero direction the plain difference is too large: from 6.2 to 0.1 it is 6.1,
        // which becomes 0.18. previousSegmentAngle goes up a full circle to 12.48, so beta is
        // 6.29, between the two directions instead of opposite them.
        if (turn > 3.14) {
            turn -= 6.28;
            if (turn < 0) {
                turn = std::fabs(turn);
                previousSegmentAngle = static_cast<float>(previousSegmentAngle + 6.28);
            }
        }
        const double phi = previousSegmentAngle;
        const double beta = (theta + phi) / 2;
        // Copies are needed because the commands sent below move plotterPosX and plotterPosY; (px,
        // py) stays the corner.
        const double px = plotterPosX, py = plotterPosY;
        const double fx = overshootX, fy = overshootY;
        const bool penUp = s == penUpCommand, penDown = s == penDownCommand;

        if (lastSentCommand == penUpCommand) {
            // The first cut after a travel turns from the last cut's direction.
            if (penlift == 1) {
                sendOffset(penUpCommand, px, py, m / 2, phi);
                sendOffset(penDownCommand, px, py, m, theta);
                writePlotterCommand(penUpCommand, px, py);
            } else {
                sendOffset(penUpCommand, px, py, m, phi);
                sendOffset(penDownCommand, px, py, m, beta);
            }
            sendOffset(s, px, py, m, theta);
        } else if ((penUp || turn > k) && fx != 0 && fy != 0) {
            // A corner (or the end of a cut): the cut is carried on to its overshoot point first.
            writePlotterCommand(penDownCommand, fx, fy);
            if (penDown) {
                // The mirror of the overshoot point about the corner, back on the old line: px 100
                // and fx 110 give 90.
                if (penlift == 1)
                    writePlotterCommand(penUpCommand, vb::roundHalfEven(2 * px - fx),
                                        vb::roundHalfEven(2 * py - fy));
                else
                    sendOffset(penDownCommand, px, py, m, beta);
                sendOffset(s, px, py, m, theta);
            } else {
                lastSegmentAngle = previousSegmentAngle;
            }
        }

        if (penDown) {
            overshootX = static_cast<float>(x + m * std::sin(theta));
            overshootY = static_cast<float>(y + m * std::cos(theta));
        } else {
            overshootX = overshootY = 0.0f;
            // Undoes the filter's update of the angle, since only pen-down moves may set the
            // direction the next turn is measured from.
            lastSegmentAngle = previousSegmentAngle;
        }
    }

    // The true target goes last, so the next move finds the uncorrected point in plotterPosX and
    // plotterPosY and can use it as its corner.
    writePlotterCommand(s, x, y);
    lastSentCommand = s;
    if (s == penUpCommand) markPenUpTarget(x, y);
}

} // namespace plot
