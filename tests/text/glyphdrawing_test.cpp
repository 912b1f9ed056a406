// The screen glyph drawing on the offscreen canvas: the size rule for marks and fill, real
// glyphs drawn, erased and XOR-drawn, the colour view's fill against FreeType's own picture of
// the same outline, the seed rules on hand-made contours, a fill that leaks out of a contour
// running the wrong way, the corner probe, contours longer than one batch and glyphs off the
// canvas.
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "render/canvasbatches.h"
#include "render/glyphoffsets.h"
#include "render/pens.h"
#include "render/textfigures.h"
#include "shared/palette.h"
#include "shared/view.h"
#include "store/defaulttextline.h"
#include "store/figurebox.h"
#include "store/textlines.h"
#include "support/canvaspixels.h"
#include "support/fontconfiguration.h"
#include "support/outlinebuilder.h"
#include "support/testenv.h"
#include "text/fontviewform.h"
#include "text/glyphdrawing.h"
#include "text/textengine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::rgb;
using platform::tekening;
using qmtest::OutlineBuilder;
using qmtest::Pixel;
using qmtest::TestFace;
using qmtest::TestFontConfiguration;
using store::Row;

constexpr int32_t white = rgb(255, 255, 255);
constexpr int32_t fillRed = rgb(230, 40, 40);
constexpr int32_t borderBlue = rgb(20, 20, 160);

