/*
 * Drives arcRadiusDialog with scripted answers and checks what it leaves behind, both when it sets
 * a new radius and when it splits an arc into equal parts. The radius tests put an arc straight
 * into the segment buffer and look at the buffer, the prompt, the returned mode and the beeps. The
 * split tests lay whole drawing rows, load the segment at row 7 and then compare rows and canvas.
 * Both go through ask, which brings the canvas into the state the dialog expects and queues the
 * answer before the dialog runs.
 */
#include "pointedit/arcradiusdialog.h"

#include "pointedit/pointeditorfixture.h"

#include "platform/dialogs.h"
#include "render/segmentrenderer.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using store::Row;
using Rows = std::vector<Row>;

// The x and y offset, about 70.71, of a point at 45 degrees on a circle of radius 100.
const float h = 100 * float(std::sqrt(0.5));

// Canvas pixels at zoom 1 with one unit a tenth of a centimetre: 10 pixels a centimetre.
class ArcDialog : public qmtest::PointEditorFixture {
  protected:
    void SetUp() override {
        PointEditorFixture::SetUp();
        startup::languageTexts[688] = "How many arcs?";
        startup::languageTexts[689] = "Radius:";
    }
    // Points are the arc's start, a point halfway along it and its end. curCount is 2 for these
    // three points, while an arc's header row in the drawing holds 3.
    static void buffer(const Rows& points) {
        store::curType = -3;
        store::curCount = 2;
        for (int i = 0; i < 3; ++i) store::segmentBuf[i] = points[size_t(i)];
    }
    // The dialog's caller has taken the arc off the canvas.
    static int16_t ask(int16_t mode, const startup::ScriptedUserAnswer& answer) {
        int16_t colour = static_cast<int16_t>(store::curType - 100);
        render::drawBufferedSegment(colour);
        // The answer has to be queued before the call, because the dialog asks for it while it
        // runs. Clearing the beep count lets each call be judged alone.
        startup::scriptedUserAnswers.push_back(answer);
        platform::beepCount = 0;
        // The dialog reports its outcome by changing mode in place: it stays as passed on success
        // and becomes arcDialogRefused otherwise.
        pointedit::arcRadiusDialog(mode);
        return mode;
    }
    static void expectBuffer(const Rows& expected, const std::string& what) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(store::segmentBuf[i].x, expected[size_t(i)].x, 0.01) << what << " point " << i;
            EXPECT_NEAR(store::segmentBuf[i].y, expected[size_t(i)].y, 0.01) << what << " point " << i;
        }
    }
};

TEST_F(ArcDialog, ANewRadiusKeepsTheQuarterAndItsTangentsWithinAFactorOf20) {
    // A quarter about (200, 300) from -45 to 45 degrees, radius 10 cm; its end tangents meet at
    // T = (200 + 2h, 300). At radius o the arc about T - o sqrt 2 (1, 0) touches them still.
    const Rows quarter{{200 + h, 300 + h}, {300, 300}, {200 + h, 300 - h}};
    // The expected arc at radius o in drawing units. With o = 100 the centre is at 341.42 - 141.42
    // = 200, which gives the quarter itself; with o = 200 it moves to 58.58 and the middle point
    // to (258.58, 300).
    const auto around = [](float o) {
        const float cx = 200 + 2 * h - o * float(std::sqrt(2.0));
        const float d = o * float(std::sqrt(0.5));
        return Rows{{cx + d, 300 + d}, {cx + o, 300}, {cx + d, 300 - d}};
    };
    struct Case {
        const char* typed;
        float radius; // cm; 0 refused
    };
    // For the 10 cm arc both limits are accepted, 2 (a fifth) and 200 (twenty times), and values
    // just beyond them are refused. A comma works as the decimal sign. Enter alone is refused, and
    // the empty string stands for Esc.
    const Case cases[] = {{"20\r", 20}, {"2\r", 2}, {"200\r", 200}, {"2,5\r", 2.5f},
                          {"1.9\r", 0}, {"201\r", 0}, {"\r", 0}, {"", 0}};
    for (const Case& c : cases) {
        // Loaded anew for each case, since an accepted radius overwrites the buffer.
        buffer(quarter);
        const auto a = *c.typed ? startup::userTypes(c.typed) : startup::userPressesEsc();
        const int16_t mode = ask(pointedit::arcRadiusMode, a);
        const std::string what = std::string("typed ") + c.typed;
        EXPECT_EQ(startup::userMessageCalls.back().text, "Radius:");
        EXPECT_EQ(startup::userMessageCalls.back().mode, 100);
        EXPECT_EQ(startup::userMessageCalls.back().button1, " 10     ") << "the radius as a hint";
        EXPECT_EQ(mode, c.radius > 0 ? pointedit::arcRadiusMode : pointedit::arcDialogRefused) << what;
        EXPECT_EQ(platform::beepCount, c.radius > 0 ? 0 : 1) << what;
        // Centimetres become units by the factor 10. After a refusal the buffer must still hold
        // the old quarter.
        expectBuffer(c.radius > 0 ? around(c.radius * 10) : quarter, what);
    }
}

