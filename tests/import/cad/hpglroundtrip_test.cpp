// The program's own HPGL and Pacer exports of polylines import back to the same paths (a new
// drawing puts plotter (0, 0) on (1, 1) at 40 plotter units a millimetre).
#include "../../plot/plotjobfixture.h"

#include "files/mergeplacement.h"
#include "../../plot/setupfiles.h"
#include "import/cad/hpglimport.h"
#include "plot/exportbytype.h"
#include "shared/outfilelists.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// A move as whole hundredths of a millimetre, its ends in order, so that a path drawn either
// way round compares the same.
using Move = std::pair<std::pair<long, long>, std::pair<long, long>>;

std::vector<Move> movesOfPolylines(float shift) {
    std::vector<Move> moves;
    const auto at = [&](const store::Row& r) {
        return std::make_pair(std::lround((r.x - shift) * 100), std::lround((r.y - shift) * 100));
    };
    for (int32_t row = store::firstFigureRow; row < store::MAXPOINTER;) {
        const store::Row r = store::drawingRows[static_cast<size_t>(row)];
        if (r.x >= 0) {
            ++row;
            continue;
        }
        const auto n = static_cast<int32_t>(r.y);
        if (r.x == -2.0f)
            for (int32_t i = row + 1; i < row + n; ++i)
                moves.push_back(std::minmax(at(store::drawingRows[static_cast<size_t>(i)]),
                                            at(store::drawingRows[static_cast<size_t>(i + 1)])));
        row += n + 1;
    }
    std::sort(moves.begin(), moves.end());
    return moves;
}

class HpglRoundTrip : public qmtest::PlotJobTest {
  protected:
    // The fixture's plate with three polylines (its arc and curve made polylines), exported
    // without the plate's rectangle, knife offset or corner lift.
    static void restartWithPolylines() {
        store::createRowTables();
        layDrawing(200, 150);
        qmtest::putRows(13, {{-2, 3}, {100, 20}, {130, 50}, {160, 20}});
        qmtest::putRows(17, {{-2, 4}, {20, 100}, {60, 130}, {100, 100}, {140, 130}});
        store::recountUsedRows();
        plot::plotkaderuit = 1;
        files::outkadercheck = 0;
        plot::mescorr = plot::penlift = 0;
    }
};

TEST_F(HpglRoundTrip, OurHpglAndPacerExportsImportBackToTheSamePaths) {
    qmtest::copyPlotterFixture("setup-panelform.ini", "qlosetup.ini");
    plot::readPlotterSetupFile(-1);
    for (const int16_t exportType : {files::exportHpglFile, files::exportPacerFile}) {
        SCOPED_TRACE(exportType);
        restartWithPolylines();
        const std::vector<Move> drawn = movesOfPolylines(0);
        ASSERT_EQ(drawn.size(), 9u);
        files::outFilePath = dir + (exportType == files::exportHpglFile ? "/back.plt" : "/back.hpg");
        int16_t type = exportType;
        files::exportByType(type);
        files::addToDrawing = 0;
        cad::importHpgl(files::outFilePath);
        EXPECT_EQ(movesOfPolylines(1), drawn);
    }
}

} // namespace
