/*
 * Puts the question dialog's state on screen as a Qt window. The global usermsg holds what the
 * dialog shows, and input goes to handler functions that work on that state, after which copyState
 * brings the widgets in line with it. Typed text, the chosen list row and focus changes take a
 * shorter way and are written straight into usermsg. While copyState runs, copying_ keeps the row
 * and focus events it causes from being written back. The free functions at the end create, show
 * and delete the single window.
 */
#include "startup/usermsgform.h"

#include "commands/mainwindowstate.h"
#include "platform/formwindows.h"
#include "platform/keytranslation.h"
#include "platform/textcodec.h"
#include "platform/textmeasure.h"
#include "startup/usermessage.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace startup {

namespace {

constexpr int16_t usermsgFormId = 11;
// The form's sizes count its border and title bar, which the window system adds around the
// client area.
constexpr float nonClientWidth = 90, nonClientHeight = 375;

int px(float twips) {
    return commands::pixelsOfTwips(twips);
}

// The position counts from the widget's parent, so the list and Label4 are placed relative to
// backupframe and disappear with it when it is hidden.
void place(QWidget* w, const DialogControl& c) {
    w->setGeometry(px(c.left), px(c.top), px(c.width), px(c.height));
    w->setVisible(c.visible);
    w->setEnabled(c.enabled);
}

QColor colourOf(int32_t rgb) {
    // Red sits in the lowest byte and blue in the third: 0xFF0000 gives red 0, green 0, blue 255,
    // which is blue and not red.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The warning sign of the three-answer question: a yellow oval with a black exclamation mark.
class WarningSign : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel is left free on each side so that the smoothed edge of the oval is not cut
        // off.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 0));
        p.drawEllipse(r);
        p.setBrush(Qt::black);
        const double w = r.width(), h = r.height();
        // All measures are shares of the oval, so the sign scales with its control. In a 100 x 100
        // oval the bar spans 42 to 58 across and 16 to 64 down, and the dot below it spans 70 to
        // 88 down.
        p.drawRoundedRect(QRectF(r.left() + w * 0.42, r.top() + h * 0.16, w * 0.16, h * 0.48), w * 0.05,
                          w * 0.05);
        p.drawEllipse(QPointF(r.center().x(), r.top() + h * 0.79), w * 0.09, w * 0.09);
    }
};

class UsermsgWindow : public QWidget {
  public:
    // CustomizeWindowHint switches off the default title bar set, leaving just the title, system
    // menu and close button named here.
    UsermsgWindow()
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
        // Closing merely hides the window; the object stays until unloadUsermsgWindow deletes it.
        setAttribute(Qt::WA_DeleteOnClose, false);
        Label1 = new QLabel(this);
        // Without this Qt would guess the format, and a message containing tags could be shown as
        // rich text.
        Label1->setTextFormat(Qt::PlainText);
        continueButton = new QPushButton(this);
        continueButton->setObjectName("continue");
        abortbutton = new QPushButton(this);
        abortbutton->setObjectName("abortbutton");
        button3 = new QPushButton(this);
        button3->setObjectName("button3");
        for (QPushButton* b : {continueButton, abortbutton, button3})
            b->setAutoDefault(true); // Enter presses the button that has the focus
        inbox = new QLineEdit(this);
        inbox->setObjectName("inbox");
        warningframe = new WarningSign(this);
        kopieframe = new QFrame(this);
        rotateframe = new QFrame(this);
        mirrorframe = new QFrame(this);
        backupframe = new QFrame(this);
        for (QFrame* f : {kopieframe, rotateframe, mirrorframe, backupframe})
            f->setFrameShape(QFrame::Box);
        backlistbox = new QListWidget(backupframe);
        backlistbox->setObjectName("backlistbox");
        Label4 = new QLabel("1\n2\n3\n4\n5\n6\n7\n8\n9", backupframe);
        Picture1 = new QFrame(this);
        Picture1->setFrameShape(QFrame::Box);