struct FaceFile {
    const char* face;
    TestFace testFace;
    const char* file;
};
const FaceFile dejaVuSans{"DejaVu Sans", TestFace::dejaVuSans, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const FaceFile liberationSans{"Liberation Sans", TestFace::liberationSans,
                              "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};
const FaceFile nimbusSans{"Nimbus Sans", TestFace::nimbusSans,
                          "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"};

// Pixels within one pixel (in x and in y) of a pixel of the set.
bool nearAny(const std::set<Pixel>& set, const Pixel& p) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (set.count({p.first + dx, p.second + dy}) != 0) return true;
    return false;
}

std::set<Pixel> pixelsOfColour(int32_t colour) {
    std::set<Pixel> out;
    for (int32_t y = 0; y < tekening.height(); ++y)
        for (int32_t x = 0; x < tekening.width(); ++x)
            if (tekening.getPixel(x, y) == colour) out.insert({x, y});
    return out;
}

// FreeType's picture of the character in the font file, its font units scaled to the 2048-unit
// em and then by k pixels per unit, x to the right of originX and y up from the baseline at
// originY, mirrored when k is negative in x: the pixels it covers by at least `least` of 255.
std::set<Pixel> freeTypeInk(const std::string& file, int code, double kx, double ky, double originX,
                            double originY, int least = 128) {
    std::set<Pixel> ink;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return ink;
    FT_Face face = nullptr;
    const int32_t w = tekening.width(), h = tekening.height();
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0 &&
        FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        FT_Outline& o = face->glyph->outline;
        const double unit = 2048.0 / face->units_per_EM;
        for (int i = 0; i < o.n_points; ++i) {
            const double cx = originX + o.points[i].x * unit * kx, cy = originY - o.points[i].y * unit * ky;
            // A canvas pixel covers its whole coordinate +- 0.5; FreeType's bitmap counts rows
            // from the top and pixels from their corner.
            o.points[i].x = std::lround((cx + 0.5) * 64);
            o.points[i].y = std::lround((h - cy - 0.5) * 64);
        }
        std::vector<unsigned char> grey(static_cast<size_t>(w * h), 0);
        FT_Bitmap bitmap{};
        bitmap.rows = static_cast<unsigned>(h);
        bitmap.width = static_cast<unsigned>(w);
        bitmap.pitch = w;
        bitmap.buffer = grey.data();
        bitmap.num_grays = 256;
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        FT_Raster_Params params{};
        params.target = &bitmap;
        params.flags = FT_RASTER_FLAG_AA;
        if (FT_Outline_Render(library, &o, &params) == 0) {
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    if (grey[static_cast<size_t>(y * w + x)] >= least) ink.insert({x, y});
        }
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ink;
}

// The record types of an outline buffer, in order.
std::vector<int32_t> recordTypes(const std::vector<uint8_t>& b) {
    std::vector<int32_t> types;
    int32_t i = 0;
    const auto size = static_cast<int32_t>(b.size());
    while (i + 16 <= size) {
        int32_t at = i;
        const int32_t end = i + text::readOutlineLong(at, b);
        at = i + 16;
        while (at + 4 <= end) {
            types.push_back(text::readOutlineShort(at, b));
            at += 8 * text::readOutlineShort(at, b);
        }
        i = end;
    }
    return types;
}

class GlyphDrawing : public qmtest::QmTest {
protected:
    TestFontConfiguration& configuration() {
        if (!fonts) fonts = std::make_unique<TestFontConfiguration>(dir);
        return *fonts;
    }

    // Selects the face for a stored text of height 10 (mode 2) and gives the character's outline.
    static std::vector<uint8_t> outlineOf(const std::string& face, int code, float widthPercent = 100) {
        text::TextLineRecord r;
        r.fontKind = 1;
        text::stringToFaceName(r, face);
        r.weight = 400;
        r.height = 10;
        r.widthPercent = widthPercent;
        r.outputMode = 2;
        text::currentTextLine = r;
        double x = 0, y = 0;
        text::selectTextFont(2, x, y);
        text::selectTextFontIntoPreview();
        text::textOutputMode = 2;
        text::rotationSin = 0;
        text::rotationCos = 1;
        std::vector<uint8_t> buffer;
        EXPECT_GT(text::fontviewform::outpictureFont.glyphOutline(code, buffer), 0) << face << " " << code;
        return buffer;
    }

    // Canvas pixels per font unit k: the zoom for it at the glyph scale of the font selected.
    static void pixelsPerUnit(double k, float offX = 100, float offY = 330) {
        render::zoom = static_cast<float>(k / text::glyphScale);
        render::offX = offX;
        render::offY = offY;
    }

    // Font units are canvas pixels, y up from a baseline at canvas y 400.
    static void plainPlacement() {
        text::glyphScale = text::advanceScale = 1.0f / 50.0f;
        text::widthFactor = 1;
        text::currentTextLine.italicAngle = 0;
        text::rotationSin = 0;
        text::rotationCos = 1;
        text::textOutputMode = 2;
        render::zoom = 50; // one font unit, one pixel: markWidth 1.5
        render::offX = 0;
        render::offY = 400;
    }

    static void colourView(int32_t fill = fillRed, int32_t border = borderBlue) {
        render::viewMode = 10;
        render::fillColour = fill;
        render::borderColour = border;
    }

    static void draw(const std::vector<uint8_t>& b, double x = 0, double y = 0) {
        text::drawGlyphOutline(b, static_cast<int32_t>(b.size()), x, y);
    }

    std::unique_ptr<TestFontConfiguration> fonts;
};

#define NEED_FACES(...) QM_NEED_FACES(configuration(), __VA_ARGS__)

// ---- The size rule

TEST(GlyphMarkWidth, TheSizeDecidesMarksSeedsAndFill) {
    struct Case {
        const char* what;
        float markWidth;
        bool colourFill;
        float widthFactor;
        bool fillMode, seeds, flood, marks;
    };
    const Case cases[] = {
        {"1.5, colour view", 1.5f, true, 1, true, true, true, false},
        {"1.3 draws no marks", 1.3f, true, 1, true, true, true, false},
        {"just below 1.3", 1.29f, true, 1, true, true, true, true},
        {"0.35: no seeds, no fill", 0.35f, true, 1, true, false, false, true},
        {"0.35 in normal view", 0.35f, false, 1, false, false, false, false},
        {"1.0 in normal view", 1.0f, false, 1, false, false, false, false},
        {"0.12 in normal view", 0.12f, false, 1, true, false, false, true},
        {"0.12 in colour view", 0.12f, true, 1, true, false, false, true},
        {"0.2 in normal view", 0.2f, false, 1, true, false, false, true},
        {"below 0.12", 0.1199f, true, 1, false, false, false, false},
        {"width 10 %", 1.0f, true, 0.1f, true, false, false, false},
        {"width -10 %", 0.2f, false, -0.1f, true, false, false, false},
        {"width 11 %", 1.0f, true, 0.11f, true, true, true, true},
        {"mirrored", 1.0f, true, -1, true, true, true, true},
    };
    for (const Case& c : cases) {
        const text::GlyphExtras e = text::glyphExtras(c.markWidth, c.colourFill, c.widthFactor);
        EXPECT_EQ(e.fillMode, c.fillMode) << c.what;
        EXPECT_EQ(e.seeds, c.seeds) << c.what;
        EXPECT_EQ(e.flood, c.flood) << c.what;
        EXPECT_EQ(e.marks, c.marks) << c.what;
    }
    // 1.3 times 50 font units in pixels, scaled by a width below 100 %, at most 1.5.
    EXPECT_FLOAT_EQ(text::markWidth(2, 0.005f, 1), 0.65f);
    EXPECT_FLOAT_EQ(text::markWidth(2, 0.005f, 0.5f), 0.325f);
    EXPECT_FLOAT_EQ(text::markWidth(2, 0.005f, -0.5f), 0.325f);
    EXPECT_FLOAT_EQ(text::markWidth(2, 0.005f, 3), 0.65f);
    EXPECT_FLOAT_EQ(text::markWidth(2, 0.01f, 1), 1.3f);
    EXPECT_FLOAT_EQ(text::markWidth(100, 0.01f, 1), 1.5f);
}

// ---- Real glyphs in the three views

TEST_F(GlyphDrawing, NormalViewDrawsInTheTextPenAndMode8GivesTheBlankCanvasBack) {
    NEED_FACES(TestFace::dejaVuSans);
    const std::vector<int32_t> blank = qmtest::canvasPicture();
    for (const int code : {'I', 'O', '8'}) {
        const std::vector<uint8_t> b = outlineOf("DejaVu Sans", code);
        // About 150 pixels tall, and tiny (marks of 0.2).
        for (const double k : {150.0 / 1493, 0.2 / 65}) {
            SCOPED_TRACE(std::string(1, static_cast<char>(code)) + " at " + std::to_string(k));
            pixelsPerUnit(k);
            text::textOutputMode = 2;
            draw(b);
            const std::set<Pixel> drawn = qmtest::paintedPixels();
            ASSERT_FALSE(drawn.empty());
            for (const Pixel& p : drawn) EXPECT_EQ(tekening.getPixel(p.first, p.second), 0) << "the text pen";
            EXPECT_EQ(text::glyphMarkCount > 0, k < 0.01) << "marks on the tiny glyph only";
            if (k > 0.01) {
                const auto [lo, hi] = std::minmax_element(drawn.begin(), drawn.end(), [](const Pixel& a, const Pixel& c) {
                    return a.second < c.second;
                });
                EXPECT_NEAR(hi->second - lo->second, code == 'I' ? 150 : 155, 8);
            }
            text::textOutputMode = 8;
            draw(b);
            EXPECT_EQ(qmtest::canvasPicture(), blank);
        }
    }
}

TEST_F(GlyphDrawing, WireFrameDrawsWithTheXorPenAndASecondDrawingTakesItAway) {
    NEED_FACES(TestFace::dejaVuSans);
    qmtest::layHatchedCanvas();
    tekening.drawStyle = platform::drawStyleSolid;
    tekening.drawMode = platform::drawModeXorPen;
    render::viewMode = 1;
    const std::vector<int32_t> before = qmtest::canvasPicture();
    const std::vector<uint8_t> b = outlineOf("DejaVu Sans", 'A');
    for (const double k : {150.0 / 1493, 0.2 / 65}) {
        pixelsPerUnit(k);
        draw(b);
        EXPECT_NE(qmtest::canvasPicture(), before) << k;
        draw(b);
        EXPECT_EQ(qmtest::canvasPicture(), before) << k;
    }
}

// The fill of "I", "O", "A" and "8" is FreeType's picture of the same outline to a pixel:
// counters and surroundings stay white. Nimbus Sans comes as cubic records.
TEST_F(GlyphDrawing, ColourViewFillsGlyphsAsFreeTypePaintsThemAndErasingBringsWhiteBack) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans, TestFace::nimbusSans);
    const std::vector<int32_t> blank = qmtest::canvasPicture();
    for (const FaceFile& f : {dejaVuSans, liberationSans, nimbusSans}) {
        for (const int code : {'I', 'O', 'A', '8'}) {
            SCOPED_TRACE(std::string(f.face) + " " + static_cast<char>(code));
            const std::vector<uint8_t> b = outlineOf(f.face, code);
            const std::vector<int32_t> types = recordTypes(b);
            if (&f == &nimbusSans && code != 'I') {
                EXPECT_NE(std::find(types.begin(), types.end(), platform::outlineCubicRecord), types.end());
            }
            const double k = 150.0 / 1493;
            pixelsPerUnit(k);
            colourView();
            text::textOutputMode = 2;
            draw(b);
            std::set<Pixel> ours = qmtest::paintedPixels();
            const std::set<Pixel> filled = pixelsOfColour(fillRed);
            EXPECT_GT(filled.size(), ours.size() / 2) << "filled inside its outline";
            EXPECT_EQ(filled.size() + pixelsOfColour(borderBlue).size(), ours.size()) << "fill and border only";
            // Its ink: pixels it covers by half or more; any pixel it touches for our pixels.
            const std::set<Pixel> ink = freeTypeInk(f.file, code, k, k, 100, 330);
            const std::set<Pixel> touched = freeTypeInk(f.file, code, k, k, 100, 330, 1);
            ASSERT_FALSE(ink.empty());
            std::string strayOurs, missed;
            for (const Pixel& p : ours)
                if (!nearAny(touched, p)) strayOurs += " (" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
            for (const Pixel& p : ink)
                if (!nearAny(ours, p)) missed += " (" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")";
            EXPECT_EQ(strayOurs, "") << "pixels of ours away from FreeType's ink";
            EXPECT_EQ(missed, "") << "FreeType's ink away from ours";

            render::fillColour = render::borderColour = white;
            text::textOutputMode = 8;
            draw(b);
            EXPECT_EQ(qmtest::canvasPicture(), blank);
        }
    }
}

