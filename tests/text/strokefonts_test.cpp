// The program's own stroke fonts: files written here by the test's own writer from the file
// layout (index entries, kerning bytes, stroke records), rendered into new figures, the extents
// capture, the canvas and a plot path, with the places of their points computed by the test from
// the pen, the scales and the rotation; kerning through the layout; faulty fonts and paths; the
// own-font list rows; and the shipped single-line font through the drive root's font folder.
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "render/pens.h"
#include "render/plotmoves.h"
#include "render/textfigures.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/segmentbuffer.h"
#include "render/walkerhelpers.h"
#include "store/rowhelpers.h"
#include "support/canvaspixels.h"
#include "support/rowsegments.h"
#include "support/testenv.h"
#include "text/strokefonts.h"
#include "text/textengine.h"
#include "text/textlayout.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using store::Row;

// ---- The test's font writer

struct Record {
    int16_t a, b;
};
// A point record at font coordinates u across, v up (multiples of 1/256).
Record pt(double u, double v) {
    return {static_cast<int16_t>(std::lround((u - 128) * 256)), static_cast<int16_t>(std::lround((v - 128) * 256))};
}
Record stroke(int16_t kind) {
    return {255, kind};
}

struct FontFile {
    std::string name = "Test strokes";
    int nameBytes = 32;
    struct Glyph {
        int16_t half = 0;
        std::vector<Record> records;
    };
    std::map<int, Glyph> glyphs;
    // Index entries written as they stand (P, H, N), after the glyphs'.
    struct Entry {
        int32_t p;
        int16_t h, n;
    };
    std::map<int, Entry> entries;
    std::map<std::pair<int, int>, uint8_t> kerning;
    size_t cutAt = std::string::npos; // the file ends here

    std::string bytes() const {
        std::string out(1280 + 143 * 143, '\0');
        std::string padded = name;
        padded.resize(static_cast<size_t>(nameBytes), ' ');
        out.replace(16, padded.size(), padded);
        const auto put = [&out](size_t at, uint32_t v, int size) {
            for (int k = 0; k < size; ++k) out[at + static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
        };
        for (const auto& [code, g] : glyphs) {
            const size_t at = 128 + 8 * static_cast<size_t>(code - 32);
            put(at, static_cast<uint32_t>(out.size() + 1), 4);
            put(at + 4, static_cast<uint16_t>(g.half), 2);
            put(at + 6, static_cast<uint16_t>(g.records.size()), 2);
            for (const Record& r : g.records) {
                out.append(4, '\0');
                put(out.size() - 4, static_cast<uint16_t>(r.a), 2);
                put(out.size() - 2, static_cast<uint16_t>(r.b), 2);
            }
        }
        for (const auto& [code, e] : entries) {
            const size_t at = 128 + 8 * static_cast<size_t>(code - 32);
            put(at, static_cast<uint32_t>(e.p), 4);
            put(at + 4, static_cast<uint16_t>(e.h), 2);
            put(at + 6, static_cast<uint16_t>(e.n), 2);
        }
        for (const auto& [pair, byte] : kerning)
            out[1280 + 143 * static_cast<size_t>(pair.first - 33) + static_cast<size_t>(pair.second - 33)] =
                static_cast<char>(byte);
        if (cutAt < out.size()) out.resize(cutAt);
        return out;
    }
};

// A bar: a polyline from the baseline on the centre line up 100 units and 20 to the right.
FontFile::Glyph bar(int16_t half = 30) {
    return {half, {stroke(0), pt(125, 60), pt(125, 160), pt(145, 160)}};
}

// ---- Where points land

struct Pen {
    double x = 0, y = 0;
};

// The world point of font point (u, v) for a character with half advance h at the pen, drawn
// with kerning kern (font units) at scales sx, sy along direction angle (degrees).
Row expectedPoint(Pen pen, double h, double kern, double u, double v, double sx, double sy, double angle = 0) {
    const double c = std::cos(angle * 0.017453292), s = std::sin(angle * 0.017453292);
    const double along = sx * h - kern * sy;
    const double cx = pen.x + c * along, cy = pen.y + s * along;
    const double gx = sx * (u - 125), gy = sy * (v - 60);
    return {static_cast<float>(cx + c * gx - s * gy), static_cast<float>(cy + s * gx + c * gy)};
}

using Segment = qmtest::RowSegment;

std::vector<Segment> segmentsFrom(int32_t row) {
    return qmtest::segmentsWrittenFrom(row, store::MAXPUNT);
}

::testing::AssertionResult near(const Row& got, const Row& want, double tolerance = 1e-4) {
    if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", "
                                         << want.y << ")";
}

size_t faultMessages() {
    size_t n = 0;
    for (const startup::UserMessageCall& c : startup::userMessageCalls)
        if (c.text == text::strokeFontFaultMessage && c.mode == startup::messageNote) ++n;
    return n;
}

class StrokeFonts : public qmtest::QmTest {
protected:
    static constexpr int32_t firstRow = 7;

