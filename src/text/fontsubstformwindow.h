// The windows of the font substitution: the substitution dialog (fontsubstituteform.h) and the
// list of substitutions (fontsubstlistform.h). Each is made when its state is first shown and
// brought up to the state after each of its handlers.
#pragma once

class QWidget;

namespace text {

// Points both forms at their windows (the main window's load).
void installFontSubstitutionWindows();
// The windows, null before they are first shown.
QWidget* fontsubstituteformWindow();
QWidget* fontsubstlistformWindow();

} // namespace text
