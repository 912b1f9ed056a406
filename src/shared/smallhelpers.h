// Small helpers used all over the program: number pictures for labels and captions, swapping
// two values, the error box, the no-op, and the drawing colours.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace commands {

// The canvas background colour (red + 256 * green + 65536 * blue), also the colour of negative
// line kinds.
extern int32_t canvasBackColour;

void resetSmallHelpers();

// Writes value by a picture such as "##0.0#" or " ####.0#": the picture's length is the
// result's length, its point places the decimals, a leading blank right-aligns on the point;
// values too small for the decimals get one or two more.
std::string formatNumber(float value, const std::string& picture);

template <typename T> void swapValues(T& a, T& b) { std::swap(a, b); }

// A modal box with the text, the title "ERROR" and one OK button; returns the button's number.
int errorBox(const std::string& text);

void doNothing(int16_t& flag);

// Sets canvasBackColour to white and gives the canvas that background.
void setDrawingColours();

} // namespace commands
