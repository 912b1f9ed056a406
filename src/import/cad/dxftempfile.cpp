#include "import/cad/dxftempfile.h"

#include "files/drawingfile.h"
#include "files/opendrawing.h"
#include "import/cad/dxfentities.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "store/drawingrows.h"
#include "store/figureplacing.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace cad {

bool dxfTempFileWritten = false;
bool dxfTempFileFailed = false;

namespace {

constexpr float unitMillimetre = 0.1f; // centimetres per drawing unit: one DXF unit is 1 mm
constexpr float twoCommentsOf30 = 1.0f;
constexpr size_t commentLength = 30;
constexpr float frameCorner = 0.1f;
constexpr float fallbackSheet = 2500.0f;
constexpr int16_t searchEndMargin = 150;
constexpr int16_t polylineCode = -2;
constexpr int16_t frameCount = 5;

struct TempFile {
    std::string name;
    // Row k of the file at index k; index 0 unused.
    std::vector<store::Row> rows;
    // The row of every figure's marker, in order.
    std::vector<int32_t> markers;
    int32_t rowLimit = 0;
};
TempFile temp;

int32_t lastRow() {
    return static_cast<int32_t>(temp.rows.size()) - 1;
}

// The row before the last marker at or before row `at`, when that leaves rows after `from`.
int32_t sectionEnd(int32_t at, int32_t from) {
    auto it = std::upper_bound(temp.markers.begin(), temp.markers.end(), at);
    if (it != temp.markers.begin() && *(it - 1) - 1 > from) return *(it - 1) - 1;
    return at; // cannot happen with figures of a few rows; no row is lost either way
}

void appendRows(std::string& out, int32_t from, int32_t to) {
    for (int32_t r = from; r <= to; ++r) {
        platform::appendSingle(out, temp.rows[static_cast<size_t>(r)].x);
        platform::appendSingle(out, temp.rows[static_cast<size_t>(r)].y);
    }
}

struct FiguresBox {
    float minX = std::numeric_limits<float>::infinity(), minY = minX;
    float maxX = -std::numeric_limits<float>::infinity(), maxY = maxX;
};

// The box of every figure's points; an empty box (minima above maxima) when there are none.
FiguresBox figuresBox() {
    FiguresBox b;
    for (const int32_t m : temp.markers) {
        const auto count = static_cast<int32_t>(temp.rows[static_cast<size_t>(m)].y);
        for (int32_t r = m + 1; r <= m + count; ++r) {
            const store::Row& p = temp.rows[static_cast<size_t>(r)];
            b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
        }
    }
    return b;
}

// Figures whose points reach to x or y 0 or below (the header's extents missing, stale or too
// small) move up onto the sheet, their lowest point a tenth from its edge as the extents' origin
// puts it, and the origin moves with them: a row of x 0 reads back as a free row, one below it as
// a marker.
void moveFiguresOntoTheSheet() {
    const FiguresBox box = figuresBox();
    const float minX = box.minX, minY = box.minY;
    // The points' distances from the lowest one, in double, and the corner added after: a point
    // far below the sheet (-1e20) and a move up to the corner would otherwise cancel to 0 and put
    // the point on the free-row mark.
    const bool moveX = minX <= 0.0f, moveY = minY <= 0.0f;
    if (!moveX && !moveY) return;
    const auto moved = [](float v, float lowest) {
        return static_cast<float>(static_cast<double>(v) - lowest + frameCorner);
    };
    for (const int32_t m : temp.markers) {
        const auto count = static_cast<int32_t>(temp.rows[static_cast<size_t>(m)].y);
        for (int32_t r = m + 1; r <= m + count; ++r) {
            store::Row& p = temp.rows[static_cast<size_t>(r)];
            if (moveX) p.x = moved(p.x, minX);
            if (moveY) p.y = moved(p.y, minY);
        }
    }
    if (moveX) dxfOriginX = static_cast<float>(static_cast<double>(dxfOriginX) + minX - frameCorner);
    if (moveY) dxfOriginY = static_cast<float>(static_cast<double>(dxfOriginY) + minY - frameCorner);
}

// The sheet's side along one axis, from the corner to the extents' maximum less the origin (the
// start extents' 2500 when that is no positive number); where the figures reach past it, or where
// the file's extents describe no drawing (sheetOfTheFigures), to a tenth beyond the figures'
// farthest point. A sheet that has nothing to do with the figures is what a new drawing is fitted
// to: extents written all zero, as some writers leave them, made a sheet of a tenth and figures
// thousands of times their size, beyond what the drawing's arithmetic holds; the start extents
// made a drawing of a few millimetres a speck whose short lines fell together.
float sheetSide(float maxValue, float origin, float farthest, bool sheetOfTheFigures) {
    float side = maxValue - origin;
    if (!(std::isfinite(side) && side > 0.0f)) side = fallbackSheet;
    const float reach = farthest + frameCorner;
    if (!(std::isfinite(reach) && reach > 0.0f)) return side; // no figures
    return sheetOfTheFigures || reach > side ? reach : side;
}

// Whether a new drawing fitted to a sheet of w x h (as the open fits it to the standard work area)
// would shrink the figures of the box below what the drawing holds (store::fitShrinksTheFigures):
// extents that far beyond the figures (a header's 1e20) describe no drawing.
bool shrinksTheFigures(float w, float h, const FiguresBox& box) {
    if (!(box.minX <= box.maxX && box.minY <= box.maxY)) return false; // no figures
    const double fit = std::min(files::standardWorkAreaLength / w, files::standardWorkAreaWidth / h);
    const double span = std::max(static_cast<double>(box.maxX) - box.minX, static_cast<double>(box.maxY) - box.minY);
    return store::fitShrinksTheFigures(fit, span);
}

} // namespace

