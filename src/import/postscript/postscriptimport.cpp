#include "import/postscript/postscriptimport.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/recentfiles.h"
#include "import/importreport.h"
#include "import/postscript/importfile.h"
#include "import/postscript/importlog.h"
#include "import/postscript/operandrecord.h"
#include "import/postscript/operatorline.h"
#include "import/postscript/pathimport.h"
#include "import/postscript/prescans.h"
#include "import/postscript/sectionskipper.h"
#include "import/postscript/textoperators.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "pointedit/storagemanagement.h"
#include "render/bitmapoverlay.h"
#include "render/drawingscale.h"
#include "render/redraw.h"
#include "render/segmentrenderer.h"
#include "render/workareafit.h"
#include "render/zoomfit.h"
#include "shared/drawingname.h"
#include "shared/infowindow.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/plottervalues.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace postscript {

std::string importedDrawingName(const std::string& path) {
    const size_t folderEnd = path.find_last_of("\\/:");
    std::string name = folderEnd == std::string::npos ? path : path.substr(folderEnd + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".qlo";
}

namespace {

constexpr int16_t keyEsc = 27;
constexpr int16_t nothingPicked = 27;
constexpr int16_t recentTypeEps = 2;
constexpr int16_t polylineCode = -2;
constexpr int16_t ownColour = -100; // a segment drawn in its own colour: curType - 100
// A file shorter than this holds no drawing unless one of its lines holds a path operator.
constexpr int64_t shortestFile = 100;
constexpr int32_t capacityMargin = 600;
constexpr int32_t rowsBeforeSetupQuestion = 100;
constexpr int32_t fewestRows = 3;
constexpr int32_t outlineLastRow = 6;
constexpr int32_t firstRowsAfterOutline = 8;
constexpr size_t progressCaptionLength = 100;
// Millimetres per point as the import has always stored it, and centimetres per point.
constexpr float millimetresPerPoint = 0.35277f;
constexpr float centimetresPerPoint = 0.035277f;
constexpr float smallestZoom = 0.00001f;
constexpr float lowestNormalisedZoom = 0.0001f;

// Language texts.
constexpr int16_t textKeepLogOpen = 7, textGoOnAfterSetup = 27, textGoOnQuestion = 38;
constexpr int16_t textBadFileName = 175, textError = 177, textPointLimit = 187, textPointLimitLeftOut = 188;
constexpr int16_t textFileNotFound = 192;
constexpr int16_t textIntroduction[] = {218, 219, 220, 228};
constexpr int16_t textIntroductionItems[] = {221, 222, 223};
constexpr int16_t textIntroductionNotes[] = {225, 226, 227, 213};
constexpr int16_t textStartFound = 224;
constexpr int16_t textClosedPathsOrTexts[] = {229, 230, 231};
constexpr int16_t textDrawingStartFound = 236, textMeasured = 237, textImporting = 238;
constexpr int16_t textImportDone = 246;
constexpr int16_t textDeviceErrorEnd = 249, textErrorEnd = 676;
constexpr int16_t textFillQuestion = 759, textSetupQuestion = 761, textUnpaintedQuestion = 770;
constexpr int16_t textNothingImported = 853, textStopped = 859;
constexpr int16_t textBadFileNameEnd = 877, textFileNotFoundEnd = 878;

// Message dialog layouts.
constexpr int32_t layoutNote = 1, layoutNoYes = 3, layoutContinueStop = 4 + 256, layoutIgnoreImport = 5,
                  layoutIgnoreImportToo = 6, layoutDiscardIgnore = 7, layoutGoOnReady = 8;
const char* const questionCaption = "Import PostScript";

int16_t ask(const std::string& text, int32_t layout, int16_t escAllowed, std::string& button1, std::string& button2) {
    button1.clear();
    button2.clear();
    return startup::showUserMessage(text, layout, questionCaption, button1, button2, escAllowed);
}

int16_t ask(const std::string& text, int32_t layout, int16_t escAllowed) {
    std::string button1, button2;
    return ask(text, layout, escAllowed, button1, button2);
}

const std::string& text(int16_t number) {
    return startup::languageText(number);
}

// The text lines of the blocks an import removes again are free again.
void freeImportedTextLines() {
    for (const int16_t slot : textImport.importedSlots)
        text::textLineAt(slot).text.clear();
    textImport.importedSlots.clear();
}

bool contains(std::string_view line, std::string_view marker) {
    return line.find(marker) != std::string_view::npos;
}

// Whether a line of the file holds a path operator; the file is read from its start and left
// there.
bool holdsPath(ImportFile& file) {
    std::string line;
    LineCarry carry;
    bool found = false;
    while (!found && !file.atEnd()) {
        readFileLine(file, line);
        found = holdsPathOperator(line, carry);
    }
    file.seek(1);
    return found;
}

// Kinds counted only when some were left out.
void countIfAny(imports::LeftOutTally& tally, const std::string& kind, int64_t count) {
    if (count > 0) imports::countLeftOut(tally, kind, count);
}

class PostScriptImport {
  public:
    PostScriptImport(const std::string& path, PathOperands operands) : path_(path), operands_(operands) {}
    void run();

  private:
    // The steps up to the loop; false when the import goes to the finish.
    bool prepare();
    bool reopen();
    void askAboutPainting(PathExtents& extents);
    // The lowest file coordinates the placement measures.
    MeasuredFloor addedFloor() const;
    void place(const PathExtents& extents);
    void writeOutline();
    void loop();
    void restartPoint();
    void discardAndRestart();
    // The set-up comment found after the drawing began; false when the import ends.
    bool laterSetup();
    // lineAt: the position the line starts at; a line of several operators goes operator by
    // operator.
    void handleLine(std::string& line, int64_t lineAt);
    // One operator's line; recorded: whether the pre-scan may hold its operands (a whole line).
    void handleOperator(std::string& line, int64_t lineAt, bool recorded);
    // The canvas redrawn before the import ends early: the redraw's walk leaves the row where it
    // was.
    void redrawKeepingRow();
    void finish();
    void layEmptyPlate();
    void handleError(const platform::RuntimeError& e);
    void removeImportedRows();
    // A file whose writer gave the path letters a meaning of its own, or that holds nothing to
    // read but compressed drawing data, is refused: true then.
    bool refuseOtherWriter(const std::string& creator, OwnDefinitions definitions, const PathExtents& extents);
    // The file's lines that name a drawing operator the import does not read, counted.
    void countUnreadOperator(const std::string& line);

    std::string path_;
    PathOperands operands_;
    // The operands of the path lines the extents pre-scan read.
    OperandRecord scannedOperands_;
    bool newDrawing_ = false;
    ImportFile file_;
    int64_t postScriptStart_ = 1;
    int64_t drawingStart_ = 1;
    int32_t importStartRow_ = 0;
    int32_t importFirstRow_ = 0;
    int32_t importCapacity_ = 0;
    int16_t openCount_ = 0;
    bool binaryWarned_ = false, imageWarned_ = false;
    std::string finalRemark_;
    // No line of the file holds a PostScript start.
    bool notPostScript_ = false;
    imports::LeftOutTally leftOut_;
    // The operators of a line that holds several, and what the lines read left open.
    std::vector<std::string> pieces_;
    LineCarry carry_;
    // The size of the plate's outline of a new drawing, drawing units.
    double extentWidth_ = 0, extentHeight_ = 0;
};

void PostScriptImport::run() {
    const commands::CanvasPointerKept pointer;
    startup::hideInfoWindow();
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    newDrawing_ = files::addToDrawing != 1;
    importCapacity_ = store::MAXPUNT;
    prepareImportLog(path_);
    showImportLog();
    for (int16_t t : textIntroduction)
        appendImportComment("..." + text(t));
    for (int16_t t : textIntroductionItems)
        appendImportComment("...   " + text(t));
    for (int16_t t : textIntroductionNotes)
        appendImportComment("..." + text(t));
    appendImportComment(" ");
    resetPathImport();
    resetTextOperators();
    try {
        if (newDrawing_) {
            store::newDrawing(1);
            files::drawingFileName = importedDrawingName(path_);
            render::overlayVisible = 0;
            files::importScale = 1;
            importStartRow_ = 0;
        } else {
            store::recountUsedRows();
            importStartRow_ = store::MAXPOINTER + 2;
        }
        store::curRow = importStartRow_;
        importFirstRow_ = importStartRow_;
        pathImport.highestImportRow = store::curRow;
        if (prepare()) loop();
    } catch (const platform::RuntimeError& e) {
        handleError(e);
    }
    finish();
}

bool PostScriptImport::reopen() {
    file_.open(path_);
    return !file_.atEnd();
}

bool PostScriptImport::prepare() {
    // The format.
    file_.close();
    showImportLog();
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    appendImportComment(" checking format.......");
    file_.open(path_);
    if (file_.length() < shortestFile && !holdsPath(file_)) {
        notPostScript_ = !findPostScriptStart(file_, startSearchQuiet).markerSeen;
        file_.close();
        redrawKeepingRow();
        return false;
    }
    // The start of the PostScript.
    appendImportComment(" searching begin file .....       ");
    const PostScriptStart start = findPostScriptStart(file_, startSearchImport);
    if (start.position == startSearchFailed) platform::raiseError(platform::ErrorNumber(6666));
    notPostScript_ = !start.markerSeen;
    file_.close();
    commands::showMessage(0, " ");
    if (start.status == startDeclined) {
        redrawKeepingRow();
        return false;
    }
    if (start.status >= startUnconfirmed) platform::raiseError(platform::ErrorNumber(6666));
    postScriptStart_ = start.position;
    appendImportComment(text(textStartFound));
    // The end of the prolog.
    if (!reopen()) return false;
    file_.seek(postScriptStart_);
    drawingStart_ = postScriptStart_;
    std::string creator;
    OwnDefinitions definitions;
    findDrawingStart(file_, drawingSearchImport, drawingStart_, creator, &definitions);
    if (drawingStart_ == drawingSearchStopped) return false;
    if (drawingStart_ == drawingStartNotFound) drawingStart_ = postScriptStart_;
    appendImportComment(text(textDrawingStartFound) + "...........");
    // The extents and the kinds of painting.
    file_.seek(drawingStart_);
    PathExtents extents;
    scanPathExtents(file_, drawingStart_, extents,
                    operands_ == PathOperands::fromPreScan ? &scannedOperands_ : nullptr, addedFloor());
    file_.close();
    if (extents.fillSeen == scanStopped) return false;
    // Illustrator's procedure set makes "s" close the path it strokes. Whether the file carries
    // it is told by the comments the drawing-start search read, as in the preview.
    pathImport.illustratorProcSet = definitions.illustrator;
    if (refuseOtherWriter(creator, definitions, extents)) return false;
    askAboutPainting(extents);
    impcommentform.Label2.caption.assign(progressCaptionLength, ' ');
    pathImport.progressCount = 0;
    appendImportComment(text(textMeasured));
    refreshImportLog();
    if (!reopen()) return false;
    place(extents);
    if (newDrawing_) writeOutline();
    return true;
}

bool PostScriptImport::refuseOtherWriter(const std::string& creator, OwnDefinitions definitions,
                                         const PathExtents& extents) {
    const OwnDefinitions& more = extents.definitions;
    for (const char name : more.names)
        if (name != ' ' && definitions.names.find(name) == std::string::npos)
            definitions.names += definitions.names.empty() ? std::string(1, name) : std::string(" ") + name;
    definitions.illustrator = definitions.illustrator || contains(creator, "Illustrator");
    std::string why;
    if (definitions.foreign())
        why = "gives the drawing commands " + definitions.names + " a meaning of its own";
    else if ((definitions.encoded || more.encoded) && extents.maxX < extents.minX)
        why = "compresses its drawing"; // and no path line outside it was measured
    else
        return false;
    const size_t first = creator.find_first_not_of(": ");
    const size_t last = creator.find_last_not_of(' ');
    const std::string writer =
        first == std::string::npos ? "another program" : creator.substr(first, last - first + 1);
    finalRemark_ = "This file was written by " + writer + ", which " + why + ": the file is not read.";
    platform::beep();
    appendImportComment(" ");
    appendImportComment("..." + finalRemark_);
    return true;
}

void PostScriptImport::countUnreadOperator(const std::string& line) {
    static constexpr std::string_view unread[] = {
        "arc",      "arcn",       "arct",       "arcto", "rectfill", "rectstroke", "show",
        "ashow",    "widthshow",  "awidthshow", "xshow", "yshow",    "xyshow",     "glyphshow",
        "charpath", "colorimage", "imagemask",  "ufill", "ustroke",  "shfill"};
    const size_t blank = line.find_last_of(" \t)");
    const std::string_view word = std::string_view(line).substr(blank == std::string::npos ? 0 : blank + 1);
    for (const std::string_view op : unread)
        if (word == op) {
            imports::countLeftOut(leftOut_, "lines drawing with \"" + std::string(op) + "\"");
            return;
        }
}

void PostScriptImport::askAboutPainting(PathExtents& e) {
    std::string button1, button2;
    if (e.closeOrTextSeen == 1) {
        const std::string bar(50, '!');
        appendImportComment(bar);
        platform::beep();
        platform::beep();
        for (int16_t t : textClosedPathsOrTexts)
            appendImportComment(text(t));
        appendImportComment(bar);
        commands::pause(1);
    }
    // Filled paths stay when the file strokes nothing.
    if (e.fillSeen == 1 && e.strokeSeen == 0) e.fillSeen = 0;
    const auto question = [&](int16_t number, int32_t layout, int16_t& flag) {
        appendImportComment(" ");
        appendImportComment("..." + text(number));
        platform::beep();
        const int16_t answer = ask(text(number), layout, 1, button1, button2);
        if (answer == startup::answerFirstButton || answer == startup::answerCancelled) {
            flag = 0;
            appendImportComment("........." + button1);
        } else {
            appendImportComment("........." + button2);
        }
        appendImportComment(" ");
    };
    if (e.fillSeen == 1 && e.strokeSeen == 1) question(textFillQuestion, layoutIgnoreImport, e.fillSeen);
    if (e.unpaintedSeen == 1) question(textUnpaintedQuestion, layoutIgnoreImportToo, e.unpaintedSeen);
    pathImport.dropFilledPaths = e.fillSeen == 1;
    pathImport.dropUnpaintedPaths = e.unpaintedSeen == 1;
}

// Drawing units per point at the true size of the drawing's unit.
float trueSizeScale() {
    return vb::CSng(static_cast<double>(millimetresPerPoint) / store::unitCm / 10);
}

// Added at its true size, a file is placed by the points that, with the file's origin at the
// placement's corner as the other readers place a file, lie less far below or left of the plate
// than the drawing may be moved (store::farthestAddedReach). A point farther off so lies that far
// off after the placement too, and its line is left out as every reader's is
// (store::leaveOutFiguresFarBelow); measured, it became the placement's corner, and the rest of
// the file lay that far up and right, growing the plate and changing the drawing's unit.
MeasuredFloor PostScriptImport::addedFloor() const {
    if (newDrawing_ || files::importScale != 0) return {};
    const double s = trueSizeScale();
    return {(static_cast<double>(store::farthestAddedReach) + files::importOffsetX) / s,
            (static_cast<double>(store::farthestAddedReach) + files::importOffsetY) / s};
}

// File units are points: a new drawing fits them to the canvas, one point becoming zoom drawing
// units of their true size; added to the drawing they take the size the placement asked for.
void PostScriptImport::place(const PathExtents& e) {
    float minX = e.minX, maxX = e.maxX, minY = e.minY, maxY = e.maxY;
    if (maxX < minX) minX = 0, maxX = 100;
    if (maxY < minY) minY = 0, maxY = 100;
    double width = static_cast<double>(maxX) - minX, height = static_cast<double>(maxY) - minY;
    if (width == 0) width = 100;
    if (height == 0) height = 100;
    pathImport.pathOriginX = pathImport.baseOriginX = minX;
    pathImport.pathOriginY = pathImport.baseOriginY = minY;
    if (!newDrawing_) {
        float& s = files::importScale;
        if (s == 0)
            s = trueSizeScale();
        else if (s > 0)
            s = vb::CSng(s / width);
        else
            s = vb::CSng(-s / height);
    } else {
        store::workAreaLength = vb::CSng(width);
        store::workAreaWidth = vb::CSng(height);
        const double z = std::min((render::canvasWidth - 10) / width, (render::canvasHeight - 10) / height);
        render::zoom = std::max(vb::CSng(z), smallestZoom);
        render::offX = 2;
        render::offY = static_cast<float>(render::canvasHeight - 5);
        render::lastCanvasHeight = render::canvasHeight;
        files::importScale = render::zoom;
        store::unitCm = centimetresPerPoint / files::importScale;
        // The plate's outline: the drawing and a margin.
        extentWidth_ = width * files::importScale + 2.1 / render::zoom;
        extentHeight_ = height * files::importScale + 2.1 / render::zoom;
        render::zoomToFit();
        render::zoom = 1;
    }
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    focusImportLog();
}

void PostScriptImport::writeOutline() {
    const float ox = files::importOffsetX, oy = files::importOffsetY;
    const float w = vb::CSng(extentWidth_ + 0.1), h = vb::CSng(extentHeight_ + 0.1);
    const store::Row corners[] = {{0.1f, 0.1f}, {w, 0.1f}, {w, h}, {0.1f, h}, {0.1f, 0.1f}};
    store::checkRowRange(1, outlineLastRow);
    store::drawingRows[1] = {polylineCode, 5};
    for (int i = 0; i < 5; ++i)
        store::drawingRows[static_cast<size_t>(2 + i)] = {corners[i].x - ox, corners[i].y - oy};
    store::curRow = 1;
    store::loadCurrentSegment();
    int16_t colour = static_cast<int16_t>(store::curType + ownColour);
    render::drawBufferedSegment(colour);
    platform::tekening.refresh();
    importStartRow_ = outlineLastRow;
    store::MAXPOINTER = 11;
    render::redrawCanvas();
    store::curRow = outlineLastRow;
    pathImport.highestImportRow = std::max(pathImport.highestImportRow, store::curRow);
}

void PostScriptImport::restartPoint() {
    resetPostScriptSkipFlags(openCount_);
    carry_ = {};
    imageWarned_ = binaryWarned_ = false;
    files::importScale = pathImport.placementScale;
    startPathTransform();
    restartTextOperators();
}

// The rows written since the import began go, and the import starts again after the line just
// read.
void PostScriptImport::discardAndRestart() {
    // From the row after the start: in a new drawing the start row is the outline's last point.
    store::clearRows(importStartRow_ + 1, std::min(store::curRow + 5, store::MAXPUNT));
    freeImportedTextLines();
    pathImport.polylineOpen = false;
    store::curRow = importStartRow_;
    pathImport.highestImportRow = std::max(pathImport.highestImportRow, store::curRow);
    commands::showMessage(0, "");
    restartPoint();
}

bool PostScriptImport::laterSetup() {
    if (store::curRow - importStartRow_ < rowsBeforeSetupQuestion) {
        discardAndRestart();
        return true;
    }
    platform::beep();
    appendImportComment(" ");
    appendImportComment("..." + text(textSetupQuestion));
    std::string button1, button2;
    const int16_t answer = ask(text(textSetupQuestion), layoutDiscardIgnore, 1, button1, button2);
    if (answer != startup::answerFirstButton) {
        // The rows stay; the set-up's transform starts afresh.
        appendImportComment("..........." + button2);
        commands::showMessage(0, "");
        restartPoint();
        return true;
    }
    appendImportComment("...... " + button1);
    appendImportComment("..." + text(textGoOnAfterSetup));
    const int16_t goOn = ask("..." + text(textGoOnAfterSetup), layoutGoOnReady, 1, button1, button2);
    focusImportLog();
    if (goOn == startup::answerSecondButton) {
        appendImportComment(" READY ..........");
        return false;
    }
    appendImportComment("..." + button1);
    appendImportComment(" ");
    discardAndRestart();
    return true;
}

void PostScriptImport::redrawKeepingRow() {
    const int32_t row = store::curRow;
    render::redrawCanvas();
    store::curRow = row;
}

void PostScriptImport::handleLine(std::string& line, int64_t lineAt) {
    const OperatorLine parts = splitOperatorLine(line, pieces_, carry_);
    if (parts == OperatorLine::whole) return handleOperator(line, lineAt, true);
    if (parts == OperatorLine::partlyUnread) ++pathImport.unreadLines;
    for (std::string& piece : pieces_) {
        // A path of one line may need more rows than are left: the loop stops at the capacity
        // before the next line, and the rest of this one is left out with it.
        if (store::curRow > importCapacity_ - capacityMargin) return;
        handleOperator(piece, lineAt, false);
    }
}

void PostScriptImport::handleOperator(std::string& line, int64_t lineAt, bool recorded) {
    switch (recognisePathOperator(line)) {
    case PathLine::operatorFound:
        // The line as recognised (its operator rewritten) is what the pre-scan read only when
        // its bytes are the ones recorded.
        applyPathOperator(line, recorded ? scannedOperands_.find(lineAt, line) : nullptr);
        return;
    case PathLine::ignored:
    case PathLine::newFigure:
        return;
    case PathLine::notPath:
        break;
    }
    countUnreadOperator(line);
    if (runsEncodedData(line)) imports::countLeftOut(leftOut_, "compressed parts of the drawing");
    applyTextOperators(line, file_);
}

void PostScriptImport::loop() {
    PathImportState& s = pathImport;
    store::figStart = store::curRow;
    file_.seek(drawingStart_);
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    appendImportComment(text(textImporting) + "........");
    s.placementOriginX = s.pathOriginX;
    s.placementOriginY = s.pathOriginY;
    s.placementScale = files::importScale;
    restartPoint();
    std::string line;
    for (;;) {
        pumpImportEvents();
        if (commands::lastKeyCode == keyEsc) {
            const int16_t answer = ask(text(textGoOnQuestion), layoutContinueStop, 0);
            commands::lastKeyCode = 0;
            if (answer == startup::answerSecondButton || answer == startup::answerCancelled) return;
        }
        if (store::curRow > importCapacity_ - capacityMargin) {
            ask(text(textPointLimit) + startup::crlf + text(textPointLimitLeftOut), layoutNote, 1);
            return;
        }
        if (file_.atEnd()) return;
        const int64_t lineAt = file_.position();
        readFileLine(file_, line);
        if (openCount_ > 0) {
            if (contains(line, "EndSetup"))
                discardAndRestart();
            else
                matchPostScriptSectionEnd(line, openCount_);
            continue;
        }
        if (!line.empty() && line[0] == '%') {
            if (contains(line, "EndSetup")) {
                if (!laterSetup()) return;
                continue;
            }
            if (contains(line, "%%BeginData") || contains(line, "%BeginPhotoshop")) {
                if (const double count = countAfterFirstBlank(line); count > 0) {
                    file_.skipBytesAfterLine(count);
                    imports::countLeftOut(leftOut_, "binary (pixel) parts");
                    continue;
                }
            }
            if (contains(line, "%%Trailer")) return;
        }
        const bool consumed = matchPostScriptSectionBegin(file_, line, openCount_);
        if (consumed && contains(line, "%%BeginBinary"))
            imports::countLeftOut(leftOut_, "binary (pixel) parts");
        if (consumed && line == "image") imports::countLeftOut(leftOut_, "images (pixels)");
        if (sectionFlags.binaryOpen == 1 && !binaryWarned_) {
            platform::beep();
            appendImportComment(" !! file contains BINARY(pixels) part, skipped ");
            binaryWarned_ = true;
        }
        if (sectionFlags.imageOpen == 1 && !imageWarned_) {
            platform::beep();
            appendImportComment(" !! file contains IMAGE(pixels) part, skipped ");
            imageWarned_ = true;
        }
        if (consumed) continue;
        handleLine(line, lineAt);
    }
}

// The drawing is empty: the plate of the plotter's width.
void PostScriptImport::layEmptyPlate() {
    const double cm = store::plotterPlateWidthCm();
    const auto W = static_cast<float>(vb::CInt(cm * render::zoom / store::unitCm));
    const auto L = static_cast<float>(vb::CInt(1.2 * W));
    store::workAreaLength = L;
    store::workAreaWidth = W;
    const store::Row rows[] = {{polylineCode, 5}, {0.1f, 0.1f}, {L, 0.1f}, {L, W}, {0.1f, W}, {0.1f, 0.1f}};
    store::checkRowRange(1, outlineLastRow);
    for (int i = 0; i < outlineLastRow; ++i)
        store::drawingRows[static_cast<size_t>(1 + i)] = rows[i];
    store::curRow = store::firstFigureRow;
}

void PostScriptImport::finish() {
    // Whatever ends the finish, the import's marks on the program's state go.
    struct Done {
        ~Done() {
            files::addToDrawing = 0;
            store::curType = nothingPicked;
        }
    } done;
    PathImportState& s = pathImport;
    // The loop is over: the pre-scan's record goes before the drawing is fitted and redrawn.
    scannedOperands_ = OperandRecord();
    platform::tekening.refresh();
    file_.close();
    // The path the file left open is drawn as the loop draws a path; what that raises (a point
    // too far off for canvas pixels) ends the import as it would in the loop.
    try {
        flushOpenPolyline();
    } catch (const platform::RuntimeError& e) {
        s.polylineOpen = false;
        handleError(e);
    }
    if (store::curRow - importStartRow_ < fewestRows) {
        platform::beep();
        if (notPostScript_ && finalRemark_.empty()) finalRemark_ = "This file is not PostScript.";
        appendImportComment(startup::crlf + text(textNothingImported));
        finalRemark_ += (finalRemark_.empty() ? "" : startup::crlf) + text(textNothingImported);
    }
    countIfAny(leftOut_, "path lines that could not be read", pathImport.unreadLines);
    const int32_t importLastRow = std::min(std::max(store::curRow, s.highestImportRow), store::MAXPUNT);
    if (s.linesTooFarOff > 0) imports::countTooFarOffToPlace(leftOut_, "lines", s.linesTooFarOff);
    imports::countFarBelowLeftOut(leftOut_, store::leaveOutFiguresFarBelow(importStartRow_, importLastRow));
    countIfAny(leftOut_, "texts", textImport.textsSkipped);
    if (const std::string report = imports::leftOutReport(leftOut_); !report.empty()) {
        const std::string lines = platform::shownPath(path_) + startup::crlf + report;
        appendImportComment(lines);
        finalRemark_ += (finalRemark_.empty() ? "" : startup::crlf) + lines;
    }
    if (store::curRow < firstRowsAfterOutline) store::curRow = 0;
    if (store::curRow == 0) {
        // A new drawing that took nothing (its figures too far off to place, say) has no use for
        // the unit its placement chose, which may be too fine to give the plate in whole units:
        // it takes a new drawing's unit.
        if (newDrawing_) store::unitCm = store::newDrawingUnitCm;
        layEmptyPlate();
    }
    if (newDrawing_) files::addRecentFile(path_, recentTypeEps);
    store::clearRows(store::curRow + 1, std::min(s.highestImportRow, store::MAXPUNT));
    store::MAXPOINTER = store::curRow;
    store::MAXZOEK = std::min(store::MAXPOINTER + 150, store::MAXPUNT - 1);
    store::curType = nothingPicked;
    appendImportComment(" ");
    appendImportComment(text(textImportDone));
    const int16_t answer =
        ask(finalRemark_ + startup::crlf + startup::crlf + text(textImportDone) + startup::crlf + text(textKeepLogOpen),
            layoutNoYes, 1);
    if (answer == startup::answerFirstButton) hideImportLog();
    commands::setMainWindowEnabled(true);
    store::recountUsedRows();
    if (newDrawing_) store::manageStorage(999);
    // The plate as the outline's far corner (row 4) holds it, before and after the fit; a drawing
    // whose first rows hold no outline (a drawing file written without one) keeps the plate it had.
    const auto takePlateFromOutline = [] {
        const store::Row corner = store::rowAt(4);
        const bool plate =
            corner.x > 0.0f && corner.y > 0.0f && std::isfinite(corner.x) && std::isfinite(corner.y);
        if (!plate) return;
        store::workAreaLength = corner.x;
        store::workAreaWidth = corner.y;
    };
    takePlateFromOutline();
    int32_t from = importFirstRow_, to = store::MAXZOEK;
    int16_t flag = 0;
    store::fitWorkAreaToDrawing(from, to, flag);
    takePlateFromOutline();
    render::zoomToFit();
    // A drawing grown far off (a zoom below lowestNormalisedZoom) keeps its units: rescaled about
    // the plate's corner, its small figures would fold into that corner's Single precision.
    if (render::zoom > 3 || (render::zoom < 0.2f && render::zoom >= lowestNormalisedZoom)) {
        render::normaliseDrawingScale();
        render::zoomToFit();
    }
    commands::setMainWindowEnabled(true);
    commands::activeFormId = commands::mainFormId;
    render::redrawCanvas();
    files::addToDrawing = 0;
    store::curType = nothingPicked;
    if (impcommentVisible)
        focusImportLog();
    else
        startup::hideInfoWindow();
}

// The rows the import wrote go; a new drawing starts afresh.
void PostScriptImport::removeImportedRows() {
    PathImportState& s = pathImport;
    s.polylineOpen = false;
    if (newDrawing_) {
        store::newDrawing(1);
        importStartRow_ = importFirstRow_ = 0;
    } else {
        const int32_t last = std::min(std::max(store::curRow, s.highestImportRow) + 5, store::MAXPUNT);
        store::clearRows(importStartRow_ + 1, last);
        freeImportedTextLines();
    }
    store::curRow = importStartRow_;
    s.highestImportRow = store::curRow;
}

void PostScriptImport::handleError(const platform::RuntimeError& e) {
    platform::beep();
    const int n = e.number();
    const std::string number = " " + std::to_string(n);
    if (n == platform::errBadFileName || n == platform::errBadFileNameOrPort) {
        ask(text(textBadFileName) + path_ + text(textBadFileNameEnd), layoutNote, 1);
        return;
    }
    std::string message;
    if (n == platform::errFileNotFound) {
        message = text(textFileNotFound) + path_ + text(textFileNotFoundEnd);
        removeImportedRows();
    } else if (n == platform::errDeviceIo) {
        message = text(textError) + number + "  " + e.description() + text(textDeviceErrorEnd);
    } else {
        message = text(textError) + number + text(textErrorEnd);
        removeImportedRows();
    }
    message += startup::crlf + "  import" + text(textStopped);
    appendImportComment(message);
    ask(message, layoutNote, 0);
}

} // namespace

void importPostScriptFile(const std::string& path) {
    importPostScriptFile(path, PathOperands::fromPreScan);
}

void importPostScriptFile(const std::string& path, PathOperands operands) {
    PostScriptImport(path, operands).run();
}

} // namespace postscript
