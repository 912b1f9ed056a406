// The DXF export: its header and entities line by line, arcs and their angles, what is left
// out, the reports, and every file the tests write read back by an outside DXF reader.
#include "files/dxfwriter.h"

#include "shared/messages.h"
#include "shared/drawingname.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "render/arcgeometry.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include "files/cadexporthelpers.h"
#include "files/cadexportshapes.h"
#include "support/timelimit.h"

#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

using files::DrawingWriteResult;
using qmtest::crlfLines;
using qmtest::layFrame;
using qmtest::plottedRuns;
using qmtest::python;
using qmtest::putRows;
using store::Row;

// ---- What an outside reader finds in the file

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string pair(double x, double y) {
    return "[" + number(x) + ", " + number(y) + "]";
}

// The program's degrees of the direction (dx, dy): the principal arc tangent times the factor
// its files were always written with, half a turn added on the left, 90 or 270 straight up or
// down.
double programDegrees(double dx, double dy) {
    if (dx == 0.0) return dy < 0.0 ? 270.0 : 90.0;
    const double a = std::atan(dy / dx) * 57.2958;
    return dx > 0.0 ? a : a + 180.0;
}

// The ARC an arc segment should become, counter-clockwise in millimetres: the circle through
// start, middle and end about the centre the program draws it around; a whole circle (end on
// start) a CIRCLE.
std::string expectedArc(const Row& start, const Row& middle, const Row& end, float z) {
    store::segmentBuf[0] = start;
    store::segmentBuf[1] = middle;
    store::segmentBuf[2] = end;
    store::curCount = 2;
    render::arcThroughThreePoints();
    const float cx = z * render::arcCentreVarX, cy = z * render::arcCentreVarY;
    if (start.x == end.x && start.y == end.y)
        return R"({"type": "CIRCLE", "center": )" + pair(cx, cy) + R"(, "radius": )" +
               number(std::hypot(static_cast<double>(z * start.x) - cx, static_cast<double>(z * start.y) - cy)) + "}";
    const double turn = (static_cast<double>(middle.x) - start.x) * (static_cast<double>(end.y) - middle.y) -
                        (static_cast<double>(middle.y) - start.y) * (static_cast<double>(end.x) - middle.x);
    const Row& a = turn < 0.0 ? end : start;
    const Row& b = turn < 0.0 ? start : end;
    const double ax = static_cast<double>(z * a.x) - cx, ay = static_cast<double>(z * a.y) - cy;
    const double bx = static_cast<double>(z * b.x) - cx, by = static_cast<double>(z * b.y) - cy;
    return R"({"type": "ARC", "center": )" + pair(cx, cy) + R"(, "radius": )" + number(std::hypot(ax, ay)) +
           R"(, "start_angle": )" + number(programDegrees(ax, ay)) + R"(, "end_angle": )" +
           number(programDegrees(bx, by)) + "}";
}

// What the file should hold, from the drawing's rows as the export left them.
std::string expectedDxf() {
    const float z = store::unitCm * 10.0f;
    std::string entities;
    auto add = [&](const std::string& e) { entities += (entities.empty() ? "" : ",\n  ") + e; };
    const auto& rows = store::drawingRows;
    for (int32_t r = 1; r < store::MAXPOINTER;) {
        const Row m = rows[static_cast<size_t>(r)];
        if (!store::isMarker(m)) {
            ++r;
            continue;
        }
        const int n = static_cast<int>(m.y);
        const Row* p = &rows[static_cast<size_t>(r + 1)];
        if (m.x == -2.0f) {
            for (int i = 0; i + 1 < n; ++i)
                add(R"({"type": "LINE", "start": )" + pair(z * p[i].x, z * p[i].y) + R"(, "end": )" +
                    pair(z * p[i + 1].x, z * p[i + 1].y) + "}");
        } else if (m.x == -3.0f && n == 3) {
            add(expectedArc(p[0], p[1], p[2], z));
        } else if (m.x == -1.0f || m.x == -4.0f || (m.x == -3.0f && (n == 4 || n == 5))) {
            // Curves an ARC cannot show: LINEs along the path the plotter cuts.
            for (const std::vector<Row>& run : plottedRuns(static_cast<int16_t>(m.x), p, n))
                for (size_t i = 0; i + 1 < run.size(); ++i)
                    add(R"({"type": "LINE", "start": )" + pair(z * run[i].x, z * run[i].y) + R"(, "end": )" +
                        pair(z * run[i + 1].x, z * run[i + 1].y) + "}");
        }
        r += n + 1;
    }
    return R"({"layer": " 125", "extmin": [0.1, 0.1], "extmax": )" +
           pair(z * store::workAreaLength, store::workAreaWidth * z) + ",\n \"entities\": [\n  " + entities + "]}\n";
}