    void SetUp() override {
        QmTest::SetUp();
        fresh();
    }

    // The drawing with only its outline, the engine on a stroke-font text of height 100 at width
    // 100 % (sx = sy = 1), unturned, writing figures.
    static void fresh() {
        qmtest::layOutline();
        store::recountUsedRows();
        store::curRow = firstRow;
        text::ownFontActive = -1;
        text::currentTextLine = text::TextLineRecord{};
        text::currentTextLine.fontKind = 0;
        text::currentTextLine.height = 100;
        text::currentTextLine.widthPercent = 100;
        text::textOutputMode = 33;
        text::rotationSin = 0;
        text::rotationCos = 1;
    }

    // A fresh start inside a table of cases, on the test's folder as drive root.
    void restart() {
        startState();
        platform::driveRoot = dir;
        fresh();
    }

    // Writes the font into the drive root's folder and makes it the engine's font.
    void install(const FontFile& f, const std::string& file = "test.qsf", const std::string& folder = "qlofonts") {
        platform::makeFolder(dir + "/" + folder);
        writeFile(folder + "/" + file, f.bytes());
        text::ownFontPath = "c:\\" + folder + "\\" + file;
    }

    static Pen render(int32_t code, Pen pen = {}, int32_t kern = 0) {
        text::renderOwnFontGlyph(code, pen.x, pen.y, kern);
        return pen;
    }
    static Pen layout(const std::string& s, Pen pen = {}) {
        text::layoutText(pen.x, pen.y, 150, s, 17);
        return pen;
    }
};

// ---- The file's cases

TEST_F(StrokeFonts, KerningBytesGiveTheLowSixBitsAndPairsOutsideTheTableReadNothing) {
    FontFile f;
    f.kerning[{'A', 'V'}] = 0xC5;
    f.kerning[{'!', 175}] = 63;
    f.kerning[{175, '!'}] = 7;
    install(f);
    struct Case {
        int previous, current, amount;
    };
    for (const Case& c : {Case{'A', 'V', 5}, Case{'V', 'A', 0}, Case{'!', 175, 63}, Case{175, '!', 7}}) {
        int16_t amount = -1;
        text::ownFontKerning(c.previous, c.current, amount);
        EXPECT_EQ(amount, c.amount) << c.previous << " " << c.current;
    }
    // A blank or a code outside 33 to 175 reads nothing: with no file there, no fault either.
    text::ownFontPath = "c:\\qlofonts\\missing.qsf";
    for (const auto& [p, q] : std::vector<std::pair<int, int>>{{32, 'A'}, {'A', 32}, {176, 'A'}, {'A', 255},
                                                               {20, 'A'}, {'A', -5}}) {
        int16_t amount = -1;
        text::ownFontKerning(p, q, amount);
        EXPECT_EQ(amount, 0) << p << " " << q;
    }
    EXPECT_EQ(platform::beepCount, 0);
    EXPECT_EQ(faultMessages(), 0u);
}

TEST_F(StrokeFonts, CharactersLandOnTheCentreLineAndBaselineAndAdvance) {
    FontFile f;
    f.entries['b'] = {100, 40, 0}; // P 100: no strokes
    f.glyphs['p'] = {50, {stroke(0), {0, 0}, pt(126, 128)}};
    f.glyphs['s'] = {45,
                     {stroke(0), pt(100, 60), pt(110, 100), pt(120, 60), stroke(-9), pt(130, 100), pt(140, 110),
                      pt(150, 60)}};
    install(f);
    text::currentTextLine.widthPercent = 50; // sx 0.5
    text::currentTextLine.height = 100;

    // No strokes: the pen moves by H * sx whatever the kerning, and nothing is written.
    Pen pen = render('b', {10, 20}, 30);
    EXPECT_DOUBLE_EQ(pen.x, 10 + 40 * 0.5);
    EXPECT_DOUBLE_EQ(pen.y, 20);
    EXPECT_TRUE(segmentsFrom(firstRow).empty());

    // The record (0, 0) is u = v = 128: 3 sx right of the centre line, 68 sy above the baseline.
    pen = render('p', {10, 20}, 4);
    EXPECT_DOUBLE_EQ(pen.x, 10 + 0.5 * 100 - 4);
    std::vector<Segment> got = segmentsFrom(firstRow);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, -2);
    EXPECT_TRUE(near(got[0].points[0], {static_cast<float>(10 + 0.5 * 50 - 4 + 3 * 0.5), 20 + 68}));

