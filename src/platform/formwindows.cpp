#include "platform/formwindows.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <array>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

std::array<QPointer<QWidget>, lastFormId + 1> windows;

// Whether a window of the program has had the keyboard since the program started.
bool hadKeyboard = false;

void watchKeyboard() {
    static QPointer<QCoreApplication> watched;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || watched == app) return;
    watched = app;
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow* window) {
        if (window != nullptr) hadKeyboard = true;
    });
}

QWidget* windowOf(int16_t formId) {
    if (formId < firstFormId || formId > lastFormId) return nullptr;
    return windows[static_cast<size_t>(formId)].data();
}

// A window that can take the keyboard: not a menu, tip or splash screen.
bool takesKeyboard(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

// A window that can own a dialog: on the screen, able to take the keyboard and meant to.
bool canOwn(const QWidget* w) {
    return w != nullptr && w->isVisible() && w->windowHandle() != nullptr && takesKeyboard(w) &&
           !w->testAttribute(Qt::WA_ShowWithoutActivating);
}

// Whether the window system is to show the window without giving it the keyboard: a window of
// the program that shows while the user works in another program leaves the keyboard and the
// stacking there, as one marked so by the program does. (Read by Qt's X platform as it maps it.)
void markShowWithoutKeyboard(QWidget* window, bool withoutKeyboard) {
    if (QWindow* handle = window->windowHandle())
        handle->setProperty("_q_showWithoutActivating",
                            withoutKeyboard || window->testAttribute(Qt::WA_ShowWithoutActivating));
}

class DialogOwners : public QObject {
  public:
    explicit DialogOwners(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {
        qApp->installEventFilter(this);
    }
    ~DialogOwners() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (type == QEvent::Show && w->isWindow() && w != mainWindow_ && takesKeyboard(w))
                markShowWithoutKeyboard(w, keyboardWithAnotherProgram());
            if (w->isWindow() && w != mainWindow_ && w->parentWidget() == nullptr &&
                (w->windowType() == Qt::Dialog || w->windowType() == Qt::Tool)) {
                if (type == QEvent::Show)
                    takeOwner(w);
                else
                    giveKeyboardBack(w);
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    // Before the window system sees the window: the window that opens it becomes its owner. A
    // tool window (the Info window) outlives the dialogs it shows beside: the main window owns it.
    void takeOwner(QWidget* dialog) {
        QWidget* owner = dialog->windowType() == Qt::Tool ? mainWindow_.data() : QApplication::activeWindow();
        if (owner == dialog || !canOwn(owner)) owner = mainWindow_;
        if (owner == dialog || !canOwn(owner) || dialog->windowHandle() == nullptr) return;
        dialog->windowHandle()->setTransientParent(owner->windowHandle());
    }

    // A dialog that holds the keyboard as it hides gives it to its owner. One that does not leaves
    // it where it is: with another window of the program, or with another program the user went to.
    // (The widgets' active window is gone by then; the window system's focus is still the dialog's.)
    static void giveKeyboardBack(QWidget* dialog) {
        QWindow* handle = dialog->windowHandle();
        QWindow* ownerHandle = handle ? handle->transientParent() : nullptr;
        if (ownerHandle == nullptr || QGuiApplication::focusWindow() != handle) return;
        for (QWidget* owner : QApplication::topLevelWidgets())
            if (owner->windowHandle() == ownerHandle && canOwn(owner)) {
                owner->activateWindow();
                return;
            }
    }

    QPointer<QWidget> mainWindow_;
};

} // namespace

void keepDialogsWithTheirOwners(QWidget* mainWindow) {
    if (mainWindow != nullptr && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        new DialogOwners(mainWindow);
}

void registerFormWindow(int16_t formId, QWidget* window) {
    if (formId < firstFormId || formId > lastFormId) return;
    watchKeyboard();
    windows[static_cast<size_t>(formId)] = window;
}

void unregisterFormWindow(int16_t formId) {
    registerFormWindow(formId, nullptr);
}

void resetFormWindows() {
    for (auto& w : windows)
        w.clear();
}

bool formWindowLoaded(int16_t formId) {
    return windowOf(formId) != nullptr;
}

bool formWindowEnabled(int16_t formId) {
    const QWidget* w = windowOf(formId);
    return w && w->isEnabled();
}

bool formWindowVisible(int16_t formId) {
    const QWidget* w = windowOf(formId);
    return w && w->isVisible();
}

void setFormWindowEnabled(int16_t formId, bool enabled) {
    if (QWidget* w = windowOf(formId)) w->setEnabled(enabled);
}

void showFormWindow(int16_t formId) {
    if (QWidget* w = windowOf(formId)) w->show();
}

void hideFormWindow(int16_t formId) {
    if (QWidget* w = windowOf(formId)) w->hide();
}

void focusFormWindow(int16_t formId) {
    QWidget* w = windowOf(formId);
    if (!w) return;
    if (!keyboardWithAnotherProgram()) w->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

bool keyboardWithAnotherProgram() {
    // At start, before any window of the program had the keyboard, the user is starting it.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || !hadKeyboard || QGuiApplication::focusWindow() != nullptr) return false;
#if QT_CONFIG(xcb)
    // No window of the program has the focus, as far as the program has heard; the X server knows
    // whose window has it (a menu's grab, or a window just closed, leaves no window of the program
    // focused without the keyboard having gone anywhere).
    auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                    ? app->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    if (xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr) {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
        if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) return false;
        QSet<xcb_window_t> own;
        for (const QWindow* w : QGuiApplication::allWindows())
            if (w->handle() != nullptr) own.insert(static_cast<xcb_window_t>(w->winId()));
        // The focus window or one it lies in is the program's; up to the root, another program's.
        for (xcb_window_t w = focus->focus; w != XCB_NONE;) {
            if (own.contains(w)) return false;
            std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
                xcb_query_tree_reply(connection, xcb_query_tree(connection, w), nullptr), &std::free);
            if (!tree) return false;
            if (w == tree->root) return false;
            w = tree->parent;
            if (w == tree->root) return true;
        }
        return false;
    }
#endif
    // A window system that cannot be asked (Wayland's and the like) tells the program only that none
    // of its windows has the keyboard, which a menu just closed or a window just hidden tells as
    // well; the program's windows take the keyboard as the program asks. (Such window systems do
    // not let a window take the keyboard from another program's.)
    return false;
}

void showMessageWhileAway(QWidget* message) {
    // Shown without the keyboard: the window manager leaves the keyboard where it is and does not
    // raise the window the message belongs to.
    message->winId(); // the window exists, to be marked
    markShowWithoutKeyboard(message, true);
    message->show();
    QWindow* handle = message->windowHandle();
    if (handle == nullptr) return;
    if (QWindow* owner = handle->transientParent()) owner->alert(0);
    // The first window of the program the user comes back to hands the keyboard to the message.
    auto* comeBack = new QObject(message);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, comeBack,
                     [comeBack, message](QWindow* focused) {
                         if (focused == nullptr) return;
                         if (focused != message->windowHandle() && message->isVisible())
                             message->activateWindow();
                         comeBack->deleteLater();
                     });
}

void refreshFormWindow(int16_t formId) {
    if (QWidget* w = windowOf(formId); w && w->isVisible()) w->repaint();
}

void unloadFormWindow(int16_t formId) {
    QWidget* w = windowOf(formId);
    unregisterFormWindow(formId);
    if (w) w->close();
}

} // namespace platform
