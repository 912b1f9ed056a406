#include "trace/pixelplotdialog.h"

namespace trace {

std::vector<std::string> pixelplotDialogCalls;

void resetPixelplotDialog() {
    pixelplotDialogCalls.clear();
}

void showLineCount() {
    pixelplotDialogCalls.emplace_back("showLineCount");
}

void previewPixelplot() {
    pixelplotDialogCalls.emplace_back("previewPixelplot");
}

} // namespace trace
