// Text layout on real fonts under the tests' font configuration: the pen after each character
// (advance, kerning pair, letter spacing), widths, line starts (alignment, pitch, slant,
// rotation), the corner points and outline box of measure mode, the text dialog's preview, and
// texts bent on an arc, whose places the test computes from the circle itself.
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/textcodec.h"
#include "render/plotmoves.h"
#include "render/textfigures.h"
#include "shared/units.h"
#include "shared/view.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/extents.h"
#include "store/textlines.h"
#include "support/canvaspixels.h"
#include "support/fontconfiguration.h"
#include "support/signrecord.h"
#include "support/testenv.h"
#include "text/fontviewform.h"
#include "text/textarc.h"
#include "text/textengine.h"
#include "text/textlayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

namespace {

using qmtest::TestFace;
using qmtest::TestFontConfiguration;
using text::TextLineRecord;
namespace dialog = text::fontviewform;

constexpr double degrees = 0.017453292;

struct Pen {
    double x = 0, y = 0;
};

// Draws the text in DejaVu Sans, 10 high and bent by round degrees, in the text dialog's
// preview; where the pen ends.
Pen preview(const std::string& s, float round) {
    TextLineRecord r = qmtest::textRecord("DejaVu Sans", s, 0, 0, 10, 0);
    r.round = round;
    r.outputMode = 1;
    r.colour = 0;
    text::currentTextLine = r;
    Pen p;
    text::selectTextFont(2, p.x, p.y);
    return p;
}

// A glyph's origin and its baseline's direction.
struct Placed {
    double x = 0, y = 0;
    double sin = 0, cos = 1;
};

class TextLayout : public qmtest::QmTest {
protected:
    void SetUp() override {
        QmTest::SetUp();
        fonts = std::make_unique<TestFontConfiguration>(dir);
        qmtest::layOutline();
        store::recountUsedRows();
    }

    // Makes the face's font for a stored text of height 10 and weight 400 (unless named) at the
    // origin (the text left empty for the selection, as the text figures do) and selects it into
    // the preview's context.
    static void useFont(const std::string& face, float widthPercent = 100, uint8_t outputMode = 2,
                        float height = 10, int32_t weight = 400) {
        TextLineRecord r;
        r.fontKind = 1;
        text::stringToFaceName(r, face);
        r.weight = weight;
        r.height = height;
        r.widthPercent = widthPercent;
        r.interline = 1.5f;
        r.outputMode = outputMode;
        text::currentTextLine = r;
        double x = 0, y = 0;
        text::selectTextFont(2, x, y);
        text::selectTextFontIntoPreview();
        placed.clear();
    }

    // Lays the text out from the origin as the canvas would (the record's mode 2 written as new
    // figures, mode 33, which places glyphs alike, other modes as they are); the glyphs drawn
    // with their places are in `placed`.
    static Pen layout(const std::string& s, float pitch = 15, int16_t lineNumber = 17) {
        placed.clear();
        const uint8_t mode = text::currentTextLine.outputMode;
        text::textOutputMode = mode == 2 ? 33 : mode;
        text::rotationSin = static_cast<float>(std::sin(text::currentTextLine.rotation * degrees));
        text::rotationCos = static_cast<float>(std::cos(text::currentTextLine.rotation * degrees));
        store::curRow = firstRow;
        Pen p{text::currentTextLine.origin.x, text::currentTextLine.origin.y};
        text::layoutText(p.x, p.y, pitch, s, lineNumber);
        if (text::textOutputMode == 33) readPlaces(s);
        text::textOutputMode = mode;
        return p;
    }

