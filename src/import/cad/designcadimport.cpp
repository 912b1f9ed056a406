#include "import/cad/designcadimport.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/recentfiles.h"
#include "import/cad/designcadelement.h"
#include "import/cad/designcadheader.h"
#include "import/cad/designcadjoins.h"
#include "import/cad/importmessages.h"
#include "import/importreport.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "pointedit/storagemanagement.h"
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
#include "shared/pointlimit.h"
#include "shared/smallhelpers.h"
#include "shared/usermessage.h"
#include "store/drawinginfo.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <span>
#include <string>

namespace cad {

namespace {

constexpr int textReading = 180;
constexpr int textUnknownElement = 181;
constexpr int textSkipOrStop = 182;
constexpr int textPoints = 48;
constexpr int16_t recentTypeDesignCad = 4;
constexpr int16_t nothingPicked = 27;
constexpr int16_t keyEsc = 27;
constexpr int16_t answerEsc = 27;
constexpr int32_t capacityMargin = 600;
constexpr int32_t rowsBetweenRefreshes = 500;
constexpr int32_t searchAhead = 150;
constexpr float outlineLeast = 0.1f; // an outline row at x 0 would read as a free row
constexpr size_t questionHeadLength = 5;
// Pumping the program's events costs more than reading an element, so the loop pumps at most
// this often (seconds), and at once when scripted input waits; an Esc typed meanwhile is seen
// at a later element.
constexpr double pollInterval = 0.01;

// Element codes.
constexpr int lineElement = 1, textElement = 3, curveElement = 4, bezierElement = bezierElementCode,
              centreArcElement = 16;

// Where the loop goes on after an element.
enum class Next {
    progress, // step 9: progress, capacity and outline, then the next header
    poll,     // step 12: Esc, then the next header
    end,      // the import ends
};

// The drawing name of a new import: the file's base name up to its first "." with ".qlo".
std::string drawingNameFor(const std::string& path) {
    const size_t slash = path.find_last_of("/\\:");
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return base.substr(0, base.find('.')) + ".qlo";
}

class DesignCadImport {
  public:
    explicit DesignCadImport(const std::string& path) : path_(path) {}
    void run();

  private:
    void start();
    void elementLoop();
    Next element(const std::string& header, float code, float count);
    Next storeElement(const std::string& header, float code, float count);
    Next storeArc(const std::string& header);
    Next storeMark(const std::string& header);
    Next stop();
    Next tooFarOff();
    bool askAboutElement(const std::string& header);
    Next skipElement(const std::string& header, float count);
    void dropLines(float count);
    void progress();
    void poll();
    void redrawOutline();
    void report(int number);
    void step(const std::function<void()>& f);
    void finish();
    void leaveOut(const std::string& header);

