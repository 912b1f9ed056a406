/*
 * Builds the plot dialog's window out of Qt widgets and keeps it in step with the control states
 * that live outside it. A user's action comes in through a signal or the event filter and goes to
 * after, which runs a dialog handler and then has copyState write the states back into the
 * widgets. A new value must be stored in its state before that write, which would replace it.
 * copying_ is set during the write, so that signals raised by the program start no handler.
 * loadPlotformWindow makes the window and hooks in showState, by which the dialog gets the same
 * refresh without a user's action.
 */
#include "plot/plotform.h"

#include "files/filedialogform.h"
#include "platform/formwindows.h"
#include "platform/textcodec.h"
#include "plot/panelplotform.h"
#include "plot/plotdialog.h"
#include "plot/plottersetup.h"
#include "plot/testplotform.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace plot {

namespace {

namespace c = plotcontrols;
using namespace files::filedialogform;

// Character codes, not Qt key numbers: Form_KeyPress and barKeyPress are given the character that
// was typed.
constexpr int16_t keyEsc = 27, keyPlus = 43, keyMinus = 45;
// The window is wider than the design's 4770 twips, so that a plotter's name shows whole beside
// the number list; the right-hand column of each frame moves out by the difference.
constexpr int wider = 52;
// The width comes to 372 + 52 = 424 pixels. The two large frames take 364 + 52 = 416 of it, which
// leaves 4 on either side.
constexpr int windowWidth = 372 + wider, windowHeight = 420;

// The dialog's state keeps the window's place in twips. The layout in PlotWindow is in pixels
// already and does not pass through here.
int px(float twips) {
    return commands::pixelsOfTwips(twips);
}

QScrollBar* bar(QWidget* parent, const char* name) {
    auto* b = new QScrollBar(Qt::Horizontal, parent);
    b->setObjectName(name);
    // Strong focus lets a bar be reached by Tab as well as by a click. Plus and minus act on the
    // bar that has the focus, and skipplotbox's handler waits until its bar loses it.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// A text box that takes no typing; a click switches its value.
QLineEdit* lockedBox(QWidget* parent, const char* name) {
    QLineEdit* e = lineEdit(parent, name);
    // Read-only and not disabled: the event filter passes over a disabled control, so a click on
    // it would switch nothing.
    e->setReadOnly(true);
    e->setCursor(Qt::ArrowCursor);
    return e;
}

// Held by the pointer window below, one at a time. The child widgets belong to their Qt parents
// and go when the window is deleted, so the raw pointers need no clean-up.
class PlotWindow : public QWidget {
  public:
    PlotWindow()
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
        setObjectName("plotform");
        setWindowTitle("Plotcontrol");
        setFixedSize(windowWidth, windowHeight);

        // Places are pixels within the parent: xpanelbox at 116, 2 lies inside Picture1, not at
        // that spot of the window. Controls on the right get wider added to their x, those that
        // span a frame get it added to their width.
        Label4 = at(label(this, "Label4"), 8, 8, 70, 20);
        plotnum = at(combo(this, "plotnum"), 80, 6, 50, 22);
        Label5 = at(label(this, "Label5"), 136, 8, 150 + wider, 20);
        Label5->setAutoFillBackground(true);
        Label5->setStyleSheet("background-color: #c0c0c0");
        abortbutton = at(button(this, "abortbutton"), 292 + wider, 6, 72, 24);

        mainframe = at(new QFrame(this), 4, 34, 364 + wider, 382);
        mainframe->setObjectName("mainframe");
        QWidget* m = mainframe;
        Label6 = at(label(m, "Label6"), 4, 4, 50, 20);
        outport = at(combo(m, "outport"), 56, 2, 300 + wider, 22); // a serial port's settings show whole
        bewaarbutton = at(button(m, "bewaarbutton"), 4, 30, 110, 24);
        label7 = at(label(m, "label7"), 120, 32, 240 + wider, 20);
        Picture1 = at(new QFrame(m), 4, 58, 356 + wider, 84);
        Picture1->setObjectName("Picture1");
        Picture1->setFrameShape(QFrame::Box);
        xpanellabel = at(label(Picture1, "xpanellabel"), 4, 4, 110, 20);
        xpanelbox = at(lineEdit(Picture1, "xpanelbox"), 116, 2, 70, 22);
        ypanellabel = at(label(Picture1, "ypanellabel"), 4, 30, 110, 20);
        ypanelbox = at(lineEdit(Picture1, "ypanelbox"), 116, 28, 70, 22);
        overlaplabel = at(label(Picture1, "overlaplabel"), 4, 56, 110, 20);
        overlapbox = at(lineEdit(Picture1, "overlapbox"), 116, 54, 70, 22);
        overlapLines = at(new QFrame(Picture1), 192, 54, 40, 22);
        overlapLines->setObjectName("Line1");
        overlapLines->setFrameShape(QFrame::HLine);
        leespanelmaten = at(button(Picture1, "leespanelmaten"), 240 + wider, 2, 110, 24);

        Label8 = at(label(m, "Label8"), 4, 150, 90, 20);
        Label26 = at(label(m, "Label26"), 96, 150, 80, 20);
        // velobar and velolabel share one place, as do mesdrukbar and mesdruklabel. The visible
        // flags in their states decide which shows; the label is made later and lies on top if
        // both do.
        velobar = at(bar(m, "velobar"), 180, 150, 176 + wider, 18);
        velolabel = at(label(m, "velolabel"), 180, 150, 176 + wider, 20);
        Label24 = at(label(m, "Label24"), 4, 176, 90, 20);
        Label25 = at(label(m, "Label25"), 96, 176, 80, 20);
        mesdrukbar = at(bar(m, "mesdrukbar"), 180, 176, 176 + wider, 18);
        mesdruklabel = at(label(m, "mesdruklabel"), 180, 176, 176 + wider, 20);
        for (QLabel* l : {Label26, Label25}) {
            l->setAutoFillBackground(true);
            l->setCursor(Qt::PointingHandCursor);
        }
        for (QLabel* l : {velolabel, mesdruklabel}) l->setCursor(Qt::PointingHandCursor);

        optionframe = at(new QFrame(m), 4, 202, 356 + wider, 30);
        optionframe->setObjectName("optionframe");
        advanced = at(button(optionframe, "advanced"), 0, 2, 90, 24);
        optionsheck = at(new QCheckBox(optionframe), 100, 4, 20, 20);
        optionsheck->setObjectName("optionsheck");
        // Disabled because it reports c::optionsChecked and takes no clicks.
        optionsheck->setEnabled(false);
        Label17 = at(label(optionframe, "Label17"), 122, 6, 60, 20);

        Label14 = at(label(m, "Label14"), 4, 240, 120, 20);
        plotkaderbox = at(lockedBox(m, "plotkaderbox"), 126, 238, 50, 22);
        Label9 = at(label(m, "Label9"), 186, 240, 110 + wider, 20);
        endpagebox = at(lockedBox(m, "endpagebox"), 300 + wider, 238, 56, 22);
        Label16 = at(label(m, "Label16"), 4, 266, 120, 20);
        endcutofbox = at(lockedBox(m, "endcutofbox"), 126, 264, 50, 22);
        Label15 = at(label(m, "Label15"), 186, 266, 110 + wider, 20);
        keerplotbox = at(lineEdit(m, "keerplotbox"), 300 + wider, 264, 56, 22);
        naareindbutton = at(button(m, "naareindbutton"), 4, 300, 120, 26);
        plottestbutton = at(button(m, "plottestbutton"), 130, 300, 70, 26);
        plotbutton = at(button(m, "plotbutton"), 206, 300, 150 + wider, 26);
        testlabel = at(label(m, "testlabel"), 4, 400, 356 + wider, 20);

        // Covers exactly the rectangle of mainframe, and its filled background hides the controls
        // beneath. copyState raises it and disables mainframe while it is in use.
        Detailsframe = at(new QGroupBox(this), 4, 34, 364 + wider, 382);
        Detailsframe->setObjectName("Detailsframe");
        Detailsframe->setAutoFillBackground(true);
        QWidget* d = Detailsframe;
        Label10 = at(label(d, "Label10"), 8, 20, 340 + wider, 20);
        skipplotbox = at(bar(d, "skipplotbox"), 8, 42, 340 + wider, 18);
        Label18 = at(label(d, "Label18"), 8, 62, 340 + wider, 18);
        Label18->setAlignment(Qt::AlignHCenter);
        Label20 = at(label(d, "Label20"), 8, 80, 160, 18);
        Label19 = at(label(d, "Label19"), 188 + wider, 80, 160, 18);
        Label19->setAlignment(Qt::AlignRight);
        Label21 = at(label(d, "Label21"), 8, 106, 340 + wider, 34);
        Label11 = at(label(d, "Label11"), 8, 142, 200, 20);
        penupbox = at(lockedBox(d, "penupbox"), 220, 140, 60, 22);
        Label23 = at(label(d, "Label23"), 8, 170, 340 + wider, 34);
        Label13 = at(label(d, "Label13"), 8, 206, 200, 20);
        multiplotbox = at(lineEdit(d, "multiplotbox"), 220, 204, 60, 22);
        Label22 = at(label(d, "Label22"), 8, 234, 340 + wider, 34);
        Label12 = at(label(d, "Label12"), 8, 270, 200, 20);
        mescorbox = at(lineEdit(d, "mescorbox"), 220, 268, 80, 22);
        defaultsbutton = at(button(d, "defaultsbutton"), 8, 330, 90, 26);
        stopadvanced = at(button(d, "stopadvanced"), 258 + wider, 330, 90, 26);
        for (QLabel* l : {Label21, Label22, Label23}) l->setWordWrap(true);

        connectControls();
        // Must come after the last widget is made: findChildren looks through all levels but finds
        // just the children that exist by now. One added later would miss the key and click
        // handling.
        for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
        platform::registerFormWindow(plotformId, this);
    }

    // Brings every control up to the dialog's state and shows or hides the window by it.
    void copyState() {
        // Set before the first widget is touched. setRange and setValue below raise valueChanged,
        // which would otherwise run a handler in the middle of the copy.
        copying_ = true;
        move(px(plotform.left), px(plotform.top));
        // A control without a row here keeps the visibility, enabling and text it was made with,
        // unless the lines after the loop deal with it. The pressure controls take their state
        // from plotformPressure, not from plotcontrols.
        const std::pair<QWidget*, const ControlState*> controls[] = {
            {Label4, &c::Label4},
            {Label5, &c::Label5},
            {abortbutton, &c::abortbutton},
            {Label6, &c::Label6},
            {bewaarbutton, &plot::bewaarbutton},
            {label7, &c::label7},
            {xpanellabel, &c::xpanellabel},
            {xpanelbox, &c::xpanelbox},
            {ypanellabel, &c::ypanellabel},
            {ypanelbox, &c::ypanelbox},
            {overlaplabel, &c::overlaplabel},
            {overlapbox, &c::overlapbox},
            {overlapLines, &c::overlapLines},
            {leespanelmaten, &c::leespanelmaten},
            {Label8, &c::Label8},
            {Label26, &c::Label26},
            {velobar, &c::velobar},
            {velolabel, &c::velolabel},
            {Label24, &plotformPressure.Label24},
            {Label25, &plotformPressure.Label25},
            {mesdrukbar, &plotformPressure.mesdrukbar},
            {mesdruklabel, &plotformPressure.mesdruklabel},
            {optionframe, &c::optionframe},
            {advanced, &c::advanced},
            {Label17, &c::Label17},
            {Label14, &c::Label14},
            {plotkaderbox, &c::plotkaderbox},
            {Label9, &c::Label9},
            {endpagebox, &c::endpagebox},
            {Label16, &c::Label16},
            {endcutofbox, &c::endcutofbox},
            {Label15, &c::Label15},
            {keerplotbox, &c::keerplotbox},
            {naareindbutton, &c::naareindbutton},
            {plottestbutton, &c::plottestbutton},
            {plotbutton, &c::plotbutton},
            {testlabel, &c::testlabel},
            {Detailsframe, &c::Detailsframe},
            {Label10, &c::Label10},
            {Label18, &c::Label18},
            {Label20, &c::Label20},
            {Label19, &c::Label19},
            {stopadvanced, &c::stopadvanced},
            {defaultsbutton, &c::defaultsbutton},
            {Label21, &c::Label21},
            {Label11, &c::Label11},
            {penupbox, &c::penupbox},
            {Label23, &c::Label23},
            {Label13, &c::Label13},
            {multiplotbox, &c::multiplotbox},
            {Label22, &c::Label22},
            {Label12, &c::Label12},
            {mescorbox, &c::mescorbox},
            {skipplotbox, &c::skipplotbox}};
        for (const auto& [w, state] : controls) {
            w->setVisible(state->visible);
            w->setEnabled(state->enabled);
            w->setToolTip(platform::toQString(state->toolTip));
            // One caption serves three kinds of widget: the text of a label, of a button, or the
            // content of a box. The bars take none of it, and Detailsframe gets its title after
            // the loop.
            const QString text = platform::toQString(state->caption);
            if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
            if (auto* b = qobject_cast<QPushButton*>(w)) b->setText(text);
            if (auto* e = qobject_cast<QLineEdit*>(w)) setText(e, state->caption);
        }
        Detailsframe->setTitle(platform::toQString(c::Detailsframe.caption));
        Detailsframe->raise();
        // Disabling the frame disables the controls in it too, so Tab cannot reach what
        // Detailsframe covers. plotnum and abortbutton are children of the window itself and are
        // not affected.
        mainframe->setEnabled(!c::Detailsframe.enabled);
        optionsheck->setChecked(c::optionsChecked);
        for (const auto& [b, state] :
             {std::pair{velobar, &c::velobar}, {mesdrukbar, &plotformPressure.mesdrukbar}, {skipplotbox, &c::skipplotbox}}) {
            // The range goes first, as setValue holds a value to the range in force: with an old
            // maximum of 10, a new value of 30 would end up as 10.
            b->setRange(state->min, state->max);
            b->setValue(state->value);
        }
        fillCombo(plotnum, plot::plotnum.entries, plot::plotnum.listIndex);
        fillCombo(outport, plot::outport.entries, plot::outport.listIndex);
        // Cleared before the window is shown, because changeEvent ignores an activation while
        // copying_ is set and activeFormId would then not follow.
        copying_ = false;
        if (plotform.visible && !isVisible()) {
            show();
            raise();
            activateWindow();
        } else if (!plotform.visible && isVisible()) {
            hide();
        }
        if (isVisible()) takeFocus();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // keyEvent's answer decides whether the control still gets the key: true keeps it away,
        // false lets it through.
        if (event->type() == QEvent::KeyPress) return keyEvent(watched, static_cast<QKeyEvent*>(event));
        // Labels and read-only boxes have no clicked signal, so a press is matched against the
        // list from clickHandlers. Returning true keeps a handled press from the control itself; a
        // press on a disabled one takes the usual way.
        if (event->type() == QEvent::MouseButtonPress && !copying_) {
            const auto clicks = clickHandlers();
            for (const auto& [w, handler] : clicks)
                if (watched == w && w->isEnabled()) {
                    after(handler);
                    return true;
                }
        }
        // skipplotbox stores its value at each move but has it handled here, once, when the user
        // leaves the bar. The event then goes on, so that the control itself also learns that it
        // lost the focus.
        if (event->type() == QEvent::FocusOut && !copying_ && isVisible()) {
            if (watched == skipplotbox) after(skipplotbox_LostFocus);
            if (watched == outport) after(refreshPlotDialog);
        }
        return QWidget::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Serves keys that go to the window itself; those typed in a child have passed through
        // eventFilter first.
        if (!keyEvent(this, event)) QWidget::keyPressEvent(event);
    }

    // The window has no close box of its own; closing it otherwise cancels.
    void closeEvent(QCloseEvent* event) override {
        // Ignoring the event keeps Qt from closing the window. It disappears through copyState,
        // once the handler has turned plotform.visible off.
        event->ignore();
        after(abortbutton_Click);
    }

    void changeEvent(QEvent* event) override {
        // Gaining the activation is recorded; losing it leaves activeFormId as it is.
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && !copying_)
            commands::activeFormId = plotformId;
        QWidget::changeEvent(event);
    }

