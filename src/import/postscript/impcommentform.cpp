#include "import/postscript/impcommentform.h"

#include "import/postscript/importlog.h"
#include "platform/events.h"
#include "platform/flatscrollbars.h"
#include "platform/formwindows.h"
#include "platform/framepacing.h"
#include "platform/textcodec.h"
#include "platform/textmeasure.h"
#include "shared/mainwindowstate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextOption>
#include <QWidget>

#include <algorithm>

namespace postscript {

namespace {

// The form's size counts the border and title bar that the window system adds.
constexpr int nonClientWidth = 90, nonClientHeight = 375;

int px(double twips) {
    return commands::pixelsOfTwips(twips);
}

void place(QWidget* w, const commands::ControlState& c) {
    w->setGeometry(px(c.left), px(c.top), px(c.width), px(c.height));
}

// The log's text as the box shows it: each CR LF one line break.
QString shownText(const std::string& text) {
    QString shown = platform::toQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

class ImpcommentWindow : public QWidget {
  public:
    ImpcommentWindow()
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
        const ImpcommentControls& f = impcommentform;
        setFixedSize(px(f.form.width - nonClientWidth), px(f.form.height - nonClientHeight));
        const char* names[3] = {"Label1", "Label2", "Label3"};
        for (int i = 0; i < 3; ++i) {
            labels[i] = new QLabel(this);
            labels[i]->setObjectName(names[i]);
            labels[i]->setTextFormat(Qt::PlainText);
        }
        Text1 = new QPlainTextEdit(this);
        Text1->setObjectName("Text1");
        // The log is the program's: the user reads, selects and copies it, but does not edit it.
        Text1->setReadOnly(true);
        Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // A remark longer than the box goes on on the next line, so that it reads whole; a word
        // longer than the box (a path) breaks where the box ends.
        Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        Text1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        platform::paintScrollBarsFlat(Text1);
        // Keys are seen by the form before its controls.
        installEventFilter(this);
        for (QWidget* child : findChildren<QWidget*>())
            child->installEventFilter(this);
        create();
        pacing_ = new platform::WindowPaintPacing(this);
        platform::registerFormWindow(impcommentFormId, this);
    }

    void copyState(bool repaintNow) {
        const ImpcommentControls& f = impcommentform;
        // Only what changed goes into the controls: the import brings the window up to date
        // every few lines, and a control given its text again would be painted again.
        if (f.form.caption != shownCaption_) {
            shownCaption_ = f.form.caption;
            setWindowTitle(platform::toQString(f.form.caption));
        }
        const commands::ControlState* states[3] = {&f.Label1, &f.Label2, &f.Label3};
        for (int i = 0; i < 3; ++i) {
            place(labels[i], *states[i]);
            if (states[i]->caption == shownLabels_[i]) continue;
            shownLabels_[i] = states[i]->caption;
            labels[i]->setText(QString::fromStdString(platform::labelTextUtf8(states[i]->caption)));
        }
        place(Text1, f.Text1);
        // A remark within a frame of the window's last paint waits for the paint that shows it,
        // with every other remark of that frame: the box takes them in one piece then.
        if (repaintNow && isVisible() && !pacing_->paintDueNow()) {
            logOwed_ = true;
            Text1->viewport()->update();
        } else {
            copyLog(f.Text1.caption);
        }
        const QPoint at(px(f.form.left), px(f.form.top));
        if (at != pos()) move(at);
        if (impcommentVisible && !isVisible()) {
            show();
        } else if (!impcommentVisible && isVisible()) {
            hide();
        }
        if (repaintNow && isVisible()) paintChangesAtOnce();
    }

  protected:
    bool event(QEvent* event) override {
        // The window paints on its update request: the remarks held back go into the box first.
        if (event->type() == QEvent::UpdateRequest && logOwed_) copyLog(impcommentform.Text1.caption);
        return QWidget::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            // A key the focused control lets pass reaches the form again: it counts once.
            QWidget* focused = QApplication::focusWidget();
            if (watched == (focused != nullptr && focused->window() == this ? focused : this)) {
                auto* e = static_cast<QKeyEvent*>(event);
                const std::string typed = platform::fromQString(e->text());
                if (e->key() == Qt::Key_Escape)
                    impcommentform_KeyPress(27);
                else if (!typed.empty())
                    impcommentform_KeyPress(static_cast<int16_t>(static_cast<unsigned char>(typed[0])));
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::ActivationChange && isActiveWindow()) impcommentform_Activate();
        QWidget::changeEvent(event);
    }

    void closeEvent(QCloseEvent* event) override {
        // The close box hides the window; the log stays until the next import.
        impcommentform_Closed();
        event->accept();
    }

  private:
    // What changed in the window is painted now, without waiting for the next event pump. The
    // window paints at most once a frame of the screen: what changes within a frame of its last
    // paint shows when the frame has passed (at the first event pump after it), or before the
    // next pause, which paints what is owed before it waits.
    void paintChangesAtOnce() {
        if (!pacing_->paintDueNow()) return;
        // The window's paint request, posted by the controls that changed, handled now.
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    }

    // The log grows by remarks appended, or is emptied for the next import (which brings the
    // window up to date at once): only what is new goes into the box, which then shows its end.
    // Whether the log still starts with what the box shows is looked at where the shown part
    // begins and ends, not over its whole length: the window is brought up to date after every
    // remark and every few lines of the file, and a long log compared and copied whole each time
    // would cost more the longer the import runs.
    void copyLog(const std::string& log) {
        logOwed_ = false;
        if (extendsShownLog(log)) {
            if (log.size() == shownLog_.size()) return;
            QTextCursor end(Text1->document());
            end.movePosition(QTextCursor::End);
            end.insertText(shownText(log.substr(shownLog_.size())));
            shownLog_.append(log, shownLog_.size());
        } else {
            Text1->setPlainText(shownText(log));
            shownLog_ = log;
        }
        Text1->verticalScrollBar()->setValue(Text1->verticalScrollBar()->maximum());
    }

    bool extendsShownLog(const std::string& log) const {
        constexpr size_t compared = 256;
        const size_t n = shownLog_.size();
        if (log.size() < n) return false;
        const size_t head = std::min(n, compared), tail = std::min(n - head, compared);
        return log.compare(0, head, shownLog_, 0, head) == 0 &&
               log.compare(n - tail, tail, shownLog_, n - tail, tail) == 0;
    }

    QLabel* labels[3];
    QPlainTextEdit* Text1;
    std::string shownLog_;
    bool logOwed_ = false; // remarks wait for the window's next paint
    std::string shownCaption_, shownLabels_[3];
    platform::WindowPaintPacing* pacing_ = nullptr; // a child of the window
};

QPointer<ImpcommentWindow> window;

} // namespace

void loadImpcommentWindow() {
    if (window) return;
    window = new ImpcommentWindow;
    window->copyState(false);
}

void resetImpcommentWindow() {
    delete window.data();
}

void copyToImpcommentWindow(bool repaintNow) {
    if (window) window->copyState(repaintNow);
}

void focusImpcommentWindow() {
    if (window) platform::focusFormWindow(impcommentFormId);
}

QWidget* impcommentWindow() {
    return window.data();
}

} // namespace postscript
