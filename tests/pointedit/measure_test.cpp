// The measuring tool with scripted mouse and keys and a scripted answer in the value dialog: the
// length shown, the unit rescaled from a typed length (and left alone where no unit follows), the
// points snapped by the right button, Esc at either point, the unit's limits, the live extents,
// the redraw after a rescale and the canvas left as it was.
#include "pointedit/measure.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "support/canvasinput.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"

#include <QImage>

#include <string>
#include <vector>

namespace {

using qmtest::dragTo;
using qmtest::pressAt;
using qmtest::releaseAt;
using qmtest::Step;
using qmtest::typed;
using Script = std::vector<Step>;

constexpr int left = 1, right = 2;

Step moveTo(double x, double y) {
    return dragTo(x, y, 0);
}
// A press and its release on one place, as a click comes.
Script click(double x, double y, int button = left) {
    return {pressAt(x, y, button), releaseAt(x, y, button)};
}
Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class MeasureDistance : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        freshStart();
    }
    static void freshStart() {
        startState();
        asInsideACommand();
        store::newDrawing(0);
        // Canvas pixels as drawing units: x as it is, y from 480 down.
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        render::viewMode = 0;
        qmtest::layHatchedCanvas();
        render::canvasWidth = 640;
        render::canvasHeight = 480;
        store::unitCm = 0.1f;
        store::workAreaLength = 786;
        store::workAreaWidth = 563;
        for (int t = 298; t <= 304; ++t)
            startup::languageTexts[t] = "t" + std::to_string(t);
    }
    // One line from canvas (300, 380) to (400, 380) for the right button to find.
    static void oneLine() {
        qmtest::putRows(7, {{-2, 2}, {300, 100}, {400, 100}});
        store::recountUsedRows();
    }
    static void run(const Script& steps, const startup::ScriptedUserAnswer& answer = startup::userPressesEsc()) {
        startup::scriptedUserAnswers.push_back(answer);
        // The tool's first wait for the buttons' release takes one pump.
        platform::inputScript.assign(1, qmtest::nothingHappens());
        platform::inputScript.insert(platform::inputScript.end(), steps.begin(), steps.end());
        pointedit::measureDistance();
        EXPECT_TRUE(platform::inputScript.empty());
        platform::inputScript.clear();
        startup::scriptedUserAnswers.clear();
    }
};

TEST_F(MeasureDistance, ATypedLengthRescalesTheUnitFromTheLineMeasured) {
    struct Case {
        const char* what;
        bool withLine;
        Script steps;
        std::string typed;
        float unitCm;
        int beeps;
    };
    const Script across = click(100, 200) + Script{moveTo(150, 200)} + click(200, 200);
    const Case cases[] = {
        {"100 pixels typed 20", false, across, "20\r", 0.2f, 0},
        {"the length shown typed again", false, across, "10\r", 0.1f, 0},
        {"below 0.1", false, across, "0.05\r", 0.1f, 0},
        {"no number", false, across, "abc\r", 0.1f, 0},
        // The unit would be 4 cm: the plate would be 3144 cm long, so it is cut twice.
        {"a plate beyond 2510 cm", false, across, "400000\r", 2510.0f / 786.0f, 2},
        // Two points on one pixel give no length to scale by.
        {"a line of no length", false, click(100, 200) + click(100, 200), "5\r", 0.1f, 1},
        // From the right button's drawing point (300, 380), not from the press beside it.
        {"first point snapped", true, click(302, 383, right) + Script{moveTo(300, 300)} + click(300, 280), "20\r", 0.2f,
         0},
        {"second point snapped", true, click(400, 280) + Script{moveTo(405, 330)} + click(402, 378, right), "20\r",
         0.2f, 0},
        // Esc at the second point asks for the first again: the line starts at the next click.
        {"Esc at the second point", false,
         click(50, 50) + Script{moveTo(70, 70), typed(27), moveTo(90, 90)} + across, "20\r", 0.2f, 0},
        // A right press that finds no drawing point takes nothing.
        {"a right press beside an empty drawing", false, click(300, 300, right) + across, "20\r", 0.2f, 1},
    };
    for (const Case& c : cases) {
        freshStart();
        if (c.withLine) oneLine();
        platform::beepCount = 0;
        run(c.steps, startup::userTypes(c.typed));
        EXPECT_FLOAT_EQ(store::unitCm, c.unitCm) << c.what;
        EXPECT_EQ(platform::beepCount, c.beeps) << c.what;
        EXPECT_EQ(startup::userMessageCalls.size(), 1u) << c.what;
        startup::userMessageCalls.clear();
    }
}

