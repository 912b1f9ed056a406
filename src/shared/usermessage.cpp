#include "shared/usermessage.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/formwindows.h"
#include "platform/runtimeerror.h"
#include "platform/textmeasure.h"
#include "shared/languagetexts.h"
#include "shared/usermsgform.h"
#include "shared/backuppreview.h"
#include "shared/valueframes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace startup {

int16_t dialogResult = 0;
int16_t dialogMode = 0;
int16_t dialogCountX = 0, dialogCountY = 0;
std::string yesCaption, noCaption;
float timedNoteTenths = 7;
UsermsgControls usermsg;
std::vector<std::string> backlistbox;
std::vector<UserMessageCall> userMessageCalls;
std::deque<ScriptedUserAnswer> scriptedUserAnswers;

namespace {

constexpr int16_t usermsgFormId = 11;
constexpr int16_t formIdAfterMessage = 99;
constexpr int16_t keyEnter = 13, keyEsc = 27, keyBackspace = 8, keySpace = 32;

constexpr int16_t textCancel = 32;
constexpr const char* okCaption = " OK ";
constexpr const char* abortCaption = " abort";

// The dialog stands 3000 twips right of and below the main window's top left corner.
constexpr float placeOffset = 3000;
// Lines up to this length are never broken; a break goes before this position.
constexpr size_t longestLine = 44;
// Texts of fewer laid-out characters (a line break counts two) are centred.
constexpr size_t centredBelow = 141;
constexpr float plainFormWidth = 3420, threeButtonFormWidth = 4700;
// The backup list and its frame, wider than designed so that a backup's date and time show whole
// in the window font beside the numbers.
constexpr float backupListWidth = 2460, backupFrameWidth = 2820;
// The window's left and right borders, which the form's width holds.
constexpr float bordersWidth = 90;
constexpr size_t shortCaption = 11;
constexpr float shortButtonHeight = 350, tallButtonHeight = 480;
constexpr int32_t greyText = 0x7F7F7F;
// The wait sleeps at most this long when no event comes, so the timed checks still run.
constexpr int idleWaitMilliseconds = 50;

// The escAllowed of the call in progress; the close box reads it.
int16_t escAllowedNow = 1;

// ---- The message text

// "Y/N" goes; "(Y/N)" leaves blanks that are then cut off the end.
std::string withoutYesNoMark(std::string text) {
    const size_t p = text.find("Y/N");
    if (p == std::string::npos) return text;
    text.erase(p, 3);
    if (p >= 1 && p < text.size() && text[p - 1] == '(' && text[p] == ')') {
        text[p - 1] = text[p] = ' ';
        text.erase(text.find_last_not_of(' ') + 1);
    }
    return text;
}

// 1-based position of the first c at or after position from, 0 when there is none.
size_t positionOf(const std::string& s, char c, size_t from = 1) {
    const size_t p = s.find(c, from - 1);
    return p == std::string::npos ? 0 : p + 1;
}

// The last blank at a position from 2 to 43, 0 when there is none.
size_t lastBlankBeforeLimit(const std::string& line) {
    for (size_t p = std::min(line.size(), longestLine - 1); p >= 2; --p)
        if (line[p - 1] == ' ') return p;
    return 0;
}

// Where one line of text is broken: the 0-based offset at which the break goes, the blank
// that ends the first line beginning the second as well. None when the line cannot be broken.
struct LineBreak {
    bool found = false;
    size_t at = 0;
    bool blankRepeated = false;
};

LineBreak before(size_t position) {
    return {true, position - 1, false};
}
LineBreak after(size_t position) {
    return {true, position, false};
}
LineBreak afterBlank(size_t position) {
    return {true, position, true};
}

// A text that holds no line break yet.
LineBreak firstBreak(const std::string& text) {
    if (size_t p = positionOf(text, '(', 2)) return before(p);
    if (size_t p = positionOf(text, ',', 2)) return after(p);
    if (size_t p = positionOf(text, '?', 2)) return after(p);
    if (size_t p = lastBlankBeforeLimit(text)) return afterBlank(p);
    return {};
}

// One line of a text that has line breaks.
LineBreak laterBreak(const std::string& line) {
    const size_t bracket = positionOf(line, '(', 2);
    if (bracket != 0 && bracket < longestLine) return before(bracket);
    const size_t comma = positionOf(line, ',');
    if (bracket == 0 && comma != 0 && comma < longestLine) return after(comma);
    const bool commaFollows = bracket != 0 ? positionOf(line, ',', bracket) != 0 : comma != 0;
    const size_t question = positionOf(line, '?');
    if (!commaFollows && question != 0 && question < longestLine) return after(question);
    if (size_t p = lastBlankBeforeLimit(line)) return afterBlank(p);
    return {};
}

std::string brokenAt(const std::string& text, size_t lineStart, const LineBreak& b) {
    const size_t at = lineStart + b.at;
    const size_t rest = b.blankRepeated ? at - 1 : at;
    return text.substr(0, at) + crlf + text.substr(rest);
}

// Breaks the text into lines of at most 44 characters where it can; tooLong tells whether a
// line was found that cannot be broken.
std::string wrappedText(std::string text, bool& tooLong) {
    tooLong = false;
    while (text.size() > longestLine) {
        if (text.find(crlf) == std::string::npos) {
            const LineBreak b = firstBreak(text);
            if (!b.found) {
                tooLong = true;
                return text;
            }
            text = brokenAt(text, 0, b);
            continue;
        }
        bool broke = false;
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find(crlf, start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            if (line.size() > longestLine) {
                const LineBreak b = laterBreak(line);
                if (b.found) {
                    text = brokenAt(text, start, b);
                    broke = true;
                    break;
                }
                tooLong = true;
            }
            start = end + crlf.size();
        }
        if (!broke) return text;
    }
    return text;
}

// ---- Layouts

bool canTakeFocus(const DialogControl& c) {
    return c.visible && c.enabled;
}

void showOnButtons(const std::string& first, const std::string& second) {
    usermsg.continuebutton.caption = first;
    usermsg.abortbutton.caption = second;
}

void fillDefaults(std::string& button1, std::string& button2, const std::string& first,
                  const std::string& second) {
    if (button1.empty()) button1 = first;
    if (button2.empty()) button2 = second;
    showOnButtons(button1, button2);
}

// The list of layout 150, moved to the frames' left edge: the backup list ("11111") is wide,
// numbered and has the preview beside it, a short list of choices is narrow.
void setUpListLayout(bool backups) {
    UsermsgControls& f = usermsg;
    f.backupframe.left = 0;
    f.backlistboxControl.width = backups ? backupListWidth : 500;
    f.backupframe.width = backups ? backupFrameWidth : UsermsgControls{}.backupframe.width;
    f.Label4.visible = backups;
    if (backups) {
        f.Picture1.left = f.backupframe.left + f.backupframe.width;
        f.Picture1.visible = f.Picture1.enabled = true;
    }
    f.backupframe.visible = f.backupframe.enabled = true;
    f.backlistboxControl.visible = f.backlistboxControl.enabled = true;
}

void setUpLayout(int32_t layout, std::string& button1, std::string& button2) {
    UsermsgControls& f = usermsg;
    switch (layout) {
    case 0:
        f.continuebutton.visible = f.abortbutton.visible = false;
        break;
    case 1:
        if (button1.empty()) button1 = okCaption;
        f.continuebutton.caption = button1;
        f.abortbutton.visible = false;
        break;
    case 2:
    case 11:
        fillDefaults(button1, button2, yesCaption, noCaption);
        break;
    case 3:
        fillDefaults(button1, button2, noCaption, yesCaption);
        break;
    case 4:
        fillDefaults(button1, button2, languageText(50), languageText(51));
        break;
    case 5:
        fillDefaults(button1, button2, languageText(22), languageText(23));
        break;
    case 6:
        fillDefaults(button1, button2, languageText(22), languageText(26));
        break;
    case 7:
        fillDefaults(button1, button2, languageText(19), languageText(22));
        break;
    case 8:
        fillDefaults(button1, button2, languageText(33), languageText(34));
        break;
    case messageTypedValue:
        f.inbox.visible = f.inbox.enabled = true;
        f.inbox.width = 130.0f * static_cast<float>(button1.size());
        f.inbox.caption = "     (" + withoutTrailingBlanks(withoutLeadingBlanks(button1)) + ")";
        button1 = okCaption;
        if (button2.empty()) button2 = abortCaption;
        showOnButtons(button1, button2);
        break;
    case messageList: {
        const bool backups = button1 == "11111";
        button1 = okCaption;
        button2 = languageText(textCancel);
        showOnButtons(button1, button2);
        setUpListLayout(backups);
        break;
    }
    case messagePlusMinus:
        button1 = yesCaption + button1;
        button2 = noCaption + button2;
        showOnButtons(button1, button2);
        break;
    default:
        setUpValueFrame(layout, button1, button2);
        break;
    }
    if (layout == messageThreeAnswers) {
        f.button3.caption = languageText(textCancel);
        f.button3.visible = f.button3.enabled = true;
        f.warningframe.visible = true;
    }
}

// Everything hidden but the label and the first two buttons.
void resetControls() {
    UsermsgControls& f = usermsg;
    f.inbox.visible = f.inbox.enabled = false;
    f.continuebutton.visible = f.abortbutton.visible = true;
    for (DialogControl* c : {&f.kopieframe, &f.rotateframe, &f.mirrorframe, &f.button3, &f.backupframe,
                             &f.backlistboxControl, &f.Picture1})
        c->visible = c->enabled = false;
    f.warningframe.visible = false;
    f.percentXscroll.visible = f.percentYscroll.visible = false;
}

void setButtonHeights(int32_t layout) {
    UsermsgControls& f = usermsg;
    const size_t third = layout == messageThreeAnswers ? f.button3.caption.size() : 0;
    const bool shortCaptions = f.continuebutton.caption.size() <= shortCaption &&
                               f.abortbutton.caption.size() <= shortCaption && third <= shortCaption;
    for (DialogControl* b : {&f.continuebutton, &f.abortbutton, &f.button3})
        b->height = shortCaptions ? shortButtonHeight : tallButtonHeight;
}

void layOutVertically() {
    UsermsgControls& f = usermsg;
    const float labelPart = f.Label1.height + 200;
    float framePart = 0;
    if (f.kopieframe.enabled || f.mirrorframe.enabled)
        framePart = f.kopieframe.height + 200;
    else if (f.rotateframe.enabled)
        framePart = f.rotateframe.height + 200;
    else if (f.backupframe.enabled)
        framePart = f.backupframe.height + 200;
    const float boxPart = f.inbox.enabled ? f.inbox.height + 200 : 0;
    f.inbox.top = labelPart + framePart;
    for (DialogControl* b : {&f.continuebutton, &f.abortbutton, &f.button3})
        b->top = labelPart + framePart + boxPart;
    f.form.height = framePart + boxPart + f.continuebutton.height + f.Label1.height + 750;
}

// The warning sign stands at the form's right edge (as designed in the 4700 wide form): the text
// is centred in the room to its left, and a text too wide for that room widens the form, so the
// sign never covers it.
void keepTextClearOfWarningSign() {
    UsermsgControls& f = usermsg;
    constexpr float gap = 60, leftMargin = 50;
    const float signFromRight = threeButtonFormWidth - f.warningframe.left;
    const float needed = leftMargin + f.Label1.width + gap + signFromRight;
    if (f.form.width < needed) f.form.width = needed;
    f.warningframe.left = f.form.width - signFromRight;
    const float room = f.warningframe.left - gap;
    f.Label1.left = std::max(leftMargin, (room - f.Label1.width) / 2);
}

void layOutWidth(bool tooLong) {
    UsermsgControls& f = usermsg;
    f.label1Centred = f.Label1.caption.size() < centredBelow;
    // The title bar shows the caption whole ("Import HPGL format" over a one-line answer).
    const float titled =
        static_cast<float>(platform::titleBarWidth(f.form.caption)) * commands::twipsPerPixel + bordersWidth;
    if (tooLong) {
        f.form.width = std::max(f.Label1.width + 200, titled);
        f.Label1.left = 50;
    } else {
        // A text wider than the plain form widens it rather than being cut at both edges; the
        // text is centred in the window's inside (the form's width holds its borders too), so
        // that its last letter does not stand on the window's edge.
        f.form.width = std::max({plainFormWidth, f.Label1.width + 200 + bordersWidth, titled});
        f.Label1.left = (f.form.width - bordersWidth) / 2 - f.Label1.width / 2;
    }
    if (f.Picture1.enabled) f.form.width = std::max(f.Picture1.width + f.backupframe.width + 200, titled);
    if (f.button3.enabled && f.form.width < threeButtonFormWidth) f.form.width = threeButtonFormWidth;
    if (f.warningframe.visible) keepTextClearOfWarningSign();
}

DialogControl* focusControl(DialogFocus focus) {
    UsermsgControls& f = usermsg;
    if (DialogControl* box = valueBox(focus)) return box;
    switch (focus) {
    case DialogFocus::continuebutton:
        return &f.continuebutton;
    case DialogFocus::abortbutton:
        return &f.abortbutton;
    case DialogFocus::button3:
        return &f.button3;
    case DialogFocus::backlistbox:
        return &f.backlistboxControl;
    case DialogFocus::Check1:
        return &f.Check1.control;
    case DialogFocus::Check2:
        return &f.Check2.control;
    default:
        break;
    }
    return nullptr;
}

void giveFocus(DialogFocus focus) {
    const DialogControl* c = focusControl(focus);
    if (c && canTakeFocus(*c)) usermsg.focus = focus;
}

void setInitialFocus(int32_t mode) {
    usermsg.focus = DialogFocus::form;
    if (mode == messageTypedValue) giveFocus(DialogFocus::inbox);
    const int32_t button = mode / 256;
    if (button == 1)
        giveFocus(DialogFocus::continuebutton);
    else if (button == 2)
        giveFocus(DialogFocus::abortbutton);
    if (usermsg.focus != DialogFocus::form) return;
    for (DialogFocus tab : {DialogFocus::continuebutton, DialogFocus::abortbutton, DialogFocus::button3,
                            DialogFocus::inbox, DialogFocus::backlistbox}) {
        giveFocus(tab);
        if (usermsg.focus != DialogFocus::form) return;
    }
}

// ---- Keys and the scripted user

// The controls' own handling of a key after the form's handlers: the focused button takes
// Enter (pressed) and the space bar (released), the text box the characters typed.
DialogControl* focusedButton() {
    switch (usermsg.focus) {
    case DialogFocus::continuebutton:
    case DialogFocus::abortbutton:
    case DialogFocus::button3: {
        DialogControl* b = focusControl(usermsg.focus);
        return canTakeFocus(*b) ? b : nullptr;
    }
    default:
        return nullptr;
    }
}

void clickFocusedButton() {
    switch (usermsg.focus) {
    case DialogFocus::continuebutton:
        continue_Click();
        break;
    case DialogFocus::abortbutton:
        abortbutton_Click();
        break;
    case DialogFocus::button3:
        button3_Click();
        break;
    default:
        break;
    }
}

bool inboxHasFocus() {
    return usermsg.focus == DialogFocus::inbox && canTakeFocus(usermsg.inbox);
}

void keyDownUnshown(int16_t keyCode) {
    usermsg_KeyDown(keyCode);
    if (inboxHasFocus())
        inbox_KeyDown(keyCode);
    else if (keyCode == keyEnter && focusedButton())
        clickFocusedButton();
}

// The box of the value frames or the text box that has the focus, null for any other control.
DialogControl* focusedBox() {
    DialogControl* box = valueBox(usermsg.focus);
    return box && canTakeFocus(*box) ? box : nullptr;
}

void keyPressUnshown(int16_t keyAscii) {
    usermsg_KeyPress(keyAscii);
    DialogControl* box = focusedBox();
    if (!box) return;
    if (keyAscii == keyBackspace) {
        if (!box->caption.empty()) box->caption.pop_back();
    } else if (keyAscii >= keySpace && keyAscii != 127) {
        box->caption += static_cast<char>(keyAscii);
    } else {
        return;
    }
    if (usermsg.focus == DialogFocus::gradenbox) gradenbox_Change();
}

void keyUpUnshown(int16_t keyCode) {
    if (keyCode == keySpace && focusedButton()) clickFocusedButton();
}

// Keys reach the form's handlers while the dialog is up; the mouse stays with the window that
// had the input.
struct DialogInput {
    std::function<void(const platform::InputEvent&)> previous;
    void operator()(const platform::InputEvent& e) const {
        using K = platform::InputEvent;
        switch (e.kind) {
        case K::keyDown:
            keyDownUnshown(static_cast<int16_t>(e.key));
            break;
        case K::keyPress:
            keyPressUnshown(static_cast<int16_t>(e.key));
            break;
        case K::keyUp:
            keyUpUnshown(static_cast<int16_t>(e.key));
            break;
        default:
            if (previous) previous(e);
            break;
        }
    }
};

// The key code a typed character's key gives.
int16_t keyCodeOfCharacter(unsigned char c) {
    switch (c) {
    case '+':
        return 187;
    case ',':
        return 188;
    case '-':
        return 189;
    case '.':
        return 190;
    default:
        break;
    }
    if (c >= 'a' && c <= 'z') return static_cast<int16_t>(c - 32);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == keySpace || c == keyEnter || c == keyEsc ||
        c == keyBackspace)
        return c;
    return 0;
}

