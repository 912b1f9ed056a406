#include "files/opendrawing.h"
#include "render/workareafit.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "files/drawingfile.h"
#include "files/drawingfilereader.h"
#include "files/keptdrawing.h"
#include "shared/drawingname.h"
#include "files/mergeplacement.h"
#include "files/recentfiles.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "render/masterpicture.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "store/drawinginfo.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "store/workarea.h"
#include "store/workarea.h"
#include "render/glyphoffsets.h"
#include "store/textlines.h"
#include "render/pixelplotstate.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace files {

int16_t loadMode = 1;
int64_t farLinesLeftOut = 0;

void resetOpenDrawing() {
    loadMode = 1;
    selectedFilePath.clear();
    farLinesLeftOut = 0;
}

namespace {

const std::string crlf = "\r\n";

constexpr int textBitmapMissing = 144;
constexpr int textReading = 180;
constexpr int textOpening = 470;
constexpr int textForegroundSection = 705;
constexpr int textAddedWithout = 871;

// The shortest file that is read at all, and where rows start when the header says 0.
constexpr size_t shortestReadableFile = 40;
constexpr int64_t defaultDataStart = 53;
constexpr size_t rowBytes = 8;
constexpr size_t glyphPointBytes = 12;
constexpr size_t commentPartLength = 30;
constexpr size_t tifFieldLength = 40;
constexpr size_t longNameLength = 64;
constexpr int64_t extendedHeaderMinimum = 64; // bytes before the data start that hold one
constexpr size_t bitmapFieldBytes = 64 + 4 * 4;
constexpr int16_t glyphOffsetLimit = 100;
constexpr int32_t oldestExtendedVersion = 1;
constexpr int16_t noCurrentSegment = 27;
constexpr float mainWindowInfoTop = 1000.0f;  // twips below the main window's top
constexpr float mainWindowInfoLeft = 5000.0f; // twips left of the main window's right edge
constexpr int infoPauses = 20;

float positive(float v) {
    if (!(finiteFileValue(v) > 0.0f)) unreadableDrawingFile("the drawing file has no work area or unit");
    return v;
}

// The drawing's name from a name field: the characters before the first dot after the first
// character (all of them when there is none) and ".qlo", without any folder or drive part.
std::string nameFromField(const std::string& field) {
    const size_t dot = field.size() > 1 ? field.find('.', 1) : std::string::npos;
    return fileNameOnly(field.substr(0, dot) + ".qlo");
}

bool allFinite(const text::TextLineRecord& r) {
    for (const text::TextPoint& p : {r.origin, r.baseStart, r.baseEnd, r.topEnd, r.topEndSlanted})
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    for (float v : {r.x1, r.y1, r.x2, r.y2, r.height, r.widthPercent, r.italicAngle, r.spacing, r.rotation,
                    r.interline, r.round, r.radius, r.spareAngle})
        if (!std::isfinite(v)) return false;
    return true;
}

// Sizes the text-line table and its undo copies for records 1..capacity, keeping their
// contents; they never shrink here.
void growTextLineTables(int32_t capacity) {
    const auto records = static_cast<size_t>(capacity);
    if (text::textLines.size() < records + 1) text::textLines.resize(records + 1);
    for (auto& copy : store::textLineSnapshots)
        if (copy.size() < records) copy.resize(records);
}

// One load. Its steps read the header, the variable header and the rows in file order.
class DrawingLoad {
  public:
    DrawingLoad(const std::string& path, std::optional<KeptDrawing>& before) : path_(path), before_(before) {}
    void run(bool& redrawn);
    // True while the file's header is read and checked: a failure there means that the file is
    // not a drawing file at all (empty, a text, a picture), not a damaged drawing.
    bool readingHeader() const { return readingHeader_; }
    // True while what a sound header announces is read (the variable header and the rows): a
    // failure there means that the drawing file is damaged.
    bool readingContents() const { return readingContents_; }