    // A polyline of three points, then a Bezier from its end in the five-point form whose middle
    // point is its second control; the end record after the last record closes it.
    store::curRow = firstRow;
    pen = render('s', {0, 0}, 0);
    EXPECT_DOUBLE_EQ(pen.x, 45);
    got = segmentsFrom(firstRow);
    ASSERT_EQ(got.size(), 2u);
    const auto at = [](double u, double v) { return expectedPoint({}, 45, 0, u, v, 0.5, 1); };
    EXPECT_EQ(got[0].type, -2);
    ASSERT_EQ(got[0].points.size(), 3u);
    EXPECT_TRUE(near(got[0].points[0], at(100, 60)));
    EXPECT_TRUE(near(got[0].points[2], at(120, 60)));
    EXPECT_EQ(got[1].type, -3);
    ASSERT_EQ(got[1].points.size(), 5u);
    const std::vector<Row> bezier = {at(120, 60), at(130, 100), at(140, 110), at(140, 110), at(150, 60)};
    for (size_t k = 0; k < 5; ++k) EXPECT_TRUE(near(got[1].points[k], bezier[k])) << k;
}

TEST_F(StrokeFonts, RotationTurnsTheStrokesAndAnArcOrSlantDoesNot) {
    FontFile f;
    f.glyphs['A'] = bar(30);
    install(f);
    struct Case {
        const char* what;
        double rotation;
        float round, italic, height, widthPercent;
    };
    for (const Case& c : {Case{"plain", 0, 0, 0, 100, 100}, Case{"turned 90", 90, 0, 0, 100, 100},
                          Case{"turned 30 on an arc", 30, 45, 0, 100, 100}, Case{"height 10", 0, 0, 0, 10, 100},
                          Case{"width 50 %", 0, 0, 0, 10, 50}, Case{"italic 30", 0, 0, 30, 10, 100}}) {
        SCOPED_TRACE(c.what);
        fresh();
        text::currentTextLine.height = c.height;
        text::currentTextLine.widthPercent = c.widthPercent;
        text::currentTextLine.round = c.round;
        text::currentTextLine.italicAngle = c.italic;
        text::rotationCos = static_cast<float>(std::cos(c.rotation * 0.017453292));
        text::rotationSin = static_cast<float>(std::sin(c.rotation * 0.017453292));
        const double sy = c.height / 100.0, sx = c.widthPercent / 100.0 * sy;
        const Pen pen = render('A', {5, 7}, 3);
        EXPECT_NEAR(pen.x, 5 + text::rotationCos * (sx * 60 - 3 * sy), 1e-9);
        EXPECT_NEAR(pen.y, 7 + text::rotationSin * (sx * 60 - 3 * sy), 1e-9);
        const std::vector<Segment> got = segmentsFrom(firstRow);
        ASSERT_EQ(got.size(), 1u);
        ASSERT_EQ(got[0].points.size(), 3u);
        const std::vector<std::pair<double, double>> uv = {{125, 60}, {125, 160}, {145, 160}};
        for (size_t k = 0; k < 3; ++k)
            EXPECT_TRUE(near(got[0].points[k],
                             expectedPoint({5, 7}, 30, 3, uv[k].first, uv[k].second, sx, sy, c.rotation)))
                << k;
        // 100 font units are the text's height.
        if (c.rotation == 0) {
            EXPECT_NEAR(got[0].points[1].y - got[0].points[0].y, c.height, 1e-4);
        }
        EXPECT_FLOAT_EQ(text::widthFactor, c.widthPercent / 100);
    }
}

