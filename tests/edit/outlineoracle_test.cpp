// The offset outline checked against two independent polygon libraries: closed convex loops
// against the mitred offset of Clipper (bevel beyond the corner limit, the same two points per
// bevel), open polylines against the single-sided offset curve of GEOS with mitre joins.
#include "edit/outline.h"

#include <geos_c.h>
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using store::Row;

constexpr double pi = 3.14159265358979;
constexpr double scale = 10000;

// The turn at every vertex of a closed loop (no repeated end point), degrees, signed: positive
// turns to the left.
std::vector<double> loopTurns(const std::vector<Row>& loop) {
    std::vector<double> turns;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        const Row &a = loop[(i + n - 1) % n], &b = loop[i], &c = loop[(i + 1) % n];
        const double in = std::atan2(b.y - a.y, b.x - a.x), out = std::atan2(c.y - b.y, c.x - b.x);
        double t = (out - in) * 180 / pi;
        if (t > 180) t -= 360;
        if (t < -180) t += 360;
        turns.push_back(t);
    }
    return turns;
}

// A counter-clockwise convex loop of 3 to 8 corners on an ellipse, edges at least 2 units long,
// no corner nearly straight and none within a degree of the corner limit or in the band to avoid.
std::vector<Row> randomConvexLoop(std::mt19937& rng, double limitDeg, double avoidFrom, double avoidTo) {
    std::uniform_int_distribution<int> corners(3, 8);
    std::uniform_real_distribution<double> angle(0, 2 * pi), radius(10, 60), centre(-200, 200);
    for (;;) {
        const int n = corners(rng);
        std::vector<double> at(static_cast<size_t>(n));
        for (double& a : at) a = angle(rng);
        std::sort(at.begin(), at.end());
        const double rx = radius(rng), ry = radius(rng), cx = centre(rng), cy = centre(rng);
        std::vector<Row> loop;
        for (double a : at)
            loop.push_back({static_cast<float>(cx + rx * std::cos(a)), static_cast<float>(cy + ry * std::sin(a))});
        bool fit = true;
        for (size_t i = 0; i < loop.size(); ++i) {
            const Row &a = loop[i], &b = loop[(i + 1) % loop.size()];
            fit = fit && std::hypot(b.x - a.x, b.y - a.y) >= 2;
        }
        for (double t : loopTurns(loop))
            fit = fit && t > 2 && std::fabs(t - limitDeg) > 1 && !(t >= avoidFrom && t <= avoidTo);
        if (fit) return loop;
    }
}

// Clipper's mitred offset of the loop, outward by d, as drawing units.
std::vector<Row> clipperOffset(const std::vector<Row>& loop, double d, double miterLimit) {
    ClipperLib::Path path;
    for (const Row& p : loop)
        path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p.x * scale)),
                          static_cast<ClipperLib::cInt>(std::llround(p.y * scale)));
    ClipperLib::ClipperOffset offset(miterLimit);
    offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    offset.Execute(solution, d * scale);
    std::vector<Row> out;
    if (solution.size() != 1) return out;
    for (const auto& p : solution[0])
        out.push_back({static_cast<float>(static_cast<double>(p.X) / scale),
                       static_cast<float>(static_cast<double>(p.Y) / scale)});
    return out;
}

// The same points as a cycle, whatever point each starts with; tolerance in x and in y.
bool sameCycle(const std::vector<Row>& a, const std::vector<Row>& b, float tol) {
    if (a.size() != b.size() || a.empty()) return false;
    for (size_t shift = 0; shift < b.size(); ++shift) {
        bool all = true;
        for (size_t i = 0; i < a.size() && all; ++i) {
            const Row& q = b[(i + shift) % b.size()];
            all = std::fabs(a[i].x - q.x) <= tol && std::fabs(a[i].y - q.y) <= tol;
        }
        if (all) return true;
    }
    return false;
}

TEST(OutlineAgainstClipper, ConvexLoopsOutsideMatchTheMitredOffset) {
    struct Case {
        float maxAngle;
        double avoidFrom, avoidTo; // turns Clipper mitres whatever its limit, beyond ours
    } cases[] = {{30, 0, 0}, {45, 0, 0}, {80, 99, 121}};
    std::mt19937 rng(4601);
    std::uniform_real_distribution<double> distance(0.2, 4);
    for (const Case& c : cases) {
        const float maxTurn = (180 - c.maxAngle) * 0.01745f;
        const double limitDeg = maxTurn * 180 / pi;
        const double miterLimit = 1 / std::cos(maxTurn / 2.0);
        int bevels = 0, mitres = 0;
        for (int round = 0; round < 300; ++round) {
            const std::vector<Row> loop = randomConvexLoop(rng, limitDeg, c.avoidFrom, c.avoidTo);
            const float d = static_cast<float>(distance(rng));
            for (double t : loopTurns(loop)) (t > limitDeg ? bevels : mitres)++;
            std::vector<Row> closed = loop;
            closed.push_back(loop.front());
            // Counter-clockwise, so the right of travel (side +1) is outside.
            const auto ours = edit::offsetPoints(closed, d, 1, false, maxTurn);
            ASSERT_TRUE(ours) << "limit " << c.maxAngle << ", round " << round;
            ASSERT_TRUE(ours->front().x == ours->back().x && ours->front().y == ours->back().y);
            std::vector<Row> cycle(ours->begin(), ours->end() - 1);
            const std::vector<Row> theirs = clipperOffset(loop, d, miterLimit);
            EXPECT_TRUE(sameCycle(cycle, theirs, 1e-3f))
                << "limit " << c.maxAngle << ", round " << round << ": " << cycle.size() << " points against "
                << theirs.size();
        }
        // The rounds met both kinds of corner.
        EXPECT_GT(bevels, 20) << "limit " << c.maxAngle;
        EXPECT_GT(mitres, 20) << "limit " << c.maxAngle;
    }
}