void typeKey(unsigned char c) {
    const int16_t code = keyCodeOfCharacter(c);
    keyDownUnshown(code);
    keyPressUnshown(c);
    keyUpUnshown(code);
}

void actAs(const ScriptedUserAnswer& a) {
    switch (a.kind) {
    case ScriptedUserAnswer::click:
        moveFocus(a.button == 1   ? DialogFocus::continuebutton
                  : a.button == 2 ? DialogFocus::abortbutton
                                  : DialogFocus::button3);
        if (a.button == 1)
            continue_Click();
        else if (a.button == 2)
            abortbutton_Click();
        else
            button3_Click();
        break;
    case ScriptedUserAnswer::typing:
        giveFocus(DialogFocus::inbox);
        for (char c : a.text)
            typeKey(static_cast<unsigned char>(c));
        break;
    case ScriptedUserAnswer::choice:
    case ScriptedUserAnswer::doubleChoice:
        moveFocus(DialogFocus::backlistbox);
        if (a.listEntry >= 0 && static_cast<size_t>(a.listEntry) < backlistbox.size()) {
            usermsg.backlistboxIndex = a.listEntry;
            backlistbox_Click();
        }
        if (a.kind == ScriptedUserAnswer::doubleChoice) backlistbox_DblClick();
        break;
    case ScriptedUserAnswer::boxEdit:
        if (DialogControl* box = valueBox(a.box)) {
            moveFocus(a.box);
            box->caption.clear();
            for (char c : a.text)
                typeKey(static_cast<unsigned char>(c));
        }
        break;
    case ScriptedUserAnswer::spin:
        moveFocus(DialogFocus::form);
        spinner_Change(a.spinner, a.button);
        break;
    case ScriptedUserAnswer::tick: {
        moveFocus(a.box);
        DialogCheckBox& box = a.box == DialogFocus::Check1 ? usermsg.Check1 : usermsg.Check2;
        box.ticked = !box.ticked;
        Check_Click(a.box);
        break;
    }
    case ScriptedUserAnswer::escape:
        typeKey(keyEsc);
        break;
    case ScriptedUserAnswer::closeBox:
        usermsg_QueryUnload();
        break;
    }
}

