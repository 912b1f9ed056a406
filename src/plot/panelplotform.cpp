/*
 * Puts the panel choice dialog on screen and turns its clicks and keys into calls to the handlers
 * in panelplot.h. Choosing a row or ticking the box only writes to the state, while buttons, Enter
 * and Esc run a handler through after(), which then copies the state back. The window appears and
 * disappears only by copyState() comparing panelplotform.visible with the widget. Loading sets the
 * hook that lets the dialog's own code ask for a refresh, and resetting clears it.
 */
#include "plot/panelplotform.h"

#include "shared/mainwindowstate.h"
#include "files/filedialogform.h"
#include "platform/formwindows.h"
#include "platform/textcodec.h"
#include "plot/panelplot.h"
#include "plot/plotdialog.h"
#include "plot/plotform.h"
#include "shared/languagetexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace plot {

namespace {

namespace c = panelcontrols;
using namespace files::filedialogform;

constexpr int16_t keyEsc = 27;

int px(float twips) {
    return commands::pixelsOfTwips(twips);
}

class PanelWindow : public QWidget {
  public:
    PanelWindow()
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
        setObjectName("panelplotform");
        setWindowTitle("Panelplot");
        // Wider than the design's 3825 twips, so the border lines' check box shows its whole text
        // in the window font.
        setFixedSize(px(3825) + 110, px(1500));
        // Read after setFixedSize(), since the positions below are worked out from the final size.
        const int w = width(), h = height();
        Label1 = label(this, "Label1");
        Label1->setGeometry(8, 6, w - 16, 20);
        List1 = new QListWidget(this);
        List1->setObjectName("List1");
        List1->setGeometry(8, 28, 60, h - 36);
        Check1 = new QCheckBox(this);
        Check1->setObjectName("Check1");
        // The column beside the list starts at 76: 8 for the margin, 60 for the list and 8 for the
        // gap. The width leaves 8 free on the right, as 76 + 8 = 84.
        Check1->setGeometry(76, 28, w - 84, 22);
        plotbutton = button(this, "plotbutton");
        plotbutton->setGeometry(76, h - 32, 90, 26);
        annuleerbutton = button(this, "annuleerbutton");
        annuleerbutton->setGeometry(172, h - 32, 90, 26);

        // Refilling the list in copyState() also moves the current row. Without the test that
        // could overwrite the stored listIndex before copyState() reads it to select the row.
        connect(List1, &QListWidget::currentRowChanged, this, [](int row) {
            if (!copying_) c::List1.listIndex = static_cast<int16_t>(row);
        });
        // toggled also answers setChecked(), so this needs the copying_ test too.
        connect(Check1, &QCheckBox::toggled, this, [](bool on) {
            if (!copying_) c::Check1 = on;
        });
        connect(plotbutton, &QPushButton::clicked, this, [this] { after(panelplot_plotbutton_Click); });
        connect(annuleerbutton, &QPushButton::clicked, this, [this] { after(panelplot_annuleerbutton_Click); });
        // Runs after all controls are made, so that each of them lets the window see Enter and Esc
        // first.
        for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
        platform::registerFormWindow(panelplotformId, this);
    }

    void copyState() {
        copying_ = true;
        move(px(panelplotform.left), px(panelplotform.top));
        Label1->setText(platform::toQString(c::Label1.caption));
        plotbutton->setText(platform::toQString(c::plotbutton.caption));
        annuleerbutton->setText(platform::toQString(c::annuleerbutton.caption));
        // This text is looked up at every refresh, while the other captions come from the state
        // that panelplot_Form_Load() filled.
        Check1->setText(platform::toQString(startup::languageText(259)));
        Check1->setChecked(c::Check1);
        fillList(List1, c::List1.entries);
        List1->setCurrentRow(c::List1.listIndex);
        // Cleared before show(), so that changeEvent() records the activation that follows.
        copying_ = false;
        if (panelplotform.visible && !isVisible()) {
            show();
            raise();
            activateWindow();
            List1->setFocus();
        } else if (!panelplotform.visible && isVisible()) {
            hide();
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && keyEvent(watched, static_cast<QKeyEvent*>(event))) return true;
        return QWidget::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!keyEvent(this, event)) QWidget::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        // The close is always refused. The handler clears panelplotform.visible instead, and the
        // copyState() in after() hides the window. While activeFormId is 1000 nothing happens at
        // all.
        event->ignore();
        if (commands::activeFormId != 1000) after(panelplot_Form_Terminate);
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::ActivationChange && isActiveWindow() && !copying_)
            commands::activeFormId = panelplotformId;
        QWidget::changeEvent(event);
    }

  private:
    bool keyEvent(QObject* watched, QKeyEvent* event) {
        if (event->key() == Qt::Key_Escape) {
            after([] { panelplot_Form_KeyPress(keyEsc); });
            return true;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Enter plots from any control except the Cancel button, where it cancels. Both the
            // main and the keypad Enter key count.
            after(watched == annuleerbutton ? panelplot_annuleerbutton_Click : panelplot_plotbutton_Click);
            return true;
        }
        return false;
    }

    // A handler may already have refreshed the window through showPanelplotState(). The copy here
    // also picks up what it changed after that.
    void after(const std::function<void()>& handler) {
        runTrapped(handler);
        copyState();
    }

    QLabel* Label1;
    QListWidget* List1;
    QCheckBox* Check1;
    QPushButton *plotbutton, *annuleerbutton;
    // Static so that the two connections without a captured this can read it. Sharing it does no
    // harm while there is a single window, which loadPanelplotformWindow() sees to.
    static inline bool copying_ = false;
};

// Becomes null when the window is deleted, so a later load makes a new one.
QPointer<PanelWindow> window;

void showState() {
    if (window) window->copyState();
}

} // namespace

void loadPanelplotformWindow() {
    if (!window) window = new PanelWindow;
    panelplotShowState = showState;
    window->copyState();
}

void resetPanelplotformWindow() {
    delete window.data();
    // With the hook cleared, showPanelplotState() does nothing until the next load.
    panelplotShowState = nullptr;
}

QWidget* panelplotformWindow() {
    return window.data();
}

} // namespace plot
