/*
 * Shows the plain state of two dialogs as Qt widgets and turns clicks, keys and closing into calls
 * of the state's handlers. A widget event runs its handler through after(), and copyState() then
 * writes the state back into the widgets, so the state decides what is on the screen. While that
 * copy runs, copying_ keeps list and check box signals from being taken for the user's. Changes
 * that start in the state arrive through the functions set by installFontSubstitutionWindows(),
 * which make a window the first time it must be visible and afterwards update it.
 */
#include "text/fontsubstformwindow.h"

#include "platform/keytranslation.h"
#include "platform/textcodec.h"
#include "shared/mainwindowstate.h"
#include "text/fontsubstituteform.h"
#include "text/fontsubstlistform.h"
#include "text/fontviewformwindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace text {

namespace {

namespace d = fontsubstituteform;
namespace l = fontsubstlistform;
using commands::ControlState;
using commands::ListControl;

constexpr int keyEsc = 27;

int px(double twips) {
    return commands::pixelsOfTwips(twips);
}

struct Place {
    double left, top, width, height;
};

// What both windows share: buttons, labels and lists that follow their states.
class StateWindow : public QWidget {
  public:
    explicit StateWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}

  protected:
    // A handler may already have caused a copy through showState; the copy here covers those that
    // do not, such as setSaveChecked.
    template <class Handler> void after(Handler&& handler) {
        handler();
        copyState();
    }
    virtual void copyState() = 0;

    // The state is kept by address, so it must outlive the window; the callers below pass objects
    // of namespace scope.
    QPushButton* button(ControlState& state, const char* name, const Place& p, std::function<void()> click) {
        auto* widget = new QPushButton(this);
        widget->setObjectName(name);
        widget->setAutoDefault(false);
        placeWidget(widget, p);
        connect(widget, &QPushButton::clicked, this, [this, click] { after(click); });
        controls.push_back({widget, &state});
        return widget;
    }
    QLabel* label(ControlState& state, const char* name, const Place& p) {
        auto* widget = new QLabel(this);
        widget->setObjectName(name);
        placeWidget(widget, p);
        controls.push_back({widget, &state});
        return widget;
    }
    QListWidget* list(ListControl& state, const char* name, const Place& p, void (*select)(int16_t)) {
        auto* widget = new QListWidget(this);
        widget->setObjectName(name);
        placeWidget(widget, p);
        connect(widget, &QListWidget::currentRowChanged, this, [this, select](int row) {
            // Qt reports row -1 when no row is current, as when the list is emptied; that is no
            // choice by the user and runs no handler.
            if (!copying_ && row >= 0) after([&] { select(static_cast<int16_t>(row)); });
        });
        lists.push_back({widget, &state});
        return widget;
    }
    static void placeWidget(QWidget* w, const Place& p) {
        w->setGeometry(px(p.left), px(p.top), px(p.width), px(p.height));
    }

    void copyControls(const ControlState& formState) {
        move(px(formState.left), px(formState.top));
        setWindowTitle(platform::toQString(formState.caption));
        // A disabled window keeps its children disabled even when their own states say enabled, so
        // form.enabled false blocks the whole dialog although the loop below still sets each
        // child's flag.
        setEnabled(formState.enabled);
        for (const auto& [widget, state] : controls) {
            widget->setVisible(state->visible);
            widget->setEnabled(state->enabled);
            if (auto* b = qobject_cast<QPushButton*>(widget)) b->setText(platform::toQString(state->caption));
            if (auto* t = qobject_cast<QLabel*>(widget)) t->setText(platform::toQString(state->caption));
            if (auto* c = qobject_cast<QCheckBox*>(widget)) c->setText(platform::toQString(state->caption));
        }
        for (const auto& [widget, state] : lists) {
            copyListRows(widget, *state);
            if (state->listIndex >= 0) widget->scrollToItem(widget->currentItem());
        }
    }
    // Acts only when the visibility changes. A copy follows each handler, so raising and
    // activating without this test would pull the window to the front at every click.
    void followVisible(bool visible) {
        if (visible && !isVisible()) {
            show();
            raise();
            activateWindow();
        } else if (!visible && isVisible()) {
            hide();
        }
    }

    std::vector<std::pair<QWidget*, ControlState*>> controls;
    std::vector<std::pair<QListWidget*, ListControl*>> lists;
    // A row or tick set from code emits the same signal as a user's click; this flag tells the two
    // apart.
    bool copying_ = false;
};

// Esc is caught in two places, the event filter for the children and keyPressEvent for the window
// itself, because Qt sends a key first to the widget that has the focus.
class SubstListWindow : public StateWindow {
  public:
    SubstListWindow() : StateWindow(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        setObjectName("fontsubstlistform");
        label(l::askedfontlabel, "askedfontlabel", {120, 120, 4000, 255});
        label(l::gebruiktfontlabel, "gebruiktfontlabel", {4500, 120, 4000, 255});
        QListWidget* lines = list(l::substlistbox, "substlistbox", {120, 420, 8760, 3900}, l::selectLine);
        QFont fixed("Courier");
        fixed.setStyleHint(QFont::TypeWriter);
        fixed.setPointSize(8);
        lines->setFont(fixed);
        // Focus by a click only: a list given the focus otherwise makes its first line current,
        // which would select a line the user never chose.
        lines->setFocusPolicy(Qt::ClickFocus);
        button(l::deletebutton, "deletebutton", {120, 4440, 1500, 375}, l::deletebutton_Click);
        button(l::okbutton, "okbutton", {7380, 4440, 1500, 375}, l::okbutton_Click);
        setFixedSize(px(9000), px(4935));
        // Must come after the widgets are made, since findChildren sees only what exists now. It
        // searches recursively, so the list's inner widgets get the filter too.
        for (QWidget* child : findChildren<QWidget*>())
            child->installEventFilter(this);
    }