    // Where each glyph of the text stands: its origin and baseline direction, solved from its
    // written outline against the same glyph written alone at the origin, unturned (the two
    // differ by a turn and a shift only).
    static void readPlaces(const std::string& s) {
        const int32_t laidEnd = store::curRow;
        int32_t row = firstRow;
        const float keptSin = text::rotationSin, keptCos = text::rotationCos;
        for (const char c : s) {
            std::vector<uint8_t> buffer;
            if (c == '\r' || c == '\n' || dialog::outpictureFont.glyphOutline(static_cast<uint8_t>(c), buffer) <= 0)
                continue;
            const int32_t alone = store::curRow;
            text::rotationSin = 0;
            text::rotationCos = 1;
            int16_t colour = 1;
            text::emitGlyphOutline(buffer, static_cast<int32_t>(buffer.size()), 0, 0, colour);
            const int32_t rows = store::curRow - alone;
            ASSERT_LE(row + rows, laidEnd) << "glyph " << placed.size();
            // Local (along, across) and laid points of the glyph, markers left out.
            std::vector<store::Row> local, laid;
            for (int32_t k = 0; k < rows;) {
                const auto points = static_cast<int32_t>(store::rowAt(alone + k).y); // after the marker
                for (int32_t p = 1; p <= points; ++p) {
                    local.push_back(store::rowAt(alone + k + p));
                    laid.push_back(store::rowAt(row + k + p));
                }
                k += 1 + points;
            }
            ASSERT_GE(local.size(), 2u);
            size_t far = 1;
            const auto distance = [&](size_t k) { return std::hypot(local[k].x - local[0].x, local[k].y - local[0].y); };
            for (size_t k = 2; k < local.size(); ++k)
                if (distance(k) > distance(far)) far = k;
            const double turn = std::atan2(laid[far].y - laid[0].y, laid[far].x - laid[0].x) -
                                std::atan2(local[far].y - local[0].y, local[far].x - local[0].x);
            Placed g{0, 0, std::sin(turn), std::cos(turn)};
            g.x = laid[0].x - (g.cos * local[0].x - g.sin * local[0].y);
            g.y = laid[0].y - (g.sin * local[0].x + g.cos * local[0].y);
            placed.push_back(g);
            row += rows;
        }
        text::rotationSin = keptSin;
        text::rotationCos = keptCos;
        EXPECT_EQ(row, laidEnd) << "every written row belongs to a glyph";
    }

    static int32_t advance(int code) {
        platform::CharWidths w;
        EXPECT_TRUE(dialog::outpictureFont.charWidths(code, w)) << code;
        return w.a + w.b + w.c;
    }
    // The amount of the last pair for the codes in the font's own list.
    static int32_t pairAmount(int first, int second) {
        int32_t amount = 0;
        for (const platform::KerningPair& p : dialog::outpictureFont.kerningPairs())
            if (p.first == first && p.second == second) amount = p.amount;
        return amount;
    }

    static constexpr int32_t firstRow = 7;
    static inline std::vector<Placed> placed;
    std::unique_ptr<TestFontConfiguration> fonts;
};

#define NEED_FACES(...) QM_NEED_FACES(*fonts, __VA_ARGS__)

void expectNear(const Placed& call, double x, double y, const std::string& what,
                double tolerance = 1e-4) {
    EXPECT_NEAR(call.x, x, tolerance) << what;
    EXPECT_NEAR(call.y, y, tolerance) << what;
}

// ---- Characters at the pen

TEST_F(TextLayout, ThePenMovesByAdvanceKerningAndSpacing) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    struct Case {
        const char* face;
        std::string text;
        float width, spacing;
        int32_t kern;       // before the last character
        double pen;         // in font units
        size_t glyphs;      // drawn
        double lastGlyphAt; // in font units
    };
    const Case cases[] = {
        {"DejaVu Sans", "AV", 100, 0, -131, 2671, 2, 1401 - 131},
        {"DejaVu Sans", "AV", 100, 1, 149, 2951, 2, 1401 + 149},
        {"DejaVu Sans", "AV", 50, 0, -66, 1335, 2, 700.5 - 66}, // -65.5 to the even -66
        {"Liberation Sans", " A", 100, 0, -113, 1822, 1, 569 - 113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " \"" + c.text + "\" " + std::to_string(c.width) + " " +
                     std::to_string(c.spacing));
        useFont(c.face, c.width);
        text::currentTextLine.spacing = c.spacing;
        int32_t kern = 0;
        text::kerningBetween(static_cast<uint8_t>(c.text[0]), static_cast<uint8_t>(c.text[1]), kern, c.spacing,
                             c.width / 100);
        EXPECT_EQ(kern, c.kern);
        const double s = text::glyphScale;
        const Pen pen = layout(c.text);
        EXPECT_NEAR(pen.x, c.pen * s, 1e-4);
        EXPECT_EQ(pen.y, 0);
        ASSERT_EQ(placed.size(), c.glyphs);
        expectNear(placed.back(), c.lastGlyphAt * s, 0, "last glyph");
    }
}

TEST_F(TextLayout, KerningTakesTheLastPairAndNothingBelowCode27) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::fixtures);
    useFont("DejaVu Sans");
    for (const auto& [previous, current] : std::vector<std::pair<int, int>>{{26, 'V'}, {'A', 26}, {10, 'A'}, {'A', 13}}) {
        int32_t kern = 5;
        text::kerningBetween(previous, current, kern, 1, 1);
        EXPECT_EQ(kern, 5) << previous << " " << current;
    }
    int32_t kern = 5;
    text::kerningBetween(27, 'V', kern, 1, 1);
    EXPECT_EQ(kern, 280); // no pair: the spacing alone

    // The fixture font lists (A, V) twice: the later amount counts.
    useFont("QM Fixture");
    std::vector<int32_t> amounts;
    for (const platform::KerningPair& p : text::kerningPairs)
        if (p.first == 'A' && p.second == 'V') amounts.push_back(p.amount);
    ASSERT_EQ(amounts.size(), 2u);
    ASSERT_NE(amounts[0], amounts[1]);
    kern = 0;
    text::kerningBetween('A', 'V', kern, 0, 1);
    EXPECT_EQ(kern, amounts[1]);
    EXPECT_EQ(text::kerningAmount('V', 'A'), pairAmount('V', 'A'));
    EXPECT_EQ(text::kerningAmount('V', 'V'), 0);
}