// The seeds of a mirrored "L" lie inside it as those of the plain "L" do: the fill stays in.
TEST_F(GlyphDrawing, MirroredTextLaysItsSeedsInsideToo) {
    NEED_FACES(TestFace::dejaVuSans);
    int16_t plainSeeds = 0;
    for (const float width : {100.0f, -100.0f}) {
        SCOPED_TRACE(width);
        tekening.clear();
        const std::vector<uint8_t> b = outlineOf("DejaVu Sans", 'L', width);
        const double k = 150.0 / 1493;
        pixelsPerUnit(k, 300);
        colourView();
        draw(b);
        ASSERT_GT(text::glyphOffsetCount, 0);
        if (width > 0) plainSeeds = text::glyphOffsetCount;
        EXPECT_EQ(text::glyphOffsetCount, plainSeeds);
        for (int16_t i = 0; i < text::glyphOffsetCount; ++i) {
            const text::SeedPoint s = text::glyphOffsetPoints[static_cast<size_t>(i)];
            EXPECT_EQ(tekening.getPixel(qmtest::roundPixel(s.x), qmtest::roundPixel(s.y)), fillRed) << i;
        }
        const std::set<Pixel> ink = freeTypeInk(dejaVuSans.file, 'L', width > 0 ? k : -k, k, 300, 330);
        for (const Pixel& p : pixelsOfColour(fillRed)) ASSERT_TRUE(nearAny(ink, p)) << p.first << " " << p.second;
    }
}

