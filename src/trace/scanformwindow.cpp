/*
 * Builds the vectorise dialog's widgets and keeps them in step with the state held in the scanform
 * namespace. The constructor makes the controls, wires their signals to that namespace's handlers
 * and then puts an event filter on the window and its children. A user action goes through
 * after(), which runs the handler, reports a failure and calls copyState to bring the widgets up
 * to date from the state. The copying_ flag is set during that copy, so that signals and events it
 * causes do not write back into the state or start handlers. The window hooks installed at the end
 * let the dialog's own code make and refresh the window without knowing its class.
 */
#include "trace/scanformwindow.h"

#include "platform/canvaswidget.h"
#include "platform/dialogs.h"
#include "platform/formwindows.h"
#include "platform/keytranslation.h"
#include "platform/programpictures.h"
#include "platform/runtimeerror.h"
#include "platform/textcodec.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/scanwindow.h"
#include "trace/pixelplotdialog.h"
#include "trace/scanform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <new>

namespace trace {

namespace {

namespace s = scanform;
using commands::ControlState;

// The form's sizes count its border and title bar, which the window system adds.
constexpr float nonClientWidth = 90, nonClientHeight = 375;
// Where the display box's picture lies inside its box, and the frame and title that the polls
// relative to the box count from the dialog's outer corner to its client area and the border.
constexpr int pictureBorder = 2;
constexpr float pollFrameX = 6, pollFrameY = 25;
// The value of commands::activeFormId at which closeEvent lets the window close.
constexpr int16_t exitingFormId = 1000;

int px(double twips) {
    return commands::pixelsOfTwips(twips);
}

// Positions are relative to the widget's parent, so a control inside a frame counts from that
// frame. A size that comes out as zero or less becomes one pixel.
void place(QWidget* w, const ControlState& c) {
    w->setGeometry(px(c.left), px(c.top), std::max(1, px(c.width)), std::max(1, px(c.height)));
    w->setVisible(c.visible);
    w->setEnabled(c.enabled);
}

// The main window's zoom pointer, which the Pixelplot layout shows over its pictures.
constexpr const char* zoomPointerPicture = "muispicture6";

// A pointer other than the hourglass or the custom one falls back to the arrow.
QCursor cursorOf(s::Pointer p, const QCursor& custom) {
    switch (p) {
    case s::Pointer::hourglass:
        return Qt::WaitCursor;
    case s::Pointer::custom:
        return custom;
    default:
        return Qt::ArrowCursor;
    }
}

// A picture of the dialog: a sunken box of the control's outer size around its canvas.
struct PictureBox {
    // Both are null until make() has run. Qt's parent chain owns them: the dialog owns the box and
    // the box owns the picture.
    QFrame* box = nullptr;
    platform::CanvasWidget* picture = nullptr;

    // The canvas is handed on by reference, so it has to outlive the widget that draws it. Call
    // this once, before show().
    void make(QWidget* parent, const char* name, platform::Canvas& canvas) {
        box = new QFrame(parent);
        box->setObjectName(name);
        box->setFrameShape(QFrame::Panel);
        box->setFrameShadow(QFrame::Sunken);
        box->setLineWidth(pictureBorder);
        picture = new platform::CanvasWidget(canvas, box);
        picture->setObjectName(QString(name) + "Picture");
    }
    // Outer size in pixels, place in twips.
    void show(const s::PictureControl& c) {
        box->setGeometry(px(c.left), px(c.top), std::max(1, c.width), std::max(1, c.height));
        // The picture is a child of the box, so hiding the box hides it as well.
        box->setVisible(c.visible);
        // The picture keeps the canvas's own size and starts inside the border, at (2, 2) in the
        // box. A canvas larger than the box is clipped by it.
        picture->setGeometry(pictureBorder, pictureBorder, c.picture.width(), c.picture.height());
    }
};

class ScanformWindow : public QWidget {
  public:
    // Customised hints with only a title ask for a title bar without a close button. Widgets get
    // no geometry or captions here; the first copyState supplies them.
    ScanformWindow() : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setObjectName("scanform");
        setWindowTitle("Vectorise Engine");
        eigenschaplabel = label("eigenschaplabel");
        displaybox.make(this, "displaybox", s::displaybox.picture);
        // Without tracking, Qt sends moves only while a button is held, and the readout under the
        // pointer would stand still.
        displaybox.picture->setMouseTracking(true);
        scanbox.make(this, "scanbox", s::scanbox.picture);
        scanbox.picture->setMouseTracking(true);
        scanprogress.make(this, "scanprogress", s::scanprogress.picture);
        scanprogress2.make(this, "scanprogress2", s::scanprogress2.picture);
        reloadbutton = button(this, "reloadbutton", s::reloadbutton_Click);
        filenaamlabel = label("filenaamlabel");
        line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        commlabel = label("commlabel");
        pixbutton = button(this, "pixbutton", s::pixbutton_Click);
        vecbutton = button(this, "vecbutton", s::vecbutton_Click);