    void copyState() override {
        copying_ = true;
        copyControls(l::form);
        followVisible(l::form.visible);
        copying_ = false;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            platform::translateKeyEvent(*static_cast<QKeyEvent*>(event)).key == keyEsc) {
            after([] { l::Form_KeyDown(keyEsc); });
            // Returning true stops the event here, so Esc does not travel on to keyPressEvent and
            // run Form_KeyDown a second time.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (platform::translateKeyEvent(*event).key == keyEsc)
            after([] { l::Form_KeyDown(keyEsc); });
        else
            QWidget::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (l::visible) after(l::unload);
        // Accepting hides the window without deleting it, as no delete-on-close attribute is set
        // here, so the same window can be shown again.
        event->accept();
    }
};

class SubstituteWindow : public StateWindow {
  public:
    SubstituteWindow()
        : StateWindow(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        setObjectName("fontsubstituteform");
        label(d::onbekendfontlabel, "onbekendfontlabel", {120, 120, 3000, 255});
        QLabel* asked = label(d::gevraagdfontlabel, "gevraagdfontlabel", {3240, 120, 4000, 255});
        QFont bold = asked->font();
        bold.setBold(true);
        asked->setFont(bold);
        label(d::vervangfontlabel, "vervangfontlabel", {120, 480, 3000, 255});
        label(d::Label2, "Label2", {3240, 480, 1000, 255});
        label(d::fontcountlabel, "fontcountlabel", {4300, 480, 1000, 255});
        list(d::fontequlist, "fontequlist", {120, 800, 3600, 2600}, d::selectFamilyRow);
        list(d::fontstylelistbox, "fontstylelistbox", {3840, 800, 2000, 2600}, d::selectStyleRow);
        sample = label(d::Label1, "Label1", {120, 3520, 5720, 700});
        sample->setFrameShape(QFrame::Box);
        sample->setAutoFillBackground(true);
        sample->setBackgroundRole(QPalette::Window);
        label(d::Label5, "Label5", {120, 4320, 5720, 255});
        savecheckbox = new QCheckBox(this);
        savecheckbox->setObjectName("savecheckbox");
        placeWidget(savecheckbox, {120, 4680, 5720, 300});
        connect(savecheckbox, &QCheckBox::toggled, this, [this](bool on) {
            if (!copying_) after([&] { d::setSaveChecked(on); });
        });
        // This entry covers the caption, visibility and enabling; the tick is a separate bool,
        // d::saveChecked, which copyState sets.
        controls.push_back({savecheckbox, &d::savecheckbox});
        QPushButton* ok = button(d::okbutton, "okbutton", {6000, 800, 1700, 375}, d::okbutton_Click);
        QFont boldButton = ok->font();
        boldButton.setBold(true);
        ok->setFont(boldButton);
        button(d::anuleerbutton, "anuleerbutton", {6000, 1235, 1700, 375}, d::anuleerbutton_Click);
        button(d::fontsubstshowbutton, "fontsubstshowbutton", {6000, 1670, 1700, 375}, d::fontsubstshowbutton_Click);
        setFixedSize(px(7820), px(5100));
    }

    void copyState() override {
        copying_ = true;
        copyControls(d::form);
        {
            // setChecked emits toggled when the tick changes; blocked, it cannot come back as a
            // call of setSaveChecked.
            const QSignalBlocker quiet(savecheckbox);
            savecheckbox->setChecked(d::saveChecked);
        }
        QFont font(platform::toQString(d::label1Font.name));
        font.setPointSize(18);
        // Kept within the range of QFont's named weights: 700 passes unchanged as bold, a recorded
        // 0 becomes 100.
        font.setWeight(static_cast<QFont::Weight>(std::clamp(d::label1Font.weight, 100, 900)));
        font.setItalic(d::label1Font.italic);
        font.setUnderline(d::label1Font.underline);
        font.setStrikeOut(d::label1Font.strikeOut);
        sample->setFont(font);
        followVisible(d::form.visible);
        copying_ = false;
    }

  protected:
    void closeEvent(QCloseEvent* event) override {
        // The close box answers as Cancel does.
        if (d::form.visible) after(d::anuleerbutton_Click);
        // Ignored so that Qt does not close the window itself: Cancel's handler clears
        // form.visible, and followVisible does the hiding.
        event->ignore();
    }

  private:
    QLabel* sample = nullptr;
    QCheckBox* savecheckbox = nullptr;
};

QPointer<SubstListWindow> listWindow;
QPointer<SubstituteWindow> substituteWindow;

// No window is made for a state that is not visible. Once a window exists it is updated in either
// case, which is how it gets hidden.
void showListState() {
    if (!listWindow) {
        if (!l::form.visible) return;
        listWindow = new SubstListWindow;
    }
    listWindow->copyState();
}

void showSubstituteState() {
    if (!substituteWindow) {
        if (!d::form.visible) return;
        substituteWindow = new SubstituteWindow;
    }
    substituteWindow->copyState();
}

} // namespace

// resetFontsubstituteform clears d::hooks, so this must run again after such a reset, or the
// dialog's state changes without a window to show it.
void installFontSubstitutionWindows() {
    l::showState = showListState;
    d::hooks.showState = showSubstituteState;
}

QWidget* fontsubstituteformWindow() {
    return substituteWindow.data();
}

QWidget* fontsubstlistformWindow() {
    return listWindow.data();
}

} // namespace text