TEST_F(ArcDialog, AFullCircleKeepsItsCentreAndAHalfCircleItsMiddlePoint) {
    // A full circle about (200, 300) of radius 10 cm set to 5.
    buffer({{300, 300}, {100, 300}, {300, 300}});
    EXPECT_EQ(ask(pointedit::arcRadiusMode, startup::userTypes("5\r")), pointedit::arcRadiusMode);
    expectBuffer({{250, 300}, {150, 300}, {250, 300}}, "circle");
    EXPECT_EQ(platform::beepCount, 0);

    // Near a half circle the tangents meet nowhere: the centre moves along the line through the
    // middle point by the ratio of the radii, so the middle point stays on the arc.
    for (const float ratio : {1.5f, 2.0f}) {
        buffer({{100, 300}, {200, 200}, {300, 300}});
        const std::string typed = std::to_string(int(ratio * 10)) + "\r";
        EXPECT_EQ(ask(pointedit::arcRadiusMode, startup::userTypes(typed)), pointedit::arcRadiusMode);
        // At ratio 1.5 the typed radius is 15 cm, so the centre drops from y 300 to 350 and the
        // ends become (50, 350) and (350, 350).
        const float cy = 200 + ratio * 100, o = ratio * 100;
        expectBuffer({{200 - o, cy}, {200, 200}, {200 + o, cy}}, "half circle at " + typed);
        // This case beeps once although the radius is accepted, so a beep alone doesn't mean a
        // refusal.
        EXPECT_EQ(platform::beepCount, 1) << ratio;
    }
}