        // What is created with this frame as parent is placed relative to it and disappears with
        // it.
        vectorframe = frame(this, "vectorframe");
        annuleerbutton = button(vectorframe, "annuleerbutton", s::annuleerbutton_Click);
        thickerbutton = button(vectorframe, "thickerbutton", s::thickerbutton_Click);
        invertbutton = button(vectorframe, "invertbutton", s::invertbutton_Click);
        straightframe = frame(vectorframe, "straightframe");
        smoothframe = frame(vectorframe, "smoothframe");
        for (int i = 0; i < 4; ++i) {
            // The index is captured by value, so each button keeps its own number after the loop
            // ends. The two groups sit in separate frames because Qt makes radio buttons exclusive
            // among those with the same parent.
            straight[i] = option(straightframe, "scanstraightOption" + QString::number(i),
                                 [i] { s::scanstraightOption_Click(i); });
            smooth[i] = option(smoothframe, "smoothOption" + QString::number(i), [i] { s::smoothOption_Click(i); });
        }
        vectorisebutton = button(vectorframe, "vectorisebutton", s::vectorisebutton_Click);

        pixplotframe = frame(this, "pixplotframe");
        annuleerbutton2 = button(pixplotframe, "annuleerbutton2", s::annuleerbutton2_Click);
        smallinelabel = label("smallinelabel", pixplotframe);
        smallScroll = scrollBar(pixplotframe, "smallScroll", s::smallScroll, s::smallScroll_Change);
        smallbox = textBox(pixplotframe, "smallbox");
        mmlabel1 = label("mmlabel1", pixplotframe);
        diklijnlabel = label("diklijnlabel", pixplotframe);
        thickScroll = scrollBar(pixplotframe, "thickScroll", s::thickScroll, s::thickScroll_Change);
        thickbox = textBox(pixplotframe, "thickbox");
        mmlabel2 = label("mmlabel2", pixplotframe);
        nrlineslabel = label("nrlineslabel", pixplotframe);
        mirrorhorcheck = check(pixplotframe, "mirrorhorcheck", s::mirrorhorcheck, s::mirrorhorcheck_Click);
        mirrorvertcheck = check(pixplotframe, "mirrorvertcheck", s::mirrorvertcheck, s::mirrorvertcheck_Click);
        diaposcheck = check(pixplotframe, "diaposcheck", s::diaposcheck, s::diaposcheck_Click);
        rotatecheck = check(pixplotframe, "rotatecheck", s::rotatecheck, s::rotatecheck_Click);
        contrastbutton = button(pixplotframe, "contrastbutton", s::contrastbutton_Click);
        intentlabel = label("intentlabel", pixplotframe);
        doepixbutton = button(pixplotframe, "doepixbutton", s::doepixbutton_Click);
        // Made without a parent argument, so it belongs to the window and not to pixplotframe: its
        // position counts from the window, and hiding that frame does not hide it.
        Label5 = label("Label5");

