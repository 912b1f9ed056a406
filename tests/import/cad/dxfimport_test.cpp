// The DXF import on its own: the temporary drawing file it writes (read back by the independent
// reader of tests/files/drawingfileimage.h), the extents, origin and preview scale of the HEADER
// and TABLES sections, the figures of LINE, ARC, CIRCLE, TEXT and POINT, the preview on the
// canvas, the row capacity, and how a damaged or unusual file ends.
#include "import/cad/dxfimport.h"

#include "files/mergeplacement.h"
#include "import/cad/dxfentities.h"
#include "import/cad/dxftempfile.h"
#include "import/cad/dxftexts.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "render/pens.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/messages.h"
#include "shared/pointlimit.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using qmtest::FileRow;
using namespace qmtest::dxf;

class DxfImport : public DxfImportTest {};

TEST_F(DxfImport, TheTemporaryFileIsADrawingFileNamedAfterTheDxfFile) {
    std::filesystem::create_directories(dir + "/sub");
    struct Case {
        std::string path;
        std::string name;
        std::string file;
        std::string shown; // in the closing message: the file as the user finds it
    };
    const Case cases[] = {
        {"logo.dxf", "logo.qlo" + std::string(12, ' '), "", "logo.dxf"},
        {"panel.dx", "pane.qlo            ", "", "panel.dx"},
        {"sub\\abcdefghijklmnopqrstu.dxf", "abcdefghijklmnopqrst", "sub/abcdefghijklmnopqrstu.dxf",
         "sub/abcdefghijklmnopqrstu.dxf"}, // cut to 20
    };
    for (const Case& c : cases) {
        restart();
        const auto f = import(entities(""), c.path, c.file);
        EXPECT_EQ(f.name, c.name) << c.path;
        EXPECT_EQ(f.fileSize, 168u) << c.path;
        EXPECT_EQ(f.rowCount, 7) << c.path;
        EXPECT_EQ(f.searchEnd, 157) << c.path;
        EXPECT_EQ(f.rowCountCopy, 7) << c.path;
        EXPECT_EQ(f.width, 2500.0f) << c.path;
        EXPECT_EQ(f.height, 2500.0f) << c.path;
        EXPECT_EQ(closingMessage(), startup::languageText(180) + " " + c.shown + " " + startup::languageText(725));
    }

    restart();
    const auto f = import(entities(line(10, 20, 30, 40)), "logo.dxf");
    EXPECT_EQ(f.fileSize, 192u);
    EXPECT_EQ(f.rowCount, 10);
    EXPECT_EQ(f.searchEnd, 160);
    EXPECT_EQ(f.rowCountCopy, 10);
    EXPECT_EQ(f.overlayRowCount, 0);
    EXPECT_EQ(f.unitRatio, 0.1f);
    EXPECT_EQ(f.commentLength, 1.0f);
    EXPECT_EQ(f.blockFlag, 0.0f);
    EXPECT_EQ(f.dataStart, 113.0f);
    EXPECT_EQ(f.comment, std::string(60, ' '));
    // Without extents the sheet reaches a tenth beyond the figures.
    const std::vector<std::pair<float, float>> rows = {{-2, 5},      {0.1f, 0.1f}, {30.1f, 0.1f}, {30.1f, 40.1f},
                                                       {0.1f, 40.1f}, {0.1f, 0.1f}, {0, 0},        {-2, 2},
                                                       {10, 20},     {30, 40}};
    ASSERT_EQ(f.foreground.size(), rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(f.foreground[k].x, rows[k].first) << k;
        EXPECT_EQ(f.foreground[k].y, rows[k].second) << k;
    }
}

