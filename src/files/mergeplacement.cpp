/*
 * Runs a small two-step dialogue on the canvas that turns mouse positions into an offset and a
 * signed scale for the next load. pickMergePlacement sets up XOR drawing and alternates between
 * takeOrigin and takeSize until one returns finished. The points s, e and pick live in that loop
 * and pass between the steps, while the results go straight into the globals. Each step polls the
 * input, and handles keys first, then movement, then a click.
 */
#include "files/mergeplacement.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/smallhelpers.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "render/pens.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "store/drawingrows.h"

#include <cstdlib>
#include <string>

namespace files {

int16_t addToDrawing = 0;
float importScale = 0.0f;
float importOffsetX = 0.0f, importOffsetY = 0.0f;

void resetMergePlacement() {
    addToDrawing = 0;
    importScale = 0.0f;
    importOffsetX = importOffsetY = 0.0f;
}

namespace {

constexpr int16_t keyEnter = 13, keyEsc = 27;
constexpr int16_t textPlaceOrigin = 28, textDrawSize = 29;
constexpr int16_t lineKind = 15;
// A wait that finds nothing new sleeps this long at most, so that it spins no core.
constexpr int idleWaitMilliseconds = 20;

struct Pixel {
    int16_t x = 0, y = 0;
};

float drawingX(int16_t px) {
    return (static_cast<float>(px) - render::offX) / render::zoom;
}
// Pixel y grows downwards and drawing y upwards, so the subtraction is turned round: with offY 500
// and zoom 2, pixel 300 is drawing y 100.
float drawingY(int16_t py) {
    return (render::offY - static_cast<float>(py)) / render::zoom;
}

// The size line in XOR: drawn once it shows, drawn again with the background kind it is gone.
void drawLine(Pixel s, Pixel e, int16_t kind) {
    render::drawCanvasLine(s.x, s.y, e.x, e.y, kind);
    platform::tekening.refresh();
}

bool mouseMovedFrom(Pixel pick) {
    return commands::mouseX != pick.x || commands::mouseY != pick.y;
}
Pixel mouseNow() {
    return {commands::mouseX, commands::mouseY};
}
bool leftButtonAlone() {
    return commands::mouseButton == 1;
}
bool horizontalFrom(Pixel s) {
    return std::abs(commands::mouseX - s.x) > std::abs(commands::mouseY - s.y);
}

void restartOrigin(Pixel& pick) {
    pick = mouseNow();
    importScale = 0.0f;
    importOffsetX = importOffsetY = 0.0f;
}

// The line's signed length in the display unit, after the prompt of the size step.
void showLineLength(int ext) {
    const float length = static_cast<float>(ext) / render::zoom * store::unitCm / startup::displayUnitFactor;
    commands::showMessage(0, startup::languageText(textDrawSize) + "   - " +
                                 commands::formatNumber(length, " ####.0#") + " - " + " " + startup::unitName);
}

enum class Step { origin, size, finished };

// The origin step: waits for a press of the left button alone with the mouse at rest.
Step takeOrigin(Pixel& s, Pixel& e, Pixel& pick) {
    commands::showMessage(textPlaceOrigin, "");
    restartOrigin(pick);
    for (;;) {
        commands::pollInput(0);
        if (commands::lastKeyCode == keyEsc || commands::lastKeyCode == keyEnter) {
            // The key is used up here, so the size step or a later poll does not act on it again.
            commands::lastKeyCode = 0;
            return Step::finished;
        }
        // Movement skips the button test, so a press counts only when the mouse stands where the
        // previous pass saw it.
        if (mouseMovedFrom(pick)) {
            restartOrigin(pick);
            continue;
        }
        if (leftButtonAlone()) {
            s = mouseNow();
            // The offset is minus the position, as the load subtracts it: a point at drawing x 100
            // gives -100.
            importOffsetX = -drawingX(s.x);
            importOffsetY = -drawingY(s.y);
            commands::showMessage(textDrawSize, "");
            // Without this wait the press that placed the origin could also be taken as the click
            // that closes the line.
            commands::waitMouseUp();
            importScale = 0.0f;
            pick = mouseNow();
            // The line starts 200 pixels long to the right, so there is something to see before
            // the mouse moves.
            e = {static_cast<int16_t>(pick.x + 200), pick.y};
            commands::cursorOp(4, e.x, e.y);
            drawLine(s, e, lineKind);
            return Step::size;
        }
        platform::waitForInput(idleWaitMilliseconds);
    }
}

// The size step: the line follows the mouse along its nearer axis until a click at rest.
Step takeSize(Pixel s, Pixel& e, Pixel& pick) {
    for (;;) {
        commands::pollInput(0);
        if (commands::lastKeyCode == keyEsc || commands::lastKeyCode == keyEnter) {
            const bool back = commands::lastKeyCode == keyEsc;
            commands::lastKeyCode = 0;
            drawLine(s, e, -lineKind);
            // Enter leaves importScale at 0 and the offsets at the placed point; Esc goes back,
            // where restartOrigin clears both.
            return back ? Step::origin : Step::finished;
        }
        if (mouseMovedFrom(pick)) {
            // XOR erases only what is redrawn exactly, so the old line goes before e changes.
            drawLine(s, e, -lineKind);
            int ext = 0;
            if (horizontalFrom(s)) {
                e = {commands::mouseX, s.y};
                ext = commands::mouseX - s.x;
            } else {
                e = {s.x, commands::mouseY};
                // Turned round so that a line drawn upwards shows a positive length; equal
                // distances on both axes count as vertical.
                ext = s.y - commands::mouseY;
            }
            pick = mouseNow();
            commands::cursorOp(4, e.x, e.y);
            showLineLength(ext);
            drawLine(s, e, lineKind);
            continue;
        }
        if (leftButtonAlone()) {
            // The file's origin goes to the line's left or lower end.
            if (horizontalFrom(s)) {
                // With zoom 2, a line from x 300 to 100 gives v = -100: the offset moves to the
                // left end at 100 and importScale becomes 100.
                const float v = static_cast<float>(e.x - s.x) / render::zoom;
                if (v >= 0) {
                    importScale = v;
                } else {
                    importOffsetX = -drawingX(e.x);
                    importScale = -v;
                }
            } else {
                // The sign marks a vertical line, so importScale ends at 0 or below either way.
                // With zoom 2, y 300 up to 100 gives -100 directly; 300 down to 500 gives v = 100,
                // so the offset moves to the lower end and the scale is again -100.
                const float v = static_cast<float>(e.y - s.y) / render::zoom;
                if (v <= 0) {
                    importScale = v;
                } else {
                    importOffsetY = -drawingY(e.y);
                    importScale = -v;
                }
            }
            drawLine(s, e, -lineKind);
            return Step::finished;
        }
        platform::waitForInput(idleWaitMilliseconds);
    }
}

} // namespace

void pickMergePlacement() {
    const int16_t keptView = render::viewMode;
    platform::Canvas& c = platform::tekening;
    commands::tekeningPointer = commands::CanvasPointer::crossHair;
    c.drawMode = platform::drawModeXorPen;
    c.drawStyle = platform::drawStyleDot;
    // Set before the steps run, so it stays 1 even when the user leaves at once with Esc.
    addToDrawing = 1;
    Pixel s, e, pick;
    Step step = Step::origin;
    while (step != Step::finished)
        step = step == Step::origin ? takeOrigin(s, e, pick) : takeSize(s, e, pick);
    // The view mode comes back first, because the draw mode on the next line is chosen from it.
    render::viewMode = keptView;
    c.drawMode = render::viewMode == 1 ? platform::drawModeXorPen : platform::drawModeCopyPen;
    c.drawStyle = platform::drawStyleSolid;
    commands::setCommandText("");
}

} // namespace files
