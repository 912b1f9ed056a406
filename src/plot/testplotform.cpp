/*
 * Puts the shared state of the test-plot dialog on screen and turns clicks and keys into calls of
 * its handlers. The state itself lives outside the window: an event runs its handler through
 * after, which then copies the changed state back to the controls and refreshes the plot dialog.
 * loadTestplotformWindow makes the window and sets the two hooks by which other code reaches it;
 * resetTestplotformWindow undoes both.
 */
#include "plot/testplotform.h"

#include "shared/mainwindowstate.h"
#include "files/filedialogform.h"
#include "platform/formwindows.h"
#include "platform/textcodec.h"
#include "plot/plotdialog.h"
#include "plot/testplot.h"
#include "shared/languagetexts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <functional>

namespace plot {

namespace {

using namespace files::filedialogform;

constexpr int16_t keyEsc = 27, keyPlus = 43, keyMinus = 45;

int px(float twips) {
    return commands::pixelsOfTwips(twips);
}

// Has no parent widget, so resetTestplotformWindow must delete it; the controls are its children
// and go with it.
class TestWindow : public QWidget {
  public:
    TestWindow()
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                               Qt::MSWindowsFixedSizeDialogHint) {
        setObjectName("testplotform");
        setWindowTitle("TestPlot");
        // Wider and a little taller than the design's 3690 x 1425 twips: the placing hint takes two
        // lines and "value on plotter" one in the window font.
        setFixedSize(px(3690) + 80, px(1425) + 8);
        // Read after setFixedSize, because the bar, the hint and the buttons are laid out from the
        // final size.
        const int w = width(), h = height();
        Label24 = label(this, "Label24");
        Label24->setGeometry(6, 6, 90, 20);
        Label25 = label(this, "Label25");
        Label25->setGeometry(98, 6, 60, 20);
        Label25->setAutoFillBackground(true);
        Label25->setCursor(Qt::PointingHandCursor);
        mesdrukbar = new QScrollBar(Qt::Horizontal, this);
        mesdrukbar->setObjectName("mesdrukbar");
        // Plus and minus count only when the bar itself receives the key, so it must be able to
        // take the focus.
        mesdrukbar->setFocusPolicy(Qt::StrongFocus);
        mesdrukbar->setGeometry(162, 6, w - 168, 18);
        mesdruklabel = label(this, "mesdruklabel");
        // Same place as the bar; the visible flags of the pressure row decide which of them shows.
        mesdruklabel->setGeometry(162, 6, w - 168, 20);
        mesdruklabel->setCursor(Qt::PointingHandCursor);
        Label1 = label(this, "Label1");
        Label1->setGeometry(6, 30, w - 12, 34);
        Label1->setWordWrap(true);
        doetestplotje = button(this, "doetestplotje");
        doetestplotje->setGeometry(6, h - 30, 110, 26);
        annuleerbutton = button(this, "annuleerbutton");
        annuleerbutton->setGeometry(w - 96, h - 30, 90, 26);

        connect(mesdrukbar, &QScrollBar::valueChanged, this, [this](int value) {
            // setRange and setValue in copyState fire this signal too; without the test a refresh
            // would run the change handler as if the user had moved the bar.
            if (copying_) return;
            after([value] {
                testplotformPressure.mesdrukbar.value = static_cast<int16_t>(value);
                mesdrukbar_Change(testplotformPressure);
            });
        });
        connect(doetestplotje, &QPushButton::clicked, this, [this] { after(doetestplotje_Click); });
        connect(annuleerbutton, &QPushButton::clicked, this, [this] { after(testplot_annuleerbutton_Click); });
        // Must follow the making of the controls, as findChildren sees just those that exist by
        // now.
        for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
        platform::registerFormWindow(testplotformId, this);
    }

