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
#include "store/figureplacing.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>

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

// The box of the points the file's drawing elements give, in file units.
struct FiguresBox {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;
    bool empty() const { return !(minX <= maxX && minY <= maxY); }
    // Its longer side; below 0 when it is empty.
    double span() const { return std::max(maxX - minX, maxY - minY); }
};

// Lines read past as the element loop reads past them.
void passLines(DesignCadInput& in, double n) {
    for (double i = 1; i <= n; ++i) in.readItem();
}

// The box of the points of the lines, curves, arcs, Beziers and arc controls (".") of the file,
// read from the element after the header on as the element loop reads them, until the box's
// longer side reaches `enough` or the file ends. An element reaching beyond what the drawing
// holds from the sheet's origin at the file's own size (2^42 units) is too far off to place, and
// no figure of the box.
FiguresBox figuresOfTheFile(DesignCadInput& in, const Sheet& sheet, double enough) {
    FiguresBox box;
    std::string header;
    DesignCadPoints element;
    const auto held = [&](double v, double origin) { return std::fabs(v - origin) <= store::farthestPlaced; };
    try {
        while (!in.atEnd() && !(box.span() >= enough)) {
            in.readItem(header);
            if (in.atEnd()) break; // a last line that is a header is not read
            float code = 0, count = 0;
            try {
                parseTwoNumbers(header, code, count);
            } catch (const platform::RuntimeError&) {
                continue; // the loop drops the line too
            }
            const double n = vb::roundHalfEven(count);
            if (code == 1 || code == 3 || code == 4 || code == 16 || (code == 11 && n == 4)) {
                bool read = false;
                try {
                    read = readDesignCadPoints(in, header, code == 1, element);
                } catch (const platform::RuntimeError& e) {
                    if (e.number() == platform::errInputPastEnd) break;
                    continue; // a value beyond a Single: the loop drops the element
                }
                if (!read && (code == 3 || code == 16)) break; // a count the loop stops at
                if (!read) {
                    if (header.size() >= 2 && header.find(' ', 1) != std::string::npos) passLines(in, n);
                    continue;
                }
                if (code == 3 && in.readLine() != ".") continue; // a text or a multi-arc mark
                const auto points = std::span(element.file).first(static_cast<size_t>(element.points));
                if (!std::all_of(points.begin(), points.end(), [&](const auto& p) {
                        return held(p.first, sheet.originX) && held(p.second, sheet.originY);
                    }))
                    continue;
                for (const auto& [x, y] : points) {
                    box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
                    box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
                }
            } else if (code == 20) {
                while (in.readItem().substr(0, 1) != "*") {
                }
            } else if (code == 15 || code == 17) {
                passLines(in, n + 1);
            } else if (code == 18 || code == 19 || code == 23 || code == 24 || code == 40 || code == 41 ||
                       code == 70 || code == 72 || code == 73) {
                passLines(in, n);
            } else if (code != 21 && header.size() >= 2 && header.find(' ', 1) != std::string::npos) {
                passLines(in, n); // an element the loop skips
            }
        }
    } catch (const platform::RuntimeError&) {
        // The file ended inside an element.
    }
    return box;
}

// The sheet that describes the file's figures: from the header's origin (or their lowest point
// where they lie below or left of it) to their farthest point; a side of no size takes the other
// one. Without figures, a sheet as large as the fit, so that a file unit is a drawing unit.
Sheet sheetOfTheFigures(const Sheet& header, const FiguresBox& box) {
    if (box.empty()) return {header.originX, header.originY, fitLength, fitWidth};
    Sheet sheet{std::min(header.originX, box.minX), std::min(header.originY, box.minY), 0, 0};
    sheet.length = box.maxX - sheet.originX;
    sheet.width = box.maxY - sheet.originY;
    const double side = std::max(sheet.length, sheet.width);
    if (!(side > 0)) return {sheet.originX, sheet.originY, fitLength, fitWidth};
    if (!(sheet.length > 0)) sheet.length = side;
    if (!(sheet.width > 0)) sheet.width = side;
    return sheet;
}

// The sheet the import maps: the header's, unless it describes no drawing: a sheet without size,
// or one so far beyond the figures that the fit of a new drawing, or the size the placement asks
// for, would shrink them below what the drawing holds (store::fitShrinksTheFigures), as a
// header's 1e20 does. Then the sheet comes from the figures. An import added at its true size
// maps the file unit to the drawing unit whatever the sheet. The file is looked through as far as
// it takes to tell (in a sound file, an element or two) and in stands after the header again.
Sheet sheetOfTheDrawing(DesignCadInput& in, const Sheet& header) {
    const double asked = files::importScale;
    const bool adding = files::addToDrawing != 0;
    if (adding && asked == 0) return header;
    const bool sized =
        adding ? (asked > 0 ? header.length > 0 : header.width > 0) : header.length > 0 && header.width > 0;
    double scale = 0;
    if (sized)
        scale = adding ? std::fabs(asked) / (asked > 0 ? header.length : header.width)
                       : marginFactor * std::min(fitLength / header.length, fitWidth / header.width);
    const double enough =
        sized ? store::smallestFittedFigures / scale : std::numeric_limits<double>::infinity();
    const FiguresBox box = figuresOfTheFile(in, header, enough);
    in.rewind();
    in.readLine();
    if (sized && !(box.span() > 0 && store::fitShrinksTheFigures(scale, box.span()))) return header;
    return sheetOfTheFigures(header, box);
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
// position 3 or later. A unit of 0 (no such blank) or one that gives no usable drawing unit leaves
// unitCm as it was: none (no normal number), or one so small that the plate's margin
// (workAreaMargin centimetres) would take more than 2^20 drawing units, where the fit of the plate
// about the figures would move them onto a Single's coarse steps (a unit of 1e20 file units to
// the centimetre bent them, and grew the plate to 1e20 units).
void takeUnit(const std::string& line) {
    const size_t blank = line.size() > 2 ? line.find(' ', 2) : std::string::npos;
    if (blank == std::string::npos) return;
    const double unitsPerCm = vb::val(line.substr(0, blank));
    if (!(unitsPerCm > 0)) return;
    const auto cm = static_cast<float>(1.0 / unitsPerCm / files::importScale);
    if (std::isnormal(cm) && !(store::workAreaMargin / cm > store::singleStepsFine)) store::unitCm = cm;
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
    const Sheet sheet = sheetOfTheDrawing(in, readSheet(in.readLine()));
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
