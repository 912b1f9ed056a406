// The table editor's window (form 16): made when the editor is first shown, hidden between uses,
// and brought up to the editor's state (multilineform.h) after each of its handlers.
#pragma once

class QWidget;

namespace text {

// Points the editor at its window (the main window's load).
void installMultilineformWindow();
// The window, null before it is first shown.
QWidget* multilineformWindow();

} // namespace text