        Contrastframe = frame(this, "Contrastframe");
        cancelcontrastbutton = button(Contrastframe, "cancelcontrastbutton", s::cancelcontrastbutton_Click);
        blacklabel = label("blacklabel", Contrastframe);
        blacklabel->setWordWrap(true);
        zwartslabel = label("zwartslabel", Contrastframe);
        zwartbordershape = shape(Contrastframe, "zwartbordershape");
        zwartshape = shape(Contrastframe, "zwartshape");
        whitelabel = label("whitelabel", Contrastframe);
        whitelabel->setWordWrap(true);
        witstlabel = label("witstlabel", Contrastframe);
        witbordershape = shape(Contrastframe, "witbordershape");
        witshape = shape(Contrastframe, "witshape");
        autocontrastbutton = button(Contrastframe, "autocontrastbutton", s::autocontrastbutton_Click);

        // The window filters its own events too, which covers keys that arrive while no child has
        // the focus.
        installEventFilter(this);
        // The search goes down through the frames to nested controls. It has to follow the
        // creation of the widgets: one added later would not be watched, and its keys would miss
        // the form's handlers.
        for (QWidget* child : findChildren<QWidget*>())
            child->installEventFilter(this);
        platform::registerFormWindow(s::scanformId, this);
    }

    // Copies the whole state into the widgets, then shows or hides the window, then reports its
    // place. Controls are filled in before show(), so the dialog appears with its current
    // contents. With repaintNow a visible window is painted before the call returns; otherwise Qt
    // paints it when it next handles events.
    void copyState(bool repaintNow) {
        // Moving the window, changing a scroll bar and showing the dialog raise events and signals
        // at once. The flag makes moveEvent, changeEvent and the scroll bar slots ignore them;
        // without it a rounded pixel position would be written back over the twips in the state.
        copying_ = true;
        move(px(s::left), px(s::top));
        // The state holds the outer size, while Qt sizes the client area, so the border and title
        // bar are taken off first, in twips.
        const QSize size(std::max(1, px(s::width - nonClientWidth)), std::max(1, px(s::height - nonClientHeight)));
        // The size is fixed, so the user cannot resize the dialog. It is set again only when it
        // differs, as this runs after each handler.
        if (this->size() != size) setFixedSize(size);
        setCursor(cursorOf(s::formPointer, zoomPointer_));
        for (auto [w, c] : {std::pair<QLabel*, const ControlState*>{eigenschaplabel, &s::eigenschaplabel},
                            {filenaamlabel, &s::filenaamlabel},
                            {commlabel, &s::commlabel},
                            {intentlabel, &s::intentlabel},
                            {Label5, &s::Label5},
                            {smallinelabel, &s::smallinelabel},
                            {diklijnlabel, &s::diklijnlabel},
                            {mmlabel1, &s::mmlabel1},
                            {mmlabel2, &s::mmlabel2},
                            {nrlineslabel, &s::nrlineslabel},
                            {blacklabel, &s::blacklabel},
                            {whitelabel, &s::whitelabel},
                            {zwartslabel, &s::zwartslabel},
                            {witstlabel, &s::witstlabel}}) {
            place(w, *c);
            w->setText(platform::toQString(c->caption));
        }
        // The status line's background: light grey while the contrast is picked.
        const bool plainBackground = s::commlabel.backColour == 0xFFFFFF;
        // White counts as no background of its own: the fill is switched off and the window shows
        // through.
        commlabel->setAutoFillBackground(!plainBackground);
        if (!plainBackground) {
            QPalette pal = commlabel->palette();
            pal.setColor(QPalette::Window, colourOf(s::commlabel.backColour));
            commlabel->setPalette(pal);
        }
        for (auto [w, c] : {std::pair<QLineEdit*, const ControlState*>{smallbox, &s::smallbox}, {thickbox, &s::thickbox}}) {
            place(w, *c);
            const QString text = platform::toQString(c->caption);
            // Setting the text moves the cursor and drops a selection, so an unchanged text is
            // left alone.
            if (w->text() != text) w->setText(text);
        }
        for (auto [w, c] : {std::pair<QScrollBar*, const commands::ScrollBarControl*>{smallScroll, &s::smallScroll},
                            {thickScroll, &s::thickScroll}}) {
            place(w, *c);
            // The up arrow raises the value: the bar runs from -max at the top to -min.
            w->setRange(-c->max, -c->min);
            // The sign is turned in both directions. With min 0, max 10 and value 3 the bar runs
            // from -10 to 0 and stands at -3; one step up gives -4, which the slot stores as 4.
            if (w->value() != -c->value) w->setValue(-c->value);
        }
        for (auto [w, c] : {std::pair<QCheckBox*, const s::CheckControl*>{mirrorhorcheck, &s::mirrorhorcheck},
                            {mirrorvertcheck, &s::mirrorvertcheck},
                            {diaposcheck, &s::diaposcheck},
                            {rotatecheck, &s::rotatecheck}}) {
            place(w, *c);
            w->setText(platform::toQString(c->caption));
            // Only 1 counts as checked. setChecked does not emit clicked, so the check box's
            // handler does not run from here.
            if (w->isChecked() != (c->value == 1)) w->setChecked(c->value == 1);
        }
        for (auto [w, c] : {std::pair<QFrame*, const ControlState*>{zwartbordershape, &s::zwartbordershape},
                            {zwartshape, &s::zwartshape},
                            {witbordershape, &s::witbordershape},
                            {witshape, &s::witshape}}) {
            place(w, *c);
            // Border style 1 draws an outline only; other styles fill the area with the background
            // colour and draw no outline here.
            if (c->borderStyle == 1) {
                w->setFrameShape(QFrame::Box);
            } else {
                QPalette pal = w->palette();
                pal.setColor(QPalette::Window, colourOf(c->backColour));
                w->setPalette(pal);
                w->setAutoFillBackground(true);
            }
        }
        for (auto [w, c] : {std::pair<QPushButton*, const ControlState*>{reloadbutton, &s::reloadbutton},
                            {pixbutton, &s::pixbutton},
                            {vecbutton, &s::vecbutton},
                            {annuleerbutton, &s::annuleerbutton},
                            {thickerbutton, &s::thickerbutton},
                            {invertbutton, &s::invertbutton},
                            {vectorisebutton, &s::vectorisebutton},
                            {annuleerbutton2, &s::annuleerbutton2},
                            {contrastbutton, &s::contrastbutton},
                            {doepixbutton, &s::doepixbutton},
                            {cancelcontrastbutton, &s::cancelcontrastbutton},
                            {autocontrastbutton, &s::autocontrastbutton}}) {
            place(w, *c);
            w->setText(platform::toQString(c->caption));
        }
        for (auto [w, c] : {std::pair<QGroupBox*, const ControlState*>{vectorframe, &s::vectorframe},
                            {straightframe, &s::straightframe},
                            {smoothframe, &s::smoothframe},
                            {pixplotframe, &s::pixplotframe},
                            {Contrastframe, &s::Contrastframe}}) {
            place(w, *c);
            w->setTitle(platform::toQString(c->caption));
        }
        for (size_t i = 0; i < 4; ++i) {
            showOption(straight[i], s::scanstraightOption[i]);
            showOption(smooth[i], s::smoothOption[i]);
        }
        // The rule is horizontal: only its first y is used, and its height is a fixed two pixels
        // for the sunken look.
        line->setGeometry(px(s::Line1.x1), px(s::Line1.y1), std::max(1, px(s::Line1.x2 - s::Line1.x1)), 2);
        displaybox.show(s::displaybox);
        scanbox.show(s::scanbox);
        scanprogress.show(s::scanprogress);
        scanprogress2.show(s::scanprogress2);
        showPointer(displaybox.picture, s::displayboxPointer, displayboxPointer_);
        showPointer(scanbox.picture, s::scanboxPointer, scanboxPointer_);
        // Only a change of visibility acts, so a refresh of an open dialog does not raise it or
        // take the focus again.
        if (s::visible && !isVisible()) {
            show();
            raise();
            activateWindow();
        } else if (!s::visible && isVisible()) {
            hide();
        }
        copying_ = false;
        // moveEvent returned early during the copy, so the new place has to be reported here.
        reportPlace();
        if (repaintNow && isVisible()) repaint();
    }

