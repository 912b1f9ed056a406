/*
 * Records each message to the user and answers it from a queue of prepared answers; with the queue
 * empty, a note yields the first button and other kinds count as cancelled.
 */
#include "startup/usermessage.h"

#include "platform/dialogs.h"

namespace startup {

std::vector<std::string> backlistbox;
std::vector<UserMessageCall> userMessageCalls;
std::deque<ScriptedUserAnswer> scriptedUserAnswers;

void resetUserMessage() {
    backlistbox.clear();
    userMessageCalls.clear();
    scriptedUserAnswers.clear();
}

int16_t showUserMessage(const std::string& text, int32_t mode, const std::string& caption,
                        std::string& button1, std::string& button2, int16_t escAllowed) {
    const bool list = mode % 256 == messageList;
    userMessageCalls.push_back(
        {text, mode, caption, button1, button2, escAllowed, list ? backlistbox : std::vector<std::string>{}});
    // A note needs no answer: until the dialog window exists it is shown as a message box.
    const bool note = mode % 256 == messageNote;
    if (note) platform::messageBox(text, caption.empty() ? "Quillomark" : caption, platform::buttonsOk);
    if (scriptedUserAnswers.empty()) return note ? answerFirstButton : answerCancelled;
    // Copied and removed before meanwhile runs, so a message raised inside it takes the next
    // answer, not this one again.
    const ScriptedUserAnswer answer = scriptedUserAnswers.front();
    scriptedUserAnswers.pop_front();
    if (answer.meanwhile) answer.meanwhile();
    if (answer.button1) button1 = *answer.button1;
    // Looked up after meanwhile, which may have changed the list; a valid entry overrides the
    // answer's own button1 text.
    if (list && answer.listEntry >= 0 && static_cast<size_t>(answer.listEntry) < backlistbox.size())
        button1 = backlistbox[static_cast<size_t>(answer.listEntry)];
    return answer.result;
}

} // namespace startup
