// The import dialog's preview of the chosen file: by its type row it draws the file into the
// dialog's Picture1 or shows it in Imagebox, and writes what it found into the Info window beside
// the dialog. It only reads the file, never changes the drawing and never shows an error: a step
// that fails on the file is left out. The drawing-file preview lets events run while it draws, so
// another file can be chosen meanwhile; that preview's start ends the running one, and only the
// newest preview's text and picture remain.
#pragma once

#include <cstdint>
#include <string>

namespace cad {

// The preview area inside Picture1, in its pixels: 2 from the left and top, 4 short of its width
// and height.
struct ImportPreviewArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
ImportPreviewArea importPreviewArea();

// The preview of the file at path for the type row (-1: none chosen, which leaves the Info window
// empty and the preview area blank).
void showImportPreview(int16_t typeIndex, const std::string& path);

} // namespace cad
