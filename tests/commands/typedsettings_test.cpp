// The four settings the user types into the message dialog: the value offered, the unit it is
// typed in, the range that is taken, and that anything else changes nothing.
#include "commands/dispatcher.h"
#include "shared/mainwindowstate.h"
#include "shared/selection.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/redraw.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "support/testenv.h"

#include <cmath>
#include <string>

namespace {

using startup::ScriptedUserAnswer;

// Runs a setting command with one scripted dialog answer and hands back the dialog call, so a test
// can check both the stored value and what the user was offered.
class TypedSettings : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        useUnit("cm.", "cm.", 1);
        startup::languageTexts[603] = "Margin";
        startup::languageTexts[604] = "Margin around the drawing in cm.";
        startup::languageTexts[203] = "Outline distance";
        startup::languageTexts[210] = "Max. angle";
        startup::languageTexts[212] = "degrees";
    }
    static void useUnit(const char* shortName, const char* name, float factor) {
        startup::unitNameShort = shortName;
        startup::unitName = name;
        startup::displayUnitFactor = factor;
    }
    // Runs the command with the user's answer; the call the dialog got.
    static startup::UserMessageCall answer(int16_t command, const ScriptedUserAnswer& a) {
        // Cleared first so that entry 0 is this command's call. The answer has to be queued before
        // dispatching, since the dialog takes it while the command runs.
        startup::userMessageCalls.clear();
        startup::scriptedUserAnswers.push_back(a);
        int16_t result = 0;
        commands::dispatchCommand(command, result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(startup::userMessageCalls.size(), 1u);
        // EXPECT_EQ does not end the function, so without this check a command that opened no
        // dialog would index an empty list.
        return startup::userMessageCalls.empty() ? startup::UserMessageCall{} : startup::userMessageCalls[0];
    }
    // The carriage return ends the typed input, so typed("") is an empty entry that is confirmed,
    // unlike Esc.
    static ScriptedUserAnswer typed(const std::string& v) { return startup::userTypes(v + "\r"); }
};

TEST_F(TypedSettings, MarginIsTakenFromZeroToBelow201CmAndOtherwiseKept) {
    struct Case {
        const char* unit;
        ScriptedUserAnswer answer;
        float marginAfter; // cm; the margin before is 0.2
    };
    const Case cases[] = {
        {"cm.", typed("5"), 0.5f}, // millimetres while the unit is cm
        {"cm.", typed("0"), 0},
        {"cm.", typed("-1"), 0.2f},
        {"cm.", typed(""), 0.2f},
        {"cm.", startup::userPressesEsc(), 0.2f},
        {"cm.", startup::userClicks(1), 0.2f}, // the offered value taken as it stands
        {"cm.", typed("2010"), 0.2f},
        {"inch", typed("80"), 0.2f}, // 203.2 cm
        {"inch", typed("79"), 79 * 2.54f},
    };
    for (const Case& c : cases) {
        store::workAreaMargin = 0.2f;
        // The switch to inch is not undone inside the loop, so the inch cases must stay at the end
        // of the table.
        if (std::string(c.unit) == "inch") useUnit("in.", "inch", 2.54f);
        const startup::UserMessageCall call = answer(3005, c.answer);
        EXPECT_FLOAT_EQ(store::workAreaMargin, c.marginAfter) << c.unit << " " << c.answer.text;
        EXPECT_EQ(call.mode, startup::messageTypedValue);
        EXPECT_EQ(call.caption, "Margin");
        EXPECT_EQ(call.escAllowed, 1);
        if (std::string(c.unit) == "cm.") {
            EXPECT_EQ(call.text, "Margin around the drawing in mm.");
            EXPECT_FLOAT_EQ(static_cast<float>(vb::val(call.button1)), 2); // 0.2 cm offered as 2
            EXPECT_EQ(call.button1.substr(call.button1.size() - 2), "  ");
        } else {
            EXPECT_EQ(call.text, "Margin around the drawing in inch");
        }
    }
}

TEST_F(TypedSettings, MarginCaptionShowsTheNewMargin) {
    answer(3005, typed("15"));
    // 15 mm is stored as 1.5 cm, so finding "15" shows that the caption gives the margin in mm.
    EXPECT_NE(commands::optimizeMenuItem[1].caption.find("15"), std::string::npos)
        << commands::optimizeMenuItem[1].caption;
}

// The value is typed in mm and stored in cm, but the limit counts drawing units. With a unit of
// 0.1 cm, 101 units are 101 mm, so 100 is taken and -102 refused; with 0.05 cm the limit halves,
// so 60 is refused and 50 taken.
TEST_F(TypedSettings, OutlineDistanceIsSignedNotZeroAndBelow101DrawingUnits) {
    struct Case {
        float unitCm;
        const char* typedValue;
        float distanceAfter; // cm; 0.25 before
    };
    const Case cases[] = {
        {0.1f, "-0.3", -0.03f},
        {0.1f, "0", 0.25f},
        {0.1f, "100", 10},
        {0.1f, "-102", 0.25f},
        {0.05f, "60", 0.25f}, // an opened drawing whose unit is half a millimetre: 50.5 mm at most
        {0.05f, "50", 5},
    };
    for (const Case& c : cases) {
        edit::outlineDistance = 0.25f;
        store::unitCm = c.unitCm;
        const startup::UserMessageCall call = answer(2007, typed(c.typedValue));
        EXPECT_FLOAT_EQ(edit::outlineDistance, c.distanceAfter) << c.typedValue;
        EXPECT_EQ(call.text, "Outline distance [ mm.]");
        EXPECT_EQ(call.caption, "Outline distance");
    }
}

// A result of 45 means the value was refused. The lower bound 30 is included, and 90.5 is taken
// although the prompt names 90, because the upper bound is below 91.
TEST_F(TypedSettings, FlatteningAngleIsTakenFrom30ToBelow91) {
    for (const auto& [value, after] : {std::pair{"90.5", 90.5f}, {"91", 45.0f}, {"29.9", 45.0f}, {"30", 30.0f}}) {
        edit::outlineMaxAngle = 45;
        const startup::UserMessageCall call = answer(3007, typed(value));
        EXPECT_FLOAT_EQ(edit::outlineMaxAngle, after) << value;
        EXPECT_EQ(call.text, "Max. angle 30 - 90 degrees");
        EXPECT_FLOAT_EQ(static_cast<float>(vb::val(call.button1)), 45);
    }
}

TEST_F(TypedSettings, BitmapRotationIsBelow10DegreesEitherWayAndKeptInRadians) {
    for (const auto& [value, degrees] : {std::pair{"-9.9", -9.9f}, {"10", 5.0f}, {"-10", 5.0f}}) {
        // Dividing degrees by 57.29577951 (180 / pi) gives radians. The starting angle 5 doubles
        // as the table's mark for a refused value.
        render::bitmapRotation = 5 / 57.29577951f;
        const int32_t redraws = render::redrawCanvasCalls;
        const startup::UserMessageCall call = answer(10050, typed(value));
        EXPECT_NEAR(render::bitmapRotation, degrees / 57.29577951f, 1e-6) << value;
        // The counter runs on between cases, so its increase is compared: one redraw for a taken
        // angle, none for a refused one.
        EXPECT_EQ(render::redrawCanvasCalls - redraws, degrees == 5.0f ? 0 : 1) << value;
        EXPECT_EQ(call.text, " give bitmaprotation in degrees ");
        EXPECT_FLOAT_EQ(static_cast<float>(vb::val(call.button1)), 5);
    }
    EXPECT_EQ(store::undoSlot, -1); // settings record no undo point
}

} // namespace
