// The ground of the selection drag tests: a drawing at zoom 1 on a 640 x 480 canvas (canvas
// y = 480 - drawing y), inside a command, with a rectangle or a text laid and selected, its frame
// on the canvas, and a drag run from a handle with scripted steps.
#pragma once

#include "shared/inputstate.h"
#include "render/selectiontotals.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "support/canvasinput.h"
#include "support/fontconfiguration.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qmtest {

// Two polylines of `points` points each, one pixel apart along x from (100, 100) and (100, 120),
// laid from row 7; the row after them.
inline int32_t layTwoLongPolylines(int32_t points) {
    for (int32_t s = 0; s < 2; ++s) {
        const int32_t r = 7 + s * (points + 1);
        store::rowAt(r) = {-2, static_cast<float>(points)};
        for (int32_t k = 0; k < points; ++k)
            store::rowAt(r + 1 + k) = {static_cast<float>(100 + k), static_cast<float>(100 + 20 * s)};
    }
    return 7 + 2 * (points + 1);
}

class SelectionDragTest : public QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        store::newDrawing(0);
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        platform::tekening.reset(640, 480);
        asInsideACommand();
        fonts = std::make_unique<TestFontConfiguration>(dir);
    }
    // A closed rectangle with its box record at rows 7..11 and its rows 12..17.
    static void layRectangle(float x1, float y1, float x2, float y2) {
        putRows(7, {{-30, 4}, {x1, y1}, {x2, y2}, {1, 255}, {1, 5}});
        putRows(12, {{-2, 5}, {x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
    }
    // A text block at rows start..start + 5 naming record 1 in DejaVu Sans: height 20, baseline
    // from (250, 50).
    static void layText(int32_t start, const std::string& s, float baseLength = 100, float rotation = 0) {
        const float end = 250 + baseLength;
        putRows(start, {{-20, 5}, {250, 50}, {end, 50}, {end, 70}, {250, 70}, {1, 1}});
        text::TextLineRecord& t = text::textLineAt(1);
        t.fontKind = 1;
        text::stringToFaceName(t, "DejaVu Sans");
        t.weight = 400;
        t.text = s;
        t.height = 20;
        t.interline = 1;
        t.widthPercent = 100;
        t.rotation = rotation;
        t.origin = t.baseStart = {250, 50};
        t.baseEnd = {end, 50};
        t.topEnd = t.topEndSlanted = {end, 70};
        t.x1 = 250, t.y1 = 70, t.x2 = end, t.y2 = 50;
    }
    // The figures selected in frame state state (1 move and scale, 2 rotate), the frame drawn.
    static void selectFigures(std::initializer_list<edit::SelectionEntry> entries, int16_t state = 1) {
        store::recountUsedRows();
        int16_t n = 0;
        for (const edit::SelectionEntry& e : entries) edit::selectionList[static_cast<size_t>(n++)] = e;
        edit::aantalfiguren = n;
        edit::selektet = state;
        edit::recomputeSelectionTotals();
        edit::updateSelectionFrameAndLabels();
        edit::drawSelectionFrame(0);
    }
    // The press on handle, the scripted steps with key held (200 Ctrl, 205 Shift, 206 both), and
    // the handle the drag gives back.
    template <class Drag>
    static int16_t dragWith(Drag drag, int16_t handle, std::initializer_list<Step> steps, int16_t key) {
        commands::mouseButton = 1;
        commands::lastKeyCode = key;
        script(steps);
        int16_t h = handle;
        drag(h);
        return h;
    }
    static std::vector<store::Row> rows(int32_t from, int32_t to) {
        return {store::drawingRows.begin() + from, store::drawingRows.begin() + to + 1};
    }
    static std::vector<std::string> words(const std::string& s) {
        std::istringstream in(s);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    }

    // The tests' fonts, which the texts are measured in.
    std::unique_ptr<TestFontConfiguration> fonts;
};

} // namespace qmtest
