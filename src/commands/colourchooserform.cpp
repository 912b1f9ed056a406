/*
 * Shows the colour chooser's state, which lives in kleurform, as a Qt window and hands the user's
 * input back to it. Most input goes through after(), which runs a kleurform handler and then
 * copies the whole state into the widgets, so the widgets follow the state and not the other way
 * round. During such a copy copying_ is set, which keeps the signals and focus changes it causes
 * from running handlers again. Changes made outside the window reach it through the showState
 * hook.
 */
#include "commands/colourchooserform.h"

#include "shared/mainwindowstate.h"
#include "platform/formwindows.h"
#include "platform/keytranslation.h"
#include "platform/textcodec.h"
#include "commands/kleurform.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

namespace startup {

namespace {

namespace k = kleurform;
using commands::ControlState;

constexpr int sliderLargeStep = 16;

int px(double twips) {
    return commands::pixelsOfTwips(twips);
}

// Red sits in the lowest byte and blue in the third, the reverse of Qt's own 0xRRGGBB order:
// 0xFF8000 gives red 0, green 128, blue 255. Higher bits are dropped.
QColor colourOf(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A control's place in twips on the form.
struct Place {
    double left, top, width, height;
};
void place(QWidget* w, const Place& p) {
    w->setGeometry(px(p.left), px(p.top), px(p.width), px(p.height));
}

void showColours(QWidget* w, const ControlState& c) {
    QPalette colours = w->palette();
    colours.setColor(QPalette::Window, colourOf(c.backColour));
    colours.setColor(QPalette::WindowText, colourOf(c.foreColour));
    w->setPalette(colours);
    // Without this a label leaves its background unpainted and the Window colour would not show.
    w->setAutoFillBackground(true);
}

// The crossed picture that shows through where a colour box is hidden.
class CrossedBox : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Qt::black);
        // An outline drawn with a thin pen reaches one pixel beyond the rectangle's width and
        // height, so the full rectangle would lose its right and bottom edges.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawLine(rect().topLeft(), rect().bottomRight());
        p.drawLine(rect().bottomLeft(), rect().topRight());
    }
};

// The pipette: a slanted tube with a bulb.
class Pipette : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width(), h = height();
        // The tube is an eighth of the width but at least 2 pixels thick: a width of 40 gives 5, a
        // width of 12 gives 2 instead of 1.5.
        p.setPen(QPen(Qt::black, std::max(2.0, w / 8)));
        p.drawLine(QPointF(w * 0.2, h * 0.85), QPointF(w * 0.7, h * 0.3));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(w * 0.75, h * 0.22), w * 0.15, w * 0.15);
    }
};