// One turn of the scripted user: the next action, or the first button when none is left.
void actAsScriptedUser() {
    if (!platform::inputScript.empty()) return; // the scripted keys come first
    if (!scriptedUserAnswers.empty()) {
        const ScriptedUserAnswer a = scriptedUserAnswers.front();
        scriptedUserAnswers.pop_front();
        if (a.meanwhile) a.meanwhile();
        actAs(a);
        return;
    }
    if (!canTakeFocus(usermsg.continuebutton)) throw platform::ScriptExhausted();
    continue_Click();
}

// ---- Waiting and handing back

void waitForAnswer(int32_t mode, int32_t layout, int16_t escAllowed) {
    for (;;) {
        if (dialogResult >= 1) {
            if (dialogResult != answerCancelled || escAllowed != 0) break;
            dialogResult = 0;
        }
        commands::pollInput(0);
        if (layout == messageTimedNote) {
            // The note ends by itself, whatever escAllowed says.
            commands::pause(timedNoteTenths);
            dialogResult = answerCancelled;
            break;
        }
        if (mode == messagePlusMinus && commands::lastKeyCode != 0) {
            if (commands::lastKeyCode == '+')
                dialogResult = answerPlus;
            else if (commands::lastKeyCode == '-')
                dialogResult = answerMinus;
            else if (commands::mouseButton == 1)
                dialogResult = answerPlus;
            else
                commands::lastKeyCode = 0;
        }
        if (dialogResult != 0) continue;
        if (platform::headlessDialogs)
            actAsScriptedUser();
        else
            platform::waitForInput(idleWaitMilliseconds);
    }
    commands::lastKeyCode = 0;
}

