// Text figures on real fonts: a text block rendered from its record in the mode its caller's
// code picks, the pen colours of texts in colour view, a drawing of texts redrawn and plotted
// through the engine, the re-measuring of a text by its record's own font kind, and the
// preview's Bezier.
#include "platform/canvas.h"
#include "platform/files.h"
#include "render/pathwalker.h"
#include "render/pens.h"
#include "render/plotmoves.h"
#include "render/redraw.h"
#include "render/textfigures.h"
#include "render/walkerhelpers.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "support/canvaspixels.h"
#include "support/fontconfiguration.h"
#include "support/testenv.h"
#include "text/fontviewform.h"
#include "text/textengine.h"
#include "text/textfigures.h"
#include "text/textremeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using qmtest::TestFace;
using text::TextLineRecord;

constexpr int32_t white = platform::rgb(255, 255, 255);

class TextFigures : public qmtest::QmTest {
protected:
    void SetUp() override {
        QmTest::SetUp();
        fonts = std::make_unique<qmtest::TestFontConfiguration>(dir);
        qmtest::layOutline();
        store::recountUsedRows();
        render::zoom = 2;
        render::offX = 0;
        render::offY = 470;
        render::lastCanvasHeight = render::canvasHeight; // a redraw keeps the view
    }

    // Record t: the text in the face (a path in c:\qlofonts\ for a stroke font), height 10 at
    // (x, y), its block at row r with its measured box.
    static void textBlock(int32_t r, int16_t t, const std::string& s, const std::string& face, float x, float y) {
        TextLineRecord& line = text::textLines[static_cast<size_t>(t)];
        line = TextLineRecord{};
        line.fontKind = face.starts_with("c:") ? 0 : 1;
        text::stringToFaceName(line, face);
        line.weight = 400;
        line.widthPercent = 100;
        line.interline = 1.5f;
        line.text = s;
        line.height = 10;
        line.origin = line.baseStart = {x, y};
        line.colour = platform::rgb(200, 0, 0);
        line.outputMode = 2;
        qmtest::putRows(r, {{-20, 5}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {float(t), float(t)}});
        store::curRow = r;
        store::restoreTextParameters();
        store::recountUsedRows();
    }
    // The block at row r loaded (canvas pixels) and rendered with the code.
    static void render(int32_t r, int16_t code) {
        store::curRow = r;
        store::loadCurrentSegment();
        text::renderTextFigure(code);
    }
    // The canvas rectangle of record t's box, one pixel wider on every side.
    static bool insideBox(int16_t t, const qmtest::Pixel& p) {
        const TextLineRecord& line = text::textLines[static_cast<size_t>(t)];
        const double x1 = line.x1 * render::zoom + render::offX, x2 = line.x2 * render::zoom + render::offX;
        const double y1 = render::offY - line.y1 * render::zoom, y2 = render::offY - line.y2 * render::zoom;
        return p.first >= x1 - 1 && p.first <= x2 + 1 && p.second >= y1 - 1 && p.second <= y2 + 1;
    }
    static std::set<int32_t> coloursPainted() {
        std::set<int32_t> colours;
        for (const qmtest::Pixel& p : qmtest::paintedPixels())
            colours.insert(platform::tekening.getPixel(p.first, p.second));
        return colours;
    }

    std::unique_ptr<qmtest::TestFontConfiguration> fonts;
};

#define NEED_FACES(...) QM_NEED_FACES(*fonts, __VA_ARGS__)

TEST_F(TextFigures, TheCallersCodePicksTheModeAndTheBlocksRecordIsLoaded) {
    NEED_FACES(TestFace::dejaVuSans);
    textBlock(7, 2, "AB", "DejaVu Sans", 20, 30);
    struct Case {
        int16_t code;
        uint8_t mode;
    };
    for (const Case& c : {Case{0, 8}, Case{10, 3}, Case{33, 33}, Case{-120, 2}, Case{20, 2}, Case{1, 2}}) {
        SCOPED_TRACE(c.code);
        text::currentTextLine = TextLineRecord{};
        text::ownFontActive = -1; // left by a stroke-font text before
        store::curRow = 7;
        store::loadCurrentSegment();
        const int32_t end = store::curRow = store::MAXPOINTER;
        int16_t code = c.code;
        text::renderTextFigure(code);
        EXPECT_EQ(text::textOutputMode, c.mode);
        EXPECT_EQ(text::currentTextLine.text, "AB");
        EXPECT_EQ(text::ownFontActive, 0);
        if (c.mode == 33) {
            // Written as new figures after the drawing: lines and Beziers only.
            int32_t row = end, figures = 0;
            while (row < store::curRow) {
                const int16_t type = store::markerCode(store::rowAt(row));
                ASSERT_TRUE(type == -2 || type == -3) << type;
                row += store::markerCount(store::rowAt(row)) + 2;
                ++figures;
            }
            EXPECT_GT(figures, 2);
            store::clearRows(end, store::curRow);
            store::recountUsedRows();
        }
    }

    // Code 12345 keeps the loaded record: here a measuring of another text.
    text::currentTextLine = text::textLines[2];
    text::currentTextLine.text = "I";
    text::currentTextLine.outputMode = 99;
    store::resetExtents();
    text::selectTextFontIntoPreview(); // as the caller that made its font leaves it
    int16_t code = text::loadedRecordTextCode;
    text::renderTextFigure(code);
    store::addCapturedExtents();
    EXPECT_EQ(text::textOutputMode, 99);
    EXPECT_EQ(text::currentTextLine.text, "I");
    EXPECT_NEAR(store::extMaxX - store::extMinX, 202 * 10.0 / 1798 * 9.99 / 8.05, 1e-3); // the stem of I
}

