// The DesignCAD text export: golden files from the element tables, the overlay file, and a
// parser of the element structure run over a large random drawing.
#include "files/dc2writer.h"

#include "shared/messages.h"
#include "shared/drawingname.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include "files/cadexporthelpers.h"
#include "files/cadexportshapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <regex>
#include <sstream>

namespace {

using files::DrawingWriteResult;
using qmtest::crlfLines;
using qmtest::lay;
using qmtest::layFrame;
using qmtest::putRows;
using qmtest::setCanvasSize;
using store::Row;
using Lines = std::vector<std::string>;

const Lines drawingHeaderAtZoom1 = {"0 0 103.9 53.9",
                                   "41 3 0 0 0 0",
                                   " 10 8.000000 1.000000",
                                   " 1  3  1  3  0  1  1  0  0  0  3  0",
                                   "32.000000 16.000000 0.000000 1.000000 8.000000",
                                   "21 1 0 0 0 0"};
// The plate outline and the frame rectangle at zoom 1.
const Lines outlineAndFrameAtZoom1 = {" 1 5 0 0 0 2", " .1  .1", " 104  .1", " 104  54", " .1  54",  " .1  .1",
                                      " 1 5 0 0 0 2", " 2  2",   " 102  2",  " 102  52", " 2  52",   " 2  2"};

Lines joined(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class Dc2Writer : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        startup::languageTexts[672] = "File written ";
        // The plate of the frame, 103.9 by 53.9, fits this canvas at zoom 1.
        setCanvasSize(114, 100);
    }
};

TEST_F(Dc2Writer, HeaderOutlineAndPolylinesAtAFittedZoom) {
    setCanvasSize(88, 100); // 78 / 103.9 cut to hundredths: zoom 0.75
    lay(layFrame(), {{-2, 3}, {10, 2.5f}, {16, 20}, {50.5f, 12}, {-1, 3}, {5, 5}, {6, 7}, {8, 9}});
    store::recountUsedRows();
    ASSERT_EQ(files::writeDc2("zoom.dc2"), DrawingWriteResult::written);

    EXPECT_EQ(render::zoom, 0.75f);
    EXPECT_EQ(crlfLines("zoom.dc2"),
              (Lines{"0 0 77.925 40.425", "41 3 0 0 0 0", " 7.5 8.000000 1.000000",
                     " 1  3  1  3  0  1  1  0  0  0  3  0", "32.000000 16.000000 0.000000 1.000000 8.000000",
                     "21 1 0 0 0 0",
                     // the outline first: every number in the number form, " .075" without its zero
                     " 1 5 0 0 0 2", " .075  .075", " 78  .075", " 78  40.5", " .075  40.5", " .075  .075",
                     " 1 5 0 0 0 2", " 1.5  1.5", " 76.5  1.5", " 76.5  39", " 1.5  39", " 1.5  1.5",
                     // a polyline: code 1, attribute 2; (10, 2.5) at zoom 0.75
                     " 1 3 0 0 0 2", " 7.5  1.875", " 12  15", " 37.875  9",
                     // a smooth curve: code 4, attribute 3
                     " 4 3 0 0 0 3", " 3.75  3.75", " 4.5  5.25", " 6  6.75"}));
    EXPECT_FALSE(platform::fileExists("zoom.lin"));
}

