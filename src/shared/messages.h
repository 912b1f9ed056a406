// The command label commandbox at the foot of the main window, where prompts and short
// messages appear, and the one way every part of the program writes a message.
#pragma once

#include "shared/mainwindowstate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace commands {

// The program's default title, on its message boxes.
inline constexpr const char* programTitle = "Quillomark";

// Its caption is the message; its width follows the text (7 pixels a character).
extern ControlState commandbox;
// The texts put in the command label since the last reset, oldest first: progress texts
// flash by faster than anyone reads them, so tests read them here. Only the latest are kept
// (at least commandTextsKept of them; a save of a large drawing shows tens of thousands).
extern std::vector<std::string> commandTexts;
inline constexpr size_t commandTextsKept = 1000;

void resetMessages();

// Code -1: a beep, then a modal box with the text and an OK button (the label is left as it
// was). Code 0: the text goes into the command label. Any other code: language text number
// code goes there and the text is not used; a code outside the language table raises error 9.
void showMessage(int32_t code, const std::string& text);

// The command label takes the text, becomes 7 pixels wide per character and is repainted at
// once.
void setCommandText(const std::string& text);

} // namespace commands