TEST_F(TextLayout, MeasuringAdvancesAloneAndLineBreaksAndMissingCharactersDoNothing) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::fixtures);
    useFont("DejaVu Sans");
    const double s = text::glyphScale;
    text::textOutputMode = 9;
    for (const float rotation : {0.0f, 90.0f, 33.0f}) {
        text::rotationSin = static_cast<float>(std::sin(rotation * degrees));
        text::rotationCos = static_cast<float>(std::cos(rotation * degrees));
        for (const int32_t kern : {0, -131, 400}) {
            double x = 3, y = 4;
            text::renderGlyph('V', x, y, kern);
            EXPECT_NEAR(x, 3 + 1401 * s, 1e-5) << rotation << " " << kern;
            EXPECT_EQ(y, 4);
        }
    }
    const int32_t rowBefore = store::curRow;
    for (const uint8_t mode : {2, 9, 33, 99}) {
        text::textOutputMode = mode;
        for (const int code : {10, 13}) {
            double x = 3, y = 4;
            text::renderGlyph(code, x, y, 100);
            EXPECT_EQ(x, 3);
            EXPECT_EQ(y, 4);
        }
    }
    // Nothing drawn on the canvas nor written into the drawing.
    EXPECT_TRUE(qmtest::paintedPixels().empty());
    EXPECT_EQ(store::curRow, rowBefore);

    // The fixture font has no B: skipped, the pen stays.
    useFont("QM Fixture");
    const Pen pen = layout("ABA");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NEAR(pen.x, 2 * advance('A') * text::glyphScale, 1e-4);
}

// ---- Widths

TEST_F(TextLayout, TheWidthIsTheWidestLinesAdvancesWithoutKerningOrSpacing) {
    NEED_FACES(TestFace::dejaVuSans);
    for (const float spacing : {0.0f, 2.0f}) {
        useFont("DejaVu Sans");
        text::currentTextLine.spacing = spacing;
        const double s = text::glyphScale;
        double w = 0;
        text::measureTextWidth("AA\r\nA", w);
        EXPECT_NEAR(w, 2802 * s, 1e-4) << spacing;
        text::measureTextWidth("AV", w); // a kerned pair
        EXPECT_NEAR(w, 2802 * s, 1e-4) << spacing;
        text::measureTextWidth("A\r\nAVA", w);
        EXPECT_NEAR(w, 3 * 1401 * s, 1e-4) << spacing;
        // The line that begins at the line feed (character 4), or after it.
        text::measureLineWidth(4, "AV\r\nA", w);
        EXPECT_NEAR(w, 1401 * s, 1e-4) << spacing;
        text::measureLineWidth(5, "AV\r\nA", w);
        EXPECT_NEAR(w, 1401 * s, 1e-4) << spacing;
        text::measureLineWidth(1, "AV\r\nAVA", w);
        EXPECT_NEAR(w, 2802 * s, 1e-4) << spacing;
    }
    useFont("DejaVu Sans", -100);
    double w = 0;
    text::measureTextWidth("AA\r\nA", w);
    EXPECT_NEAR(w, -2802 * text::glyphScale, 1e-4);
    useFont("DejaVu Sans", 0);
    text::measureTextWidth("AA\r\nA", w);
    EXPECT_EQ(w, 0);
}

TEST_F(TextLayout, MeasuringPutsBackTheFieldsAndTheModeItChanges) {
    NEED_FACES(TestFace::dejaVuSans);
    useFont("DejaVu Sans");
    TextLineRecord& t = text::currentTextLine;
    t.rotation = 30;
    t.round = 45;
    t.radius = 12;
    text::textOutputMode = 3;
    double w = 0;
    text::measureTextWidth("AV", w);
    EXPECT_EQ(t.rotation, 30);
    EXPECT_EQ(t.round, 45);
    EXPECT_EQ(t.radius, 12);
    EXPECT_EQ(text::textOutputMode, 3);
}

// ---- Lines