TEST_F(StrokeFonts, KindsContinueFromTheLastPointAndAFaultyKindIsAFault) {
    FontFile f;
    // A polyline continued by kind 1, a full five-point Bezier (-8), an arc given by its code.
    f.glyphs['k'] = {40,
                     {stroke(0), pt(100, 60), pt(100, 100), stroke(1), pt(110, 100), stroke(-8), pt(112, 110),
                      pt(115, 112), pt(118, 110), pt(120, 100), stroke(-3), pt(125, 90), pt(130, 100)}};
    // A point before any stroke kind is drawn as nothing; a stroke of one point neither.
    f.glyphs['n'] = {40, {pt(100, 60), pt(110, 60), stroke(0), pt(120, 60), stroke(1), pt(130, 70)}};
    f.glyphs['x'] = {40, {stroke(0), pt(100, 60), pt(110, 60), stroke(5), pt(120, 60)}};
    f.glyphs['z'] = {40, {stroke(0), pt(100, 60), pt(110, 60), stroke(-20), pt(120, 60), pt(121, 60)}};
    install(f);
    render('k');
    std::vector<Segment> got = segmentsFrom(firstRow);
    const auto at = [](double u, double v) { return expectedPoint({}, 40, 0, u, v, 1, 1); };
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].type, -2);
    EXPECT_EQ(got[0].points.size(), 2u);
    EXPECT_EQ(got[1].type, -2);
    ASSERT_EQ(got[1].points.size(), 2u);
    EXPECT_TRUE(near(got[1].points[0], at(100, 100)));
    EXPECT_EQ(got[2].type, -3);
    ASSERT_EQ(got[2].points.size(), 5u);
    EXPECT_TRUE(near(got[2].points[0], at(110, 100)));
    EXPECT_TRUE(near(got[2].points[2], at(115, 112)));
    EXPECT_EQ(got[3].type, -3);
    ASSERT_EQ(got[3].points.size(), 3u);
    EXPECT_TRUE(near(got[3].points[0], at(120, 100)));
    EXPECT_TRUE(near(got[3].points[2], at(130, 100)));

    store::curRow = firstRow;
    store::clearRows(firstRow, firstRow + 40);
    render('n');
    got = segmentsFrom(firstRow);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(near(got[0].points[0], at(120, 60)));
    EXPECT_TRUE(near(got[0].points[1], at(130, 70)));

    // A kind that is no segment code would write a block's marker: the character is a fault.
    for (int code : {'x', 'z'}) {
        fresh();
        store::clearRows(firstRow, firstRow + 40);
        const Pen pen = render(code, {1, 1});
        EXPECT_EQ(pen.x, 1);
        EXPECT_TRUE(segmentsFrom(firstRow).empty());
    }
    EXPECT_EQ(faultMessages(), 1u);
    EXPECT_EQ(platform::beepCount, 2);
}

// ---- Kerning through the layout

TEST_F(StrokeFonts, KerningNarrowsTheSpacingGapAndSpacingWidensIt) {
    FontFile f;
    f.glyphs['A'] = bar(30);
    f.glyphs['V'] = bar(20);
    f.kerning[{'A', 'V'}] = 5;
    install(f);
    struct Case {
        const char* pair;
        float width, spacing;
        int32_t kern;
    };
    for (const Case& c : {Case{"AV", 1, 0, -11}, Case{"AV", 0.5f, 0, -12}, Case{"VA", 1, 0, -14},
                          Case{"VA", 1, 1, -32}, Case{"A ", 1, 0, -14}, Case{"A\x1a", 1, 0, 99}}) {
        int32_t kern = 99;
        text::kerningBetween(static_cast<uint8_t>(c.pair[0]), static_cast<uint8_t>(c.pair[1]), kern, c.spacing,
                             c.width);
        EXPECT_EQ(kern, c.kern) << c.pair << " " << c.width << " " << c.spacing;
    }

    text::currentTextLine.height = 10; // sy 0.1
    text::widthFactor = 1;
    double width = 0;
    text::measureTextWidth("AV", width);
    EXPECT_NEAR(width, 6 + 4 + 1.1, 1e-9);
    text::measureTextWidth("VA", width); // amount 0: a gap of 0.14 height
    EXPECT_NEAR(width, 4 + 6 + 1.4, 1e-9);

    // Laid out as figures: each unit of spacing adds 0.18 height before the character.
    text::currentTextLine.spacing = 1;
    const Pen pen = layout("VA");
    EXPECT_NEAR(pen.x, 4 + 6 + 1.4 + 1.8, 1e-6);
    const std::vector<Segment> got = segmentsFrom(firstRow);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(near(got[1].points[0], {static_cast<float>(4 + 1.4 + 1.8 + 3), 0}));
}

// ---- Render modes