// A top-level window without a parent; its controls are its children, so Qt deletes them with it.
// The constructor only builds and connects them, and copyState fills in captions, values and
// colours.
class KleurformWindow : public QWidget {
  public:
    KleurformWindow()
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        setObjectName("kleurform");
        setWindowTitle("Color");
        // The designed size counts the border and title bar that the window system adds.
        setFixedSize(px(3255 - 90), px(3150 - 375));
        Combo1 = new QComboBox(this);
        Combo1->setObjectName("Combo1");
        place(Combo1, {120, 120, 1000, 315});
        whatislabel = new QLabel(this);
        place(whatislabel, {1200, 120, 1900, 315});
        const char* names[3][3] = {{"Redlabel", "Redscroll", "redtext"},
                                   {"greenlabel", "greenscroll", "greentext"},
                                   {"bluelabel", "bluescroll", "bluetext"}};
        for (int i = 0; i < 3; ++i) {
            const double top = 600 + i * 400;
            labels[i] = new QLabel(this);
            labels[i]->setObjectName(names[i][0]);
            labels[i]->setAlignment(Qt::AlignCenter);
            place(labels[i], {120, top, 900, 285});
            scrolls[i] = new QScrollBar(Qt::Horizontal, this);
            scrolls[i]->setObjectName(names[i][1]);
            scrolls[i]->setRange(0, 255);
            scrolls[i]->setPageStep(sliderLargeStep);
            place(scrolls[i], {1080, top, 1300, 285});
            texts[i] = new QLineEdit(this);
            texts[i]->setObjectName(names[i][2]);
            place(texts[i], {2460, top, 615, 285});
            // valueChanged also fires when copyState moves the slider, hence the check. The
            // activated and textEdited signals used for the other controls come from the user only
            // and need none.
            connect(scrolls[i], &QScrollBar::valueChanged, this, [this, i](int v) {
                if (!copying_) after([&] { k::setSliderValue(i, v); });
            });
            // Stored without after(), so typing does not refresh the widgets at each key; the text
            // is acted on when the field loses the focus.
            connect(texts[i], &QLineEdit::textEdited, this, [i](const QString& t) {
                k::texts[static_cast<size_t>(i)].caption = platform::fromQString(t);
            });
        }
        // Made before the colour boxes that share their places (left 120 and 780), because later
        // siblings lie on top. Made afterwards, they would cover the colours.
        for (int b = 0; b < 2; ++b) {
            crossed[b] = new CrossedBox(this);
            place(crossed[b], {120.0 + b * 660, 1800, 600, 360});
        }
        currentcolorbox = new QLabel(this);
        place(currentcolorbox, {120, 1800, 600, 360});
        newcolorbox = new QLabel(this);
        newcolorbox->setObjectName("newcolorbox");
        place(newcolorbox, {780, 1800, 600, 360});
        pipetbox = new Pipette(this);
        place(pipetbox, {1560, 1800, 450, 360});
        okbutton = new QPushButton(this);
        okbutton->setObjectName("okbutton");
        place(okbutton, {120, 2280, 900, 375});
        annuleerbutton = new QPushButton(this);
        annuleerbutton->setObjectName("annuleerbutton");
        place(annuleerbutton, {1140, 2280, 900, 375});
        geenkleurbutton = new QPushButton(this);
        geenkleurbutton->setObjectName("geenkleurbutton");
        place(geenkleurbutton, {2100, 2280, 1035, 375}); // a little wider than designed, for its text

