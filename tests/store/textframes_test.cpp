// Text block frames: re-measuring a text leaves its block's corner rows equal to its record's
// box, scaling changes the record's geometry alone, and points turn about a centre.
#include "store/drawingrows.h"
#include "text/textremeasure.h"
#include "store/extents.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/textframes.h"
#include "support/fontconfiguration.h"
#include "support/testenv.h"
#include "support/textfigurecalls.h"
#include "text/textengine.h"
#include "render/textfigures.h"
#include "store/textlines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace store;
using qmtest::putRows;
using qmtest::sameRow;
using text::TextLineRecord;
using text::TextPoint;

class TextFrames : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        prepare();
        fonts = std::make_unique<qmtest::TestFontConfiguration>(dir);
    }
    // A fresh start for each case of a table.
    void restart() {
        qmtest::resetAllModules();
        prepare();
        fonts = std::make_unique<qmtest::TestFontConfiguration>(dir);
    }
    static void prepare() {
        qmtest::layOutline();
        text::currentTextLine.text = "working record";
        text::currentTextLine.height = 33;
        qmtest::recordTextFigureCalls();
    }
    // Record t with a text in DejaVu Sans (or a stroke font that is not there) at (20, 30), its block at row r of the table with a
    // stale box.
    static void textAt(std::vector<Row>& table, int32_t r, int16_t t, const std::string& s, bool ownFont = false,
                       TextPoint origin = {20, 30}) {
        TextLineRecord& line = text::textLines[static_cast<size_t>(t)];
        line.fontKind = ownFont ? 0 : 1;
        text::stringToFaceName(line, ownFont ? "c:\\qlofonts\\none.qlf" : "DejaVu Sans");
        line.weight = 400;
        line.widthPercent = 100;
        line.text = s;
        line.height = 10;
        line.origin = origin;
        line.x1 = 1;
        line.y1 = 2;
        line.x2 = 3;
        line.y2 = 4;
        line.outputMode = 7;
        putRows(table, r, {{-20, 5}, {1, 4}, {3, 4}, {3, 2}, {1, 2}, {float(t), float(t)}});
    }
    static void expectCornersOfBox(const std::vector<Row>& table, int32_t r, const TextLineRecord& line,
                                   const std::string& what) {
        const Row want[4] = {{line.x1, line.y2}, {line.x2, line.y2}, {line.x2, line.y1}, {line.x1, line.y1}};
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(sameRow(table[static_cast<size_t>(r + 1 + k)], want[k])) << what << " corner " << k;
    }
    // The box of an "I" in DejaVu Sans of height 10 at its origin (20, 30 unless named): its
    // stem from x 201 to 403 and up to 1493 font units. Far from 0 a Single holds fewer places.
    static void expectBoxOfI(const TextLineRecord& line, const std::string& what, TextPoint at = {20, 30}) {
        const double s = 10.0 / 1798 * 9.99 / 8.05;
        const double near = std::max({1e-4, std::fabs(at.x) * 2e-7, std::fabs(at.y) * 2e-7});
        EXPECT_NEAR(line.x1, at.x + 201 * s, near) << what;
        EXPECT_NEAR(line.y1, at.y + 1493 * s, near) << what;
        EXPECT_NEAR(line.x2, at.x + 403 * s, near) << what;
        EXPECT_NEAR(line.y2, at.y, near) << what;
    }

    std::unique_ptr<qmtest::TestFontConfiguration> fonts;
};

