// The size a window's label takes for its text in the program's window font, so that a form
// can lay itself out by its texts with or without a screen.
#pragma once

#include <string>

namespace platform {

// The windows place their controls where the design puts them, for one font: the program sets
// that font itself instead of taking the desktop's, so a larger or wider desktop font does not
// cut their texts. The main window's labels use a smaller size of it.
inline constexpr const char* windowFontFamily = "DejaVu Sans";
inline constexpr double windowFontPoints = 9, mainWindowFontPoints = 8;
// Makes the window font the application's font (once a QApplication stands).
void useWindowFont();

// The widest line and the height of all lines, in pixels, of a Windows-1252 text whose lines
// end in CR LF, in the window font at pointSize (0: the window font's own size). Without a Qt
// application (no window font) each character is a cell of 7 by 16.
void measureLabelText(const std::string& text, double& widthPixels, double& heightPixels, double pointSize = 0);

// The platform's fixed-pitch font, for tables whose columns are character positions: its family
// and, at pointSize, the width of one character cell and the height of a line in pixels.
// Without a Qt application a cell is 7 by 16 and the family "monospace".
std::string fixedPitchFamily();
void measureFixedPitchCell(double pointSize, double& cellWidthPixels, double& lineHeightPixels);

// The text as a label shows it: Windows-1252 to UTF-8 with each CR LF one line break.
std::string labelTextUtf8(const std::string& text);

} // namespace platform