// ---- Seeds of hand-made contours

TEST_F(GlyphDrawing, SmoothAndSmallContoursGetOneSeedInTheirMiddle) {
    plainPlacement();
    colourView();
    // A small round contour (chords too short for corner seeds) of one qspline record: on-curve
    // points (100, 99), (101, 100), (100, 101), (99, 100) on the canvas, between the controls at
    // the square's corners. One way round its chords never turn outward: one seed at the mean of
    // its on-curve points; the other way none.
    OutlineBuilder inward, outward;
    inward.polygon(100, 301).record(platform::outlineQSplineRecord,
                                    {{99, 301}, {99, 299}, {101, 299}, {101, 301}, {100, 301}});
    outward.polygon(100, 301).record(platform::outlineQSplineRecord,
                                     {{101, 301}, {101, 299}, {99, 299}, {99, 301}, {100, 301}});
    std::vector<int16_t> seeds;
    for (const OutlineBuilder* b : {&inward, &outward}) {
        tekening.clear();
        draw(b->bytes);
        seeds.push_back(text::glyphOffsetCount);
        if (text::glyphOffsetCount == 1) {
            EXPECT_FLOAT_EQ(text::glyphOffsetPoints[0].x, 100);
            EXPECT_FLOAT_EQ(text::glyphOffsetPoints[0].y, 100);
        }
    }
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(seeds, (std::vector<int16_t>{0, 1}));

    // A line contour of short edges, five points and the closing line: its centroid, the start
    // point counted twice as the batch holds it.
    OutlineBuilder pentagon;
    pentagon.polygon(100, 302).record(platform::outlineLineRecord, {{101, 301}, {101, 299}, {99, 299}, {99, 301}});
    tekening.clear();
    draw(pentagon.bytes);
    ASSERT_EQ(text::glyphOffsetCount, 1);
    EXPECT_FLOAT_EQ(text::glyphOffsetPoints[0].x, (100 + 101 + 101 + 99 + 99 + 100) / 6.0f);
    EXPECT_FLOAT_EQ(text::glyphOffsetPoints[0].y, (98 + 99 + 101 + 101 + 99 + 98) / 6.0f);
}