// Without leading blanks, cut after the first blank (which stays).
std::string valueOfCaption(const std::string& caption) {
    std::string v = withoutLeadingBlanks(caption);
    if (const size_t blank = v.find(' '); blank != std::string::npos) v.erase(blank + 1);
    return v;
}

void handBack(int32_t layout, std::string& button1, std::string& button2) {
    switch (layout) {
    case messageTypedValue:
    case messageRotate:
        button1 = valueOfCaption(usermsg.continuebutton.caption);
        break;
    case messageCopyOffset:
    case messageStepRepeat:
    case messageSize:
    case messageMirror:
    case messageMoveOffset:
        button1 = valueOfCaption(usermsg.continuebutton.caption);
        button2 = valueOfCaption(usermsg.abortbutton.caption);
        handBackValueFrames(layout, button1, button2);
        break;
    default:
        break;
    }
    if (usermsg.backlistboxControl.enabled) button1 = usermsg.continuebutton.caption;
}

// ---- The windows around the dialog

constexpr std::array<int16_t, 15> otherForms = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16};

struct WindowsBefore {
    std::array<bool, 15> enabled{};
    int16_t activeFormId = 0;
};

WindowsBefore rememberWindows() {
    WindowsBefore w;
    for (size_t i = 0; i < otherForms.size(); ++i)
        w.enabled[i] = platform::formWindowEnabled(otherForms[i]);
    w.activeFormId = commands::activeFormId;
    return w;
}

