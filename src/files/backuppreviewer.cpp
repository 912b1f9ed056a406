#include "files/backuppreviewer.h"

#include "files/drawingthumbnail.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/backuppreview.h"
#include "shared/mainwindowstate.h"
#include "shared/usermessage.h"

#include <algorithm>
#include <cmath>

namespace files {

using startup::usermsgPicture1;
using startup::usermsg;
using startup::backupPreviewChunkRows;

namespace {

constexpr int64_t defaultDataStart = 52; // 0-based: the byte after the fixed header
constexpr int64_t widthAt = 24, markAt = 40, dataStartAt = 48;
constexpr int32_t frameInset = 2;

PreviewFile previewFile;

// The picture's size in pixels from its control's size in twips.
void sizePicture() {
    const int32_t w = std::max(1, commands::pixelsOfTwips(usermsg.Picture1.width));
    const int32_t h = std::max(1, commands::pixelsOfTwips(usermsg.Picture1.height));
    if (usermsgPicture1.width() != w || usermsgPicture1.height() != h) usermsgPicture1.reset(w, h);
}

void preview(const std::string& path) {
    sizePicture();
    Thumbnail thumbnail(usermsgPicture1, frameInset, frameInset, usermsgPicture1.width() - frameInset,
                               usermsgPicture1.height() - frameInset, 1.0);
    thumbnail.clear();
    usermsgPicture1.refresh();

    previewFile.open(path);
    PreviewReader in(previewFile);
    tryStep([&] {
        in.seek(widthAt);
        const float width = in.single();
        const float height = in.single();
        thumbnail.fit(width, height);
    });
    float mark = 0, storedStart = 0;
    tryStep([&] {
        in.seek(markAt);
        mark = in.single();
    });
    tryStep([&] {
        in.seek(dataStartAt);
        storedStart = in.single();
    });
    in.seek(defaultDataStart);
    // The rows' position is a 32-bit value counted from 1; one that names no byte of the file
    // (0, beyond its end, not a number) is not taken and the rows are read from byte 53.
    if (mark != 0)
        tryStep([&] {
            if (!std::isfinite(storedStart)) platform::raiseError(platform::errOverflow);
            in.seek(static_cast<int64_t>(vb::CLng(storedStart)) - 1);
        });
    drawThumbnailRows(in, thumbnail, backupPreviewChunkRows);
}

} // namespace

void resetBackupPreviewFile() {
    previewFile.file.close();
    previewFile.openings = 0;
}

void drawBackupPreview(const std::string& path) {
    try {
        preview(path);
    } catch (const PreviewClosed&) {
        return; // a later preview owns the file now
    } catch (const platform::RuntimeError&) {
        // The file could not be opened: nothing to show.
    }
    previewFile.file.close();
}

void closeBackupPreviewFile() {
    previewFile.file.close();
}

void installBackupPreview() {
    startup::backupPreviewHooks = {&drawBackupPreview, &closeBackupPreviewFile};
}

} // namespace files
