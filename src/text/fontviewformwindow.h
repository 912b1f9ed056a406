// The text dialog's window: made once by the main window's load (form 13), hidden between uses,
// and brought up to the dialog's state (fontviewform.h) after each of its handlers.
#pragma once

class QWidget;

namespace text {

void loadFontviewformWindow();
// The window, null before it is loaded.
QWidget* fontviewformWindow();

} // namespace text
