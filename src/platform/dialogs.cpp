#include "platform/dialogs.h"

#include "platform/events.h"
#include "platform/formwindows.h"
#include "platform/textcodec.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>

#include <algorithm>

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

// The top-level window an object belongs to: its own, its widget's, or its nearest parent's.
QWindow* topWindowOf(QObject* object) {
    for (QObject* o = object; o != nullptr; o = o->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(o)) return widget->window()->windowHandle();
        if (auto* window = qobject_cast<QWindow*>(o)) {
            while (window->parent() != nullptr)
                window = window->parent();
            return window;
        }
    }
    return nullptr;
}

// While a box waits that was shown without the keyboard, and so without Qt's modality (a modal
// window takes the keyboard as it shows), the box holds the program's other windows as a modal one
// does: the user's input to them goes nowhere, and one of them that gets the keyboard hands it on.
// A message that comes while the box waits (a box held the same way, or a modal one) is answered
// first: the box leaves it the input and the keyboard, where the two would otherwise each eat the
// other's input and take the keyboard from each other without end.
class BoxHoldsTheProgram : public QObject {
  public:
    explicit BoxHoldsTheProgram(QWidget& box) : box_(box) {
        box_.winId(); // the window exists, to be marked
        for (const QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible()) order_ = std::max(order_, w->property(heldOrder).toInt() + 1);
        box_.windowHandle()->setProperty(heldOrder, order_);
        qApp->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
            if (focused != nullptr && focused->type() != Qt::Popup && focused != box_.windowHandle() &&
                !cameLater(focused) && box_.isVisible())
                box_.activateWindow();
        });
    }
    ~BoxHoldsTheProgram() override { qApp->removeEventFilter(this); }
    BoxHoldsTheProgram(const BoxHoldsTheProgram&) = delete;
    BoxHoldsTheProgram& operator=(const BoxHoldsTheProgram&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken here, the key is no shortcut of another window: it comes as a key press.
            if (heldBack(watched)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::Close:
            if (event->spontaneous() && heldBack(watched)) return true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            if (heldBack(watched)) return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    // The order of the held boxes, the later the higher, kept on each box's window.
    static constexpr const char* heldOrder = "_qm_heldMessageOrder";

    // The window of a message that came while the box waits: a box held after this one, or the
    // modal one Qt holds the program for.
    bool cameLater(const QWindow* window) const {
        if (window == nullptr || window == box_.windowHandle()) return false;
        return window == QGuiApplication::modalWindow() || window->property(heldOrder).toInt() > order_;
    }

    // Input for anything but the box, a message that came later and the menus they open.
    bool heldBack(QObject* receiver) const {
        const QWindow* window = topWindowOf(receiver);
        while (window != nullptr && window->type() == Qt::Popup)
            window = window->transientParent(); // a menu goes with the window it opened from
        return window != box_.windowHandle() && !cameLater(window);
    }

    QWidget& box_;
    int order_ = 1;
};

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
    int result = 0;
    if (keyboardWithAnotherProgram()) {
        // The box waits for the user in the other program to come back; exec() shows no box shown
        // already, it only waits for the answer.
        const BoxHoldsTheProgram held(box);
        box.setWindowModality(Qt::NonModal);
        showMessageWhileAway(&box);
        result = box.exec();
    } else {
        result = box.exec();
    }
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
