#include "import/cad/designcadheader.h"

#include "files/mergeplacement.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/redraw.h"
#include "render/segmentrenderer.h"
#include "render/statusbar.h"
#include "render/zoomfit.h"
#include "shared/languagetexts.h"
#include "shared/messages.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace cad {

namespace {

constexpr double fitLength = 800.0, fitWidth = 600.0;
constexpr double marginFactor = 0.98;
constexpr double marginUnits = 4.0;   // the sheet's origin lands on (4, 4)
constexpr double outlineExtra = 8.1;  // the plate is the sheet plus this
constexpr float outlineStart = 0.1f;
constexpr double longestPlateCm = 2000.0, widestPlateCm = 20000.0;
constexpr double frameTolerance = 1.0;
constexpr int16_t polylineColour = -102;
constexpr int textUnknownFirst = 198; // 198 to 201: the box about an unknown element

// Where the pre-scan goes on.
enum class ScanEnd {
    margin,    // no frame in the file: reduce, frame and fit (steps 7 and 8)
    frame,     // the file's own frame: fitted already (step 6)
    unitCheck, // the file ended while an element was skipped: the fit stays as it is
};

struct Sheet {
    double originX = 0, originY = 0, length = 0, width = 0;
};

// The four blank-separated numbers of the header line; a missing one is 0.
Sheet readSheet(const std::string& line) {
    std::array<double, 4> field{};
    size_t at = 0;
    for (double& f : field) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos) break;
        const size_t end = line.find(' ', at);
        f = vb::CSng(vb::val(line.substr(at, end - at)));
        at = end;
    }
    return {field[0], field[1], field[2], field[3]};
}

// An offset of the mapping, as a Single; one beyond the Single's range (a sheet origin far off)
// stays as it is, and every element mapped with it lies too far off to place.
double sheetOffset(double offset) {
    return std::fabs(offset) <= std::numeric_limits<float>::max() ? vb::CSng(offset) : offset;
}

// Skips n lines (n rounded); false, after a beep, when the file has ended on the way.
bool skipLines(DesignCadInput& in, float n) {
    const double lines = vb::roundHalfEven(n);
    for (double i = 1; i <= lines; ++i) {
        in.readItem();
        if (in.atEnd()) {
            platform::beep();
            return false;
        }
    }
    return true;
}

// The first data line of a unit element: file units per centimetre before the first blank at
// position 3 or later. A unit of 0 (no such blank) or one that gives no usable drawing unit
// leaves unitCm as it was.
void takeUnit(const std::string& line) {
    const size_t blank = line.size() > 2 ? line.find(' ', 2) : std::string::npos;
    if (blank == std::string::npos) return;
    const double unitsPerCm = vb::val(line.substr(0, blank));
    if (!(unitsPerCm > 0)) return;
    const auto cm = static_cast<float>(1.0 / unitsPerCm / files::importScale);
    if (std::isnormal(cm)) store::unitCm = cm;
}

// The trial read of the file's first polyline: whether it is the sheet's frame (five points
// on the sheet's corners, within a file unit, in the file's own coordinates).
bool firstPolylineIsFrame(DesignCadInput& in, const std::string& header, const Sheet& sheet) {
    const float keptScale = files::importScale, keptZoom = render::zoom;
    store::curRow = -1;
    render::zoom = 1.0f;
    files::importScale = 1.0f;
    std::string line = header;
    int16_t rejected = 0;
    try {
        readDesignCadElement(in, line, rejected, trialRows(), 0.0f, 0.0f);
    } catch (...) {
        files::importScale = keptScale;
        render::zoom = keptZoom;
        throw;
    }
    files::importScale = keptScale;
    render::zoom = keptZoom;
    if (rejected) return false;
    const auto& t = store::segmentBufSave;
    if (t[0].x != -2.0f || t[0].y != 5.0f) return false;
    const auto near = [](double a, double b) { return std::fabs(a - b) < frameTolerance; };
    const auto nearOrigin = [](const store::Row& p) { return p.x < frameTolerance && p.y < frameTolerance; };
    return nearOrigin(t[1]) && near(t[2].x, sheet.length) && near(t[3].x, sheet.length) &&
           near(t[3].y, sheet.width) && near(t[4].y, sheet.width) && nearOrigin(t[5]);
}

