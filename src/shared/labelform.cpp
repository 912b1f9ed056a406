/*
 * Mirrors the globals of infowindow.h in one Qt tool window. Every copy pushes the whole state, so
 * callers need not say what changed. Activation, focus and key events go back to the handlers in
 * infowindow.cpp, and a change of the enabled state is written back to infoEnabled. The window
 * must be loaded first; until then copies do nothing.
 */
#include "shared/labelform.h"

#include "shared/mainwindowstate.h"
#include "platform/formwindows.h"
#include "platform/textcodec.h"
#include "platform/textmeasure.h"
#include "shared/infowindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace startup {

namespace {

constexpr int16_t infoFormId = 5;
constexpr float labelLeft = 120, labelTop = 0, labelHeight = 5000;
// The window's size counts its thin border and title bar.
constexpr float nonClientWidth = 90, nonClientHeight = 330;

// At 15 twips per pixel the label's left edge of 120 twips becomes pixel 8. A zero twipsPerPixel
// raises the division error.
int px(float twips) {
    return commands::pixelsOfTwips(twips);
}

class Label : public QWidget {
  public:
    Label()
        : QWidget(nullptr,
                  Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus) {
        setObjectName("infowindow");
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::StrongFocus);
        label = new QLabel(this);
        label->setObjectName("Label");
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The window is disabled whenever it shows, so that it takes no input; its progress text
        // stays as readable as an enabled label's instead of turning grey.
        QPalette colours = label->palette();
        colours.setColor(QPalette::Disabled, QPalette::WindowText,
                         colours.color(QPalette::Active, QPalette::WindowText));
        label->setPalette(colours);
        // Sends EnabledChange at once, so loading the window also sets infoEnabled to false
        // through changeEvent.
        setEnabled(false);
        // Creates the native window without showing it, so that windowHandle() exists when a later
        // enabling has to change the focus flag.
        create();
        platform::registerFormWindow(infoFormId, this);
    }

    void copyState(bool repaintNow) {
        setWindowTitle(platform::toQString(infoCaption));
        label->setText(QString::fromStdString(platform::labelTextUtf8(infoText)));
        label->setGeometry(px(labelLeft), px(labelTop), px(infoLabelWidth), px(labelHeight));
        move(px(infoLeft), px(infoTop));
        // Qt sizes the inside of a window, so the frame is taken off: 4740 - 90 = 4650 twips, or
        // 310 pixels at 15 twips each. The minimum of 1 keeps a tiny state size from becoming zero
        // or negative.
        resize(std::max(1, px(infoWidth - nonClientWidth)), std::max(1, px(infoHeight - nonClientHeight)));
        // Runs changeEvent, which writes the same value back to infoEnabled and adapts the focus
        // flag.
        if (isEnabled() != infoEnabled) setEnabled(infoEnabled);
        if (infoVisible && !isVisible()) {
            show();
        } else if (!infoVisible && isVisible()) {
            hide();
        }
        // repaint() paints before it returns, whereas update() would wait for the event loop.
        if (repaintNow && isVisible()) repaint();
    }

  protected:
    void changeEvent(QEvent* event) override {
        switch (event->type()) {
        case QEvent::EnabledChange:
            // The message dialog disables and enables the window as a whole; a disabled window
            // does not take the focus when it is shown.
            infoEnabled = isEnabled();
            if (windowHandle()) windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, !infoEnabled);
            break;
        case QEvent::ActivationChange:
            if (isActiveWindow()) Label_Activate();
            break;
        default:
            break;
        }
        QWidget::changeEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        Label_GotFocus();
        QWidget::focusInEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const std::string typed = platform::fromQString(event->text());
        // Keys without text, such as the arrows, are skipped, and only the first character counts.
        // The unsigned cast keeps codes above 127 positive: 0xE9 arrives as 233, not -23.
        if (!typed.empty() && isActiveWindow())
            Label_KeyPress(static_cast<int16_t>(static_cast<unsigned char>(typed[0])));
        QWidget::keyPressEvent(event);
    }

  private:
    QLabel* label;
};

// Becomes null by itself when the window is deleted, so a later loadLabelForm makes a new one.
QPointer<Label> window;

} // namespace

void loadLabelForm() {
    if (window) return;
    window = new Label;
    window->copyState(false);
}

void resetLabelForm() {
    delete window.data();
}

void copyToLabelForm(bool repaintNow) {
    if (window) window->copyState(repaintNow);
}

QWidget* labelWindow() {
    return window.data();
}

} // namespace startup
