/*
 * Puts the message dialog on the screen as one Qt window that mirrors the plain state in usermsg.
 * Data runs in a circle: copyState pushes usermsg into the widgets, a user event writes its change
 * into usermsg or calls a form handler, and copyState then shows what the handler changed. The
 * copying_ flag keeps the two directions apart, so that a widget changed by copyState does not
 * report back as if the user had acted. showUsermsgWindow builds the window when there is none,
 * and unloadUsermsgWindow deletes it. The answer is left in dialogResult by the handlers; here it
 * is only read, to decide whether a key is used up.
 */
#include "shared/usermsgform.h"

#include "shared/mainwindowstate.h"
#include "platform/formwindows.h"
#include "platform/keytranslation.h"
#include "platform/textcodec.h"
#include "platform/textmeasure.h"
#include "shared/usermessage.h"
#include "shared/backuppreview.h"
#include "platform/canvaswidget.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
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

#include <functional>

namespace startup {

namespace {

constexpr int16_t usermsgFormId = 11;
// The form's sizes count its border and title bar, which the window system adds around the
// client area.
constexpr float nonClientWidth = 90, nonClientHeight = 375;

int px(float twips) {
    return commands::pixelsOfTwips(twips);
}

// Places are relative to the widget's Qt parent, so a control inside a frame is placed in the
// frame's coordinates. A child made visible here still stays off the screen until its frame and
// the window are visible too.
void place(QWidget* w, const DialogControl& c) {
    w->setGeometry(px(c.left), px(c.top), px(c.width), px(c.height));
    w->setVisible(c.visible);
    w->setEnabled(c.enabled);
}

// Red is in the lowest byte, the reverse of Qt's own packed colours: 0x0000FF gives red 255, and
// grey (127, 127, 127) is 0x7F7F7F in either order.
QColor colourOf(int32_t rgb) {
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
        // One pixel is taken off each side so that the smoothed edge of the oval is not cut off by
        // the widget. All later sizes are fractions of this rectangle, so the sign scales with
        // warningframe.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 0));
        p.drawEllipse(r);
        p.setBrush(Qt::black);
        const double w = r.width(), h = r.height();
        p.drawRoundedRect(QRectF(r.left() + w * 0.42, r.top() + h * 0.16, w * 0.16, h * 0.48), w * 0.05,
                          w * 0.05);
        p.drawEllipse(QPointF(r.center().x(), r.top() + h * 0.79), w * 0.09, w * 0.09);
    }
};

// A spinner: up and down arrows, each press one step in its direction.
class SpinButtons : public QAbstractSpinBox {
  public:
    // after runs once the form has handled a press; the window passes its copyState, so new
    // numbers appear in the boxes at once.
    SpinButtons(QWidget* parent, DialogSpinner spinner, std::function<void()> after)
        : QAbstractSpinBox(parent), spinner_(spinner), after_(std::move(after)) {
        lineEdit()->setReadOnly(true); // only the arrows count
        // Without focus, a press on an arrow leaves the keyboard focus in the box being edited, so
        // it sends no focus event that would run that box's lost-focus handler.
        setFocusPolicy(Qt::NoFocus);
    }
    // Only the sign of steps is passed on: a jump of 10 from the base class still counts as a
    // single spinUp. The widget keeps no number itself; the handler changes the form's state.
    void stepBy(int steps) override {
        spinner_Change(spinner_, steps > 0 ? spinUp : spinDown);
        after_();
    }

  protected:
    // Both arrows stay live because this widget has no value or range from which the base class
    // could tell that an end is reached.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

  private:
    DialogSpinner spinner_;
    std::function<void()> after_;
};

// The frames' small pictures: the selection and its copies, a turned rectangle, the two mirrors.
class FramePicture : public QWidget {
  public:
    enum Kind { copies, rotation, mirrorLeftRight, mirrorTopBottom };
    FramePicture(QWidget* parent, Kind kind) : QWidget(parent), kind_(kind) {}