        connect(continueButton, &QPushButton::clicked, this, [this] { after(continue_Click); });
        connect(abortbutton, &QPushButton::clicked, this, [this] { after(abortbutton_Click); });
        connect(button3, &QPushButton::clicked, this, [this] { after(button3_Click); });
        // textEdited comes from the user's editing and not from setText, so copyState can fill the
        // box without this writing back.
        connect(inbox, &QLineEdit::textEdited, this,
                [](const QString& t) { usermsg.inbox.caption = platform::fromQString(t); });
        // currentRowChanged, unlike textEdited, also fires when copyList clears or selects in
        // code. Without the copying_ test, clearing the list would overwrite the state's index
        // with -1.
        connect(backlistbox, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!copying_) usermsg.backlistboxIndex = row;
        });
        // Has to follow the creation of all controls: findChildren reaches nested ones such as the
        // list too, but a control added later would bypass the key preview and the focus tracking.
        for (QWidget* child : findChildren<QWidget*>())
            child->installEventFilter(this);
        platform::registerFormWindow(usermsgFormId, this);
    }

    // Brings every control up to the form's state.
    void copyState() {
        copying_ = true;
        const UsermsgControls& f = usermsg;
        setWindowTitle(platform::toQString(f.form.caption));
        move(px(f.form.left), px(f.form.top));
        // The state holds outer sizes, so a form 3090 twips wide gets a client area of 3000. The
        // lower bound of one pixel covers forms no larger than their border.
        setFixedSize(std::max(1, px(f.form.width - nonClientWidth)),
                     std::max(1, px(f.form.height - nonClientHeight)));
        setEnabled(f.form.enabled);
        place(Label1, f.Label1);
        Label1->setText(QString::fromStdString(platform::labelTextUtf8(f.Label1.caption)));
        Label1->setAlignment((f.label1Centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        const std::pair<QPushButton*, const DialogControl*> buttons[] = {
            {continueButton, &f.continuebutton}, {abortbutton, &f.abortbutton}, {button3, &f.button3}};
        for (const auto& [button, state] : buttons) {
            place(button, *state);
            button->setText(platform::toQString(state->caption));
        }
        place(inbox, f.inbox);
        // Setting the text moves the cursor to the end, so it is skipped when nothing differs;
        // otherwise each key typed in the middle of the text would make the cursor jump.
        if (platform::fromQString(inbox->text()) != f.inbox.caption)
            inbox->setText(platform::toQString(f.inbox.caption));
        QPalette colours = inbox->palette();
        colours.setColor(QPalette::Text, colourOf(f.inboxForeColour));
        colours.setColor(QPalette::Base, Qt::white);
        inbox->setPalette(colours);
        place(warningframe, f.warningframe);
        place(kopieframe, f.kopieframe);
        place(rotateframe, f.rotateframe);
        place(mirrorframe, f.mirrorframe);
        place(backupframe, f.backupframe);
        place(backlistbox, f.backlistboxControl);
        place(Label4, f.Label4);
        place(Picture1, f.Picture1);
        copyList();
        // Comes after the controls are placed, because copyFocus passes over a target that is
        // still hidden or disabled.
        copyFocus();
        copying_ = false;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) return keyEvent(static_cast<QKeyEvent*>(event));
        // Focus moved by Tab or the mouse is recorded here; otherwise the next copyFocus would
        // pull it back to the old control.
        if (event->type() == QEvent::FocusIn && !copying_) usermsg.focus = focusOf(watched);
        return QWidget::eventFilter(watched, event);
    }

    // The event filter sits on the children only, so keys that reach the window itself are handled
    // here.
    void keyPressEvent(QKeyEvent* event) override {
        if (!keyEvent(event)) QWidget::keyPressEvent(event);
    }

    // usermsg_QueryUnload decides: when it returns false the window stays open.
    void closeEvent(QCloseEvent* event) override {
        if (usermsg_QueryUnload())
            event->accept();
        else
            event->ignore();
    }

    void changeEvent(QEvent* event) override {
        // ActivationChange is also sent when the window loses activation, hence the second test.
        if (event->type() == QEvent::ActivationChange && isActiveWindow()) after(usermsg_Activate);
        QWidget::changeEvent(event);
    }

  private:
    // Runs one of the form's handlers and shows what it changed.
    void after(void (*handler)()) {
        handler();
        copyState();
    }

    // The form sees every key before the control that has the focus (key preview). True when
    // the key is used up.
    bool keyEvent(QKeyEvent* event) {
        const int16_t code = platform::translateKeyEvent(*event).key;
        usermsg_KeyDown(code);
        // The focus is read after usermsg_KeyDown has run, so a handler that moves it also decides
        // whether inbox_KeyDown is called.
        if (usermsg.focus == DialogFocus::inbox) inbox_KeyDown(code);
        const std::string typed = platform::fromQString(event->text());
        // Only the first byte is passed on. Going through unsigned char keeps bytes above 127
        // positive: 0xE9 arrives as 233, not -23.
        if (!typed.empty()) usermsg_KeyPress(static_cast<int16_t>(static_cast<unsigned char>(typed[0])));
        copyState();
        // Once a result is set, or on Esc, the key must not go on to the focused control, where
        // Enter could press a button as well.
        return dialogResult != 0 || code == 27;
    }

    DialogFocus focusOf(QObject* w) const {
        if (w == continueButton) return DialogFocus::continuebutton;
        if (w == abortbutton) return DialogFocus::abortbutton;
        if (w == button3) return DialogFocus::button3;
        if (w == inbox) return DialogFocus::inbox;
        if (w == backlistbox) return DialogFocus::backlistbox;
        // Widgets without a focus value of their own count as the form, which widgetOf maps back
        // to the window.
        return DialogFocus::form;
    }

    QWidget* widgetOf(DialogFocus focus) {
        switch (focus) {
        case DialogFocus::continuebutton:
            return continueButton;
        case DialogFocus::abortbutton:
            return abortbutton;
        case DialogFocus::button3:
            return button3;
        case DialogFocus::inbox:
            return inbox;
        case DialogFocus::backlistbox:
            return backlistbox;
        case DialogFocus::form:
            break;
        }
        return this;
    }

    void copyList() {
        // The list is rebuilt only when its entries changed, since clear would drop the selection
        // and scroll position after every key or click. The qualified name is needed because the
        // widget member hides the global vector.
        bool same = backlistbox->count() == static_cast<int>(backlistbox_.size()) &&
                    backlistbox_ == startup::backlistbox;
        if (!same) {
            backlistbox_ = startup::backlistbox;
            backlistbox->clear();
            for (const std::string& entry : backlistbox_)
                backlistbox->addItem(platform::toQString(entry));
        }
        if (backlistbox->currentRow() != usermsg.backlistboxIndex)
            backlistbox->setCurrentRow(usermsg.backlistboxIndex);
    }

    void copyFocus() {
        QWidget* target = widgetOf(usermsg.focus);
        if (focusWidget() != target && target->isVisible() && target->isEnabled())
            target->setFocus(Qt::OtherFocusReason);
    }

    QLabel* Label1;
    QPushButton* continueButton;
    QPushButton* abortbutton;
    QPushButton* button3;
    QLineEdit* inbox;
    WarningSign* warningframe;
    QFrame* kopieframe;
    QFrame* rotateframe;
    QFrame* mirrorframe;
    QFrame* backupframe;
    QListWidget* backlistbox;
    QLabel* Label4;
    QFrame* Picture1;
    std::vector<std::string> backlistbox_; // the entries the list shows
    bool copying_ = false;
};

// Becomes null by itself when the window is deleted, so the next showUsermsgWindow builds a new
// one.
QPointer<UsermsgWindow> window;

} // namespace

void showUsermsgWindow() {
    if (!window) window = new UsermsgWindow;
    window->copyState();
    window->show();
    window->activateWindow();
    // The first copy sets size and contents before the window appears, but its controls are not
    // visible then and copyFocus skips them; this second copy can set the focus.
    window->copyState();
}

void unloadUsermsgWindow() {
    if (!window) return;
    window->hide();
    delete window.data();
}

// Null before the first show and after an unload.
QWidget* usermsgWindow() {
    return window.data();
}

} // namespace startup