        connect(Combo1, QOverload<int>::of(&QComboBox::activated), this,
                [this](int i) { after([&] { k::setModel(static_cast<int16_t>(i)); }); });
        connect(okbutton, &QPushButton::clicked, this, [this] { after(k::okbutton_Click); });
        connect(annuleerbutton, &QPushButton::clicked, this, [this] { after(k::annuleerbutton_Click); });
        connect(geenkleurbutton, &QPushButton::clicked, this, [this] { after(k::geenkleurbutton_Click); });
        // Key presses go to the child with the focus, so each child is filtered to let Esc work
        // from there. This has to follow the creation of the controls, as children made later
        // would not be found.
        for (QWidget* child : findChildren<QWidget*>())
            child->installEventFilter(this);
        platform::registerFormWindow(k::kleurformId, this);
    }

    // Copies one way, from the state to the widgets, and may be repeated at any time.
    void copyState() {
        copying_ = true;
        move(px(k::left), px(k::top));
        // Refilled only when the lengths differ, which spares a rebuild after each handler. The
        // current index is set afterwards because clearing the list loses it.
        if (Combo1->count() != static_cast<int>(k::Combo1.items.size())) {
            Combo1->clear();
            for (const std::string& item : k::Combo1.items)
                Combo1->addItem(platform::toQString(item));
        }
        Combo1->setCurrentIndex(k::Combo1.listIndex);
        whatislabel->setText(platform::toQString(k::whatislabel.caption));
        for (size_t i = 0; i < 3; ++i) {
            labels[i]->setText(platform::toQString(k::labels[i].caption));
            showColours(labels[i], k::labels[i]);
            scrolls[i]->setValue(k::scrolls[i].value);
            // Setting the text moves the cursor to the end, so a field that already matches is
            // left alone.
            if (platform::fromQString(texts[i]->text()) != k::texts[i].caption)
                texts[i]->setText(platform::toQString(k::texts[i].caption));
        }
        // Hiding a colour box uncovers the crossed picture beneath it.
        for (auto [box, state] : {std::pair{currentcolorbox, &k::currentcolorbox}, {newcolorbox, &k::newcolorbox}}) {
            box->setVisible(state->visible);
            showColours(box, *state);
        }
        pipetbox->setVisible(k::pipetbox.visible);
        okbutton->setText(platform::toQString(k::okbutton.caption));
        annuleerbutton->setText(platform::toQString(k::annuleerbutton.caption));
        geenkleurbutton->setText(platform::toQString(k::geenkleurbutton.caption));
        // Acts only when the visibility changes, so refreshing an open window does not activate it
        // again.
        if (k::visible && !isVisible()) {
            show();
            activateWindow();
        } else if (!k::visible && isVisible()) {
            hide();
        }
        copying_ = false;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int16_t code = platform::translateKeyEvent(*static_cast<QKeyEvent*>(event)).key;
            if (code == 27) {
                after([] { k::Form_KeyDown(27); });
                // Stops the key here; passed on, it could reach keyPressEvent through the parent
                // and be handled twice.
                return true;
            }
        }
        // Hiding the window inside a copy can take the focus from a field, which must not count as
        // the user leaving it.
        if (event->type() == QEvent::FocusOut && !copying_)
            for (int i = 0; i < 3; ++i)
                if (watched == texts[i]) after([&] { k::text_LostFocus(i); });
        return QWidget::eventFilter(watched, event);
    }

    // Handles Esc when the form itself has the focus, since the filter sits on its children only.
    void keyPressEvent(QKeyEvent* event) override {
        if (platform::translateKeyEvent(*event).key == 27)
            after([] { k::Form_KeyDown(27); });
        else
            QWidget::keyPressEvent(event);
    }

    // Form_QueryUnload decides whether the close goes through. An accepted close hides the window
    // without deleting it, as WA_DeleteOnClose is not set.
    void closeEvent(QCloseEvent* event) override {
        bool unload = false;
        after([&] { unload = k::Form_QueryUnload(); });
        if (unload)
            event->accept();
        else
            event->ignore();
    }

    // The event comes on losing activation as well as on gaining it, so isActiveWindow picks out
    // the gain. The copying_ check leaves out an activation arriving while copyState shows the
    // window.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && !copying_)
            after(k::Form_GotFocus);
        QWidget::changeEvent(event);
    }

  private:
    // The handler must finish before the copy, so that the widgets show what it changed, including
    // a change of visibility.
    template <class Handler> void after(Handler&& handler) {
        handler();
        copyState();
    }

    QComboBox* Combo1;
    QLabel* whatislabel;
    QLabel* labels[3];
    QScrollBar* scrolls[3];
    QLineEdit* texts[3];
    CrossedBox* crossed[2];
    QLabel *currentcolorbox, *newcolorbox;
    Pipette* pipetbox;
    QPushButton *okbutton, *annuleerbutton, *geenkleurbutton;
    bool copying_ = false;
};

// Becomes null by itself if the window is deleted; showState then does nothing and the next load
// builds a new one.
QPointer<KleurformWindow> window;

void showState() {
    if (window) window->copyState();
}

} // namespace

// The state is loaded first because copyState reads it. A repeated call keeps the loaded state and
// the existing window and only refreshes it.
void loadColourChooserWindow() {
    if (!k::loaded) k::Form_Load();
    if (!window) window = new KleurformWindow;
    k::windowHooks.showState = showState;
    window->copyState();
}

QWidget* colourChooserWindow() {
    return window.data();
}

} // namespace startup
