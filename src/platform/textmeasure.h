// The size a window's label takes for its text in the program's window font, so that a form
// can lay itself out by its texts with or without a screen.
#pragma once

#include <string>

namespace platform {

// The widest line and the height of all lines, in pixels, of a Windows-1252 text whose lines
// end in CR LF. Without a Qt application (no window font) each character is a cell of 7 by 16.
void measureLabelText(const std::string& text, double& widthPixels, double& heightPixels);

// The text as a label shows it: Windows-1252 to UTF-8 with each CR LF one line break.
std::string labelTextUtf8(const std::string& text);

} // namespace platform