TEST_F(Dc2Writer, ArcsBeziersAndMultiArcsKeepTheirKindThroughMarkerTexts) {
    lay(layFrame(), {
                        {-4, 4}, {5, 5}, {10, 9}, {15, 5}, {20, 9},                // multi-arc from (5, 5)
                        {-3, 3}, {30, 20}, {40, 30}, {50, 20},                     // arc drawn clockwise
                        {-3, 3}, {50, 40}, {60, 30}, {70, 40},                     // arc drawn counter-clockwise
                        {-3, 4}, {60, 10}, {70, 20}, {75, 17}, {80, 10},           // four-point arc
                        {-3, 5}, {85, 20}, {86, 25}, {92, 27}, {97, 25}, {99, 20}, // Bezier
                        {-3, 5}, {85, 40}, {88, 45}, {92, 47}, {88, 45}, {99, 40}, // Bezier, equal controls
                    });
    store::recountUsedRows();
    ASSERT_EQ(files::writeDc2("arcs.dc2"), DrawingWriteResult::written);

    EXPECT_EQ(crlfLines("arcs.dc2"),
              joined({drawingHeaderAtZoom1, outlineAndFrameAtZoom1,
                      {" 3 4 0 0 0 10", " 6  6", " 15  6", " 6  15", " 15  15", "!", // the multi-arc's marker
                       " 4 4 0 0 0 10", " 5  5", " 10  9", " 15  5", " 20  9",
                       // centre, then the ends in counter-clockwise order: a clockwise arc's end first
                       " 16 3 0 0 0 4", " 40  20", " 50  20", " 30  20",
                       " 16 3 0 0 0 4", " 60  40", " 50  40", " 70  40",
                       // the circle through the first, second and last points; its third point four times
                       " 16 3 0 0 0 10", " 70  10", " 80  10", " 60  10",
                       " 3 4 0 0 0 10", " 75  17", " 75  17", " 75  17", " 75  17", ".",
                       // a Bezier: the circle through start, midpoint and end, start first; the controls
                       " 16 3 0 0 0 10", " 92  20", " 85  20", " 99  20",
                       " 3 4 0 0 0 10", " 86  25", " 97  25", " 86  25", " 97  25", ".",
                       // equal controls: the first moved by a ten-thousandth of its x
                       " 16 3 0 0 0 10", " 92  40", " 85  40", " 99  40",
                       " 3 4 0 0 0 10", " 88.0088  45", " 88  45", " 88.0088  45", " 88  45", "."}}));
}

TEST_F(Dc2Writer, TheOverlayGoesBesideItWithItsStoredPoints) {
    layFrame();
    putRows(store::overlayRows, 1,
            {{-1, 3}, {10, 10}, {12, 14}, {16, 10},
             {-2, 2}, {20, 10}, {30, 10},
             {-3, 3}, {30, 20}, {40, 30}, {50, 20},
             {-3, 4}, {60, 10}, {70, 20}, {75, 17}, {80, 10},
             {-3, 5}, {85, 20}, {86, 25}, {92, 27}, {97, 25}, {99, 20},
             {-4, 3}, {5, 40}, {10, 45}, {15, 40}});
    store::recountOverlayRows();
    ASSERT_EQ(files::writeDc2(dir + "/layers.dc2"), DrawingWriteResult::written);

    EXPECT_EQ(crlfLines("layers.lin"),
              (Lines{"0 0 103.9 53.9", "21 4 0 0 0 0",
                     " 4 3 0 0 0 6", " 10  10", " 12  14", " 16  10",
                     " 1 2 0 0 0 6", " 20  10", " 30  10",
                     " 16 3 0 0 0 6", " 30  20", " 40  30", " 50  20",
                     " 16 4 0 0 0 6", " 60  10", " 70  20", " 75  17", " 80  10",
                     " 16 5 0 0 0 6", " 85  20", " 86  25", " 92  27", " 97  25", " 99  20",
                     " 5 3 0 0 0 6", " 5  40", " 10  45", " 15  40"}));
    EXPECT_EQ(crlfLines("layers.dc2"), joined({drawingHeaderAtZoom1, outlineAndFrameAtZoom1}));
}

TEST_F(Dc2Writer, WithoutAnOverlayAnOlderOverlayFileIsRemoved) {
    layFrame();
    writeFile("sign.lin", "an overlay of an earlier export");
    putRows(store::overlayRows, 1, {{-2, 2}, {20, 10}}); // a used end of 7
    store::recountOverlayRows();
    ASSERT_EQ(files::writeDc2("sign.dc2"), DrawingWriteResult::written);
    EXPECT_FALSE(platform::fileExists("sign.lin"));
    EXPECT_TRUE(platform::fileExists("sign.dc2"));
}