TEST_F(ArcDialog, ASplitReplacesTheArcByEqualArcsInTheRows) {
    struct Case {
        const char* what;
        Rows arc; // drawing units
        int16_t parts;
        double startAngle, sweep; // about (200, 100), radius 100
    };
    const double pi = 3.141593;
    const Case cases[] = {
        {"a quarter into 2", {{200 + h, 100 - h}, {300, 100}, {200 + h, 100 + h}}, 2, -pi / 4, pi / 2},
        {"a full circle into 4", {{300, 100}, {100, 100}, {300, 100}}, 4, 0, -2 * pi},
        // The centre moves off the end's x by thousandths: the points stay within a hundredth.
        {"a quarter ending above its centre into 3", {{300, 100}, {200 + h, 100 + h}, {200, 200}}, 3, 0, pi / 2},
    };
    // A line stored behind the arc, which must move down unharmed to make room for the new arcs.
    const Rows next{{-2, 2}, {500, 500}, {600, 500}};
    for (const Case& c : cases) {
        fresh();
        startup::languageTexts[688] = "How many arcs?";
        Rows drawing{{-3, 3}, c.arc[0], c.arc[1], c.arc[2]};
        drawing.insert(drawing.end(), next.begin(), next.end());
        lay(drawing);
        store::curRow = 7;
        store::loadCurrentSegment();
        const int16_t mode = ask(pointedit::arcSplitMode, startup::userTypes(std::to_string(c.parts) + "\r"));
        EXPECT_EQ(mode, pointedit::arcSplitMode) << c.what;
        EXPECT_EQ(startup::userMessageCalls.back().button1, "    ") << c.what;
        // Each arc takes four rows, a header and three points, and the last new arc becomes the
        // current one: row 19 after a split into 4.
        EXPECT_EQ(store::curRow, 7 + 4 * (c.parts - 1)) << c.what;
        EXPECT_EQ(store::curPoint, 2) << c.what;
        for (int k = 0; k < c.parts; ++k) {
            const int32_t row = 7 + 4 * k;
            EXPECT_EQ(store::drawingRows[size_t(row)].x, -3) << c.what << " arc " << k;
            EXPECT_EQ(store::drawingRows[size_t(row)].y, 3) << c.what << " arc " << k;
            for (int j = 0; j < 3; ++j) {
                // Arc k's point j lies 2k + j half-arcs from the start. For the quarter in 2, a
                // half-arc is 22.5 degrees, so the middle of the second arc is at -45 + 3 * 22.5 =
                // 22.5 degrees.
                const double a = c.startAngle + c.sweep * (2 * k + j) / (2 * c.parts);
                const Row& p = store::drawingRows[size_t(row + 1 + j)];
                EXPECT_NEAR(p.x, 200 + 100 * std::cos(a), 0.01) << c.what << " arc " << k << " point " << j;
                EXPECT_NEAR(p.y, 100 + 100 * std::sin(a), 0.01) << c.what << " arc " << k << " point " << j;
            }
            // Each arc ends exactly where the next begins; the last on the old end.
            const Row& end = store::drawingRows[size_t(row + 3)];
            // The next arc's first point is five rows on, past this arc's remaining rows and the
            // next header. The comparison is exact, as even a tiny difference would leave the arcs
            // unjoined.
            const Row& following = k + 1 < c.parts ? store::drawingRows[size_t(row + 5)] : c.arc[2];
            EXPECT_TRUE(qmtest::sameRow(end, following)) << c.what << " arc " << k;
        }
        EXPECT_TRUE(qmtest::sameRow(store::drawingRows[8], c.arc[0])) << c.what;
        for (size_t i = 0; i < next.size(); ++i)
            EXPECT_TRUE(qmtest::sameRow(store::drawingRows[7 + 4 * size_t(c.parts) + i], next[i])) << c.what;
        expectCanvasAsRedrawn(c.what);
    }
}

TEST_F(ArcDialog, ASplitCountOutOfRangeOrACancelChangesNothing) {
    const Rows drawing{{-3, 3}, {100, 100}, {200, 200}, {300, 100}, {-2, 2}, {500, 500}, {600, 500}};
    for (const char* typed : {"101\r", "1\r", ""}) {
        fresh();
        lay(drawing);
        store::curRow = 7;
        store::loadCurrentSegment();
        const auto a = *typed ? startup::userTypes(typed) : startup::userPressesEsc();
        EXPECT_EQ(ask(pointedit::arcSplitMode, a), pointedit::arcDialogRefused) << typed;
        EXPECT_EQ(platform::beepCount, 1) << typed;
        expectRows(drawing, typed);
        // The drawing fills rows 7 to 13. The four rows after it are where one more arc would have
        // pushed the line, so they must stay empty.
        for (size_t r = 14; r < 18; ++r) EXPECT_EQ(store::drawingRows[r].x, 0) << typed << " row " << r;
        // ask took the arc off the canvas beforehand, so a refused split has to put it back.
        expectCanvasAsRedrawn(typed);
    }
}

} // namespace
