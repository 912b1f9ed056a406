#include "import/cad/dxfimport.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "import/cad/dxfentities.h"
#include "import/cad/dxfpolyline.h"
#include "import/cad/dxftempfile.h"
#include "import/cad/importcommand.h"
#include "import/cad/importmessages.h"
#include "import/importreport.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/commandwidth.h"
#include "shared/infowindow.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/messages.h"
#include "shared/pointlimit.h"
#include "shared/systemvariables.h"
#include "shared/view.h"
#include "store/drawingrows.h"

#include <cmath>
#include <set>

namespace cad {

namespace {

const std::string crlf = "\r\n";
const std::string caption = "DXF import";

constexpr int textReading = 180;
constexpr int textFinished = 725;
constexpr int textStopped = 859;
constexpr int16_t recentTypeDxf = 6;

// The entity count as the Single's text: a blank and the digits while the count has at most seven
// (as strSingle writes them, without its general formatting for every tenth entity).
std::string progressText(int32_t count) {
    return count < 10000000 ? " " + std::to_string(count) : vb::strSingle(static_cast<float>(count));
}
constexpr int32_t capacityMargin = 600;
constexpr int16_t capacityContext = 11;
constexpr float startMin = -100.0f, startMax = 2500.0f;
constexpr float clampLimit = 32000.0f, clampedMin = -2500.0f, clampedMax = 2500.0f;
constexpr float originMargin = 0.1f;
constexpr double previewShare = 0.8;
constexpr int16_t kindBox = 17;
constexpr int16_t styleLight = 22;
constexpr int16_t progressEvery = 10;
constexpr int maxExtentGroups = 3;

// Thrown when a figure would pass the row limit: the import stops there.
struct RowLimitReached {};

bool beginsWith(std::string_view line, std::string_view start) {
    return line.substr(0, start.size()) == start;
}

struct Extents {
    float minX = startMin, minY = startMin, maxX = startMax, maxY = startMax;
    // Whether a header gave both $EXTMIN and $EXTMAX, each axis sound (minimum not above
    // maximum) and of some size: extents that describe the drawing.
    bool describeTheDrawing = false;
};

// The state of one import.
struct DxfImport {
    Extents ext;
    int16_t blockCount = 0;
    int16_t entitySectionCount = 0;
    int32_t entityCount = 0;
    std::set<std::string, std::less<>> unknownNamed;
    bool sectionFound = false; // the file has a SECTION: it is a DXF file
    bool endFound = false;     // and its group 0 "EOF"
};
DxfImport* running = nullptr;

// The Info window carries the import's title while it runs; the imports and loaders after it show
// their progress under the title it had before.
class InfoTitleKept {
  public:
    InfoTitleKept() : before_(startup::infoCaption) {}
    ~InfoTitleKept() { startup::infoCaption = before_; }
    InfoTitleKept(const InfoTitleKept&) = delete;
    InfoTitleKept& operator=(const InfoTitleKept&) = delete;

