/*
 * Collects every text holding a drive letter, a colon and a backslash, from widgets as they paint
 * and from the program's own records of what it showed. An event filter on the application object
 * gathers widget texts in a set for as long as the watch exists. found() merges a copy of that set
 * with the recorded messages, command texts and captions, and print() writes the result for a
 * probe. The application object must exist before the watch is made and outlive it, since
 * constructor and destructor both use qApp.
 */
#include "support/windowspaths.h"

#include "commands/mainwindowlayout.h"
#include "platform/dialogs.h"
#include "platform/textcodec.h"
#include "shared/infowindow.h"
#include "shared/messages.h"
#include "shared/usermessage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <cctype>
#include <cstdio>
#include <set>

namespace qmtest {

bool holdsWindowsPath(const std::string& text) {
    // Adding 2 to i, not subtracting it from size(), keeps texts shorter than two characters from
    // wrapping the unsigned count. "(c:\a" matches, but "abc:\a" does not, as its c follows a
    // letter.
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i])) && text[i + 1] == ':' && text[i + 2] == '\\' &&
            (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))))
            return true;
    return false;
}

// Looks at the texts of every widget as it paints.
class WindowsPathWatch::Filter : public QObject {
  public:
    std::set<std::string> found;

    void note(const QString& text) {
        const std::string s = text.toStdString();
        if (holdsWindowsPath(s)) found.insert(s);
    }

  protected:
    // Returns false on each path, so the widget still gets its event and paints as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow()) note(w->windowTitle());
        if (auto* l = qobject_cast<QLabel*>(w)) note(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) note(b->text());
        if (auto* e = qobject_cast<QLineEdit*>(w)) note(e->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) note(g->title());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int k = 0; k < c->count(); ++k) note(c->itemText(k));
        // Lists and text boxes paint their rows and text on their viewport.
        QWidget* owner = w->parentWidget();
        // The painting widget is the viewport and its parent the view; a null parent just fails
        // the cast. Rows scrolled out of sight are read too, but only column 0 directly under the
        // root index.
        if (auto* view = qobject_cast<QAbstractItemView*>(owner); view && view->viewport() == w && view->model()) {
            const QAbstractItemModel* m = view->model();
            for (int r = 0; r < m->rowCount(view->rootIndex()); ++r)
                note(m->data(m->index(r, 0, view->rootIndex())).toString());
        }
        if (auto* t = qobject_cast<QPlainTextEdit*>(owner); t && t->viewport() == w) note(t->toPlainText());
        if (auto* t = qobject_cast<QTextEdit*>(owner); t && t->viewport() == w) note(t->toPlainText());
        return false;
    }
};

WindowsPathWatch::WindowsPathWatch() : filter_(std::make_unique<Filter>()) {
    qApp->installEventFilter(filter_.get());
}

WindowsPathWatch::~WindowsPathWatch() {
    qApp->removeEventFilter(filter_.get());
}

std::vector<std::string> WindowsPathWatch::found() const {
    // A copy, so the filter's set keeps only painted texts and found() can be called again.
    std::set<std::string> all = filter_->found;
    // The program's own texts (Windows-1252), wherever they were shown.
    auto note = [&all](const std::string& text) {
        // The pattern is plain ASCII, so it can be tested before conversion; converting matches to
        // UTF-8 lets them merge with equal widget texts.
        if (holdsWindowsPath(text)) all.insert(platform::cp1252ToUtf8(text));
    };
    for (const platform::ShownMessage& m : platform::shownMessages) {
        note(m.text);
        note(m.title);
    }
    for (const startup::UserMessageCall& c : startup::userMessageCalls) {
        note(c.text);
        note(c.caption);
    }
    for (const std::string& t : commands::commandTexts) note(t);
    for (const commands::NamedControl& c : commands::mainWindowControls()) note(c.control->caption);
    note(startup::infoText);
    return {all.begin(), all.end()};
}

void WindowsPathWatch::print() const {
    for (const std::string& text : found()) std::printf("shows a Windows path: %s\n", text.c_str());
    std::fflush(stdout);
}

} // namespace qmtest
