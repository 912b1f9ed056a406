// Figure drawing: figures drawn and erased in each view mode, the painted figures of colour view,
// the refreshes of a selection and the turning of a figure.
#include "shared/selection.h"
#include "platform/canvas.h"
#include "render/figuredrawing.h"
#include "render/pens.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/textfigurecalls.h"
#include "support/testenv.h"
#include "render/glyphoffsets.h"
#include "render/textfigures.h"
#include "store/textlines.h"

#include <cstdint>
#include <vector>

namespace {

using platform::rgb;
using platform::tekening;
using store::Row;

constexpr int32_t white = 0xFFFFFF;
constexpr int32_t black = 0;
constexpr int32_t red = rgb(255, 0, 0);

// Copies the canvas row by row, so comparing two results with == checks each pixel. A test can
// then show that a draw changed something, or that an erase put the whole canvas back, without
// knowing where the strokes fall.
std::vector<int32_t> picture() {
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(tekening.width()) * tekening.height());
    for (int32_t y = 0; y < tekening.height(); ++y)
        for (int32_t x = 0; x < tekening.width(); ++x)
            out.push_back(tekening.getPixel(x, y));
    return out;
}

// A segment of the code at row, its marker first; returns the row after it.
int32_t laySegment(int32_t row, int16_t code, const std::vector<Row>& points) {
    // The marker row carries the point count in its second field, and the points follow directly.
    // With two points at row 12 the marker is row 12, the points are rows 13 and 14, and 15 is
    // returned, so the returned row minus one is always the segment's last row.
    store::rowAt(row++) = {static_cast<float>(code), static_cast<float>(points.size())};
    for (const Row& p : points)
        store::rowAt(row++) = p;
    return row;
}

class FigureDrawing : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        // A drawing y of 100 therefore lands on canvas row 300, and a y of 200 on row 200.
        render::offY = 400; // canvas (x, 400 - y)
    }
    // A figure from row 12 behind a box record at row 7 with the fill colour; figStart, figEnd
    // and the used rows set to match.
    static void layFigure(const std::vector<std::pair<int16_t, std::vector<Row>>>& segments, int32_t fill) {
        // The five rows of the box record fill 7 to 11, so the figure has to start at 12 to follow
        // it directly.
        int32_t row = 12;
        for (const auto& [code, points] : segments)
            row = laySegment(row, code, points);
        // The box corners are fixed and do not follow the points passed in. The fill colour sits
        // in the second field of the fourth row: 0 is black, a real colour, while -1 stands for no
        // fill.
        qmtest::putRows(7, {{-30, 4}, {100, 100}, {200, 200}, {1, static_cast<float>(fill)}, {1, 0}});
        useRows(12, row - 1);
    }
    static void useRows(int32_t start, int32_t end) {
        store::MAXPOINTER = end + 6;
        store::MAXZOEK = end + 156;
        store::figStart = start;
        store::figEnd = end;
    }
    // The first point is repeated at the end to close the figure. On the canvas it covers x 100 to
    // 200 and y 200 to 300, edges included.
    static std::vector<Row> square() { return {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}}; }
};

TEST_F(FigureDrawing, NormalViewDrawsInTheFigureColoursAndErasesToTheBackground) {
    layFigure({{-2, {{100, 100}, {200, 100}}}, {-1, {{200, 100}, {250, 150}, {200, 200}}}}, -1);
    const std::vector<int32_t> blank = picture();
    render::drawFigure();
    // The middle of the straight segment, which runs along drawing y 100.
    EXPECT_EQ(tekening.getPixel(150, 300), red);
    EXPECT_EQ(store::figBoxRow, 7);
    // The segments take rows 12 to 14 and 15 to 18, so the walk over the figure ends on the first
    // row past figEnd.
    EXPECT_EQ(store::curRow, 19);
    EXPECT_NE(picture(), blank);
    render::eraseFigure();
    EXPECT_EQ(picture(), blank);
}

