#include "files/filedialogform.h"

#include "shared/mainwindowstate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/textcodec.h"

#include <QComboBox>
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
    if (box->currentIndex() != index) box->setCurrentIndex(index);
}

std::vector<std::string> shownDriveEntries(const std::vector<std::string>& entries) {
    std::vector<std::string> shown;
    shown.reserve(entries.size());
    for (const std::string& e : entries) shown.push_back(platform::shownDriveEntry(e));
    return shown;
}

void setText(QLineEdit* edit, const std::string& text) {
    if (platform::fromQString(edit->text()) != text) edit->setText(platform::toQString(text));
}

void runTrapped(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const platform::RuntimeError& e) {
        platform::beep();
        platform::messageBox(e.description(), "Quillomark");
    }
}

} // namespace files::filedialogform