  protected:
    // Draws in fractions of the widget's size. The copies picture reads usermsg at the moment of
    // painting, so a change to Shape or Line7 shows only after an update() call, which copyState
    // makes.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const double w = width(), h = height();
        const QPen solid(Qt::black, 1), dotted(Qt::black, 1, Qt::DotLine);
        const QRectF unit(0, 0, w * 0.28, h * 0.22);
        switch (kind_) {
        case copies: {
            const UsermsgControls& f = usermsg;
            for (int i = 0; i < 6; ++i) {
                if (!f.Shape[static_cast<size_t>(i)]) continue;
                // Cells are counted from the top left, with columns 0.45 of the width and rows 0.3
                // of the height apart. The selection (i = 0) sits at column 0, row 2, so its top
                // edge is at 0.08 + 2 x 0.3 = 0.68 of the height; i = 3 gives column 1, row 0, at
                // the top right.
                const int column = i == 0 ? 0 : (i - 1) % 2 == 0 ? 1 : 0;
                const int row = i == 0 ? 2 : i == 1 ? 1 : (i - 2) / 2;
                p.setPen(i == 0 ? solid : dotted);
                // Only the selection is filled; the brush is taken away again after each rectangle
                // so that the copies stay outlines.
                if (i == 0) p.setBrush(Qt::gray);
                p.drawRect(unit.translated(w * 0.1 + column * w * 0.45, h * 0.08 + row * h * 0.3));
                p.setBrush(Qt::NoBrush);
            }
            if (f.Line7) {
                p.setPen(dotted);
                // Runs from the selection's top right corner (0.1 + 0.28 = 0.38 across, 0.68 down)
                // to the bottom left corner of the cell at column 1, row 1 (0.1 + 0.45 = 0.55
                // across, 0.08 + 0.3 + 0.22 = 0.6 down). It has to follow if the cell sizes above
                // change.
                p.drawLine(QPointF(w * 0.38, h * 0.68), QPointF(w * 0.55, h * 0.6));
            }
            p.setPen(solid);
            p.drawLine(QPointF(w * 0.05, h * 0.95), QPointF(w * 0.95, h * 0.95)); // x arrow
            p.drawLine(QPointF(w * 0.9, h * 0.92), QPointF(w * 0.95, h * 0.95));
            p.drawLine(QPointF(w * 0.02, h * 0.95), QPointF(w * 0.02, h * 0.05)); // y arrow
            p.drawLine(QPointF(w * 0.0, h * 0.1), QPointF(w * 0.02, h * 0.05));
            break;
        }
        case rotation:
            p.setPen(solid);
            p.drawRect(unit.translated(w * 0.3, h * 0.4));
            p.setPen(dotted);
            // Moves the origin to the centre of the solid rectangle (0.3 + 0.28 / 2 = 0.44 across,
            // 0.4 + 0.22 / 2 = 0.51 down). The dotted one is then drawn centred on the origin, so
            // it turns about the shared centre; a negative angle is anticlockwise in Qt.
            p.translate(w * 0.44, h * 0.51);
            p.rotate(-30);
            p.drawRect(unit.translated(-unit.width() / 2, -unit.height() / 2));
            p.resetTransform();
            p.setPen(solid);
            // drawArc counts in sixteenths of a degree: it starts at 30 degrees and runs 90
            // degrees anticlockwise. The transform has to be reset first, or the arc would be
            // turned and shifted too.
            p.drawArc(QRectF(w * 0.2, h * 0.1, w * 0.5, h * 0.8), 30 * 16, 90 * 16);
            break;
        case mirrorLeftRight:
        case mirrorTopBottom: {
            const bool leftRight = kind_ == mirrorLeftRight;
            p.setPen(solid);
            // The flag's points are fractions of the picture. For left-right, x becomes 1 - x, so
            // the corner (0.1, 0.2) lands on (0.9, 0.2), mirrored in the line at half the width.
            const QPolygonF flag{{0.1, 0.2}, {0.4, 0.35}, {0.1, 0.5}};
            QPolygonF mirrored;
            for (QPointF q : flag)
                mirrored << (leftRight ? QPointF(1 - q.x(), q.y()) : QPointF(q.x() + 0.45, 1 - q.y() + 0.1));
            const auto scaled = [&](const QPolygonF& poly) {
                QPolygonF out;
                for (QPointF q : poly)
                    out << QPointF(q.x() * w, q.y() * h);
                return out;
            };
            p.drawPolygon(scaled(flag));
            p.setPen(dotted);
            p.drawPolygon(scaled(mirrored));
            if (leftRight)
                p.drawLine(QPointF(w / 2, 0), QPointF(w / 2, h));
            else
                p.drawLine(QPointF(0, h * 0.6), QPointF(w, h * 0.6));
            break;
        }
        }
    }

  private:
    Kind kind_;
};

