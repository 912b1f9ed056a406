// A glyph's outline buffer turned into segments: the readers, where a glyph point lands in each
// mode, the colour codes of the trace, the chains of lines and five-point Beziers that real
// glyphs give (checked against the glyf points ttx reads from the same font files), the routes
// to the plot path, the extents capture, the drawing, the canvas and the preview, and buffers
// that are damaged or hold records longer than the segment buffer.
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "render/plotmoves.h"
#include "render/textfigures.h"
#include "render/walkerhelpers.h"
#include "shared/view.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "support/canvaspixels.h"
#include "support/fontconfiguration.h"
#include "support/outlinebuilder.h"
#include "support/rowsegments.h"
#include "support/testenv.h"
#include "text/fontviewform.h"
#include "text/textengine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using qmtest::OutlineBuilder;
using qmtest::TestFace;
using qmtest::TestFontConfiguration;
using store::Row;

// ---- The segments written into the drawing

using Segment = qmtest::RowSegment;

std::vector<Segment> segmentsFrom(int32_t row) {
    return qmtest::segmentsWrittenFrom(row, store::MAXPOINTER);
}

bool near(const Row& a, const Row& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

std::string describe(const std::vector<Segment>& segments) {
    std::string s;
    for (const Segment& g : segments) {
        s += std::to_string(g.type) + ":";
        for (const Row& p : g.points) s += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        s += "\n";
    }
    return s;
}

void expectSegments(const std::vector<Segment>& got, const std::vector<Segment>& want, double tolerance) {
    ASSERT_EQ(got.size(), want.size()) << "got\n" << describe(got) << "want\n" << describe(want);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, want[i].type) << "segment " << i;
        ASSERT_EQ(got[i].points.size(), want[i].points.size()) << "segment " << i;
        for (size_t k = 0; k < got[i].points.size(); ++k)
            EXPECT_TRUE(near(got[i].points[k], want[i].points[k], tolerance))
                << "segment " << i << " point " << k << ": " << got[i].points[k].x << ", " << got[i].points[k].y
                << " want " << want[i].points[k].x << ", " << want[i].points[k].y;
    }
}

// ---- What a TrueType contour should become, from its glyf points

struct GlyfPoint {
    double x, y;
    bool on;
};

std::string attr(const std::string& text, size_t at, const std::string& name) {
    const size_t start = text.find(name + "=\"", at) + name.size() + 2;
    return text.substr(start, text.find('"', start) - start);
}

std::vector<std::vector<GlyfPoint>> ttxContours(const std::string& ttx, const std::string& name) {
    std::vector<std::vector<GlyfPoint>> out;
    const size_t at = ttx.find("<TTGlyph name=\"" + name + "\" ");
    if (at == std::string::npos) return out;
    const size_t end = ttx.find("</TTGlyph>", at);
    for (size_t c = ttx.find("<contour>", at); c < end; c = ttx.find("<contour>", c + 1)) {
        std::vector<GlyfPoint> contour;
        const size_t cend = ttx.find("</contour>", c);
        for (size_t p = ttx.find("<pt ", c); p < cend; p = ttx.find("<pt ", p + 1))
            contour.push_back({std::stod(attr(ttx, p, "x")), std::stod(attr(ttx, p, "y")), attr(ttx, p, "on") != "0"});
        out.push_back(contour);
    }
    return out;
}

Row mid(const Row& a, const Row& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}
Row towards(const Row& p, const Row& q) {
    return {static_cast<float>(p.x + (q.x - p.x) * 0.6666), static_cast<float>(p.y + (q.y - p.y) * 0.6666)};
}