// ---- A fill that runs out of the glyph

TEST_F(GlyphDrawing, ALeakingFillIsPaintedBackWhiteAndALargeGlyphDrawnAgainWithMarks) {
    plainPlacement();
    // A square on canvas x 200..300, y 200..300 (its box widened by one pixel: 199..301), k pixels
    // per font unit, both ways round: TrueType's way fills it; the other way puts the seeds
    // outside. markWidth is 65 k, at most 1.5.
    const auto square = [](double k, bool rightWay) {
        const auto p = [k](double x, double y) { return Row{static_cast<float>(x / k), static_cast<float>((400 - y) / k)}; };
        OutlineBuilder b;
        const Row start = p(200, 300);
        b.polygon(start.x, start.y);
        if (rightWay)
            b.record(platform::outlineLineRecord, {p(200, 200), p(300, 200), p(300, 300)});
        else
            b.record(platform::outlineLineRecord, {p(300, 300), p(300, 200), p(200, 200)});
        return b;
    };
    const auto pixelsPerUnit = [](double k) { render::zoom = static_cast<float>(k * 50); };
    // Marks of another colour around the widened box must stay.
    const int32_t sentinel = rgb(0, 200, 0);
    const auto laySentinels = [&] {
        tekening.clear();
        for (int32_t v = 190; v <= 310; ++v) {
            tekening.setPixel(v, 198, sentinel);
            tekening.setPixel(v, 302, sentinel);
            tekening.setPixel(198, v, sentinel);
            tekening.setPixel(302, v, sentinel);
        }
    };
    laySentinels();
    const std::vector<int32_t> sentinelsOnly = qmtest::canvasPicture();
    commands::currentColour = rgb(1, 2, 3);

    for (const double k : {1.0, 1.2 / 65}) {
        SCOPED_TRACE(k);
        pixelsPerUnit(k);
        // The outline alone, for comparison: colour view without a fill colour.
        colourView(-1);
        laySentinels();
        draw(square(k, true).bytes);
        const std::set<Pixel> outline = pixelsOfColour(borderBlue);
        ASSERT_EQ(outline.size(), 400u);

        colourView();
        laySentinels();
        draw(square(k, true).bytes);
        EXPECT_EQ(tekening.getPixel(250, 250), fillRed);
        EXPECT_EQ(tekening.getPixel(199, 199), white);
        EXPECT_EQ(commands::currentColour, rgb(1, 2, 3));

        laySentinels();
        draw(square(k, false).bytes);
        EXPECT_EQ(commands::currentColour, rgb(1, 2, 3));
        EXPECT_EQ(tekening.getPixel(250, 250), white);
        EXPECT_EQ(tekening.getPixel(199, 199), white) << "painted back white";
        const std::vector<int32_t> now = qmtest::canvasPicture();
        for (int32_t y = 0; y < tekening.height(); ++y) {
            for (int32_t x = 0; x < tekening.width(); ++x) {
                if (x >= 199 && x <= 301 && y >= 199 && y <= 301) continue;
                const size_t i = static_cast<size_t>(y * tekening.width() + x);
                ASSERT_EQ(now[i], sentinelsOnly[i]) << "outside the widened box: " << x << " " << y;
            }
        }
        // Marks beside the outline: drawn again with them in the border colour (1.5, as 1.29), or
        // in the fill pen after the white (1.2); the fill itself is gone.
        const std::set<Pixel> border = pixelsOfColour(borderBlue), red = pixelsOfColour(fillRed);
        for (const Pixel& p : outline) EXPECT_EQ(border.count(p) + red.count(p), 1u);
        std::set<Pixel> marks;
        for (const Pixel& p : border)
            if (outline.count(p) == 0) marks.insert(p);
        for (const Pixel& p : red)
            if (outline.count(p) == 0) marks.insert(p);
        EXPECT_GT(marks.size(), 100u);
        for (const Pixel& p : marks) EXPECT_TRUE(nearAny(outline, p)) << p.first << " " << p.second;
        EXPECT_EQ(red.empty(), k == 1.0);
    }
}

