/*
 * Keeps a modeless dialog's Qt widgets and its recorded state in step. Most events reach a handler
 * through after(), which traps a failure and then has copyState() show what the handler changed.
 * While copyState() writes to the widgets, copying_ is set, so that the moves, resizes and signals
 * it causes are not taken for the user's own. A subclass makes its controls, calls watchControls()
 * once they exist, and supplies copyControls(). The free functions make controls and refill them
 * without disturbing what already matches.
 */
#include "files/filedialogform.h"

#include "shared/mainwindowstate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/keytranslation.h"
#include "platform/runtimeerror.h"
#include "platform/textcodec.h"
#include "platform/windowplace.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace files::filedialogform {

namespace {

int px(float twips) {
    return commands::pixelsOfTwips(twips);
}

// The rows of a list as they stand and as they are wanted are the same.
template <class RowText>
bool sameRows(int count, RowText rowText, const std::vector<std::string>& items) {
    if (count != static_cast<int>(items.size())) return false;
    for (int k = 0; k < count; ++k)
        if (rowText(k) != platform::toQString(items[static_cast<size_t>(k)])) return false;
    return true;
}

} // namespace

void place(QWidget* w, const startup::DialogControl& c) {
    w->setGeometry(px(c.left), px(c.top), std::max(1, px(c.width)), std::max(1, px(c.height)));
    w->setVisible(c.visible);
    w->setEnabled(c.enabled);
}

QLabel* label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // Without this Qt guesses the format, and a caption or folder that looks like markup would be
    // drawn as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* button(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    return c;
}

void fillList(QListWidget* list, const std::vector<std::string>& items) {
    if (sameRows(list->count(), [list](int k) { return list->item(k)->text(); }, items)) return;
    list->clear();
    for (const std::string& item : items)
        list->addItem(platform::toQString(item));
}

void fillCombo(QComboBox* box, const std::vector<std::string>& items, int index) {
    if (!sameRows(box->count(), [box](int k) { return box->itemText(k); }, items)) {
        box->clear();
        for (const std::string& item : items)
            box->addItem(platform::toQString(item));
    }
    // Refilling moves the choice by itself, since Qt picks row 0 when a row joins an empty box, so
    // the index is compared after the rows are in; -1 leaves none chosen.
    if (box->currentIndex() != index) box->setCurrentIndex(index);
}

std::vector<std::string> shownDriveEntries(const std::vector<std::string>& entries) {
    std::vector<std::string> shown;
    shown.reserve(entries.size());
    for (const std::string& e : entries) shown.push_back(platform::shownDriveEntry(e));
    return shown;
}

// Reads the label's present width, so the label has to be placed first. In a label 200 pixels wide
// with a lead of 60, the folder is shortened to 140; a lead wider than the label leaves it 0.
void showFolder(QLabel* label, const std::string& caption, const std::string& folder) {
    const QString shown = platform::toQString(platform::shownPath(folder));
    const QString lead = caption.empty() ? QString() : platform::toQString(caption) + "  ";
    const QFontMetrics fm(label->font());
    const int room = std::max(0, label->contentsRect().width() - fm.horizontalAdvance(lead));
    label->setText(lead + fm.elidedText(shown, Qt::ElideLeft, room));
    label->setToolTip(shown);
}

void setText(QLineEdit* edit, const std::string& text) {
    const QString shown = platform::toQString(text);
    if (edit->text() != shown) edit->setText(shown);
}

// Catches platform::RuntimeError alone; other exceptions pass on to the caller. What the handler
// changed before it failed stays changed.
void runTrapped(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const platform::RuntimeError& e) {
        platform::beep();
        platform::messageBox(e.description(), "Quillomark");
    }
}

namespace {

constexpr int16_t keyEnter = 13, keyEsc = 27;

} // namespace

FormWindow::FormWindow(const FormEvents& events)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      events_(events) {}

// The search goes down through nested frames but finds just the controls that exist now; keys of
// one made later would not be filtered.
void FormWindow::watchControls(QWidget* fileList) {
    fileList_ = fileList;
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void FormWindow::copyState(bool repaintNow) {
    const startup::DialogControl& form = *events_.form;
    copying_ = true;
    setWindowTitle(platform::toQString(form.caption));
    const int width = std::max(1, px(form.width - nonClientWidth));
    setFixedWidth(width);
    // Turns the form's outer height into the client height, the reverse of resizeEvent(): at 15
    // twips to the pixel, 4875 gives (4875 - 375) / 15 = 300. The window's own minimum is applied
    // here too, or a smaller recorded height would differ from the real one at every call.
    const int height = std::max({1, minimumHeight(), px(form.height - nonClientHeight)});
    if (this->height() != height) resize(width, height);
    platform::placeWindow(this, QPoint(px(form.left), px(form.top)));
    copyControls();
    // Cleared before show(), because changeEvent() ignores an activation while it is set and the
    // form's activate handler would be missed.
    copying_ = false;
    if (form.visible && !isVisible()) {
        show();
        raise();
        activateWindow();
    } else if (!form.visible && isVisible()) {
        hide();
    }
    if (repaintNow && isVisible()) repaint();
}

void FormWindow::after(const std::function<void()>& handler) {
    runTrapped(handler);
    // The second test catches a handler that has just made a hidden form visible; with both hidden
    // there is nothing to bring up to date.
    if (isVisible() || events_.form->visible) copyState(false);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyEvent(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        if (watched == fileList_) events_.listGotFocus();
        break;
    case QEvent::FocusOut:
        if (watched == fileList_) events_.listLostFocus();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (!keyEvent(event)) QWidget::keyPressEvent(event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // Stays true when the unload handler fails, so the window still closes after the message.
    bool unload = true;
    runTrapped([&] { unload = events_.unload(); });
    if (!unload) {
        event->ignore();
        copyState(false);
        return;
    }
    event->accept();
    after(events_.terminate);
}

void FormWindow::changeEvent(QEvent* event) {
    // The event comes on losing activation as well, which isActiveWindow() sorts out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !copying_) {
        events_.gotFocus();
        after(events_.activate);
    }
    QWidget::changeEvent(event);
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (copying_ || !isVisible()) return;
    const float tpp = commands::twipsPerPixel;
    // Recorded at once, or the next copyState() would put the window back where it was.
    events_.form->left = static_cast<float>(pos().x() * tpp);
    events_.form->top = static_cast<float>(pos().y() * tpp);
}

// The user makes the dialog taller or shorter; its width stays.
void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (copying_ || !isVisible()) return;
    events_.form->height = static_cast<float>(height() * commands::twipsPerPixel) + nonClientHeight;
    after(events_.resize);
}

bool FormWindow::keyEvent(QKeyEvent* event) {
    const int16_t code = static_cast<int16_t>(platform::translateKeyEvent(*event).key);
    // Read before the handler runs, so a change the handler makes to the flag does not affect this
    // key.
    const bool narrowing = *events_.typeAhead && code >= 'A' && code <= 'Z';
    const auto keyDown = events_.keyDown;
    after([keyDown, code] { keyDown(code); });
    return code == keyEnter || code == keyEsc || narrowing;
}

} // namespace files::filedialogform
