// The command label's width during a walk that shows a text at each of many steps.
#pragma once

namespace commands {

// A walk has each text measured only when it can be seen: while a CommandWidthLater stands,
// setCommandText keeps the label's width as it was, and settleCommandWidth() gives it the width
// of the last text set. The walk settles before it pumps events or opens a window; the last
// guard settles as it goes.
class CommandWidthLater {
  public:
    CommandWidthLater();
    ~CommandWidthLater();
    CommandWidthLater(const CommandWidthLater&) = delete;
    CommandWidthLater& operator=(const CommandWidthLater&) = delete;
};
void settleCommandWidth();

// Set by the main window: shows the label at the width of its new text at once, since a command
// that waits pumps the window's events without laying the window out again.
extern void (*placeCommandLabel)();

} // namespace commands