  private:
    void readVariableHeader(platform::LittleEndianReader& in, const DrawingFileHeader& h);
    void readTextLinesAndBitmap(platform::LittleEndianReader& in);
    int64_t readPosition(const platform::LittleEndianReader& in) const {
        return static_cast<int64_t>(in.position()) + 1;
    }

    const std::string& path_;
    // The drawing as the load found it, kept before the load changes anything.
    std::optional<KeptDrawing>& before_;
    bool adding_ = false;
    bool backup_ = false;
    bool mayRename_ = true;
    int64_t dataStart_ = defaultDataStart;
    int16_t existingTextLines_ = 0;
    bool readingHeader_ = false;
    bool readingContents_ = false;
    // The drawing takes the name of the file opened (a copy made for a customer is that
    // customer's drawing), except from a backup and the importers' temporary file, which hand
    // on the name stored inside them: the drawing's, the imported file's.
    bool namedByField_ = false;
};

void DrawingLoad::run(bool& redrawn) {
    const int16_t savedViewMode = render::viewMode;
    backup_ = path_.size() >= 4 && path_.compare(path_.size() - 4, 4, ".BAC") == 0;
    namedByField_ = backup_ || path_ == dxfTempFileName;
    addToDrawing = loadMode == 2 && !backup_ ? 1 : 0;
    adding_ = addToDrawing == 1;
    before_.emplace();

    if (!adding_) {
        store::newDrawing(1);
        render::lastCanvasHeight = vb::CInt(platform::tekening.height());
        render::offY = static_cast<float>(render::lastCanvasHeight - 5);
    }
    int32_t firstNewRow = 1;
    if (adding_) {
        store::recountUsedRows();
        store::recountOverlayRows();
        firstNewRow = store::MAXPOINTER;
    }
    if (backup_) {
        render::viewMode = savedViewMode;
        commands::applyViewMode();
    }
    commands::setCommandText(startup::languageText(textOpening) + platform::shownPath(path_));

    if (!platform::fileExists(path_)) unreadableDrawingFile("no such drawing file");
    const std::string bytes = platform::readWholeFile(path_);
    readingHeader_ = true;
    if (bytes.size() < shortestReadableFile) unreadableDrawingFile("the drawing file is too short");
    platform::LittleEndianReader in(bytes);
    const DrawingFileHeader h = readDrawingFileHeader(in);

    // The name: a new drawing, or a drawing that holds only its outline, takes the file's.
    mayRename_ = !adding_ || !store::drawingHasContent();
    if (mayRename_) drawingFileName = namedByField_ ? nameFromField(h.name) : platform::fileNamePart(path_);

    // The header, checked before anything of it is used: a work area and unit above 0, counts
    // not below 0, and the data start and main sections inside the file. The data start is a
    // 32-bit position, so drawings whose text lines end beyond 32 KB open again.
    const float unitRatio = positive(h.unitRatio);
    const float length = positive(h.width);
    const float width = positive(h.height);
    if (h.rowCount < 0 || h.overlayRowCount < 0) unreadableDrawingFile("the drawing file has a negative row count");
    finiteFileValue(h.commentLength);
    finiteFileValue(h.blockFlag);
    finiteFileValue(h.dataStart);
    dataStart_ = h.dataStart == 0.0f ? defaultDataStart : vb::CLng(h.dataStart);
    if (dataStart_ < defaultDataStart) unreadableDrawingFile("the drawing file's data start lies in its header");
    const int64_t rowsEnd =
        dataStart_ - 1 +
        static_cast<int64_t>(rowBytes) * (static_cast<int64_t>(h.rowCount) + h.overlayRowCount);
    if (rowsEnd > static_cast<int64_t>(bytes.size())) platform::raiseError(platform::errInputPastEnd);

    // The scale: a new drawing fits the standard work area with lengths kept true; an
    // addition takes the placed length, the placed width or the file's true size.
    if (!adding_) {
        // Everything is computed and checked before the drawing takes any of it: a refused
        // header leaves the work area and the unit as the new drawing laid them.
        const double f = std::min(standardWorkAreaLength / length, standardWorkAreaWidth / width);
        const float scale = vb::CSng(f);
        const float unit = vb::CSng(unitRatio / f);
        const float fittedLength = vb::CSng(length * f), fittedWidth = vb::CSng(width * f);
        if (!(unit > 0.0f)) platform::raiseError(platform::errOverflow, "no scale for the drawing file");
        // A plate that rounds to nothing cannot be fitted to the canvas.
        if (!(fittedLength > 0.0f && fittedWidth > 0.0f)) platform::raiseError(platform::errDivisionByZero);
        importOffsetX = importOffsetY = 0.0f;
        importScale = scale;
        store::unitCm = unit;
        store::workAreaLength = fittedLength;
        store::workAreaWidth = fittedWidth;
        render::zoom = 1.0f;
        render::zoomToFit();
    } else if (importScale > 0.0f) {
        importScale = vb::CSng(static_cast<double>(importScale) / length);
    } else if (importScale < 0.0f) {
        importScale = vb::CSng(-static_cast<double>(importScale) / width);
    } else {
        importScale = vb::CSng(static_cast<double>(unitRatio) / store::unitCm);
    }
    if (!(std::isfinite(importScale) && importScale > 0.0f) || !(store::unitCm > 0.0f))
        platform::raiseError(platform::errOverflow, "no scale for the drawing file");
    // A header whose sizes give no scale (a unit ratio of 3.4e38) is no drawing's either.
    readingHeader_ = false;

    readingContents_ = true;
    if (h.commentLength != 0.0f) {
        in.seek(drawingFileHeaderSize);
        readVariableHeader(in, h);
    }

    in.seek(static_cast<size_t>(dataStart_ - 1));
    RowStreamLoad load;
    load.scale = importScale;
    load.offsetX = importOffsetX;
    load.offsetY = importOffsetY;
    load.existingTextLines = existingTextLines_;
    load.adding = adding_;
    load.rowCount = h.rowCount;
    load.overlayRowCount = h.overlayRowCount;
    load.blocksFollow = h.blockFlag > 0.0f;
    const int dropped = readRowStreams(in, load);
    readingContents_ = false;
    if (dropped > 0) {
        std::string message = " ";
        message += std::to_string(dropped);
        message += " text block(s) without their text line left out";
        commands::showMessage(-1, message);
    }

    render::overlayVisible = store::overlayEnd > 7 ? 1 : 0;
    const std::string title =
        startup::languageText(textReading) + crlf + platform::shownPath(selectedFilePath);
    startup::infoText = title + crlf + "optimizing";
    trimRowsToCapacity();
    commands::updateStatusBar();
    store::recountUsedRows();
    store::recountOverlayRows();
    if (adding_) {
        // Counted here, told in the load's closing message (or in the DXF import's).
        farLinesLeftOut = store::leaveOutFiguresFarBelow(firstNewRow, store::MAXPOINTER);
        if (farLinesLeftOut > 0) store::recountUsedRows();
    }
    int32_t toRow = store::MAXPOINTER;
    int16_t redrawFlag = 0;
    store::fitWorkAreaToDrawing(firstNewRow, toRow, redrawFlag);
    if (!adding_) render::zoomToFit();
    startup::infoText = title;
    redrawn = true;
    render::redrawCanvas();
    if (!adding_ && !backup_ && path_ != dxfTempFileName) addRecentFile(path_, 0);
}

void DrawingLoad::readVariableHeader(platform::LittleEndianReader& in, const DrawingFileHeader& h) {
    if (h.commentLength == 1.0f) {
        std::string first = in.text(commentPartLength);
        std::string second = in.text(commentPartLength);
        if (!adding_) store::drawingComment = {first, second};
    } else if (h.commentLength > 0.0f) {
        const int32_t n = vb::CLng(h.commentLength);
        std::string comment = in.text(static_cast<size_t>(n));
        if (!adding_) store::drawingComment = {comment, ""};
    }

    if (readPosition(in) != dataStart_) {
        const int16_t n = in.int16();
        if (n < 0) unreadableDrawingFile("the drawing file has a negative point count");
        text::glyphOffsetCount = std::min(n, glyphOffsetLimit);
        in.skip(static_cast<size_t>(n) * glyphPointBytes);
    }
    if (readPosition(in) != dataStart_) {
        const std::string tif = in.text(tifFieldLength);
        const size_t blank = tif.find(' ');
        if (blank != std::string::npos) tifFileName = tif.substr(0, blank);
    }
    if (dataStart_ - readPosition(in) > extendedHeaderMinimum) {
        const int32_t version = in.int32();
        const std::string longName = in.text(longNameLength);
        if (mayRename_ && namedByField_) drawingFileName = nameFromField(longName);
        in.skip(4 * 4); // the counters, for the previews
        if (version != oldestExtendedVersion) readTextLinesAndBitmap(in);
    }
}

void DrawingLoad::readTextLinesAndBitmap(platform::LittleEndianReader& in) {
    const float s = importScale;
    int16_t e = 0;
    if (adding_) text::compactTextLines(e);
    existingTextLines_ = e;
    const int16_t textCount = in.int16();
    if (textCount < 0) unreadableDrawingFile("the drawing file has a negative text-line count");
    // Every record takes at least its fixed part: a count the file cannot hold is refused
    // before the tables grow for it.
    in.require(bitmapFieldBytes + static_cast<size_t>(textCount) * text::packedTextLineFixedSize);
    const int32_t capacity = text::roundedTextLineCapacity(static_cast<int32_t>(textCount) + e);
    text::textLineCapacity = vb::checkInteger(capacity);
    // The tables grow to the capacity whenever they are smaller. (The compaction above may
    // have shrunk them below the capacity they had on entry.)
    growTextLineTables(capacity);

    render::bitmapPath = startup::withoutTrailingBlanks(in.text(longNameLength));
    const float storedScale = finiteFileValue(in.single());
    const float storedX = finiteFileValue(in.single());
    const float storedY = finiteFileValue(in.single());
    const float storedRotation = finiteFileValue(in.single());
    trace::pixelWhite = trace::pixelBlack = 0;
    commands::refreshMenuState();
    if (!render::bitmapPath.empty()) {
        before_->keepPicture();
        if (render::loadMasterPicture(render::bitmapPath)) {
            trace::bitmapEdited = 0;
            commands::bitmapmenuitem.at(1).checked = true;
        } else {
            std::string button1, button2;
            startup::showUserMessage(startup::languageText(textBitmapMissing) + render::bitmapPath, 1, "",
                                     button1, button2, 1);
            render::bitmapPath.clear();
        }
    }
    if (render::bitmapPath.empty()) {
        render::bitmapScale = 1.0f;
    } else {
        if (!(storedScale > 0.0f)) unreadableDrawingFile("the bitmap overlay has no scale");
        render::bitmapScale = vb::CSng(static_cast<double>(storedScale) / s);
    }
    if (!adding_) render::snapZoomToBitmapScale();
    render::bitmapOriginX = vb::CSng(static_cast<double>(storedX) * s - importOffsetX);
    render::bitmapOriginY = vb::CSng(static_cast<double>(storedY) * s - importOffsetY);
    render::bitmapRotation = storedRotation;

    for (int32_t k = 1; k <= textCount; ++k) {
        text::TextLineRecord record = text::unpackTextLine(in);
        // A length that runs into the rows would take row bytes for text.
        if (readPosition(in) > dataStart_) unreadableDrawingFile("a text line of the drawing file runs into its rows");
        if (!allFinite(record))
            unreadableDrawingFile("a text line of the drawing file holds a value that is not a number");
        text::textLineAt(k + e) = std::move(record);
    }
}

} // namespace