TEST_F(TextLayout, LinesStartByAlignmentPitchSlantAndRotation) {
    NEED_FACES(TestFace::dejaVuSans);
    struct Case {
        const char* what;
        std::string text;
        uint8_t alignment;
        float italic, rotation, pitch;
        size_t glyph; // the first glyph of the line looked at
        double x, y;  // where it stands (font units times s when `scaled`)
        bool scaled;
    };
    useFont("DejaVu Sans");
    const double ab = advance('A') + advance('B'), c = advance('C');
    const double s = text::glyphScale;
    const double slantBack = 20 * std::tan(10 * degrees);
    const Case cases[] = {
        {"right-aligned, line 1", "AB\r\nC", 2, 0, 0, 15, 0, 0, 0, true},
        {"right-aligned, line 2", "AB\r\nC", 2, 0, 0, 15, 2, ab - c, -15 / s, true},
        {"centred single line", "AV", 1, 0, 0, 15, 0, 0, 0, true},
        {"centred, line 2", "AV\r\nA", 1, 0, 0, 15, 2, 700.5, -15 / s, true},
        {"left, line 2", "AV\r\nA", 0, 0, 0, 15, 2, 0, -15 / s, true},
        {"italic 10, pitch 20", "A\r\nA", 0, 10, 0, 20, 1, -slantBack, -20, false},
        {"rotation 90", "A\r\nA", 0, 0, 90, 20, 1, 20, 0, false},
    };
    for (const Case& k : cases) {
        useFont("DejaVu Sans");
        TextLineRecord& t = text::currentTextLine;
        t.alignment = k.alignment;
        t.italicAngle = k.italic;
        t.rotation = k.rotation;
        layout(k.text, k.pitch);
        ASSERT_GT(placed.size(), k.glyph) << k.what;
        const double f = k.scaled ? s : 1;
        expectNear(placed[k.glyph], k.x * f, k.y * f, k.what);
    }
    EXPECT_NEAR(slantBack, 3.5265, 1e-4);

    // A text of line breaks alone draws nothing; the pen goes down a line.
    useFont("DejaVu Sans");
    const Pen pen = layout("\r\n", 15);
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(pen.x, 0);
    EXPECT_EQ(pen.y, -15);
}

// ---- Measure mode

TEST_F(TextLayout, MeasureModeSetsTheCornersAndTheOutlineBox) {
    NEED_FACES(TestFace::dejaVuSans);
    useFont("DejaVu Sans");
    const double s = text::glyphScale;
    TextLineRecord& t = text::currentTextLine;
    t.text = "AV";
    t.italicAngle = 10;
    t.outputMode = 2;
    text::textOutputMode = 3;
    render::zoom = 2;
    render::offX = 8;
    text::measureTextExtents(99);
    const double top = 10, slant = 10 * std::tan(10 * degrees);
    EXPECT_NEAR(t.baseStart.x, 0, 1e-5);
    EXPECT_NEAR(t.baseStart.y, 0, 1e-5);
    EXPECT_NEAR(t.baseEnd.x, 2671 * s, 1e-4);
    EXPECT_NEAR(t.baseEnd.y, 0, 1e-5);
    EXPECT_NEAR(t.topEnd.x, 2671 * s, 1e-4);
    EXPECT_NEAR(t.topEnd.y, top, 1e-5);
    EXPECT_NEAR(t.topEndSlanted.x, 2671 * s + slant, 1e-4);
    EXPECT_NEAR(t.topEndSlanted.y, top, 1e-5);
    EXPECT_EQ(t.outputMode, 2);
    EXPECT_EQ(text::textOutputMode, 3);
    EXPECT_EQ(render::zoom, 2);
    EXPECT_EQ(render::offX, 8);
    EXPECT_EQ(plot::captureMode, 0);
    EXPECT_EQ(plot::plottingActive, 0);

    t.text = "I";
    t.italicAngle = 0;
    text::measureTextExtents(99);
    EXPECT_NEAR(t.x1, 1.3873, 1e-4);
    EXPECT_NEAR(t.y1, 10.3048, 1e-4);
    EXPECT_NEAR(t.x2, 2.7815, 1e-4);
    EXPECT_NEAR(t.y2, 0, 1e-4);
    EXPECT_NEAR(t.x1, 201 * s, 1e-5);
    EXPECT_NEAR(t.y1, 1493 * s, 1e-4);

    // Any other mode does nothing.
    const TextLineRecord before = t;
    t.text = "AV";
    text::measureTextExtents(2);
    t.text = "I";
    EXPECT_FALSE(text::textLinesDiffer(t, before));

    t.text = "   ";
    text::measureTextExtents(99);
    EXPECT_EQ(t.x1, 8000);
    EXPECT_EQ(t.y1, -5000);
    EXPECT_EQ(t.x2, -5000);
    EXPECT_EQ(t.y2, 8000);
}

// ---- The text dialog's preview