// Steps 5 and 6: the file up to its first drawing element.
ScanEnd preScan(DesignCadInput& in, const Sheet& sheet) {
    for (;;) {
        if (in.atEnd()) return ScanEnd::margin;
        const std::string item = in.readItem();
        if (in.atEnd()) return ScanEnd::margin;
        float code = 0, n = 0;
        parseTwoNumbers(item, code, n);
        if (code == 40 || code == 41) {
            takeUnit(in.readItem());
            for (double i = 2; i <= vb::roundHalfEven(n); ++i) in.readItem();
        } else if (code == 21) {
            continue;
        } else if (code == 1) {
            return firstPolylineIsFrame(in, item, sheet) ? ScanEnd::frame : ScanEnd::margin;
        } else if (code == 3 || code == 4 || code == 5 || code == 15 || code == 16) {
            return ScanEnd::margin;
        } else if (code == 20) {
            while (in.readItem().substr(0, 1) != "*") {
            }
            return ScanEnd::margin;
        } else if (code == 0 || code == 23) {
            if (!skipLines(in, n)) return ScanEnd::unitCheck;
        } else {
            platform::beep();
            std::string text;
            for (int t = textUnknownFirst; t < textUnknownFirst + 4; ++t)
                text += (text.empty() ? "" : "\r\n") + startup::languageText(t);
            platform::messageBox(text, commands::programTitle, platform::buttonsOk);
            if (!skipLines(in, n)) return ScanEnd::unitCheck;
        }
    }
}

// Step 8: the outline around the reduced sheet from row first on, drawn at once.
void writeSheetFrame(int32_t first) {
    const float l = store::workAreaLength, w = store::workAreaWidth;
    const std::array<store::Row, 5> corners = {{{outlineStart, outlineStart},
                                                {l + outlineStart, outlineStart},
                                                {l + outlineStart, w + outlineStart},
                                                {outlineStart, w + outlineStart},
                                                {outlineStart, outlineStart}}};
    store::checkRowRange(first, first + 5);
    store::drawingRows[static_cast<size_t>(first)] = {-2.0f, 5.0f};
    for (int i = 0; i < 5; ++i) {
        const store::Row& p = corners[static_cast<size_t>(i)];
        store::drawingRows[static_cast<size_t>(first + 1 + i)] = p;
        store::segmentBuf[i] = {p.x * render::zoom + render::offX, render::offY - p.y * render::zoom};
    }
    store::curRow = first + 5;
    store::curCount = 4;
    store::curType = -2;
    int16_t colour = polylineColour;
    render::drawBufferedSegment(colour);
}

} // namespace

void scanDesignCadHeader(DesignCadInput& in, double& offsetX, double& offsetY) {
    const int32_t keptRow = store::curRow;
    const Sheet sheet = readSheet(in.readLine());
    // A sheet without length or width would divide by zero in every fit below.
    if (!(sheet.length > 0) || !(sheet.width > 0)) platform::raiseError(platform::errDivisionByZero);
    store::workAreaLength = static_cast<float>(sheet.length);
    store::workAreaWidth = static_cast<float>(sheet.width);

    if (files::addToDrawing != 0) {
        const double asked = files::importScale;
        const double s = asked > 0 ? asked / sheet.length : asked < 0 ? -asked / sheet.width : 1.0;
        files::importScale = vb::CSng(s);
        offsetX = sheetOffset(files::importScale * sheet.originX + files::importOffsetX);
        offsetY = sheetOffset(files::importScale * sheet.originY + files::importOffsetY);
        return;
    }

    const double fit = std::min(fitLength / sheet.length, fitWidth / sheet.width);
    files::importScale = vb::CSng(fit * files::importScale);
    const ScanEnd end = preScan(in, sheet);
    store::curRow = keptRow;
    if (end != ScanEnd::unitCheck) {
        const bool margin = end == ScanEnd::margin;
        if (margin) {
            files::importScale = vb::CSng(marginFactor * files::importScale);
            store::unitCm = static_cast<float>(store::unitCm / marginFactor);
        }
        const double s = files::importScale;
        const double extra = margin ? outlineExtra : 0.0, shift = margin ? marginUnits : 0.0;
        store::workAreaLength = vb::CSng(s * sheet.length + extra);
        store::workAreaWidth = vb::CSng(s * sheet.width + extra);
        offsetX = sheetOffset(s * sheet.originX - shift);
        offsetY = sheetOffset(s * sheet.originY - shift);
        render::zoomToFit();
        render::clearCanvas();
        if (margin) writeSheetFrame(keptRow + 1);
    }
    if (store::unitCm * store::workAreaLength > longestPlateCm || store::unitCm * store::workAreaWidth > widestPlateCm)
        store::unitCm = store::unitCm / 10.0f;
    commands::updateStatusBar();
}

} // namespace cad