TEST_F(Dc2Writer, TextsAndBoxRecordsAreNotExported) {
    qmtest::layOutline();
    text::textLines[1].text = "Sign";
    lay(7, {{-30, 4}, {10, 10}, {30, 20}, {1, -1}, {1, 5}, {-20, 5}, {10, 10}, {30, 10}, {30, 20}, {10, 20}, {1, 1}});
    store::recountUsedRows();
    ASSERT_EQ(files::writeDc2("texts.dc2"), DrawingWriteResult::written);
    const Lines lines = crlfLines("texts.dc2");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[6], " 1 5 0 0 0 2");
}

TEST_F(Dc2Writer, TheTimeTakenAndThePathEndTheExportAndAnUnnamedDrawingIsNamed) {
    layFrame();
    files::drawingFileName.clear();
    // The path as the program keeps it; the messages show the file as the user finds it.
    const std::string path = "C:\\named.dc2", shown = dir + "/named.dc2";
    ASSERT_EQ(files::writeDc2(path), DrawingWriteResult::written);

    EXPECT_EQ(files::drawingFileName, "untiteld.qlo");
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    const startup::UserMessageCall& note = startup::userMessageCalls[0];
    EXPECT_EQ(note.mode, 1);
    EXPECT_EQ(note.caption, "Quillomark");
    const std::string head = "File written \r\n" + shown + "\r\n";
    EXPECT_EQ(note.text.substr(0, head.size()), head);
    EXPECT_EQ(note.text.substr(note.text.size() - 5), " sec.");
    EXPECT_EQ(std::count(commands::commandTexts.begin(), commands::commandTexts.end(), "File written " + shown), 1);
}

// ---- The element structure, read back

struct Element {
    int code = 0, points = 0, attribute = 0;
    std::string text; // a text element's text
};

// Reads the elements after the header; a head line that is not six whole numbers, a point line
// that is not two numbers in the number form, or a count that does not match the lines after
// it fails the test.
std::vector<Element> parseElements(const Lines& lines, size_t headerLines) {
    static const std::regex number("[ -](\\d+(\\.\\d+)?|\\.\\d+)(E[+-]\\d\\d+)?");
    static const std::regex point("[ -](\\d+(\\.\\d+)?|\\.\\d+)(E[+-]\\d\\d+)? [ -](\\d+(\\.\\d+)?|\\.\\d+)(E[+-]\\d\\d+)?");
    static const std::regex head("[ -]\\d+[ -]\\d+ 0 0 0[ -]\\d+");
    std::vector<Element> elements;
    for (size_t at = headerLines; at < lines.size();) {
        if (!std::regex_match(lines[at], head)) {
            ADD_FAILURE() << "line " << at + 1 << " is no head line: " << lines[at];
            break;
        }
        Element e;
        std::istringstream(lines[at]) >> e.code >> e.points;
        e.attribute = static_cast<int>(vb::val(lines[at].substr(lines[at].rfind(' '))));
        ++at;
        for (int k = 0; k < e.points; ++k, ++at) {
            if (at >= lines.size() || !std::regex_match(lines[at], point)) {
                ADD_FAILURE() << "element at line " << at - k << " announces " << e.points << " points; line " << at + 1
                              << " is " << (at < lines.size() ? lines[at] : "past the end");
                return elements;
            }
        }
        if (e.code == 3) e.text = at < lines.size() ? lines[at++] : "";
        elements.push_back(e);
    }
    return elements;
}

// A drawing of every segment kind at random, with runs of more than 83 text blocks (over 500
// rows without a segment) between them, and an overlay with 400 free rows between its segments
// that reaches past row 32,767.
struct RandomDrawing {
    std::map<std::string, int> segments; // by kind
    int overlayPolylines = 0;
};