TEST_F(TextLayout, ThePreviewStartsAtItsPenWithGuideLinesAndDrawsArcsStraight) {
    NEED_FACES(TestFace::dejaVuSans);
    dialog::previewscalebar.value = 60;
    Pen pen = preview("A", 0);
    const double s = text::glyphScale;
    EXPECT_NEAR(s, 0.7446, 1e-4);
    EXPECT_NEAR(pen.x, 10 + 1401 * s, 1e-3);
    // The baseline lies the face's ascent (1900 of its 2048-unit em) below the top guide, so that
    // tall letters and accents stay inside the preview.
    EXPECT_EQ(pen.y, 1615);
    const platform::Canvas& picture = dialog::outpicture;
    const int32_t guide = platform::rgb(155, 165, 155);
    for (const int32_t x : {150, 300, 599}) {
        EXPECT_EQ(picture.getPixel(x, 108), guide) << x; // 1615 twips
        EXPECT_EQ(picture.getPixel(x, 13), guide) << x; // 200 twips
        EXPECT_EQ(picture.getPixel(x, 40), picture.backColour) << x;
    }
    EXPECT_NE(picture.getPixel(1, 103), picture.backColour); // the glyph's mark at its start

    pen = preview("A\r\nA", 0);
    EXPECT_NEAR(pen.x, 10 + 1401 * s, 1e-3);
    EXPECT_EQ(pen.y, 1615 + 1500); // pitch -1500 in the picture's y downward

    preview("AVA", 0);
    const std::vector<int32_t> straight = qmtest::canvasPicture(picture);
    preview("AVA", 90);
    EXPECT_EQ(qmtest::canvasPicture(picture), straight);
    EXPECT_TRUE(qmtest::paintedPixels().empty()); // nothing on the canvas
}

TEST_F(TextLayout, APreviewSampleWiderThanThePreviewIsDrawnSmallerToShowWhole) {
    NEED_FACES(TestFace::dejaVuSans);
    dialog::previewscalebar.value = 60;
    const Pen pen = preview("Quillomark lettering for sign makers and cutting plotters", 0);
    const double room = dialog::outpictureWidth * dialog::outpictureTwipsPerPixel;
    EXPECT_GT(pen.x, room / 2);
    EXPECT_LE(pen.x, room - 10);
    // The bar's scale stays the user's choice.
    EXPECT_NEAR(text::glyphScale, 0.7446, 1e-4);
    const platform::Canvas& picture = dialog::outpicture;
    int inkAtTheRightEdge = 0;
    for (int32_t y = 0; y < dialog::outpictureHeight; ++y) {
        const int32_t c = picture.getPixel(dialog::outpictureWidth - 1, y);
        if (c != picture.backColour && c != platform::rgb(155, 165, 155)) ++inkAtTheRightEdge;
    }
    EXPECT_EQ(inkAtTheRightEdge, 0);
}

// ---- Arcs

// The circle of a one-line text from its own definition: through the baseline's ends and the
// point pushed off the chord's middle by round x chord / 450 (y up, rotation 0), the radius that
// gives an arc of round degrees the chord's length, the angles measured from the centre.
struct Circle {
    double cx, cy, radius, start, sweep;
};

Circle circleOf(double chord, double round, double height) {
    const double pi = std::numbers::pi;
    const double push = round * chord / 120 / 3.75;
    Circle c{};
    c.cx = chord / 2;
    c.cy = (push * push - chord * chord / 4) / (2 * push);
    c.radius = std::fabs(chord / round * 360 / pi / 2);
    if (round < 0) c.cy += height;
    c.start = -round / 360 * pi + pi / 2 - (round < 0 ? pi : 0);
    c.sweep = round / 180 * pi;
    return c;
}

