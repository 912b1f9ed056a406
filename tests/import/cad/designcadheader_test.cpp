// The sheet header of DesignCAD and VinylCAD files: the fit of a new drawing (with and without
// the file's own frame), the unit, the outline, the placement when added, and sheets that describe
// no drawing.
#include "import/cad/designcadheader.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using store::Row;

constexpr const char* crlf = "\r\n";

std::string frame(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float x5,
                  float y5) {
    std::string t = "1 5 0 0 0 2\r\n";
    const float p[] = {x1, y1, x2, y2, x3, y3, x4, y4, x5, y5};
    for (int i = 0; i < 10; i += 2) t += std::to_string(p[i]) + " " + std::to_string(p[i + 1]) + crlf;
    return t;
}

const std::string curve = "4 2 0 0 0 3\r\n1 1\r\n9 9\r\n";

class DesignCadHeader : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        for (int n = 198; n <= 201; ++n) startup::languageTexts.at(static_cast<size_t>(n)) = "<" + std::to_string(n) + ">";
        newDrawing();
    }
    static void newDrawing() {
        store::newDrawing(0);
        store::curRow = 0;
        files::addToDrawing = 0;
        files::importScale = 1.0f;
    }
    // Scans the file; the offsets it gives.
    std::pair<float, float> scan(const std::string& file) {
        in.close();
        in.open(writeFile("sheet.dc2", file));
        double x = -99, y = -99;
        cad::scanDesignCadHeader(in, x, y);
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    int scanError(const std::string& file) {
        try {
            scan(file);
        } catch (const platform::RuntimeError& e) {
            return e.number();
        }
        return 0;
    }
    cad::DesignCadInput in;
};

