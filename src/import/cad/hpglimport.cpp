#include "import/cad/hpglimport.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/recentfiles.h"
#include "import/cad/hpglreader.h"
#include "import/cad/importmessages.h"
#include "import/importreport.h"
#include "platform/dialogs.h"
#include "platform/inputfile.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "platform/files.h"
#include "render/pens.h"
#include "render/redraw.h"
#include "render/workareafit.h"
#include "shared/infowindow.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/pointlimit.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/figureplacing.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace cad {

namespace {

constexpr int textReading = 629;
constexpr int textMeasuring = 630;
constexpr int textRescaling = 631;
constexpr int16_t recentTypeHpgl = 7;
constexpr int16_t kindBlack = 7;
constexpr int16_t nothingPicked = 27;
constexpr int16_t keyEsc = 27;
constexpr int16_t lastPoint = 195; // a segment holds at most 196 points
constexpr int errorsAllowed = 11;  // the next one ends the import
constexpr int32_t capacityMargin = 600;
constexpr int32_t usedEndMargin = 5; // MAXPOINTER lies this far after the last written row
constexpr int64_t readSize = 1 << 14; // the input file's read-ahead: no larger piece to allocate
constexpr float plotterUnitsPerMm = 40.0f;

// The part of the line a-b inside [left, right] x [top, bottom] (Liang-Barsky); false when
// none of it is.
bool clipLine(double& ax, double& ay, double& bx, double& by, double left, double top, double right,
              double bottom) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - left, right - ax, ay - top, bottom - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double sx = ax, sy = ay;
    ax = sx + t0 * dx;
    ay = sy + t0 * dy;
    bx = sx + t1 * dx;
    by = sy + t1 * dy;
    return true;
}

class HpglImport final : public HpglSink {
  public:
    explicit HpglImport(const std::string& path) : path_(path) {}
    void run();
    bool move(bool penDown, float fromX, float fromY, float toX, float toY) override;
    bool error(int number) override { return report(number); }
    void leftOut(const char* kind) override { imports::countLeftOut(leftOut_, kind); }

  private:
    bool report(int number);
    bool placeable() const;
    bool writeSegment();
    void drawMove(const store::Row& from, const store::Row& to) const;
    void endSequence(bool readSomething);
    void rescale();
    // Every point row of the segments this import wrote.
    template <class F> void forEachImportedPoint(F&& f) const {
        for (int32_t row = startRow_; row < writeRow_;) {
            const auto count = static_cast<int32_t>(store::drawingRows[static_cast<size_t>(row)].y);
            for (int32_t i = row + 1; i <= row + count; ++i)
                f(store::drawingRows[static_cast<size_t>(i)]);
            row += count + 1;
        }
    }

    std::string path_;
    // The segment being gathered, in plotter units: points 0..count_ (kept apart from the shared
    // segment buffer, which the handlers pollInput runs may use; copied there at the end).
    std::array<store::Row, lastPoint + 1> points_{};
    int16_t count_ = 0;
    bool placement_ = false;
    float requested_ = 0.0f; // importScale on entry in placement mode
    int32_t startRow_ = 0;
    int32_t writeRow_ = 0;
    bool aborted_ = false;
    int errors_ = 0;
    imports::LeftOutTally leftOut_;
};

// Shows a run-time error; false when it ends the import (53, 9 or the twelfth).
bool HpglImport::report(int number) {
    platform::beep();
    std::string button1, button2;
    startup::showUserMessage(importErrorMessage(number, path_), 1, "Import HPGL", button1, button2, 1);
    ++errors_;
    if (number == platform::errFileNotFound || number == platform::errSubscript || errors_ > errorsAllowed)
        aborted_ = true;
    return !aborted_;
}

bool HpglImport::move(bool penDown, float fromX, float fromY, float toX, float toY) {
    try {
        if (!penDown || count_ >= lastPoint) {
            if (count_ > 0 && !writeSegment()) return false;
            count_ = 0;
            points_[0] = {fromX, fromY};
        }
        if (penDown) ++count_;
        points_[count_] = {toX, toY};
        if (penDown) drawMove(points_[count_ - 1], points_[count_]);
        return true;
    } catch (const platform::RuntimeError& e) {
        return report(e.number());
    }
}