TEST_F(TextLayout, OnAnArcEachGlyphIsCentredAtItsDistanceAndTurnedToTheTangent) {
    NEED_FACES(TestFace::dejaVuSans);
    const std::string s = "AVAV";
    for (const float round : {90.0f, -90.0f, 60.0f}) {
        SCOPED_TRACE(round);
        useFont("DejaVu Sans");
        const double k = text::glyphScale;
        // The glyphs along the straight line: origin and advance in font units.
        std::vector<double> at, adv;
        double pen = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            if (i > 0) pen += pairAmount(s[i - 1], s[i]);
            at.push_back(pen);
            adv.push_back(advance(s[i]));
            pen += adv.back();
        }
        const double chord = 4 * 1401 * k;
        const Circle circle = circleOf(chord, round, 10);

        TextLineRecord& t = text::currentTextLine;
        t.round = round;
        t.baseStart = {0, 0};
        const Pen end = layout(s);
        EXPECT_NEAR(end.x, pen * k, 1e-4); // where the straight line ends
        EXPECT_NEAR(end.y, 0, 1e-6);
        EXPECT_NEAR(text::textArcRadius, circle.radius, 1e-3);
        EXPECT_NEAR(text::textArcCentreX, circle.cx, 1e-3);
        EXPECT_NEAR(text::textArcCentreY, circle.cy, 1e-3);
        ASSERT_EQ(placed.size(), s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            const double u = adv[i] * k;
            const double a = circle.start + (at[i] * k + u / 2) / chord * circle.sweep;
            const Placed& g = placed[i];
            const double dirX = round > 0 ? std::cos(a - std::numbers::pi / 2) : -std::cos(a - std::numbers::pi / 2);
            const double dirY = round > 0 ? -std::sin(a - std::numbers::pi / 2) : std::sin(a - std::numbers::pi / 2);
            EXPECT_NEAR(g.cos, dirX, 1e-5) << i;
            EXPECT_NEAR(g.sin, dirY, 1e-5) << i;
            // The middle of the glyph's baseline (positive round) or of its top (negative) lies on
            // the circle at angle a.
            const double up = round > 0 ? 0 : 10;
            const double mx = g.x + u / 2 * g.cos - up * g.sin, my = g.y + u / 2 * g.sin + up * g.cos;
            EXPECT_NEAR(mx, circle.cx - circle.radius * std::cos(a), 1e-3) << i;
            EXPECT_NEAR(my, circle.cy + circle.radius * std::sin(a), 1e-3) << i;
        }
        EXPECT_EQ(text::rotationSin, 0); // the straight direction again
        EXPECT_EQ(text::rotationCos, 1);
    }

    // Mirrored, the text starts at the end angle.
    useFont("DejaVu Sans", -100);
    text::currentTextLine.round = 90;
    layout(s);
    EXPECT_NEAR(text::textArcStartAngle, std::numbers::pi / 2 + std::numbers::pi / 4, 1e-6);
    EXPECT_NEAR(text::textArcSweep, std::numbers::pi / 2, 1e-6);
}

// A flat arc tends to the straight text. A text 2.5 m long at round 1 has its circle's centre
// some 140,000 units off the chord, and at round 0.001 some 140 million: the text takes that
// circle (the radius from the baseline's end to the centre of the circle through the ends and
// the pushed middle), so the letters keep the straight text's order and spacing, the word
// nearly as wide as straight, not piled up on a circle of 100,000 units.
TEST_F(TextLayout, AFlatArcSpreadsTheLettersAsTheStraightTextDoes) {
    NEED_FACES(TestFace::dejaVuSans);
    const std::string s = "Vinyl banners for sale";
    useFont("DejaVu Sans", 100, 2, 200);
    const double w = layout(s).x;
    const std::vector<Placed> straight = placed;
    ASSERT_GT(56.25 * w, 100000.0); // the circle at round 1 lies beyond 100,000 units
    for (const float round : {1.0f, 0.001f, -1.0f}) {
        SCOPED_TRACE(round);
        text::currentTextLine.round = round;
        text::currentTextLine.baseStart = {0, 0};
        layout(s);
        const double chord = text::currentTextLine.baseEnd.x; // w as the record holds it
        const double push = round * chord / 450;
        const double centreY = (push * push - chord * chord / 4) / (2 * push);
        EXPECT_NEAR(text::textArcRadius, std::hypot(chord / 2, centreY), 1e-9 * std::fabs(centreY));
        EXPECT_NEAR(text::textArcCentreX, chord / 2, 1e-6);
        ASSERT_EQ(placed.size(), straight.size());
        for (size_t i = 1; i < placed.size(); ++i)
            EXPECT_NEAR(placed[i].x - placed[0].x, straight[i].x - straight[0].x, 0.025 * w) << i;
    }
}