TEST_F(StrokeFonts, MeasuringOnlyAdvancesAndTheCaptureFindsTheStrokes) {
    FontFile f;
    f.glyphs['A'] = bar(30);
    install(f);
    render::zoom = 2.5f;
    render::offX = 11;
    render::offY = 300;
    render::viewMode = 1;

    text::textOutputMode = 9;
    text::rotationCos = 0; // mode 9 does not turn
    text::rotationSin = 1;
    Pen pen = render('A', {1, 2}, 5);
    EXPECT_DOUBLE_EQ(pen.x, 1 + 60 - 5);
    EXPECT_DOUBLE_EQ(pen.y, 2);
    EXPECT_TRUE(segmentsFrom(firstRow).empty());

    text::rotationCos = 1;
    text::rotationSin = 0;
    text::currentTextLine.text = "AA";
    text::currentTextLine.origin = {10, 20};
    text::currentTextLine.height = 10;
    text::measureTextExtents(99);
    // Two bars 2 wide and 10 high, 6 + 1.4 apart.
    EXPECT_NEAR(text::currentTextLine.x1, 13, 1e-4);
    EXPECT_NEAR(text::currentTextLine.x2, 13 + 7.4 + 2, 1e-4);
    EXPECT_NEAR(text::currentTextLine.y1, 30, 1e-4);
    EXPECT_NEAR(text::currentTextLine.y2, 20, 1e-4);
    EXPECT_EQ(render::zoom, 2.5f);
    EXPECT_EQ(render::offX, 11);
    EXPECT_EQ(render::offY, 300);
    EXPECT_EQ(render::viewMode, 1);
    EXPECT_EQ(plot::captureMode, 0);
    EXPECT_EQ(plot::plottingActive, 0);
    EXPECT_TRUE(segmentsFrom(firstRow).empty());
}

TEST_F(StrokeFonts, OnTheCanvasStrokesTakeTheTextPenAndAPlotCutsThem) {
    FontFile f;
    f.glyphs['A'] = {30, {stroke(0), pt(125, 60), pt(125, 160)}};
    install(f);
    platform::Canvas& canvas = platform::tekening;
    render::zoom = 1;
    render::offX = 0;
    render::offY = 400;
    text::textOutputMode = 2;
    // A vertical line at x 30 from y 400 up to 300 in canvas pixels.
    const auto line = [] {
        std::set<qmtest::Pixel> pixels;
        for (int y = 305; y <= 395; ++y) pixels.insert({30, y});
        return pixels;
    };
    const auto colourOnLine = [&] { return canvas.getPixel(30, 350); };

    struct Case {
        const char* what;
        int16_t viewMode;
        uint8_t mode;
        int32_t colour; // on the line afterwards
    };
    render::borderColour = platform::rgb(200, 0, 0);
    for (const Case& c : {Case{"normal view", 0, 2, render::windowTextColour},
                          Case{"colour view", 10, 2, platform::rgb(200, 0, 0)},
                          Case{"wire-frame view, drawn in colour view", 1, 2, platform::rgb(200, 0, 0)}}) {
        SCOPED_TRACE(c.what);
        canvas.reset(640, 480);
        render::viewMode = c.viewMode;
        text::textOutputMode = c.mode;
        render('A');
        render('A'); // twice: no XOR pen takes it away again
        for (const qmtest::Pixel& p : line()) EXPECT_NE(canvas.getPixel(p.first, p.second), canvas.backColour);
        EXPECT_EQ(colourOnLine(), c.colour);
        EXPECT_EQ(render::viewMode, c.viewMode);
        // Mode 8 erases it.
        text::textOutputMode = 8;
        render('A');
        EXPECT_EQ(colourOnLine(), canvas.backColour);
    }
    EXPECT_TRUE(segmentsFrom(firstRow).empty());

    // While a plot runs the strokes go to the plot path, not onto the canvas.
    canvas.reset(640, 480);
    render::viewMode = 0;
    render::setIdentityView();
    text::textOutputMode = 2;
    plot::plottingActive = 1;
    qmtest::recordPlotterMoves();
    render('A', {100, 50});
    plot::plottingActive = 0;
    EXPECT_TRUE(qmtest::paintedPixels().empty());
    ASSERT_GE(qmtest::recordedPlotterMoves.size(), 2u);
    EXPECT_EQ(qmtest::recordedPlotterMoves.front().word, "PU");
    EXPECT_NEAR(qmtest::recordedPlotterMoves.front().x, 130, 1e-4);
    EXPECT_NEAR(qmtest::recordedPlotterMoves.front().y, 50, 1e-4);
    EXPECT_NEAR(qmtest::recordedPlotterMoves.back().x, 130, 1e-4);
    EXPECT_NEAR(qmtest::recordedPlotterMoves.back().y, 150, 1e-4);
}