// No frame in the file: the sheet is fitted to 800 x 600 and reduced by 2%, the plate is the
// sheet plus 8.1, its origin lands on (4, 4), and a new outline stands in rows 1 to 6.
TEST_F(DesignCadHeader, ASheetWithoutFrameIsReducedAndFramed) {
    const auto [x, y] = scan(std::string("0 0 400 300\r\n") + curve);
    EXPECT_FLOAT_EQ(files::importScale, 1.96f);
    EXPECT_FLOAT_EQ(store::workAreaLength, 792.1f);
    EXPECT_FLOAT_EQ(store::workAreaWidth, 596.1f);
    EXPECT_FLOAT_EQ(x, -4.0f);
    EXPECT_FLOAT_EQ(y, -4.0f);
    EXPECT_FLOAT_EQ(store::unitCm, 0.1f / 0.98f);
    EXPECT_EQ(store::curRow, 6);
    const Row want[] = {{-2, 5}, {0.1f, 0.1f}, {792.2f, 0.1f}, {792.2f, 596.2f}, {0.1f, 596.2f}, {0.1f, 0.1f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(store::drawingRows[i + 1].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(store::drawingRows[i + 1].y, want[i].y) << i;
    }
    EXPECT_EQ(store::curType, -2);
    EXPECT_EQ(store::curCount, 4);

    // With an origin and a unit element: fit 8, the unit 2.54 file units to the centimetre.
    newDrawing();
    const auto [x2, y2] = scan("10 20 100 50\r\n40 2 0\r\n2.54 8.0\r\n1 1 1\r\n" + curve);
    EXPECT_FLOAT_EQ(files::importScale, 7.84f);
    EXPECT_FLOAT_EQ(store::unitCm, static_cast<float>(1.0 / 2.54 / 8.0 / 0.98));
    EXPECT_FLOAT_EQ(x2, 7.84f * 10 - 4);
    EXPECT_FLOAT_EQ(y2, 7.84f * 20 - 4);
    EXPECT_FLOAT_EQ(store::workAreaLength, 792.1f);
    EXPECT_FLOAT_EQ(store::workAreaWidth, 400.1f);
}

// A first polyline on the sheet's corners (within one file unit) is the file's frame: the fit
// stays whole, the plate is the sheet, nothing is written and the element loop reads the frame.
TEST_F(DesignCadHeader, TheFilesOwnFrameIsTheSheet) {
    struct Case {
        const char* what;
        std::string element;
        bool frame;
    };
    const Case cases[] = {
        {"frame", frame(0.5f, 0.5f, 100, 0.5f, 100, 50, 0.5f, 50, 0.5f, 0.5f), true},
        {"ends below the sheet", frame(0.5f, -3, 100.9f, 0, 99.1f, 50.9f, 0, 49.1f, 0.5f, -3), true},
        {"second point a unit short", frame(0, 0, 99, 0, 100, 50, 0, 50, 0, 0), false},
        {"fourth point a unit low", frame(0, 0, 100, 0, 100, 50, 0, 49, 0, 0), false},
        {"start at 1", frame(1, 0, 100, 0, 100, 50, 0, 50, 0, 0), false},
        {"four points", "1 4 0 0 0 2\r\n0 0\r\n100 0\r\n100 50\r\n0 50\r\n", false},
        {"in pairs", "1 6 0 0 -1 2\r\n0 0\r\n100 0\r\n100 50\r\n0 50\r\n0 0\r\n0 0\r\n", false},
        {"rejected count", "1 201 0 0 0 2\r\n", false},
    };
    for (const Case& c : cases) {
        newDrawing();
        const auto [x, y] = scan("0 0 100 50\r\n" + c.element + "1 2\r\n1 1\r\n2 2\r\n");
        EXPECT_FLOAT_EQ(files::importScale, c.frame ? 8.0f : 7.84f) << c.what;
        EXPECT_FLOAT_EQ(store::workAreaLength, c.frame ? 800.0f : 792.1f) << c.what;
        EXPECT_FLOAT_EQ(store::workAreaWidth, c.frame ? 400.0f : 400.1f) << c.what;
        EXPECT_FLOAT_EQ(x, c.frame ? 0.0f : -4.0f) << c.what;
        EXPECT_EQ(store::curRow, c.frame ? 0 : 6) << c.what;
        EXPECT_FLOAT_EQ(store::unitCm, c.frame ? 0.1f : 0.1f / 0.98f) << c.what;
    }
}

// Units: file units per centimetre before the first blank at position 3 or later; a unit of 0
// (no such blank, or the number 0), or one whose plate margin would take more than 2^20 units,
// leaves the unit. A plate longer than 2000 cm or wider than
// 20000 cm takes a tenth of the unit, once.
TEST_F(DesignCadHeader, TheUnitAndItsCheck) {
    struct Case {
        const char* unitLine;
        double unitCm;
    };
    const double reduced = 0.1 / 0.98;
    const Case cases[] = {
        {"5 8", reduced},                          // no blank at position 3 or later
        {"0 8.0", reduced},                        // 0
        {"-3 8.0", reduced},                       // below 0
        {"1e-39 8.0", reduced},                    // no usable unit
        {"1e9 8.0", reduced},                      // the plate's margin of 0.2 cm 4e8 units
        {"100000 8.0", 1.0 / 100000 / 2 / 0.98},   // 40,000 units: kept
        {"10 8.0", 1.0 / 10 / 2 / 0.98},           // 0.051 cm, plate 40 cm
        {"0.1 8.0", 1.0 / 0.1 / 2 / 0.98 / 10},    // 5.1 cm x 792.1 = 4040 cm: a tenth
        {"0.0001 8.0", 1.0 / 0.0001 / 2 / 0.98 / 10}, // still too long, but only once
    };
    for (const Case& c : cases) {
        newDrawing();
        scan(std::string("0 0 400 300\r\n41 1\r\n") + c.unitLine + crlf + curve);
        EXPECT_FLOAT_EQ(store::unitCm, static_cast<float>(c.unitCm)) << c.unitLine;
        EXPECT_TRUE(std::isfinite(store::unitCm) && store::unitCm > 0) << c.unitLine;
    }
    // The width allows 20000 cm: a plate 16,900 cm wide keeps the unit.
    newDrawing();
    scan("0 0 10 1000\r\n40 1\r\n0.06 0\r\n" + curve);
    EXPECT_FLOAT_EQ(store::unitCm, static_cast<float>(1.0 / 0.06 / 0.6 / 0.98));
    EXPECT_GT(store::unitCm * store::workAreaWidth, 2000);
}

// Added to the drawing: the sheet takes the placement's length (> 0), width (< 0) or its true
// size (0); its origin lands on the placement's offsets; no frame, unit or outline.
TEST_F(DesignCadHeader, AddedTheSheetTakesThePlacement) {
    struct Case {
        float asked;
        float scale;
    };
    const Case cases[] = {{200, 0.5f}, {-50, 0.25f}, {0, 1.0f}};
    for (const Case& c : cases) {
        newDrawing();
        store::curRow = 40;
        files::addToDrawing = 1;
        files::importScale = c.asked;
        files::importOffsetX = -30;
        files::importOffsetY = -60;
        const Row outline = store::drawingRows[4];
        const auto [x, y] = scan(std::string("10 20 400 200\r\n40 1\r\n0.1 8\r\n") + curve);
        EXPECT_FLOAT_EQ(files::importScale, c.scale) << c.asked;
        EXPECT_FLOAT_EQ(x, c.scale * 10 - 30) << c.asked;
        EXPECT_FLOAT_EQ(y, c.scale * 20 - 60) << c.asked;
        EXPECT_EQ(store::curRow, 40) << c.asked;
        EXPECT_FLOAT_EQ(store::unitCm, 0.1f) << c.asked;
        EXPECT_EQ(store::drawingRows[4].x, outline.x) << c.asked;
        EXPECT_FLOAT_EQ(store::workAreaLength, 400) << c.asked;
    }
}

// Before the first drawing element: codes 0, 21 and 23 are passed quietly, any code the scan
// does not know shows the box of texts 198 to 201 (code 17 included) and is skipped by its
// count; the file ending while an element is skipped leaves the fit without margin or frame.
TEST_F(DesignCadHeader, ElementsBeforeTheFirstDrawingElement) {
    struct Case {
        const char* what;
        std::string elements;
        size_t boxes;
        bool framed;
    };
    const Case cases[] = {
        {"quiet", "21 0\r\n0 2\r\na\r\nb\r\n23 2\r\nx\r\ny\r\n" + curve, 0, true},
        {"code 17", "17 1\r\nline\r\n" + curve, 1, true},
        {"code 99 twice", "99 1\r\nx\r\n99 0\r\n" + curve, 2, true},
        {"ends in a skip", std::string("0 3\r\na\r\nb\r\n"), 0, false},
        {"only the header", "", 0, true},
    };
    for (const Case& c : cases) {
        newDrawing();
        platform::resetDialogs();
        scan("0 0 400 300\r\n" + c.elements);
        EXPECT_EQ(platform::shownMessages.size(), c.boxes) << c.what;
        if (!platform::shownMessages.empty()) {
            EXPECT_EQ(platform::shownMessages[0].text, "<198>\r\n<199>\r\n<200>\r\n<201>");
        }
        EXPECT_FLOAT_EQ(files::importScale, c.framed ? 1.96f : 2.0f) << c.what;
        EXPECT_FLOAT_EQ(store::workAreaLength, c.framed ? 792.1f : 400.0f) << c.what;
        EXPECT_EQ(store::curRow, c.framed ? 6 : 0) << c.what;
    }
}

// A sheet of no size, or one so large that the fit or the placement would shrink the figures
// below a drawing unit, describes no drawing: the sheet runs from its origin to the figures'
// farthest point (the curve's (9, 9)), leaving out an element too far off to place at the file's
// own size. Added at its true size the sheet's size does not matter. A number beyond the Single
// range still fails before anything changes.
TEST_F(DesignCadHeader, SheetsThatDescribeNoDrawingComeFromTheFigures) {
    const std::string far = "1 2 0 0 0 2\r\n1e30 0\r\n5 5\r\n";
    const double fit = 600.0 / 9 * 0.98;
    for (const char* header : {"0 0 0 300", "0 0 400 -1", "0 0 nan nan", "0 0 400", "", "0 0 1e20 300",
                               "0 0 400 3.4e38", "0 0 400 2000000"}) {
        newDrawing();
        EXPECT_EQ(scanError(std::string(header) + crlf + far + curve), 0) << header;
        EXPECT_FLOAT_EQ(files::importScale, static_cast<float>(fit)) << header;
        EXPECT_FLOAT_EQ(store::workAreaLength, static_cast<float>(fit * 9 + 8.1)) << header;
        EXPECT_FLOAT_EQ(store::workAreaWidth, static_cast<float>(fit * 9 + 8.1)) << header;
    }
    // Added at a length asked for: the curve's sheet takes it; at its true size, the file's unit.
    for (const auto& [asked, scale] : {std::pair{90.0f, 10.0f}, std::pair{0.0f, 1.0f}}) {
        newDrawing();
        files::addToDrawing = 1;
        files::importScale = asked;
        EXPECT_EQ(scanError(std::string("0 0 -1e20 0\r\n") + curve), 0) << asked;
        EXPECT_FLOAT_EQ(files::importScale, scale) << asked;
    }
    newDrawing();
    const float length = store::workAreaLength;
    EXPECT_EQ(scanError(std::string("0 0 1e39 300\r\n") + curve), platform::errOverflow);
    EXPECT_EQ(store::workAreaLength, length);
}

} // namespace
