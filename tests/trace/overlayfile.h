// For the vectorise dialog's on-screen tests: a picture file made by the test and loaded as the
// bitmap overlay, and the dialog opened from the menus as a user opens it.
#pragma once

#include "platform/files.h"
#include "startup/quillomarkform.h"
#include "support/userinput.h"
#include "support/virtualdisplay.h"
#include "trace/scanformwindow.h"
#include "support/picturefiles.h"
#include "tracehelpers.h"

#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>

namespace qmtest {

// A BMP file of the name in the drive root, w x h pixels of colour(x, y), loaded as the bitmap
// overlay as loadOverlayFile loads it; false when it cannot be written or loaded.
inline bool overlayFromNewFile(const std::string& name, int w, int h, const std::function<QColor(int, int)>& colour) {
    const std::string path = platform::driveRoot + "/" + name;
    return writeTestPicture(path, w, h, "BMP", colour) && loadOverlayFile(path);
}


// The pixels in which two pictures differ (over the part they share).
inline int changedPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// Drawing > Bitmap overlay > Vectorise bitmap through the menus: the dialog's window once it is
// on the screen, nullptr when it does not get there.
inline QWidget* userOpensVectoriseDialog(commands::QuillomarkForm& form) {
    if (!clickThroughMenus(form.menuBar(), {form.tekenmenuitem[2], form.bitmapmenuitem[5]})) return nullptr;
    const bool shown = pumpUntil([] {
        QWidget* d = trace::scanformWindow();
        return d != nullptr && d->isVisible() && d->windowHandle() != nullptr && d->windowHandle()->isExposed();
    });
    return shown ? trace::scanformWindow() : nullptr;
}

// The dialog's button of the name once it is enabled and shown with the dialog active; nullptr
// when it does not get there.
inline QPushButton* readyButton(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QPushButton*>(name);
    if (button == nullptr ||
        !pumpUntil([&] { return button->isEnabled() && button->isVisible() && dialog->isActiveWindow(); }))
        return nullptr;
    return button;
}

} // namespace qmtest