TEST_F(FigureDrawing, WireFrameEraseRestoresTheCanvasAndASecondEraseDrawsAgain) {
    render::viewMode = 1;
    tekening.drawMode = platform::drawModeXorPen;
    // The box starts at x 150 while the figure spans x 100 to 200, so its strokes cross both white
    // and coloured pixels and the erase has to restore both.
    tekening.filledBox(150, 150, 400, 350, rgb(30, 120, 200)); // something underneath
    layFigure({{-2, {{100, 100}, {200, 100}, {200, 200}, {150, 250}}},
               {-1, {{150, 250}, {120, 230}, {100, 180}, {100, 100}}}},
              black);
    // XOR has to be in force when the strokes go out: repeating the same strokes in that mode
    // cancels them.
    tekening.drawMode = platform::drawModeXorPen;
    const std::vector<int32_t> before = picture();
    render::drawFigure();
    const std::vector<int32_t> drawn = picture();
    EXPECT_NE(drawn, before);
    EXPECT_GT(tekening.polyPolylineCalls, 0); // the marks went out as one batch
    render::eraseFigure();
    EXPECT_EQ(picture(), before);
    // Draw and two erases make three identical XOR passes, which leave the same picture as one.
    render::eraseFigure();
    EXPECT_EQ(picture(), drawn);
}

TEST_F(FigureDrawing, ColourViewPaintsAFilledFigureAndErasesItWhite) {
    render::viewMode = 10;
    layFigure({{-2, square()}}, black);
    render::drawFigure();
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x) {
            const bool inside = x >= 100 && x <= 200 && y >= 200 && y <= 300;
            ASSERT_EQ(tekening.getPixel(x, y), inside ? black : white) << x << ", " << y;
        }
    // Taken from the 0 in the box record.
    EXPECT_EQ(render::fillColour, black);
    render::eraseFigure();
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x)
            ASSERT_EQ(tekening.getPixel(x, y), white) << x << ", " << y;
    // Erasing leaves white behind in the shared colours, so the figure's own colour has to be read
    // again before the next draw.
    EXPECT_EQ(store::figureFillColour, white);
    EXPECT_EQ(render::fillColour, white);
    EXPECT_EQ(render::borderColour, white);
}

TEST_F(FigureDrawing, ColourViewOutlinesFiguresWithoutAFillColour) {
    render::viewMode = 10;
    layFigure({{-2, square()}}, -1);
    render::drawFigure();
    EXPECT_EQ(tekening.getPixel(150, 300), black);
    EXPECT_EQ(tekening.getPixel(150, 250), white);
    // A flood that paints refreshes the canvas, so a count of zero backs up the white centre
    // pixel: no fill ran.
    EXPECT_EQ(tekening.refreshCount, 0);
    render::eraseFigure();
    EXPECT_EQ(tekening.getPixel(150, 300), white);
}