TEST_F(GlyphDrawing, OnlyCornersAwayFromTheCanvasEdgesAreProbed) {
    commands::currentColour = fillRed; // every pixel of the blank canvas differs from it
    const int16_t w = render::canvasWidth, h = render::canvasHeight;
    struct Case {
        int32_t xmin, xmax, ymin, ymax;
        int16_t mask;
    };
    const Case cases[] = {
        {2, w - 7, 2, h - 7, 15},
        {1, w - 7, 2, h - 7, 4 | 8},   // left edge
        {2, w - 7, 1, h - 7, 2 | 8},   // top edge
        {2, w - 6, 2, h - 7, 1 | 2},   // right edge
        {2, w - 7, 2, h - 6, 1 | 4},   // bottom edge
        {0, w, 0, h, 0},
    };
    for (const Case& c : cases) {
        store::figureScreenBox = {c.xmin, c.xmax, c.ymin, c.ymax};
        int16_t mask = -1;
        text::probeGlyphBoxCorners(mask);
        EXPECT_EQ(mask, c.mask) << c.xmin << " " << c.xmax << " " << c.ymin << " " << c.ymax;
    }
    // A corner in the probe's colour leaves its bit out.
    tekening.setPixel(2, h - 7, fillRed);
    store::figureScreenBox = {2, w - 7, 2, h - 7};
    int16_t mask = 0;
    text::probeGlyphBoxCorners(mask);
    EXPECT_EQ(mask, 1 | 4 | 8);
}

// ---- Long contours and glyphs off the canvas

