/*
 * Checks the question put when a step lands on a point off the canvas, and the readout shown
 * during a drag. The direction argument goes in as the step just taken and comes back as the
 * answer, so each test sets it before the call and reads it afterwards. Answers come from a
 * scripted key or a scripted click, and the recorded message calls show what was asked.
 */
#include "pointedit/panprompt.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "platform/events.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "support/testenv.h"

namespace {

class PanPrompt : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        startup::languageTexts[54] = "Pan to the point?";
        render::canvasWidth = 640;
        render::canvasHeight = 480;
    }
};

TEST_F(PanPrompt, APointOnTheCanvasAsksNothing) {
    // The edges belong to the canvas: (640, 480) and (0, 0) raise no question, and direction is
    // set to 0 although it went in as 1.
    for (auto [x, y] : {std::pair{640.0f, 480.0f}, {0.0f, 0.0f}, {320.0f, 10.0f}}) {
        int16_t direction = 1;
        pointedit::panPrompt(x, y, direction);
        EXPECT_EQ(direction, 0) << x << "," << y;
    }
    EXPECT_TRUE(startup::userMessageCalls.empty());
}

TEST_F(PanPrompt, TheAnswerNamesTheKeyOrButton) {
    struct Case {
        const char* what;
        int16_t stepped;
        int typed; // 0: the scripted answer
        startup::ScriptedUserAnswer answer;
        const char *first, *second;
        int16_t result;
    };
    // The first button carries the sign of the step just taken, the second the opposite sign. The
    // key '+' gives 101, '-' gives 99 and the first button 100, while the second button and Esc
    // both give 1.
    const Case cases[] = {
        {"+ after a forward step", 1, '+', {}, " (+)", " (-)", 101},
        {"- after a forward step", 1, '-', {}, " (+)", " (-)", 99},
        {"the first button after a backward step", -1, 0, startup::userClicks(1), " (-)", " (+)", 100},
        {"the second button", 1, 0, startup::userClicks(2), " (+)", " (-)", 1},
        {"Esc", -1, 0, startup::userPressesEsc(), " (-)", " (+)", 1},
    };
    for (const Case& c : cases) {
        commands::lastKeyCode = 0;
        commands::mouseButton = 0;
        if (c.typed)
            platform::inputScript = {{platform::typedKey(c.typed)}};
        else
            startup::scriptedUserAnswers.push_back(c.answer);
        int16_t direction = c.stepped;
        pointedit::panPrompt(-3, 100, direction); // left of the canvas
        EXPECT_EQ(direction, c.result) << c.what;
        const startup::UserMessageCall& asked = startup::userMessageCalls.back();
        EXPECT_EQ(asked.text, "Pan to the point?") << c.what;
        EXPECT_EQ(asked.mode, startup::messagePlusMinus) << c.what;
        EXPECT_EQ(asked.caption, "Panning") << c.what;
        EXPECT_EQ(asked.button1, c.first) << c.what;
        EXPECT_EQ(asked.button2, c.second) << c.what;
        EXPECT_EQ(asked.escAllowed, 1) << c.what;
    }
}

TEST_F(PanPrompt, TheDragReadoutIsInTheDisplayUnitUpwardPositive) {
    render::zoom = 5;
    store::unitCm = 0.1f;
    startup::displayUnitFactor = 1;
    // 50 pixels at zoom 5 are 10 drawing units, which at 0.1 cm each read 1; 20 pixels give 0.4.
    // Canvas y grows downward, so going from 300 to 280 is positive. Captions are filled up with
    // spaces to six characters.
    pointedit::showDeltaLabels(100, 150, 300, 280); // 50 pixels right, 20 up
    EXPECT_EQ(commands::selXlabel.caption, "1     ");
    EXPECT_EQ(commands::selYlabel.caption, "0.4   ");
    pointedit::showDeltaLabels(100, 150, 300, 320); // downward
    EXPECT_EQ(commands::selYlabel.caption, "-0.4  ");
}

} // namespace
