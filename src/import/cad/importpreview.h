// The import dialog's preview of the chosen file: by its type row it draws the file into the
// dialog's Picture1 or shows it in Imagebox and writes what it found into the Info window. It
// only reads the file and never changes the drawing. For now it records its calls and shows
// nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cad {

struct ImportPreviewCall {
    int16_t row;
    std::string path;
    bool operator==(const ImportPreviewCall&) const = default;
};
// Every preview asked for, in order.
extern std::vector<ImportPreviewCall> importPreviewCalls;

void resetImportPreview();

void showImportPreview(int16_t row, const std::string& path);

} // namespace cad
