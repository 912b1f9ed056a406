#include "files/filepreview.h"

#include "commands/inputstate.h"
#include "commands/mainwindowstate.h"
#include "files/drawingfile.h"
#include "files/opendialog.h"
#include "platform/files.h"
#include "platform/inputfile.h"
#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "platform/systemcolours.h"
#include "platform/vbrules.h"
#include "startup/infowindow.h"
#include "startup/languagetexts.h"
#include "startup/menustart.h"
#include "store/drawingrows.h"

#include <algorithm>
#include <cmath>

namespace files {

namespace {

using startup::crlf;
namespace dialog = filehaalform;

constexpr int32_t crossColour = platform::rgb(0, 0, 255);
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
constexpr int64_t blockHeaderRest = 48;     // a block header after its mark and code
constexpr int64_t figureBoxRest = 32;       // a figure box record's four rows
constexpr int32_t splitRowLimit = 32000;    // rows beyond it go into continuation blocks
constexpr int32_t blockHeaderBytes = 56;
constexpr float shownOverlayAbove = 5, shownLayerPointsAbove = 10;
// The counter that finds a text block's index row: every point and marker adds 1, a text
// block's marker sets it so that its index row is the one that brings it to -1.
constexpr int64_t textBlockLastRow = -1;
constexpr int64_t textBlockStart = -5;
constexpr int64_t countingStart = 10;

// The file the preview reads. Every open counts, so a preview reads only while the file is the
// one it opened: a later preview, even one that opens the same path, ends an earlier one.
platform::PositionedInputFile previewFile;
int64_t previewOpenings = 0;

// The preview file was closed under the preview.
struct PreviewClosed {};

// Reads fields at a 0-based position that moves on; a field past the end raises error 62 and
// leaves the position where it was.
class PreviewReader {
  public:
    PreviewReader() : opening_(previewOpenings) {}

    int64_t position() const { return position_; }
    int64_t length() const { return previewFile.length(); }
    bool atEnd() const {
        check();
        return position_ >= length();
    }
    void seek(int64_t to) {
        check();
        if (to < 0 || to > length()) platform::raiseError(platform::errInputPastEnd);
        position_ = to;
    }
    void skip(int64_t n) { seek(position_ + n); }
    std::string text(size_t n) {
        check();
        std::string b = previewFile.read(position_, n);
        position_ += static_cast<int64_t>(n);
        return b;
    }
    float single() {
        const std::string b = text(4);
        return platform::LittleEndianReader(b).single();
    }
    int16_t int16() {
        const std::string b = text(2);
        return platform::LittleEndianReader(b).int16();
    }
    int32_t int32() {
        const std::string b = text(4);
        return platform::LittleEndianReader(b).int32();
    }

  private:
    void check() const {
        if (!previewFile.isOpen() || previewOpenings != opening_) throw PreviewClosed{};
    }
    int64_t opening_;
    int64_t position_ = 0;
};

// A step that fails on a damaged file is left out; the preview goes on with the next.
template <class Step> void tryStep(Step&& step) {
    try {
        step();
    } catch (const platform::RuntimeError&) {
    }
}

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

// The thumbnail's frame, pen and scale, in the picture's twips.
class Thumbnail {
  public:
    void setUp() {
        const float tpp = commands::twipsPerPixel;
        dialog::sizeThumbnail();
        left_ = 8;
        right_ = vb::CInt(static_cast<float>(dialog::Picture1.width()) * tpp - 5);
        top_ = 3;
        bottom_ = vb::CInt(static_cast<float>(dialog::Picture1.height()) * tpp - 8);
    }
    void clear() {
        dialog::Picture1.clear();
        dialog::Picture1.filledBox(pixel(left_ - 2), pixel(top_ - 2), pixel(right_ + 2), pixel(bottom_ + 2),
                                   platform::systemWindowColour());
        penX_ = static_cast<float>(right_ + 2);
        penY_ = static_cast<float>(bottom_ + 2);
    }
    // The smaller of the two fits; error 11 for a width or height of 0, 6 beyond a Single.
    void fit(float width, float height) {
        if (width == 0 || height == 0) platform::raiseError(platform::errDivisionByZero);
        const double byWidth = (right_ - left_ - 4) / static_cast<double>(width);
        const double byHeight = (bottom_ - top_ - 4) / static_cast<double>(height);
        if (!std::isfinite(byWidth) || !std::isfinite(byHeight)) platform::raiseError(platform::errOverflow);
        scale_ = vb::CSng(std::min(byWidth, byHeight));
    }
    void lineTo(float x, float y, int32_t colour) {
        const float tx = placeX(x), ty = placeY(y);
        dialog::Picture1.line(pixel(penX_), pixel(penY_), pixel(tx), pixel(ty), colour);
        penX_ = tx;
        penY_ = ty;
    }
    void dot(float x, float y) {
        const float tx = placeX(x), ty = placeY(y);
        dialog::Picture1.pset(pixel(tx), pixel(ty), platform::systemWindowTextColour());
        penX_ = firstX_ = tx;
        penY_ = firstY_ = ty;
    }
    void lineToFirst(int32_t colour) {
        dialog::Picture1.line(pixel(penX_), pixel(penY_), pixel(firstX_), pixel(firstY_), colour);
        penX_ = firstX_;
        penY_ = firstY_;
    }

