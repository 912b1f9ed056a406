// The command label at the bottom of the main window and the status bar refresh. For now the
// label's text is kept and every text put there is recorded; the window's label and status
// labels follow with the main window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace commands {

extern std::string commandText;               // what the command label shows
extern std::vector<std::string> commandTexts; // every text put in the label, oldest first
extern int32_t statusBarRefreshes;            // calls of updateStatusBar

void resetMessages();

// Code above 0: language text number code into the command label; 0: the text itself;
// -1: a beep and the text in a message box with an OK button.
void showMessage(int32_t code, const std::string& text);
// Shows the text in the command label ("" empties it).
void setCommandText(const std::string& text);
// Refreshes the status labels of the main window.
void updateStatusBar();

} // namespace commands
