// Where a dialog window stands on the screen. The program places a window by the corner of its
// frame (the title bar and border the window manager draws); the window system, once a window has
// been on the screen, hidden and resized, takes a move for the corner of what lies inside the
// frame, and the window would open a title bar's height higher than before.
#pragma once

#include <QPoint>

class QWidget;

namespace platform {

// Puts the window's frame corner at the point, for a window shown or hidden, at its first showing
// and at every one after: it opens where it is placed, whatever its size was the last time.
void placeWindow(QWidget* window, const QPoint& frameCorner);

} // namespace platform
