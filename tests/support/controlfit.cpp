#include "support/controlfit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

#include <climits>

namespace qmtest {

namespace {

// The least room in pixels between a text and its window's sides.
constexpr int windowEdgeRoom = 2;

std::string text(const QString& s) {
    QString one = s;
    one.remove('\r');
    one.replace('\n', "|");
    return one.toStdString();
}

// A button's text as drawn: an ampersand marks the mnemonic letter and takes no room.
QString drawnButtonText(const QString& s) {
    QString t = s;
    t.replace("&&", "\x01");
    t.remove('&');
    t.replace("\x01", "&");
    return t;
}

std::string sizeText(const QSize& s) {
    return std::to_string(s.width()) + " x " + std::to_string(s.height());
}

std::string placeText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + sizeText(r.size());
}

// Whether any of the control can be seen: a control lying wholly outside a control that holds
// it (a ruler's spare numbers, the options below a dialog's shortened height) shows nothing.
bool partlySeen(const QWidget* w, const QWidget* window) {
    QRect r = w->rect();
    for (const QWidget* child = w; child != window && child->parentWidget() != nullptr; child = child->parentWidget()) {
        r.translate(child->pos());
        r = r.intersected(child->parentWidget()->rect());
        if (r.isEmpty()) return false;
    }
    return true;
}

// Where the ink of a one-line text lies when it is set in the box of its advance width and line
// height at textRect: the blanks and the room above and below the letters may be covered or
// cut without loss. Several lines keep their box.
QRect inkOf(const QFontMetrics& fm, const QString& shown, const QRect& textRect) {
    if (shown.contains('\n') || fm.horizontalAdvance(shown) > textRect.width()) return textRect;
    const QString letters = shown.trimmed();
    if (letters.isEmpty()) return QRect();
    const int before = fm.horizontalAdvance(shown.left(shown.indexOf(letters)));
    return fm.tightBoundingRect(letters).translated(textRect.left() + before, textRect.top() + fm.ascent());
}

// A control that holds visible controls of its own (a frame, a tool bar) is their background; a
// list or text box paints its whole box, though its scroll bars are controls of its own.
bool holdsControls(const QWidget* w) {
    if (qobject_cast<const QAbstractScrollArea*>(w)) return false;
    for (const QObject* o : w->children())
        if (const auto* child = qobject_cast<const QWidget*>(o); child && child->isVisibleTo(w)) return true;
    return false;
}

// The ink of a label's one-line text, in its parent's coordinates; its box otherwise.
QRect shownRectInParent(const QWidget* w) {
    const auto* l = qobject_cast<const QLabel*>(w);
    if (l == nullptr || !l->pixmap().isNull()) return w->geometry();
    if (l->text().isEmpty()) return QRect();
    // A wrapped text stays inside its label (or the label's own check reports it).
    if (l->wordWrap()) return w->geometry();
    const QFontMetrics fm(l->font());
    const QRect room = l->contentsRect();
    const QSize needed(fm.horizontalAdvance(l->text()), fm.height());
    return inkOf(fm, l->text(), QStyle::alignedRect(Qt::LeftToRight, l->alignment(), needed, room))
        .translated(l->pos());
}

class Checker {
  public:
    Checker(const std::string& windowName, const QWidget* window, std::vector<std::string>& report)
        : windowName_(windowName), window_(window), report_(report) {}

    void fault(const QWidget* w, const std::string& what) {
        report_.push_back(windowName_ + ": " + controlName(w) + ": " + what);
    }

    // The text's rectangle (or, as named, another part of the control), in the widget's own
    // coordinates, lies inside the widget and is not cut off by any control that holds it, up to
    // the window.
    void checkInsideHolders(const QWidget* w, const QRect& textRect, const std::string& what = "text") {
        QRect r = textRect;
        for (const QWidget* child = w; child != window_ && child->parentWidget() != nullptr;
             child = child->parentWidget()) {
            r.translate(child->pos());
            const QWidget* holder = child->parentWidget();
            if (!holder->rect().contains(r)) {
                fault(w, what + " cut off by " + controlName(holder) + " (" + what + " at " + placeText(r) +
                             ", holder " + sizeText(holder->size()) + ")");
                return;
            }
        }
    }

    // A text does not touch its window's left or right edge: a letter there reads as cut off.
    void checkClearOfWindowEdge(const QWidget* w, const QRect& ink) {
        if (!window_->isWindow() || ink.isEmpty()) return;
        const QRect inWindow(w->mapTo(window_, ink.topLeft()), ink.size());
        if (inWindow.left() >= 0 && inWindow.right() < window_->width() &&
            (inWindow.left() < windowEdgeRoom || inWindow.right() >= window_->width() - windowEdgeRoom))
            fault(w, "text at " + placeText(inWindow) + " touches the side of the window (" +
                         sizeText(window_->size()) + ")");
    }

