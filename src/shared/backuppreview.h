// The message dialog's preview of a backup: previewDrawingFile draws a drawing file as a small
// line picture into the dialog's picture Picture1, beside the backup list, so the user can
// recognise a backup before restoring it. It never changes the current drawing.
#pragma once

#include "platform/canvas.h"

#include <string>

namespace startup {

// The message dialog's picture (its size follows the usermsg control Picture1).
extern platform::Canvas usermsgPicture1;
// Rows drawn between two event pumps.
constexpr int backupPreviewChunkRows = 61;

// The preview reads drawing files, which the file layer does: it sets these hooks at start-up
// (files/backuppreviewer.h). Unset (no file layer), a preview shows nothing.
struct BackupPreviewHooks {
    void (*preview)(const std::string& path) = nullptr;
    void (*close)() = nullptr;
};
extern BackupPreviewHooks backupPreviewHooks;

void resetBackupPreview();

// Draws the drawing file at path into usermsgPicture1: its work area fitted into the picture, every
// figure as lines between its points, text blocks as their box with both diagonals in blue.
// A file that does not exist or cannot be read leaves the picture empty (nothing is created);
// a row position outside the file reads the rows from byte 53. On return the file is closed.
void previewDrawingFile(const std::string& path);
// Closes the preview's file, which ends a preview that is running.
void closeBackupPreview();

} // namespace startup