TEST_F(TextFigures, OnTheCanvasTheOverlayCodeDrawsInTheOverlayColourAndEraseTakesItAway) {
    NEED_FACES(TestFace::dejaVuSans);
    textBlock(7, 1, "HI", "DejaVu Sans", 20, 30);
    platform::tekening.reset(640, 480);
    render(7, 10);
    const std::set<qmtest::Pixel> ink = qmtest::paintedPixels();
    ASSERT_FALSE(ink.empty());
    EXPECT_EQ(coloursPainted(), std::set<int32_t>{platform::rgb(0, 0, 180)});
    for (const qmtest::Pixel& p : ink) EXPECT_TRUE(insideBox(1, p)) << p.first << " " << p.second;
    render(7, 0);
    EXPECT_TRUE(qmtest::paintedPixels().empty());
}

TEST_F(TextFigures, InColourViewEraseTakesWhiteAndOtherModesTheTextsPen) {
    NEED_FACES(TestFace::dejaVuSans);
    textBlock(7, 1, "O", "DejaVu Sans", 20, 30);
    struct Case {
        int16_t view, code;
        int32_t border, fill;
    };
    const int32_t unset = 12345;
    for (const Case& c : {Case{10, 0, white, white}, Case{10, -120, platform::rgb(200, 0, 0), platform::rgb(199, 0, 0)},
                          Case{10, 10, platform::rgb(200, 0, 0), platform::rgb(199, 0, 0)}, Case{0, -120, unset, unset},
                          Case{0, 0, unset, unset}}) {
        SCOPED_TRACE(std::to_string(c.view) + " " + std::to_string(c.code));
        render::viewMode = c.view;
        render::borderColour = render::fillColour = unset;
        render(7, c.code);
        EXPECT_EQ(render::borderColour, c.border);
        EXPECT_EQ(render::fillColour, c.fill);
    }

    // The glyph filled in its pen colours in colour view.
    platform::tekening.reset(640, 480);
    render::viewMode = 10;
    render(7, -120);
    EXPECT_TRUE(coloursPainted().contains(platform::rgb(199, 0, 0)));
}

TEST_F(TextFigures, PenColoursMoveTheFillOffTheBorderByOneRedStep) {
    struct Case {
        int32_t colour, fill;
    };
    for (const Case& c : {Case{platform::rgb(0, 128, 255), platform::rgb(1, 128, 255)},
                          Case{platform::rgb(200, 0, 0), platform::rgb(199, 0, 0)}}) {
        text::currentTextLine.colour = c.colour;
        render::viewMode = 10;
        text::setTextPenColours();
        EXPECT_EQ(render::borderColour, c.colour);
        EXPECT_EQ(render::fillColour, c.fill);
        // Outside colour view neither call changes anything.
        for (const int16_t view : {0, 1}) {
            render::viewMode = view;
            render::borderColour = render::fillColour = 7;
            text::setTextPenColours();
            text::setEraseColours();
            EXPECT_EQ(render::borderColour, 7);
            EXPECT_EQ(render::fillColour, 7);
        }
    }
}

