/*
 * Copies the drawing's state out of globals, compares part of it with what stands there now, and
 * writes it back on demand. Construction takes everything but the bitmap picture, which is copied
 * only when keepPicture is called. putBack restores the values first and then refreshes view,
 * menus and canvas from them.
 */
#include "files/keptdrawing.h"

#include "render/bitmapoverlay.h"
#include "render/menustate.h"
#include "render/pixelplotstate.h"
#include "render/redraw.h"
#include "render/selectionframe.h"
#include "shared/drawingname.h"
#include "shared/selection.h"
#include "store/drawinginfo.h"

#include <algorithm>

namespace files {

KeptDrawing::KeptDrawing()
    : held_(store::holdState()), comment_(store::drawingComment), tifFileName_(tifFileName),
      glyphOffsetCount_(text::glyphOffsetCount), glyphOffsetPoints_(text::glyphOffsetPoints),
      fontSubstitutions_(text::fontSubstitutions), sessionFontSubstitutions_(text::sessionFontSubstitutions),
      pixelWhite_(trace::pixelWhite), pixelBlack_(trace::pixelBlack), bitmapEdited_(trace::bitmapEdited) {}

// The first copy stays: a later call, when the picture may already be replaced, does not overwrite
// it.
void KeptDrawing::keepPicture() {
    if (!picture_) picture_.emplace(render::Masterpicture);
}

bool KeptDrawing::unchanged() const {
    const store::UndoState& st = held_.state;
    auto same = [](const std::vector<store::Row>& kept, const std::vector<store::Row>& table, int32_t used) {
        // Rows past the kept used end were free.
        for (size_t k = 0; k < table.size() && k <= static_cast<size_t>(std::max(used, 0)); ++k) {
            const store::Row was = k < kept.size() ? kept[k] : store::Row{};
            if (table[k].x != was.x || table[k].y != was.y) return false;
        }
        return true;
    };
    // The larger of the kept and the current used end is the limit, so added and removed rows both
    // count: with 40 kept and 55 now, rows 0 to 55 are compared.
    if (!same(held_.rows, store::drawingRows, std::max(store::MAXPOINTER, st.MAXPOINTER)) ||
        !same(held_.overlayRows, store::overlayRows, std::max(store::overlayEnd, st.overlayEnd)))
        return false;
    if (render::bitmapPath != st.bitmapPath || render::bitmapScale != st.bitmapScale ||
        render::bitmapOriginX != st.bitmapOriginX || render::bitmapOriginY != st.bitmapOriginY ||
        render::bitmapRotation != st.bitmapRotation)
        return false;
    // Entry 0 is skipped and line t is kept at t - 1; a line beyond the kept ones must be empty to
    // count as unchanged.
    for (size_t t = 1; t < text::textLines.size(); ++t) {
        const std::string& was = t <= held_.textLines.size() ? held_.textLines[t - 1].text : std::string();
        if (text::textLines[t].text != was) return false;
    }
    return true;
}

void KeptDrawing::putBack() {
    store::putBackState(held_);
    store::drawingComment = comment_;
    tifFileName = tifFileName_;
    text::glyphOffsetCount = glyphOffsetCount_;
    text::glyphOffsetPoints = glyphOffsetPoints_;
    text::fontSubstitutions = fontSubstitutions_;
    text::sessionFontSubstitutions = sessionFontSubstitutions_;
    trace::pixelWhite = pixelWhite_;
    trace::pixelBlack = pixelBlack_;
    trace::bitmapEdited = bitmapEdited_;
    // With no kept picture Masterpicture stays untouched; dropping the copy lets keepPicture take
    // a new one.
    if (picture_) {
        render::Masterpicture = *picture_;
        picture_.reset();
    }
    commands::applyViewMode();
    commands::refreshMenuState();
    render::redrawCanvas();
    if (edit::selektet > 0) edit::updateSelectionFrameAndLabels();
}

} // namespace files
