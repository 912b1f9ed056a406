// The text dialog's window: made once by the main window's load (form 13), hidden between uses,
// and brought up to the dialog's state (fontviewform.h) after each of its handlers.
#pragma once

#include <string>

class QListWidget;
class QString;
class QWidget;

namespace commands {
struct ListControl;
}

namespace text {

void loadFontviewformWindow();
// The window, null before it is loaded.
QWidget* fontviewformWindow();
// A list widget brought to its state: its rows (refilled only when they differ) and the chosen row,
// its signals held meanwhile.
void copyListRows(QListWidget* widget, const commands::ListControl& state);
// A multi-line text box's text as the forms keep it (lines joined by CR LF), and as the box
// shows it.
std::string textFromBox(const QString& shown);
QString textToBox(const std::string& kept);

} // namespace text
