#include "platform/formwindows.h"

#include <QPointer>
#include <QWidget>

#include <array>

namespace platform {

namespace {

std::array<QPointer<QWidget>, lastFormId + 1> windows;

QWidget* windowOf(int16_t formId) {
    if (formId < firstFormId || formId > lastFormId) return nullptr;
    return windows[static_cast<size_t>(formId)].data();
}

} // namespace

void registerFormWindow(int16_t formId, QWidget* window) {
    if (formId < firstFormId || formId > lastFormId) return;
    windows[static_cast<size_t>(formId)] = window;
}

void unregisterFormWindow(int16_t formId) {
    registerFormWindow(formId, nullptr);
}

void resetFormWindows() {
    for (auto& w : windows)
        w.clear();
}

bool formWindowLoaded(int16_t formId) {
    return windowOf(formId) != nullptr;
}

bool formWindowEnabled(int16_t formId) {
    const QWidget* w = windowOf(formId);
    return w && w->isEnabled();
}

bool formWindowVisible(int16_t formId) {
    const QWidget* w = windowOf(formId);
    return w && w->isVisible();
}

void setFormWindowEnabled(int16_t formId, bool enabled) {
    if (QWidget* w = windowOf(formId)) w->setEnabled(enabled);
}

void showFormWindow(int16_t formId) {
    if (QWidget* w = windowOf(formId)) w->show();
}

void hideFormWindow(int16_t formId) {
    if (QWidget* w = windowOf(formId)) w->hide();
}

void focusFormWindow(int16_t formId) {
    QWidget* w = windowOf(formId);
    if (!w) return;
    w->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

void refreshFormWindow(int16_t formId) {
    if (QWidget* w = windowOf(formId); w && w->isVisible()) w->repaint();
}

void unloadFormWindow(int16_t formId) {
    QWidget* w = windowOf(formId);
    unregisterFormWindow(formId);
    if (w) w->close();
}

} // namespace platform
