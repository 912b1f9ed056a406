/*
 * Connects a dialog's controls to the handlers in events_ and to plain ControlState data. Handlers
 * mostly run through after, which then calls copyState so that the widgets show what the handler
 * changed. A subclass makes controls with button and label, which register them for
 * copyButtonsAndLabels, and calls watchChildren once they exist, so that eventFilter sees their
 * keys and focus changes.
 */
#include "text/textformwindow.h"

#include "platform/keytranslation.h"
#include "platform/textcodec.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace text {

namespace {
constexpr int keyEsc = 27;
}

int px(double twips) {
    return commands::pixelsOfTwips(twips);
}

void place(QWidget* widget, const Place& p) {
    widget->setGeometry(px(p.left), px(p.top), px(p.width), px(p.height));
}

TextFormWindow::TextFormWindow(const FormEvents& events)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      events_(events) {}

bool TextFormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        platform::translateKeyEvent(*static_cast<QKeyEvent*>(event)).key == keyEsc) {
        after([this] { events_.keyDown(keyEsc); });
        // Consumed here, so the control with the focus does not handle Esc itself.
        return true;
    }
    // Hiding or disabling a focused control moves the focus too; while copying_ is set, such
    // losses run no box handler.
    if (event->type() == QEvent::FocusOut && !copying_)
        for (size_t i = 0; i < boxes.size(); ++i)
            if (watched == boxes[i] && events_.form->visible) after([&] { events_.boxLeft(i); });
    return QWidget::eventFilter(watched, event);
}

void TextFormWindow::keyPressEvent(QKeyEvent* event) {
    if (platform::translateKeyEvent(*event).key == keyEsc)
        after([this] { events_.keyDown(keyEsc); });
    else
        QWidget::keyPressEvent(event);
}

void TextFormWindow::closeEvent(QCloseEvent* event) {
    bool unload = false;
    // The window is brought up to the form's state before the close is accepted or refused.
    after([&] { unload = events_.queryUnload(); });
    if (unload)
        event->accept();
    else
        event->ignore();
}

void TextFormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !copying_ && events_.form->visible)
        events_.gotFocus();
    QWidget::changeEvent(event);
}

void TextFormWindow::button(QPushButton*& widget, commands::ControlState& state, const char* name, const Place& p,
                            void (*click)()) {
    widget = new QPushButton(this);
    widget->setObjectName(name);
    widget->setAutoDefault(false);
    place(widget, p);
    connect(widget, &QPushButton::clicked, this, [this, click] { after(click); });
    // The address of the state is kept and read again on every copy, so the state must outlive the
    // window.
    buttonsAndLabels.push_back({widget, &state});
}

void TextFormWindow::label(QLabel*& widget, commands::ControlState& state, const Place& p) {
    widget = new QLabel(this);
    place(widget, p);
    buttonsAndLabels.push_back({widget, &state});
}

void TextFormWindow::copyButtonsAndLabels() {
    for (const auto& [widget, state] : buttonsAndLabels) {
        widget->setVisible(state->visible);
        widget->setEnabled(state->enabled);
        if (auto* b = qobject_cast<QPushButton*>(widget)) b->setText(platform::toQString(state->caption));
        if (auto* l = qobject_cast<QLabel*>(widget)) l->setText(platform::toQString(state->caption));
    }
}

void TextFormWindow::watchChildren() {
    // findChildren searches nested children as well; a control made after this call is not
    // watched.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

} // namespace text
