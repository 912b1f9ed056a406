#include "files/filepreview.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "files/drawingfile.h"
#include "files/drawingthumbnail.h"
#include "files/opendialog.h"
#include "platform/files.h"
#include "platform/inputfile.h"
#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "platform/systemcolours.h"
#include "platform/vbrules.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"

#include <algorithm>
#include <cmath>

namespace files {

namespace {

using startup::crlf;
namespace dialog = filehaalform;

constexpr float infoHeightDuringPreview = 1900;
// Where the dialog moves when the Info window must stand below it inside the main window.
constexpr float dialogTopInMainWindow = 800;
constexpr int64_t defaultDataStart = 53; // 1-based: the byte after the fixed header
constexpr size_t commentPartLength = 30;
constexpr size_t pointTableEntryBytes = 12;
constexpr size_t tifFieldLength = 40;
constexpr size_t longNameLength = 64;
constexpr int64_t extendedHeaderMinimum = 64;
constexpr int32_t oldestExtendedVersion = 1;
constexpr int32_t splitRowLimit = 32000;    // rows beyond it go into continuation blocks
constexpr int32_t blockHeaderBytes = 56;
constexpr float shownOverlayAbove = 5;
constexpr int32_t openDialogLayerPointsAbove = 10;

// The file the preview reads. Every open counts, so a preview reads only while the file is the
// one it opened: a later preview, even one that opens the same path, ends an earlier one.
PreviewFile previewFile;

std::string withoutTrailingBlanks(const std::string& s) {
    return startup::withoutTrailingBlanks(s);
}

// What the preview learns from the header; what cannot be read stays at its start value.
struct HeaderSummary {
    std::string name;
    float width = 0, height = 0;
    int32_t points = 0, overlayPoints = 0;
    float commentLength = 0;
    int64_t dataStart = 0; // 1-based position of the rows; 0: no position in the file
    std::string comment;
    std::string tifName;
    int32_t version = 0;
    int16_t textCount = 0;
    std::string bitmapPath;
};

void giveFocusToOpenDialog() {
    if (dialog::windowHooks.activate) dialog::windowHooks.activate();
}

// ---- Header

// Every field is read at its place and checked against the file's length; a count or length
// the file cannot hold fails its step instead of sizing a read.
HeaderSummary readHeader(PreviewReader& in, Thumbnail& thumbnail) {
    HeaderSummary h;
    tryStep([&] { h.name = withoutTrailingBlanks(in.text(20)); });
    tryStep([&] {
        in.seek(24);
        h.width = in.single();
        h.height = in.single();
    });
    tryStep([&] {
        in.seek(32);
        h.points = in.int16();
        in.skip(4);
        h.overlayPoints = in.int16();
    });
    tryStep([&] {
        in.seek(40);
        h.commentLength = in.single();
    });
    tryStep([&] { thumbnail.fit(h.width, h.height); });
    startup::showInfoWindow();
    startup::repaintInfoWindow();

    float storedDataStart = 0;
    tryStep([&] {
        in.seek(48);
        storedDataStart = in.single();
    });
    if (h.commentLength == 0) {
        h.dataStart = defaultDataStart;
        return h;
    }
    // The data start is a 32-bit position, as the drawing reader takes it, so a drawing whose
    // text lines end beyond 32 KB still shows its rows.
    tryStep([&] {
        if (!std::isfinite(storedDataStart)) platform::raiseError(platform::errOverflow);
        h.dataStart = std::max<int64_t>(vb::CLng(storedDataStart), 0);
    });
    tryStep([&] {
        in.seek(defaultDataStart - 1);
        if (h.commentLength == 1.0f) {
            const std::string first = in.text(commentPartLength);
            h.comment = first + crlf + in.text(commentPartLength);
        } else if (std::isfinite(h.commentLength)) {
            const int32_t n = vb::CLng(h.commentLength);
            if (n > 0) h.comment = in.text(static_cast<size_t>(n));
        }
    });
    const auto readPosition = [&] { return in.position() + 1; };
    if (readPosition() != h.dataStart) {
        tryStep([&] {
            const int16_t n = in.int16();
            if (n > 0) in.skip(static_cast<int64_t>(n) * pointTableEntryBytes);
        });
        if (readPosition() != h.dataStart) {
            tryStep([&] {
                const std::string tif = in.text(tifFieldLength);
                const size_t blank = tif.find(' ');
                if (blank != std::string::npos && blank >= 1) h.tifName = tif.substr(0, blank);
            });
        }
    }
    if (h.dataStart - readPosition() > extendedHeaderMinimum) {
        tryStep([&] { h.version = in.int32(); });
        tryStep([&] { h.name = withoutTrailingBlanks(in.text(longNameLength)); });
        tryStep([&] { h.points = in.int32(); });
        tryStep([&] { in.skip(8); });
        tryStep([&] { h.overlayPoints = in.int32(); });
        if (h.version != oldestExtendedVersion) {
            tryStep([&] { h.textCount = in.int16(); });
            tryStep([&] { h.bitmapPath = withoutTrailingBlanks(in.text(longNameLength)); });
        }
    }
    return h;
}

// Rows the file holds beyond its foreground and overlay: what remains after the rows and one
// 56-byte header per continuation block, in rows of 8 bytes.
int32_t layerPoints(const HeaderSummary& h, int64_t fileLength) {
    double expected = 8.0 * (static_cast<double>(h.points) + h.overlayPoints - 6);
    if (h.points > splitRowLimit) expected += static_cast<double>(h.points) / splitRowLimit * blockHeaderBytes;
    if (h.overlayPoints > splitRowLimit)
        expected += static_cast<double>(h.overlayPoints) / splitRowLimit * blockHeaderBytes;
    const int32_t bytes = std::max(vb::CLng(expected), 0);
    return vb::CLng(static_cast<double>(fileLength - h.dataStart - bytes) / 8);
}

std::string infoText(const HeaderSummary& h, const std::string& path, int64_t fileLength,
                     int32_t layerPointsShownAbove) {
    std::string text;
    if (h.version > 0)
        text = "Quillomark ver." + vb::strDouble(h.version / 10.0) + "  `" + h.name + "`" + crlf;
    else
        text = "Drawing file  " + std::string(" '") + h.name + "'" + crlf;
    text += fileSizeLine(path, fileLength);
    text += startup::languageText(705) + groupedNumber(h.points) + " pnt." + crlf;
    if (h.overlayPoints > shownOverlayAbove)
        text += startup::languageText(706) + "   " + groupedNumber(h.overlayPoints) + " pnt." + crlf;
    text += h.comment + crlf;
    if (h.tifName.size() > 2) text += " incl. TIF: " + h.tifName + crlf;
    int32_t layers = 0;
    tryStep([&] { layers = layerPoints(h, fileLength); });
    if (layers > layerPointsShownAbove) text += "  in layers " + groupedNumber(layers) + " pnt." + crlf;
    if (h.textCount != 0) text += crlf + std::to_string(h.textCount) + " textlines";
    if (!h.bitmapPath.empty()) text += crlf + "bitmapfile: " + h.bitmapPath;
    return text;
}

// The header in the Info window, then the rows into the prepared picture.
void preview(const std::string& path, const NativePreviewTarget& target) {
    Thumbnail thumbnail(*target.picture, target.left, target.top, target.right, target.bottom, target.unitsPerPixel,
                        target.fitInset);
    previewFile.open(path);
    PreviewReader in(previewFile);
    const HeaderSummary h = readHeader(in, thumbnail);
    startup::infoText = infoText(h, path, in.length(), target.layerPointsShownAbove);
    startup::repaintInfoWindow();

    // A data start that names no byte of the file leaves the thumbnail empty.
    if (h.dataStart < 1 || h.dataStart > in.length()) return;
    in.seek(h.dataStart - 1);
    if (target.focusDialog) target.focusDialog();
    drawThumbnailRows(in, thumbnail, target.chunkRows);
}

} // namespace

void resetFilePreview() {
    previewFile.file.close();
    previewFile.openings = 0;
}

void placeInfoWindowBeside(startup::DialogControl& dialogForm, float pictureTop) {
    using namespace commands;
    startup::hideInfoWindow();
    startup::infoLeft = dialogForm.left + dialogForm.width;
    startup::infoTop = dialogForm.top + pictureTop;
    startup::infoText.clear();
    startup::infoHeight = infoHeightDuringPreview;
    if (mainWindowLeft + mainWindowWidth - startup::infoWidth < startup::infoLeft) {
        startup::infoLeft = mainWindowLeft + mainWindowWidth - startup::infoWidth;
        startup::infoTop = dialogForm.top + dialogForm.height;
        if (mainWindowTop + mainWindowHeight < startup::infoTop + startup::infoHeight) {
            startup::infoTop = mainWindowTop + mainWindowHeight - startup::infoHeight;
            dialogForm.top = mainWindowTop + dialogTopInMainWindow;
        }
    }
    startup::repaintInfoWindow();
    startup::showInfoWindow();
}

int previewChunkRowsFor(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(commands::lowerCaseCode(static_cast<unsigned char>(c))); });
    const bool floppy = lower.find("a:") != std::string::npos || lower.find("b:") != std::string::npos;
    return floppy ? previewFloppyChunkRows : previewChunkRows;
}

