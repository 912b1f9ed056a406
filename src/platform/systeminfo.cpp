/*
 * Measures the usable screen, and records each requested end of the program before asking Qt to
 * exit.
 */
#include "platform/systeminfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace platform {

float osVersionValue = 6;
std::vector<int> programEndCodes;

void resetSystemInfo() {
    osVersionValue = 6;
    programEndCodes.clear();
}

void availableScreenSize(int& width, int& height) {
    width = height = 0;
    // A console-only application also ends here, with the size left at 0 x 0.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        width = area.width();
        height = area.height();
    }
}

void endProgram(int code) {
    // Recorded first, as exit() does nothing without a running event loop.
    programEndCodes.push_back(code);
    QCoreApplication::exit(code);
}

} // namespace platform
