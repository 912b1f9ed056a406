// The open dialog's preview of a drawing file: a summary of its header in the Info window
// beside the dialog and a thumbnail of its rows in the dialog's picture. It reads the file row
// by row, touches nothing of the drawing, and lets events run between chunks of rows, so the
// dialog stays usable while a large file is drawn; closing the preview file stops it.
#pragma once

#include <cstdint>
#include <string>

namespace files {

// Rows drawn between two event pumps; fewer on a floppy drive (a path holding "a:" or "b:").
constexpr int previewChunkRows = 61;
constexpr int previewFloppyChunkRows = 11;

void resetFilePreview();

// Shows the header of the drawing file at path in the Info window and draws its rows into
// the open dialog's Picture1. A field that cannot be read leaves its line out or its value at
// 0; a data start that lies nowhere in the file gives no thumbnail. It ends early when the
// preview file is closed under it (another file was chosen meanwhile). On return the preview
// file is closed and the dialog has the focus.
void showNativeFileInfo(const std::string& path);
// Closes the preview file, which stops a preview that is running.
void closePreviewFile();

// A whole number with its digits grouped by thousands ("1,234,567"), nothing for 0.
std::string groupedNumber(int64_t value);

} // namespace files
