// The message dialog: how it lays out its text and buttons for each layout, what each answer
// hands back, the keys, Esc and the close box, and that every window gets its enabled state and
// the focus back, also after a failure. Headless the form's handlers run without a window; the
// last tests drive the real window on the offscreen platform.
#include "shared/usermessage.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/formwindows.h"
#include "shared/infowindow.h"
#include "shared/labelform.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"
#include "shared/usermsgform.h"
#include "support/testenv.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace {

using startup::DialogFocus;
using startup::ScriptedUserAnswer;
using startup::UsermsgControls;

// The nine numbered texts and the Yes/No pair set here are the words the layout tests expect, so
// changing one changes expected captions. The words also matter for keys: a typed letter is
// matched against the first letter of a caption. Layout words are set for each test before any
// dialog is asked.
class UserMessage : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        startup::yesCaption = "Yes";
        startup::noCaption = "No";
        for (auto [n, t] : std::initializer_list<std::pair<int, const char*>>{{19, "Discard"},
                                                                              {22, "Ignore"},
                                                                              {23, "Import"},
                                                                              {26, "Leave out"},
                                                                              {32, "Cancel"},
                                                                              {33, "Go on"},
                                                                              {34, "Ready"},
                                                                              {50, "Continue"},
                                                                              {51, "Stop"}})
            startup::languageTexts[static_cast<size_t>(n)] = t;
    }

    // Asks with the given captions; they come back in button1 and button2.
    int16_t ask(const std::string& text, int32_t mode, const std::string& first = "",
                const std::string& second = "", int16_t escAllowed = 1) {
        // showUserMessage overwrites both captions, so they are set anew for each question.
        // Otherwise the words handed back by one call would go into the next as given captions.
        button1 = first;
        button2 = second;
        return startup::showUserMessage(text, mode, "", button1, button2, escAllowed);
    }
    // Reads the record of the latest call, so at least one question must have been asked; back()
    // on an empty container is undefined.
    static const UsermsgControls& shown() { return startup::userMessageCalls.back().shown; }

    std::string button1, button2;
};

// ---- The text

TEST_F(UserMessage, TheTextIsBrokenIntoLinesOfAtMost44Characters) {
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    // In the 45-character row the last usable blank is character 40. The first line keeps it and
    // the second starts with it again, giving lines of 40 and 6. A break before a bracket doubles
    // no blank: "(12)" starts its line directly, and what precedes it is then still too long and
    // is broken at its own character 40.
    const Case cases[] = {
        {"44 characters stay one line", "abcd efgh ijkl mnop qrst uvwx yzab cdef ghij",
         "abcd efgh ijkl mnop qrst uvwx yzab cdef ghij"},
        {"45 break after the last blank before 44, which begins the next line too",
         "abcd efgh ijkl mnop qrst uvwx yzab cdef ghijk",
         "abcd efgh ijkl mnop qrst uvwx yzab cdef \r\n ghijk"},
        {"(Y/N) goes with its blanks", "Abort (Y/N)", "Abort"},
        {"Y/N goes, the blank before it stays", "abort vectorising Y/N", "abort vectorising "},
        {"a bracket far on: first before it, then the first line at its last blank",
         "the drawing holds more figures than the plotter can cut (12)",
         "the drawing holds more figures than the \r\n plotter can cut \r\n(12)"},
        {"after the comma", "first part, then the second part of the message here",
         "first part,\r\n then the second part of the message here"},
        {"after the question mark", "Do you want this? It will replace the drawing now",
         "Do you want this?\r\n It will replace the drawing now"},
        {"one long word stays whole", std::string(50, 'W'), std::string(50, 'W')},
    };
    for (const Case& c : cases) {
        ask(c.text, startup::messageNote);
        EXPECT_EQ(shown().Label1.caption, c.shown) << c.what;
    }
}