RandomDrawing layRandomDrawing() {
    RandomDrawing made;
    std::mt19937 rng(28);
    auto coordinate = [&] { return std::uniform_real_distribution<float>(3.0f, 700.0f)(rng); };
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
    text::textLines[1].text = "Sign";
    qmtest::layOutline();
    static const struct {
        float code;
        int minPoints, maxPoints;
        const char* name;
    } kinds[] = {{-2, 2, 60, "polyline"}, {-1, 3, 40, "smooth curve"},   {-4, 3, 30, "multi-arc"},
                 {-3, 3, 3, "arc"},       {-3, 4, 4, "four-point arc"}, {-3, 5, 5, "Bezier"},
                 {-2, 301, 301, "polyline"}};
    int32_t r = store::firstFigureRow;
    while (r < 90000) {
        if (pick(0, 15) == 0) {
            for (int b = pick(84, 100); b > 0; --b) {
                const float x = coordinate(), y = coordinate();
                r = lay(r, {{-20, 5}, {x, y}, {x + 20, y}, {x + 20, y + 8}, {x, y + 8}, {1, 1}});
            }
            continue;
        }
        const auto& k = kinds[pick(0, 6)];
        const int n = pick(k.minPoints, k.maxPoints);
        store::drawingRows[static_cast<size_t>(r)] = Row{k.code, static_cast<float>(n)};
        for (int i = 1; i <= n; ++i) store::drawingRows[static_cast<size_t>(r + i)] = Row{coordinate(), coordinate()};
        r += n + 1;
        ++made.segments[k.name];
    }
    store::recountUsedRows();

    for (int32_t o = 1; o < 40000;) {
        const int n = pick(2, 20);
        store::overlayRows[static_cast<size_t>(o)] = Row{-2, static_cast<float>(n)};
        for (int i = 1; i <= n; ++i) store::overlayRows[static_cast<size_t>(o + i)] = Row{coordinate(), coordinate()};
        ++made.overlayPolylines;
        o += n + 1 + 400;
    }
    store::recountOverlayRows();
    return made;
}

TEST_F(Dc2Writer, ArcsOfOtherPointCountsArePassedOver) {
    lay(layFrame(), {{-3, 2}, {30, 40}, {35, 45}, {-3, 6}, {5, 30}, {6, 31}, {7, 33}, {8, 34}, {9, 30}, {10, 29},
                     {-2, 2}, {20, 20}, {30, 30}});
    store::recountUsedRows();
    ASSERT_EQ(files::writeDc2("odd.dc2"), DrawingWriteResult::written);
    std::vector<int> codes;
    for (const Element& e : parseElements(crlfLines("odd.dc2"), 6)) codes.push_back(e.code);
    EXPECT_EQ(codes, (std::vector<int>{1, 1, 1})); // the outline, the frame and the polyline after them
}

TEST_F(Dc2Writer, EverySegmentOfALargeDrawingComesOutWhole) {
    setCanvasSize(640, 480);
    const RandomDrawing made = layRandomDrawing();
    ASSERT_EQ(files::writeDc2("large.dc2"), DrawingWriteResult::written);

    std::map<std::string, int> found;
    for (const Element& e : parseElements(crlfLines("large.dc2"), 6)) {
        const std::string key = std::to_string(e.code) + "/" + std::to_string(e.attribute) + e.text;
        ++found[key];
    }
    const auto& s = made.segments;
    auto count = [&](const char* kind) { return s.count(kind) ? s.at(kind) : 0; };
    const int marked = count("four-point arc") + count("Bezier");
    EXPECT_EQ(found, (std::map<std::string, int>{{"1/2", count("polyline") + 1}, // the outline too
                                                 {"4/3", count("smooth curve")},
                                                 {"3/10!", count("multi-arc")},
                                                 {"4/10", count("multi-arc")},
                                                 {"16/4", count("arc")},
                                                 {"16/10", marked},
                                                 {"3/10.", marked}}));

    std::map<std::string, int> overlay;
    for (const Element& e : parseElements(crlfLines("large.lin"), 2))
        ++overlay[std::to_string(e.code) + "/" + std::to_string(e.attribute)];
    EXPECT_EQ(overlay, (std::map<std::string, int>{{"1/6", made.overlayPolylines}}));
}

} // namespace

