// DXF polylines and block references: each segment of a polyline becomes a figure of its own in
// the temporary drawing file (straight: two points; bulged: three points through the arc's
// middle), closed back to the first vertex when group 70 has its closed bit; INSERT and its
// attributes are passed over without losing what follows; the preview marks every vertex; and
// through the import command each closed polyline chains into one closed figure.
#include "import/cad/dxfpolyline.h"

#include "import/cad/dxftexts.h"
#include "platform/dialogs.h"
#include "shared/languagetexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace qmtest::dxf;

class DxfPolyline : public DxfImportTest {};

// A vertex: x and y (none when nullopt), the bulge (group 42) and the start width (group 40).
struct Vertex {
    std::optional<double> x, y;
    std::optional<double> bulge = std::nullopt;
    std::optional<double> width = std::nullopt;
};
std::string vertex(const Vertex& v) {
    std::vector<Group> g = {{0, "VERTEX"}, {8, "0"}};
    if (v.x) g.push_back({10, num(*v.x)});
    if (v.y) g.push_back({20, num(*v.y)});
    g.push_back({30, "0"});
    if (v.width) g.push_back({40, num(*v.width)});
    if (v.bulge) g.push_back({42, num(*v.bulge)});
    return groups(g);
}
// A POLYLINE with its flags (group 70, left out when negative), its vertices and its SEQEND;
// headerGroups go into its header after the flags.
std::string polyline(int flags, const std::vector<Vertex>& vs, const std::vector<Group>& headerGroups = {},
                     bool seqend = true) {
    std::vector<Group> g = {{0, "POLYLINE"}, {8, "0"}, {66, "1"}};
    if (flags >= 0) g.push_back({70, std::to_string(flags)});
    g.insert(g.end(), headerGroups.begin(), headerGroups.end());
    std::string out = groups(g);
    for (const Vertex& v : vs)
        out += vertex(v);
    if (seqend) out += groups({{0, "SEQEND"}, {8, "0"}});
    return out;
}
std::string insert(bool withAttributes) {
    std::string out = groups({{0, "INSERT"}, {8, "0"}, {66, withAttributes ? "1" : "0"}, {2, "LOGO"}, {10, "5"},
                              {20, "5"}, {41, "1"}});
    if (withAttributes)
        out += groups({{0, "ATTRIB"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2"}, {1, "LINE"}, {2, "TAG"}}) +
               groups({{0, "ATTRIB"}, {8, "0"}, {1, "POLYLINE"}, {2, "NAME"}}) + groups({{0, "SEQEND"}, {8, "0"}});
    return out;
}

using Points = std::vector<std::pair<double, double>>;
struct Figure {
    float type;
    Points points;
};
Figure seg(double x1, double y1, double x2, double y2) {
    return {-2, {{x1, y1}, {x2, y2}}};
}
Figure arc(double x1, double y1, double mx, double my, double x2, double y2) {
    return {-3, {{x1, y1}, {mx, my}, {x2, y2}}};
}

TEST_F(DxfPolyline, SegmentsBecomeFigures) {
    const std::vector<Vertex> corner = {{0, 0}, {10, 0}, {10, 10}};
    struct Case {
        const char* what;
        std::string body;
        std::vector<Figure> figures;
        int beeps;
    };
    const Case cases[] = {
        {"open", polyline(0, corner), {seg(0, 0, 10, 0), seg(10, 0, 10, 10)}, 0},
        {"closed", polyline(1, corner), {seg(0, 0, 10, 0), seg(10, 0, 10, 10), seg(10, 10, 0, 0)}, 0},
        {"closed among other flags", polyline(1 + 128, corner),
         {seg(0, 0, 10, 0), seg(10, 0, 10, 10), seg(10, 10, 0, 0)}, 0},
        {"linetype generation stays open", polyline(128, corner), {seg(0, 0, 10, 0), seg(10, 0, 10, 10)}, 0},
        {"a 3D polyline stays open", polyline(8, corner), {seg(0, 0, 10, 0), seg(10, 0, 10, 10)}, 0},
        {"no flags", polyline(-1, corner), {seg(0, 0, 10, 0), seg(10, 0, 10, 10)}, 0},
        {"bulge 1", polyline(0, {{0, 0, 1}, {10, 0}}), {arc(0, 0, 5, -5, 10, 0)}, 0},
        {"bulge -1", polyline(0, {{0, 0, -1}, {10, 0}}), {arc(0, 0, 5, 5, 10, 0)}, 0},
        {"bulge 0", polyline(0, {{0, 0, 0}, {10, 0}}), {arc(0, 0, 5, 0, 10, 0)}, 0},
        // tan(22.5 degrees): a quarter circle of radius 10 about (0, 0), from (10, 0) to (0, 10).
        {"a quarter circle", polyline(0, {{10, 0, 0.41421356237}, {0, 10}}),
         {arc(10, 0, 7.0710678, 7.0710678, 0, 10)}, 0},
        {"closed, last vertex bulged", polyline(1, {{0, 0}, {10, 0, 1}}), {seg(0, 0, 10, 0), arc(10, 0, 5, 5, 0, 0)}, 0},
        {"a start width is no bulge", polyline(0, {{0, 0, std::nullopt, 0.5}, {10, 0}}), {seg(0, 0, 10, 0)}, 0},
        {"a bulge beside a width", polyline(0, {{0, 0, 1, 0.5}, {10, 0}}), {arc(0, 0, 5, -5, 10, 0)}, 0},
        {"the header's default width is no bulge", polyline(0, {{0, 0}, {10, 0}}, {{40, "2"}, {41, "2"}}),
         {seg(0, 0, 10, 0)}, 0},
        {"mirrored", polyline(1, {{0, 0, 1}, {10, 0}, {10, 10}}, {{210, "0"}, {220, "0"}, {230, "-1"}}),
         {arc(0, 0, -5, -5, -10, 0), seg(-10, 0, -10, 10), seg(-10, 10, 0, 0)}, 0},
        {"a 3D polyline is in the drawing's axes", polyline(8, corner, {{230, "-1"}}),
         {seg(0, 0, 10, 0), seg(10, 0, 10, 10)}, 0},
        {"in another plane, then a LINE", polyline(1, corner, {{210, "0.6"}, {230, "0.8"}}) + line(1, 2, 3, 4),
         {seg(1, 2, 3, 4)}, 0},
        {"one vertex", polyline(0, {{3, 4}}), {}, 0},
        {"no vertex, closed", polyline(1, {}), {}, 0},
        {"a vertex without y", polyline(0, {{0, 0, 1}, {5, std::nullopt, -1}, {10, 0}}), {arc(0, 0, 5, -5, 10, 0)}, 1},
        {"a vertex without x", polyline(0, {{0, 0}, {std::nullopt, 5}, {10, 0}}), {seg(0, 0, 10, 0)}, 1},
        {"two polylines do not join", polyline(0, {{0, 0}, {10, 0}}) + polyline(0, {{20, 0}, {30, 0}}),
         {seg(0, 0, 10, 0), seg(20, 0, 30, 0)}, 0},
        {"a VERTEX after a finished polyline starts a chain",
         polyline(0, {{0, 0}, {10, 0}}) + vertex({20, 20}) + line(1, 2, 3, 4), {seg(0, 0, 10, 0), seg(1, 2, 3, 4)}, 0},
        {"equal points", polyline(1, {{5, 5, 1e30}, {5, 5}}), {arc(5, 5, 5, 5, 5, 5), seg(5, 5, 5, 5)}, 0},
        {"an INSERT without attributes, then a LINE and a POLYLINE",
         insert(false) + line(1, 2, 3, 4) + polyline(0, {{0, 0}, {10, 0}}), {seg(1, 2, 3, 4), seg(0, 0, 10, 0)}, 0},
        {"an INSERT with attributes, then a LINE", insert(true) + line(1, 2, 3, 4), {seg(1, 2, 3, 4)}, 0},
        {"a POLYLINE without SEQEND, then a LINE", polyline(1, corner, {}, false) + line(1, 2, 3, 4),
         {seg(0, 0, 10, 0), seg(10, 0, 10, 10), seg(10, 10, 0, 0), seg(1, 2, 3, 4)}, 0},
        {"a SEQEND without POLYLINE", groups({{0, "SEQEND"}, {8, "0"}}) + line(1, 2, 3, 4), {seg(1, 2, 3, 4)}, 0},
    };
    for (const Case& c : cases) {
        restart();
        cad::resetDxfImportState();
        const auto figs = figures(import(entities(c.body)));
        EXPECT_EQ(platform::beepCount, c.beeps) << c.what;
        EXPECT_EQ(closingMessage().rfind("Reading file in.dxf finished", 0), 0u) << c.what;
        ASSERT_EQ(figs.size(), c.figures.size()) << c.what;
        for (size_t f = 0; f < figs.size(); ++f) {
            const Figure& want = c.figures[f];
            ASSERT_EQ(figs[f].size(), want.points.size() + 1) << c.what << " figure " << f;
            EXPECT_EQ(figs[f][0].x, want.type) << c.what << " figure " << f;
            for (size_t k = 0; k < want.points.size(); ++k) {
                // DXF positions: the figures lie on the sheet, less an origin below them.
                const double x = figs[f][k + 1].x + cad::dxfOriginX, y = figs[f][k + 1].y + cad::dxfOriginY;
                EXPECT_TRUE(near(x, want.points[k].first)) << c.what << " figure " << f << " point " << k << ": " << x;
                EXPECT_TRUE(near(y, want.points[k].second)) << c.what << " figure " << f << " point " << k << ": " << y;
            }
        }
    }
}

// A polyline of 20,000 segments imports whole.
TEST_F(DxfPolyline, ALongPolylineImportsWhole) {
    std::vector<Vertex> vs;
    for (int k = 0; k <= 20000; ++k)
        vs.push_back({k % 2 ? 10.0 : 0.0, k * 0.5});
    const auto figs = figures(import(entities(polyline(0, vs))));
    ASSERT_EQ(figs.size(), 20000u);
    EXPECT_TRUE(near(figs.back()[2].y, 10000.0));
    EXPECT_EQ(closingMessage(), "Reading file in.dxf finished");
}

// The preview: each vertex gets a small solid mark, the segments run between them, a bulged one
// through the arc's middle, and the chord's middle gets a dot.
TEST_F(DxfPolyline, ThePreviewMarksTheVerticesAndDrawsTheSegments) {
    // Extents 0..100 with TABLES: scale 0.8 x 640 / 100 = 5.12, origin (-0.1, -0.1).
    import(header(0, 0, 100, 50) + tables() + entities(polyline(0, {{10, 10}, {50, 10, -1}, {90, 10}})));
    const auto at = [](double x, double y) {
        return platform::tekening.getPixel(8 + static_cast<int>(std::nearbyint(x * 5.12)),
                                           460 - static_cast<int>(std::nearbyint(y * 5.12)));
    };
    const int32_t black = 0;
    // The marks: solid boxes of two units round (10, 10), (50, 10), the arc's middle (70, 30) and
    // (90, 10); none at (30, 10) on the straight segment.
    for (const auto& [x, y] : Points{{10, 10}, {50, 10}, {70, 30}, {90, 10}})
        for (const double d : {-0.8, 0.0, 0.8})
            EXPECT_EQ(at(x + d, y + d), black) << x << ", " << y << " + " << d;
    EXPECT_NE(at(30.8, 10.8), black);
    // The segments: the straight one and the arc's two chords; the chord's middle (70, 10).
    EXPECT_EQ(at(30, 10), black);
    EXPECT_EQ(at(70, 10), black);
    EXPECT_NE(at(70, 11), black);
    EXPECT_NE(at(70, 9), black);
    bool onChord = false;
    for (int dy = -1; dy <= 1; ++dy)
        onChord = onChord || platform::tekening.getPixel(8 + static_cast<int>(std::nearbyint(60 * 5.12)),
                                                         460 - static_cast<int>(std::nearbyint(20 * 5.12)) + dy) == black;
    EXPECT_TRUE(onChord);
    EXPECT_NE(at(60, 15), black);
}

// Block references are not expanded: the block's LINE is not imported, the LINE after the INSERT
// is.
TEST_F(DxfPolyline, BlockReferencesStayUnexpanded) {
    const std::string blocks =
        section("BLOCKS", groups({{0, "BLOCK"}, {8, "0"}, {2, "LOGO"}, {70, "0"}, {10, "0"}, {20, "0"}}) +
                              line(7, 7, 8, 8) + groups({{0, "ENDBLK"}, {8, "0"}}));
    const auto figs = figures(import(blocks + entities(insert(true) + line(1, 2, 3, 4))));
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(figs[0][1].x, 1.0f);
}

// Through the import command the segments chain: each closed polyline becomes one closed figure,
// an open one an open figure.
TEST_F(DxfPolyline, ClosedPolylinesChainIntoClosedFigures) {
    const std::string text =
        entities(polyline(1, {{0, 0}, {40, 0, 0.5}, {40, 30}, {0, 30, -0.3}}) + polyline(1, {{60, 10, 1}, {80, 10, 1}}) +
                 polyline(0, {{100, 0}, {120, 0, 0.2}, {120, 20}}));
    writeFile("shapes.dxf", text);
    importThroughTheCommand("shapes.dxf");
    const std::vector<bool> closed = figuresClosed();
    ASSERT_EQ(closed.size(), 3u);
    EXPECT_EQ(std::count(closed.begin(), closed.end(), true), 2);
}

} // namespace