// ---- Faults

TEST_F(StrokeFonts, AFaultyCharacterRendersNothingAndIsReportedOncePerCommand) {
    std::vector<std::pair<std::string, FontFile>> cases;
    const auto base = [] {
        FontFile f;
        f.glyphs['A'] = bar(30);
        return f;
    };
    {
        FontFile f = base();
        f.entries['B'] = {-1, 30, 0};
        cases.push_back({"P below 0", f});
    }
    {
        FontFile f = base();
        f.entries['B'] = {900000, 30, 2};
        cases.push_back({"P beyond the file", f});
    }
    {
        FontFile f = base();
        std::vector<Record> records = {stroke(0)};
        for (int k = 0; k < 302; ++k) records.push_back(pt(100 + k % 50, 60 + k % 7));
        f.glyphs['B'] = {30, records};
        cases.push_back({"302 points in one stroke", f});
    }
    {
        FontFile f = base();
        // 300 points after the last one: 301, and the middle point added makes 302.
        std::vector<Record> records = {stroke(0), pt(100, 60), stroke(-9)};
        for (int k = 0; k < 300; ++k) records.push_back(pt(100 + k % 50, 60 + k % 7));
        f.glyphs['B'] = {30, records};
        cases.push_back({"a Bezier that grows past 301 points", f});
    }
    {
        FontFile f = base();
        f.glyphs['B'] = bar(30);
        f.cutAt = 1280 + 143 * 143 + 4 * 4 + 6; // into B's records, after A's
        cases.push_back({"a short read of the records", f});
    }
    for (auto& [what, f] : cases) {
        SCOPED_TRACE(what);
        restart();
        install(f);
        const Pen pen = layout("ABA");
        // The two A with the gap before the second; B adds nothing, not even its own gap.
        EXPECT_NEAR(pen.x, 60 + 14 + 60, 1e-9);
        EXPECT_EQ(segmentsFrom(firstRow).size(), 2u);
        EXPECT_EQ(faultMessages(), 1u);
        const int beeps = platform::beepCount;
        EXPECT_GE(beeps, 1);
        // Drawn again: only beeps. The next command shows the message again.
        store::curRow = firstRow;
        layout("ABA");
        EXPECT_EQ(faultMessages(), 1u);
        EXPECT_GT(platform::beepCount, beeps);
        text::forgetStrokeFontFaults();
        store::curRow = firstRow;
        layout("B");
        EXPECT_EQ(faultMessages(), 2u);
    }
}