// The chain the engine writes for one contour at the origin, unturned and unslanted, k drawing
// units per font unit: runs of straight pieces one polyline from the point before them, each
// quadratic piece one Bezier (start, its control two thirds along from each end, the control,
// end) between the on-curve points the glyf data gives or implies, and a closing line where the
// contour does not end at its start.
std::vector<Segment> expectedChain(const std::vector<GlyfPoint>& contour, double k) {
    std::vector<GlyfPoint> pts = contour;
    const auto scaled = [k](const GlyfPoint& g) { return Row{static_cast<float>(g.x * k), static_cast<float>(g.y * k)}; };
    // Start on the curve: the first point, else the last, else the middle of the two.
    if (!pts.front().on) {
        if (pts.back().on) {
            pts.insert(pts.begin(), pts.back());
            pts.pop_back();
        } else {
            pts.insert(pts.begin(), {(pts.front().x + pts.back().x) / 2, (pts.front().y + pts.back().y) / 2, true});
        }
    }
    std::vector<Segment> out;
    const Row start = scaled(pts[0]);
    Row current = start;
    std::vector<Row> controls;
    const auto flushCurve = [&](const Row& end) {
        for (size_t c = 0; c < controls.size(); ++c) {
            const Row r = c + 1 == controls.size() ? end : mid(controls[c], controls[c + 1]);
            out.push_back({-3, {current, towards(current, controls[c]), controls[c], towards(r, controls[c]), r}});
            current = r;
        }
        controls.clear();
    };
    for (size_t i = 1; i < pts.size(); ++i) {
        const Row p = scaled(pts[i]);
        if (!pts[i].on) {
            controls.push_back(p);
            continue;
        }
        if (!controls.empty()) {
            flushCurve(p);
        } else if (!out.empty() && out.back().type == -2 && out.back().points.back().x == current.x &&
                   out.back().points.back().y == current.y) {
            out.back().points.push_back(p);
            current = p;
        } else {
            out.push_back({-2, {current, p}});
            current = p;
        }
    }
    if (!controls.empty())
        flushCurve(start);
    else if (current.x != start.x || current.y != start.y)
        out.push_back({-2, {current, start}}); // the closing line, a segment of its own
    return out;
}

// ---- The fixture

class GlyphOutline : public qmtest::QmTest {
protected:
    void SetUp() override {
        QmTest::SetUp();
        qmtest::layOutline();
        store::recountUsedRows();
        store::curRow = firstRow;
    }

    // Plain placement: glyph points are drawing units, unturned.
    static void plainPlacement(uint8_t mode) {
        text::textOutputMode = mode;
        text::glyphScale = text::advanceScale = 1;
        text::widthFactor = 1;
        text::currentTextLine.italicAngle = 0;
        text::rotationSin = 0;
        text::rotationCos = 1;
    }

    static int16_t emit(const std::vector<uint8_t>& buffer, int32_t size, double x = 0, double y = 0,
                        int16_t colour = 1) {
        text::emitGlyphOutline(buffer, size, x, y, colour);
        return colour;
    }

    // Selects the face at height 10 for a stored text (mode 2) and gives the character's outline.
    static std::vector<uint8_t> selectAndOutline(const std::string& face, int code) {
        text::TextLineRecord r;
        r.fontKind = 1;
        text::stringToFaceName(r, face);
        r.weight = 400;
        r.height = 10;
        r.widthPercent = 100;
        r.outputMode = 2;
        text::currentTextLine = r;
        double x = 0, y = 0;
        text::selectTextFont(2, x, y);
        text::selectTextFontIntoPreview(); // as the text figures do before laying a text out
        std::vector<uint8_t> buffer;
        EXPECT_GT(text::fontviewform::outpictureFont.glyphOutline(code, buffer), 0) << face << " " << code;
        return buffer;
    }

    // The tests' font configuration, made on first use (the hand-made buffers need none).
    TestFontConfiguration& configuration() {
        if (!fonts) fonts = std::make_unique<TestFontConfiguration>(dir);
        return *fonts;
    }

    std::string ttx(const std::string& file, bool& ok) const {
        return qmtest::runFontTool(*fonts, "ttx", {"-q", "-o", "-", "-t", "glyf", file}, ok);
    }