// Past 32,000 rows the rows go on in continuation blocks, each starting at a figure's marker.
TEST_F(DxfImport, ManyFiguresContinueInBlocksThatStartAtAMarker) {
    std::string body;
    constexpr int lines = 25000; // 75,007 rows
    for (int k = 0; k < lines; ++k)
        body += line(k % 100, k / 100, k % 100 + 1, k / 100 + 1);
    const auto f = import(entities(body));
    EXPECT_EQ(f.blockFlag, 1.0f);
    EXPECT_LE(f.rowCount, 32000);
    EXPECT_EQ(f.rowCount % 3, 1); // the reserved rows and whole figures
    ASSERT_EQ(f.blocks.size(), 2u);
    size_t total = f.foreground.size();
    for (const auto& b : f.blocks) {
        EXPECT_EQ(b.code, 16);
        EXPECT_LE(b.rowCount, 31500);
        ASSERT_FALSE(b.rows.empty());
        EXPECT_EQ(b.rows[0].x, -2.0f);
        total += b.rows.size();
    }
    EXPECT_EQ(total, 7u + 3u * lines);
    const auto figs = figures(f);
    ASSERT_EQ(figs.size(), static_cast<size_t>(lines));
    // The first line starts on (0, 0): the figures moved a tenth up onto the sheet.
    EXPECT_EQ(figs.back()[1].x, 99.1f);
    EXPECT_EQ(figs.back()[2].y, 250.1f);
}