void disableWindows() {
    for (int16_t id : otherForms)
        platform::setFormWindowEnabled(id, false);
}

// Step by step what every call ends with, also after a failure: the form goes, each window gets
// its enabled state back, the main window is shown and the window that was active the focus.
class DialogClose {
  public:
    explicit DialogClose(WindowsBefore before) : before_(before), input_(platform::inputReceiver) {
        platform::inputReceiver = DialogInput{input_};
    }
    DialogClose(const DialogClose&) = delete;
    DialogClose& operator=(const DialogClose&) = delete;
    ~DialogClose() {
        commands::activeFormId = formIdAfterMessage;
        closeBackupPreview();
        unloadUsermsgWindow();
        usermsg = UsermsgControls{};
        backlistbox.clear();
        platform::inputReceiver = input_;
        for (size_t i = 0; i < otherForms.size(); ++i)
            if (platform::formWindowLoaded(otherForms[i]))
                platform::setFormWindowEnabled(otherForms[i], before_.enabled[i]);
        commands::mainWindowVisible = true;
        platform::showFormWindow(commands::mainFormId);
        if (platform::formWindowEnabled(commands::mainFormId))
            platform::focusFormWindow(commands::mainFormId);
        platform::refreshFormWindow(commands::mainFormId);
        const int16_t id = before_.activeFormId;
        if (id == commands::mainFormId || (id != usermsgFormId && platform::formWindowVisible(id)))
            platform::focusFormWindow(id);
    }

