// The window cut of straight lines checked against Boost.Geometry: for random polylines in
// general position the pieces left equal the difference of each line and the window.
#include "edit/windowcut.h"

#include "render/rubberband.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "support/testenv.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polyline = bg::model::linestring<Point>;
using Pieces = std::vector<Polyline>;

std::string text(const Pieces& pieces) {
    std::string s;
    for (const Polyline& l : pieces) {
        for (const Point& p : l)
            s += " (" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
        s += "\n";
    }
    return s;
}

// Orders pieces by their first point so that both results can be compared index by index, whatever
// order they were produced in. Two pieces can begin on the same vertical window edge and so share
// x; then y decides. A piece must have at least one point, as front() is read.
void sortPieces(Pieces& pieces) {
    std::sort(pieces.begin(), pieces.end(), [](const Polyline& a, const Polyline& b) {
        return a.front().x() != b.front().x() ? a.front().x() < b.front().x() : a.front().y() < b.front().y();
    });
}

class WindowCutOracle : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        asInsideACommand();
        render::viewMode = 0;
    }
};

// Puts the same random polyline in the drawing rows and in a Boost linestring, cuts both by the
// same window and compares the pieces point by point. The fixed seed repeats the same lines from
// run to run with the same standard library.
TEST_F(WindowCutOracle, PiecesLeftEqualTheDifferenceOfLineAndWindow) {
    std::mt19937 rng(53);
    std::uniform_real_distribution<double> coord(1.0, 100.0);
    std::uniform_int_distribution<int> vertices(2, 9);
    // These bounds are whole eighths, which a float holds exactly, so the double window given to
    // Boost is the same one.
    const float left = 30.25f, bottom = 40.5f, right = 70.75f, top = 60.125f;
    bg::model::polygon<Point> window;
    bg::convert(bg::model::box<Point>(Point(left, bottom), Point(right, top)), window);
    int compared = 0;
    for (int trial = 0; trial < 300; ++trial) {
        store::newDrawing(0);
        Polyline line;
        const int n = vertices(rng);
        store::drawingRows[7] = {-2, static_cast<float>(n)};
        for (int i = 1; i <= n; ++i) {
            // Narrowed to float before use, and Boost gets these floats too, so both sides start
            // from identical points.
            const store::Row p{static_cast<float>(coord(rng)), static_cast<float>(coord(rng))};
            store::drawingRows[7 + i] = p;
            line.push_back(Point(p.x, p.y));
        }
        // The rows were written directly, so the count of used rows has to be brought up to date
        // before the cut.
        store::recountUsedRows();
        // Set anew in each trial because the cut leaves the rectangle slightly grown. The order is
        // left, top, right, bottom, with top the larger y.
        commands::windowRect = {left, top, right, bottom};
        // The cut comes first: it splits the line at the window's edges, so that the second call
        // can drop whole segments inside.
        ASSERT_EQ(edit::cutDrawingAtWindow(), edit::CutOutcome::finished);
        edit::deleteSegmentsInsideWindow();

        Pieces got;
        for (int32_t r = store::firstFigureRow; r <= store::MAXPOINTER; ++r) {
            const store::Row m = store::drawingRows[r];
            if (!store::isMarker(m)) continue;
            Polyline piece;
            for (int32_t i = 1; i <= static_cast<int32_t>(m.y); ++i)
                piece.push_back(Point(store::drawingRows[r + i].x, store::drawingRows[r + i].y));
            got.push_back(piece);
            r += static_cast<int32_t>(m.y);
        }
        bg::model::multi_linestring<Polyline> outside;
        bg::difference(line, window, outside);
        Pieces want(outside.begin(), outside.end());
        sortPieces(got);
        sortPieces(want);
        // The sizes are asserted before the loops below index both lists with the same k and i.
        ASSERT_EQ(got.size(), want.size()) << "trial " << trial << "\ngot\n" << text(got) << "want\n" << text(want);
        for (size_t k = 0; k < got.size(); ++k) {
            ASSERT_EQ(got[k].size(), want[k].size()) << "trial " << trial << "\n" << text(got) << text(want);
            for (size_t i = 0; i < got[k].size(); ++i) {
                // Floats just under 100 lie about 0.0000076 apart, so 1e-4 leaves room for the
                // rounding of a computed crossing.
                EXPECT_NEAR(got[k][i].x(), want[k][i].x(), 1e-4) << "trial " << trial;
                EXPECT_NEAR(got[k][i].y(), want[k][i].y(), 1e-4) << "trial " << trial;
            }
        }
        compared += static_cast<int>(got.size());
    }
    // A trial whose line lies wholly inside the window compares nothing and still passes; the
    // total guards against a run made up of such trials.
    EXPECT_GT(compared, 300) << "too few pieces to tell";
}

} // namespace