// The extents of HEADER size the sheet; TABLES puts the origin a tenth below the minimum and
// sets the preview scale. A header that ends once before its variables (as dxflib writes it) is
// read on to its last ENDSEC. Figures that reach to or below the origin in x or y (extents
// missing, stale or too small) move onto the sheet, the lowest point a tenth from its edge, as
// the origin of the extents puts it: a row of x 0 or below would read back as a free row or a
// marker. The sheet reaches a tenth beyond the farthest figure where the extents end before it,
// and wherever that lies when the file has no extents that describe a drawing (none, an empty box
// written inverted, a box of no size, a box so far beyond the figures that the drawing fitted to
// it would shrink them to less than a unit): a new drawing is fitted to the sheet, and one of a tenth
// made a drawing's figures thousands of times their size, one of the start extents' 2600 a part
// of a few millimetres a speck.
TEST_F(DxfImport, ExtentsOriginAndPreviewScale) {
    const float startScale = 640 * 0.8f / 2600;
    const std::string dxflibHeader = section("HEADER", groups({{9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
                                                               {9, "$DIMASZ"}, {40, "2.5"}}));
    const std::string dxflibExtents = section("HEADER", groups({{9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"},
                                                                {9, "$EXTMIN"}, {10, "-150"}, {20, "-80"}, {30, "0"},
                                                                {9, "$EXTMAX"}, {10, "150"}, {20, "60"}, {30, "0"}}));
    // A part whose line reaches left of the start extents' -100.
    const std::string part = line(-104, -70, 104, -70) +
                             groups({{0, "ARC"}, {8, "0"}, {10, "-102"}, {20, "2"}, {40, "2"}, {50, "90"}, {51, "270"}});
    struct Case {
        const char* what;
        std::string text;
        float originX, originY, width, height, scale;
    };
    const Case cases[] = {
        {"entities only", entities(""), 0, 0, 2500, 2500, startScale},
        {"header and tables", header(0, 0, 100, 50) + tables() + entities(""), -0.1f, -0.1f, 100.1f, 50.1f,
         0.8f * 640 / 100},
        {"header without tables", header(0, 0, 100, 50) + entities(""), 0, 0, 100, 50, startScale},
        {"a section name going on", section("HEADERX", groups({{9, "$EXTMAX"}, {10, "100"}, {20, "50"}})) + entities(""),
         0, 0, 100, 50, startScale},
        {"wider than 32000", header(0, 0, 40000, 50) + tables() + entities(""), -2500.1f, -2500.1f, 5000.1f, 5000.1f,
         0.8f * 480 / 5000},
        {"inverted, as ezdxf writes", header(1e20, 1e20, -1e20, -1e20) + tables() + entities(""), -100.1f, -100.1f,
         2600.1f, 2600.1f, 0.8f * 480 / 2600},
        {"one axis inverted", header(0, 50, 100, 0) + tables() + entities(""), -0.1f, -100.1f, 100.1f, 2600.1f,
         0.8f * 480 / 2600},
        {"not finite", header(0, 0, 1e39, 50) + tables() + entities(""), -100.1f, -0.1f, 2600.1f, 50.1f,
         0.8f * 640 / 2600},
        {"of no size", header(5, 5, 5, 5) + tables() + entities(""), 4.9f, 4.9f, 0.1f, 0.1f, startScale},
        {"a part left of the extents, a header ended early", dxflibHeader + tables() + entities(part), -104.1f,
         -100.1f, 208.2f, 104.2f, 0.8f * 480 / 2600},
        {"extents after a header ended early", dxflibExtents + tables() + entities(part), -150.1f, -80.1f, 300.1f,
         140.1f, 0.8f * 640 / 300},
        {"entities only, a point on (0, 0)", entities(line(0, 0, 10, 10) + line(10, 10, 20, -5)), -0.1f, -5.1f,
         20.2f, 15.2f, startScale},
        {"entities only, a point on x 0", entities(line(0, 5, 10, 10) + line(10, 10, 3, 7)), -0.1f, 0, 10.2f, 10.1f,
         startScale},
        {"all zero, as LibreCAD writes them", header(0, 0, 0, 0) + tables() + entities(line(1.75, 2.4, 1.75, 5)),
         -0.1f, -0.1f, 1.95f, 5.2f, startScale},
        {"inverted, a part of a few millimetres", header(1e20, 1e20, -1e20, -1e20) + tables() + entities(part),
         -104.1f, -100.1f, 208.2f, 104.2f, 0.8f * 480 / 2600},
        {"stale, the figures reaching past them", header(0, 0, 10, 10) + tables() + entities(line(0, 0, 50, 20)),
         -0.1f, -0.1f, 50.2f, 20.2f, 0.8f * 480 / 10},
        {"far beyond the figures", header(0, 0, 1e20, 1e20) + entities(line(10, 10, 60, 40)), 0, 0, 60.1f, 40.1f,
         startScale},
    };
    for (const Case& c : cases) {
        restart();
        cad::resetDxfImportState();
        const auto f = import(c.text);
        EXPECT_TRUE(near(cad::dxfOriginX, c.originX)) << c.what << ": " << cad::dxfOriginX;
        EXPECT_TRUE(near(cad::dxfOriginY, c.originY)) << c.what << ": " << cad::dxfOriginY;
        EXPECT_TRUE(near(f.width, c.width)) << c.what << ": " << f.width;
        EXPECT_TRUE(near(f.height, c.height)) << c.what << ": " << f.height;
        EXPECT_TRUE(near(cad::dxfPreviewScale, c.scale)) << c.what << ": " << cad::dxfPreviewScale;
        EXPECT_EQ(closingMessage().find(startup::languageText(725)) != std::string::npos, true) << c.what;
        for (const auto& fig : figures(f))
            for (size_t k = 1; k < fig.size(); ++k) {
                EXPECT_GT(fig[k].x, 0.0f) << c.what;
                EXPECT_GT(fig[k].y, 0.0f) << c.what;
            }
    }
    // The part's line from DXF (-104, -70) to (104, -70) and its arc, less the origin.
    restart();
    const auto figs = figures(import(dxflibHeader + tables() + entities(part)));
    ASSERT_EQ(figs.size(), 2u);
    EXPECT_TRUE(near(figs[0][1].x, 0.1)) << figs[0][1].x;
    EXPECT_TRUE(near(figs[0][1].y, 30.1)) << figs[0][1].y;
    EXPECT_TRUE(near(figs[0][2].x, 208.1)) << figs[0][2].x;
    EXPECT_TRUE(near(figs[1][2].x, 0.1)) << "the arc's leftmost point " << figs[1][2].x;
}

// The leading-number rule that reads group codes and values.
TEST(DxfLeadingNumber, ReadsTheNumberTheLineBeginsWith) {
    const struct {
        const char* line;
        double value;
    } cases[] = {
        {" 10", 10},       {"\t-12.5E2xyz", -1250}, {"1D3", 1000},   {".5", 0.5},     {"3.", 3},
        {"abc", 0},        {"", 0},                 {"-", 0},        {"1e", 1},       {"&H1F", 31},
        {"  &hff", 255},   {"&O17", 15},            {"&o778", 63},   {"&H", 0},       {"&Hg", 0},
        {"&X10", 0},       {"&HA0000000", 2684354560.0}, {"1 2", 12}, {" - 1 . 5\tE 2 ", -150},
        {"& H 1F", 31},    {"1 x 2", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cad::dxfLeadingNumber(c.line), c.value) << c.line;
    EXPECT_EQ(cad::dxfGroupCode("&H0A"), 10);
}

// Each entity's figure, in DXF units less the origin (no TABLES section: (0, 0), or below it where
// a figure reaches to 0).
TEST_F(DxfImport, EntitiesBecomeFigures) {
    using Points = std::vector<std::pair<double, double>>;
    struct Case {
        const char* what;
        std::string body;
        float type; // 0: no figure
        Points points;
        int beeps;
    };
    const std::vector<Group> arc350 = {{0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, "350"}, {51, "10"}};
    const Case cases[] = {
        {"LINE", line(1, 2, 3, 4), -2, {{1, 2}, {3, 4}}, 0},
        {"ARC across 0 degrees", groups(arc350), -3, {{9.848, -1.736}, {10, 0}, {9.848, 1.736}}, 0},
        {"ARC all but a hair round", groups({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, "270"}, {51, "269.99999427"}}),
         -3, {{0, -10}, {0, 10}, {0, -10}}, 0},
        {"ARC of no length", groups({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, "0"}, {51, "0"}}), -3,
         {{10, 0}, {10, 0}, {10, 0}}, 0},
        {"CIRCLE", groups({{0, "CIRCLE"}, {8, "0"}, {10, "10"}, {20, "10"}, {40, "5"}}), -3, {{5, 10}, {15, 10}, {5, 10}}, 0},
        {"TEXT", groups({{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "10"}, {1, "abc"}, {7, "Arial"}}), -2,
         {{0, 0}, {21, 0}, {21, 10}, {0, 10}, {0, 0}, {21, 10}, {0, 10}, {21, 0}}, 1},
        {"LINE without its end", groups({{0, "LINE"}, {8, "0"}, {10, "7"}, {20, "8"}}), -2, {{7, 8}, {0, 0}}, 0},
        {"LINE whose first group is x", groups({{0, "LINE"}, {10, "7"}, {20, "8"}, {11, "9"}, {21, "8"}}), -2,
         {{7, 8}, {9, 8}}, 0},
        {"POINT without a size", groups({{0, "POINT"}, {8, "0"}, {10, "7"}, {20, "8"}}), 0, {}, 0},
        {"LINE without y", groups({{0, "LINE"}, {8, "0"}, {10, "7"}, {11, "9"}, {21, "8"}}), 0, {}, 1},
        {"POINT without x", groups({{0, "POINT"}, {8, "0"}, {20, "8"}}), 0, {}, 1},
        {"ARC without a radius", groups({{0, "ARC"}, {10, "0"}, {20, "0"}, {50, "0"}, {51, "90"}}), 0, {}, 1},
        {"CIRCLE of radius 1e39", groups({{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1e39"}}), 0, {}, 1},
        {"TEXT without a height", groups({{0, "TEXT"}, {10, "0"}, {20, "0"}, {1, "abc"}}), 0, {}, 2},
        {"LINE at 1e39", line(1e39, 0, 1, 1), 0, {}, 1},
        {"LINE of 400 digits", groups({{0, "LINE"}, {10, std::string(400, '9')}, {20, "0"}}), 0, {}, 1},
        // Extrusion (0, 0, -1): the entity's own x axis runs against the drawing's.
        {"ARC mirrored", groups({{0, "ARC"}, {10, "20"}, {20, "0"}, {40, "10"}, {50, "0"}, {51, "90"}, {230, "-1"}}), -3,
         {{-30, 0}, {-27.0710678, 7.0710678}, {-20, 10}}, 0},
        {"CIRCLE mirrored", groups({{0, "CIRCLE"}, {10, "10"}, {20, "10"}, {40, "5"}, {210, "0"}, {220, "0"}, {230, "-1"}}),
         -3, {{-15, 10}, {-5, 10}, {-15, 10}}, 0},
        {"TEXT mirrored", groups({{0, "TEXT"}, {10, "30"}, {20, "0"}, {40, "10"}, {1, "abc"}, {230, "-1"}}), -2,
         {{-30, 0}, {-51, 0}, {-51, 10}, {-30, 10}, {-30, 0}, {-51, 10}, {-30, 10}, {-51, 0}}, 1},
        {"ARC in another plane", groups({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, "0"}, {51, "90"}, {210, "1"},
                                         {230, "0"}}),
         0, {}, 0},
        {"LINE in hexadecimal and octal", groups({{0, "LINE"}, {10, "&H10"}, {20, "&O10"}, {11, "&h1F"}, {21, "8"}}), -2,
         {{16, 8}, {31, 8}}, 0},
    };
    for (const Case& c : cases) {
        restart();
        cad::resetDxfImportState();
        const auto figs = figures(import(entities(c.body)));
        EXPECT_EQ(platform::beepCount, c.beeps) << c.what;
        if (c.type == 0) {
            EXPECT_TRUE(figs.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(figs.size(), 1u) << c.what;
        ASSERT_EQ(figs[0].size(), c.points.size() + 1) << c.what;
        EXPECT_EQ(figs[0][0].x, c.type) << c.what;
        for (size_t k = 0; k < c.points.size(); ++k) {
            const double x = figs[0][k + 1].x + cad::dxfOriginX, y = figs[0][k + 1].y + cad::dxfOriginY;
            EXPECT_TRUE(near(x, c.points[k].first)) << c.what << " point " << k << ": " << x;
            EXPECT_TRUE(near(y, c.points[k].second)) << c.what << " point " << k << ": " << y;
        }
    }
}

// The text and its font go to the Info window, cleaned; only the first TEXT beeps.
TEST_F(DxfImport, TextsAreShownInTheInfoWindowAndOnlyTheFirstBeeps) {
    const std::string text = "sign\x01\x7fname" + std::string(300, 'x');
    const std::string body =
        groups({{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "first"}}) +
        groups({{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, text}, {7, "Sans\tSerif"}});
    const auto figs = figures(import(entities(body)));
    EXPECT_EQ(figs.size(), 2u);
    EXPECT_EQ(platform::beepCount, 1);
    const std::string shown = "signname" + std::string(192, 'x');
    EXPECT_NE(startup::infoText.find("!! text in file:\r\n" + shown + "\r\n  font= SansSerif"), std::string::npos)
        << startup::infoText;
    // The second text's box is 0.7 x 310 characters wide: the length is that of the file's text.
    EXPECT_TRUE(near(figs[1][2].x, 0.7 * static_cast<double>(text.size())));
}

// The Info window is titled for the DXF import only while it runs: the imports after it (EPS,
// HPGL, DesignCAD) show their progress under the title it had before.
TEST_F(DxfImport, TheInfoWindowGetsItsTitleBackAtTheEnd) {
    startup::infoCaption = "Info";
    import(entities(line(1, 1, 2, 2)));
    EXPECT_EQ(startup::infoCaption, "Info");
}

// Unknown entities and DIMENSION are read to their next group 0: a value "LINE" inside one is no
// LINE. Each unknown type is named once.
TEST_F(DxfImport, UnknownEntitiesAreSkippedWholeAndNamedOnce) {
    const std::string body = groups({{0, "DIMENSION"}, {8, "0"}, {1, "LINE"}, {10, "1"}, {20, "1"}}) +
                             groups({{0, "SPLINE"}, {8, "LINE"}, {10, "5"}}) + groups({{0, "SPLINE"}, {8, "0"}}) +
                             groups({{0, "HATCH"}, {2, "SOLID"}}) + line(1, 1, 2, 2);
    const auto figs = figures(import(entities(body)));
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(figs[0][1].x, 1.0f);
    EXPECT_EQ(platform::beepCount, 2); // SPLINE and HATCH
    EXPECT_EQ(startup::infoText, "unknown command: HATCH");
}

// Every tenth entity puts its count in the command label.
TEST_F(DxfImport, ProgressEveryTenEntities) {
    std::string body;
    for (int k = 0; k < 25; ++k)
        body += line(k, 0, k, 1);
    import(entities(body));
    std::vector<std::string> counts;
    for (const std::string& t : commands::commandTexts)
        if (t.size() == 3 && t[0] == ' ') counts.push_back(t);
    EXPECT_EQ(counts, (std::vector<std::string>{" 10", " 20"}));
}

// Line ends of any kind give the same file.
TEST_F(DxfImport, LfCrLfAndCrGiveTheSameFile) {
    const std::string text = header(0, 0, 100, 50) + tables() +
                             entities(line(1, 2, 3, 4) + groups({{0, "CIRCLE"}, {10, "10"}, {20, "10"}, {40, "5"}}));
    std::string crlf, cr;
    for (char c : text) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    std::vector<std::string> files;
    for (const std::string& t : {text, crlf, cr}) {
        restart();
        import(t);
        files.push_back(qmtest::readBytes(dir + "/" + cad::dxfTempFileName));
    }
    EXPECT_EQ(files[0].size(), 168u + 8 * 7);
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[2], files[0]);
}

// The preview: drawing point (x, y) at column round(x * scale) + 8, row canvasHeight - 20 -
// round(y * scale). What lies beyond the canvas is clipped.
TEST_F(DxfImport, ThePreviewSketchesEachEntityOnTheCanvas) {
    // Extents 0..100 with TABLES: scale 0.8 x 640 / 100 = 5.12, origin (-0.1, -0.1).
    import(header(0, 0, 100, 50) + tables() + entities(line(0, 10, 50, 10) + line(-1e6, 30, 1e6, 30)));
    const platform::Canvas& c = platform::tekening;
    const int32_t black = 0;
    const int row10 = 480 - 20 - static_cast<int>(std::nearbyint(10 * 5.12)); // y 10.1 rounds to 10
    EXPECT_EQ(c.getPixel(8, row10), black);
    EXPECT_EQ(c.getPixel(8 + static_cast<int>(std::nearbyint(50 * 5.12)) - 1, row10), black); // the end pixel is left
    EXPECT_EQ(c.getPixel(8 + 128, row10), black);
    EXPECT_NE(c.getPixel(8 + 128, row10 - 2), black);
    // The long line crosses the whole canvas; no error stopped the import.
    const int row30 = 480 - 20 - static_cast<int>(std::nearbyint(30 * 5.12));
    EXPECT_EQ(c.getPixel(1, row30), black);
    EXPECT_EQ(c.getPixel(638, row30), black);
    EXPECT_NE(closingMessage().find(startup::languageText(725)), std::string::npos);
    EXPECT_EQ(figures(qmtest::readDrawingFileAt(dir + "/" + cad::dxfTempFileName)).size(), 2u);
}

// An error: its box, then the whole figures read before it.
TEST_F(DxfImport, AnErrorKeepsTheWholeFiguresWrittenBeforeIt) {
    struct Case {
        const char* what;
        std::string text;
        int error;
    };
    const Case cases[] = {
        {"a group code beyond 16 bits", section("ENTITIES", line(1, 1, 2, 2) + line(3, 3, 4, 4) +
                                                              groups({{0, "LINE"}, {99999, "1"}})),
         6},
        {"a line over 64 KiB", section("ENTITIES", line(1, 1, 2, 2) + line(3, 3, 4, 4) +
                                                      groups({{0, "TEXT"}, {1, std::string(70000, 'a')}})),
         6},
    };
    for (const Case& c : cases) {
        restart();
        const auto figs = figures(import(c.text));
        EXPECT_EQ(figs.size(), 2u) << c.what;
        ASSERT_EQ(platform::shownMessages.size(), 2u) << c.what;
        EXPECT_EQ(platform::shownMessages[0].text.rfind("error in dxfimport " + std::to_string(c.error) + "  ", 0), 0u)
            << c.what << ": " << platform::shownMessages[0].text;
        EXPECT_EQ(closingMessage(), startup::languageText(180) + " in.dxf" + startup::languageText(859)) << c.what;
        EXPECT_TRUE(cad::dxfTempFileWritten) << c.what;
    }
}

// The closing message counts what the import left out, by kind in the order first met: entity
// kinds it does not read, block references, entities it cannot read, those drawn in another
// plane than the drawing's, and lines whose ends coincide and arcs and circles of radius 0
// (which draw nothing).
TEST_F(DxfImport, TheClosingMessageCountsWhatWasLeftOut) {
    const std::string lwpolyline = groups({{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}});
    const std::string body =
        lwpolyline + groups({{0, "SPLINE"}, {8, "0"}}) + lwpolyline +
        groups({{0, "INSERT"}, {8, "0"}, {2, "LOGO"}, {10, "5"}, {20, "5"}}) + groups({{0, "POINT"}, {10, "1"}, {20, "1"}}) +
        groups({{0, "DIMENSION"}, {8, "0"}, {10, "1"}}) + groups({{0, "LINE"}, {8, "0"}, {10, "7"}, {11, "9"}, {21, "8"}}) +
        groups({{0, "ARC"}, {10, "abc"}, {20, "0"}, {40, "5"}, {50, "0"}, {51, "90"}}) +
        groups({{0, "CIRCLE"}, {10, "5"}, {20, "5"}, {40, "2"}, {210, "0"}, {220, "1"}, {230, "0"}}) +
        line(1, 1, 2, 2) + lwpolyline + line(4, 4, 4, 4) +
        groups({{0, "ARC"}, {10, "5"}, {20, "5"}, {40, "0"}, {50, "0"}, {51, "0"}}) +
        groups({{0, "CIRCLE"}, {10, "5"}, {20, "5"}, {40, "0"}}) + groups({{0, "ARC"}, {10, "5"}, {20, "5"}, {40, "0"}, {50, "10"}, {51, "90"}});
    const auto figs = figures(import(entities(body)));
    EXPECT_EQ(figs.size(), 1u);
    EXPECT_EQ(closingMessage(), "Reading file in.dxf finished\r\n"
                                "was imported without:\r\n"
                                "  3 LWPOLYLINE entities\r\n"
                                "  1 SPLINE entities\r\n"
                                "  1 block references (not expanded)\r\n"
                                "  1 POINT entities\r\n"
                                "  1 DIMENSION entities\r\n"
                                "  1 damaged LINE entities\r\n"
                                "  1 damaged ARC entities\r\n"
                                "  1 CIRCLE entities in another plane\r\n"
                                "  1 LINE entities of no length\r\n"
                                "  2 ARC entities of radius 0\r\n"
                                "  1 CIRCLE entities of radius 0\r\n");

    // A file that names many kinds, as one whose pairs are out of step does, lists the first
    // twenty and counts the rest together.
    restart();
    std::string many;
    for (int k = 0; k < 30; ++k)
        many += groups({{0, "KIND" + std::to_string(k)}, {8, "0"}});
    import(entities(many + many));
    const std::string closing = closingMessage();
    EXPECT_NE(closing.find("  2 KIND19 entities\r\n  20 entities of other kinds\r\n"), std::string::npos) << closing;
    EXPECT_EQ(closing.find("KIND20"), std::string::npos) << closing;
}

// A file cut off before its EOF line says so in its closing message, with the whole figures read
// before the cut; a cut inside an entity stops the import without an error box of its own.
TEST_F(DxfImport, AFileCutOffBeforeItsEofSaysItEndedEarly) {
    const std::string three = section("ENTITIES", line(1, 1, 2, 2) + line(3, 3, 4, 4) + line(5, 5, 6, 6));
    const std::string early = "\r\nThe file ended early, before its EOF line.";
    struct Case {
        const char* what;
        std::string text;
        size_t figures;
        std::string closing;
    };
    const Case cases[] = {
        {"whole", three + groups({{0, "EOF"}}), 3, " finished"},
        {"cut inside an entity", three.substr(0, three.size() - 20), 2, " stopped" + early},
        {"cut before an entity's name", three.substr(0, three.rfind("LINE")), 2, " finished" + early},
        {"ended after its section", three, 3, " finished" + early},
    };
    for (const Case& c : cases) {
        restart();
        const auto figs = figures(import(c.text));
        EXPECT_EQ(figs.size(), c.figures) << c.what;
        EXPECT_EQ(platform::shownMessages.size(), 1u) << c.what;
        EXPECT_EQ(closingMessage(), "Reading file in.dxf" + c.closing) << c.what;
    }
}

// The rows stop short of the capacity less 600, with one warning; only whole figures stay.
TEST_F(DxfImport, TheRowCapacityStopsTheImportWithOneWarning) {
    std::string body40, body45;
    for (int k = 0; k < 45000; ++k) {
        const std::string l = line(k % 300, k / 300, k % 300 + 1, k / 300);
        if (k < 40000) body40 += l;
        body45 += l;
    }
    auto f = import(entities(body40));
    EXPECT_EQ(figures(f).size(), 40000u);
    EXPECT_TRUE(startup::pointLimitWarnings.empty());
    EXPECT_NE(closingMessage().find(startup::languageText(725)), std::string::npos);

    restart();
    f = import(entities(body45));
    const size_t kept = figures(f).size();
    const auto limit = static_cast<size_t>(store::MAXPUNT - 600);
    EXPECT_LE(7 + 3 * kept, limit);
    EXPECT_GT(7 + 3 * (kept + 1), limit);
    ASSERT_EQ(startup::pointLimitWarnings.size(), 1u);
    EXPECT_EQ(startup::pointLimitWarnings[0].kind, 1);
    EXPECT_EQ(startup::pointLimitWarnings[0].context, 11);
    EXPECT_EQ(closingMessage(), startup::languageText(180) + " in.dxf" + startup::languageText(859));
}

// An empty file, and a file without sections, leave no temporary file to load.
TEST_F(DxfImport, AnEmptyFileWritesNoTemporaryFile) {
    writeFile(cad::dxfTempFileName, std::string(400, '\0')); // stale
    writeFile("empty.dxf", "");
    cad::importDxf("empty.dxf");
    EXPECT_FALSE(cad::dxfTempFileWritten);
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + cad::dxfTempFileName));
    EXPECT_EQ(closingMessage(), startup::languageText(180) + " empty.dxf " + startup::languageText(725));

    const auto f = import("just some text\nand more\n");
    EXPECT_EQ(f.fileSize, 168u);
}

} // namespace