    // No control covers the text: none beside it or beside a control that holds it stacked above,
    // and, under a text that paints no background of its own, none beside it below either.
    void checkNotCovered(const QWidget* w, const QRect& textRect, bool opaque) {
        QRect r = textRect;
        for (const QWidget* level = w; level != window_ && level->parentWidget() != nullptr;
             level = level->parentWidget()) {
            r.translate(level->pos());
            bool above = false;
            for (const QObject* o : level->parentWidget()->children()) {
                if (o == level) {
                    above = true;
                    continue;
                }
                const auto* sibling = qobject_cast<const QWidget*>(o);
                if (sibling == nullptr || !sibling->isVisibleTo(window_) || sibling->window() != window_ ||
                    !partlySeen(sibling, window_) || holdsControls(sibling))
                    continue;
                if (!above && (opaque || level != w)) continue;
                const QRect shown = shownRectInParent(sibling);
                if (shown.intersects(r))
                    fault(w, "text " + placeText(r) + " " + (above ? "covered by " : "runs over ") +
                                 controlName(sibling) + " at " + placeText(shown));
            }
        }
    }

    // A label that paints its background paints it over every control stacked below it, beside
    // it or inside a frame beside what holds it: none may lie there.
    void checkBackgroundCoversNothing(const QLabel* l) {
        QRect r = l->rect();
        for (const QWidget* level = l; level != window_ && level->parentWidget() != nullptr;
             level = level->parentWidget()) {
            r.translate(level->pos());
            const QWidget* parent = level->parentWidget();
            for (const QObject* o : parent->children()) {
                if (o == level) break;
                const auto* sibling = qobject_cast<const QWidget*>(o);
                if (sibling == nullptr || !sibling->isVisibleTo(window_) || sibling->window() != window_ ||
                    !partlySeen(sibling, window_))
                    continue;
                for (const QWidget* other : shownControls(sibling)) {
                    const QRect shown(other->mapTo(parent, QPoint(0, 0)), other->size());
                    if (shown.intersects(r))
                        fault(l, "its background at " + placeText(r) + " paints over " + controlName(other) +
                                     " at " + placeText(shown));
                }
            }
        }
    }

    // The controls a sibling shows: itself, or, for a frame that holds controls, those inside it
    // that can be seen.
    std::vector<const QWidget*> shownControls(const QWidget* sibling) const {
        if (!holdsControls(sibling)) return {sibling};
        std::vector<const QWidget*> shown;
        for (const QObject* o : sibling->children()) {
            const auto* child = qobject_cast<const QWidget*>(o);
            if (child == nullptr || !child->isVisibleTo(window_) || !partlySeen(child, window_)) continue;
            for (const QWidget* c : shownControls(child)) shown.push_back(c);
        }
        return shown;
    }