    static constexpr int32_t firstRow = 7;
    std::unique_ptr<TestFontConfiguration> fonts;
};

#define NEED_FACES(...) QM_NEED_FACES(configuration(), __VA_ARGS__)
#define NEED_TTX() QM_NEED_FONT_TOOL(configuration(), "ttx", "fonttools")

const std::string dejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// ---- Readers, placement and colour codes

TEST(GlyphOutlineReaders, ReadLittleEndianValuesAndFixedPointsAndNothingPastTheEnd) {
    const std::vector<uint8_t> b = {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80, 0xFE, 0xFF, 0x00, 0x40, 0x03, 0x00};
    int32_t i = 0;
    EXPECT_EQ(text::readOutlineLong(i, b), 0x12345678);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(text::readOutlineShort(i, b), 65535); // unsigned
    EXPECT_EQ(i, 6);
    float x = 0, y = 0;
    text::readOutlinePointFx(i, b, x, y); // (0x8000, -2) and (0x4000, 3)
    EXPECT_EQ(x, -1.5f);
    EXPECT_EQ(y, 3.25f);
    EXPECT_EQ(i, 14);
    i = 12;
    EXPECT_EQ(text::readOutlineLong(i, b), 3); // the two bytes past the end read as 0
    EXPECT_EQ(i, 16);
    EXPECT_EQ(text::readOutlineShort(i, b), 0);
    i = 4;
    EXPECT_EQ(text::readOutlineLong(i, b), static_cast<int32_t>(0x8000FFFF));
}

TEST_F(GlyphOutline, AGlyphPointLandsByModeScaleSlantWidthAndRotation) {
    struct Case {
        const char* what;
        uint8_t mode;
        float italic, width, rotation;
        Row want;
    };
    // Glyph point (100, 200), origin (10, 20), scale 0.5; canvas view zoom 2, offsets 8 and 500.
    const Case cases[] = {
        {"drawing units, mode 33", 33, 0, 100, 0, {60, -120}},
        {"drawing units, mode 99", 99, 0, 100, 0, {60, -120}},
        {"drawing units, mode 31", 31, 0, 100, 0, {60, -120}},
        {"canvas, mode 2", 2, 0, 100, 0, {128, 260}},
        {"canvas, mode 3", 3, 0, 100, 0, {128, 260}},
        {"canvas, mode 30", 30, 0, 100, 0, {128, 260}},
        {"preview, mode 0", 0, 0, 100, 0, {60, -80}},
        {"preview, mode 1", 1, 0, 100, 0, {60, -80}},
        {"turned 90, drawing units", 33, 0, 100, 90, {-90, -70}},
        {"turned 90, canvas", 2, 0, 100, 90, {-172, 360}},
        {"turned 90, preview stays unturned", 1, 0, 100, 90, {60, -80}},
        {"slanted 45", 33, 45, 100, 0, {160, -120}},
        {"slanted 45 at half width", 33, 45, 50, 0, {135, -120}},
        {"half width", 33, 0, 50, 0, {35, -120}},
        {"mirrored", 33, 0, -100, 0, {-40, -120}},
        {"slanted 45 at no width", 33, 45, 0, 0, {110, -120}},
        {"slanted 45 at half width, preview", 0, 45, 50, 0, {135, -80}},
    };
    for (const Case& c : cases) {
        text::textOutputMode = c.mode;
        text::glyphScale = 0.5f;
        text::widthFactor = c.width / 100;
        text::currentTextLine.italicAngle = c.italic;
        text::rotationSin = static_cast<float>(std::sin(c.rotation * 0.017453292));
        text::rotationCos = static_cast<float>(std::cos(c.rotation * 0.017453292));
        render::zoom = 2;
        render::offX = 8;
        render::offY = 500;
        const Row got = text::placeGlyphPoint(100, 200, 10, 20);
        EXPECT_TRUE(near(got, c.want, 1e-3)) << c.what << ": " << got.x << ", " << got.y;
    }
}