// Reads the file with ezdxf (reading, auditing, recovering) and compares what it finds with
// the drawing; a complaint fails the test with the reader's words.
void expectReadBack(const std::string& path) {
    SCOPED_TRACE("ezdxf reading " + path);
    const std::string expectation = path + ".json";
    std::ofstream(expectation) << expectedDxf();
    QProcess check;
    check.start(python(), {QString(QM_SOURCE_ROOT) + "/tests/files/dxfcheck.py", QString::fromStdString(path),
                           QString::fromStdString(expectation)});
    ASSERT_TRUE(check.waitForFinished(qmtest::outsideProgramLimitMs)) << "python3 did not run: " << check.errorString().toStdString();
    const std::string said = (check.readAllStandardOutput() + check.readAllStandardError()).toStdString();
    EXPECT_EQ(check.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(check.exitCode(), 0) << said;
}

// ---- The file

class DxfWriter : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        startup::languageTexts[672] = "File written ";
    }
};

std::vector<std::string> lineEntity(const std::string& x1, const std::string& y1, const std::string& x2,
                                    const std::string& y2) {
    return {"LINE", "   8", " 125", "   10", x1, "   20", y1, "   11", x2, "   21", y2, "   0"};
}

TEST_F(DxfWriter, TheOutlineAndOneRectangleGiveTheHeaderEightLinesAndTheEnd) {
    layFrame();
    ASSERT_EQ(files::writeDxf("plate.dxf"), DrawingWriteResult::written);

    std::vector<std::string> want = {"   0",    "SECTION", "   2",    "HEADER", "   9",     "$EXTMIN",
                                     "  10",    "  0.1",   "  20",    "  0.1",  "   9",     "$EXTMAX",
                                     "  10",    " 103.9",  "  20",    " 53.9",  "   0",     "ENDSEC",
                                     "   0",    "SECTION", "   2",    "ENTITIES", "   0"};
    for (const auto& e : {lineEntity(" .1", " .1", " 104", " .1"), lineEntity(" 104", " .1", " 104", " 54"),
                          lineEntity(" 104", " 54", " .1", " 54"), lineEntity(" .1", " 54", " .1", " .1"),
                          lineEntity(" 2", " 2", " 102", " 2"), lineEntity(" 102", " 2", " 102", " 52"),
                          lineEntity(" 102", " 52", " 2", " 52"), lineEntity(" 2", " 52", " 2", " 2")})
        want.insert(want.end(), e.begin(), e.end());
    want.insert(want.end(), {"ENDSEC", "   0", "EOF"});
    EXPECT_EQ(crlfLines("plate.dxf"), want);
    expectReadBack("plate.dxf");

    // The view is left at a pixel per millimetre, with nothing current.
    EXPECT_EQ(render::zoom, 1.0f);
    EXPECT_EQ(render::viewMode, 10);
    EXPECT_EQ(store::curType, 27);
}

TEST_F(DxfWriter, CoordinatesAreMillimetres) {
    const struct {
        float unitCm;
        float millimetresPerUnit;
    } cases[] = {{0.1f, 1.0f}, {0.254f, 2.54f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unitCm);
        qmtest::resetAllModules();
        startup::languageTexts.assign(881, std::string());
        layFrame();
        putRows(13, {{-2, 3}, {12.5f, 7.25f}, {33.3f, 40}, {90, 48.5f}});
        store::unitCm = c.unitCm;
        ASSERT_EQ(files::writeDxf("units.dxf"), DrawingWriteResult::written);

        const std::vector<std::string> lines = crlfLines("units.dxf");
        ASSERT_GT(lines.size(), 23u + 8 * 12);
        // The fifth and sixth entities are the new polyline's two lines.
        for (int k = 0; k < 2; ++k) {
            const size_t at = 23 + 12 * (8 + k);
            ASSERT_EQ(lines[at], "LINE");
            const Row a = store::drawingRows[static_cast<size_t>(14 + k)];
            const Row b = store::drawingRows[static_cast<size_t>(15 + k)];
            EXPECT_EQ(lines[at + 4], vb::strSingle(c.millimetresPerUnit * a.x));
            EXPECT_EQ(lines[at + 6], vb::strSingle(c.millimetresPerUnit * a.y));
            EXPECT_EQ(lines[at + 8], vb::strSingle(c.millimetresPerUnit * b.x));
            EXPECT_EQ(lines[at + 10], vb::strSingle(c.millimetresPerUnit * b.y));
            if (c.unitCm == 0.1f) {
                EXPECT_EQ(lines[at + 4], vb::strSingle(a.x)); // a unit is a millimetre
            }
        }
        EXPECT_EQ(lines[13], vb::strSingle(c.millimetresPerUnit * store::workAreaLength));
        EXPECT_EQ(lines[15], vb::strSingle(store::workAreaWidth * c.millimetresPerUnit));
        expectReadBack("units.dxf");
    }
}