// However flat the arc, its letters keep the straight text's baseline and turn, and their order:
// the huge circle carries no rounding of its angles or of its middle point into the places, on
// either side of the baseline. They stand 1.8 % closer together, as the written layout draws
// them: its middle point is pushed round x chord / 450 off the chord, where an arc of round
// degrees bulges round x chord x pi / 1440, so the circle is that much tighter, and the span from
// the first letter to the last is 450 pi / 1440 of the straight one's. On a short line (height 10,
// some 57 units) that keeps every letter within a drawing unit of the straight text's; at a sign's
// height (100, some 570 units) the first and last letters lie over 4 units in.
TEST_F(TextLayout, ANearlyFlatArcSetsTheStraightTextsLetters1Point8PercentCloser) {
    NEED_FACES(TestFace::dejaVuSans);
    const std::string s = "AVATAR";
    const double closer = 450 * std::numbers::pi / 1440;
    for (const float height : {10.0f, 100.0f}) {
        useFont("DejaVu Sans", 100, 2, height);
        text::currentTextLine.origin = text::currentTextLine.baseStart = {5, 5};
        layout(s);
        const std::vector<Placed> straight = placed;
        for (const float round : {1e-6f, -1e-6f, 1e-30f, -1e-30f}) {
            SCOPED_TRACE(std::to_string(height) + " " + std::to_string(round));
            text::currentTextLine.round = round;
            layout(s);
            ASSERT_EQ(placed.size(), straight.size());
            const size_t last = placed.size() - 1;
            EXPECT_NEAR((placed[last].x - placed[0].x) / (straight[last].x - straight[0].x), closer, 2e-4);
            double farthest = 0;
            for (size_t i = 0; i < placed.size(); ++i) {
                EXPECT_NEAR(placed[i].y, straight[i].y, 1e-3) << i;
                EXPECT_NEAR(placed[i].cos, 1, 1e-5) << i;
                EXPECT_NEAR(placed[i].sin, 0, 1e-5) << i;
                if (i > 0) EXPECT_GT(placed[i].x, placed[i - 1].x) << i;
                farthest = std::max(farthest, std::fabs(placed[i].x - straight[i].x));
            }
            if (height == 10.0f)
                EXPECT_LT(farthest, 1.0);
            else
                EXPECT_GT(farthest, 4.0);
        }
    }
}

// A line without width: the arc's length is 0.001 and its radius 0, so every glyph is placed on
// the centre, never a division by 0.
TEST_F(TextLayout, AnArcOfNoWidthPlacesTheGlyphsOnItsCentre) {
    NEED_FACES(TestFace::dejaVuSans);
    for (const float round : {90.0f, 20.0f, -45.0f}) {
        useFont("DejaVu Sans", 0);
        text::currentTextLine.round = round;
        text::currentTextLine.baseStart = {3, 4};
        text::currentTextLine.origin = {3, 4};
        layout("AVA");
        EXPECT_EQ(text::textArcLength, 0.001f) << round;
        EXPECT_EQ(text::textArcRadius, 0) << round;
        ASSERT_EQ(placed.size(), 3u) << round;
        for (const Placed& g : placed) {
            // A negative round hangs the glyph's top, 10 above its origin, on the circle.
            const double up = round < 0 ? 10 : 0;
            EXPECT_NEAR(g.x - up * g.sin, text::textArcCentreX, 1e-5) << round;
            EXPECT_NEAR(g.y + up * g.cos, text::textArcCentreY, 1e-5) << round;
            EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y)) << round;
        }
    }
}

TEST_F(TextLayout, RoundAndRadiusAgreeInEitherUnit) {
    TextLineRecord& t = text::currentTextLine;
    t.baseStart = {10, 0};
    t.baseEnd = {110, 0};
    store::unitCm = 0.1f;
    for (const float unit : {1.0f, 2.54f}) {
        startup::displayUnitFactor = unit;
        for (const float round : {30.0f, 45.0f, 90.0f, 180.0f, 300.0f}) {
            t.round = round;
            float radius = 0;
            text::radiusFromRound(0, 0, round, radius);
            const float shown = radius * store::unitCm / unit;
            float back = 0;
            text::roundFromRadius(shown, back);
            EXPECT_NEAR(back, round, round * 1e-5) << unit << " " << round;
        }
        // A radius of 50 drawing units typed in the display unit: an arc of the chord's 100 units.
        float round = 0;
        text::roundFromRadius(50 * store::unitCm / unit, round);
        EXPECT_NEAR(round, 100 / (50 * std::numbers::pi * 2) * 360, 1e-3) << unit;
        text::roundFromRadius(0, round);
        EXPECT_EQ(round, 0);
    }
}

} // namespace

// ---- Against the font tools

namespace {

// The advances hb-shape prints for a text, one per glyph (glyph names and clusters left out).
std::vector<int32_t> hbShapeAdvances(const TestFontConfiguration& fonts, std::vector<std::string> arguments, bool& ok) {
    arguments.insert(arguments.begin(), {"--no-glyph-names", "--no-clusters"});
    const std::string shaped = qmtest::runFontTool(fonts, "hb-shape", arguments, ok);
    std::vector<int32_t> advances;
    for (size_t at = shaped.find('+'); at != std::string::npos; at = shaped.find('+', at + 1))
        advances.push_back(std::stoi(shaped.substr(at + 1)));
    return advances;
}

// The attribute's value in a ttx element starting at `at`.
std::string ttxAttribute(const std::string& ttx, size_t at, const std::string& name) {
    const size_t start = ttx.find(name + "=\"", at) + name.size() + 2;
    return ttx.substr(start, ttx.find('"', start) - start);
}

} // namespace