TEST_F(UserMessage, ATextThatCannotBeBrokenWidensTheFormAndAShortOneIsCentred) {
    // Fifty letters without a blank offer no place to break, so the one line sets the form's
    // width.
    ask(std::string(50, 'W'), startup::messageNote);
    EXPECT_EQ(shown().form.width, shown().Label1.width + 200);
    // The left edge is a fixed 50 here, not the centring formula used below. With 90 for the
    // borders, the inside is the label's width plus 110, which leaves 60 on the right.
    EXPECT_EQ(shown().Label1.left, 50);

    ask("Saved.", startup::messageNote);
    EXPECT_TRUE(shown().label1Centred);
    // The plain width, which a short text must not change. Inside the borders that leaves 3330, so
    // the label's middle lies at 1665 whatever width the font gives it.
    EXPECT_EQ(shown().form.width, 3420);
    // Centred in the window's inside: the form's width holds its borders of 90.
    EXPECT_EQ(shown().Label1.left, (3420 - 90) / 2 - shown().Label1.width / 2);

    // Thirty times five characters make 150, which passes the 141 checked below and needs several
    // lines of at most 44.
    std::string longText;
    for (int i = 0; i < 30; ++i)
        longText += "word ";
    ask(longText, startup::messageNote);
    EXPECT_GE(shown().Label1.caption.size(), 141u);
    EXPECT_FALSE(shown().label1Centred);
    // Lines of 44 characters are wider than the plain form in this font: it widens instead of
    // cutting them at both edges, and the text stays centred in it.
    EXPECT_GE(shown().form.width, shown().Label1.width + 200 + 90);
    // label1Centred is false for this text, yet its left edge follows the same formula as the
    // short one. The flag therefore does not tell whether the label is placed in the middle.
    EXPECT_EQ(shown().Label1.left, (shown().form.width - 90) / 2 - shown().Label1.width / 2);
}

// The window's borders take 90 twips of the form's width: a text that sets the width keeps a
// margin inside them on both sides, where its widest line would otherwise touch the right edge.
TEST_F(UserMessage, ATextThatWidensTheFormKeepsAMarginInsideTheWindowsBorders) {
    std::string longText;
    for (int i = 0; i < 30; ++i)
        longText += "word ";
    ask(longText, startup::messageNote);
    // The margins mean something only if the text really set the width, so the test stops here
    // when the form kept its plain 3420.
    ASSERT_GT(shown().form.width, 3420);
    EXPECT_GE(shown().Label1.left, 45);
    // Measures from the label's right edge to the inner border. At the smallest width the test
    // above accepts, label plus 290, each side would have 100; 45 is the lower limit on either
    // side.
    EXPECT_GE(shown().form.width - 90 - (shown().Label1.left + shown().Label1.width), 45);
}

// ---- Layouts