    // A text that wraps where its line would fit: the label could stand on one line in the room
    // to its right inside what holds it, up to the next control beside it.
    void checkNeedlessWrap(const QLabel* l, const QFontMetrics& fm, const QRect& room) {
        const int oneLine = fm.horizontalAdvance(l->text());
        if (l->text().contains('\n') || oneLine <= room.width()) return;
        const QWidget* holder = l->parentWidget();
        int right = holder->contentsRect().right();
        if (const auto* g = qobject_cast<const QGroupBox*>(holder)) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            right = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, g).right();
        }
        const QRect line = l->geometry();
        for (const QObject* o : holder->children()) {
            const auto* other = qobject_cast<const QWidget*>(o);
            if (other == nullptr || other == l || !other->isVisibleTo(window_)) continue;
            const QRect g = other->geometry();
            if (g.left() > line.left() && g.top() <= line.bottom() && g.bottom() >= line.top())
                right = std::min(right, g.left() - 1);
        }
        const int free = right - line.left() - (l->width() - room.width());
        if (oneLine <= free)
            fault(l, "'" + text(l->text()) + "' wraps, though its line of " + std::to_string(oneLine) +
                         " fits the " + std::to_string(free) + " free beside it");
    }

    void checkLabel(const QLabel* l, bool mustHaveText) {
        if (!l->pixmap().isNull()) return;
        const QString shown = l->text();
        if (shown.isEmpty()) {
            if (mustHaveText) fault(l, "no text");
            return;
        }
        const QFontMetrics fm(l->font());
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->indent() > 0) room.adjust(l->indent(), 0, 0, 0);
        const int flags = Qt::TextExpandTabs | (l->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
        const QRect needed =
            fm.boundingRect(QRect(0, 0, l->wordWrap() ? room.width() : INT_MAX / 4, INT_MAX / 4), flags, shown);
        if (needed.width() > room.width() || needed.height() > room.height())
            fault(l, "'" + text(shown) + "' needs " + sizeText(needed.size()) + ", has " + sizeText(room.size()));
        const QRect box = QStyle::alignedRect(Qt::LeftToRight, l->alignment(), needed.size(), room);
        const QRect ink = l->wordWrap() ? box : inkOf(fm, shown, box);
        checkInsideHolders(l, ink);
        checkClearOfWindowEdge(l, ink);
        checkNotCovered(l, ink, l->autoFillBackground());
        if (l->autoFillBackground()) checkBackgroundCoversNothing(l);
        if (l->wordWrap()) checkNeedlessWrap(l, fm, room);
    }

    // A message's lines break where a sentence or a clause ends or where the next word no longer
    // fits: a line that ends elsewhere though the next line's first word would still fit on it
    // within the label's width reads as broken at random.
    void checkLineBreaks(const QLabel* l) {
        const QFontMetrics fm(l->font());
        QString shown = l->text();
        shown.remove('\r');
        const QStringList lines = shown.split('\n');
        for (qsizetype k = 0; k + 1 < lines.size(); ++k) {
            const QString line = lines[k], next = lines[k + 1].trimmed();
            const QString ending = line.trimmed();
            if (ending.isEmpty() || next.isEmpty() || QString(".,:;?!").contains(ending.back())) continue;
            const QString word = next.section(' ', 0, 0);
            const QString joined = ending + " " + word;
            if (fm.horizontalAdvance(joined) <= l->contentsRect().width())
                fault(l, "line '" + text(ending) + "' breaks before '" + text(word) + "', which fits on it");
        }
    }

    void checkButton(const QAbstractButton* b, bool mayBeTextless) {
        const QString shown = drawnButtonText(b->text());
        if (shown.isEmpty()) {
            if (b->icon().isNull() && !mayBeTextless) fault(b, "no text");
            return;
        }
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(b)) contents = QStyle::SE_CheckBoxContents;
        if (qobject_cast<const QRadioButton*>(b)) contents = QStyle::SE_RadioButtonContents;
        QRect room = b->style()->subElementRect(contents, &opt, b);
        const bool push = contents == QStyle::SE_PushButtonContents;
        if (push) {
            // The style draws the text inside the button's margins as well.
            const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b) / 2;
            room.adjust(margin, 0, -margin, 0);
        }
        const QFontMetrics fm(b->font());
        const QSize needed(fm.horizontalAdvance(shown), fm.height());
        if (needed.width() > room.width() || needed.height() > room.height())
            fault(b, "'" + text(shown) + "' needs " + sizeText(needed) + ", has " + sizeText(room.size()));
        const QRect box = push ? QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, needed, room)
                               : QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter, needed, room);
        const QRect ink = inkOf(fm, shown, box);
        checkInsideHolders(b, ink);
        checkClearOfWindowEdge(b, ink);
        if (!push) checkNotCovered(b, ink, b->autoFillBackground());
    }

    void checkFrameTitle(const QGroupBox* g, bool mayBeTextless) {
        if (g->title().isEmpty()) {
            if (!mayBeTextless) fault(g, "no title");
            return;
        }
        const QFontMetrics fm(g->font());
        const QString shown = drawnButtonText(g->title());
        const QSize needed(fm.horizontalAdvance(shown), fm.height());
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QRect box(label.topLeft(), needed);
        if (!g->rect().contains(box))
            fault(g, "title '" + text(g->title()) + "' needs " + sizeText(needed) + ", has " +
                         std::to_string(g->width() - label.x()) + " wide");
        checkInsideHolders(g, inkOf(fm, shown, box));
        checkClearOfWindowEdge(g, inkOf(fm, shown, box));
    }

    // A frame's border lies whole inside what holds it.
    void checkFrameWhole(const QGroupBox* g) { checkInsideHolders(g, g->rect(), "frame"); }

    // A text box shows its whole text: the start of a number is not scrolled out of sight (the
    // blanks around it may be).
    void checkLineEdit(const QLineEdit* e) {
        const QString shown = e->text().trimmed();
        if (shown.isEmpty() || e->echoMode() != QLineEdit::Normal) return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QMargins margins = e->textMargins();
        // The box sets its text two pixels in from its contents on either side.
        const int room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).width() - margins.left() -
                         margins.right() - 4;
        const int needed = QFontMetrics(e->font()).horizontalAdvance(shown);
        if (needed > room)
            fault(e, "box shows '" + text(shown) + "' cut: needs " + std::to_string(needed) + " wide, has " +
                         std::to_string(room));
    }

    // Every row of a drop-down list fits the box beside its arrow, as the box shows the row
    // the user picks (the list under the arrow is as wide as its widest row).
    void checkDropDown(const QComboBox* c) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        // The style sets the text a pixel in from the field's left side and cuts it at its right.
        const QRect room = c->style()
                               ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
                               .adjusted(1, 0, 0, 0);
        const QFontMetrics fm(c->font());
        for (int row = 0; row < c->count(); ++row) {
            const QString shown = c->itemText(row);
            if (fm.horizontalAdvance(shown) > room.width())
                fault(c, "'" + text(shown) + "' needs " + std::to_string(fm.horizontalAdvance(shown)) +
                             " wide, has " + std::to_string(room.width()));
        }
    }

    // A list or text box lies whole inside what holds it (its scroll bars with it), and a list's
    // rows fit its width: the words before a wide gap (a backup's date and time before its file
    // name) always, the rest unless the horizontal scroll bar can bring it in.
    void checkScrollArea(const QAbstractScrollArea* a) {
        checkInsideHolders(a, a->rect());
        if (const auto* box = qobject_cast<const QPlainTextEdit*>(a)) checkTextBoxLines(box);
        const auto* list = qobject_cast<const QListWidget*>(a);
        if (list == nullptr) return;
        const QFontMetrics fm(list->font());
        const int room = list->viewport()->width();
        const bool scrolls = list->horizontalScrollBar()->maximum() > 0;
        const bool scrollsDown = list->verticalScrollBar()->maximum() > 0;
        for (int row = 0; row < list->count(); ++row) {
            const QString shown = list->item(row)->text();
            const qsizetype gap = shown.indexOf("   ");
            const QString lead = gap < 0 ? shown : shown.left(gap);
            // The style sets a row's text a few pixels in from either side.
            const int needed = fm.horizontalAdvance(scrolls ? lead : shown) + 6;
            if (needed > room) {
                fault(a, "row '" + text(scrolls ? lead : shown) + "' needs " + std::to_string(needed) +
                             " wide, has " + std::to_string(room) + (scrolls ? "" : " and no way to scroll"));
                return;
            }
            // A row the scroll bar brings in is cut at the list's right edge in a gap, not through
            // a letter.
            if (scrolls && fm.horizontalAdvance(shown) + 6 > room) {
                qsizetype cut = 0;
                while (cut < shown.size() && fm.horizontalAdvance(shown.left(cut + 1)) + 3 <= room) ++cut;
                if (cut < shown.size() && !shown[cut].isSpace()) {
                    fault(a, "row '" + text(shown) + "' is cut through '" + text(shown.mid(cut, 1)) +
                                 "' at the list's right edge");
                    return;
                }
            }
            // Without a way down, every row shows whole.
            const QRect rowRect = list->visualItemRect(list->item(row));
            if (!scrollsDown && !list->item(row)->isHidden() &&
                (rowRect.top() < 0 || rowRect.bottom() >= list->viewport()->height())) {
                fault(a, "row '" + text(shown) + "' is cut at the list's bottom (row at " + placeText(rowRect) +
                             ", list " + sizeText(list->viewport()->size()) + ")");
                return;
            }
        }
    }

    // A text box that the program writes into (a log) shows each of its lines whole: a line
    // longer than the box is wrapped, not cut at the box's edge.
    void checkTextBoxLines(const QPlainTextEdit* box) {
        if (!box->isReadOnly() || box->lineWrapMode() != QPlainTextEdit::NoWrap) return;
        const QFontMetrics fm(box->font());
        // The box sets its text in from its edges by the document's margin.
        const int room = box->viewport()->width() - 2 * static_cast<int>(box->document()->documentMargin());
        for (const QString& line : box->toPlainText().split('\n')) {
            const int needed = fm.horizontalAdvance(line);
            if (needed > room) {
                fault(box, "line '" + text(line) + "' needs " + std::to_string(needed) + " wide, has " +
                               std::to_string(room));
                return;
            }
        }
    }

  private:
    std::string windowName_;
    const QWidget* window_;
    std::vector<std::string>& report_;
};