TEST_F(GlyphDrawing, AContourLongerThanOneBatchIsDrawnAsInOneCall) {
    plainPlacement();
    // 1,500 points of a star around (320, 240) as lines, and 1,500 qspline points of a wavy ring.
    std::vector<Row> star, ring;
    for (int i = 1; i < 1500; ++i) {
        const double a = i * 6.283185307 / 1500, r = i % 2 == 0 ? 200 : 150;
        star.push_back({static_cast<float>(320 + r * std::sin(a)), static_cast<float>(160 + r * std::cos(a))});
    }
    for (int i = 1; i <= 1500; ++i) {
        const double a = i * 6.283185307 / 1500, r = i == 1500 ? 180 : (i % 2 == 0 ? 185 : 175);
        ring.push_back({static_cast<float>(320 + r * std::sin(a)), static_cast<float>(160 + r * std::cos(a))});
    }
    OutlineBuilder lines, curves;
    lines.polygon(320, 360).record(platform::outlineLineRecord, star);
    curves.polygon(320, 340).record(platform::outlineQSplineRecord, ring);

    // What one call would draw: the points where the engine places them, rounded; the cubic
    // controls from the unrounded points.
    const auto place = [](const Row& font) {
        return text::placeGlyphPoint(font.x, font.y, 0, 0);
    };
    // As the buffer holds it: a 16.16 value.
    const auto fixed = [](double v) {
        const double whole = std::floor(v);
        return static_cast<float>(whole + (std::lround((v - whole) * 65536) & 0xFFFF) / 65536.0);
    };
    const auto canvasPoint = [&](double x, double y) { return place(Row{fixed(x), fixed(y)}); };
    const auto rounded = [](const Row& p) { return platform::CanvasPoint{qmtest::roundPixel(p.x), qmtest::roundPixel(p.y)}; };
    std::vector<platform::CanvasPoint> polyline{rounded(canvasPoint(320, 360))};
    for (const Row& p : star) polyline.push_back(rounded(canvasPoint(p.x, p.y)));
    polyline.push_back(polyline.front());
    std::vector<platform::CanvasPoint> beziers;
    Row current = canvasPoint(320, 340);
    beziers.push_back(rounded(current));
    for (size_t k = 0; k + 1 < ring.size(); ++k) {
        const Row q = canvasPoint(ring[k].x, ring[k].y);
        const Row n = canvasPoint(ring[k + 1].x, ring[k + 1].y);
        const Row end = k + 2 == ring.size() ? n
                                             : Row{static_cast<float>((static_cast<double>(q.x) + n.x) / 2),
                                                   static_cast<float>((static_cast<double>(q.y) + n.y) / 2)};
        beziers.push_back(rounded({static_cast<float>(current.x + (q.x - current.x) * 0.6666),
                                   static_cast<float>(current.y + (q.y - current.y) * 0.6666)}));
        beziers.push_back(rounded({static_cast<float>(end.x + (q.x - end.x) * 0.6666),
                                   static_cast<float>(end.y + (q.y - end.y) * 0.6666)}));
        beziers.push_back(rounded(end));
        current = end;
    }

    for (const int16_t view : {0, 1}) {
        SCOPED_TRACE(view);
        render::viewMode = view;
        tekening.drawMode = view == 1 ? platform::drawModeXorPen : platform::drawModeCopyPen;
        tekening.clear();
        draw(lines.bytes);
        const std::vector<int32_t> drawnLines = qmtest::canvasPicture();
        tekening.clear();
        tekening.penColour = view == 1 ? white : 0;
        tekening.polyline(polyline);
        EXPECT_EQ(drawnLines, qmtest::canvasPicture()) << "lines";

        tekening.clear();
        draw(curves.bytes);
        const std::vector<int32_t> drawnCurves = qmtest::canvasPicture();
        tekening.clear();
        tekening.polyBezier(beziers);
        EXPECT_EQ(drawnCurves, qmtest::canvasPicture()) << "curves";
    }

    // In colour view a battlement of 600 right-angled corners (teeth of 4 pixels every 8 on
    // each side of a rectangle) gives a seed at each: 500 are kept and flooded.
    std::vector<Row> battlement;
    const auto side = [&](Row from, float ux, float uy, int teeth) {
        const float nx = -uy, ny = ux; // outward: left of the way round
        for (int k = 0; k < teeth; ++k) {
            const Row p{from.x + ux * 8 * k, from.y + uy * 8 * k};
            battlement.push_back(p);
            battlement.push_back({p.x + 4 * nx, p.y + 4 * ny});
            battlement.push_back({p.x + 4 * ux + 4 * nx, p.y + 4 * uy + 4 * ny});
            battlement.push_back({p.x + 4 * ux, p.y + 4 * uy});
        }
    };
    side({100, 100}, 0, 1, 25);
    side({100, 300}, 1, 0, 50);
    side({500, 300}, 0, -1, 25);
    side({500, 100}, -1, 0, 50);
    OutlineBuilder castle;
    castle.polygon(100, 100).record(platform::outlineLineRecord, std::vector<Row>(battlement.begin() + 1, battlement.end()));
    render::viewMode = 10;
    tekening.drawMode = platform::drawModeCopyPen;
    colourView();
    tekening.clear();
    draw(castle.bytes);
    EXPECT_EQ(text::glyphOffsetCount, 500);
    EXPECT_EQ(tekening.getPixel(300, 200), fillRed);
    EXPECT_EQ(tekening.getPixel(90, 90), white);
}

TEST_F(GlyphDrawing, AGlyphFarOffTheCanvasDrawsAndProbesNothing) {
    OutlineBuilder square;
    square.polygon(200, 100).record(platform::outlineLineRecord, {{200, 200}, {300, 200}, {300, 100}});
    plainPlacement();
    colourView();
    commands::currentColour = rgb(1, 2, 3);
    const std::vector<int32_t> blank = qmtest::canvasPicture();
    struct Case {
        const char* what;
        float zoom, offX, offY;
    };
    const Case cases[] = {
        {"far right", 50, 5000, 400},
        {"far up", 50, 0, -5000},
        {"beyond any pixel", 3.0e9f, 0, 400},
        {"far left at a huge zoom", 2.0e7f, -1.0e12f, 400},
    };
    for (const Case& c : cases) {
        render::zoom = c.zoom;
        render::offX = c.offX;
        render::offY = c.offY;
        store::figureScreenBox = {1, 2, 3, 4};
        draw(square.bytes);
        EXPECT_EQ(qmtest::canvasPicture(), blank) << c.what;
        EXPECT_EQ(store::figureScreenBox.xmax, 2) << c.what;
        EXPECT_EQ(commands::currentColour, rgb(1, 2, 3)) << c.what;
    }
}

} // namespace