TEST_F(TextFigures, ADrawingOfTextsIsRedrawnAndPlottedThroughTheEngine) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    textBlock(7, 1, "Ab", "DejaVu Sans", 20, 30);
    textBlock(13, 2, "Cd", "Liberation Sans", 120, 80);
    platform::tekening.reset(640, 480);
    render::redrawCanvas();
    for (const int16_t t : {1, 2}) {
        int inside = 0;
        for (const qmtest::Pixel& p : qmtest::paintedPixels())
            if (insideBox(t, p) && platform::tekening.getPixel(p.first, p.second) == render::windowTextColour) ++inside;
        EXPECT_GT(inside, 20) << t;
    }

    // The plot traces each block's contours into the move sink, within the text's box.
    render::setIdentityView();
    plot::plottingActive = 1;
    for (const int16_t t : {1, 2}) {
        qmtest::recordPlotterMoves();
        store::curRow = t == 1 ? 7 : 13;
        store::loadCurrentSegment();
        int16_t code = -120;
        render::traceSegment(code);
        ASSERT_GT(qmtest::recordedPlotterMoves.size(), 10u) << t;
        const TextLineRecord& line = text::textLines[static_cast<size_t>(t)];
        for (const qmtest::PlotterMove& m : qmtest::recordedPlotterMoves) {
            EXPECT_TRUE(m.x >= line.x1 - 1e-3 && m.x <= line.x2 + 1e-3) << m.x;
            EXPECT_TRUE(m.y >= line.y2 - 1e-3 && m.y <= line.y1 + 1e-3) << m.y;
        }
    }
    plot::plottingActive = 0;
}

TEST_F(TextFigures, ReMeasuringAnIWritesItsBoxIntoRecordAndCorners) {
    NEED_FACES(TestFace::dejaVuSans);
    text::ownFontActive = -1; // a stroke-font text rendered last
    textBlock(7, 1, "I", "DejaVu Sans", 0, 0);
    const TextLineRecord& line = text::textLines[1];
    EXPECT_NEAR(line.x1, 1.3873, 1e-4);
    EXPECT_NEAR(line.y1, 10.3048, 1e-4);
    EXPECT_NEAR(line.x2, 2.7815, 1e-4);
    EXPECT_NEAR(line.y2, 0, 1e-4);
    const std::vector<store::Row> corners = {{line.x1, line.y2}, {line.x2, line.y2}, {line.x2, line.y1}, {line.x1, line.y1}};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(store::rowAt(8 + k), corners[static_cast<size_t>(k)]) << k;
}

TEST_F(TextFigures, AStrokeFontTextDrawsItsStrokesByItsRecord) {
    platform::makeFolder(dir + "/qlofonts");
    platform::copyFile(std::string(QM_SOURCE_ROOT) + "/data/qlofonts/QMLINE.QLF", dir + "/qlofonts/QMLINE.QLF");
    text::ownFontActive = 0; // a system-font text rendered last
    textBlock(7, 1, "LT", "c:\\qlofonts\\QMLINE.QLF", 20, 30);
    const TextLineRecord& line = text::textLines[1];
    EXPECT_GT(line.x2 - line.x1, 5);
    platform::tekening.reset(640, 480);
    render(7, -120);
    EXPECT_EQ(text::ownFontActive, -1);
    EXPECT_EQ(text::ownFontPath, "c:\\qlofonts\\QMLINE.QLF");
    const std::set<qmtest::Pixel> ink = qmtest::paintedPixels();
    EXPECT_GT(ink.size(), 20u);
    for (const qmtest::Pixel& p : ink) EXPECT_TRUE(insideBox(1, p)) << p.first << " " << p.second;
}

TEST_F(TextFigures, ABlockNamingNoSlotRendersNothing) {
    for (const float index : {0.0f, 11.0f, -4.0f, 1e9f, std::nanf("")}) {
        qmtest::putRows(7, {{-20, 5}, {10, 10}, {60, 10}, {60, 40}, {10, 40}, {index, index}});
        platform::tekening.reset(640, 480);
        store::curRow = 7;
        store::loadCurrentSegment();
        for (const int16_t code : {0, 10, 33, -120}) {
            int16_t c = code;
            const int32_t end = store::MAXPOINTER;
            store::curRow = end;
            EXPECT_NO_THROW(text::renderTextFigure(c)) << index;
            EXPECT_EQ(store::curRow, end);
        }
        EXPECT_TRUE(qmtest::paintedPixels().empty()) << index;
    }
}

TEST_F(TextFigures, ThePreviewBezierFollowsTheCurveInEightSteps) {
    namespace dialog = text::fontviewform;
    dialog::clearOutpicture();
    // A quarter bend from (0, 0) up and over to (1500, 0) in twips (y downward).
    qmtest::loadSegment(-3, {{0, 0}, {0, 1500}, {9999, 9999}, {1500, 1500}, {1500, 0}});
    text::previewBezier();
    const int32_t back = dialog::outpicture.backColour;
    // B(1/2) = (750, 1125) twips: pixel (50, 75); the chord at y 0 is not drawn there.
    EXPECT_NE(dialog::outpicture.getPixel(50, 75), back);
    EXPECT_EQ(dialog::outpicture.getPixel(50, 0), back);
    // The middle point is not used: nothing near (9999, 9999).
    for (const qmtest::Pixel& p : qmtest::paintedPixels(dialog::outpicture)) {
        EXPECT_LE(p.first, 101);
        EXPECT_LE(p.second, 101);
    }
}

} // namespace
