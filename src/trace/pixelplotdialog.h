// The Pixelplot layout of the vectorise dialog as far as the dialog's shared work calls it: the
// line count of the band widths and the grey preview. Stand-ins until the Pixelplot layout is
// built: they record their calls.
#pragma once

#include <string>
#include <vector>

namespace trace {

// The calls made since the last reset, by name.
extern std::vector<std::string> pixelplotDialogCalls;

void resetPixelplotDialog();

// Fills the band-width boxes and the line count (run by every activation of the dialog).
void showLineCount();
// Draws the grey preview of the pixel plot.
void previewPixelplot();

} // namespace trace