void getfile(const std::string& path) {
    startup::infoText = startup::languageText(textReading) + crlf + platform::shownPath(selectedFilePath) +
                        crlf + startup::languageText(textForegroundSection) + crlf;
    bool redrawn = false;
    bool reported = false;
    farLinesLeftOut = 0;
    // The drawing as the load finds it: a load that ends in its report puts it back whole, so the
    // user keeps the drawing open before, never a part of the damaged file or an empty drawing.
    std::optional<KeptDrawing> before;
    DrawingLoad load(path, before);
    auto report = [&](const platform::RuntimeError& e) {
        if (reported) return;
        reported = true;
        platform::beep();
        std::string text;
        if (load.readingHeader()) {
            text = platform::shownPath(path) + crlf + notADrawingFile;
        } else if (load.readingContents()) {
            text = platform::shownPath(path) + crlf + damagedDrawingFile;
        } else {
            text = " ERROR !!  " + std::to_string(e.number()) + "  " + e.description() + " in getfile " +
                   crlf + e.description();
            if (e.number() == platform::errBadFileName) text += crlf + "File does not exist ?";
        }
        commands::showMessage(-1, text);
    };
    try {
        load.run(redrawn);
        // A drawing file opened whole as the drawing is where the quick save writes; a backup
        // is not, nor the DXF import's temporary file, which the next DXF import overwrites.
        const bool backup = path.size() >= 4 && startup::upperCaseText(path.substr(path.size() - 4)) == ".BAC";
        if (backup)
            drawingFilePath.clear();
        else if (addToDrawing == 0 && path != dxfTempFileName)
            drawingFilePath = path;
    } catch (const platform::RuntimeError& e) {
        report(e);
    }
    // The drawing before, put back, or what a load that ended early left, is drawn again as part
    // of the load: an error that lets through (the status bar of a drawing of absurd size) ends
    // here too.
    try {
        if (reported && before) {
            farLinesLeftOut = 0;
            before->putBack();
        } else if (!redrawn) {
            render::redrawCanvas();
        }
    } catch (const platform::RuntimeError& e) {
        report(e);
    }
    addToDrawing = 0;
    store::curType = noCurrentSegment;
    // The closing message of a drawing added with lines left out: the DXF import's temporary file
    // has them counted in the import's own.
    if (farLinesLeftOut > 0 && path != dxfTempFileName)
        platform::messageBox(platform::shownPath(path) + crlf + startup::languageText(textAddedWithout) + crlf + "  " +
                                 std::to_string(farLinesLeftOut) + " " + startup::languageText(textFarLinesLeftOut) + crlf,
                             commands::programTitle, platform::buttonsOk);
}