namespace {

// ---- Shapes read back

using Runs = std::vector<std::vector<Row>>;

// The segments a DesignCAD reader rebuilds from the file, in file order: a line element is a
// polyline, a curve element a smooth curve (a multi-arc after a "!" mark), an arc element (centre,
// then the ends counter-clockwise) a three-point arc through its middle, which a "." mark
// after it makes a four-point arc (both mark points alike: the bulge point) or a Bezier (the two
// controls). Points in drawing units: the file's divided by the export's zoom.
using ReadSegment = qmtest::StoredSegment;

std::vector<ReadSegment> readDesignCad(const Lines& lines, float zoom) {
    std::vector<ReadSegment> out;
    bool multiArcNext = false;
    auto point = [&](const std::string& line) {
        std::istringstream in(line);
        double x = 0, y = 0;
        in >> x >> y;
        return Row{static_cast<float>(x / zoom), static_cast<float>(y / zoom)};
    };
    for (size_t at = 6; at < lines.size();) {
        std::istringstream head(lines[at]);
        int code = 0, n = 0;
        head >> code >> n;
        std::vector<Row> pts;
        for (int i = 1; i <= n; ++i) pts.push_back(point(lines[at + i]));
        at += n + 1;
        if (code == 3) {
            const std::string text = lines[at++];
            if (text == "!") multiArcNext = true;
            if (text == "." && !out.empty() && out.back().type == -3 && out.back().points.size() == 3) {
                ReadSegment& arc = out.back();
                if (pts[0].x == pts[1].x && pts[0].y == pts[1].y)
                    arc.points = {arc.points[0], arc.points[1], pts[0], arc.points[2]};
                else
                    arc.points = {arc.points[0], pts[0], arc.points[1], pts[1], arc.points[2]};
            }
            continue;
        }
        if (code == 1) out.push_back({-2, pts});
        if (code == 4) out.push_back({static_cast<int16_t>(multiArcNext ? -4 : -1), pts});
        if (code == 16) {
            const Row c = pts[0], a = pts[1], b = pts[2];
            const double r = std::hypot(a.x - c.x, a.y - c.y);
            const double from = std::atan2(a.y - c.y, a.x - c.x);
            double sweep = std::atan2(b.y - c.y, b.x - c.x) - from;
            while (sweep <= 0) sweep += 2 * M_PI;
            const double mid = from + sweep / 2;
            out.push_back({-3, {a, {static_cast<float>(c.x + r * std::cos(mid)), static_cast<float>(c.y + r * std::sin(mid))}, b}});
        }
        multiArcNext = false;
    }
    return out;
}

double distanceToRuns(const Row& p, const Runs& runs) {
    double best = INFINITY;
    for (const std::vector<Row>& run : runs)
        for (size_t i = 0; i < run.size(); ++i) {
            const Row a = run[i], b = run[i + 1 < run.size() ? i + 1 : i];
            const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
            const double t = length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
        }
    return best;
}

// The farthest point of either outline from the other.
double farthest(const Runs& a, const Runs& b) {
    double worst = 0;
    for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}})
        for (const std::vector<Row>& run : *from)
            for (const Row& p : run) worst = std::max(worst, distanceToRuns(p, *to));
    return worst;
}

} // namespace

// Every kind of segment and every shape tool's figure, written as DesignCAD elements and marks,
// read back as a DesignCAD reader rebuilds them and traced again: each segment's path lies
// within 0.1 mm of the path the program traces for the segment it came from.
TEST_F(Dc2Writer, EverySegmentKindKeepsItsShapeThroughTheFile) {
    setCanvasSize(640, 480);
    qmtest::layEverySegmentKind();
    ASSERT_EQ(files::writeDc2("shapes.dc2"), DrawingWriteResult::written);

    const std::vector<ReadSegment> original = qmtest::storedSegments();
    const std::vector<ReadSegment> read = readDesignCad(crlfLines("shapes.dc2"), render::zoom);
    ASSERT_EQ(read.size(), original.size());
    const double millimetres = store::unitCm * 10.0;
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "segment " << i << " of code " << original[i].type << " with "
                                        << original[i].points.size() << " points");
        EXPECT_EQ(read[i].points.size(), original[i].points.size());
        const Runs want = qmtest::plottedRuns(original[i].type, original[i].points.data(),
                                              static_cast<int>(original[i].points.size()));
        const Runs got = qmtest::plottedRuns(read[i].type, read[i].points.data(), static_cast<int>(read[i].points.size()));
        EXPECT_LE(farthest(want, got) * millimetres, 0.1);
    }
}