// The widgets are only a view: whatever has to last must be in usermsg, because the next copyState
// overwrites places, captions, ticks and focus from there. A new control needs its widget, its
// line in copyState and, if it takes the focus, its entries in both focusOf and widgetOf.
class UsermsgWindow : public QWidget {
  public:
    UsermsgWindow()
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
        setObjectName("usermsg");
        // Closing only hides the window, so it lives on until unloadUsermsgWindow deletes it.
        setAttribute(Qt::WA_DeleteOnClose, false);
        Label1 = new QLabel(this);
        Label1->setObjectName("Label1");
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
        Label4->setObjectName("Label4");
        Picture1 = new platform::CanvasWidget(usermsgPicture1, this);
        Picture1->setObjectName("Picture1");
        const auto boxIn = [this](QWidget* frame, const char* name) {
            QLineEdit* box = new QLineEdit(frame);
            box->setObjectName(name);
            return box;
        };
        xbox = boxIn(kopieframe, "xbox");
        ybox = boxIn(kopieframe, "ybox");
        repeatxbox = boxIn(kopieframe, "repeatxbox");
        repeatybox = boxIn(kopieframe, "repeatybox");
        gradenbox = boxIn(rotateframe, "gradenbox");
        const auto refresh = [this] { copyState(); };
        xscroll = new SpinButtons(kopieframe, DialogSpinner::xscroll, refresh);
        yscroll = new SpinButtons(kopieframe, DialogSpinner::yscroll, refresh);
        percentXscroll = new SpinButtons(kopieframe, DialogSpinner::percentXscroll, refresh);
        percentYscroll = new SpinButtons(kopieframe, DialogSpinner::percentYscroll, refresh);
        rotatescroll = new SpinButtons(rotateframe, DialogSpinner::rotatescroll, refresh);
        Label2 = new QLabel(kopieframe);
        Label2->setObjectName("Label2");
        Label3 = new QLabel(kopieframe);
        Label3->setObjectName("Label3");
        gradenlabel = new QLabel(rotateframe);
        gradenlabel->setObjectName("gradenlabel");
        copyPicture = new FramePicture(kopieframe, FramePicture::copies);
        rotatePicture = new FramePicture(rotateframe, FramePicture::rotation);
        mirrorPictures[0] = new FramePicture(mirrorframe, FramePicture::mirrorLeftRight);
        mirrorPictures[1] = new FramePicture(mirrorframe, FramePicture::mirrorTopBottom);
        Check1 = new QCheckBox(mirrorframe);
        Check1->setObjectName("Check1");
        Check2 = new QCheckBox(mirrorframe);
        Check2->setObjectName("Check2");
        // clicked comes only from the user, not from setChecked, so copyState cannot set this off.
        // The tick is stored before Check_Click runs, so the handler sees the new state, and
        // copyState then shows whatever it did to either box.
        for (auto [box, which] : {std::pair{Check1, DialogFocus::Check1}, {Check2, DialogFocus::Check2}})
            connect(box, &QCheckBox::clicked, this, [this, which](bool ticked) {
                (which == DialogFocus::Check1 ? usermsg.Check1 : usermsg.Check2).ticked = ticked;
                Check_Click(which);
                copyState();
            });
        // textEdited is likewise silent for setText. Only boxes that valueBox knows may be in this
        // list, since its result is used without a null test. Each box's text is stored as it is
        // typed, but only gradenbox has its change handler run at every edit.
        for (QLineEdit* box : {xbox, ybox, repeatxbox, repeatybox, gradenbox})
            connect(box, &QLineEdit::textEdited, this, [this, box](const QString& t) {
                valueBox(focusOf(box))->caption = platform::fromQString(t);
                if (box == gradenbox) {
                    gradenbox_Change();
                    copyState();
                }
            });