  protected:
    // The form sees every key before the control that has the focus; the control gets it too.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter only watches: it passes each event to the base class, which does not consume
        // it, so the control still receives it.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Once, where the key arrives first: a key the control leaves goes on to its parents.
            if (watched == firstReceiver()) key(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::MouseButtonPress:
            // The watched object is the canvas inside the box, so a press on the border does not
            // count. The handler is given no coordinates.
            if (watched == displaybox.picture) after(s::displaybox_MouseDown);
            break;
        case QEvent::MouseButtonRelease:
            if (watched == displaybox.picture) after(s::displaybox_MouseUp);
            break;
        case QEvent::MouseMove:
            // The readout lets the window handle its events: a move meanwhile waits for the next.
            if (watched == displaybox.picture && !inMouseMove_) {
                // The flag covers the handler and the copy that follows it. A move over the
                // display box that arrives in between is dropped, which stops the handler from
                // running inside itself.
                inMouseMove_ = true;
                after(s::displaybox_MouseMove);
                inMouseMove_ = false;
            } else if (watched == scanbox.picture) {
                // The position is in pixels from the top left corner of the canvas, without the
                // box's border.
                const QPointF at = static_cast<QMouseEvent*>(event)->position();
                after([at] { s::scanbox_MouseMove(at.x(), at.y()); });
            }
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    // No close box: the dialog closes by its buttons; only the program's end unloads it.
    void closeEvent(QCloseEvent* event) override {
        // This also stops closing from the keyboard or the window system, which would hide the
        // window while the state still says it is visible.
        if (commands::activeFormId == exitingFormId)
            event->accept();
        else
            event->ignore();
    }

    void changeEvent(QEvent* event) override {
        // Qt sends this event both when the window gains and when it loses activation; only the
        // gain matters here. Activation caused by copyState's own show() is skipped if it arrives
        // during the copy.
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && !copying_) {
            // Coming back from another window runs the activation again; focus within the
            // dialog only marks it active.
            if (commands::activeFormId != s::scanformId)
                after(s::Form_Activate);
            else
                after(s::Form_GotFocus);
        }
        QWidget::changeEvent(event);
    }

    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        // Only a move from outside, such as the user dragging the title bar, goes on to change the
        // state.
        if (copying_ || !isVisible()) return;
        const float tpp = commands::twipsPerPixel;
        // pos() includes the window frame, just as move() does in copyState, so storing it and
        // copying it back puts the window in the same place. At 15 twips per pixel, x = 100 is
        // stored as 1500.
        s::left = static_cast<float>(pos().x() * tpp);
        s::top = static_cast<float>(pos().y() * tpp);
        reportPlace();
    }