TEST_F(GlyphOutline, TraceColourCodesByModeColourArgumentAndView) {
    struct Case {
        uint8_t mode;
        int16_t colour, view;
        int16_t line, bezier;
    };
    const Case cases[] = {
        {2, 1, 0, -102, -103},  {2, 1, 10, -102, -103}, {30, 1, 0, -102, -103}, {2, -1, 0, -1, -1},
        {2, 1, 1, -1, -1},      {3, 1, 0, 10, 10},      {3, 1, 1, -1, -1},       {3, -1, 10, -1, -1},
        {99, 1, 0, 20, 20},     {99, -1, 1, 20, 20},    {33, 1, 0, -102, -103},
    };
    for (const Case& c : cases) {
        text::textOutputMode = c.mode;
        const text::GlyphTraceCodes codes = text::glyphTraceCodes(c.colour, c.view);
        EXPECT_EQ(codes.line, c.line) << int(c.mode) << " " << c.colour << " " << c.view;
        EXPECT_EQ(codes.bezier, c.bezier) << int(c.mode) << " " << c.colour << " " << c.view;
    }
}

// ---- Real glyphs

// One closed contour of one on-curve point and two controls: two Beziers whose middle points are
// the controls, ending at the start, so no closing line.
TEST_F(GlyphOutline, AClosedThreePointQuadraticGivesTwoBeziersAndNoClosingLine) {
    NEED_FACES(TestFace::fixtures);
    NEED_TTX();
    bool ok = false;
    const std::string dump = ttx(TestFontConfiguration::fixtureFont("QMFixture.ttf"), ok);
    ASSERT_TRUE(ok);
    const auto contours = ttxContours(dump, "one");
    ASSERT_EQ(contours.size(), 1u);
    ASSERT_EQ(contours[0].size(), 3u);

    const std::vector<uint8_t> buffer = selectAndOutline("QM Fixture", '1');
    text::textOutputMode = 33;
    emit(buffer, static_cast<int32_t>(buffer.size()));
    const double k = 2048.0 / 1000 * text::glyphScale;
    const std::vector<Segment> got = segmentsFrom(firstRow);
    expectSegments(got, expectedChain(contours[0], k), 2e-4);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(near(got[0].points[2], {static_cast<float>(500 * k), static_cast<float>(700 * k)}, 2e-4));
    EXPECT_TRUE(near(got[1].points[2], {static_cast<float>(900 * k), 0}, 2e-4));
}

// DejaVu Sans "O" and "I" written as figures (mode 33) at height 10 from the origin, against the
// glyf points ttx reads.
TEST_F(GlyphOutline, LettersBecomeChainsOfTheirGlyfPoints) {
    NEED_FACES(TestFace::dejaVuSans);
    NEED_TTX();
    bool ok = false;
    const std::string dump = ttx(dejaVuSansFile, ok);
    ASSERT_TRUE(ok);
    for (const char letter : {'O', 'I'}) {
        SCOPED_TRACE(std::string(1, letter));
        startState();
        qmtest::layOutline();
        store::recountUsedRows();
        store::curRow = firstRow;
        fonts = std::make_unique<TestFontConfiguration>(dir);
        const std::vector<uint8_t> buffer = selectAndOutline("DejaVu Sans", letter);
        text::textOutputMode = 33;
        emit(buffer, static_cast<int32_t>(buffer.size()));
        const double s = text::glyphScale;
        EXPECT_NEAR(s, 10.0 / 1798 * 9.99 / 8.05, 1e-7);
        std::vector<Segment> want;
        for (const auto& contour : ttxContours(dump, std::string(1, letter))) {
            const std::vector<Segment> chain = expectedChain(contour, s);
            want.insert(want.end(), chain.begin(), chain.end());
        }
        const std::vector<Segment> got = segmentsFrom(firstRow);
        expectSegments(got, want, 2e-4);

        if (letter == 'O') {
            // Sixteen Beziers in two closed chains from (807, 1356) and (807, 1520).
            ASSERT_EQ(got.size(), 16u);
            for (const Segment& g : got) EXPECT_EQ(g.type, -3);
            EXPECT_TRUE(near(got[0].points[0], {float(807 * s), float(1356 * s)}, 1e-4));
            EXPECT_TRUE(near(got[7].points[4], got[0].points[0], 1e-6));
            EXPECT_TRUE(near(got[8].points[0], {float(807 * s), float(1520 * s)}, 1e-4));
            EXPECT_TRUE(near(got[15].points[4], got[8].points[0], 1e-6));
        } else {
            // A polyline of the four corners and the line back to the start.
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(got[0].type, -2);
            ASSERT_EQ(got[0].points.size(), 4u);
            const std::vector<Row> corners = {{float(201 * s), float(1493 * s)},
                                              {float(403 * s), float(1493 * s)},
                                              {float(403 * s), 0},
                                              {float(201 * s), 0}};
            for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(near(got[0].points[k], corners[k], 1e-4)) << k;
            EXPECT_EQ(got[1].type, -2);
            ASSERT_EQ(got[1].points.size(), 2u);
            EXPECT_TRUE(near(got[1].points[0], corners[3], 1e-6));
            EXPECT_TRUE(near(got[1].points[1], corners[0], 1e-6));
        }
    }
}