// A line of 200 characters: its width is the sum of the advances hb-shape gives without kerning,
// and the pen after laying it out that sum plus the kern-table amounts (as ttx reads them) of the
// pairs that stand before a character with an outline (not before a blank).
TEST_F(TextLayout, ALinesWidthAndPenAgreeWithHbShapeAndTheKernTable) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    QM_NEED_FONT_TOOL(*fonts, "hb-shape", "libharfbuzz-bin");
    QM_NEED_FONT_TOOL(*fonts, "ttx", "fonttools");
    std::string line;
    for (int code = 33; code <= 255 && line.size() < 200; ++code) {
        // Not the soft hyphen, which shaping hides, nor codes without a character.
        if (code == 0xAD || (code >= 0x7F && code < 0xA1 && platform::cp1252CodePoint(static_cast<unsigned char>(code)) <= 0xFF))
            continue;
        line += static_cast<char>(code);
        if (line.size() % 10 == 9 && line.size() < 200) line += ' ';
    }
    line.replace(0, 3, " AV"); // a blank before a capital and a kerned pair
    ASSERT_EQ(line.size(), 200u);
    const std::vector<std::pair<std::string, std::string>> faces = {
        {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        {"Liberation Sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}};
    for (const auto& [face, file] : faces) {
        SCOPED_TRACE(face);
        bool ok = false;
        const std::vector<int32_t> shaped = hbShapeAdvances(
            *fonts, {"--font-size=2048", "--features=-kern,-liga,-clig,-calt", file, platform::cp1252ToUtf8(line)}, ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(shaped.size(), line.size());
        const double advances = std::accumulate(shaped.begin(), shaped.end(), 0.0);

        const std::string ttx = qmtest::runFontTool(*fonts, "ttx", {"-q", "-o", "-", "-t", "cmap", "-t", "kern", file}, ok);
        ASSERT_TRUE(ok);
        std::map<uint32_t, std::string> glyphOf; // Unicode -> glyph name
        for (size_t at = ttx.find("<map code="); at != std::string::npos; at = ttx.find("<map code=", at + 1))
            glyphOf.emplace(std::stoul(ttxAttribute(ttx, at, "code"), nullptr, 16), ttxAttribute(ttx, at, "name"));
        std::map<std::pair<std::string, std::string>, int> kern;
        for (size_t at = ttx.find("<pair "); at != std::string::npos; at = ttx.find("<pair ", at + 1))
            kern[{ttxAttribute(ttx, at, "l"), ttxAttribute(ttx, at, "r")}] = std::stoi(ttxAttribute(ttx, at, "v"));
        double kerned = 0;
        for (size_t i = 1; i < line.size(); ++i) {
            if (line[i] == ' ') continue;
            const auto name = [&](char c) { return glyphOf[platform::cp1252CodePoint(static_cast<unsigned char>(c))]; };
            const auto found = kern.find({name(line[i - 1]), name(line[i])});
            if (found != kern.end()) kerned += found->second;
        }
        EXPECT_NE(kerned, 0);

        useFont(face);
        const double s = text::glyphScale;
        double w = 0;
        text::measureTextWidth(line, w);
        EXPECT_NEAR(w / s, advances, 1e-3);
        const Pen pen = layout(line);
        EXPECT_NEAR(pen.x / s, advances + kerned, 1e-3);
    }
}

// Nimbus Sans Bold keeps its kerning in GPOS alone (it has no kern table): the engine sets "AV",
// "To", "Ty" and "AVATAR" as hb-shape sets them, the pen after each as far on as hb-shape's
// advances (design units of a 1000-unit em, half a unit of the 2048-unit em rounding each
// advance and kern), and well short of the letters' plain advances.
TEST_F(TextLayout, AFaceWithKerningInGposOnlyIsKernedAsHbShapeKernsIt) {
    NEED_FACES(TestFace::nimbusSans);
    QM_NEED_FONT_TOOL(*fonts, "hb-shape", "libharfbuzz-bin");
    const std::string file = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf";
    useFont("Nimbus Sans", 100, 2, 10, 700);
    const double s = text::glyphScale;
    for (const std::string word : {"AV", "To", "Ty", "AVATAR"}) {
        SCOPED_TRACE(word);
        bool ok = false;
        const std::vector<int32_t> shaped = hbShapeAdvances(*fonts, {file, word}, ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(shaped.size(), word.size());
        const double advances = std::accumulate(shaped.begin(), shaped.end(), 0.0);
        double plain = 0;
        text::measureTextWidth(word, plain);
        const double pen = layout(word).x;
        EXPECT_NEAR(pen / s, advances * 2.048, 0.5 * (2 * word.size() - 1) + 1e-3);
        EXPECT_LT(pen / s, plain / s - 100);
    }
}
