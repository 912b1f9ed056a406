/*
 * Reads window colours from the active palette at each call, so a changed palette shows at the
 * next call.
 */
#include "platform/systemcolours.h"

#include "platform/canvas.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

namespace {

int32_t paletteColour(QPalette::ColorRole role, int32_t without) {
    // The cast gives null both without an application and with a console-only one, which has no
    // palette.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return without;
    const QColor c = QGuiApplication::palette().color(QPalette::Active, role);
    return rgb(c.red(), c.green(), c.blue());
}

} // namespace

int32_t systemWindowColour() {
    return paletteColour(QPalette::Base, rgb(255, 255, 255));
}

int32_t systemWindowTextColour() {
    return paletteColour(QPalette::Text, rgb(0, 0, 0));
}

} // namespace platform
