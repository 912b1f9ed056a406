#include "platform/windowplace.h"

#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// How far the inside of the window lies from its frame's corner, as last seen on the screen.
const char* const frameOffsetProperty = "quillomarkFrameOffset";

} // namespace

void placeWindow(QWidget* window, const QPoint& frameCorner) {
    if (window->isVisible()) {
        const QPoint offset = window->geometry().topLeft() - window->frameGeometry().topLeft();
        if (!offset.isNull()) window->setProperty(frameOffsetProperty, offset);
        if (window->pos() != frameCorner) window->move(frameCorner);
        return;
    }
    // Before its first showing the window system places the frame's corner itself.
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        window->move(frameCorner);
        return;
    }
    // Hidden again: its inside is placed where it lies within the frame.
    window->setGeometry(QRect(frameCorner + window->property(frameOffsetProperty).toPoint(), window->size()));
}

} // namespace platform
