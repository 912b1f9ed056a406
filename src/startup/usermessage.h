// The modal message and question dialog usermsg and its list box backlistbox. For now the
// dialog is a stand-in: it records what it was asked and answers from a script, as a user
// would; the window itself comes with the start-up dialogs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace startup {

// Layouts (mode = layout + 256 x default button).
constexpr int32_t messageNote = 1;
constexpr int32_t messageYesNo = 2;
constexpr int32_t messageYesNoSecondDefault = 514;
constexpr int32_t messageTypedValue = 100;
constexpr int32_t messageList = 150;
// Answers.
constexpr int16_t answerFirstButton = 1;
constexpr int16_t answerSecondButton = 2;
constexpr int16_t answerValueGiven = 13;
constexpr int16_t answerCancelled = 27;

// The entries that layout 150 offers; the caller empties and fills it before the call.
extern std::vector<std::string> backlistbox;

struct UserMessageCall {
    std::string text;
    int32_t mode = 0;
    std::string caption, button1, button2; // button texts as handed in
    int16_t escAllowed = 0;
    std::vector<std::string> list; // backlistbox as it stood, for layout 150
};
extern std::vector<UserMessageCall> userMessageCalls;

// A scripted answer: the result, and what comes back in button1: a typed text, or, for
// layout 150, the text of list entry listEntry; meanwhile runs while the question is open
// (what the user does before answering, such as freeing room on the disk).
struct ScriptedUserAnswer {
    int16_t result = answerCancelled;
    std::optional<std::string> button1;
    int32_t listEntry = -1;
    std::function<void()> meanwhile = {};
};
// Answers in the order the questions come; with none left the dialog is closed (27).
extern std::deque<ScriptedUserAnswer> scriptedUserAnswers;

void resetUserMessage();

// Asks text; returns 1 first button, 2 second button, 13 a value or an entry was given (its
// text in button1), 27 cancelled, Esc or closed. Empty caption and button texts keep the
// dialog's own.
int16_t showUserMessage(const std::string& text, int32_t mode, const std::string& caption,
                        std::string& button1, std::string& button2, int16_t escAllowed);

} // namespace startup
