// The message dialog's value frames (layouts 150 and 200 to 209): their set-up, what the first
// button takes from them and what they hand back after the wait. The handlers the frames run
// while the dialog waits are declared with the form's events in usermessage.h.
#pragma once

#include <cstdint>
#include <string>

namespace startup {

constexpr int32_t messageCopyOffset = 200;
constexpr int32_t messageStepRepeat = 202;
constexpr int32_t messageSize = 204;
constexpr int32_t messageRotate = 207;
constexpr int32_t messageMirror = 208;
constexpr int32_t messageMoveOffset = 209;

// A typed value as the first button takes it: its first "," becomes "."; when it holds "(",
// the first "(" and the first ")" become blanks and the leading blanks go.
std::string typedValue(std::string text);
// The first "," of the text becomes ".".
void firstCommaToPoint(std::string& text);

// Sets the frame of a value layout up; any other layout is left alone.
void setUpValueFrame(int32_t layout, std::string& button1, std::string& button2);
// At activation: the numbers the two value boxes start with.
void rememberCopyStart();
// The first button's steps for the frames that are shown.
void valueFramesOnFirstButton();
// After the wait: the counts, the mirror choice and the size refused above 2000 cm.
void handBackValueFrames(int32_t layout, const std::string& button1, const std::string& button2);

} // namespace startup