std::string fileModifiedText(const std::string& path) {
    std::string modified;
    tryStep([&] {
        const platform::DateTime d = platform::fileModified(path);
        modified = platform::shownDateTimeText(d);
    });
    return modified;
}

std::string fileSizeLine(const std::string& path, int64_t length) {
    return groupedNumber(length) + " Bytes" + "   .....    " + fileModifiedText(path) + crlf;
}

void showNativeFileInfo(const std::string& path, const NativePreviewTarget& target) {
    try {
        preview(path, target);
    } catch (const PreviewClosed&) {
    } catch (const platform::RuntimeError&) {
        // The file could not be opened: there is nothing to show.
    }
    previewFile.file.close();
    if (target.focusDialog) target.focusDialog();
}

void showNativeFileInfo(const std::string& path) {
    dialog::sizeThumbnail();
    const double tpp = commands::twipsPerPixel;
    NativePreviewTarget target;
    target.picture = &dialog::Picture1;
    target.left = 8;
    target.top = 3;
    target.right = vb::CInt(static_cast<float>(dialog::Picture1.width()) * tpp - 5);
    target.bottom = vb::CInt(static_cast<float>(dialog::Picture1.height()) * tpp - 8);
    target.unitsPerPixel = tpp;
    target.fitInset = 4;
    target.layerPointsShownAbove = openDialogLayerPointsAbove;
    target.chunkRows = previewChunkRowsFor(path);
    target.focusDialog = giveFocusToOpenDialog;
    placeInfoWindowBeside(dialog::form, dialog::Picture1Box.top);
    Thumbnail(*target.picture, target.left, target.top, target.right, target.bottom, tpp).clear();
    dialog::Picture1.refresh();
    showNativeFileInfo(path, target);
}

void closePreviewFile() {
    previewFile.close();
}

PreviewFile& sharedPreviewFile() {
    return previewFile;
}

std::string groupedNumber(int64_t value) {
    if (value == 0) return "";
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

} // namespace files