  private:
    WindowsBefore before_;
    std::function<void(const platform::InputEvent&)> input_;
};

void layOutForm(const std::string& text, int32_t mode, const std::string& caption, std::string& button1,
                std::string& button2) {
    const int32_t layout = mode & 0xFF;
    bool tooLong = false;
    usermsg.Label1.caption = wrappedText(withoutYesNoMark(text), tooLong);
    double w = 0, h = 0;
    platform::measureLabelText(usermsg.Label1.caption, w, h);
    usermsg.Label1.width = static_cast<float>(w * commands::twipsPerPixel);
    usermsg.Label1.height = static_cast<float>(h * commands::twipsPerPixel);
    usermsg.form.caption = caption.empty() ? "Quillomark" : caption;
    resetControls();
    dialogMode = static_cast<int16_t>(layout);
    setUpLayout(layout, button1, button2);
    setButtonHeights(layout);
    layOutVertically();
    layOutWidth(tooLong);
}

int16_t askUser(const std::string& text, int32_t mode, const std::string& caption, std::string& button1,
                std::string& button2, int16_t escAllowed) {
    const int32_t layout = mode & 0xFF;
    usermsg_Load();
    disableWindows();
    layOutForm(text, mode, caption, button1, button2);
    usermsg.form.visible = usermsg.form.enabled = true;
    setInitialFocus(mode);
    usermsg_Activate();
    if (!platform::headlessDialogs) showUsermsgWindow();
    userMessageCalls.back().shown = usermsg;
    waitForAnswer(mode, layout, escAllowed);
    handBack(layout, button1, button2);
    return dialogResult;
}

} // namespace