  private:
    // A point of the drawing in the picture's twips, y growing upward.
    float placeX(float x) const { return static_cast<float>(left_) + x * scale_; }
    float placeY(float y) const { return static_cast<float>(bottom_) - y * scale_; }
    // Twips as a pixel of the picture; error 6 for a place no pixel can hold.
    static int32_t pixel(double twips) {
        const double p = std::nearbyint(twips / commands::twipsPerPixel);
        if (!std::isfinite(p) || std::fabs(p) > 2e9) platform::raiseError(platform::errOverflow);
        return static_cast<int32_t>(p);
    }

    int32_t left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    float scale_ = 0;
    float penX_ = 0, penY_ = 0, firstX_ = 0, firstY_ = 0;
};

void giveFocusToDialog() {
    if (dialog::windowHooks.activate) dialog::windowHooks.activate();
}

// ---- Preparation

// The Info window beside the dialog, or below it when it would leave the main window, and then
// inside the main window's lower edge.
void placeInfoWindow() {
    using namespace commands;
    startup::hideInfoWindow();
    startup::infoLeft = dialog::form.left + dialog::form.width;
    startup::infoTop = dialog::form.top + dialog::Picture1Box.top;
    startup::infoText.clear();
    startup::infoHeight = infoHeightDuringPreview;
    if (mainWindowLeft + mainWindowWidth - startup::infoWidth < startup::infoLeft) {
        startup::infoLeft = mainWindowLeft + mainWindowWidth - startup::infoWidth;
        startup::infoTop = dialog::form.top + dialog::form.height;
        if (mainWindowTop + mainWindowHeight < startup::infoTop + startup::infoHeight) {
            startup::infoTop = mainWindowTop + mainWindowHeight - startup::infoHeight;
            dialog::form.top = mainWindowTop + dialogTopInMainWindow;
        }
    }
    startup::repaintInfoWindow();
    startup::showInfoWindow();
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

std::string infoText(const HeaderSummary& h, const std::string& path, int64_t fileLength) {
    std::string text;
    if (h.version > 0)
        text = "Quillomark ver." + vb::strDouble(h.version / 10.0) + "  `" + h.name + "`" + crlf;
    else
        text = "Korvan file  " + std::string(" '") + h.name + "'" + crlf;
    std::string modified;
    tryStep([&] {
        const platform::DateTime d = platform::fileModified(path);
        modified = platform::dateText(d) + " " + platform::timeText(d);
    });
    text += groupedNumber(fileLength) + " Bytes" + "   .....    " + modified + crlf;
    text += startup::languageText(705) + groupedNumber(h.points) + " pnt." + crlf;
    if (h.overlayPoints > shownOverlayAbove)
        text += startup::languageText(706) + "   " + groupedNumber(h.overlayPoints) + " pnt." + crlf;
    text += h.comment + crlf;
    if (h.tifName.size() > 2) text += " incl. TIF: " + h.tifName + crlf;
    int32_t layers = 0;
    tryStep([&] { layers = layerPoints(h, fileLength); });
    if (layers > shownLayerPointsAbove) text += "  in layers " + groupedNumber(layers) + " pnt." + crlf;
    if (h.textCount != 0) text += crlf + std::to_string(h.textCount) + " textlines";
    if (!h.bitmapPath.empty()) text += crlf + "bitmapfile: " + h.bitmapPath;
    return text;
}

// ---- Thumbnail

// A row past the end of the file ends the thumbnail; it is never drawn.
struct EndOfRows {};

struct RowReader {
    PreviewReader& in;
    store::Row next() {
        if (in.atEnd()) throw EndOfRows{};
        try {
            const float x = in.single();
            const float y = in.single();
            return {x, y};
        } catch (const platform::RuntimeError&) {
            throw EndOfRows{};
        }
    }
    void skip(int64_t n) {
        try {
            in.skip(n);
        } catch (const platform::RuntimeError&) {
            throw EndOfRows{};
        }
    }
};

class ThumbnailDrawing {
  public:
    ThumbnailDrawing(PreviewReader& in, Thumbnail& t) : in_(in), rows_{in}, t_(t) {}

    // The end of the file is tested before each chunk; a chunk that meets it ends there.
    void run(int chunkRows) {
        for (bool more = true; more && !in_.atEnd();) {
            try {
                for (int k = 0; k < chunkRows; ++k)
                    drawRow(rows_.next());
            } catch (const EndOfRows&) {
                more = false;
            }
            dialog::Picture1.refresh();
            commands::pollInput(0);
        }
    }

  private:
    void drawRow(const store::Row& r) {
        if (r.x > 0) {
            ++counter_;
            if (counter_ == textBlockLastRow)
                textCross();
            else
                tryStep([&] { t_.lineTo(r.x, r.y, platform::systemWindowTextColour()); });
        } else if (r.x == blockMark) {
            if (r.y != 0) rows_.skip(blockHeaderRest);
        } else if (r.x == -20.0f) {
            counter_ = textBlockStart;
            figureStart();
        } else if (r.x == -30.0f) {
            rows_.skip(figureBoxRest);
        } else if (r.x < 0) {
            ++counter_;
            figureStart();
        }
    }

    // Reads on to the figure's first point, which becomes a dot; a free row or the end of the
    // file ends the search without one.
    void figureStart() {
        for (;;) {
            const store::Row r = rows_.next();
            if (r.x > 0) {
                tryStep([&] { t_.dot(r.x, r.y); });
                return;
            }
            if (r.x == blockMark && r.y != 0)
                rows_.skip(blockHeaderRest);
            else if (!(r.x < 0))
                return;
        }
    }

    // At a text block's index row: the box closed and both diagonals, in blue, from the corners
    // read again (c1 the dot, c2 to c4 the rows before the index row).
    void textCross() {
        const int64_t after = in_.position();
        try {
            t_.lineToFirst(crossColour);
            const auto corner = [&](int64_t at) {
                in_.seek(at);
                const store::Row c = rows_.next();
                t_.lineTo(c.x, c.y, crossColour);
            };
            corner(after - 24); // c3
            corner(after - 32); // c2
            corner(after - 16); // c4
        } catch (const platform::RuntimeError&) {
        } catch (const EndOfRows&) {
        }
        in_.seek(after);
    }

    PreviewReader& in_;
    RowReader rows_;
    Thumbnail& t_;
    int64_t counter_ = countingStart;
};

bool onFloppy(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(commands::lowerCaseCode(static_cast<unsigned char>(c))); });
    return lower.find("a:") != std::string::npos || lower.find("b:") != std::string::npos;
}

void preview(const std::string& path) {
    const int chunkRows = onFloppy(path) ? previewFloppyChunkRows : previewChunkRows;
    Thumbnail thumbnail;
    thumbnail.setUp();
    placeInfoWindow();
    thumbnail.clear();
    dialog::Picture1.refresh();

    previewFile.open(path);
    ++previewOpenings;
    PreviewReader in;
    const HeaderSummary h = readHeader(in, thumbnail);
    startup::infoText = infoText(h, path, in.length());
    startup::repaintInfoWindow();

    // A data start that names no byte of the file leaves the thumbnail empty.
    if (h.dataStart < 1 || h.dataStart > in.length()) return;
    in.seek(h.dataStart - 1);
    giveFocusToDialog();
    ThumbnailDrawing(in, thumbnail).run(chunkRows);
}

} // namespace

void resetFilePreview() {
    previewFile.close();
    previewOpenings = 0;
}

void showNativeFileInfo(const std::string& path) {
    try {
        preview(path);
    } catch (const PreviewClosed&) {
    } catch (const platform::RuntimeError&) {
        // The file could not be opened: there is nothing to show.
    }
    previewFile.close();
    giveFocusToDialog();
}

void closePreviewFile() {
    previewFile.close();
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