  private:
    // Returns the widget in its own type, so that one line can make it, place it and store it.
    template <class W> W* at(W* w, int x, int y, int width, int height) {
        w->setGeometry(x, y, width, height);
        return w;
    }

    // The two pressure handlers take their state as an argument, hence the lambdas; the others fit
    // the list as they are.
    std::vector<std::pair<QWidget*, std::function<void()>>> clickHandlers() {
        return {{plotkaderbox, plotkaderbox_Click},
                {endpagebox, endpagebox_Click},
                {endcutofbox, endcutofbox_Click},
                {penupbox, penupbox_Click},
                {Label26, Label26_Click},
                {velolabel, velolabel_Click},
                {Label25, [] { Label25_Click(plotformPressure); }},
                {mesdruklabel, [] { mesdruklabel_Click(plotformPressure); }}};
    }

    void connectControls() {
        // activated comes from a user's choice and not from the filling in copyState, so it needs
        // no copying_ test. It also comes when the entry already shown is chosen again.
        connect(plotnum, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
            after([index] { selectListEntry(plot::plotnum, static_cast<int16_t>(index)); });
        });
        connect(outport, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
            after([index] { selectListEntry(plot::outport, static_cast<int16_t>(index)); });
        });
        const std::pair<QLineEdit*, std::pair<ControlState*, void (*)()>> boxes[] = {
            {xpanelbox, {&c::xpanelbox, xpanelbox_Validate}},
            {ypanelbox, {&c::ypanelbox, ypanelbox_Validate}},
            {overlapbox, {&c::overlapbox, overlapbox_Validate}},
            {keerplotbox, {&c::keerplotbox, keerplotbox_Validate}},
            {multiplotbox, {&c::multiplotbox, multiplotbox_Validate}},
            {mescorbox, {&c::mescorbox, mescorbox_Validate}}};
        for (const auto& [edit, target] : boxes) {
            // editingFinished comes on Enter and on loss of the focus. For 12 typed in xpanelbox,
            // the caption becomes "12", then xpanelbox_Validate runs on it, and copyState brings
            // the box up to whatever caption that leaves.
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, target] {
                if (copying_ || !isVisible()) return;
                // Text and target are copied into the handler, which then depends neither on the
                // box nor on the loop's variables.
                const std::string text = platform::fromQString(edit->text());
                after([target, text] {
                    target.first->caption = text;
                    target.second();
                });
            });
        }
        // The value is stored before velobar_Change runs. The refresh that follows sets the bar
        // from the state again, and copying_ stops that from coming back here, so a value
        // corrected by the handler starts no loop.
        connect(velobar, &QScrollBar::valueChanged, this, [this](int value) {
            if (copying_) return;
            after([value] {
                c::velobar.value = static_cast<int16_t>(value);
                velobar_Change();
            });
        });
        connect(mesdrukbar, &QScrollBar::valueChanged, this, [this](int value) {
            if (copying_) return;
            after([value] {
                plotformPressure.mesdrukbar.value = static_cast<int16_t>(value);
                mesdrukbar_Change(plotformPressure);
            });
        });
        connect(skipplotbox, &QScrollBar::valueChanged, this, [this](int value) {
            // Stored without a handler or a refresh, so dragging this bar costs one assignment a
            // step.
            if (!copying_) c::skipplotbox.value = static_cast<int16_t>(value);
        });
        const std::pair<QPushButton*, void (*)()> buttons[] = {
            {abortbutton, abortbutton_Click},       {bewaarbutton, bewaarbutton_Clicked},
            {leespanelmaten, leespanelmaten_Click}, {advanced, advanced_Click},
            {naareindbutton, naareindbutton_Click}, {plottestbutton, plottestbutton_Click},
            {plotbutton, plotbutton_Click},         {stopadvanced, stopadvanced_Click},
            {defaultsbutton, defaultsbutton_Click}};
        for (const auto& [b, handler] : buttons)
            connect(b, &QPushButton::clicked, this, [this, handler] { after(handler); });
    }

    // Runs one of the dialog's handlers and shows what it changed.
    void after(const std::function<void()>& handler) {
        runPlotformHandler(handler);
        // Either flag is enough: a window on the screen may have to be hidden, and a hidden one
        // may have to be shown.
        if (isVisible() || plotform.visible) copyState();
    }

    // The focus the dialog asked for; moving it applies a box's value as it loses the focus.
    void takeFocus() {
        // The request is cleared before the focus moves. setFocus can make a box report
        // editingFinished, which leads through after and copyState back to this method; the inner
        // call then finds an empty request and ends. A request for a disabled button is dropped.
        const std::string wanted = std::exchange(c::focus, std::string());
        if (wanted == "plotbutton" && plotbutton->isEnabled()) plotbutton->setFocus();
        if (wanted == "stopadvanced" && stopadvanced->isEnabled()) stopadvanced->setFocus();
    }

    // The form sees every key first: F1 and Esc are its own, plus and minus move a bar.
    bool keyEvent(QObject* watched, QKeyEvent* event) {
        if (event->key() == Qt::Key_F1) {
            plotbutton->setFocus(); // the box being edited applies its value first
            after([] { Form_KeyDown(keyF1); });
            return true;
        }
        if (event->key() == Qt::Key_Escape) {
            // While Detailsframe is enabled, mainframe is disabled and plotbutton with it, so the
            // focus stays where it is.
            if (!c::Detailsframe.enabled) plotbutton->setFocus();
            after([] { Form_KeyPress(keyEsc); });
            return true;
        }
        // The typed text is compared and not the key, so a plus counts alike from the number pad
        // and from the main keys.
        const int16_t ascii = event->text() == "+" ? keyPlus : event->text() == "-" ? keyMinus : int16_t{0};
        if (ascii != 0) {
            // In a control other than these two bars there is no target: false is returned, and a
            // text box receives the sign as typing.
            BarControl* target = watched == velobar      ? &c::velobar
                                 : watched == mesdrukbar ? &plotformPressure.mesdrukbar
                                                         : nullptr;
            if (target) {
                after([target, ascii] { barKeyPress(*target, ascii); });
                return true;
            }
        }
        return false;
    }

    QLabel *Label4, *Label5, *Label6, *label7, *xpanellabel, *ypanellabel, *overlaplabel, *Label8, *Label26, *velolabel,
        *Label24, *Label25, *mesdruklabel, *Label17, *Label14, *Label9, *Label16, *Label15, *testlabel, *Label10,
        *Label18, *Label20, *Label19, *Label21, *Label11, *Label23, *Label13, *Label22, *Label12;
    QComboBox *plotnum, *outport;
    QPushButton *abortbutton, *bewaarbutton, *leespanelmaten, *advanced, *naareindbutton, *plottestbutton, *plotbutton,
        *stopadvanced, *defaultsbutton;
    QLineEdit *xpanelbox, *ypanelbox, *overlapbox, *plotkaderbox, *endpagebox, *endcutofbox, *keerplotbox, *penupbox,
        *multiplotbox, *mescorbox;
    QScrollBar *velobar, *mesdrukbar, *skipplotbox;
    QCheckBox* optionsheck;
    QFrame *mainframe, *Picture1, *overlapLines, *optionframe;
    QGroupBox* Detailsframe;
    bool copying_ = false;
};

// Turns null by itself when the window is destroyed, which the tests for null below rely on.
QPointer<PlotWindow> window;

void showState() {
    // The dialog may change its state while no window exists; there is nothing to refresh then.
    if (window) window->copyState();
}

} // namespace

void loadPlotformWindow() {
    // A further call makes no second window, but it does copy the state again.
    if (!window) window = new PlotWindow;
    plotformHooks.showState = showState;
    window->copyState();
    loadPanelplotformWindow();
    loadTestplotformWindow();
}

void resetPlotformWindow() {
    resetPanelplotformWindow();
    resetTestplotformWindow();
    // Also empties the QPointer, so that a later load makes a new window. Without a window the
    // delete does nothing.
    delete window.data();
    plotformHooks.showState = nullptr;
}

QWidget* plotformWindow() {
    return window.data();
}

} // namespace plot