        connect(continueButton, &QPushButton::clicked, this, [this] { after(continue_Click); });
        connect(abortbutton, &QPushButton::clicked, this, [this] { after(abortbutton_Click); });
        connect(button3, &QPushButton::clicked, this, [this] { after(button3_Click); });
        connect(inbox, &QLineEdit::textEdited, this,
                [](const QString& t) { usermsg.inbox.caption = platform::fromQString(t); });
        // Unlike the signals above, currentRowChanged also fires when the program fills or clears
        // the list; without the copying_ test, clearing it in copyList would overwrite the chosen
        // entry with -1. The row changes on the mouse press, so the index is up to date when
        // itemClicked runs backlistbox_Click.
        connect(backlistbox, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!copying_) usermsg.backlistboxIndex = row;
        });
        connect(backlistbox, &QListWidget::itemClicked, this, [this] { after(backlistbox_Click); });
        connect(backlistbox, &QListWidget::itemDoubleClicked, this, [this] { after(backlistbox_DblClick); });
        // Has to come after the last child is made: findChildren goes down into the frames as
        // well, but a control created later would miss the key preview and the focus tracking.
        for (QWidget* child : findChildren<QWidget*>())
            child->installEventFilter(this);
        platform::registerFormWindow(usermsgFormId, this);
    }

    // Brings every control up to the form's state.
    void copyState() {
        // Hiding, disabling or refilling a control can make Qt move the focus or send signals.
        // While the flag is set, the focus filter and the list's row signal ignore these, so the
        // form's state is not changed by its own display.
        copying_ = true;
        const UsermsgControls& f = usermsg;
        setWindowTitle(platform::toQString(f.form.caption));
        move(px(f.form.left), px(f.form.top));
        // move counts the outer frame but setFixedSize the client area, so the border and title
        // bar come off here: the design size 3420 x 2000 leaves 3330 x 1625 twips. At least one
        // pixel is kept for a very small form.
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
        // The text is set only when it differs, because setText sends the cursor to the end and
        // drops the selection. As copyState runs at each key, typing in the middle of a text would
        // otherwise be impossible. The value boxes below do the same.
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
        const std::pair<QLineEdit*, const DialogControl*> boxes[] = {
            {xbox, &f.xbox}, {ybox, &f.ybox}, {repeatxbox, &f.repeatxbox}, {repeatybox, &f.repeatybox},
            {gradenbox, &f.gradenbox}};
        for (const auto& [box, state] : boxes) {
            place(box, *state);
            if (platform::fromQString(box->text()) != state->caption) box->setText(platform::toQString(state->caption));
        }
        const std::pair<QWidget*, const DialogControl*> others[] = {
            {xscroll, &f.xscroll},         {yscroll, &f.yscroll},         {percentXscroll, &f.percentXscroll},
            {percentYscroll, &f.percentYscroll}, {rotatescroll, &f.rotatescroll}, {Label2, &f.Label2},
            {Label3, &f.Label3},           {gradenlabel, &f.gradenlabel}, {Check1, &f.Check1.control},
            {Check2, &f.Check2.control}};
        for (const auto& [w, state] : others)
            place(w, *state);
        Label2->setText(platform::toQString(f.Label2.caption));
        Label3->setText(platform::toQString(f.Label3.caption));
        gradenlabel->setText(platform::toQString(f.gradenlabel.caption));
        Check1->setChecked(f.Check1.ticked);
        Check2->setChecked(f.Check2.ticked);
        // The pictures have no entry in the form's state; their places are fixed, in twips within
        // their frames. The update() is needed because Shape or Line7 may have changed while the
        // geometry stayed the same.
        copyPicture->setGeometry(px(120), px(240), px(1000), px(1100));
        rotatePicture->setGeometry(px(120), px(240), px(1500), px(1400));
        mirrorPictures[0]->setGeometry(px(300), px(240), px(1000), px(600));
        mirrorPictures[1]->setGeometry(px(300), px(1000), px(1000), px(700));
        copyPicture->update();
        copyList();
        // Comes last, since copyFocus passes over a target that is not yet visible and enabled,
        // and still under copying_, so that the focus it sets is not taken for a move by the user.
        copyFocus();
        copying_ = false;
    }

  protected:
    // Returning true keeps the key from the control. A focus change made by the user goes through
    // moveFocus, so the box that is left runs its lost-focus handler, and copyState then shows the
    // result; a widget that focusOf does not know counts as form.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) return keyEvent(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusIn && !copying_) {
            moveFocus(focusOf(watched));
            copyState();
        }
        return QWidget::eventFilter(watched, event);
    }

    // Serves keys that reach the window itself, for example when no child has the focus and the
    // event filter therefore sees nothing.
    void keyPressEvent(QKeyEvent* event) override {
        if (!keyEvent(event)) QWidget::keyPressEvent(event);
    }

    // An ignored event keeps the window open when the form refuses the close; an accepted one
    // hides it.
    void closeEvent(QCloseEvent* event) override {
        if (usermsg_QueryUnload())
            event->accept();
        else
            event->ignore();
    }

    void changeEvent(QEvent* event) override {
        // ActivationChange comes both on gaining and on losing activation; usermsg_Activate runs
        // only on gaining it.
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
        // The order is key down for the form, key down for inbox if the form has the focus there,
        // then key press. Keys without text, such as the arrows, give no key press.
        const int16_t code = platform::translateKeyEvent(*event).key;
        usermsg_KeyDown(code);
        if (usermsg.focus == DialogFocus::inbox) inbox_KeyDown(code);
        const std::string typed = platform::fromQString(event->text());
        // Only the first byte of the converted text is passed. The cast through unsigned char
        // keeps bytes above 127 positive: 0xE9 arrives as 233, not as -23 where char is signed.
        if (!typed.empty()) usermsg_KeyPress(static_cast<int16_t>(static_cast<unsigned char>(typed[0])));
        copyState();
        // Once an answer stands, the key must not go on, or an Enter that gave the answer could
        // also press the focused button. Esc (27) is used up even when it gave no answer. Any
        // other key continues to the control, which then reports its new text through textEdited.
        return dialogResult != 0 || code == 27;
    }

    // The inverse of widgetOf; the two have to list the same controls. Labels, frames and spinners
    // come out as form.
    DialogFocus focusOf(QObject* w) const {
        if (w == continueButton) return DialogFocus::continuebutton;
        if (w == abortbutton) return DialogFocus::abortbutton;
        if (w == button3) return DialogFocus::button3;
        if (w == inbox) return DialogFocus::inbox;
        if (w == backlistbox) return DialogFocus::backlistbox;
        if (w == xbox) return DialogFocus::xbox;
        if (w == ybox) return DialogFocus::ybox;
        if (w == repeatxbox) return DialogFocus::repeatxbox;
        if (w == repeatybox) return DialogFocus::repeatybox;
        if (w == gradenbox) return DialogFocus::gradenbox;
        if (w == Check1) return DialogFocus::Check1;
        if (w == Check2) return DialogFocus::Check2;
        return DialogFocus::form;
    }

    // form maps to the window itself, so the result is never null and copyFocus can use it
    // untested.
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
        case DialogFocus::xbox:
            return xbox;
        case DialogFocus::ybox:
            return ybox;
        case DialogFocus::repeatxbox:
            return repeatxbox;
        case DialogFocus::repeatybox:
            return repeatybox;
        case DialogFocus::gradenbox:
            return gradenbox;
        case DialogFocus::Check1:
            return Check1;
        case DialogFocus::Check2:
            return Check2;
        case DialogFocus::form:
            break;
        }
        return this;
    }

    // Refills the list only when its entries differ from those last shown, because a refill loses
    // the scroll position and the current row. The row is then set from the form, where -1 leaves
    // no entry chosen. The member backlistbox hides the global list of that name, hence the
    // startup:: prefix.
    void copyList() {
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

    // Does nothing before the window is shown, since isVisible is false for a child of a hidden
    // window. Focus that is already right is left alone, so a line edit keeps its selection.
    void copyFocus() {
        QWidget* target = widgetOf(usermsg.focus);
        if (focusWidget() != target && target->isVisible() && target->isEnabled())
            target->setFocus(Qt::OtherFocusReason);
    }

    // The widgets belong to their Qt parents, this window or one of its frames, and are deleted
    // with it.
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
    platform::CanvasWidget* Picture1;
    QLineEdit *xbox, *ybox, *repeatxbox, *repeatybox, *gradenbox;
    SpinButtons *xscroll, *yscroll, *percentXscroll, *percentYscroll, *rotatescroll;
    QLabel *Label2, *Label3, *gradenlabel;
    FramePicture *copyPicture, *rotatePicture, *mirrorPictures[2];
    QCheckBox *Check1, *Check2;
    std::vector<std::string> backlistbox_; // the entries the list shows
    // True while copyState runs; events that arrive then come from the program, not from the user.
    bool copying_ = false;
};

// The one window. A QPointer turns null when its object is deleted, so the tests for null below
// hold after an unload without a reset by hand.
QPointer<UsermsgWindow> window;

} // namespace

void showUsermsgWindow() {
    if (!window) window = new UsermsgWindow;
    // Filled before it is shown, so the window does not appear first with the contents of an
    // earlier message.
    window->copyState();
    // A message that comes while the user is in another program waits there for the user.
    if (platform::keyboardWithAnotherProgram()) {
        platform::showMessageWhileAway(window);
    } else {
        window->show();
        window->activateWindow();
    }
    // The second copy is needed for the focus: during the first one a newly built window was still
    // hidden, so copyFocus skipped its target.
    window->copyState();
}

// Without a window this does nothing. The delete takes effect at once, so it must not be called
// from inside one of the window's own events, which would go on using the deleted object. The next
// showUsermsgWindow builds a new window.
void unloadUsermsgWindow() {
    if (!window) return;
    window->hide();
    delete window.data();
}

// Null before the first message and after an unload. The window stays owned here, so a caller must
// neither delete the pointer nor keep it past unloadUsermsgWindow.
QWidget* usermsgWindow() {
    return window.data();
}

} // namespace startup