    void copyState() {
        copying_ = true;
        move(px(testplotform.left), px(testplotform.top));
        const PressureRow& row = testplotformPressure;
        const std::pair<QWidget*, const ControlState*> controls[] = {{Label24, &row.Label24},
                                                                     {Label25, &row.Label25},
                                                                     {mesdrukbar, &row.mesdrukbar},
                                                                     {mesdruklabel, &row.mesdruklabel}};
        for (const auto& [w, state] : controls) {
            w->setVisible(state->visible);
            w->setEnabled(state->enabled);
            if (auto* l = qobject_cast<QLabel*>(w)) l->setText(platform::toQString(state->caption));
        }
        // The range goes first because setValue clamps to the range in force: with an old maximum
        // of 10, a new value of 15 would end up as 10.
        mesdrukbar->setRange(row.mesdrukbar.min, row.mesdrukbar.max);
        mesdrukbar->setValue(row.mesdrukbar.value);
        Label1->setText(platform::toQString(startup::languageText(834)));
        doetestplotje->setText(platform::toQString(startup::languageText(835)));
        annuleerbutton->setText(platform::toQString(startup::languageText(822)));
        copying_ = false;
        // Shows or hides only on a difference, so that a refresh of an open dialog doesn't raise
        // it and take the focus again.
        if (testplotform.visible && !isVisible()) {
            show();
            raise();
            activateWindow();
        } else if (!testplotform.visible && isVisible()) {
            hide();
        }
    }

    void takeFocus() {
        if (!isVisible()) return;
        raise();
        activateWindow();
    }

  protected:
    // Runs before the control's own handling; true swallows the event. The labels have no click
    // signal, so their mouse presses are caught here, and a disabled mesdruklabel has to be tested
    // for because the filter still sees its presses.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && keyEvent(watched, static_cast<QKeyEvent*>(event))) return true;
        if (event->type() == QEvent::MouseButtonPress && !copying_) {
            if (watched == Label25) {
                after([] { Label25_Click(testplotformPressure); });
                return true;
            }
            if (watched == mesdruklabel && mesdruklabel->isEnabled()) {
                after([] { mesdruklabel_Click(testplotformPressure); });
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    // Here watched is the window and not the bar, so Esc works but plus and minus pass on.
    void keyPressEvent(QKeyEvent* event) override {
        if (!keyEvent(this, event)) QWidget::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        // Qt must not close the window by itself: the unload handler changes the state, and
        // copyState hides the window if that state says so.
        event->ignore();
        after(testplot_Form_Unload);
    }

    void changeEvent(QEvent* event) override {
        // The event comes on losing activation as well; only gaining it makes this the active
        // form.
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && !copying_)
            commands::activeFormId = testplotformId;
        QWidget::changeEvent(event);
    }

  private:
    bool keyEvent(QObject* watched, QKeyEvent* event) {
        if (event->key() == Qt::Key_Escape) {
            after([] { testplot_Form_KeyPress(keyEsc); });
            return true;
        }
        // Compares the typed text and not the key code, so plus and minus from the number pad
        // count too.
        const int16_t ascii = event->text() == "+" ? keyPlus : event->text() == "-" ? keyMinus : int16_t{0};
        if (ascii != 0 && watched == mesdrukbar) {
            after([ascii] { barKeyPress(testplotformPressure.mesdrukbar, ascii); });
            return true;
        }
        return false;
    }

    // The way for user input to reach a handler. The order matters: both refreshes read what the
    // handler has just changed. The window must outlive the handler, since copyState runs on it
    // next.
    void after(const std::function<void()>& handler) {
        runPlotformHandler(handler);
        copyState();
        showPlotformState();
    }

    QLabel *Label24, *Label25, *mesdruklabel, *Label1;
    QScrollBar* mesdrukbar;
    QPushButton *doetestplotje, *annuleerbutton;
    bool copying_ = false;
};

// Turns null when the window is deleted, which the tests below rely on.
QPointer<TestWindow> window;

void showState() {
    if (window) window->copyState();
}

void takeFocus() {
    if (window) window->takeFocus();
}

} // namespace

// May be called again: an existing window is kept, the hooks are set anew and the state is copied.
// The window stays hidden until the state says visible.
void loadTestplotformWindow() {
    if (!window) window = new TestWindow;
    testplotShowState = showState;
    testplotTakeFocus = takeFocus;
    window->copyState();
}

// Clears the hooks along with the window; without a window the delete does nothing.
void resetTestplotformWindow() {
    delete window.data();
    testplotShowState = nullptr;
    testplotTakeFocus = nullptr;
}

// Null before the first load and after a reset.
QWidget* testplotformWindow() {
    return window.data();
}

} // namespace plot