// A CFF face's cubics become five-point Beziers whose middle point is the curve's point at t = 1/2,
// in closed chains.
TEST_F(GlyphOutline, CubicsGetTheirPointAtOneHalfInTheMiddle) {
    NEED_FACES(TestFace::nimbusSans);
    const std::vector<uint8_t> buffer = selectAndOutline("Nimbus Sans", 'O');
    text::textOutputMode = 33;
    emit(buffer, static_cast<int32_t>(buffer.size()));
    const std::vector<Segment> got = segmentsFrom(firstRow);
    ASSERT_GE(got.size(), 8u);
    size_t beziers = 0;
    // Each contour a closed chain: every segment starts where the one before ended, until one
    // ends at the chain's start.
    bool open = false;
    Row chainStart{};
    for (size_t i = 0; i < got.size(); ++i) {
        const Segment& g = got[i];
        if (!open)
            chainStart = g.points.front();
        else
            EXPECT_TRUE(near(g.points.front(), got[i - 1].points.back(), 1e-6)) << i;
        open = !near(g.points.back(), chainStart, 1e-5);
        if (g.type != -3) continue;
        ++beziers;
        ASSERT_EQ(g.points.size(), 5u);
        const auto half = [](float p0, float p1, float p3, float p4) { return (p0 + 3 * p1 + 3 * p3 + p4) / 8; };
        EXPECT_TRUE(near(g.points[2],
                         {half(g.points[0].x, g.points[1].x, g.points[3].x, g.points[4].x),
                          half(g.points[0].y, g.points[1].y, g.points[3].y, g.points[4].y)},
                         1e-4))
            << i;
    }
    EXPECT_FALSE(open);
    EXPECT_GE(beziers, 8u);
}

// ---- Routes

TEST_F(GlyphOutline, MeasureModeCapturesIntoTheExtentsAndPutsTheViewBack) {
    NEED_FACES(TestFace::dejaVuSans);
    const std::vector<uint8_t> buffer = selectAndOutline("DejaVu Sans", 'I');
    const double s = text::glyphScale;
    text::textOutputMode = 99;
    render::zoom = 2;
    render::offX = 8;
    render::offY = 500;
    render::viewMode = 1;
    store::resetExtents();
    const int32_t usedEnd = store::MAXPOINTER;
    emit(buffer, static_cast<int32_t>(buffer.size()), 5, 7);
    store::addCapturedExtents();
    EXPECT_NEAR(store::extMinX, 5 + 201 * s, 1e-4);
    EXPECT_NEAR(store::extMaxX, 5 + 403 * s, 1e-4);
    EXPECT_NEAR(store::extMinY, 7, 1e-4);
    EXPECT_NEAR(store::extMaxY, 7 + 1493 * s, 1e-4);
    EXPECT_EQ(render::zoom, 2);
    EXPECT_EQ(render::offX, 8);
    EXPECT_EQ(render::offY, 500);
    EXPECT_EQ(render::viewMode, 1);
    EXPECT_EQ(plot::captureMode, 0);
    EXPECT_EQ(plot::plottingActive, 0);
    EXPECT_EQ(store::MAXPOINTER, usedEnd); // nothing written into the drawing
}