TEST_F(TextFrames, ReMeasuringWritesTheBoxIntoTheRecordAndTheBlockCorners) {
    const std::string missing = fonts->missing({qmtest::TestFace::dejaVuSans});
    if (!missing.empty()) GTEST_SKIP() << missing;
    for (int32_t ownFont : {0, -1}) {
        restart();
        const std::string what = ownFont ? "own font" : "system font";
        // The record's font kind decides, not what the last rendering left.
        text::ownFontActive = ownFont ? 0 : -1;
        textAt(drawingRows, 7, 3, "I", ownFont != 0);
        curRow = 7;
        restoreTextParameters();
        EXPECT_EQ(text::ownFontActive, ownFont) << what;
        if (ownFont) {
            EXPECT_EQ(text::ownFontPath, "c:\\qlofonts\\none.qlf");
        }
        const TextLineRecord& line = text::textLines[3];
        expectCornersOfBox(drawingRows, 7, line, what);
        if (ownFont == 0) {
            expectBoxOfI(line, what);
        } else {
            // A stroke font draws nothing here: a box of no size at the origin.
            EXPECT_EQ(line.x1, 20.0f);
            EXPECT_EQ(line.x2, 20.0f);
            EXPECT_EQ(line.y1, 30.0f);
            EXPECT_EQ(line.y2, 30.0f);
        }
        EXPECT_EQ(line.outputMode, 2) << what;
        EXPECT_TRUE(sameRow(drawingRows[12], {3, 3})) << what;
        EXPECT_EQ(curRow, 7) << what;
        EXPECT_EQ(text::currentTextLine.text, "working record") << what;
        EXPECT_EQ(text::currentTextLine.height, 33.0f) << what;
        EXPECT_EQ(qmtest::textFigureCalls, ownFont ? std::vector<int16_t>{12345} : std::vector<int16_t>{})
            << what;
    }
}

TEST_F(TextFrames, ATextWithoutOutlinePointsGetsABoxOfNoSizeAtItsOrigin) {
    // The drawing's text in either font; the overlay's text in an own font, which is not laid
    // out, and empty in a system font: none may take the accumulator's empty values as its box.
    struct Case {
        const char* what;
        bool overlay;
        int32_t ownFont;
        const char* text;
    };
    const Case cases[] = {
        {"drawing, empty text", false, 0, ""},
        {"drawing, empty text in an own font", false, -1, ""},
        {"overlay, empty text", true, 0, ""},
        {"overlay, own font", true, -1, "Ab"},
    };
    for (const Case& c : cases) {
        restart();
        text::ownFontActive = c.ownFont ? 0 : -1;
        std::vector<Row>& table = c.overlay ? overlayRows : drawingRows;
        textAt(table, 9, 2, c.text, c.ownFont != 0);
        curRow = 50;
        overlayRow = 9;
        if (c.overlay) {
            restoreTextParametersNoRender();
        } else {
            curRow = 9;
            restoreTextParameters();
        }
        const TextLineRecord& line = text::textLines[2];
        EXPECT_EQ(line.x1, 20.0f) << c.what;
        EXPECT_EQ(line.x2, 20.0f) << c.what;
        EXPECT_EQ(line.y1, 30.0f) << c.what;
        EXPECT_EQ(line.y2, 30.0f) << c.what;
        expectCornersOfBox(table, 9, line, c.what);
        EXPECT_EQ(line.outputMode, 2) << c.what;
        EXPECT_EQ(curRow, c.overlay ? 50 : 9) << c.what;
        EXPECT_TRUE(qmtest::textFigureCalls.empty() || !c.overlay) << c.what;
    }
}

// A text wholly beyond the accumulator's empty values (8000 for the minima, -5000 for the
// maxima) is boxed where it lies, not collapsed onto its origin or cut at 8000.
TEST_F(TextFrames, ATextFarFromTheOriginIsBoxedWhereItLies) {
    const std::string missing = fonts->missing({qmtest::TestFace::dejaVuSans});
    if (!missing.empty()) GTEST_SKIP() << missing;
    for (const TextPoint at : {TextPoint{33000, 0}, TextPoint{20, 20000}, TextPoint{-7000, 30},
                               TextPoint{20, -6000}, TextPoint{-9000, -9000}}) {
        restart();
        const std::string what = std::to_string(at.x) + ", " + std::to_string(at.y);
        textAt(drawingRows, 7, 3, "I", false, at);
        curRow = 7;
        restoreTextParameters();
        const TextLineRecord& line = text::textLines[3];
        expectBoxOfI(line, what, at);
        expectCornersOfBox(drawingRows, 7, line, what);
    }
}