TEST_F(FigureDrawing, TextFigureIsNeverPaintedByTheFill) {
    qmtest::recordTextFigureCalls();
    text::textLines[1].text = "Sign";
    // The record holds black, a valid fill colour, so only the figure being text keeps it from
    // being painted.
    qmtest::putRows(7, {{-30, 4}, {100, 100}, {200, 200}, {1, 0}, {1, 5}});
    qmtest::putRows(12, {{-20, 5}, {100, 100}, {200, 100}, {200, 200}, {100, 200}, {1, 1}});
    useRows(12, 17);
    const std::vector<int32_t> blank = picture();
    struct Case {
        int16_t view;
        std::vector<int16_t> drawCodes, eraseCodes;
    };
    // In view 1 the erase repeats the code of the draw, in line with XOR drawing; the other two
    // views erase with code 0.
    const Case cases[] = {{0, {-120}, {0}}, {1, {-120}, {-120}}, {10, {-120}, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        render::viewMode = c.view;
        qmtest::textFigureCalls.clear();
        render::drawFigure();
        EXPECT_EQ(qmtest::textFigureCalls, c.drawCodes);
        qmtest::textFigureCalls.clear();
        render::eraseFigure();
        EXPECT_EQ(qmtest::textFigureCalls, c.eraseCodes);
        EXPECT_EQ(picture(), blank);
    }
}

TEST_F(FigureDrawing, FigureOfNoRowsDrawsNothing) {
    layFigure({{-2, square()}}, -1);
    // Only the marker row stays in range. The square's points are still in the store, so reading
    // past figEnd would show up as an outline.
    store::figEnd = store::figStart;
    render::drawFigure();
    EXPECT_EQ(tekening.getPixel(150, 300), white);
}

// Figures of a selection: the canvas is refreshed after figures 0, 50, 100 ..., after every
// text figure and once at the end.
TEST_F(FigureDrawing, SelectionRefreshesEveryFiftyFiguresAndAfterTexts) {
    text::textLines[1].text = "Sign";
    struct Case {
        int figures;
        int textAt; // -1: no text figure
        int64_t refreshes;
    };
    // With 51 figures the refreshes come after figures 0 and 50 and at the end, making 3. A text
    // at 7 among 10 gives 0, 7 and the end. A text at 50 among 60 also gives 3, because figure 50
    // meets both conditions but refreshes once.
    const Case cases[] = {{0, -1, 1},   {1, -1, 2}, {50, -1, 2}, {51, -1, 3},
                          {120, -1, 4}, {10, 7, 3}, {60, 50, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.figures << " figures");
        for (bool erase : {false, true}) {
            store::resetDrawingRows();
            edit::resetSelection();
            int32_t row = 7;
            for (int i = 0; i < c.figures; ++i) {
                const int32_t start = row;
                if (i == c.textAt)
                    row = laySegment(row, -20, {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {1, 1}});
                else
                    row = laySegment(row, -2, {{10.0f + i, 10}, {10.0f + i, 50}});
                // Each entry holds a figure's first and last row, marker included.
                edit::selectionList[static_cast<size_t>(i)] = {static_cast<float>(start),
                                                               static_cast<float>(row - 1)};
            }
            edit::aantalfiguren = static_cast<int16_t>(c.figures);
            store::MAXPOINTER = row + 5;
            store::MAXZOEK = row + 155;
            tekening.refreshCount = 0;
            if (erase)
                render::eraseSelection();
            else
                render::drawSelection();
            EXPECT_EQ(tekening.refreshCount, c.refreshes);
            if (c.figures > 0) {
                // The last figure is a line in each case here, since the text never comes last:
                // one marker and two points, three rows.
                EXPECT_EQ(store::figStart, row - 3);
                EXPECT_EQ(store::figEnd, row - 1);
            }
        }
    }
}

TEST_F(FigureDrawing, TurningAngleTellsTheSenseAFigureWinds) {
    // Drawing units, y up: the square up, right, down, left winds clockwise as seen.
    const std::vector<Row> clockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    const std::vector<Row> anticlockwise(clockwise.rbegin(), clockwise.rend());
    // Starting mid-edge, the first and last edges run the same way, so the join adds no turn and
    // all four corners lie inside the list. In the square above, the fourth corner is at the join
    // and has to be counted from the last edge to the first.
    const std::vector<Row> midEdge = {{5, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}, {5, 10}};
    const std::vector<Row> midEdgeReversed(midEdge.rbegin(), midEdge.rend());
    struct Case {
        const char* name;
        std::vector<std::pair<int16_t, std::vector<Row>>> segments;
        int16_t turning;
    };
    // Four quarter turns the same way add up to 2 pi, about 6.28, which matches the whole number
    // 6; the sign gives the sense. Splitting the square at a corner must not lose that corner's
    // turn, and a figure without corners gives 0.
    const Case cases[] = {
        {"clockwise", {{-2, clockwise}}, 6},
        {"anticlockwise", {{-2, anticlockwise}}, -6},
        {"clockwise from mid-edge", {{-2, midEdge}}, 6},
        {"anticlockwise from mid-edge", {{-2, midEdgeReversed}}, -6},
        {"clockwise in two segments",
         {{-2, {{0, 0}, {0, 10}, {10, 10}}}, {-2, {{10, 10}, {10, 0}, {0, 0}}}},
         6},
        // The control point of a four-point arc is no corner: far off to the left it would
        // otherwise turn the sum round.
        {"arc with its control point skipped",
         {{-2, {{0, 0}, {0, 10}, {10, 10}}},
          {-3, {{10, 10}, {-500, 300}, {12, 5}, {10, 0}}},
          {-2, {{10, 0}, {0, 0}}}},
         6},
        {"open line", {{-2, {{0, 0}, {10, 0}}}}, 0},
        {"single point", {{-2, {{5, 5}}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store::resetDrawingRows();
        layFigure(c.segments, -1);
        text::firstEdgeAngle = 0.3f; // left from another figure
        // No case expects 99, so a result that is never written fails, also where 0 is expected.
        int16_t turning = 99;
        render::computeFigureTurningAngle(turning);
        EXPECT_EQ(turning, c.turning);
    }
}

} // namespace