TEST_F(GlyphOutline, DuringAPlotTheGlyphIsTracedIntoThePlotPath) {
    NEED_FACES(TestFace::dejaVuSans);
    const std::vector<uint8_t> buffer = selectAndOutline("DejaVu Sans", 'I');
    const double s = text::glyphScale;
    text::textOutputMode = 2;
    render::setIdentityView(); // as a running plot sets it
    plot::plottingActive = 1; // moves to the cut-path filter
    render::zoom = 1;
    qmtest::recordPlotterMoves();
    emit(buffer, static_cast<int32_t>(buffer.size()), 10, 20);
    const double l = 10 + 201 * s, r = 10 + 403 * s, b = 20, t = 20 + 1493 * s;
    const std::vector<qmtest::ExpectedMove> want = {
        {"PU", l, t},  {"PDL", l, t}, {"PDL", r, t}, {"PDL", r, b}, {"PDD", l, b}, // the polyline
        {"PU", l, b},  {"PDL", l, b}, {"PDD", l, t},                               // the line back
    };
    const std::vector<qmtest::ExpectedMove> got = qmtest::recordedMoves();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].word, want[i].word) << i;
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << i;
    }
    EXPECT_EQ(plot::plottingActive, 1);
    EXPECT_TRUE(qmtest::paintedPixels().empty()); // nothing drawn on the canvas
}

TEST_F(GlyphOutline, OnTheCanvasDrawingAndErasingGoToTheScreenGlyphDrawing) {
    NEED_FACES(TestFace::dejaVuSans);
    const std::vector<uint8_t> buffer = selectAndOutline("DejaVu Sans", 'I');
    const int32_t usedEnd = store::MAXPOINTER;
    render::zoom = 10;
    render::offX = 0;
    render::offY = 400;
    // Drawn in the text pen, and taken away again by mode 8; the colour argument stays.
    text::textOutputMode = 2;
    EXPECT_EQ(emit(buffer, static_cast<int32_t>(buffer.size()), 3, 4, 1), 1);
    const std::set<qmtest::Pixel> drawn = qmtest::paintedPixels();
    EXPECT_GT(drawn.size(), 100u);
    for (const qmtest::Pixel& p : drawn) EXPECT_EQ(platform::tekening.getPixel(p.first, p.second), 0);
    text::textOutputMode = 8;
    EXPECT_EQ(emit(buffer, static_cast<int32_t>(buffer.size()), 3, 4, 1), 1);
    EXPECT_TRUE(qmtest::paintedPixels().empty());
    EXPECT_EQ(store::MAXPOINTER, usedEnd);
}

