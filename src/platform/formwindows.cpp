#include "platform/formwindows.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <array>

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

// A window that can own a dialog: on the screen, able to take the keyboard, not a menu or tip.
bool canOwn(const QWidget* w) {
    if (w == nullptr || !w->isVisible() || w->windowHandle() == nullptr) return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           !w->testAttribute(Qt::WA_ShowWithoutActivating) &&
           !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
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
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    return hadKeyboard && QGuiApplication::focusWindow() == nullptr;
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