TEST_F(TextFrames, AnOverlayTextInASystemFontIsMeasuredIntoTheOverlayRows) {
    const std::string missing = fonts->missing({qmtest::TestFace::dejaVuSans});
    if (!missing.empty()) GTEST_SKIP() << missing;
    textAt(overlayRows, 1, 4, "I");
    overlayRow = 1;
    restoreTextParametersNoRender();
    const TextLineRecord& line = text::textLines[4];
    expectCornersOfBox(overlayRows, 1, line, "overlay");
    expectBoxOfI(line, "overlay");
    EXPECT_TRUE(sameRow(drawingRows[8], {})); // the drawing's rows are not touched
    EXPECT_EQ(text::currentTextLine.text, "working record");
}

TEST_F(TextFrames, ScalingChangesHeightPointsAndBoxAlone) {
    TextLineRecord& line = text::textLines[5];
    line.text = "x";
    line.height = 12;
    line.origin = {1, 2};
    line.baseStart = {3, 4};
    line.baseEnd = {5, 6};
    line.topEnd = {7, 8};
    line.topEndSlanted = {9, 10};
    line.x1 = 11;
    line.y1 = 12;
    line.x2 = 13;
    line.y2 = 14;
    line.spacing = 0.75f;
    line.radius = 40;
    line.rotation = 30;
    const TextLineRecord before = line;

    scaleTextFrame(5, 1, 0, 0);
    EXPECT_EQ(text::packTextLine(line), text::packTextLine(before));

    scaleTextFrame(5, 2, 5, -3);
    TextLineRecord want = before;
    want.height = 24;
    want.origin = {7, 1};
    want.baseStart = {11, 5};
    want.baseEnd = {15, 9};
    want.topEnd = {19, 13};
    want.topEndSlanted = {23, 17};
    want.x1 = 27;
    want.y1 = 21;
    want.x2 = 31;
    want.y2 = 25;
    EXPECT_EQ(text::packTextLine(line), text::packTextLine(want));
}

TEST_F(TextFrames, PointsTurnAboutTheCentreWithinAMillionth) {
    struct Case {
        float x, y, angle, wantX, wantY;
    };
    const float cx = 0.5f, cy = -0.25f, quarter = 1.5707964f;
    const Case cases[] = {
        // A zero turn keeps the point, also straight right, left, above or below the centre.
        {cx + 1, cy, 0, cx + 1, cy},
        {cx - 1, cy, 0, cx - 1, cy},
        {cx, cy + 1, 0, cx, cy + 1},
        {cx, cy - 1, 0, cx, cy - 1},
        {cx + 0.3f, cy - 0.7f, 0, cx + 0.3f, cy - 0.7f},
        {cx, cy, 0, cx, cy},
        // A quarter turn is counter-clockwise with y upward.
        {cx + 1, cy, quarter, cx, cy + 1},
        {cx, cy + 1, quarter, cx - 1, cy},
        {cx - 1, cy, quarter, cx, cy - 1},
        {cx + 0.5f, cy + 0.25f, quarter, cx - 0.25f, cy + 0.5f},
    };
    // A millionth, plus the rounding of a Single near 1 and of the Single quarter turn.
    const double tolerance = 1.1e-6;
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        rotatePointAboutCentre(x, y, cx, cy, c.angle);
        EXPECT_NEAR(x, c.wantX, tolerance) << c.x << ", " << c.y << " by " << c.angle;
        EXPECT_NEAR(y, c.wantY, tolerance) << c.x << ", " << c.y << " by " << c.angle;
    }
}

} // namespace

namespace {

TEST_F(TextFrames, ABlockNamingNoSlotIsLeftAsItIsWithoutAnError) {
    // The index row comes from the file.
    for (const float index : {0.0f, 0.4f, 11.0f, 40000.0f, -3.0f, std::nanf("")}) {
        putRows(drawingRows, 7, {{-20, 5}, {1, 4}, {3, 4}, {3, 2}, {1, 2}, {index, index}});
        const std::vector<Row> before(drawingRows.begin() + 7, drawingRows.begin() + 13);
        curRow = 7;
        EXPECT_NO_THROW(restoreTextParameters()) << index;
        EXPECT_EQ(std::memcmp(drawingRows.data() + 7, before.data(), sizeof(Row) * before.size()), 0) << index;
        EXPECT_EQ(curRow, 7);
        EXPECT_TRUE(qmtest::textFigureCalls.empty());
    }
}

} // namespace
