// The point editor run on scripted input: a drawing laid from row 7 in a view of zoom 1, where
// drawing point (x, y) is canvas pixel (x, 400 - y), and the steps a user gives.
#pragma once

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keytranslation.h"
#include "pointedit/pointeditor.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "support/canvasinput.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qmtest {

// The view of every test: zoom 1, drawing point (x, y) at canvas pixel (x, 400 - y).
class PointEditorFixture : public QmTest {
  protected:
    using Row = store::Row;
    using Rows = std::vector<store::Row>;

    void SetUp() override {
        QmTest::SetUp();
        fresh();
    }
    // The start of each case of a table.
    static void fresh() {
        resetAllModules();
        asInsideACommand();
        startup::languageTexts.assign(881, std::string());
        startup::languageTexts[86] = " Click a line to ";
        startup::languageTexts[123] = "Click near a point";
        startup::languageTexts[568] = "edit points";
        startup::languageTexts[54] = "Pan?";
        store::newDrawing(0);
        render::zoom = 1;
        render::offX = 0;
        render::offY = 400;
        platform::fixClock({2026, 12, 14, 10, 0, 0});
    }
    // The drawing from row 7 on, shown in the wire-frame view the editor works in.
    static void lay(const Rows& rows) {
        std::copy(rows.begin(), rows.end(), store::drawingRows.begin() + 7);
        store::recountUsedRows();
        render::viewMode = 1;
        commands::applyViewMode();
        render::redrawCanvas();
    }
    static Rows rowsFrom7(size_t n) {
        return Rows(store::drawingRows.begin() + 7, store::drawingRows.begin() + 7 + long(n));
    }
    // A click: the press and the release come in two pumps.
    static std::vector<Step> press(float x, float y) { return {pressAt(x, 400 - y), releaseAt(x, 400 - y)}; }
    static Step moveTo(float x, float y) { return dragTo(x, 400 - y, 0); }
    static Step key(int vk, int shift = 0) { return {platform::pressedKey(vk, shift), platform::releasedKey(vk)}; }
    // Runs the editor on the steps; the editor's own waits pump a few times between the pick and
    // its first pass, so a key meant for the first pass comes after some quiet steps.
    static void run(std::initializer_list<Step> steps) {
        for (const Step& s : steps) platform::inputScript.push_back(s);
        pointedit::pointEditor();
    }
    static std::vector<Step> quiet(int n = 6) { return std::vector<Step>(size_t(n), nothingHappens()); }
    static void runSteps(const std::vector<Step>& steps) {
        for (const Step& s : steps) platform::inputScript.push_back(s);
        pointedit::pointEditor();
    }
    static std::vector<Step> join(std::initializer_list<std::vector<Step>> parts) {
        std::vector<Step> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    static void expectRows(const Rows& expected, const std::string& what) {
        for (size_t i = 0; i < expected.size(); ++i) {
            const Row& got = store::drawingRows[7 + i];
            EXPECT_NEAR(got.x, expected[i].x, 1e-3) << what << " row " << 7 + i;
            EXPECT_NEAR(got.y, expected[i].y, 1e-3) << what << " row " << 7 + i;
        }
    }
    // The canvas after a run must be what a fresh redraw of the drawing paints.
    static void expectCanvasAsRedrawn(const std::string& what) {
        const auto after = paintedPixels();
        render::redrawCanvas();
        EXPECT_TRUE(after == paintedPixels()) << what << ": the editor left marks on the canvas";
    }
};

} // namespace qmtest