ScriptedUserAnswer userClicks(int button) {
    return {ScriptedUserAnswer::click, button, "", -1};
}
ScriptedUserAnswer userTypes(const std::string& text) {
    return {ScriptedUserAnswer::typing, 0, text, -1};
}
ScriptedUserAnswer userChooses(int32_t listEntry) {
    return {ScriptedUserAnswer::choice, 0, "", listEntry};
}
ScriptedUserAnswer userPressesEsc() {
    return {ScriptedUserAnswer::escape, 0, "", -1};
}
ScriptedUserAnswer userClosesWindow() {
    return {ScriptedUserAnswer::closeBox, 0, "", -1};
}
ScriptedUserAnswer userEdits(DialogFocus box, const std::string& text) {
    return {.kind = ScriptedUserAnswer::boxEdit, .text = text, .box = box};
}
ScriptedUserAnswer userSpins(DialogSpinner spinner, int direction) {
    return {.kind = ScriptedUserAnswer::spin, .button = direction, .spinner = spinner};
}
ScriptedUserAnswer userTicks(DialogFocus checkBox) {
    return {.kind = ScriptedUserAnswer::tick, .box = checkBox};
}
ScriptedUserAnswer userDoubleClicks(int32_t listEntry) {
    return {.kind = ScriptedUserAnswer::doubleChoice, .listEntry = listEntry};
}

void resetUserMessage() {
    dialogResult = 0;
    timedNoteTenths = 7;
    dialogMode = 0;
    dialogCountX = dialogCountY = 0;
    yesCaption.clear();
    noCaption.clear();
    usermsg = UsermsgControls{};
    backlistbox.clear();
    userMessageCalls.clear();
    scriptedUserAnswers.clear();
    escAllowedNow = 1;
}

int16_t showUserMessage(const std::string& text, int32_t mode, const std::string& caption,
                        std::string& button1, std::string& button2, int16_t escAllowed) {
    userMessageCalls.push_back({text, mode, caption, button1, button2, escAllowed,
                                (mode & 0xFF) == messageList ? backlistbox : std::vector<std::string>{},
                                UsermsgControls{}});
    const int16_t outerEscAllowed = std::exchange(escAllowedNow, escAllowed);
    int16_t result = answerCancelled;
    {
        DialogClose close(rememberWindows());
        try {
            result = askUser(text, mode, caption, button1, button2, escAllowed);
        } catch (const platform::RuntimeError&) {
            platform::beep();
            result = answerCancelled;
        }
    }
    escAllowedNow = outerEscAllowed;
    return result;
}

// ---- The form's events