// The title bar of the desktop's window manager as a new user's desktop draws it (openbox's
// own theme): the title in bold 8 point sans between the window's icon at the left and three
// buttons at the right, each a square about a line high with a few pixels between them.
void checkTitle(const std::string& windowName, const QWidget* window, std::vector<std::string>& report) {
    const QString title = window->windowTitle();
    if (!window->isWindow() || title.isEmpty()) return;
    QFont font = QApplication::font();
    font.setPointSizeF(8);
    font.setBold(true);
    const QFontMetrics fm(font);
    const int needed = fm.horizontalAdvance(title) + 4 * (fm.height() + 6) + 12;
    if (needed > window->width())
        report.push_back(windowName + ": title '" + text(title) + "' needs a window " + std::to_string(needed) +
                         " wide, has " + std::to_string(window->width()));
}

// A menu item shows its key once: its caption (the text before a tab) does not end in the key
// that the menu sets off in its own column (the text after the tab, or the item's short-cut).
void checkMenu(const std::string& windowName, const QMenu* menu, const std::string& path,
               std::vector<std::string>& report) {
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString label = drawnButtonText(a->text().section('\t', 0, 0)).trimmed();
        const QString column = a->text().contains('\t') ? a->text().section('\t', 1).trimmed()
                                                         : a->shortcut().toString(QKeySequence::NativeText);
        if (!column.isEmpty() && (label == column || label.endsWith(" " + column)))
            report.push_back(windowName + ": menu " + path + ": '" + text(label) + "' shows its key " + text(column) +
                             " twice");
        if (a->menu() != nullptr) checkMenu(windowName, a->menu(), path + " > " + text(label), report);
    }
}

} // namespace

