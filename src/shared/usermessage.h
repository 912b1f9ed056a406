// The one modal message and question dialog, the form usermsg: showUserMessage lays it out for
// a layout, shows it while every other window is disabled, waits for an answer and gives every
// window its enabled state and the focus back. The form's controls are plain state here; the
// window (usermsgform.h) copies them and calls the handlers below. Headless, the same handlers
// run without a window, driven by scripted user actions and scripted keys.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace startup {

// Layouts (mode = layout + 256 x the button that gets the focus).
constexpr int32_t messageTimedNote = 0;
constexpr int32_t messageNote = 1;
constexpr int32_t messageYesNo = 2;
constexpr int32_t messageNoYes = 3;
constexpr int32_t messageThreeAnswers = 11;
constexpr int32_t messageTypedValue = 100;
constexpr int32_t messageList = 150;
constexpr int32_t messagePlusMinus = 240;
constexpr int32_t messageYesNoSecondDefault = 2 + 2 * 256;
// Answers.
constexpr int16_t answerFirstButton = 1;
constexpr int16_t answerSecondButton = 2;
constexpr int16_t answerValueGiven = 13;
constexpr int16_t answerCancelled = 27;
constexpr int16_t answerPlus = 43;
constexpr int16_t answerMinus = 45;

// 0 while the dialog waits; the buttons, keys and the close box write the answer here.
extern int16_t dialogResult;
// The layout of the call in progress, and the value frames' extra outputs.
extern int16_t dialogMode;
extern int16_t dialogCountX, dialogCountY;
// The default captions of the two-answer layouts (language texts 10 and 11, set at start-up).
extern std::string yesCaption, noCaption;
// How long a timed note (layout 0) stays, in tenths of a second: 7. Benchmarks and tests that
// save many drawings with open figures set it shorter.
extern float timedNoteTenths;

// One control of the form; places and sizes in twips, the form's own as its outer edge on the
// screen. caption is a button's or label's caption, the text box's text, the form's title.
struct DialogControl {
    std::string caption;
    bool visible = true;
    bool enabled = true;
    float left = 0, top = 0, width = 0, height = 0;
};

// The control that has the keyboard focus (form: none of them).
enum class DialogFocus : uint8_t {
    form,
    continuebutton,
    abortbutton,
    button3,
    inbox,
    backlistbox,
    xbox,
    ybox,
    repeatxbox,
    repeatybox,
    gradenbox,
    Check1,
    Check2
};

// The spinners of the value frames; only the direction of a press counts, except for
// rotatescroll, whose position (-360 to 360 in steps of 45) is the angle.
enum class DialogSpinner : uint8_t { xscroll, yscroll, percentXscroll, percentYscroll, rotatescroll };
constexpr int spinUp = 1, spinDown = -1;

struct DialogCheckBox {
    DialogControl control;
    bool ticked = false;
};

struct UsermsgControls {
    DialogControl form{"", false, true, 0, 0, 3420, 2000};
    DialogControl Label1{"", true, true, 45, 120, 0, 0};
    bool label1Centred = true;
    // The first button, named continue on the form (a keyword here).
    DialogControl continuebutton{"Continue", true, true, 360, 960, 1095, 495};
    DialogControl abortbutton{"Stop", true, true, 1800, 960, 1095, 495};
    DialogControl button3{"", true, true, 3120, 960, 1095, 495};
    DialogControl inbox{"", true, true, 360, 1680, 615, 285};
    int32_t inboxForeColour = 0; // black; grey (127, 127, 127) while it holds the pre-filled value
    DialogControl warningframe{"", true, true, 3720, 0, 495, 555};
    // The value frames and the list (the list's entries are backlistbox).
    DialogControl kopieframe{"", true, true, 0, 420, 3315, 1875};
    DialogControl rotateframe{"", true, true, 0, 420, 3315, 1875};
    DialogControl mirrorframe{"", true, true, 0, 420, 3315, 1875};
    // The list and its numbers are a little taller than designed: nine lines of the window font.
    DialogControl backupframe{"", true, true, 5040, 480, 2235, 2115};
    DialogControl backlistboxControl{"", true, true, 300, 120, 1875, 1935};
    int32_t backlistboxIndex = -1; // the chosen entry, -1 none
    DialogControl Label4{"", true, true, 60, 120, 240, 1935};
    DialogControl Picture1{"", true, true, 0, 660, 1815, 1455};
    // The copy frame (inside kopieframe): the two values, the repeat counts or percentages, the
    // labels and the picture (Shape1 the selection, Shape2 to Shape6 copies, Line7 the offset).
    DialogControl xbox{"", true, true, 1200, 1500, 975, 285};
    DialogControl ybox{"", true, true, 2100, 780, 975, 285};
    DialogControl repeatxbox{"", true, true, 240, 1500, 735, 285};
    DialogControl repeatybox{"", true, true, 2100, 180, 675, 285};
    DialogControl xscroll{"", true, true, 2175, 1500, 255, 285};
    DialogControl yscroll{"", true, true, 3075, 780, 210, 285};
    DialogControl percentXscroll{"", true, true, 975, 1500, 210, 285};
    DialogControl percentYscroll{"", true, true, 2775, 180, 210, 285};
    DialogControl Label2{"X", true, true, 1200, 1260, 975, 225};
    DialogControl Label3{"Y", true, true, 2100, 540, 975, 225};
    std::array<bool, 6> Shape{true, true, true, true, true, true}; // Shape1 .. Shape6
    // The numbers xbox and ybox held when the dialog became active.
    double startX = 0, startY = 0;
    bool Line7 = true;
    // The rotate frame.
    DialogControl gradenbox{"", true, true, 1800, 780, 975, 285};
    DialogControl rotatescroll{"", true, true, 2775, 780, 255, 285};
    int32_t rotatescrollValue = 0;
    DialogControl gradenlabel{"", true, true, 1740, 480, 1530, 225}; // wide enough for its text
    // The mirror frame: left-right (Check1) or top-bottom (Check2).
    DialogCheckBox Check1{{"", true, true, 1500, 360, 1700, 285}, true};
    DialogCheckBox Check2{{"", true, true, 1500, 1200, 1700, 285}, false};
    DialogFocus focus = DialogFocus::form;
};
// The form as it stands; every call ends by putting it back to its design state.
extern UsermsgControls usermsg;

