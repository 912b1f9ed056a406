// The preview of a drawing file in the open dialog (and, on its own target, in the import dialog):
// a summary of its header in the Info window beside the dialog and a thumbnail of its rows in the
// dialog's picture. It reads the file row by row, touches nothing of the drawing, and lets events
// run between chunks of rows, so the dialog stays usable while a large file is drawn; closing the
// preview file stops it.
#pragma once

#include "shared/usermessage.h"

#include <cstdint>
#include <string>

namespace platform {
class Canvas;
}

namespace files {

struct PreviewFile;

// Rows drawn between two event pumps; fewer on a floppy drive (a path holding "a:" or "b:").
constexpr int previewChunkRows = 61;
constexpr int previewFloppyChunkRows = 11;

void resetFilePreview();

// Where a dialog shows a drawing file's preview and how its preview differs: the picture and the
// thumbnail's area on it (in units, unitsPerPixel of them to a pixel; the fit leaves fitInset
// units unused), the layer points shown only above a count, the rows between event pumps, and
// how the dialog gets the focus back.
struct NativePreviewTarget {
    platform::Canvas* picture = nullptr;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    double unitsPerPixel = 1;
    int32_t fitInset = 0;
    int32_t layerPointsShownAbove = 10;
    int chunkRows = previewChunkRows;
    void (*focusDialog)() = nullptr;
};

// The Info window made ready for a preview: hidden, emptied, 1900 twips high, placed right of the
// dialog at the picture's height (pictureTop inside the dialog), or below the dialog when it would
// pass the main window's right edge, and then lifted to end at the main window's bottom, the
// dialog moving to 800 twips below the main window's top; shown again.
void placeInfoWindowBeside(startup::DialogControl& dialogForm, float pictureTop);
// The rows between two event pumps for a file at path: fewer on a floppy drive.
int previewChunkRowsFor(const std::string& path);
// The file's date and time of last change as the user's desktop writes them ("" when they cannot
// be read).
std::string fileModifiedText(const std::string& path);
// "2,500 Bytes   .....    " and the file's date and time of last change, CR LF.
std::string fileSizeLine(const std::string& path, int64_t length);

// The preview on a target whose picture is cleared and whose Info window stands ready: the
// header in the Info window, the rows drawn into the picture. It ends early when the preview file
// is closed under it; on return the preview file is closed and the dialog has the focus.
void showNativeFileInfo(const std::string& path, const NativePreviewTarget& target);

// Shows the header of the drawing file at path in the Info window and draws its rows into
// the open dialog's Picture1. A field that cannot be read leaves its line out or its value at
// 0; a data start that lies nowhere in the file gives no thumbnail. It ends early when the
// preview file is closed under it (another file was chosen meanwhile). On return the preview
// file is closed and the dialog has the focus.
void showNativeFileInfo(const std::string& path);
// Closes the preview file, which stops a preview that is running.
void closePreviewFile();
// The one file that the dialogs' previews read: each preview opens it, so a newer preview ends a
// running one at its next read.
PreviewFile& sharedPreviewFile();

// A whole number with its digits grouped by thousands ("1,234,567"), nothing for 0.
std::string groupedNumber(int64_t value);

} // namespace files
