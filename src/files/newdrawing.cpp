#include "files/newdrawing.h"

#include "shared/inputstate.h"
#include "render/menustate.h"
#include "render/statusbar.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "shared/drawingname.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "shared/plottervalues.h"
#include "render/bitmapoverlay.h"
#include "render/fillpaint.h"
#include "render/glyphoffsets.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "store/drawingrows.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "text/fontsubstitution.h"
#include "store/textlines.h"
#include "render/pixelplotstate.h"

#include <cmath>

namespace store {

float plotterPlateWidthCm() {
    // A set-up with a resolution or width of 0 or less would give a plate of no size (or a
    // division by zero) that nothing can be drawn on; such a set-up gets the default plate.
    if (plot::plotterResolution <= 0 || !(plot::panelSizeY > 0.0f)) return defaultPlateCm;
    const auto cm = static_cast<float>(static_cast<double>(plot::panelSizeY) / plot::plotterResolution);
    return std::isfinite(cm) ? cm : defaultPlateCm;
}

void newDrawing(int16_t keepUndo) {
    if (edit::selektet > 0) edit::drawSelectionFrame(0);
    edit::selektet = 0;
    edit::aantalfiguren = 0;
    edit::tekstgeselekteerd = 0;

    platform::tekening.clear();
    platform::tekening.refresh();

    createRowTables();
    // The tables are empty: the recount below need not look for rows of the drawing before.
    MAXPOINTER = 0;

    text::glyphOffsetPoints.fill(text::SeedPoint{});
    text::glyphOffsetCount = 0;
    text::textLineCapacity = 10;
    text::textLines.assign(static_cast<size_t>(text::textLineCapacity) + 1, text::TextLineRecord{});
    edit::selectionList.fill(edit::SelectionEntry{});
    text::fontSubstitutions.clear();
    text::sessionFontSubstitutions.clear();

    if (keepUndo == 0) resetUndo();

    render::fillQueueUp.fill(render::FillSpan{});
    render::fillQueueDown.fill(render::FillSpan{});

    MINDERPUNT = 0;
    render::overlayVisible = 0;
    unitCm = newDrawingUnitCm;
    files::tifFileName.clear();
    commands::subPixelX = commands::subPixelY = 0.0f;
    render::zoom = 1.0f;

    float cm = plotterPlateWidthCm();
    if (cm >= 130.0f) cm = 120.0f;
    const auto width = static_cast<float>(vb::CInt(static_cast<double>(cm) / unitCm));
    const auto length = static_cast<float>(vb::CInt(1.2 * width));

    writeOutlineRows(length, width, 0.0f);

    recountUsedRows();
    overlayEnd = 0;

    workAreaLength = length;
    workAreaWidth = width;
    files::drawingFileName = "Untitled.qlo";
    files::drawingFilePath.clear();
    render::bitmapPath.clear();
    trace::pixelWhite = trace::pixelBlack = 0;
    render::bitmapScale = 1.0f;

    commands::refreshMenuState();

    render::viewMode = 10;
    commands::applyViewMode();

    // The fit leaves room for the plate's outline: six units more each way, and the plate
    // drawn 6 pixels right of and above the fitted place.
    workAreaLength = length + 6.0f;
    workAreaWidth = width + 6.0f;
    render::zoomToFit();
    workAreaLength = length;
    workAreaWidth = width;
    render::offX += 6.0f;
    render::offY -= 6.0f;
}

} // namespace store
