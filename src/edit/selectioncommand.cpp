#include "edit/selectioncommand.h"
#include "render/workareafit.h"
#include "render/selectiontotals.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/rubberband.h"
#include "shared/windowsettings.h"
#include "edit/arearedraw.h"
#include "edit/figuretransform.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "edit/selectionmove.h"
#include "edit/selectionrotate.h"
#include "edit/windowselect.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "render/figuredrawing.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "shared/valueframes.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace edit {

namespace {

constexpr int16_t copyOffset = 200;
constexpr int16_t stepRepeat = 202;
constexpr int16_t sizeTo = 204;
constexpr int16_t rotateBy = 207;
constexpr int16_t mirror = 208;
constexpr int16_t moveBy = 209;
constexpr int16_t selectAll = 211;
constexpr int16_t nudge = 350;

constexpr int16_t textPoints = 48;
constexpr int16_t colourView = 10;
constexpr int16_t mirrorTopBottom = 10; // dialogCountX after the second check box
constexpr double smallestValue = 0.01;
constexpr double degreesPerRadian = 57.29577951;
constexpr int32_t refreshEvery = 50;

// How the canvas catches up at the end.
enum class Redraw : uint8_t { nothing, selection, copies, changed };

// One run of a command: the box before it, the typed values and what the end draws.
struct Run {
    int16_t code = 0;
    SelectionBox oldBox{};
    double x = 0, y = 0;      // typed, in the display unit (degrees for the angle)
    float argX = 0, argY = 0; // the transform's arguments, drawing units
    Redraw redraw = Redraw::nothing;
    int32_t firstCopy = 0, copyEnd = 0; // step and repeat: the copy list's slots in use
};

double unitsOf(double v) {
    return v * startup::displayUnitFactor / store::unitCm;
}
double pixelsOf(double v) {
    return v * render::zoom / store::unitCm * startup::displayUnitFactor;
}
std::string sideText(float units) {
    return vb::strSingle(static_cast<float>(units * store::unitCm / startup::displayUnitFactor));
}

// The commands that ask their values, each with the Edit Selection item that titles its dialog.
struct DialogTitle {
    int16_t code;
    int item;
};
constexpr DialogTitle dialogTitles[] = {{moveBy, 8},      {sizeTo, 9},      {mirror, 10},
                                        {copyOffset, 11}, {stepRepeat, 12}, {rotateBy, 13}};

const DialogTitle* dialogTitleOf(int16_t code) {
    const auto* t = std::find_if(std::begin(dialogTitles), std::end(dialogTitles),
                                 [code](const DialogTitle& d) { return d.code == code; });
    return t == std::end(dialogTitles) ? nullptr : t;
}

// Asks the values in the dialog laid out for the code; false when the user did not confirm or
// typed nothing of size.
bool askValues(Run& run) {
    std::string first, second;
    if (run.code != rotateBy) {
        first = sideText(run.oldBox.xmax - run.oldBox.xmin);
        second = sideText(run.oldBox.ymax - run.oldBox.ymin);
    }
    startup::UsermsgControls& f = startup::usermsg;
    if (run.code == stepRepeat) {
        f.repeatxbox.caption = "2 x";
        f.repeatybox.caption = "3 x";
    }
    f.Label2.caption = "X " + startup::unitNameShort;
    f.Label3.caption = "Y " + startup::unitNameShort;
    const std::string title =
        commands::menuItemAt(commands::figuurmenuItem, dialogTitleOf(run.code)->item).caption;
    // The dialog's heading names the command ("Move selection"), as its title does: a heading
    // the six commands shared would tell them apart only by the window's title, which a screen
    // without a window manager does not show.
    const int16_t answer =
        startup::showUserMessage(startup::withoutTrailingBlanks(title), run.code, title, first, second, 1);
    if (answer != startup::answerFirstButton && answer != startup::answerValueGiven) return false;
    if (run.code == mirror) return true;
    startup::firstCommaToPoint(first);
    startup::firstCommaToPoint(second);
    run.x = vb::val(first);
    run.y = vb::val(second);
    return std::fabs(run.x) >= smallestValue || std::fabs(run.y) >= smallestValue;
}

// The grid's counts: false when it would repeat nothing or stack copies on one another.
bool gridRepeats(const Run& run) {
    int16_t& nx = startup::dialogCountX;
    int16_t& ny = startup::dialogCountY;
    if (nx == 0) nx = 1;
    if (ny == 0) ny = 1;
    if (nx == 1 && ny == 1) return false;
    if (std::fabs(run.x) < smallestValue && nx > 1) return false;
    return !(std::fabs(run.y) < smallestValue && ny > 1);
}

// The nudge of a key code in lastKeyCode, canvas pixels right and up.
struct Nudge {
    int16_t px, py;
};
Nudge nudgeOf(int16_t key) {
    static constexpr Nudge steps[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (const int16_t base : {int16_t{533}, int16_t{633}}) {
        if (key < base || key > base + 7) continue;
        const int16_t scale = base == 533 ? 1 : 8;
        const Nudge n = steps[key - base];
        return {static_cast<int16_t>(n.px * scale), static_cast<int16_t>(n.py * scale)};
    }
    return {0, 0};
}

void copyByOffset(Run& run) {
    run.redraw = Redraw::selection;
    int32_t slot = 0;
    duplicateSelection(1, static_cast<float>(pixelsOf(run.x)), static_cast<float>(-pixelsOf(run.y)), slot);
}

// The grid grows right and upward from the selection, which is its first cell; the copies go
// to the copy list. The first refusal for want of rows ends the grid, keeping what was copied,
// and the selection stays on all the figures it repeats.
void stepAndRepeat(Run& run) {
    run.firstCopy = run.copyEnd = aantalfiguren;
    const int16_t sources = aantalfiguren, state = selektet, texts = tekstgeselekteerd;
    const int32_t rowTotal = selRowTotal;
    const int16_t rows = startup::dialogCountY, columns = startup::dialogCountX;
    for (int16_t i = 1; i <= rows; ++i) {
        for (int16_t j = 1; j <= columns; ++j) {
            if (i == 1 && j == 1) continue;
            const double dy = -pixelsOf(run.y * (i - 1)), dx = pixelsOf(run.x * (j - 1));
            run.redraw = Redraw::copies;
            duplicateSelection(2, static_cast<float>(dx), static_cast<float>(dy), run.copyEnd);
            if (aantalfiguren < sources) {
                aantalfiguren = sources, selektet = state, tekstgeselekteerd = texts;
                selRowTotal = rowTotal;
                return;
            }
        }
    }
    selRowTotal = rowTotal;
}

void transformSelection(Run& run) {
    int16_t mode = transformSize;
    if (run.code == sizeTo || run.code == moveBy) {
        run.argX = static_cast<float>(unitsOf(run.x));
        run.argY = static_cast<float>(-unitsOf(run.y));
    }
    if (run.code == mirror)
        mode = startup::dialogCountX == mirrorTopBottom ? transformMirrorTopBottom : transformMirrorLeftRight;
    if (run.code == moveBy) mode = transformMove;
    if (run.code == nudge) {
        mode = transformMove;
        const Nudge n = nudgeOf(commands::lastKeyCode);
        run.argX = n.px / render::zoom;
        run.argY = -n.py / render::zoom;
    }
    for (int16_t i = 0; i < aantalfiguren; ++i) {
        store::figStart = vb::CLng(selectionEntryAt(i).startRow);
        store::figEnd = vb::CLng(selectionEntryAt(i).endRow);
        render::eraseFigure();
        transformFigureRows(i, mode, 0, run.argX, run.argY);
        if (i % refreshEvery == 0) platform::tekening.refresh();
    }
    updateSelectionBoxAfterTransform(mode, 0, run.argX, run.argY);
    run.redraw = Redraw::changed;
    updateSelectionFrameAndLabels();
}

void rotateAboutCentre(Run& run) {
    run.redraw = Redraw::changed;
    const SelectionBox& b = selectionBox;
    rotateSelection((b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2,
                    static_cast<float>(run.x / degreesPerRadian));
    recomputeSelectionTotals();
}

// The frame around the window being searched, with yellow handles. It is drawn as for no
// selected figure, so that drawing it again after the search takes all of it away whatever
// the search selected.
void drawSearchWindowFrame() {
    const int16_t selected = aantalfiguren;
    aantalfiguren = 0;
    drawSelectionFrame(1);
    aantalfiguren = selected;
}

// Selects every figure inside the plate grown by 2 units at the top and on the right, showing
// the window's frame while it looks.
void selectAllOnPlate() {
    if (selektet != 0) drawSelectionFrame(0);
    store::recountUsedRows();

    const float length = store::rowAt(3).x, width = store::rowAt(4).y;
    // On a plate grown to a far-off point 2 units are less than a Single's step there: the window
    // grows by a millionth of the plate, beyond the rounding of its way to the canvas and back.
    const auto grown = [](float side) { return side + std::max(2.0f, std::fabs(side) * 1e-6f); };
    commands::WindowRect& w = commands::windowRect;
    w = {render::offX, render::offY - grown(width) * render::zoom,
         render::offX + grown(length) * render::zoom, render::offY};
    selectionFrame[0] = {w.x1, w.y1};
    selectionFrame[1] = {w.x2, w.y2};
    selektet = 1;
    drawSearchWindowFrame();

    selektet = 0;
    aantalfiguren = 0;
    tekstgeselekteerd = 0;
    selectFiguresInWindow(0);
    if (aantalfiguren > 0) {
        selektet = 1;
        selRowTotal = 0;
        recomputeSelectionTotals();
    }
    drawSearchWindowFrame();
}

void drawCopies(const Run& run) {
    for (int32_t slot = run.firstCopy; slot < run.copyEnd; ++slot) {
        const SelectionEntry& copy = selectionCopies.at(static_cast<size_t>(slot));
        store::figStart = vb::CLng(copy.startRow);
        store::figEnd = vb::CLng(copy.endRow);
        render::drawFigure();
        if (slot % refreshEvery == 0) platform::tekening.refresh();
    }
    commands::totpointslabel.caption = vb::strDouble(store::curRow) + " " + startup::languageText(textPoints);
    ++commands::totpointslabel.refreshCount;
}

// The changed figures drawn again: in colour view with automatic redraw every figure over both
// places of the box, else the selection alone.
void drawChanged(const Run& run) {
    if (commands::autoRedraw == 0 || render::viewMode != colourView) {
        render::drawSelection();
        return;
    }
    const SelectionBox& o = run.oldBox;
    int16_t mode = 3;
    redrawFiguresInWindow(mode, std::min(o.xmin, o.xmin + run.argX), std::max(o.xmax, o.xmax + run.argX),
                          std::min(o.ymin, o.ymin - run.argY), std::max(o.ymax, o.ymax - run.argY));
}

// The end of every selection command: the plate fitted to the drawing, the changes drawn and
// the frame shown again.
void finishSelectionCommand(const Run& run) {
    int32_t from = 0, to = store::MAXPOINTER;
    int16_t flag = 1;
    store::fitWorkAreaToDrawing(from, to, flag);
    if (flag == -1 && selektet > 0) drawSelectionFrame(0);
    if (flag == 1) {
        switch (run.redraw) {
        case Redraw::selection:
            render::drawSelection();
            break;
        case Redraw::copies:
            drawCopies(run);
            break;
        case Redraw::changed:
            drawChanged(run);
            break;
        case Redraw::nothing:
            break;
        }
    }
    platform::tekening.refresh();
    if (selektet == 0) return;
    if (flag == 1) {
        updateSelectionFrameAndLabels();
        drawSelectionFrame(0);
        platform::tekening.refresh();
        return;
    }
    drawSelectionFrame(1);
    platform::tekening.refresh();
    recomputeSelectionTotals();
    drawSelectionFrame(1);
    updateSelectionFrameAndLabels();
    drawSelectionFrame(0);
}

} // namespace

void runSelectionCommand(int16_t& code) {
    const commands::CanvasPointerKept pointer;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    Run run{.code = code};
    if (code == selectAll) {
        selectAllOnPlate();
        finishSelectionCommand(run);
        return;
    }
    const auto cancel = [&] {
        code = -1;
        platform::beep();
    };
    if (selektet == 0) return cancel();
    run.oldBox = selectionBox;
    if (dialogTitleOf(code) && !askValues(run)) return cancel();
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    if (code == stepRepeat && !gridRepeats(run)) return cancel();

    drawSelectionFrame(0);
    store::recountUsedRows();
    switch (code) {
    case copyOffset:
        copyByOffset(run);
        break;
    case stepRepeat:
        stepAndRepeat(run);
        break;
    case rotateBy:
        rotateAboutCentre(run);
        break;
    case sizeTo:
    case mirror:
    case moveBy:
    case nudge:
        transformSelection(run);
        break;
    default:
        break;
    }
    finishSelectionCommand(run);
}

} // namespace edit