void openDrawingCommand(int16_t& result) {
    if (selectedFilePath.empty()) {
        result = -1;
        return;
    }
    if (edit::selektet > 0) {
        edit::drawSelectionFrame(0);
        edit::selektet = 0;
        edit::tekstgeselekteerd = 0;
        edit::aantalfiguren = 0;
    }
    startup::infoTop = commands::mainWindowTop + mainWindowInfoTop;
    startup::infoLeft = commands::mainWindowLeft + commands::mainWindowWidth - mainWindowInfoLeft;
    startup::infoText =
        startup::languageText(textReading) + crlf + platform::shownPath(selectedFilePath) + crlf;
    commands::cursorOp(10);
    startup::showInfoWindow();
    for (int k = 0; k < infoPauses; ++k) {
        startup::infoText += "|";
        startup::repaintInfoWindow();
        commands::pause(static_cast<float>(startup::releaseMode) * 0.1f);
    }
    if (!platform::fileExists(selectedFilePath)) {
        platform::messageBox(platform::shownPath(selectedFilePath) + crlf + "no file !!", "Quillomark",
                             platform::buttonsOk);
        render::redrawCanvas();
        result = -1;
    } else {
        if (addToDrawing == 1) render::viewMode = 10;
        getfile(selectedFilePath);
    }
    startup::hideInfoWindow();
}

} // namespace files
