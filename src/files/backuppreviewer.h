// The message dialog's backup preview, drawn from the drawing file: a drawing file as a small
// line picture in the dialog's picture (shared/backuppreview.h), its work area fitted into the
// picture, every figure as lines between its points, text blocks as their box with both
// diagonals in blue. It never changes the current drawing.
#pragma once

#include <string>

namespace files {

void resetBackupPreviewFile();
// What startup::previewDrawingFile and closeBackupPreview do (shared/backuppreview.h).
void drawBackupPreview(const std::string& path);
void closeBackupPreviewFile();
// Sets startup::backupPreviewHooks to the two above; done once at start-up.
void installBackupPreview();

} // namespace files
