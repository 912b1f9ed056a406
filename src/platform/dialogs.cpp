#include "platform/dialogs.h"

#include "platform/textcodec.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

bool headlessDialogs = false;
std::vector<ShownMessage> shownMessages;
std::deque<int> scriptedAnswers;
int beepCount = 0;

void resetDialogs() {
    shownMessages.clear();
    scriptedAnswers.clear();
    beepCount = 0;
}

namespace {
int firstAnswer(int buttons) {
    switch (buttons) {
    case buttonsAbortRetryIgnore: return answerAbort;
    case buttonsYesNoCancel:
    case buttonsYesNo: return answerYes;
    case buttonsRetryCancel: return answerRetry;
    default: return answerOk;
    }
}
} // namespace

int messageBox(const std::string& text, const std::string& title, int buttons, int defaultAnswer) {
    shownMessages.push_back({text, title, buttons, defaultAnswer});
    if (headlessDialogs || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        if (scriptedAnswers.empty()) return defaultAnswer != 0 ? defaultAnswer : firstAnswer(buttons);
        int a = scriptedAnswers.front();
        scriptedAnswers.pop_front();
        return a;
    }
    QMessageBox box;
    box.setText(toQString(text));
    box.setWindowTitle(toQString(title));
    using B = QMessageBox::StandardButton;
    struct Pair { B button; int answer; };
    std::vector<Pair> pairs;
    switch (buttons) {
    case buttonsOkCancel: pairs = {{B::Ok, answerOk}, {B::Cancel, answerCancel}}; break;
    case buttonsAbortRetryIgnore: pairs = {{B::Abort, answerAbort}, {B::Retry, answerRetry}, {B::Ignore, answerIgnore}}; break;
    case buttonsYesNoCancel: pairs = {{B::Yes, answerYes}, {B::No, answerNo}, {B::Cancel, answerCancel}}; break;
    case buttonsYesNo: pairs = {{B::Yes, answerYes}, {B::No, answerNo}}; break;
    case buttonsRetryCancel: pairs = {{B::Retry, answerRetry}, {B::Cancel, answerCancel}}; break;
    default: pairs = {{B::Ok, answerOk}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const auto& p : pairs) all |= p.button;
    box.setStandardButtons(all);
    for (const auto& p : pairs)
        if (p.answer == defaultAnswer) box.setDefaultButton(p.button);
    int result = box.exec();
    for (const auto& p : pairs)
        if (result == p.button) return p.answer;
    return pairs.size() > 1 ? answerCancel : answerOk;
}

void beep() {
    ++beepCount;
    if (!headlessDialogs && qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

} // namespace platform