TEST_F(MeasureDistance, TheLengthShowsInLabelAndDialogAndMeasuresTwiceAfterTheUnitDoubled) {
    std::string label;
    const auto watched = [&label](startup::ScriptedUserAnswer a) {
        a.meanwhile = [&label] { label = commands::commandbox.caption; };
        return a;
    };
    // The length after "<" in the dialog, after text 303 in the label.
    const auto lengthAfter = [](const std::string& text, const std::string& mark) {
        const size_t at = text.find(mark);
        return at == std::string::npos ? -1.0 : vb::val(text.substr(at + mark.size()));
    };
    const Script across = click(100, 200) + click(200, 200);
    run(across, watched(startup::userTypes("20\r")));
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    const startup::UserMessageCall& asked = startup::userMessageCalls[0];
    EXPECT_EQ(asked.mode, startup::messageTypedValue);
    EXPECT_EQ(asked.text.rfind("t302\r\n<", 0), 0u) << asked.text;
    EXPECT_EQ(lengthAfter(asked.text, "<"), 10.0) << asked.text;
    EXPECT_EQ(asked.text.substr(asked.text.size() - 7), " >  cm.") << asked.text;
    EXPECT_EQ(asked.escAllowed, 1);
    EXPECT_EQ(label.rfind("t302t303", 0), 0u) << label;
    EXPECT_EQ(lengthAfter(label, "t303"), 10.0) << label;
    EXPECT_EQ(label.substr(label.size() - 4), "t304") << label;
    EXPECT_FLOAT_EQ(store::unitCm, 0.2f);

    run(across, watched(startup::userPressesEsc()));
    EXPECT_EQ(lengthAfter(label, "t303"), 20.0) << label;
    EXPECT_FLOAT_EQ(store::unitCm, 0.2f);
}

TEST_F(MeasureDistance, WhileTheLineStandsTheLabelsShowItsExtentUpwardPositiveUnderTheToolsPointer) {
    std::string dx, dy;
    bool custom = false;
    startup::ScriptedUserAnswer look = startup::userPressesEsc();
    look.meanwhile = [&] {
        dx = commands::selXlabel.caption;
        dy = commands::selYlabel.caption;
        custom = commands::tekeningPointer == commands::CanvasPointer::custom && commands::tekeningPointerPicture == 1;
    };
    commands::tekeningPointer = commands::CanvasPointer::arrow;
    run(click(100, 200) + Script{moveTo(100, 170), moveTo(100, 150)} + click(100, 150), look);
    EXPECT_EQ(vb::val(dx), 0.0) << dx;
    EXPECT_EQ(vb::val(dy), 5.0) << dy;
    EXPECT_TRUE(custom);
    EXPECT_EQ(commands::selXlabel.caption, "");
    EXPECT_EQ(commands::selYlabel.caption, "");
    EXPECT_EQ(commands::tekeningPointer, commands::CanvasPointer::arrow);
}

TEST_F(MeasureDistance, EscAtTheFirstPointEndsWithoutADialogAndTheUnitWithinItsLimits) {
    struct Case {
        float unitCm, length, width;
        float expected;
        int beeps;
    };
    const Case cases[] = {
        {0.1f, 786, 563, 0.1f, 0},
        {3000, 0.5f, 0.5f, 2500, 1},         // above 2510 it becomes 2500
        {0.1f, 30000, 563, 2510.0f / 30000, 1}, // a plate longer than 2510 cm
        {0.1f, 786, 40000, 2510.0f / 40000, 1}, // and wider
        {3000, 2, 1, 1255, 2},
    };
    for (const Case& c : cases) {
        store::unitCm = c.unitCm;
        store::workAreaLength = c.length;
        store::workAreaWidth = c.width;
        platform::beepCount = 0;
        run({moveTo(100, 100), typed(27)});
        EXPECT_FLOAT_EQ(store::unitCm, c.expected) << c.unitCm << " " << c.length << " " << c.width;
        EXPECT_EQ(platform::beepCount, c.beeps) << c.unitCm << " " << c.length << " " << c.width;
    }
    EXPECT_TRUE(startup::userMessageCalls.empty());
}

TEST_F(MeasureDistance, TheDottedXorLineLeavesTheCanvasAsItWas) {
    oneLine();
    platform::tekening.drawMode = platform::drawModeCopyPen;
    const QImage before = platform::tekening.image().copy();
    int changed = 0, kept = 0;
    startup::ScriptedUserAnswer look = startup::userPressesEsc();
    look.meanwhile = [&] {
        // The line from (100, 200) to (200, 200) stands dotted: some pixels inverted, some not.
        for (int x = 101; x < 200; ++x)
            (platform::tekening.image().pixel(x, 200) == before.pixel(x, 200) ? kept : changed)++;
    };
    run(Script{moveTo(30, 30), moveTo(40, 45)} + click(50, 50) + Script{moveTo(70, 70), moveTo(90, 60), typed(27)} +
            Script{moveTo(20, 20)} + click(300, 300, right) + Script{moveTo(250, 300), typed(27), moveTo(95, 205)} +
            click(100, 200) + Script{moveTo(150, 260), moveTo(180, 200)} + click(200, 200),
        look);
    EXPECT_GT(changed, 20);
    EXPECT_GT(kept, 20);
    EXPECT_TRUE(platform::tekening.image() == before);
    EXPECT_EQ(platform::tekening.drawMode, platform::drawModeCopyPen);
    EXPECT_EQ(platform::tekening.drawStyle, platform::drawStyleSolid);
    EXPECT_EQ(store::curType, 27);
}

TEST_F(MeasureDistance, ARescaleRedrawsTheCanvasBelowZoom3) {
    struct Case {
        float zoom;
        const char* typed;
        bool redrawn;
    };
    // 100 pixels are 10 cm at zoom 1 and 2.5 cm at zoom 4: doubling both gives unit 0.2.
    for (const Case& c : {Case{1, "20\r", true}, Case{4, "5\r", false}, Case{1, "10\r", false}}) {
        freshStart();
        render::zoom = c.zoom;
        const QImage before = platform::tekening.image().copy();
        run(click(100, 200) + click(200, 200), startup::userTypes(c.typed));
        EXPECT_EQ(platform::tekening.image() != before, c.redrawn) << c.zoom << " " << c.typed;
    }
}

} // namespace