void resetDxfTempFile() {
    temp = TempFile{};
    dxfTempFileWritten = false;
    dxfTempFileFailed = false;
}

void reportDxfTempFileError(int errorNumber) {
    platform::beep();
    platform::beep();
    std::string text = " error:" + std::to_string(errorNumber);
    if (errorNumber == platform::errBadFileName || errorNumber == platform::errBadFileNameOrPort)
        text = "bad filename, try again:";
    else if (errorNumber == platform::errDiskFull)
        text = " no space on disk";
    platform::messageBox(text, "DXF import", platform::buttonsOk);
    dxfTempFileFailed = true;
}

void removeStaleDxfTempFile() {
    try {
        if (platform::fileExists(dxfTempFileName)) platform::deleteFile(dxfTempFileName);
    } catch (const platform::RuntimeError& e) {
        reportDxfTempFileError(e.number());
    }
}

std::string dxfTempHeaderName(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    const std::string base = cut == std::string::npos ? path : path.substr(cut + 1);
    return base.substr(0, base.size() >= 4 ? base.size() - 4 : 0) + ".qlo";
}

void createDxfTempFile(const std::string& path, int32_t& dataStart, int32_t rowLimit) {
    dxfTempFileWritten = false;
    dxfTempFileFailed = false;
    removeStaleDxfTempFile();
    temp = TempFile{};
    temp.name = dxfTempHeaderName(path);
    temp.rowLimit = rowLimit;
    temp.rows.assign(static_cast<size_t>(dxfTempReservedRows) + 1, store::Row{0.0f, 0.0f});
    dataStart = dxfTempDataStart;
}

void reserveDxfTempRows(size_t fileBytes) {
    // An entity of the usual layout takes 60 bytes or more of the file and gives two to four
    // rows: one row for every 16 bytes is room enough.
    const size_t rows = std::min(fileBytes / 16, static_cast<size_t>(std::max(temp.rowLimit, 0)));
    temp.rows.reserve(temp.rows.size() + rows + 1);
    temp.markers.reserve(rows / 3 + 1);
}

bool writeTempFigure(int16_t type, int16_t count) {
    if (lastRow() + count + 1 > temp.rowLimit) return false;
    temp.markers.push_back(lastRow() + 1);
    temp.rows.push_back({static_cast<float>(type), static_cast<float>(count)});
    for (int i = 0; i < count; ++i)
        temp.rows.push_back(store::segmentBuf.at(i));
    return true;
}

int32_t dxfTempRowCount() {
    return lastRow();
}

void finishDxfTempFile(int32_t dataStart, float maxX, float maxY, bool sheetOfTheFigures) {
    moveFiguresOntoTheSheet();
    const FiguresBox box = figuresBox();
    float w = sheetSide(maxX, dxfOriginX, box.maxX, sheetOfTheFigures);
    float h = sheetSide(maxY, dxfOriginY, box.maxY, sheetOfTheFigures);
    if (!sheetOfTheFigures && shrinksTheFigures(w, h, box)) {
        w = sheetSide(maxX, dxfOriginX, box.maxX, true);
        h = sheetSide(maxY, dxfOriginY, box.maxY, true);
    }
    const store::Row frame[] = {{static_cast<float>(polylineCode), static_cast<float>(frameCount)},
                                {frameCorner, frameCorner}, {w, frameCorner}, {w, h}, {frameCorner, h},
                                {frameCorner, frameCorner}};
    for (size_t k = 0; k < std::size(frame); ++k)
        temp.rows[k + 1] = frame[k];

    const int32_t rows = lastRow();
    const int32_t mainRows = rows > files::mainSectionRowLimit ? sectionEnd(files::mainSectionRowLimit, 0) : rows;
    files::DrawingFileHeader header;
    header.name = temp.name;
    header.unitRatio = unitMillimetre;
    header.width = w;
    header.height = h;
    header.rowCount = static_cast<int16_t>(mainRows);
    header.searchEnd = static_cast<int16_t>(mainRows + searchEndMargin);
    header.rowCountCopy = header.rowCount;
    header.overlayRowCount = 0;
    header.commentLength = twoCommentsOf30;
    header.blockFlag = mainRows < rows ? 1.0f : 0.0f;
    header.dataStart = static_cast<float>(dataStart);

    std::string out;
    out.reserve(static_cast<size_t>(dataStart) + static_cast<size_t>(rows) * 8 + 4096);
    files::appendDrawingFileHeader(out, header);
    platform::appendFixedText(out, "", commentLength);
    platform::appendFixedText(out, "", commentLength);
    appendRows(out, 1, mainRows);
    for (int32_t d = mainRows; d < rows;) {
        const int32_t end = rows > d + files::blockRowLimit ? sectionEnd(d + files::blockRowLimit, d) : rows;
        files::appendDrawingBlockHeader(
            out, files::DrawingBlockHeader{files::foregroundBlockCode, static_cast<int16_t>(end - d)});
        appendRows(out, d + 1, end);
        d = end;
    }
    try {
        platform::writeFileAtomically(dxfTempFileName, out);
    } catch (const platform::RuntimeError& e) {
        return reportDxfTempFileError(e.number());
    }
    dxfTempFileWritten = true;
}

} // namespace cad