// Mode 3 traces in the overlay colour on the canvas; the preview modes draw into the dialog's
// picture. Plain placement puts the glyph's points at canvas pixels / preview twips.
TEST_F(GlyphOutline, TheOverlayModeDrawsOnTheCanvasAndThePreviewModesInThePreview) {
    OutlineBuilder square;
    square.polygon(100, 100).record(platform::outlineLineRecord, {{300, 100}, {300, 300}, {100, 300}});
    plainPlacement(3);
    render::zoom = 1;
    render::offX = 0;
    render::offY = 400;
    emit(square.bytes, square.size());
    EXPECT_EQ(platform::tekening.getPixel(200, 300), platform::rgb(0, 0, 180)); // bottom edge at y 400 - 100
    EXPECT_EQ(platform::tekening.getPixel(100, 200), platform::rgb(0, 0, 180)); // the closing line
    EXPECT_EQ(render::viewMode, 0);

    plainPlacement(1);
    emit(square.bytes, square.size(), 1500, 1500);
    // The preview's twips are 15 to a pixel, y downward: the square spans pixels 107 to 120.
    const platform::Canvas& preview = text::fontviewform::outpicture;
    EXPECT_EQ(preview.getPixel(113, 93), 0);  // the edge at glyph y 100
    EXPECT_EQ(preview.getPixel(107, 87), 0);  // the closing line at glyph x 100
    EXPECT_EQ(preview.getPixel(113, 87), 0xFFFFFF);
    EXPECT_EQ(platform::tekening.getPixel(113, 87), 0xFFFFFF);
}

// ---- Damaged and long buffers

TEST_F(GlyphOutline, ADamagedBufferEndsTheGlyphWithoutReadingPastIt) {
    const auto square = [](OutlineBuilder& b) {
        b.polygon(0, 0).record(platform::outlineLineRecord, {{10, 0}, {10, 10}});
    };
    const std::vector<Segment> squareSegments = {{-2, {{0, 0}, {10, 0}, {10, 10}}}, {-2, {{10, 10}, {0, 0}}}};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t size; // -1: the buffer's
        size_t segments;
    };
    std::vector<Case> cases;
    {
        OutlineBuilder b;
        square(b);
        b.polygon(5, 5).record(platform::outlineLineRecord, {{6, 6}});
        b.setCount(4000);
        cases.push_back({"a second polygon running past the buffer", b.bytes, -1, 2});
    }
    {
        OutlineBuilder b;
        square(b);
        const int32_t first = b.size();
        b.polygon(5, 5).record(platform::outlineLineRecord, {{6, 6}});
        cases.push_back({"a size that ends inside the second polygon", b.bytes, first + 20, 2});
        cases.push_back({"a size that ends after the first polygon", b.bytes, first, 2});
        cases.push_back({"a size beyond the buffer", b.bytes, b.size() + 1000, 4});
    }
    {
        OutlineBuilder b;
        square(b);
        b.polygon(5, 5).record(platform::outlineLineRecord, {{6, 6}});
        b.setCount(8);
        cases.push_back({"a polygon shorter than its header", b.bytes, -1, 2});
    }
    {
        OutlineBuilder b;
        b.polygon(0, 0).record(platform::outlineLineRecord, {{10, 0}, {10, 10}}).record(7, {{3, 3}});
        cases.push_back({"a record of an unknown type", b.bytes, -1, 1});
    }
    {
        OutlineBuilder b;
        b.polygon(0, 0).record(platform::outlineLineRecord, {{10, 0}, {10, 10}}).record(platform::outlineCubicRecord,
                                                                                          {{1, 1}, {2, 2}});
        cases.push_back({"a cubic record of two points", b.bytes, -1, 1});
    }
    {
        OutlineBuilder b;
        b.polygon(0, 0).record(platform::outlineLineRecord, {{10, 0}, {10, 10}});
        b.bytes.push_back(1);
        b.bytes.push_back(0);
        b.bytes.push_back(50); // 50 points, none there
        b.bytes.push_back(0);
        b.setCount(static_cast<uint32_t>(b.bytes.size()));
        cases.push_back({"a record whose points run past its polygon", b.bytes, -1, 1});
    }
    cases.push_back({"bytes of 0xFF", std::vector<uint8_t>(40, 0xFF), -1, 0});
    cases.push_back({"nothing", {}, -1, 0});
    cases.push_back({"a negative size", std::vector<uint8_t>(40, 0), -5, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startState();
        qmtest::layOutline();
        store::recountUsedRows();
        store::curRow = firstRow;
        plainPlacement(33);
        render::viewMode = 0;
        emit(c.bytes, c.size < 0 && c.size != -5 ? static_cast<int32_t>(c.bytes.size()) : c.size);
        const std::vector<Segment> got = segmentsFrom(firstRow);
        EXPECT_EQ(got.size(), c.segments) << describe(got);
        if (got.size() >= 2) expectSegments({got[0], got[1]}, squareSegments, 0);
        EXPECT_EQ(render::viewMode, 0);
        EXPECT_EQ(render::zoom, 1);
    }
}

