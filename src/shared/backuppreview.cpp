/*
 * Holds the preview picture, one pixel by one at the start, and passes drawing and closing on to
 * whichever hooks are set.
 */
#include "shared/backuppreview.h"

namespace startup {

platform::Canvas usermsgPicture1(1, 1);
BackupPreviewHooks backupPreviewHooks;

void resetBackupPreview() {
    usermsgPicture1.reset(1, 1);
}

void previewDrawingFile(const std::string& path) {
    if (backupPreviewHooks.preview) backupPreviewHooks.preview(path);
}

void closeBackupPreview() {
    if (backupPreviewHooks.close) backupPreviewHooks.close();
}

} // namespace startup