TEST_F(StrokeFonts, OnlyFilesDirectlyInTheTwoFontFoldersAreRead) {
    FontFile f;
    f.glyphs['A'] = bar(30);
    install(f, "test.qsf", "qlofonts");
    install(f, "rom.qsf", "romfonts");
    platform::makeFolder(dir + "/qlofonts/sub");
    writeFile("qlofonts/sub/deep.qsf", f.bytes());
    writeFile("other.qsf", f.bytes());
    ASSERT_EQ(::mkfifo((dir + "/qlofonts/pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        bool read;
    };
    for (const Case& c : {Case{"c:\\qlofonts\\test.qsf", true}, Case{"C:/QLOFONTS/TEST.QSF", true},
                          Case{"c:\\romfonts\\rom.qsf", true}, Case{"c:\\qlofonts\\sub\\deep.qsf", false},
                          Case{"c:\\qlofonts\\..\\other.qsf", false}, Case{"c:\\other.qsf", false},
                          Case{dir + "/qlofonts/test.qsf", false}, Case{"c:\\qlofonts\\pipe", false},
                          Case{"c:\\qlofonts\\sub", false}, Case{"c:\\qlofonts\\", false},
                          Case{"c:\\qlofonts\\missing.qsf", false}, Case{"d:\\qlofonts\\test.qsf", false}}) {
        SCOPED_TRACE(c.path);
        restart();
        text::ownFontPath = c.path;
        const Pen pen = layout("AA");
        EXPECT_EQ(segmentsFrom(firstRow).size(), c.read ? 2u : 0u);
        EXPECT_DOUBLE_EQ(pen.x, c.read ? 134 : 0);
        EXPECT_EQ(faultMessages(), c.read ? 0u : 1u);
        EXPECT_EQ(text::strokeFontFile(c.path).empty(), !c.read);
    }
}

// The fonts lie in the program's own folder (its "qlofonts" and "romfonts"), away from the top of
// the user's home; fonts a user put into those folders in the home folder, where the paths the
// drawings keep lead, are read as well, the program folder's first where both hold the name.
// Either way the user is shown the file that is read.
TEST_F(StrokeFonts, FontsAreReadFromTheProgramFolderAndStillFromTheHomeFolder) {
    const std::string home = dir + "/home", program = dir + "/home/.local/share/quillomark";
    platform::makeFolder(home);
    platform::driveRoot = home;
    platform::programFolder = program;
    FontFile narrow, wide;
    narrow.glyphs['A'] = bar(30);
    wide.glyphs['A'] = bar(45);
    for (const char* folder : {"/qlofonts", "/romfonts"}) {
        std::filesystem::create_directories(program + folder);
        std::filesystem::create_directories(home + folder);
    }
    writeFile("home/.local/share/quillomark/qlofonts/both.qsf", narrow.bytes());
    writeFile("home/qlofonts/both.qsf", wide.bytes());
    writeFile("home/qlofonts/old.qsf", wide.bytes());
    writeFile("home/romfonts/rom.qsf", wide.bytes());
    writeFile("home/.local/share/quillomark/romfonts/new.qsf", narrow.bytes());
    struct Case {
        std::string path, file;
        double advance;
    };
    for (const Case& c : {Case{"c:\\qlofonts\\both.qsf", program + "/qlofonts/both.qsf", 60},
                          Case{"c:\\qlofonts\\old.qsf", home + "/qlofonts/old.qsf", 90},
                          Case{"c:\\romfonts\\rom.qsf", home + "/romfonts/rom.qsf", 90},
                          Case{"c:\\romfonts\\new.qsf", program + "/romfonts/new.qsf", 60},
                          Case{"c:\\qlofonts\\gone.qsf", "", 0}}) {
        SCOPED_TRACE(c.path);
        text::ownFontPath = c.path;
        EXPECT_EQ(text::strokeFontFile(c.path), c.file);
        EXPECT_DOUBLE_EQ(render('A').x, c.advance);
        EXPECT_EQ(text::shownStrokeFontPath(c.path),
                  platform::shownPath(c.file.empty() ? program + "/qlofonts/gone.qsf" : c.file));
    }
    EXPECT_EQ(text::shownStrokeFontPath("c:\\fonts\\x.qsf"), platform::shownPath("c:\\fonts\\x.qsf"));
    // The text dialog lists each name once.
    EXPECT_EQ(text::strokeFontNames(text::qloFontsFolder), (std::vector<std::string>{"both.qsf", "old.qsf"}));
    EXPECT_EQ(text::strokeFontNames(text::romFontsFolder), (std::vector<std::string>{"new.qsf", "rom.qsf"}));
}

TEST_F(StrokeFonts, CodesOutsideTheIndexRenderNothing) {
    FontFile f;
    f.glyphs['A'] = bar(30);
    f.glyphs[175] = bar(10);
    install(f);
    for (int code : {31, 176, 200, 255, 0, -3, 10, 13}) {
        const Pen pen = render(code, {1, 2});
        EXPECT_EQ(pen.x, 1) << code;
        EXPECT_EQ(pen.y, 2) << code;
    }
    EXPECT_TRUE(segmentsFrom(firstRow).empty());
    EXPECT_DOUBLE_EQ(render(175).x, 20);
    EXPECT_EQ(platform::beepCount, 0);
}

TEST_F(StrokeFonts, AChangedFontFileIsReadAgain) {
    FontFile f;
    f.glyphs['A'] = bar(30);
    install(f);
    EXPECT_DOUBLE_EQ(render('A').x, 60);
    f.glyphs['A'] = bar(45);
    f.glyphs['B'] = bar(45);
    install(f);
    EXPECT_DOUBLE_EQ(render('A').x, 90);
}

// A text being laid out looks its font file up once: a file rewritten meanwhile is read by the
// next text.
TEST_F(StrokeFonts, ATextLooksAtItsFontFileOnce) {
    FontFile f;
    f.glyphs['A'] = bar(30);
    install(f);
    {
        const text::StrokeFontLook look;
        EXPECT_DOUBLE_EQ(render('A').x, 60);
        f.glyphs['A'] = bar(45);
        install(f);
        {
            const text::StrokeFontLook inner;
            EXPECT_DOUBLE_EQ(render('A').x, 60);
        }
        EXPECT_DOUBLE_EQ(render('A').x, 60);
    }
    EXPECT_DOUBLE_EQ(render('A').x, 90);
}

// ---- The own-font list rows

TEST_F(StrokeFonts, ListRowsHoldTheDisplayNameAndThePathAtItsColumn) {
    FontFile q;
    q.name = "Single stroke";
    install(q, "single.qsf", "qlofonts");
    FontFile r;
    r.name = "Roman strokes of thirty-six bytes!!";
    r.nameBytes = 36;
    install(r, "roman.qsf", "romfonts");
    FontFile shortFile;
    shortFile.name = "Cut";
    shortFile.cutAt = 20;
    install(shortFile, "cut.qsf", "qlofonts");

    const std::string row = text::readOwnFontName("single.qsf");
    EXPECT_EQ(row, std::string("Single stroke") + std::string(19, ' ') + std::string(9, ' ') + "c:\\qlofonts\\single.qsf");
    EXPECT_EQ(row.substr(41), "c:\\qlofonts\\single.qsf"); // column 42
    const std::string rom = text::readRomFontName("roman.qsf");
    EXPECT_EQ(rom.substr(0, 36), "Roman strokes of thirty-six bytes!! ");
    EXPECT_EQ(rom.substr(45), "c:\\romfonts\\roman.qsf"); // column 46
    EXPECT_EQ(text::readOwnFontName("cut.qsf"), "Cut" + std::string(29 + 9, ' ') + "c:\\qlofonts\\cut.qsf");
    EXPECT_EQ(text::readOwnFontName("none.qsf"), std::string(41, ' ') + "c:\\qlofonts\\none.qsf");
}

// ---- The shipped font

TEST_F(StrokeFonts, TheShippedSingleLineFontRendersAndKernsFromTheFontFolder) {
    platform::makeFolder(dir + "/qlofonts");
    platform::copyFile(std::string(QM_SOURCE_ROOT) + "/data/qlofonts/QMLINE.QLF", dir + "/qlofonts/QMLINE.QLF");
    text::ownFontPath = "c:\\qlofonts\\QMLINE.QLF";
    EXPECT_EQ(text::readOwnFontName("QMLINE.QLF").substr(0, 32), "Quillomark Single Line          ");

    // A and V: 60 wide with 3 on each side; the pair is drawn 16 units closer than its gap of 14.
    int16_t amount = 0;
    text::ownFontKerning('A', 'V', amount);
    EXPECT_EQ(amount, 24);
    text::widthFactor = 1;
    double width = 0;
    text::measureTextWidth("AV", width);
    EXPECT_NEAR(width, 66 + 66 - 2, 1e-9);

    // "HI" as figures: the H's three bars and the I's one.
    const Pen pen = layout("HI");
    EXPECT_NEAR(pen.x, 62 + 14 + 6, 1e-9);
    const std::vector<Segment> got = segmentsFrom(firstRow);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(near(got[0].points[0], {3, 0}, 1e-3));
    EXPECT_TRUE(near(got[0].points[1], {3, 100}, 1e-3));
    EXPECT_TRUE(near(got[3].points[0], {62 + 14 + 3, 0}, 1e-3));
    EXPECT_TRUE(near(got[3].points[1], {62 + 14 + 3, 100}, 1e-3));

    // Every letter and digit has strokes, capitals and digits 100 high within their advance,
    // small capitals lower, and no character reports a fault.
    for (int code = 33; code <= 122; ++code) {
        const char ch = static_cast<char>(code);
        if (!std::isalnum(static_cast<unsigned char>(ch))) continue;
        SCOPED_TRACE(std::string(1, ch));
        fresh();
        text::currentTextLine.text = std::string(1, ch);
        text::measureTextExtents(99);
        double advance = 0;
        text::measureTextWidth(text::currentTextLine.text, advance);
        EXPECT_GE(text::currentTextLine.x1, 0);
        EXPECT_LE(text::currentTextLine.x2, advance);
        EXPECT_GT(text::currentTextLine.x2, text::currentTextLine.x1 - 1e-3);
        if (std::islower(static_cast<unsigned char>(ch))) {
            EXPECT_NEAR(text::currentTextLine.y1, 72, 1);
        } else if (ch != 'Q') {
            EXPECT_NEAR(text::currentTextLine.y1 - text::currentTextLine.y2, 100, 1.5);
        }
    }
    EXPECT_EQ(platform::beepCount, 0);
}

} // namespace
