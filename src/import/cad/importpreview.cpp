#include "import/cad/importpreview.h"

namespace cad {

std::vector<ImportPreviewCall> importPreviewCalls;

void resetImportPreview() {
    importPreviewCalls.clear();
}

void showImportPreview(int16_t row, const std::string& path) {
    importPreviewCalls.push_back({row, path});
}

} // namespace cad