    std::string path_;
    DesignCadInput in_;
    bool adding_ = false;
    bool importStopped_ = false;
    bool importErrorSeen_ = false;
    int32_t lastRefreshRow_ = 0;
    double lastPoll_ = -1.0;
    double offsetX_ = 0, offsetY_ = 0;
    DesignCadChain chain_;
    imports::LeftOutTally leftOut_;
    int64_t elementsStored_ = 0; // elements of the drawing stored, the file's sheet frame not counted
    int32_t firstRow_ = 0;       // the import's first row: the rows before it are the drawing added to
};

void DesignCadImport::report(int number) {
    importErrorSeen_ = true;
    platform::beep();
    std::string button1, button2;
    startup::showUserMessage(importErrorMessage(number, path_), 1, "Import DesignCAD", button1, button2, 1);
}

// A step of the end that a run-time error does not stop: the error is shown and the next
// step taken.
void DesignCadImport::step(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::RuntimeError& e) {
        report(e.number());
    }
}

void DesignCadImport::run() {
    start();
    if (!importStopped_ && !path_.empty()) elementLoop();
    finish();
}

// Steps 1 to 8: the new drawing or the start row, the file, the header scan.
void DesignCadImport::start() {
    importErrorSeen_ = false;
    adding_ = files::addToDrawing != 0;
    multiArcMarkRow = 0;
    if (!adding_) {
        files::tifFileName = "";
        store::curRow = 0;
        commands::setDrawingColours();
        files::importScale = 1.0f;
        store::newDrawing(1);
        store::curRow = 0;
    } else {
        store::recountUsedRows();
        store::recountOverlayRows();
        store::curRow = store::MAXPOINTER + 2;
    }
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    if (path_.empty()) return render::clearCanvas();
    try {
        in_.open(path_);
    } catch (const platform::RuntimeError& e) {
        report(e.number());
        render::clearCanvas();
        importStopped_ = true;
        return;
    }
    if (in_.length() == 0) {
        importErrorSeen_ = importStopped_ = true;
        render::clearCanvas();
        return;
    }
    if (!adding_) files::drawingFileName = drawingNameFor(path_);
    const int32_t startRow = store::curRow;
    firstRow_ = startRow + 1;
    try {
        scanDesignCadHeader(in_, offsetX_, offsetY_);
        in_.close();
        in_.open(path_);
        in_.readLine();
    } catch (const platform::RuntimeError& e) {
        // A sheet that cannot be read gives no mapping for any element: nothing is imported.
        report(e.number());
        store::curRow = startRow;
        importStopped_ = true;
        return;
    }
    commands::showMessage(textReading, "");
    lastRefreshRow_ = store::curRow;
    chain_ = {};
    chain_.firstRow = startRow + 1;
}

// Steps 9 to 16.
void DesignCadImport::elementLoop() {
    Next next = Next::progress;
    for (;;) {
        if (next == Next::progress) {
            progress();
            if (store::curRow > store::MAXPUNT - capacityMargin) {
                startup::reportPointLimit(1, 9, store::MAXPUNT - capacityMargin);
                importStopped_ = true;
                return;
            }
            step([this] { redrawOutline(); });
        }
        poll();
        if (commands::lastKeyCode == keyEsc) {
            importStopped_ = true;
            commands::lastKeyCode = 0;
            return;
        }
        if (in_.atEnd()) return;
        const int32_t elementStart = store::curRow;
        try {
            const std::string header = in_.readItem();
            if (in_.atEnd()) return; // a last line that is a header is not read
            float code = 0, count = 0;
            parseTwoNumbers(header, code, count);
            next = element(header, code, count);
        } catch (const platform::RuntimeError& e) {
            report(e.number());
            // The element being read is dropped; the loop goes on with the next header.
            if (store::curRow > elementStart) store::clearRows(elementStart + 1, store::curRow);
            store::curRow = elementStart;
            if (e.number() == platform::errInputPastEnd) {
                importStopped_ = true;
                return;
            }
            imports::countLeftOut(leftOut_, "elements that could not be read");
            next = Next::progress;
        }
        if (next == Next::end) return;
    }
}

// An element skipped, counted by its code as the header gives it; a line that does not begin with
// a number is no element at all.
void DesignCadImport::leaveOut(const std::string& header) {
    const size_t from = header.find_first_not_of(" \t");
    const std::string code =
        from == std::string::npos ? "" : header.substr(from, header.find_first_of(" \t", from) - from);
    const bool number = !code.empty() && (std::isdigit(static_cast<unsigned char>(code[0])) ||
                                          code[0] == '-' || code[0] == '+' || code[0] == '.');
    if (!number)
        imports::countLeftOut(leftOut_, "lines that are no element");
    else
        imports::countLeftOut(leftOut_,
                              "elements of code " + shownFileText(code.substr(0, 8)) + " (not read)");
}

// Step 9: the canvas and the point count shown again every 500 rows.
void DesignCadImport::progress() {
    if (store::curRow - lastRefreshRow_ <= rowsBetweenRefreshes) return;
    lastRefreshRow_ = store::curRow;
    platform::tekening.refresh();
    commands::totpointslabel.caption = vb::strDouble(store::curRow) + " " + startup::languageText(textPoints);
    ++commands::totpointslabel.refreshCount;
}

// Step 12's look at the keyboard and the mouse.
void DesignCadImport::poll() {
    const double now = platform::monotonicSeconds();
    if (now - lastPoll_ < pollInterval && !platform::scriptedInputWaiting()) return;
    lastPoll_ = now;
    commands::pollInput(0);
}

// Step 11: a sheet frame just stored in rows 1 to 6 is drawn again as the work-area outline.
void DesignCadImport::redrawOutline() {
    if (store::curRow != 6) return;
    const auto& r = store::drawingRows;
    const bool frame = r[1].x == -2.0f && r[1].y == 5.0f && r[2].x < 4 && r[2].y < 4 && r[6].x < 4 && r[6].y < 4;
    if (!frame) return;
    store::curRow = 1;
    store::loadCurrentSegment();
    int16_t erase = -1, outline = 1;
    render::drawBufferedSegment(erase);
    render::drawBufferedSegment(outline);
    store::curRow = 6;
}

// Step 14: the dispatch by element code.
Next DesignCadImport::element(const std::string& header, float code, float count) {
    const auto lines = [&](float extra) {
        dropLines(count + extra);
        return Next::poll;
    };
    if (code == lineElement || code == curveElement) return storeElement(header, code, count);
    if (code == bezierElement) {
        // The Bezier form takes exactly four points: another count is a count not read.
        if (vb::roundHalfEven(count) != bezierElementPoints) {
            leaveOut(header);
            if (!askAboutElement(header)) return Next::end;
            return skipElement(header, count);
        }
        return storeElement(header, code, count);
    }
    if (code == centreArcElement) return storeArc(header);
    if (code == textElement) return storeMark(header);
    if (code == 23) {
        const double n = vb::roundHalfEven(count);
        for (double i = 1; i <= n; ++i) {
            std::string name = in_.readItem();
            if (i > 1) store::drawingComment = {std::move(name), ""};
        }
        return Next::poll;
    }
    if (code == 21) return Next::poll;
    if (code == 20) {
        while (in_.readItem().substr(0, 1) != "*") {
        }
        return Next::poll;
    }
    if (code == 15 || code == 17) {
        leaveOut(header);
        return lines(1);
    }
    if (code == 18 || code == 19 || code == 24 || code == 70 || code == 72 || code == 73) {
        leaveOut(header);
        return lines(0);
    }
    if (code == 40 || code == 41) return lines(0);
    leaveOut(header);
    if (code == 0) return skipElement(header, count);
    if (!askAboutElement(header)) return Next::end;
    return skipElement(header, count);
}

// Codes 1, 4 and 11: the element stored and drawn.
Next DesignCadImport::storeElement(const std::string& header, float code, float count) {
    const int32_t marker = store::curRow + 1;
    std::string line = header;
    int16_t rejected = 0;
    const bool pairs = readDesignCadElement(in_, line, rejected, std::span(store::drawingRows), offsetX_, offsetY_);
    if (rejected == elementTooFarOff) return tooFarOff();
    if (rejected) {
        leaveOut(header);
        if (!askAboutElement(header)) return Next::end;
        return skipElement(header, count);
    }
    if (marker != 1 || adding_) ++elementsStored_;
    // The file's own sheet frame is the outline: a point on the sheet's edge at 0 would make
    // its row look free, and the compaction would take it away.
    if (marker == 1 && !adding_) {
        for (int32_t row = 2; row <= store::curRow; ++row) {
            store::Row& p = store::drawingRows[static_cast<size_t>(row)];
            p = {std::max(p.x, outlineLeast), std::max(p.y, outlineLeast)};
        }
    }
    const std::span rows(store::drawingRows);
    if (code == bezierElement) completeDesignCadBezier(rows);
    if (!pairs) {
        int16_t colour = static_cast<int16_t>(store::curType - 100);
        render::drawBufferedSegment(colour);
    }
    int32_t first = marker + 1;
    if (code == lineElement) first = joinDesignCadPolyline(rows, chain_, first, pairs);
    snapDesignCadStart(rows, chain_, first);
    return in_.atEnd() ? Next::end : Next::progress;
}

// An element the drawing cannot place is left out and counted; the import goes on.
Next DesignCadImport::tooFarOff() {
    imports::countTooFarOffToPlace(leftOut_, "elements");
    return in_.atEnd() ? Next::end : Next::progress;
}

// A rejected count of an arc or marker-text element ends the import, after a beep.
Next DesignCadImport::stop() {
    platform::beep();
    importStopped_ = true;
    return Next::end;
}

// Code 16: an arc by centre, stored as a three-point arc turned to chain.
Next DesignCadImport::storeArc(const std::string& header) {
    const int32_t first = store::curRow + 2;
    std::string line = header;
    int16_t rejected = 0;
    const std::span rows(store::drawingRows);
    readDesignCadElement(in_, line, rejected, rows, offsetX_, offsetY_);
    if (rejected == elementTooFarOff) return tooFarOff();
    if (rejected || !completeDesignCadArc(rows, chain_, first)) {
        leaveOut(header);
        return stop();
    }
    ++elementsStored_;
    return in_.atEnd() ? Next::end : Next::progress;
}

// Code 3: the controls of the arc before ("."), the multi-arc mark ("!") or a text, which is
// skipped. The file's end after it ends the import as stopped.
Next DesignCadImport::storeMark(const std::string& header) {
    const int16_t type = store::curType, lastIndex = store::curCount;
    const int32_t c = store::curRow;
    std::string line = header;
    int16_t rejected = 0;
    const std::span rows(store::drawingRows);
    readDesignCadElement(in_, line, rejected, rows, offsetX_, offsetY_);
    if (rejected && rejected != elementTooFarOff) {
        leaveOut(header);
        return stop();
    }
    const int32_t count = store::curRow - c - 1;
    store::curType = type;
    store::curCount = lastIndex;
    const std::string text = in_.readLine(); // a missing text drops the element as any error does
    // Points too far off to place are controls that cannot be taken: the arc before stays as it is.
    // A multi-arc mark or a text takes no points.
    if (rejected == elementTooFarOff && text == ".") return tooFarOff();
    chain_.drawError = 0;
    const DesignCadMark mark = applyDesignCadMark(rows, chain_, c, count, text);
    if (chain_.drawError != 0) report(chain_.drawError);
    if (mark == DesignCadMark::text) imports::countLeftOut(leftOut_, "text elements");
    if (mark == DesignCadMark::notAfterArc) return stop();
    if (!in_.atEnd()) return Next::progress;
    importStopped_ = true;
    return Next::end;
}

// Step 15: false when the user ends the import with Esc.
bool DesignCadImport::askAboutElement(const std::string& header) {
    const std::string text = startup::languageText(textUnknownElement) + "  :" +
                             shownFileText(header.substr(0, questionHeadLength)) + "\r\n" +
                             startup::languageText(textSkipOrStop);
    std::string button1, button2;
    if (startup::showUserMessage(text, 1, "", button1, button2, 1) != answerEsc) return true;
    importStopped_ = true;
    return false;
}

// Step 16: the element's lines read past when its header holds a blank at position 2 or later;
// the file ending on the way ends the import.
Next DesignCadImport::skipElement(const std::string& header, float count) {
    if (header.size() < 2 || header.find(' ', 1) == std::string::npos) return Next::progress;
    const double n = vb::roundHalfEven(count);
    for (double i = 1; i <= n; ++i) {
        in_.readItem();
        if (in_.atEnd()) {
            platform::beep();
            importStopped_ = true;
            return Next::end;
        }
    }
    return Next::progress;
}

// Lines read past without looking for the file's end: reading past it raises 62.
void DesignCadImport::dropLines(float count) {
    const double n = vb::roundHalfEven(count);
    for (double i = 1; i <= n; ++i) in_.readItem();
}

// Steps 17 to 23.
void DesignCadImport::finish() {
    if (importErrorSeen_) platform::beep();
    store::MAXPOINTER = std::clamp(store::curRow, 0, store::MAXPUNT - 1);
    store::MAXZOEK = std::min(store::MAXPOINTER + searchAhead, store::MAXPUNT - 1);
    importErrorSeen_ = false;
    in_.close();
    if (adding_) {
        imports::countFarBelowLeftOut(leftOut_, store::leaveOutFiguresFarBelow(firstRow_, store::MAXZOEK));
    }
    const std::string text = importClosingText(importStopped_, elementsStored_ == 0, leftOut_);
    std::string button1, button2;
    startup::showUserMessage(text, 1, "Import DesignCAD format", button1, button2, importStopped_ ? 0 : 1);
    startup::hideInfoWindow();
    if (store::curRow == 0) step([] { store::newDrawing(1); });
    commands::setMainWindowEnabled(true);
    commands::activeFormId = commands::mainFormId;
    step([] { store::recountUsedRows(); });
    if (!adding_) {
        step([] { store::manageStorage(999); });
        step([] { render::zoomToFit(); });
    } else {
        store::workAreaLength = store::drawingRows[4].x;
        store::workAreaWidth = store::drawingRows[4].y;
        step([] {
            int32_t from = 0, to = store::MAXZOEK;
            int16_t redrawFlag = 0;
            store::fitWorkAreaToDrawing(from, to, redrawFlag);
        });
    }
    render::redrawCanvas();
    store::curType = nothingPicked;
    if (!adding_ && !path_.empty()) files::addRecentFile(path_, recentTypeDesignCad);
    files::addToDrawing = 0;
    store::curType = nothingPicked;
}

} // namespace

void importDesignCad(const std::string& path) {
    const commands::CanvasPointerKept pointerKept;
    DesignCadImport(path).run();
}

} // namespace cad