TEST_F(DxfWriter, EveryCurveReachesTheFileAsAnArcOrAlongThePathThePlotterCuts) {
    int32_t r = layFrame();
    text::textLines[1].text = "Sign";
    auto put = [&](std::initializer_list<Row> rows) { r = qmtest::lay(r, rows); };
    put({{-1, 4}, {10, 10}, {20, 15}, {30, 10}, {40, 15}});                      // smooth curve
    put({{-3, 3}, {30, 20}, {40, 30}, {50, 20}});                                // arc, counter-clockwise
    put({{-20, 5}, {60, 30}, {80, 30}, {80, 40}, {60, 40}, {1, 1}});             // text block
    put({{-3, 3}, {50, 40}, {60, 30}, {70, 40}});                                // arc, clockwise
    put({{-4, 5}, {10, 40}, {15, 45}, {20, 40}, {25, 45}, {30, 40}});             // multi-arc
    put({{-3, 4}, {60, 10}, {65, 18}, {75, 20}, {80, 10}});                      // four-point arc
    put({{-3, 2}, {5, 5}, {9, 9}});                                              // arc of 2 points
    put({{-3, 5}, {85, 20}, {87, 30}, {92, 33}, {97, 30}, {99, 20}});            // Bezier
    put({{-3, 6}, {5, 30}, {6, 31}, {7, 33}, {8, 34}, {9, 30}, {10, 29}});        // arc of 6 points
    put({{-3, 3}, {40, 5}, {45, 10}, {40, 15}});                                 // straight below and above
    store::recountUsedRows();
    ASSERT_EQ(files::writeDxf("mixed.dxf"), DrawingWriteResult::written);

    // The three-point arcs are ARCs; the smooth curve, the multi-arc, the four-point arc and the
    // Bezier are runs of LINEs; arcs of 2 and 6 points and the text write nothing.
    const std::vector<std::string> lines = crlfLines("mixed.dxf");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ARC"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CIRCLE"), 0);
    EXPECT_GT(std::count(lines.begin(), lines.end(), "LINE"), 8 + 4 * 10);
    expectReadBack("mixed.dxf");
}

TEST_F(DxfWriter, TheTimeTakenEndsTheExportAndAnUnnamedDrawingIsNamed) {
    layFrame();
    files::drawingFileName.clear();
    ASSERT_EQ(files::writeDxf(dir + "/named.dxf"), DrawingWriteResult::written);

    expectReadBack(dir + "/named.dxf");
    EXPECT_EQ(files::drawingFileName, "untiteld.dxf");
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    const startup::UserMessageCall& note = startup::userMessageCalls[0];
    EXPECT_EQ(note.mode, 1);
    EXPECT_EQ(note.caption, "Quillomark");
    EXPECT_EQ(note.escAllowed, 1);
    EXPECT_EQ(note.text.substr(0, 17), "File written \r\n\r\n");
    EXPECT_EQ(note.text.substr(note.text.size() - 5), " sec.");
    EXPECT_EQ(std::count(commands::commandTexts.begin(), commands::commandTexts.end(), "File written "), 1);
}

// ---- Arcs

// The lines writeDxfEntity writes for a segment of code -3 with these points, in millimetres
// (zoom 1).
std::vector<std::string> arcEntity(const std::vector<Row>& points) {
    render::zoom = 1.0f;
    store::curType = -3;
    store::curCount = static_cast<int16_t>(points.size() - 1);
    for (size_t i = 0; i < points.size(); ++i) store::segmentBuf[static_cast<int>(i)] = points[i];
    std::string out;
    files::writeDxfEntity(out);
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = out.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(out.substr(at, end - at));
    return lines;
}