std::string controlName(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName().toStdString();
    std::string shown;
    if (const auto* l = qobject_cast<const QLabel*>(w)) shown = l->text().toStdString();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) shown = b->text().toStdString();
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) shown = g->title().toStdString();
    return std::string(w->metaObject()->className()) + " '" + text(QString::fromStdString(shown)) + "'";
}

void checkControlFit(const std::string& windowName, const QWidget* window, const ControlFitRules& rules,
                     std::vector<std::string>& report) {
    checkTitle(windowName, window, report);
    for (const QMenuBar* bar : window->findChildren<const QMenuBar*>())
        for (const QAction* a : bar->actions())
            if (a->menu() != nullptr && a->isVisible())
                checkMenu(windowName, a->menu(), text(drawnButtonText(a->text())), report);
    Checker checker(windowName, window, report);
    for (const QWidget* w : window->findChildren<const QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window || !partlySeen(w, window)) continue;
        const std::string name = w->objectName().toStdString();
        const bool textless = rules.textless.count(name) > 0;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            checker.checkLabel(l, rules.captionedLabels.count(name) > 0);
            if (rules.messages.count(name) > 0) checker.checkLineBreaks(l);
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            checker.checkButton(b, textless);
        else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            checker.checkFrameTitle(g, textless);
            checker.checkFrameWhole(g);
        } else if (const auto* c = qobject_cast<const QComboBox*>(w))
            checker.checkDropDown(c);
        else if (const auto* e = qobject_cast<const QLineEdit*>(w))
            checker.checkLineEdit(e);
        else if (const auto* a = qobject_cast<const QAbstractScrollArea*>(w))
            checker.checkScrollArea(a);
    }
}

void checkDrawnCaption(const std::string& windowName, const QWidget* widget, const std::string& caption,
                       bool wordWrap, std::vector<std::string>& report) {
    if (caption.empty() || widget == nullptr || !widget->isVisible() || !partlySeen(widget, widget->window())) return;
    const QString shown = QString::fromStdString(caption);
    const QFontMetrics fm(widget->font());
    const QRect needed =
        fm.boundingRect(QRect(0, 0, wordWrap ? widget->width() : INT_MAX / 4, INT_MAX / 4),
                        Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0), shown);
    Checker checker(windowName, widget->window(), report);
    if (needed.width() > widget->width() || needed.height() > widget->height())
        checker.fault(widget, "'" + text(shown) + "' needs " + sizeText(needed.size()) + ", has " +
                                  sizeText(widget->size()));
    const QRect box(QPoint(0, 0), needed.size());
    const QRect ink = inkOf(fm, shown, box).intersected(widget->rect());
    checker.checkInsideHolders(widget, ink);
    // The box paints its background: only a control stacked above it can hide its text.
    checker.checkNotCovered(widget, ink, true);
}

} // namespace qmtest