// The entries that layout 150 offers; the caller fills it before the call.
extern std::vector<std::string> backlistbox;

// Each call as it was asked, and the form as the user saw it when the dialog began to wait.
struct UserMessageCall {
    std::string text;
    int32_t mode = 0;
    std::string caption, button1, button2; // as handed in
    int16_t escAllowed = 0;
    std::vector<std::string> list; // backlistbox as it stood, for layout 150
    UsermsgControls shown;
};
extern std::vector<UserMessageCall> userMessageCalls;

// What a user does in the headless dialog: click a button, type into the text box ("\r" is
// Enter), choose a list entry, press Esc or use the close box. Each runs the form's handlers.
struct ScriptedUserAnswer {
    enum Kind : uint8_t { click, typing, choice, escape, closeBox, boxEdit, spin, tick, doubleChoice };
    Kind kind = click;
    int button = 1; // the button; for spin the direction (spinUp, spinDown)
    std::string text{};
    int32_t listEntry = -1;
    DialogFocus box = DialogFocus::inbox; // the box edited or the check box ticked
    DialogSpinner spinner = DialogSpinner::xscroll;
    // What the user does elsewhere before acting (such as making room on a full disk).
    std::function<void()> meanwhile = {};
};
ScriptedUserAnswer userClicks(int button);
ScriptedUserAnswer userTypes(const std::string& text);
ScriptedUserAnswer userChooses(int32_t listEntry);
ScriptedUserAnswer userPressesEsc();
ScriptedUserAnswer userClosesWindow();
// The value frames: replaces a box's text by typing text into it (each key through the form's
// key handling), presses a spinner's up or down arrow, clicks a check box, double-clicks an
// entry of the list. Moving to another control first lets the box that had the focus go.
ScriptedUserAnswer userEdits(DialogFocus box, const std::string& text);
ScriptedUserAnswer userSpins(DialogSpinner spinner, int direction);
ScriptedUserAnswer userTicks(DialogFocus checkBox);
ScriptedUserAnswer userDoubleClicks(int32_t listEntry);
// Taken one per turn of the wait once the scripted keys have arrived; with none left the first
// button is pressed, as a message box takes its first button.
extern std::deque<ScriptedUserAnswer> scriptedUserAnswers;

void resetUserMessage();

// Asks text and waits for the answer: 1 first button, 2 second button, 13 a value or an entry
// was given (in button1, for two values also button2), 27 cancelled (Esc, the close box, a
// cancel button; only when escAllowed is not 0), 43 and 45 the "+" and "-" keys of layout 240.
// Empty caption and button texts take the dialog's own; the defaults used come back.
int16_t showUserMessage(const std::string& text, int32_t mode, const std::string& caption,
                        std::string& button1, std::string& button2, int16_t escAllowed);

// The form's events.
void usermsg_Load();
void usermsg_Activate();
void usermsg_GotFocus();
void usermsg_KeyDown(int16_t keyCode);
void usermsg_KeyPress(int16_t keyAscii);
// The close box: false when the close is refused.
bool usermsg_QueryUnload();
void continue_Click();
void abortbutton_Click();
void button3_Click();
void inbox_KeyDown(int16_t keyCode);
// The value frames' events (valueframes.cpp).
void spinner_Change(DialogSpinner spinner, int direction);
void box_LostFocus(DialogFocus box);
void gradenbox_Change();
void Check_Click(DialogFocus checkBox);
void backlistbox_Click();
void backlistbox_DblClick();
// The text of a box of the value frames; null for any other control.
DialogControl* valueBox(DialogFocus box);
// Moves the focus as a click or a tab does: the box that loses it runs its lost-focus handler.
void moveFocus(DialogFocus to);

} // namespace startup