  private:
    // Red is in the lowest byte, the reverse of the usual RRGGBB order: 0x0000FF gives pure red
    // and 0xFF0000 pure blue.
    static QColor colourOf(int32_t c) {
        return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    QLabel* label(const char* name, QWidget* parent = nullptr) {
        auto* l = new QLabel(parent != nullptr ? parent : this);
        l->setObjectName(name);
        // Captions are shown as they stand: text that looks like markup is not interpreted.
        l->setTextFormat(Qt::PlainText);
        return l;
    }
    QPushButton* button(QWidget* parent, const char* name, void (*handler)()) {
        auto* b = new QPushButton(parent);
        b->setObjectName(name);
        // The handler goes through after(), so its failure is caught and its changes are shown. A
        // handler connected directly would get neither.
        connect(b, &QPushButton::clicked, this, [this, handler] { after(handler); });
        return b;
    }
    // A locked text box: it shows a value, the user cannot type into it.
    QLineEdit* textBox(QWidget* parent, const char* name) {
        auto* t = new QLineEdit(parent);
        t->setObjectName(name);
        t->setReadOnly(true);
        return t;
    }
    // The state is captured by reference and must outlive the bar. Range and value are set before
    // the signal is connected, so building the bar does not run the handler.
    QScrollBar* scrollBar(QWidget* parent, const char* name, commands::ScrollBarControl& state, void (*handler)()) {
        auto* b = new QScrollBar(Qt::Vertical, parent);
        b->setObjectName(name);
        b->setRange(-state.max, -state.min);
        b->setValue(-state.value);
        connect(b, &QScrollBar::valueChanged, this, [this, &state, handler](int v) {
            // A value the state already has needs no handler, so only a real change made by the
            // user passes.
            if (copying_ || state.value == -v) return;
            state.value = -v;
            after(handler);
        });
        return b;
    }
    QCheckBox* check(QWidget* parent, const char* name, s::CheckControl& state, void (*handler)()) {
        auto* c = new QCheckBox(parent);
        c->setObjectName(name);
        // The clicked signal comes from the user and not from setChecked. The state takes the new
        // value first, because the handler gets no argument and can only read it there.
        connect(c, &QCheckBox::clicked, this, [this, &state, handler](bool on) {
            state.value = on ? 1 : 0;
            after(handler);
        });
        return c;
    }
    QFrame* shape(QWidget* parent, const char* name) {
        auto* f = new QFrame(parent);
        f->setObjectName(name);
        return f;
    }
    QGroupBox* frame(QWidget* parent, const char* name) {
        auto* f = new QGroupBox(parent);
        f->setObjectName(name);
        return f;
    }
    QRadioButton* option(QGroupBox* parent, const QString& name, std::function<void()> handler) {
        auto* o = new QRadioButton(parent);
        o->setObjectName(name);
        // Unlike the check box, nothing is written to the state here: the handler carries the
        // index, and the copy afterwards shows the choice it left.
        connect(o, &QRadioButton::clicked, this, [this, handler = std::move(handler)] { after(handler); });
        return o;
    }
    void showOption(QRadioButton* w, const s::OptionControl& c) {
        place(w, c);
        w->setText(platform::toQString(c.caption));
        // Checking one button makes Qt clear the others in the same frame.
        if (w->isChecked() != c.value) w->setChecked(c.value);
    }

    // A picture's pointer, set again only when it changed: the grey readout brings the window up
    // to date at every mouse move over the picture.
    void showPointer(QWidget* picture, s::Pointer pointer, std::optional<s::Pointer>& shown) {
        // An empty optional equals no pointer, so the first call sets the cursor whatever it is.
        if (shown == pointer) return;
        shown = pointer;
        picture->setCursor(cursorOf(pointer, zoomPointer_));
    }

    // The focused control of the dialog, or the dialog itself.
    const QObject* firstReceiver() const {
        const QWidget* focused = QApplication::focusWidget();
        // The focus may be in another window or nowhere, in which case the dialog itself is taken.
        // Matching a single receiver keeps a key from reaching the form's handler again when Qt
        // passes it from the control up to its frame and the window.
        if (focused != nullptr && isAncestorOf(focused)) return focused;
        return this;
    }

    void key(QKeyEvent* event) {
        // Holding a key makes Qt send release and press pairs. The false releases are dropped, so
        // the form sees repeated presses and one release at the end.
        if (event->isAutoRepeat() && event->type() == QEvent::KeyRelease) return;
        const auto code = static_cast<int16_t>(platform::translateKeyEvent(*event).key);
        if (event->type() == QEvent::KeyPress)
            after([code] { s::Form_KeyDown(code); });
        else
            after([code] { s::Form_KeyUp(code); });
    }

    // Where the display box's picture lies on the screen, as the polls relative to it count.
    void reportPlace() {
        // Goes through whole pixels, the same rounding that placed the box, so the place reported
        // agrees with the one on the screen.
        trace::displayboxLeft = static_cast<float>(px(s::displaybox.left));
        trace::displayboxTop = static_cast<float>(px(s::displaybox.top));
        const QPoint origin = displaybox.picture->mapToGlobal(QPoint(0, 0));
        const float tpp = commands::twipsPerPixel;
        // Takes off what the polls add again. With the picture at x = 300 on the screen, the box
        // at 20 and a frame of 6, the left edge is 274 pixels, or 4110 twips at 15 per pixel; a
        // poll that adds 6 and 20 to 274 comes back to 300.
        trace::scanformLeft = (static_cast<float>(origin.x()) - trace::displayboxLeft - pollFrameX) * tpp;
        trace::scanformTop = (static_cast<float>(origin.y()) - trace::displayboxTop - pollFrameY) * tpp;
    }

    // Runs one of the dialog's handlers, tells a failure it did not trap itself, and shows what
    // it changed.
    void after(const std::function<void()>& handler) {
        // Only these two kinds of failure are told here; another exception passes on to the
        // caller, and the copy below is then skipped.
        try {
            handler();
        } catch (const platform::RuntimeError& e) {
            platform::beep();
            platform::messageBox(e.description(), commands::programTitle);
        } catch (const std::bad_alloc&) {
            platform::beep();
            platform::messageBox(platform::errorDescription(platform::errOutOfMemory), commands::programTitle);
        }
        // Runs after a reported failure too, because the handler may have changed part of the
        // state before it stopped.
        copyState(false);
    }

    // These plain pointers do not own their widgets: Qt deletes the children with the window. The
    // constructor sets them before copyState can use them.
    QLabel *eigenschaplabel, *filenaamlabel, *commlabel, *intentlabel, *Label5;
    QLabel *smallinelabel, *diklijnlabel, *mmlabel1, *mmlabel2, *nrlineslabel, *blacklabel, *whitelabel, *zwartslabel,
        *witstlabel;
    QLineEdit *smallbox, *thickbox;
    QScrollBar *smallScroll, *thickScroll;
    QCheckBox *mirrorhorcheck, *mirrorvertcheck, *diaposcheck, *rotatecheck;
    QPushButton *contrastbutton, *doepixbutton, *cancelcontrastbutton, *autocontrastbutton;
    QGroupBox* Contrastframe;
    QFrame *zwartbordershape, *zwartshape, *witbordershape, *witshape;
    PictureBox displaybox, scanbox, scanprogress, scanprogress2;
    QFrame* line;
    QPushButton *reloadbutton, *pixbutton, *vecbutton, *annuleerbutton, *thickerbutton, *invertbutton,
        *vectorisebutton, *annuleerbutton2;
    QGroupBox *vectorframe, *straightframe, *smoothframe, *pixplotframe;
    std::array<QRadioButton*, 4> straight{}, smooth{};
    // True while copyState writes to the widgets; code that reacts to widget changes has to test
    // it before touching the state.
    bool copying_ = false;
    bool inMouseMove_ = false;
    // The pictures lie in the program folder, current since the main window's load.
    const QCursor zoomPointer_ = platform::pictureCursor(zoomPointerPicture, Qt::CrossCursor);
    // The pointer last set on each picture, empty until the first copy.
    std::optional<s::Pointer> displayboxPointer_, scanboxPointer_;
};

// Becomes null by itself if the window is destroyed, so the functions below never follow a
// dangling pointer and makeWindow can build a new one.
QPointer<ScanformWindow> window;

// Calling it again while the window exists changes nothing. The new window stays hidden until a
// copy finds the state visible.
void makeWindow() {
    if (!window) window = new ScanformWindow;
}

// Does nothing before the window is made, so the state may change freely until then.
void showState(bool repaint) {
    if (window) window->copyState(repaint);
}

} // namespace

// Only stores function addresses and builds no widget. It has to run before the dialog is first
// shown, or that showing finds no window to make.
void installScanformWindow() {
    s::windowHooks.makeWindow = makeWindow;
    s::windowHooks.showState = showState;
}

// The caller does not own the result and should check it for null on each use instead of keeping
// it.
QWidget* scanformWindow() {
    return window.data();
}

} // namespace trace
