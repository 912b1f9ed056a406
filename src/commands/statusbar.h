// The command label's messages and the status labels. For now the label is plain state and
// the status refresh is counted; the main window's labels come with the command system.
#pragma once

#include <cstdint>
#include <string>

namespace commands {

extern std::string commandboxCaption; // what the command label shows
extern int updateStatusBarCount;      // status refreshes asked since the last reset

void resetStatusBar();

// Code -1: a beep and a message box with the text (the label is left as it was); 0: the text
// goes into the command label; any other code: language text number code goes there.
void showMessage(int16_t code, const std::string& text);
void updateStatusBar();

} // namespace commands