TEST_F(UserMessage, EachLayoutShowsItsButtonsAndFocusAndHandsBackItsCaptions) {
    struct Case {
        int32_t mode;
        const char* first;
        const char* second;
        const char* shownFirst;
        const char* shownSecond; // nullptr: hidden
        DialogFocus focus;
        const char* back1;
        const char* back2;
    };
    using F = DialogFocus;
    // The low byte of the mode picks the layout and the rest modifies it: 514 is 512 + 2, layout 2
    // with the focus on the second button, and 260 is 256 + 4. An empty caption takes the layout's
    // own word, while a given one replaces it, as "Keep" does. Layout 240 appends the given text
    // instead, so "a" gives "Yesa". For 77 the buttons show the words of layout 4, but the
    // caller's captions come back unchanged.
    const Case cases[] = {
        {2, "", "", "Yes", "No", F::continuebutton, "Yes", "No"},
        {514, "", "", "Yes", "No", F::abortbutton, "Yes", "No"},
        {3, "", "", "No", "Yes", F::continuebutton, "No", "Yes"},
        {260, "", "", "Continue", "Stop", F::continuebutton, "Continue", "Stop"},
        {5, "", "", "Ignore", "Import", F::continuebutton, "Ignore", "Import"},
        {6, "", "", "Ignore", "Leave out", F::continuebutton, "Ignore", "Leave out"},
        {7, "", "", "Discard", "Ignore", F::continuebutton, "Discard", "Ignore"},
        {8, "", "", "Go on", "Ready", F::continuebutton, "Go on", "Ready"},
        {2, "Keep", "", "Keep", "No", F::continuebutton, "Keep", "No"},
        {1, "", "", " OK ", nullptr, F::continuebutton, " OK ", ""},
        {240, "a", "b", "Yesa", "Nob", F::continuebutton, "Yesa", "Nob"},
        {77, "x", "y", "Continue", "Stop", F::continuebutton, "x", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // No answer is scripted, and the headless dialog then ends with the first button. Tests
        // that queue one refused or dropped answer rely on this to finish.
        EXPECT_EQ(ask("Go on?", c.mode, c.first, c.second), startup::answerFirstButton);
        EXPECT_EQ(shown().continuebutton.caption, c.shownFirst);
        EXPECT_EQ(shown().abortbutton.visible, c.shownSecond != nullptr);
        // A null pointer marks a hidden second button and must not reach the string comparison.
        if (c.shownSecond) {
            EXPECT_EQ(shown().abortbutton.caption, c.shownSecond);
        }
        EXPECT_EQ(shown().focus, c.focus);
        EXPECT_FALSE(shown().inbox.visible);
        EXPECT_FALSE(shown().button3.visible);
        EXPECT_EQ(button1, c.back1);
        EXPECT_EQ(button2, c.back2);
        EXPECT_EQ(shown().continuebutton.height, 350);
        // What remains in dialogMode after the call is the layout without its modifiers: 514
        // leaves 2, 260 leaves 4.
        EXPECT_EQ(startup::dialogMode, c.mode & 0xFF);
    }
    // Title and position are checked once, on the record of the last row. The form stands 3000 to
    // the right of the main window's corner and 3000 below it.
    EXPECT_EQ(shown().form.caption, "Quillomark");
    EXPECT_EQ(shown().form.left, commands::mainWindowLeft + 3000);
    EXPECT_EQ(shown().form.top, commands::mainWindowTop + 3000);
}

TEST_F(UserMessage, ThreeAnswersAddTheCancelButtonAndTheWarningSign) {
    // 267 is 256 + 11, so this is layout 11.
    EXPECT_EQ(ask("Save before you go?", 267), startup::answerFirstButton);
    EXPECT_TRUE(shown().button3.visible);
    EXPECT_EQ(shown().button3.caption, "Cancel");
    EXPECT_TRUE(shown().warningframe.visible);
    EXPECT_GE(shown().form.width, 4700);
    EXPECT_EQ(shown().focus, DialogFocus::continuebutton);
    // The sign stands at the form's right, clear of the text, however long the text's line.
    for (const std::string text : {"Save before you go?", "The drawing will be lost.  File: a-long-drawing-name.qlo"}) {
        // The longer text exceeds 44 characters and so goes through line breaking and widening as
        // well. The three checks keep the order from left to right: form edge, label, sign, form
        // edge.
        ask(text, 267);
        EXPECT_LE(shown().Label1.left + shown().Label1.width, shown().warningframe.left) << text;
        EXPECT_GE(shown().Label1.left, 0) << text;
        EXPECT_LE(shown().warningframe.left + shown().warningframe.width, shown().form.width) << text;
    }

    // Answers are queued before the question, since the call returns only once it has been
    // answered. The third button gives the cancelled result, not a number of its own.
    startup::scriptedUserAnswers.push_back(startup::userClicks(3));
    EXPECT_EQ(ask("Save before you go?", 267), startup::answerCancelled);
}

TEST_F(UserMessage, LongCaptionsMakeTheButtonsTaller) {
    // The limit lies between 11 and 12 characters. One caption of 12 is enough to raise both
    // buttons from 350 to 480, so they stay level although the second one just says "No".
    ask("Go on?", 2, "twelve chars", "");
    EXPECT_EQ(shown().continuebutton.height, 480);
    EXPECT_EQ(shown().abortbutton.height, 480);
    ask("Go on?", 2, "eleven char", "");
    EXPECT_EQ(shown().abortbutton.height, 350);
}

// ---- A typed value (layout 100)

TEST_F(UserMessage, ATypedValueShowsThePresetInGreyAndHandsBackWhatWasGiven) {
    // The preset's brackets are part of the text in the box, and they explain the trailing blank
    // in the values handed back further down.
    ask("Width", startup::messageTypedValue, "  12.5");
    EXPECT_EQ(shown().inbox.caption, "     (12.5)");
    EXPECT_EQ(shown().inboxForeColour, 0x7F7F7F);
    EXPECT_EQ(shown().focus, DialogFocus::inbox);
    EXPECT_EQ(shown().inbox.width, 130 * 6);
    EXPECT_EQ(shown().continuebutton.caption, " OK ");
    EXPECT_EQ(shown().abortbutton.caption, " abort");
    // The text box lies under the label, the buttons under the box.
    const float labelPart = shown().Label1.height + 200;
    EXPECT_EQ(shown().inbox.top, labelPart);
    // The box is 285 high with a gap of 200 below it. The buttons add 350, so they end 1035 below
    // the label's height, and the form's total of 1585 plus that height leaves 550 beneath them.
    EXPECT_EQ(shown().continuebutton.top, labelPart + 285 + 200);
    EXPECT_EQ(shown().form.height, 285 + 200 + 350 + shown().Label1.height + 750);

    struct Case {
        const char* what;
        ScriptedUserAnswer answer;
        int16_t result;
        const char* value;
    };
    // The grey preset counts as the value only while no key has been typed. A click turns "(12.5)"
    // into " 12.5 " and drops the leading blank, whereas Enter as the first key empties the box
    // and hands back "". A typed comma comes back as a point. The results 13 and 27 are the
    // character codes of Enter and Esc.
    const Case cases[] = {
        {"the first button: the brackets become blanks", startup::userClicks(1), 13, "12.5 "},
        {"typed with a comma, then Enter", startup::userTypes("3,7\r"), 13, "3.7"},
        {"Enter first clears the preset", startup::userTypes("\r"), 13, ""},
        {"the space bar presses both buttons", startup::userTypes(" "), 27, ""},
        {"Esc", startup::userPressesEsc(), 27, ""},
        {"the second button", startup::userClicks(2), 27, ""},
    };
    for (const Case& c : cases) {
        startup::scriptedUserAnswers.push_back(c.answer);
        EXPECT_EQ(ask("Width", startup::messageTypedValue, "  12.5"), c.result) << c.what;
        EXPECT_EQ(button1, c.value) << c.what;
    }
}

TEST_F(UserMessage, Mode356ShowsTheTextBoxButFocusesTheFirstButton) {
    // 356 is 256 + 100, the typed-value layout with the focus moved from the box to the first
    // button.
    EXPECT_EQ(ask("Copies", 356, "2"), startup::answerValueGiven);
    EXPECT_TRUE(shown().inbox.visible);
    EXPECT_EQ(shown().focus, DialogFocus::continuebutton);
    // The closing bracket of "(2)" has become the trailing blank.
    EXPECT_EQ(button1, "2 ");
}

// ---- Keys, Esc and the close box

TEST_F(UserMessage, ALetterPressesTheButtonItBeginsWith) {
    using platform::pressedKey;
    using platform::releasedKey;
    using platform::typedKey;
    for (auto [key, result] :
         {std::pair{'n', startup::answerSecondButton}, {'y', startup::answerFirstButton}}) {
        // Press and release carry the capital's code, which lies 32 below the small letter in
        // ASCII: n is 110 and N is 78. The typed character stays small, so matching it to "No"
        // must ignore case.
        const int up = key - 32;
        platform::inputScript = {{pressedKey(up), typedKey(key), releasedKey(up)}};
        EXPECT_EQ(ask("Delete the file?", startup::messageYesNo), result) << key;
    }
}

TEST_F(UserMessage, EscAndTheCloseBoxEndTheDialogOnlyWhenEscIsAllowed) {
    struct Case {
        const char* what;
        ScriptedUserAnswer answer;
        int16_t escAllowed;
        int16_t result;
        const char* button1;
    };
    const Case cases[] = {
        // Refused, the dialog waits on: the next answer (here the first button) ends it.
        {"Esc not allowed", startup::userPressesEsc(), 0, 1, " OK "},
        {"Esc allowed", startup::userPressesEsc(), 1, 27, " OK "},
        {"close box not allowed: the window stays", startup::userClosesWindow(), 0, 1, " OK "},
        {"close box allowed", startup::userClosesWindow(), 1, 27, " OK "},
    };
    for (const Case& c : cases) {
        // One answer is queued for each row. Where it is refused, the queue is empty afterwards
        // and the default first button ends the dialog with 1.
        startup::scriptedUserAnswers.push_back(c.answer);
        EXPECT_EQ(ask("Note", startup::messageNote, "", "", c.escAllowed), c.result) << c.what;
        // The caption is handed back after a cancelled question too, not just after an accepted
        // one.
        EXPECT_EQ(button1, c.button1) << c.what;
        // A refused answer is used up as well; if it stayed queued, it would be met again by the
        // next row.
        EXPECT_TRUE(startup::scriptedUserAnswers.empty()) << c.what;
    }
}

TEST_F(UserMessage, TheTimedNoteEndsAfterSevenTenthsWhateverEscAllowedSays) {
    startup::scriptedUserAnswers.push_back(startup::userClicks(1)); // never taken
    const double start = platform::monotonicSeconds();
    EXPECT_EQ(ask("Panning", startup::messageTimedNote, "", "", 0), startup::answerCancelled);
    // Only a lower limit is checked, because a busy machine may take longer.
    EXPECT_GE(platform::monotonicSeconds() - start, 0.7);
    EXPECT_FALSE(shown().continuebutton.visible);
    EXPECT_FALSE(shown().abortbutton.visible);
    // The queued click is still there, which shows that the time ended the note and not an answer.
    EXPECT_EQ(startup::scriptedUserAnswers.size(), 1u);
}

TEST_F(UserMessage, PlusAndMinusAnswerLayout240AndOtherKeysOnlyWithTheMouseButtonHeld) {
    struct Case {
        const char* what;
        int16_t waiting; // lastKeyCode when the dialog opens
        int typed;       // 0: nothing typed
        int16_t mouseButton;
        int16_t result;
    };
    // The results are character codes: 43 is + and 45 is -. With the mouse button held, any other
    // key such as x counts as +. Without it, x is discarded and the dialog waits on, until the
    // default first button gives 1.
    const Case cases[] = {
        {"+", 0, '+', 0, 43},
        {"-", 0, '-', 0, 45},
        {"a + waiting answers at once", '+', 0, 0, 43},
        {"another key with the button held", 0, 'x', 1, 43},
        {"another key is dropped (then the first button)", 0, 'x', 0, 1},
    };
    for (const Case& c : cases) {
        // A key already waiting when the dialog opens is read from here, while the typed ones
        // arrive through the input script. The two ways are set separately for each row.
        commands::lastKeyCode = c.waiting;
        commands::mouseButton = c.mouseButton;
        if (c.typed) platform::inputScript = {{platform::typedKey(c.typed)}};
        EXPECT_EQ(ask("Panning", startup::messagePlusMinus), c.result) << c.what;
        // The key is cleared once the dialog has used or dropped it, so it cannot act a second
        // time on whatever reads lastKeyCode next.
        EXPECT_EQ(commands::lastKeyCode, 0) << c.what;
    }
}

// ---- The list (layout 150)

TEST_F(UserMessage, AListHandsBackTheChosenEntry) {
    startup::backlistbox = {"1", "5", "10"};
    // Entries count from 0, so 1 chooses "5". The choice alone does not end the dialog; the
    // default first button does, and an entry being chosen turns its result into a given value.
    startup::scriptedUserAnswers.push_back(startup::userChooses(1));
    EXPECT_EQ(ask("Interval", startup::messageList, "0     "), startup::answerValueGiven);
    EXPECT_EQ(button1, "5");
    EXPECT_EQ(button2, "Cancel");
    EXPECT_TRUE(shown().backlistboxControl.visible);
    EXPECT_EQ(shown().backlistboxControl.width, 500);
    EXPECT_FALSE(shown().Label4.visible);
    EXPECT_FALSE(shown().Picture1.visible);
    EXPECT_TRUE(startup::backlistbox.empty()); // the form is unloaded with its list

    // The backup list is wide, numbered and has the preview beside it; taken without a choice
    // the first button gives 1 and an empty caption.
    startup::backlistbox = {"a backup line"};
    // The first caption selects the kind of list: "11111" gives the backup list, "0     " the
    // narrow one of width 500. The entries had to be filled in again because the previous call
    // emptied them.
    EXPECT_EQ(ask("Restore", startup::messageList, "11111"), startup::answerFirstButton);
    EXPECT_EQ(button1, "");
    EXPECT_EQ(shown().backlistboxControl.width, 2460);
    EXPECT_TRUE(shown().Label4.visible);
    EXPECT_TRUE(shown().Picture1.enabled);
    EXPECT_EQ(shown().Picture1.left, shown().backupframe.width);
    // The form's width here is 4835, since the preview stands to the right of the list's frame.
    EXPECT_EQ(shown().form.width, 1815 + 2820 + 200);
}

// ---- The windows around the dialog

class UserMessageWindows : public UserMessage {
  protected:
    void SetUp() override {
        UserMessage::SetUp();
        for (QWidget* w : {&main, &plot, &scan}) {
            w->resize(100, 60);
            w->show();
        }
        platform::registerFormWindow(1, &main);
        platform::registerFormWindow(9, &plot);
        platform::registerFormWindow(14, &scan);
        startup::loadLabelForm();
        startup::showInfoWindow();
        // One window is disabled beforehand so that the tests can tell restoring the earlier state
        // from simply enabling everything.
        scan.setEnabled(false);
    }

    // Each window's enabled state while the dialog waits.
    std::vector<bool> enabledWhileAsked(int16_t mode = startup::messageYesNo) {
        std::vector<bool> during;
        // The call below blocks, so the timer is armed first and fires inside the dialog's own
        // event handling. The lambda writes to a local by reference and must therefore run before
        // this function returns.
        QTimer::singleShot(0, [&] {
            for (int16_t id : {1, 5, 9, 14})
                during.push_back(platform::formWindowEnabled(id));
        });
        ask("Go on?", mode);
        return during;
    }

    QWidget* activeWindowAfterEvents() {
        // Activation changes arrive as events, so several rounds are processed before the active
        // window is read.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        return QApplication::activeWindow();
    }

    // GoogleTest constructs the fixture before SetUp runs, and Qt needs a QApplication before the
    // first QWidget, so the application object must exist by then.
    QWidget main, plot, scan;
};

TEST_F(UserMessageWindows, TheOthersAreDisabledWhileItWaitsAndGetTheirStateBack) {
    commands::activeFormId = 9;
    // Four values are expected, so this also fails if the timer never ran and the vector stayed
    // empty.
    EXPECT_EQ(enabledWhileAsked(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(plot.isEnabled());
    EXPECT_FALSE(scan.isEnabled());
    EXPECT_FALSE(startup::labelWindow()->isEnabled()); // the Info window was disabled before
    EXPECT_EQ(commands::activeFormId, 99);
    EXPECT_EQ(activeWindowAfterEvents(), &plot);
}

TEST_F(UserMessageWindows, TheFocusGoesBackToTheWindowThatWasActive) {
    struct Case {
        const char* what;
        int16_t activeBefore;
        int16_t releaseMode;
        QWidget* focused;
    };
    // The window ids are those registered in SetUp: 1 is main, 9 plot and 14 scan. Only a visible
    // window gets the focus back; in the remaining rows it falls to main.
    const Case cases[] = {
        {"the plot dialog", 9, 1, &plot},
        {"the main window", 1, 1, &main},
        {"a hidden window: the main window", 14, 1, &main},
        {"exiting: the main window", 1000, 1, &main},
        {"before start-up with none active: it runs as any other", 0, 0, &main},
    };
    scan.hide();
    for (const Case& c : cases) {
        // Each row begins with plot active. Where main is expected, the call itself must have
        // moved the focus there, and it cannot be left over from the row before.
        plot.activateWindow();
        activeWindowAfterEvents();
        commands::activeFormId = c.activeBefore;
        startup::releaseMode = c.releaseMode;
        EXPECT_EQ(ask("Go on?", startup::messageYesNo), startup::answerFirstButton) << c.what;
        EXPECT_EQ(commands::activeFormId, 99) << c.what;
        EXPECT_EQ(activeWindowAfterEvents(), c.focused) << c.what;
    }
}

TEST_F(UserMessageWindows, AFailureInsideTheCallBeepsAnswersCancelAndStillGivesAllBack) {
    commands::activeFormId = 9;
    commands::twipsPerPixel = 0; // reading the cursor in pixels fails
    // Without the failure this unscripted question would answer with the first button, so the
    // cancelled result shows that the error path was taken.
    EXPECT_EQ(ask("Go on?", startup::messageYesNo), startup::answerCancelled);
    EXPECT_EQ(platform::beepCount, 1);
    // Enabled states, active form id and focus must be restored on the failing path just as on the
    // normal one; otherwise the windows would stay locked after an error.
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(plot.isEnabled());
    EXPECT_EQ(commands::activeFormId, 99);
    EXPECT_EQ(activeWindowAfterEvents(), &plot);
}

TEST_F(UserMessage, AFileHeldOpenAcrossAQuestionIsStillWrittenAfterwards) {
    const std::string path = dir + "/job.plt";
    std::ofstream out(path, std::ios::binary);
    out << "IN;";
    // Puts the first part into the file before the question, so the stream is open with data
    // already written while the dialog runs.
    out.flush();
    EXPECT_EQ(ask("Continue the plot?", 260), startup::answerFirstButton);
    out << "PU0,0;";
    out.close();
    // Checked after closing, because buffered output may fail only when it is finally written.
    ASSERT_TRUE(out.good());
    std::ifstream in(path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), "IN;PU0,0;");
}

// ---- The window itself (offscreen)

class UsermsgWindow : public UserMessageWindows {
  protected:
    void SetUp() override {
        UserMessageWindows::SetUp();
        // Switched after the base set-up, so that the windows are prepared headless and only the
        // questions of the test itself open the real window.
        platform::headlessDialogs = false;
    }
    void TearDown() override {
        // Set back before the base tear-down, so that neither it nor a later test opens a real
        // window.
        platform::headlessDialogs = true;
        UserMessageWindows::TearDown();
    }
    // Looks the button up by its Qt object name, which for the first button is "continue" and not
    // the record's continuebutton. Usable only while the dialog is open, since usermsgWindow() is
    // null afterwards.
    static QPushButton* button(const char* name) {
        return startup::usermsgWindow()->findChild<QPushButton*>(name);
    }
};

TEST_F(UsermsgWindow, TheWindowStandsBesideTheMainWindowAndAnswersClicksAndKeys) {
    // The window is gone when the question returns, so the timer copies what the checks need into
    // these locals.
    QPoint place;
    QString first, second, title;
    bool mainEnabled = true;
    QTimer::singleShot(0, [&] {
        QWidget* w = startup::usermsgWindow();
        place = w->frameGeometry().topLeft();
        title = w->windowTitle();
        first = button("continue")->text();
        second = button("abortbutton")->text();
        mainEnabled = main.isEnabled();
        // The key reaches the form before the button that has the focus: "n" presses "No".
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        QKeyEvent n(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n");
        // sendEvent delivers at once and does not take ownership, which is why the event can live
        // on the stack.
        QCoreApplication::sendEvent(target, &n);
    });
    EXPECT_EQ(ask("Delete the file?", startup::messageYesNo), startup::answerSecondButton);
    // The 4500 twips on each axis, at 15 to the pixel, put the frame's corner at 300, 300.
    EXPECT_EQ(place, QPoint((1500 + 3000) / 15, (1500 + 3000) / 15));
    EXPECT_EQ(title, "Quillomark");
    EXPECT_EQ(first, "Yes");
    EXPECT_EQ(second, "No");
    // The variable starts as true, so false also proves that the timer's code ran during the
    // question.
    EXPECT_FALSE(mainEnabled);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(startup::usermsgWindow(), nullptr); // unloaded

    // Closing is refused while Esc is not allowed; the window stays and a click answers.
    bool stillShown = false;
    QTimer::singleShot(0, [&] {
        startup::usermsgWindow()->close();
        // Visibility is read between the refused close and the click, because the click ends the
        // dialog and unloads the window.
        stillShown = startup::usermsgWindow()->isVisible();
        button("continue")->click();
    });
    EXPECT_EQ(ask("Note", startup::messageNote, "", "", 0), startup::answerFirstButton);
    EXPECT_TRUE(stillShown);
}

TEST_F(UsermsgWindow, WaitingForTheUserSpinsNoCore) {
    // With scripted input off, the call has to wait for the timer's click as it would for a user.
    platform::scriptedInput = false;
    // Adds the user and system time of the whole process, with the microseconds turned into
    // fractions of a second.
    const auto cpuSeconds = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    QTimer::singleShot(1000, [] { button("continue")->click(); });
    const double cpuBefore = cpuSeconds();
    const double wallBefore = platform::monotonicSeconds();
    EXPECT_EQ(ask("Go on?", startup::messageYesNo), startup::answerFirstButton);
    const double wall = platform::monotonicSeconds() - wallBefore;
    // Proves that the dialog really waited for the click after one second, with a tenth allowed
    // for timer tolerance. Without a real wait the processor check below would say nothing.
    EXPECT_GE(wall, 0.9);
    // The limit scales with the measured time: a wait of 1.0 seconds allows less than 0.5 seconds
    // of processor time.
    EXPECT_LT(cpuSeconds() - cpuBefore, wall / 2); // a spinning wait uses the whole second
}

} // namespace
