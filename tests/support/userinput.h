// A user's mouse on a real X server, through xdotool, for probes that run the main window.
#pragma once

#include <QPoint>
#include <QStringList>

#include <vector>

class QWidget;

namespace qmtest {

// Runs xdotool with the arguments while the window handles its events, until xdotool has done
// and the command it started has ended.
bool userDoes(const QStringList& args);

// xdotool's arguments that move the mouse to the screen point.
QStringList mouseTo(const QPoint& p);

// Clicks the middle of the widget, then does the rest.
QStringList clickThen(QWidget* button, const QStringList& rest);

// Presses at the first point of the widget, moves through the others and releases at the last.
QStringList dragOnWidget(QWidget* widget, const std::vector<QPoint>& points);

} // namespace qmtest