void usermsg_Load() {
    usermsg.form.left = commands::mainWindowLeft + placeOffset;
    usermsg.form.top = commands::mainWindowTop + placeOffset;
    dialogResult = 0;
}

void usermsg_Activate() {
    commands::activeFormId = usermsgFormId;
    if (!usermsg.inbox.caption.empty() && usermsg.inbox.caption[0] == ' ') usermsg.inboxForeColour = greyText;
    rememberCopyStart();
}

void usermsg_GotFocus() {
    commands::activeFormId = usermsgFormId;
}

namespace {

// Presses each of the first two buttons whose caption begins with the key's character, in
// lower and in upper case (a caption that begins with a blank matches the space bar twice).
void pressButtonsOfKey(int16_t code) {
    const auto matches = [](const DialogControl& b, int16_t c, bool upper) {
        if (!b.visible || b.caption.empty()) return false;
        const auto first = static_cast<int16_t>(static_cast<unsigned char>(b.caption[0]));
        return (upper ? commands::upperCaseCode(first) : commands::lowerCaseCode(first)) == c;
    };
    for (bool upper : {false, true})
        if (matches(usermsg.continuebutton, code, upper)) continue_Click();
    for (bool upper : {false, true})
        if (matches(usermsg.abortbutton, code, upper)) abortbutton_Click();
}

} // namespace

void usermsg_KeyDown(int16_t keyCode) {
    pressButtonsOfKey(keyCode);
    if (keyCode == keyEsc) dialogResult = answerCancelled;
}

void usermsg_KeyPress(int16_t keyAscii) {
    pressButtonsOfKey(keyAscii);
    if (keyAscii == keyEsc)
        dialogResult = answerCancelled;
    else
        commands::lastKeyCode = keyAscii;
}

bool usermsg_QueryUnload() {
    if (commands::activeFormId != usermsgFormId) return true;
    // Refused while Esc is not allowed: the answer would be dropped and the dialog would wait
    // on without a window.
    if (escAllowedNow == 0) return false;
    usermsg.continuebutton.caption.clear();
    dialogResult = answerCancelled;
    return true;
}

void continue_Click() {
    // Open files stay open: their owners close them, so a question asked while a plot or an
    // export file is being written does not cut that file short.
    dialogResult = answerFirstButton;
    if (usermsg.inbox.visible) {
        const std::string value = typedValue(usermsg.inbox.caption);
        usermsg.continuebutton.caption = value;
        dialogResult = answerValueGiven;
    }
    valueFramesOnFirstButton();
    if (usermsg.backlistboxControl.visible) {
        const int32_t i = usermsg.backlistboxIndex;
        const bool chosen = i >= 0 && static_cast<size_t>(i) < backlistbox.size() &&
                            !backlistbox[static_cast<size_t>(i)].empty();
        if (chosen) {
            usermsg.continuebutton.caption = backlistbox[static_cast<size_t>(i)];
            dialogResult = answerValueGiven;
        } else {
            usermsg.continuebutton.caption.clear();
        }
    }
}

void abortbutton_Click() {
    dialogResult = answerSecondButton;
    if (usermsg.inbox.visible) {
        usermsg.continuebutton.caption.clear();
        dialogResult = answerCancelled;
    }
}

void moveFocus(DialogFocus to) {
    const DialogFocus from = usermsg.focus;
    if (from == to) return;
    usermsg.focus = to;
    box_LostFocus(from);
}

void button3_Click() {
    dialogResult = answerCancelled;
}

void inbox_KeyDown(int16_t keyCode) {
    if (!usermsg.inbox.caption.empty() && usermsg.inbox.caption[0] == ' ') {
        usermsg.inbox.caption.clear();
        usermsg.inboxForeColour = 0;
    }
    if (keyCode == keyEnter) {
        std::string value = usermsg.inbox.caption;
        firstCommaToPoint(value);
        usermsg.continuebutton.caption = value;
        dialogResult = answerValueGiven;
    } else if (keyCode == keyEsc) {
        usermsg.continuebutton.caption.clear();
        dialogResult = answerCancelled;
    }
}

} // namespace startup