// The move drawn at once in black, clipped to the canvas.
void HpglImport::drawMove(const store::Row& from, const store::Row& to) const {
    const double s = files::importScale, ox = files::importOffsetX, oy = files::importOffsetY;
    const double z = render::zoom;
    double ax = (s * from.x - ox) * z + render::offX, ay = render::offY - (s * from.y - oy) * z;
    double bx = (s * to.x - ox) * z + render::offX, by = render::offY - (s * to.y - oy) * z;
    const double right = render::canvasWidth + 1.0, bottom = render::canvasHeight + 1.0;
    if (ax >= -1.0 && ax <= right && bx >= -1.0 && bx <= right && ay >= -1.0 && ay <= bottom && by >= -1.0 &&
        by <= bottom) {
        // Both ends on the canvas (most moves): the clip would keep the line whole.
        bx = ax + (bx - ax);
        by = ay + (by - ay);
    } else {
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
        if (!clipLine(ax, ay, bx, by, -1.0, -1.0, right, bottom)) return;
    }
    render::drawCanvasLine(vb::CInt(ax), vb::CInt(ay), vb::CInt(bx), vb::CInt(by), kindBlack);
}

// Whether the drawing can place the segment gathered, at the import's scale and offsets.
bool HpglImport::placeable() const {
    const double s = files::importScale;
    const store::Row& first = points_[0];
    std::array<std::pair<double, double>, lastPoint + 1> offsets;
    for (int i = 0; i <= count_; ++i) {
        const store::Row& p = points_[static_cast<size_t>(i)];
        offsets[static_cast<size_t>(i)] = {s * (static_cast<double>(p.x) - first.x), s * (static_cast<double>(p.y) - first.y)};
    }
    std::array<store::Row, lastPoint + 1> placed;
    return store::placeFigure(s * first.x - files::importOffsetX, s * first.y - files::importOffsetY,
                              std::span(offsets.data(), static_cast<size_t>(count_) + 1), store::FigureShape::points,
                              placed) == store::FigurePlacing::staged;
}

// Writes points 0..curCount as one polyline at the write row. False when the import ends:
// the row capacity reached, or Esc.
bool HpglImport::writeSegment() {
    commands::showMessage(0, startup::languageText(textReading) + " " + std::to_string(writeRow_));
    const int32_t count = count_ + 1;
    const int32_t last = writeRow_ + count;
    if (last + usedEndMargin > store::MAXPUNT - 1) { // would not fit: nothing of it is written
        startup::reportPointLimit(1, 10, store::MAXPUNT - capacityMargin);
        aborted_ = true;
        return false;
    }
    if (!placeable()) {
        imports::countTooFarOffToPlace(leftOut_, "lines");
        return true; // the segment is left out; the import goes on
    }
    const double s = files::importScale;
    store::checkRowRange(writeRow_, last);
    store::drawingRows[writeRow_] = {-2.0f, static_cast<float>(count)};
    for (int i = 0; i <= count_; ++i) {
        const store::Row& p = points_[i];
        store::drawingRows[writeRow_ + 1 + i] = {static_cast<float>(s * p.x - files::importOffsetX),
                                                 static_cast<float>(s * p.y - files::importOffsetY)};
    }
    writeRow_ = last + 1;
    if (writeRow_ > store::MAXPUNT - capacityMargin) {
        startup::reportPointLimit(1, 10, store::MAXPUNT - capacityMargin);
        aborted_ = true;
        return false;
    }
    commands::pollInput(0);
    if (commands::lastKeyCode == keyEsc) {
        commands::lastKeyCode = 0;
        aborted_ = true;
        return false;
    }
    return true;
}