// An open polyline of 3 to 10 points whose segments (8 to 40 long) turn by 5 to 60 degrees, to
// the right when rightOnly, else either way; its heading stays within 150 degrees (right only)
// or 85 degrees (either way) of the first, so that neither the line nor its offset meets itself.
std::vector<Row> randomGentleLine(std::mt19937& rng, bool rightOnly) {
    std::uniform_int_distribution<int> points(3, 10);
    std::uniform_real_distribution<double> length(8, 40), turn(5, 60), heading(0, 2 * pi), start(-100, 100);
    std::bernoulli_distribution left(0.5);
    const int n = points(rng);
    const double h0 = heading(rng), drift = (rightOnly ? 150 : 85) * pi / 180;
    double h = h0, x = start(rng), y = start(rng);
    std::vector<Row> line{{static_cast<float>(x), static_cast<float>(y)}};
    for (int i = 1; i < n; ++i) {
        if (i > 1) {
            const double next = h + (!rightOnly && left(rng) ? 1 : -1) * turn(rng) * pi / 180;
            if (std::fabs(next - h0) > drift) break;
            h = next;
        }
        const double l = length(rng);
        x += l * std::cos(h);
        y += l * std::sin(h);
        line.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    return line;
}

class OutlineAgainstGeos : public ::testing::Test {
  protected:
    void SetUp() override { geos_ = GEOS_init_r(); }
    void TearDown() override { GEOS_finish_r(geos_); }
    // GEOS's offset curve of the line, to its left (d > 0) or right (d < 0), mitre joins.
    std::vector<Row> offsetCurve(const std::vector<Row>& line, double d) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos_, static_cast<unsigned>(line.size()), 2);
        for (size_t i = 0; i < line.size(); ++i)
            GEOSCoordSeq_setXY_r(geos_, seq, static_cast<unsigned>(i), line[i].x, line[i].y);
        GEOSGeometry* g = GEOSGeom_createLineString_r(geos_, seq);
        GEOSGeometry* curve = GEOSOffsetCurve_r(geos_, g, d, 8, GEOSBUF_JOIN_MITRE, 10);
        std::vector<Row> out;
        if (curve != nullptr && GEOSGeomTypeId_r(geos_, curve) == GEOS_LINESTRING) {
            const GEOSCoordSequence* points = GEOSGeom_getCoordSeq_r(geos_, curve);
            unsigned size = 0;
            GEOSCoordSeq_getSize_r(geos_, points, &size);
            for (unsigned i = 0; i < size; ++i) {
                double x = 0, y = 0;
                GEOSCoordSeq_getXY_r(geos_, points, i, &x, &y);
                out.push_back({static_cast<float>(x), static_cast<float>(y)});
            }
        }
        if (curve != nullptr) GEOSGeom_destroy_r(geos_, curve);
        GEOSGeom_destroy_r(geos_, g);
        return out;
    }

  private:
    GEOSContextHandle_t geos_ = nullptr;
};

bool samePoints(std::vector<Row> a, const std::vector<Row>& b, float tol) {
    if (a.size() != b.size()) return false;
    auto near = [&] {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i].x - b[i].x) > tol || std::fabs(a[i].y - b[i].y) > tol) return false;
        return true;
    };
    if (near()) return true;
    std::reverse(a.begin(), a.end());
    return near();
}

TEST_F(OutlineAgainstGeos, OpenLinesWithGentleTurnsMatchTheOffsetCurve) {
    struct Case {
        const char* what;
        bool rightOnly; // every turn outer for an outline on the left
        int16_t side;   // +1 right of travel, -1 left
    } cases[] = {{"outer turns only, outline on the left", true, -1},
                 {"turns either way, outline on the left", false, -1},
                 {"turns either way, outline on the right", false, 1}};
    std::mt19937 rng(4602);
    std::uniform_real_distribution<double> distance(0.2, 3);
    const float maxTurn = 100 * 0.01745f;
    for (const Case& c : cases)
        for (int round = 0; round < 200; ++round) {
            const std::vector<Row> line = randomGentleLine(rng, c.rightOnly);
            const float d = static_cast<float>(distance(rng));
            const auto ours = edit::offsetPoints(line, d, c.side, true, maxTurn);
            ASSERT_TRUE(ours) << c.what << ", round " << round;
            const std::vector<Row> theirs = offsetCurve(line, c.side == 1 ? -d : d);
            EXPECT_TRUE(samePoints(*ours, theirs, 1e-3f))
                << c.what << ", round " << round << ": " << ours->size() << " points against " << theirs.size();
        }
}

} // namespace