TEST_F(DxfWriter, ArcsRunCounterClockwiseFromTheirStartAngle) {
    const struct {
        const char* what;
        std::vector<Row> points;
        double cx, cy, radius, start, end;
        const char* startText; // the angle's exact text where it matters, else ""
        const char* endText;
    } cases[] = {
        {"counter-clockwise half", {{10, 0}, {0, 10}, {-10, 0}}, 0, 0, 10, 0, 180, "", ""},
        {"clockwise half: start and end exchanged", {{10, 0}, {0, -10}, {-10, 0}}, 0, 0, 10, 180, 0, "", ""},
        {"start to the lower right", {{10, -10}, {14, 2}, {-10, 10}}, 0, 0, std::sqrt(200.0), -45.0000160903875,
         134.999983909612, "-45.0000160903875", " 134.999983909612"},
        {"start straight below the centre, end straight above", {{100, 90}, {110, 100}, {100, 110}}, 100, 100, 10,
         270, 90, " 270", " 90"},
        {"the same drawn clockwise", {{100, 110}, {110, 100}, {100, 90}}, 100, 100, 10, 270, 90, " 270", " 90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = arcEntity(c.points);
        ASSERT_EQ(lines.size(), 14u);
        const std::vector<std::string> codes = {lines[0], lines[1], lines[2], lines[3], lines[5],
                                                lines[7], lines[9], lines[11], lines[13]};
        EXPECT_EQ(codes, (std::vector<std::string>{"ARC", "   8", " 125", "   10", "   20", "   40", "   50", "   51",
                                                   "   0"}));
        EXPECT_NEAR(vb::val(lines[4]), c.cx, 1e-4);
        EXPECT_NEAR(vb::val(lines[6]), c.cy, 1e-4);
        EXPECT_NEAR(vb::val(lines[8]), c.radius, 1e-4);
        EXPECT_NEAR(vb::val(lines[10]), c.start, 1e-9);
        EXPECT_NEAR(vb::val(lines[12]), c.end, 1e-9);
        if (*c.startText) {
            EXPECT_EQ(lines[10], c.startText);
        }
        if (*c.endText) {
            EXPECT_EQ(lines[12], c.endText);
        }
    }
}

TEST_F(DxfWriter, BlocksAndArcsOfOtherPointCountsWriteNothing) {
    const struct {
        int16_t type;
        int points;
    } cases[] = {{-20, 5}, {-30, 4}, {-3, 1}, {-3, 2}, {-3, 6}, {-3, 301}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " with " << c.points << " points");
        store::curType = c.type;
        store::curCount = static_cast<int16_t>(c.points - 1);
        for (int i = 0; i < c.points; ++i) store::segmentBuf[i] = Row{10.0f + i, 20.0f + (i % 3)};
        std::string out;
        files::writeDxfEntity(out);
        EXPECT_EQ(out, "");
    }
}

// ---- Shapes

// A drawing of every kind of segment and of every shape tool's figure, exported, read back by
// ezdxf, flattened and laid over the path the program traces for the same figures: no point
// of either further than 0.1 mm from the other outline.
TEST_F(DxfWriter, EverySegmentKindLeavesAsTheShapeThePlotterCuts) {
    qmtest::layEverySegmentKind();

    ASSERT_EQ(files::writeDxf("shapes.dxf"), DrawingWriteResult::written);
    expectReadBack("shapes.dxf");

    // What the program traces for the same figures (the plate's outline too), as the export left
    // the rows, in millimetres.
    const float z = store::unitCm * 10.0f;
    std::string runs;
    const std::vector<qmtest::StoredSegment> segments = qmtest::storedSegments();
    for (const qmtest::StoredSegment& segment : segments)
        for (const std::vector<Row>& run :
             plottedRuns(segment.type, segment.points.data(), static_cast<int>(segment.points.size()))) {
            runs += runs.empty() ? "[" : ", [";
            for (size_t i = 0; i < run.size(); ++i) runs += (i == 0 ? "" : ", ") + pair(z * run[i].x, z * run[i].y);
            runs += "]";
        }
    EXPECT_EQ(segments.size(), size_t{1 + 9 + 1 + 1 + 2 + 4}); // the plate's outline, the laid figures, the shapes
    std::ofstream("shapes.json") << R"({"runs": [)" << runs << "]}\n";
    QProcess check;
    check.start(python(), {QString(QM_SOURCE_ROOT) + "/tests/files/dxfshape.py", "shapes.dxf", "shapes.json", "0.1"});
    ASSERT_TRUE(check.waitForFinished(qmtest::outsideProgramLimitMs)) << "python3 did not run: " << check.errorString().toStdString();
    const std::string said = (check.readAllStandardOutput() + check.readAllStandardError()).toStdString();
    EXPECT_EQ(check.exitCode(), 0) << said;
}

} // namespace
