// Message boxes and the beep. On a screen they are real modal Qt boxes; when headless (tests,
// offscreen runs) each box is recorded and answered from a script instead of waiting for a
// user, and every beep is counted.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace platform {

enum MessageButtons { buttonsOk = 0, buttonsOkCancel = 1, buttonsAbortRetryIgnore = 2, buttonsYesNoCancel = 3,
                      buttonsYesNo = 4, buttonsRetryCancel = 5 };
// Answers as the program tests them.
enum MessageAnswer { answerOk = 1, answerCancel = 2, answerAbort = 3, answerRetry = 4, answerIgnore = 5,
                     answerYes = 6, answerNo = 7 };

struct ShownMessage {
    std::string text;
    std::string title;
    int buttons;
    int defaultAnswer; // the answer of the button that has the focus (0: the first button's)
};

// When true, boxes are recorded in shownMessages and answered from scriptedAnswers (OK, or
// the first button, when the script is empty).
extern bool headlessDialogs;
extern std::vector<ShownMessage> shownMessages;
extern std::deque<int> scriptedAnswers;
extern int beepCount;

// Set by a test that looks at the boxes themselves: a headless box is then made and shown as on a
// screen, handed to it once laid out, closed, and answered from the script all the same.
extern std::function<void(QWidget*)> messageBoxShown;

void resetDialogs();

// True where nobody can answer a window: scripted input, or boxes answered without a screen
// (headless boxes on the offscreen platform). A window shown on a real display under headless
// boxes is still answered there.
bool noOneAtTheScreen();

// The width in pixels a window needs for the window manager's title bar to show its title whole
// (a bold 8 point title between the window's icon and three buttons).
int titleBarWidth(const std::string& title);

// Shows a modal message box (text and title in Windows-1252) and returns the answer.
// defaultAnswer names the button that has the focus (answerNo for No); 0: the first button.
// Unscripted headless boxes answer with it.
int messageBox(const std::string& text, const std::string& title, int buttons = buttonsOk, int defaultAnswer = 0);
void beep();

} // namespace platform