// Records longer than the segment buffer holds (made by hand: the font layer splits its own) go
// out in pieces that chain into the same geometry, whatever the route.
TEST_F(GlyphOutline, OverLongRecordsGoOutInPiecesOfTheSameGeometry) {
    std::vector<Row> corners, controls, cubics;
    for (int i = 1; i <= 400; ++i) corners.push_back({float(i), float(i % 2)});
    for (int i = 1; i <= 120; ++i) controls.push_back({float(500 + i), float(i % 3 == 0 ? 0 : 7)});
    for (int i = 1; i <= 300; ++i) cubics.push_back({float(700 + i), float(i % 3 == 0 ? 0 : 5)});
    OutlineBuilder b;
    b.polygon(0, 0)
        .record(platform::outlineLineRecord, corners)
        .record(platform::outlineQSplineRecord, controls)
        .record(platform::outlineCubicRecord, cubics);
    plainPlacement(33);
    emit(b.bytes, b.size());
    const std::vector<Segment> got = segmentsFrom(firstRow);
    // 400 corners: 300 and 100; 120 qspline points: 119 Beziers; 100 cubics; the line back.
    ASSERT_EQ(got.size(), 2u + 119u + 100u + 1u);
    EXPECT_EQ(got[0].points.size(), 301u);
    EXPECT_EQ(got[1].points.size(), 101u);
    std::vector<Row> polyline = got[0].points;
    polyline.insert(polyline.end(), got[1].points.begin() + 1, got[1].points.end());
    ASSERT_EQ(polyline.size(), 401u);
    EXPECT_TRUE(near(polyline[0], {0, 0}, 0));
    for (size_t i = 1; i <= 400; ++i) EXPECT_TRUE(near(polyline[i], {float(i), float(i % 2)}, 0)) << i;
    for (size_t e = 0; e < 119; ++e) {
        const Segment& g = got[2 + e];
        EXPECT_EQ(g.type, -3);
        EXPECT_TRUE(near(g.points[2], {float(501 + e), float((e + 1) % 3 == 0 ? 0 : 7)}, 0)) << e;
        EXPECT_TRUE(near(g.points[0], got[1 + e].points.back(), 0)) << e;
    }
    EXPECT_TRUE(near(got[120].points[4], {620, 0}, 0));
    for (size_t e = 0; e < 100; ++e) {
        const Segment& g = got[121 + e];
        EXPECT_TRUE(near(g.points[1], cubics[3 * e], 0) && near(g.points[3], cubics[3 * e + 1], 0) &&
                    near(g.points[4], cubics[3 * e + 2], 0))
            << e;
    }
    EXPECT_EQ(got.back().type, -2);
    EXPECT_TRUE(near(got.back().points[1], {0, 0}, 0));

    // Traced into the extents and into a plot path, the same pieces fit the segment buffer.
    plainPlacement(99);
    store::resetExtents();
    emit(b.bytes, b.size());
    store::addCapturedExtents();
    EXPECT_EQ(store::extMinX, 0);
    EXPECT_EQ(store::extMaxX, 1000);
    plainPlacement(2);
    render::setIdentityView();
    plot::plottingActive = 1;
    qmtest::recordPlotterMoves();
    emit(b.bytes, b.size());
    ASSERT_FALSE(qmtest::recordedPlotterMoves.empty());
    EXPECT_EQ(qmtest::recordedPlotterMoves.back().x, 0);
    EXPECT_EQ(qmtest::recordedPlotterMoves.back().y, 0);
}

} // namespace
