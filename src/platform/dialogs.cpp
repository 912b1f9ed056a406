#include "platform/dialogs.h"

#include "platform/events.h"
#include "platform/textcodec.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>

namespace platform {

bool headlessDialogs = false;
std::vector<ShownMessage> shownMessages;
std::deque<int> scriptedAnswers;
int beepCount = 0;

std::function<void(QWidget*)> messageBoxShown;

void resetDialogs() {
    shownMessages.clear();
    scriptedAnswers.clear();
    beepCount = 0;
    messageBoxShown = nullptr;
}

int titleBarWidth(const std::string& title) {
    constexpr int iconAndButtons = 4, buttonGap = 6, edges = 12;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return 7 * static_cast<int>(title.size()) + iconAndButtons * (16 + buttonGap) + edges;
    QFont font = QApplication::font();
    font.setPointSizeF(8);
    font.setBold(true);
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(toQString(title)) + iconAndButtons * (fm.height() + buttonGap) + edges;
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
    const auto scripted = [&] {
        if (scriptedAnswers.empty()) return defaultAnswer != 0 ? defaultAnswer : firstAnswer(buttons);
        int a = scriptedAnswers.front();
        scriptedAnswers.pop_front();
        return a;
    };
    const bool application = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (!application || (headlessDialogs && !messageBoxShown)) return scripted();
    QMessageBox box;
    box.setText(toQString(text));
    box.setWindowTitle(toQString(title));
    // The box sizes itself to its text and buttons: a short text under a long title would leave
    // the title bar too narrow for the title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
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
    if (headlessDialogs) {
        QTimer::singleShot(0, &box, [&box] {
            messageBoxShown(&box);
            box.done(0);
        });
        box.exec();
        return scripted();
    }
    int result = box.exec();
    for (const auto& p : pairs)
        if (result == p.button) return p.answer;
    return pairs.size() > 1 ? answerCancel : answerOk;
}

void beep() {
    ++beepCount;
    if (!headlessDialogs && qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

bool noOneAtTheScreen() {
    if (scriptedInput) return true;
    return headlessDialogs && QGuiApplication::platformName() == QStringLiteral("offscreen");
}

} // namespace platform
