#include "import/cad/importpreview.h"

#include "files/drawingthumbnail.h"
#include "files/filepreview.h"
#include "import/cad/designcadpreview.h"
#include "import/cad/hpglpreview.h"
#include "import/cad/importform.h"
#include "import/postscript/postscriptpreview.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/picturefile.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"

#include <algorithm>

namespace cad {

namespace {

namespace dialog = importform;
using startup::crlf;

// Import type rows by what their preview does.
constexpr int16_t drawingRow = 0, lastPostScriptRow = 3, lastDesignCadRow = 5, dxfRow = 6, lastPlotFileRow = 8,
                  firstPictureRow = 9, lastPictureRow = 15;

constexpr float pictureWidth = 2175, pictureHeight = 1695;
// A picture is fitted into this box keeping its proportions and framed this far around.
constexpr float pictureBoxWidth = 2115, pictureBoxHeight = 1695;
constexpr float frameMargin = 30;
// The drawing-file preview lists layer points only above this count.
constexpr int32_t layerPointsShownAbove = 20;

void focusDialog() {
    if (dialog::windowHooks.activate) dialog::windowHooks.activate();
}

void showDialogState(bool repaintNow) {
    if (dialog::windowHooks.showState) dialog::windowHooks.showState(repaintNow);
}

int64_t lengthOf(const std::string& path) {
    int64_t length = 0;
    files::tryStep([&] { length = platform::fileLength(path); });
    return length;
}

// The Info window's text, shown, and the focus back on the dialog.
void showInfo(const std::string& text) {
    startup::infoText = text;
    startup::showInfoWindow();
    startup::repaintInfoWindow();
    focusDialog();
}

std::string headingAndSize(const std::string& heading, const std::string& path) {
    return heading + platform::shownPath(path) + crlf + files::fileSizeLine(path, lengthOf(path));
}

// ---- Set-up

void showPicture1() {
    dialog::Picture1Box.visible = true;
    dialog::Imagebox.visible = false;
    dialog::Picture1Box.width = pictureWidth;
    dialog::Picture1Box.height = pictureHeight;
    const int32_t w = std::max(1, commands::pixelsOfTwips(pictureWidth));
    const int32_t h = std::max(1, commands::pixelsOfTwips(pictureHeight));
    if (dialog::Picture1.width() != w || dialog::Picture1.height() != h) dialog::Picture1.resize(w, h);
    dialog::Shape1.left = dialog::Picture1Box.left;
    dialog::Shape1.top = dialog::Picture1Box.top;
    dialog::Shape1.width = dialog::Picture1Box.width;
    dialog::Shape1.height = dialog::Picture1Box.height;
}

// Picture1 cleared, the preview area's background filled 2 pixels around it, the warning label
// hidden, the Info window emptied and placed, and a running preview's file closed.
ImportPreviewArea setUp() {
    startup::hideInfoWindow();
    showPicture1();
    const ImportPreviewArea area = importPreviewArea();
    files::Thumbnail(dialog::Picture1, area.left, area.top, area.right, area.bottom, 1.0).clear();
    dialog::waarschlabel.visible = false;
    files::placeInfoWindowBeside(dialog::form, dialog::Picture1Box.top);
    files::closePreviewFile();
    showDialogState(false);
    return area;
}

// ---- The previews

void previewDrawingFile(const std::string& path, const ImportPreviewArea& area) {
    files::NativePreviewTarget target;
    target.picture = &dialog::Picture1;
    target.left = area.left;
    target.top = area.top;
    target.right = area.right;
    target.bottom = area.bottom;
    target.unitsPerPixel = 1;
    target.fitInset = 0;
    target.layerPointsShownAbove = layerPointsShownAbove;
    target.chunkRows = files::previewChunkRowsFor(path);
    target.focusDialog = focusDialog;
    files::showNativeFileInfo(path, target);
}

void previewPostScript(const std::string& path, const ImportPreviewArea& area) {
    dialog::waarschlabel.visible = false;
    showDialogState(true);
    dialog::waarschlabel.visible = true;
    postscript::PostScriptPreviewTarget target;
    target.picture = &dialog::Picture1;
    target.warningLabel = &dialog::waarschlabel;
    target.pointer = &dialog::formPointer;
    target.showDialogState = [] { showDialogState(true); };
    target.focusDialog = focusDialog;
    postscript::previewPostScriptFile(path, area.right, area.left, area.bottom, area.top, target);
}

// The file is not read: only its length and time are shown.
void previewDxf(const std::string& path) {
    dialog::Picture1.clear();
    showInfo(headingAndSize("DXF file:  ", path) + "preview not possible");
}

void previewDesignCad(const std::string& path, const ImportPreviewArea& area) {
    previewDesignCadFile(path, dialog::Picture1, area, files::previewChunkRowsFor(path),
                         [&] { showInfo(headingAndSize("DC / VinylCAD file:  ", path)); });
}

// An empty plot file leaves the Info window empty.
void previewPlot(const std::string& path, const ImportPreviewArea& area) {
    previewPlotFile(path, dialog::Picture1, area, [&] { showInfo(headingAndSize("HPGL file:  ", path)); });
}

// The picture fitted into its box keeping its proportions, framed by Shape1. A picture that
// cannot be read (missing, damaged, or larger than the loader takes) leaves the box empty.
void previewPicture(const std::string& path) {
    const std::string extension = path.substr(path.size() - std::min<size_t>(path.size(), 3));
    showInfo(headingAndSize(startup::upperCaseText(extension) + " file:  ", path));
    dialog::Picture1Box.visible = false;
    dialog::Imagebox.visible = false;
    dialog::ImageboxHasPicture = false;

    platform::Canvas picture(1, 1);
    std::string why;
    float w = 0, h = 0;
    const bool read = platform::readPictureFile(path, picture, why);
    if (read) {
        w = static_cast<float>(picture.width() * commands::twipsPerPixel);
        h = static_cast<float>(picture.height() * commands::twipsPerPixel);
    }
    if (w / pictureBoxWidth > h / pictureBoxHeight) {
        dialog::Imagebox.width = pictureBoxWidth;
        dialog::Imagebox.height = static_cast<float>(static_cast<double>(pictureBoxWidth) * h / w);
    } else {
        dialog::Imagebox.height = pictureBoxHeight;
        // Without a size the width stays as it was.
        if (h > 0) dialog::Imagebox.width = static_cast<float>(static_cast<double>(pictureBoxHeight) * w / h);
    }
    dialog::Shape1.top = dialog::Imagebox.top - frameMargin;
    dialog::Shape1.left = dialog::Imagebox.left - frameMargin;
    dialog::Shape1.width = dialog::Imagebox.width + 2 * frameMargin;
    dialog::Shape1.height = dialog::Imagebox.height + 2 * frameMargin;

    if (read) {
        const int32_t pw = std::max(1, commands::pixelsOfTwips(dialog::Imagebox.width));
        const int32_t ph = std::max(1, commands::pixelsOfTwips(dialog::Imagebox.height));
        dialog::ImageboxPicture.reset(pw, ph);
        dialog::ImageboxPicture.stretchCopy(picture, 0, 0, pw, ph, 0, 0, picture.width(), picture.height());
        dialog::ImageboxHasPicture = true;
    }
    dialog::Imagebox.visible = true;
}

} // namespace

ImportPreviewArea importPreviewArea() {
    // Picture1's scale runs from (0, 0) over its pixels.
    const auto whole = [](double v) { return static_cast<int32_t>(vb::CLng(v)); };
    return {whole(0 + 2), whole(0 + 2), whole(dialog::Picture1.width() - 4.0), whole(dialog::Picture1.height() - 4.0)};
}

void showImportPreview(int16_t typeIndex, const std::string& path) {
    const ImportPreviewArea area = setUp();
    try {
        if (typeIndex == drawingRow)
            previewDrawingFile(path, area);
        else if (typeIndex >= 1 && typeIndex <= lastPostScriptRow)
            previewPostScript(path, area);
        else if (typeIndex >= 4 && typeIndex <= lastDesignCadRow)
            previewDesignCad(path, area);
        else if (typeIndex == dxfRow)
            previewDxf(path);
        else if (typeIndex >= 7 && typeIndex <= lastPlotFileRow)
            previewPlot(path, area);
        else if (typeIndex >= firstPictureRow && typeIndex <= lastPictureRow)
            previewPicture(path);
    } catch (const platform::RuntimeError&) {
        // A preview never reports: what it could not show stays out.
    }
    files::closePreviewFile();
    focusDialog();
}

} // namespace cad
