// The DesignCAD round trip: a drawing of polylines and smooth curves written by the program's
// own DesignCAD export reads back point for point, at the scale the sheet fit chose and moved
// as the plate's tight fit moves it.
#include "files/dc2writer.h"
#include "import/cad/designcadimport.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "shared/languagetexts.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "support/testenv.h"

#include "files/cadexporthelpers.h"
#include "files/cadexportshapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using qmtest::StoredSegment;

class DesignCadRoundTrip : public qmtest::QmTest {};

TEST_F(DesignCadRoundTrip, PolylinesAndCurvesReadBackPointForPoint) {
    qmtest::setCanvasSize(640, 480);
    store::newDrawing(0);
    qmtest::layOutline(500, 300);
    // One segment in each cell of 50 x 50 units, so that none touches another and the chaining
    // of the compaction leaves each as it is.
    std::mt19937 random(93);
    std::uniform_int_distribution<int> hundredths(100, 4900);
    std::uniform_int_distribution<int> points(2, 12);
    int32_t row = store::firstFigureRow;
    for (int cell = 0; cell < 50; ++cell) {
        const float left = 50.0f * static_cast<float>(cell % 10), bottom = 50.0f * static_cast<float>(cell / 10);
        const int n = points(random);
        store::drawingRows[static_cast<size_t>(row)] = {cell % 3 ? -2.0f : -1.0f, static_cast<float>(n)};
        for (int i = 1; i <= n; ++i)
            store::drawingRows[static_cast<size_t>(row + i)] = {left + hundredths(random) / 100.0f,
                                                                bottom + hundredths(random) / 100.0f};
        row += n + 1;
    }
    store::recountUsedRows();
    const std::vector<StoredSegment> drawn = qmtest::storedSegments();
    ASSERT_EQ(files::writeDc2(dir + "/roundtrip.dc2"), files::DrawingWriteResult::written);
    const double fit = std::min(800.0 / store::workAreaLength, 600.0 / store::workAreaWidth);

    store::newDrawing(0);
    files::addToDrawing = 0;
    cad::importDesignCad(dir + "/roundtrip.dc2");
    const std::vector<StoredSegment> read = qmtest::storedSegments();
    ASSERT_EQ(read.size(), drawn.size());
    // The outline came first in the file and is the sheet's frame: the fit is whole, without
    // the margin. The shift is the first figure's.
    const double scale = fit;
    const store::Row a0 = drawn[1].points[0], b0 = read[1].points[0];
    for (size_t s = 1; s < drawn.size(); ++s) {
        ASSERT_EQ(read[s].type, drawn[s].type) << s;
        ASSERT_EQ(read[s].points.size(), drawn[s].points.size()) << s;
        for (size_t i = 0; i < drawn[s].points.size(); ++i) {
            const store::Row& a = drawn[s].points[i];
            const store::Row& b = read[s].points[i];
            EXPECT_NEAR(b.x, b0.x + scale * (a.x - a0.x), 2e-3) << s << " " << i;
            EXPECT_NEAR(b.y, b0.y + scale * (a.y - a0.y), 2e-3) << s << " " << i;
        }
    }
}

} // namespace