void HpglImport::run() {
    placement_ = files::addToDrawing != 0;
    commands::showMessage(0, startup::languageText(textReading) + platform::shownPath(path_));
    platform::PositionedInputFile file;
    int64_t length = 0;
    try {
        file.open(path_);
        length = file.length();
    } catch (const platform::RuntimeError& e) {
        report(e.number());
        aborted_ = true; // nothing can be read
        render::clearCanvas();
        return endSequence(false);
    }
    if (length == 0) {
        render::clearCanvas();
        return endSequence(false);
    }
    if (!placement_) {
        files::importScale = 1.0f / plotterUnitsPerMm;
        files::importOffsetX = files::importOffsetY = -1.0f;
        store::MAXPOINTER = 1;
        store::newDrawing(1);
        store::curRow = 6;
        startRow_ = store::firstFigureRow;
    } else {
        requested_ = files::importScale;
        if (requested_ == 0.0f)
            files::importScale = 1.0f / (plotterUnitsPerMm * store::unitCm * 10.0f);
        else if (requested_ > 0.0f)
            files::importScale = requested_ / plotterUnitsPerMm / render::canvasWidth;
        else
            files::importScale = -requested_ / plotterUnitsPerMm / render::canvasHeight;
        store::recountUsedRows();
        store::recountOverlayRows();
        startRow_ = store::curRow = store::MAXPOINTER + 2;
    }
    writeRow_ = startRow_;
    const commands::CanvasPointerKept pointerKept;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    count_ = 0;
    HpglReader reader(*this);
    for (int64_t at = 0; at < length && !aborted_;) {
        const int64_t n = std::min(readSize, length - at);
        std::string bytes;
        try {
            bytes = file.read(at, static_cast<size_t>(n));
        } catch (const platform::RuntimeError& e) {
            at += n; // that piece is left out
            if (!report(e.number())) break;
            continue;
        }
        at += n;
        if (!reader.read(bytes.data(), bytes.size())) break;
    }
    if (!aborted_ && reader.finish()) reader.liftPen(); // stores the last path
    file.close();
    endSequence(true);
}

void HpglImport::endSequence(bool readSomething) {
    for (int i = 0; i <= count_; ++i)
        store::segmentBuf[i] = points_[static_cast<size_t>(i)];
    store::curCount = count_;
    if (readSomething) {
        store::MAXPOINTER = std::min(writeRow_ + usedEndMargin, store::MAXPUNT - 1);
        store::MAXZOEK = std::min(store::MAXPOINTER + 150, store::MAXPUNT - 1);
    }
    store::curType = nothingPicked;
    commands::showMessage(textMeasuring, "");
    if (readSomething && placement_ && requested_ != 0.0f) rescale();
    if (readSomething) {
        imports::countFarBelowLeftOut(leftOut_, store::leaveOutFiguresFarBelow(startRow_, store::MAXZOEK));
    }
    // The closing message says what the file drew that was left out, and says so when nothing
    // came in (a file of circles only, a text file that is no plot).
    const std::string text = importClosingText(aborted_, writeRow_ == startRow_, leftOut_);
    std::string button1, button2;
    startup::showUserMessage(text, 1, "Import HPGL format", button1, button2, aborted_ ? 0 : 1);
    startup::hideInfoWindow();
    commands::setMainWindowEnabled(true);
    commands::activeFormId = commands::mainFormId;
    int32_t from = 0, to = store::MAXZOEK;
    int16_t redrawFlag = 0;
    store::fitWorkAreaToDrawing(from, to, redrawFlag);
    render::redrawCanvas();
    store::curType = nothingPicked;
    if (!placement_) files::addRecentFile(path_, recentTypeHpgl);
}

// Scales the imported rows so that their width (or height) is the size asked for, about the
// point where plotter (0, 0) landed. Along an axis without extent the file keeps its true size.
void HpglImport::rescale() {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    forEachImportedPoint([&](store::Row& p) {
        if (!any) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            any = true;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    });
    if (!any) return;
    const double extent = requested_ > 0.0f ? double(maxX) - minX : double(maxY) - minY;
    double k;
    if (extent > 0.0 && std::isfinite(extent)) {
        k = std::fabs(requested_) / extent;
    } else {
        report(platform::errDivisionByZero);
        k = 1.0 / (plotterUnitsPerMm * store::unitCm * 10.0) / files::importScale;
    }
    commands::showMessage(textRescaling, "");
    const double ox = files::importOffsetX, oy = files::importOffsetY;
    auto scaled = [&](double v, double o) { return static_cast<float>((v + o) * k - o); };
    // Scaled beyond what the drawing holds, the rows stay as they are.
    auto held = [&](double v, double o) { return std::fabs((v + o) * k - o) <= store::farthestPlaced; };
    for (float v : {minX, maxX})
        if (!held(v, ox)) return void(report(platform::errOverflow));
    for (float v : {minY, maxY})
        if (!held(v, oy)) return void(report(platform::errOverflow));
    files::importScale = static_cast<float>(k);
    forEachImportedPoint([&](store::Row& p) { p = {scaled(p.x, ox), scaled(p.y, oy)}; });
}

} // namespace

void importHpgl(const std::string& path) {
    HpglImport(path).run();
}

} // namespace cad