  private:
    std::string before_;
};

void showInfo(const std::string& text, bool titled) {
    commands::settleCommandWidth(); // the label as the window shows it
    if (titled) startup::infoCaption = caption;
    startup::infoText = text;
    if (titled) startup::showInfoWindow();
    startup::repaintInfoWindow();
}

// $EXTMAX or $EXTMIN: at most three groups up to code 0 or 9; returns the last group-code line.
std::string_view readExtent(DxfLines& in, std::string_view line, float& x, float& y) {
    DxfGroupValues v;
    v.x = x, v.y = y;
    for (int k = 0; k < maxExtentGroups; ++k) {
        line = in.next();
        const int16_t code = dxfGroupCode(line);
        if (code == 0 || code == 9) break;
        readDxfGroupValue(in, code, v);
    }
    x = v.x, y = v.y;
    return line;
}

// An axis whose extents are inverted or were no finite number keeps what it had; false then.
bool keepSoundAxis(float& min, float& max, float oldMin, float oldMax) {
    if (min <= max && min != dxfMissing && max != dxfMissing) return true;
    min = oldMin, max = oldMax;
    return false;
}

// Whether the line is group code 9, a header variable's name.
bool headerVariableCode(std::string_view line) {
    const size_t from = line.find_first_not_of(' ');
    return from != std::string_view::npos && line.substr(from) == "9";
}

void readDxfHeaderExtents(DxfLines& in, Extents& e) {
    const Extents before = e;
    bool minRead = false, maxRead = false;
    while (!in.atEnd()) {
        std::string_view line = in.next();
        if (beginsWith(line, "$EXTMAX")) line = readExtent(in, line, e.maxX, e.maxY), maxRead = true;
        if (beginsWith(line, "$EXTMIN")) line = readExtent(in, line, e.minX, e.minY), minRead = true;
        // Some writers end the header once after its first variables and go on with the rest:
        // the header ends at an ENDSEC that no header variable follows.
        if (beginsWith(line, "ENDSEC") && !headerVariableCode(in.peek())) break;
    }
    const bool soundX = keepSoundAxis(e.minX, e.maxX, before.minX, before.maxX);
    const bool soundY = keepSoundAxis(e.minY, e.maxY, before.minY, before.maxY);
    if (minRead && maxRead)
        e.describeTheDrawing = soundX && soundY && e.minX < e.maxX && e.minY < e.maxY;
}

void readToEndOfSection(DxfLines& in) {
    while (!in.atEnd())
        if (beginsWith(in.next(), "ENDSEC")) return;
}

void setDxfOriginAndScale(DxfLines& in, Extents& e) {
    showInfo(vb::strSingle(e.minX) + "   " + vb::strSingle(e.minY) + "    " + vb::strSingle(e.maxX) + "    " +
                 vb::strSingle(e.maxY),
             false);
    float dx = e.maxX - e.minX, dy = e.maxY - e.minY;
    if (dx > clampLimit || dy > clampLimit) {
        e.minX = e.minY = clampedMin;
        e.maxX = e.maxY = clampedMax;
        dx = dy = clampedMax - clampedMin;
    }
    dxfOriginX = e.minX - originMargin;
    dxfOriginY = e.minY - originMargin;
    // Extents of no size keep the scale as it was.
    if (previewShare * dx > dy)
        dxfPreviewScale = static_cast<float>(previewShare * render::canvasWidth / dx);
    else if (dy > 0.0f)
        dxfPreviewScale = static_cast<float>(previewShare * render::canvasHeight / dy);
    previewBox(0.0, 0.0, dx, dy, kindBox, styleLight);
    readToEndOfSection(in);
}

void skipDxfBlocks(DxfLines& in) {
    while (!in.atEnd()) {
        const std::string_view line = in.next();
        if (beginsWith(line, "ENDSEC")) return;
        if (beginsWith(line, "ENTITIES")) {
            platform::beep();
            showInfo("entities in block", false);
            return readToEndOfSection(in);
        }
    }
}

void readDxfEntities(DxfLines& in, DxfImport& d) {
    // A progress text every ten entities: the label's width is taken for the one shown when the
    // Info window opens and when the walk ends.
    const commands::CommandWidthLater widthLater;
    in.next();
    std::string_view handedBack;
    while (!handedBack.empty() || !in.atEnd()) {
        // A reader that ended at the name of the entity after it hands that name on.
        const std::string_view name = handedBack.empty() ? in.next() : handedBack;
        if (beginsWith(name, "EOF")) {
            d.endFound = true;
            return;
        }
        handedBack = importDxfEntity(in, name);
        ++d.entityCount;
        if (d.entityCount % progressEvery == 0) commands::showMessage(0, progressText(d.entityCount));
        if (beginsWith(handedBack, "ENDSEC")) return;
    }
}

void handleDxfSection(DxfLines& in, std::string_view name, DxfImport& d) {
    if (beginsWith(name, "HEADER")) {
        showInfo("header", true);
        readDxfHeaderExtents(in, d.ext);
    }
    if (beginsWith(name, "TABLES")) {
        showInfo("tables    ", false);
        setDxfOriginAndScale(in, d.ext);
    }
    if (beginsWith(name, "BLOCKS")) {
        ++d.blockCount;
        showInfo("blocks" + vb::strSingle(d.blockCount), false);
        skipDxfBlocks(in);
    }
    if (beginsWith(name, "ENTITIES")) {
        ++d.entitySectionCount;
        showInfo("entities" + vb::strSingle(d.entitySectionCount), true);
        readDxfEntities(in, d);
    }
}

void readSections(DxfLines& in, DxfImport& d) {
    while (!in.atEnd()) {
        in.next();
        if (in.atEnd()) return;
        const std::string_view value = in.next();
        if (beginsWith(value, "EOF")) d.endFound = true;
        if (!beginsWith(value, "SECTION")) continue;
        d.sectionFound = true;
        if (in.atEnd()) return;
        in.next();
        if (in.atEnd()) return;
        handleDxfSection(in, in.next(), d);
    }
}

void written(bool fits) {
    if (!fits) throw RowLimitReached{};
}

// An unknown entity: named once in the Info window with a beep, counted as left out, then read
// to the next group 0.
void skipUnknownEntity(DxfLines& in, std::string_view name) {
    if (running && running->unknownNamed.find(name) == running->unknownNamed.end()) {
        running->unknownNamed.emplace(name);
        platform::beep();
        showInfo("unknown command: " + dxfInfoText(name), false);
    }
    countDxfKindNotRead(name);
    skipDxfEntity(in);
}

void showImportError(const platform::RuntimeError& e) {
    platform::beep();
    platform::messageBox("error in dxfimport " + std::to_string(e.number()) + "  " + e.description() + crlf +
                             "Stop ...",
                         caption, platform::buttonsOk);
}

} // namespace

std::string_view importDxfEntity(DxfLines& in, std::string_view line) {
    if (line == "VIEWPORT") {
        countDxfKindNotRead(line);
        for (int k = 0; k < 800; ++k)
            if (in.next() == "}") break;
        for (int k = 0; k < 3; ++k)
            in.next();
    } else if (line == "INSERT") {
        imports::countLeftOut(dxfLeftOut, "block references (not expanded)");
        return skipDxfInsert(in);
    } else if (line == "POLYLINE") {
        std::string_view next;
        written(readDxfPolyline(in, next));
        return next;
    } else if (line == "VERTEX") {
        // A vertex outside a polyline joins the polyline that ended last, if it was not finished.
        float carry = 0.0f;
        written(importDxfVertex(in, carry));
    } else if (line == "dum") {
        previewDxfPoints(in);
    } else if (line == "ENDSEC") {
        return line;
    } else if (line == "SEQEND") {
        skipDxfEntity(in);
    } else if (line == "DIMENSION") {
        countDxfKindNotRead(line);
        skipDxfEntity(in);
    } else if (line == "CIRCLE") {
        written(importDxfCircle(in));
    } else if (line == "LINE") {
        written(importDxfLine(in));
    } else if (line == "TEXT") {
        written(importDxfText(in));
    } else if (line.empty() || line == "  0") {
        // the group code of an entity that follows
    } else if (line == "ARC") {
        written(importDxfArc(in));
    } else if (line == "POINT") {
        importDxfPoint(in);
    } else {
        skipUnknownEntity(in, line);
    }
    return {};
}

DxfClosing readDxfFile(const std::string& path) {
    const InfoTitleKept title;
    const bool adding = files::addToDrawing != 0;
    if (!adding) store::newDrawing(1);
    resetDxfImportState();
    dxfTempFileWritten = false;
    dxfTempFileFailed = false;
    DxfImport d;
    running = &d;
    int32_t dataStart = 0;
    bool created = false, stopped = false, endedEarly = false;
    try {
        std::string bytes = platform::readWholeFile(path);
        if (bytes.empty()) {
            removeStaleDxfTempFile();
        } else {
            if (adding) store::recountUsedRows();
            const int32_t rowLimit = store::MAXPUNT - capacityMargin - (adding ? store::MAXPOINTER : 0);
            createDxfTempFile(path, dataStart, rowLimit);
            created = !dxfTempFileFailed;
            if (created) {
                reserveDxfTempRows(bytes.size());
                DxfLines in(std::move(bytes));
                readSections(in, d);
            }
        }
    } catch (const RowLimitReached&) {
        stopped = true;
        startup::reportPointLimit(1, capacityContext, store::MAXPUNT - capacityMargin);
    } catch (const platform::RuntimeError& e) {
        stopped = true;
        // A line read past the end: the file was cut off inside an entity, which the closing
        // message tells.
        if (e.number() == platform::errInputPastEnd) endedEarly = true;
        else showImportError(e);
    }
    running = nullptr;
    // After a stop too the file keeps the whole figures written until then.
    if (created) finishDxfTempFile(dataStart, d.ext.maxX, d.ext.maxY, !d.ext.describeTheDrawing);
    if (dxfTempFileFailed) {
        // Told once, in its own box: nothing was imported.
        startup::hideInfoWindow();
        return {};
    }
    startup::showInfoWindow();
    commands::pause(dxfPauseTenths * startup::releaseMode);
    // A file read to its end without the group 0 "EOF" was cut off as well.
    return {path, adding, stopped, endedEarly || (!stopped && d.sectionFound && !d.endFound), true};
}

void closeDxfImport(const DxfClosing& closing, int64_t farLinesLeftOut, bool nothingImported) {
    if (!closing.due) return;
    imports::countFarBelowLeftOut(dxfLeftOut, farLinesLeftOut);
    std::string text;
    if (nothingImported) {
        // Only that nothing came in, and why.
        text = platform::shownPath(closing.path) + crlf + "no data in file";
        if (closing.endedEarly) text += crlf + "The file ended early, before its EOF line.";
        text += crlf + importClosingText(closing.stopped, true, dxfLeftOut);
    } else {
        const std::string& closingText = startup::languageText(closing.stopped ? textStopped : textFinished);
        text = startup::languageText(textReading) + " " + platform::shownPath(closing.path) +
               (closingText.starts_with(' ') ? "" : " ") + closingText;
        if (closing.endedEarly) text += crlf + "The file ended early, before its EOF line.";
        const std::string leftOut = imports::leftOutReport(dxfLeftOut);
        if (!leftOut.empty()) text += crlf + leftOut;
    }
    platform::messageBox(text, caption, platform::buttonsOk);
    startup::hideInfoWindow();
    if (!closing.adding) files::addRecentFile(closing.path, recentTypeDxf);
}

void importDxf(const std::string& path) {
    closeDxfImport(readDxfFile(path), 0);
}

} // namespace cad
