#include "files/drawingfilereader.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "platform/canvas.h"
#include "platform/canvaspixel.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/pens.h"
#include "shared/view.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace files {

bool readPointRuns = true;

namespace {

const std::string crlf = "\r\n";

constexpr int textPoints = 48;
constexpr int textReading = 180;
constexpr int textDrawingFull = 187;
constexpr int textDrawingFullMore = 188;
constexpr int textOverlayFull = 196;
constexpr int textOverlaySection = 706;
constexpr int textMisplacedData = 729;

// Rows kept free below a stream's capacity while reading, and the margin of the trim after it.
constexpr int32_t readingMargin = 400;
constexpr int32_t trimMargin = 405;
constexpr int32_t progressStep = 1000;
constexpr size_t rowBytes = 8;
constexpr size_t blockHeaderRestBytes = drawingBlockHeaderSize - rowBytes; // name .. codes

const std::string layersUnavailable = " no layers available, layers are put in foreground";

// How far from the origin a point may lie: 2^42, as for the figures an import places. Beyond it
// no drawing lies (4e12 millimetres). A point of a curve or an arc farther out either way, or any
// point farther below or left (the plate's fit moves every figure up or right by as much), makes
// the curves' arithmetic overflow the Singles the save measures them in. A polyline reaches up
// and right as far as a Single does: the plate grows to it, and it is drawn as far as it shows.
constexpr double farthestPoint = 4398046511104.0;
constexpr double anyPoint = std::numeric_limits<double>::infinity();
// The most points a figure's marker may count: the segment buffer's.
constexpr float mostSegmentPoints = 301.0f;
// The codes the rows of a drawing hold: segments from -1 to -19 (read as runs of points), the
// text block and the figure box record. -21 marks a continuation block of the file, no row.
constexpr float lastRowSegmentCode = -19.0f;
constexpr float polylineCode = -2.0f;

// Where a stored value lands in the drawing: v * scale - offset, as a Single.
inline float landed(float v, double scale, double offset) {
    return vb::CSng(static_cast<double>(v) * scale - offset);
}

// Whether a value below 0 is a whole number (from -2^23 down every Single is).
inline bool wholeNegative(float v) {
    return v <= -8388608.0f || static_cast<float>(static_cast<int32_t>(v)) == v;
}

using platform::canvasPixel;

// A figure box record's attribute rows hold whole numbers the program keeps in 32 bits:
// attribute A or B in x, the fill colour or the figure's length in y. A value beyond them stops
// every redraw and save that reads the record; an attribute below 0 would be a marker to every
// walk over the rows (and a reading of it is written back as one).
void checkBoxRecordRow(float x, float y) {
    const double attribute = vb::roundHalfEven(x), value = vb::roundHalfEven(y);
    if (!(attribute >= 0.0 && attribute <= 2147483647.0 && value >= -2147483648.0 && value <= 2147483647.0))
        unreadableDrawingFile("a figure box of the drawing file holds a value no figure box has");
}

struct Stream {
    bool overlay;
    std::vector<store::Row>& table;
    int32_t capacity; // upper row index of the table
    int32_t limit;    // rows above it are not filled while reading
    int32_t floor;    // the first row this load fills; a cut never reaches below it
    bool dropping = false;
};

class RowStreamReader {
  public:
    RowStreamReader(platform::LittleEndianReader& in, const RowStreamLoad& load)
        : in_(in), load_(load), scale_(load.scale), offsetX_(load.offsetX), offsetY_(load.offsetY),
          anyReach_(reachUpTo(anyPoint)), curveReach_(reachUpTo(farthestPoint)) {}

    int run(); // the text blocks left out

  private:
    void previewOutline();
    void mainForeground(Stream& fg);
    void mainOverlay(Stream& ov);
    void blocks(Stream& fg, Stream& ov);
    // Reads one block's rows into s.
    void block(Stream& s, int32_t count);
    void cutAtCapacity(Stream& s, int32_t i, int32_t& rowOffset);
    // One row into s at target_: a segment's point, the common row, at once; any other row
    // (a marker, a block's row, a row while dropping) by takeOther.
    void take(Stream& s, float x, float y, int32_t& rowOffset) {
        if (x > 0.0f && !s.dropping && blockRowsLeft_ == 0 && store::curType != store::textBlockCode &&
            store::curType != store::figureBoxCode && target_ >= 1 && target_ <= s.capacity) {
            ++pointsSinceMarker_;
            point(x, y);
            s.table[static_cast<size_t>(target_)] = store::Row{dotX_, dotY_};
            dot();
            return;
        }
        takeOther(s, x, y, rowOffset);
    }
    void takeOther(Stream& s, float x, float y, int32_t& rowOffset);
    int32_t plainPoints(Stream& s, int32_t i, int32_t last, int32_t rowOffset);
    void dot() {
        dots_->put(canvasPixel(zoom_ * dotX_ + offX_), canvasPixel(offY_ - zoom_ * dotY_));
    }
    // The hold on the canvas for the row dots, with the view it shows; anything that may change
    // the canvas (events pumped by a repaint, a message shown) runs with the hold let go (its
    // dots set) and taken again after.
    void holdCanvas() {
        dots_.emplace(platform::tekening, render::windowTextColour);
        zoom_ = render::zoom;
        offX_ = render::offX;
        offY_ = render::offY;
    }
    template <class F> void withoutHold(F&& f) {
        dots_.reset();
        f();
        holdCanvas();
    }
    // The progress shows at every whole step of a loop's row count; a loop counts from `first`
    // up by one.
    void progressFrom(int32_t first) {
        nextProgress_ = (first + progressStep - 1) / progressStep * progressStep;
    }
    void progress(int32_t i) {
        if (i == nextProgress_) {
            nextProgress_ += progressStep;
            showProgress();
        }
    }
    void showProgress();
    void readPair(float& x, float& y) {
        in_.singlePair(x, y);
        finiteFileValue(x);
        finiteFileValue(y);
    }
    void point(float x, float y) {
        if (!(x >= reach_.lowX && y >= reach_.lowY && x <= reach_.highX && y <= reach_.highY))
            unreadableDrawingFile("a point of the drawing file lies farther out than any drawing");
        dotX_ = landed(x, scale_, offsetX_);
        dotY_ = landed(y, scale_, offsetY_);
    }
    // The stored values whose points land within reach: never more than farthestPoint below or
    // left, and up or right at most upper. Held as the file's values, so the runs of points test
    // them as they read them.
    struct Reach {
        float lowX, lowY, highX, highY;
    };
    Reach reachUpTo(double upper) const {
        auto stored = [&](double landedValue, double offset) {
            const double v = (landedValue + offset) / scale_;
            return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
        };
        return {stored(-farthestPoint, offsetX_), stored(-farthestPoint, offsetY_), stored(upper, offsetX_),
                stored(upper, offsetY_)};
    }
    // A row the marker of a segment counts: a point, never a free row or a marker.
    bool inSegment() const { return blockRowsLeft_ == 0 && pointsSinceMarker_ < segmentPoints_; }
    void checkMarker(const Stream& s, float x, float y);
    // A section, or a block, begins: no figure is open.
    void beginSection() {
        pointsSinceMarker_ = 0;
        segmentPoints_ = 0;
        blockRowsLeft_ = 0;
        reach_ = anyReach_;
    }
    // At its end every figure of the section is whole: a figure whose rows would run into the
    // next section (or the free rows after the last) takes rows that are no part of it.
    void endSection(const Stream& s) {
        if (!s.dropping && (inSegment() || blockRowsLeft_ > 0))
            unreadableDrawingFile("a figure of the drawing file ends before its rows");
    }
    std::string pathTitle() const {
        return startup::languageText(textReading) + crlf + platform::shownPath(selectedFilePath) + crlf;
    }

    platform::LittleEndianReader& in_;
    const RowStreamLoad& load_;
    int32_t target_ = 0;
    bool warned_ = false;
    int32_t pointsSinceMarker_ = 0;
    // Rows still to come of the block (text block or box record) whose marker was read last.
    int32_t blockRowsLeft_ = 0;
    // The points the last segment marker counts (0 after any other row that is no point).
    int32_t segmentPoints_ = 0;
    float dotX_ = 0.0f, dotY_ = 0.0f; // the values the row dot is set at
    std::optional<platform::Canvas::Dots> dots_;
    // The load's transform and the view, held as doubles: the rows' float stores cannot then
    // make the compiler read them again for every row.
    double scale_, offsetX_, offsetY_;
    // The stored values the points after the last marker may take: a curve's or an arc's reach
    // only so far up or right.
    const Reach anyReach_, curveReach_;
    Reach reach_ = anyReach_;
    double zoom_ = 1.0, offX_ = 0.0, offY_ = 0.0;
    int textBlocksLeftOut_ = 0;
    int32_t nextProgress_ = progressStep;
};

int RowStreamReader::run() {
    using store::drawingRows;
    using store::overlayRows;
    Stream fg{false, drawingRows, store::MAXPUNT, store::MAXPUNT - readingMargin,
              load_.adding ? store::MAXPOINTER + store::firstFigureRow : store::firstFigureRow};
    Stream ov{true, overlayRows, store::overlayCapacity, store::overlayCapacity - readingMargin,
              load_.adding ? store::overlayEnd + 1 : 1};
    if (static_cast<int64_t>(drawingRows.size()) <= fg.capacity ||
        static_cast<int64_t>(overlayRows.size()) <= ov.capacity)
        platform::raiseError(platform::errSubscript);

    previewOutline();
    holdCanvas();
    mainForeground(fg);
    warned_ = false;
    mainOverlay(ov);
    if (load_.blocksFollow) {
        warned_ = false;
        blocks(fg, ov);
    }
    dots_.reset();
    return textBlocksLeftOut_;
}

// The file's work-area outline (its rows 2 to 6) drawn where it will land.
void RowStreamReader::previewOutline() {
    const size_t start = in_.position();
    platform::Canvas& c = platform::tekening;
    const int32_t colour =
        c.drawMode == platform::drawModeXorPen ? platform::rgb(255, 255, 0) : platform::rgb(0, 0, 255);
    // A file of fewer rows gives free rows (0, 0) for the missing ones.
    auto canvasAt = [&](int row) {
        float x = 0.0f, y = 0.0f;
        const size_t at = start + static_cast<size_t>(row - 1) * rowBytes;
        if (at + rowBytes <= in_.size()) {
            in_.seek(at);
            readPair(x, y);
        }
        point(x, y);
        return platform::CanvasPoint{canvasPixel(static_cast<double>(render::zoom) * dotX_ + render::offX),
                                     canvasPixel(render::offY - static_cast<double>(render::zoom) * dotY_)};
    };
    platform::CanvasPoint from = canvasAt(2);
    c.pset(from.x, from.y, colour);
    for (int row = 3; row <= 6; ++row) {
        const platform::CanvasPoint to = canvasAt(row);
        c.line(from.x, from.y, to.x, to.y, colour);
        from = to;
    }
    in_.seek(start);
    dotX_ = dotY_ = 0.0f;
}

void RowStreamReader::mainForeground(Stream& fg) {
    int32_t rowOffset = load_.adding ? store::MAXPOINTER : 0;
    int32_t first = 1;
    if (load_.adding) {
        // The file's own outline is not copied into a drawing that has one.
        const int32_t outline = std::min(load_.rowCount, store::firstFigureRow - 1);
        in_.skip(static_cast<size_t>(outline) * rowBytes);
        first = store::firstFigureRow;
    }
    // Without any row read the used end stays where the section began: an addition must not
    // pull it back below the drawing's own rows.
    target_ = rowOffset;
    beginSection();
    if (!load_.adding && load_.rowCount >= 1) {
        // A new drawing is drawn from its first row on as the plate's outline: a segment.
        const size_t at = in_.position();
        float x, y;
        readPair(x, y);
        in_.seek(at);
        if (!(x < 0.0f && x >= lastRowSegmentCode && wholeNegative(x)))
            unreadableDrawingFile("the drawing file's first row is not the outline's marker");
    }
    progressFrom(first);
    for (int32_t i = first; i <= load_.rowCount; ++i) {
        i = plainPoints(fg, i, load_.rowCount, rowOffset);
        if (i > load_.rowCount) break;
        target_ = i + rowOffset;
        if (i >= store::firstFigureRow && target_ > fg.limit && !fg.dropping) cutAtCapacity(fg, i, rowOffset);
        float x, y;
        readPair(x, y);
        take(fg, x, y, rowOffset);
        progress(i);
    }
    endSection(fg);
    store::MAXPOINTER = std::min(target_ + 5, store::MAXPUNT - 1);
    store::MAXZOEK = std::min(target_ + 150, store::MAXPUNT - 1);
}

void RowStreamReader::mainOverlay(Stream& ov) {
    startup::infoText = pathTitle() + startup::languageText(textOverlaySection) + crlf;
    int32_t rowOffset = load_.adding ? store::overlayEnd : 0;
    target_ = rowOffset;
    beginSection();
    progressFrom(1);
    for (int32_t i = 1; i <= load_.overlayRowCount; ++i) {
        i = plainPoints(ov, i, load_.overlayRowCount, rowOffset);
        if (i > load_.overlayRowCount) break;
        target_ = i + rowOffset;
        if (target_ > ov.limit && !ov.dropping) cutAtCapacity(ov, i, rowOffset);
        float x, y;
        readPair(x, y);
        take(ov, x, y, rowOffset);
        progress(i);
    }
    endSection(ov);
    store::overlayEnd = target_ > 0 ? std::min(target_ + 5, store::overlayCapacity) : 0;
    startup::infoText = pathTitle();
    withoutHold([] { startup::repaintInfoWindow(); });
}

void RowStreamReader::blocks(Stream& fg, Stream& ov) {
    int32_t lastCode = 0;
    bool misplacedShown = false;
    while (in_.remaining() >= rowBytes) {
        float a, b;
        readPair(a, b);
        if (a == blockMark && b > 0.0f) {
            lastCode = vb::CInt(b);
            misplacedShown = false;
            const bool overlay = lastCode == overlayBlockCode;
            if (!overlay && lastCode != foregroundBlockCode)
                withoutHold([] { commands::showMessage(-1, layersUnavailable); });
            // The name, the code again, the row count and the constant fields; a header cut
            // short by the end of the file holds no rows.
            if (in_.remaining() < blockHeaderRestBytes) break;
            in_.skip(32);
            const int16_t count = in_.int16();
            in_.skip(14);
            if (count < 0) unreadableDrawingFile("a block of the drawing file has a negative row count");
            block(overlay ? ov : fg, count);
        } else if (a == 0.0f && b == 0.0f) {
            continue;
        } else if (a == blockMark && b == 0.0f) {
            break;
        } else if (!misplacedShown) {
            // One message for each stretch of misplaced data between blocks: a damaged block
            // leaves thousands of such pairs, and a box for each would hold the user for good.
            misplacedShown = true;
            withoutHold([&] {
                commands::showMessage(-1, startup::languageText(textMisplacedData) + " " +
                                              std::to_string(lastCode) + "!!!");
            });
        }
    }
}

void RowStreamReader::block(Stream& s, int32_t count) {
    const bool droppingAtStart = s.dropping;
    int32_t rowOffset = s.overlay ? store::overlayEnd : store::MAXPOINTER;
    target_ = rowOffset;
    bool any = false;
    beginSection();
    progressFrom(1);
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t next = plainPoints(s, i, count, rowOffset);
        if (next > i) {
            any = true;
            i = next;
            if (i > count) break;
        }
        target_ = i + rowOffset;
        if (target_ > s.limit && !s.dropping) cutAtCapacity(s, i, rowOffset);
        // A block whose rows end before its count ends at the next block's mark, or at the
        // end of the file.
        if (in_.remaining() < rowBytes) break;
        float x, y;
        readPair(x, y);
        if (x == blockMark) {
            in_.seek(in_.position() - rowBytes);
            break;
        }
        take(s, x, y, rowOffset);
        progress(i);
        any = true;
    }
    endSection(s);
    // Once a stream has reached its capacity its used end stays on the cut.
    if (droppingAtStart || !any) return;
    if (s.overlay) {
        store::overlayEnd = std::min(target_ + 5, store::overlayCapacity);
    } else {
        store::MAXPOINTER = std::min(target_ + 5, store::MAXPUNT - 1);
        store::MAXZOEK = std::min(target_ + 150, store::MAXPUNT - 1);
    }
}

// The figure that crosses the limit goes from its marker row on, and every later row of the
// stream is dropped. A cut happens once a load: cutting again further on would remove a
// figure that was read whole.
void RowStreamReader::cutAtCapacity(Stream& s, int32_t i, int32_t& rowOffset) {
    const int32_t from = std::min(target_, s.capacity);
    store::searchBackFrom = from;
    s.overlay ? store::findPreviousOverlayMarker() : store::findPreviousMarker();
    int32_t m = store::searchBackFrom;
    // No marker among the rows this load wrote: they are all one broken figure, and it goes
    // from the load's first row; the cut never reaches the drawing's own rows (or its outline).
    m = std::min(std::max(m, s.floor), from);
    std::fill(s.table.begin() + m, s.table.begin() + from + 1, store::Row{});
    rowOffset = m - i;
    target_ = m;
    if (!warned_) {
        warned_ = true;
        withoutHold([&] { startup::reportPointLimit(s.overlay ? 2 : 1, 0, s.limit); });
    }
    s.dropping = true;
}

// A marker as the drawings hold them: a segment's counting at most the points of a segment, a
// text block's its five rows, a figure box record's its four. Anything else comes from a damaged
// file: the walks over the rows would read its figure past its rows, or past the table.
void RowStreamReader::checkMarker(const Stream& s, float x, float y) {
    // A marker counting more rows than the table holds: every later walk over the figure would
    // run past the table.
    if (!(std::fabs(y) <= static_cast<float>(s.capacity))) platform::raiseError(platform::errSubscript);
    if (x == 0.0f || !wholeNegative(x)) return; // a free row, or a point left of the plate
    if (x >= lastRowSegmentCode) {
        if (!(y >= 0.0f && y <= mostSegmentPoints))
            unreadableDrawingFile("a figure of the drawing file counts more points than a figure holds");
    } else if (x == static_cast<float>(store::textBlockCode)) {
        // Five rows, the last naming its text line: one of another length names none the load
        // could check, and the drawing's moves would look its text line up.
        if (y != 5.0f) unreadableDrawingFile("a text block of the drawing file is not five rows");
    } else if (x == static_cast<float>(store::figureBoxCode)) {
        if (y != 4.0f) unreadableDrawingFile("a figure box of the drawing file is not four rows");
    } else {
        unreadableDrawingFile("a row of the drawing file holds a marker no drawing has");
    }
}

void RowStreamReader::takeOther(Stream& s, float x, float y, int32_t& rowOffset) {
    if (s.dropping) {
        rowOffset -= 1;
        if (x > 0.0f) point(x, y);
        dot();
        return;
    }
    if (target_ < 1 || target_ > s.capacity) platform::raiseError(platform::errSubscript);
    store::Row& row = s.table[static_cast<size_t>(target_)];
    if (inSegment()) {
        // Every row a segment's marker counts is a point: a free row or a marker among them would
        // end the figure for every walk over the rows, while the drawing of it runs on through it.
        if (x == 0.0f || (x < 0.0f && wholeNegative(x)))
            unreadableDrawingFile("a figure of the drawing file holds a row that is no point");
        ++pointsSinceMarker_;
        point(x, y);
        row = store::Row{dotX_, dotY_};
    } else if (x <= 0.0f && blockRowsLeft_ == 0) {
        // Inside a block every row belongs to it, whatever its x: a box record's attribute A of 0
        // or a text corner on x = 0 taken for a marker would end the block early, and its later
        // rows (the figure's length, the text's index) would be read as points.
        checkMarker(s, x, y);
        store::curType = vb::CInt(x);
        pointsSinceMarker_ = 0;
        const bool segment = x < 0.0f && x >= lastRowSegmentCode && wholeNegative(x);
        segmentPoints_ = segment ? vb::CInt(y) : 0;
        reach_ = segment && x != polylineCode ? curveReach_ : anyReach_;
        blockRowsLeft_ = (store::curType == store::figureBoxCode && y == 4.0f) ||
                                 (store::curType == store::textBlockCode && y == 5.0f)
                             ? static_cast<int32_t>(y)
                             : 0;
        row = store::Row{x, y};
    } else {
        if (blockRowsLeft_ > 0) --blockRowsLeft_;
        ++pointsSinceMarker_;
        const int32_t j = pointsSinceMarker_;
        if (store::curType == store::textBlockCode && j == 5) {
            // The record index moves behind the drawing's own text lines.
            x = vb::CSng(static_cast<double>(x) + load_.existingTextLines);
            y = vb::CSng(static_cast<double>(y) + load_.existingTextLines);
            row = store::Row{x, y};
            dotX_ = x;
            dotY_ = y;
            // A block whose text line is a free slot shows nothing and would be saved back
            // naming no text, a file no reader can use; one naming a slot beyond the table would
            // fail every transform, plot order and selection that meets it. Both are left out.
            const text::TextLineRecord* named = text::textLineNamedBy(x);
            if (named != nullptr && !named->text.empty())
                transformTextRecordForMerge(x, load_.scale, load_.offsetX);
            else if (target_ - 5 >= s.floor) {
                std::fill_n(s.table.begin() + (target_ - 5), 6, store::Row{});
                ++textBlocksLeftOut_;
            }
        } else if (store::curType == store::figureBoxCode && (j == 3 || j == 4)) {
            // The record's attribute rows; a fill colour becomes one the canvas shows (the
            // overlay keeps its colours as stored).
            checkBoxRecordRow(x, y);
            if (!s.overlay && j == 3 && y != -1.0f) {
                int32_t colour = vb::CLng(y);
                render::nearestCanvasColour(colour);
                y = static_cast<float>(colour);
            }
            row = store::Row{x, y};
            dotX_ = x;
            dotY_ = y;
        } else {
            // A corner of a text block or a figure box is a point: one whose x would read as a
            // marker ends the block for the walks that look for markers.
            if (x < 0.0f && wholeNegative(x)) unreadableDrawingFile("a corner of a block of the drawing file is no point");
            point(x, y);
            row = store::Row{dotX_, dotY_};
        }
    }
    dot();
}

// Takes rows i .. last of a loop (row k landing on k + rowOffset) for as long as each is a plain
// point, as take would, in one pass with the reader's state held in locals; stops before a
// row that is anything else (a marker, a value that is no finite number), before the next
// progress step, before the stream's reading limit and at the end of the bytes, so the row
// loop reads that row its own way. Returns the first row it did not take.
int32_t RowStreamReader::plainPoints(Stream& s, int32_t i, int32_t last, int32_t rowOffset) {
    if constexpr (std::endian::native != std::endian::little) return i;
    if (!readPointRuns || s.dropping || blockRowsLeft_ != 0 || store::curType == store::textBlockCode ||
        store::curType == store::figureBoxCode || !dots_)
        return i;
    const int64_t inBytes = static_cast<int64_t>(in_.remaining() / rowBytes);
    const int64_t end = std::min<int64_t>({last, nextProgress_ - 1, int64_t{s.limit} - rowOffset, i + inBytes - 1});
    if (end < i || int64_t{i} + rowOffset < 1) return i;
    const char* at = in_.here();
    store::Row* const rows = s.table.data() + rowOffset;
    platform::Canvas::Dots& dots = *dots_;
    const double scale = scale_, offsetX = offsetX_, offsetY = offsetY_;
    const double zoom = zoom_, offX = offX_, offY = offY_;
    const float lowX = std::max(reach_.lowX, 0.0f), lowY = reach_.lowY, highX = reach_.highX, highY = reach_.highY;
    float dotX = dotX_, dotY = dotY_;
    auto k = static_cast<int32_t>(i);
    for (; k <= end; ++k, at += rowBytes) {
        float x, y;
        std::memcpy(&x, at, sizeof x);
        std::memcpy(&y, at + sizeof x, sizeof y);
        // A point within reach (no marker, no free row, a finite value).
        if (!(x > lowX && x <= highX && y >= lowY && y <= highY)) break;
        dotX = landed(x, scale, offsetX);
        dotY = landed(y, scale, offsetY);
        rows[k] = store::Row{dotX, dotY};
        dots.put(canvasPixel(zoom * dotX + offX), canvasPixel(offY - zoom * dotY));
    }
    if (k > i) {
        pointsSinceMarker_ += k - i;
        dotX_ = dotX;
        dotY_ = dotY;
        in_.skip(static_cast<size_t>(k - i) * rowBytes);
        target_ = k - 1 + rowOffset;
    }
    return k;
}

void RowStreamReader::showProgress() {
    std::string caption(" ");
    caption += std::to_string(target_);
    caption += " ";
    caption += startup::languageText(textPoints);
    commands::totpointslabel.caption = caption;
    startup::infoText += "|";
    withoutHold([] { startup::repaintInfoWindow(); });
}

// The highest row from top down to bottom whose x is below 0, or bottom - 1 when none is.
int32_t lastMarkerRow(const std::vector<store::Row>& table, int32_t top, int32_t bottom) {
    store::checkTableRange(table, bottom, top);
    for (int32_t k = top; k >= bottom; --k)
        if (table[static_cast<size_t>(k)].x < 0.0f) return k;
    return bottom - 1;
}

} // namespace

DrawingFileHeader readDrawingFileHeader(platform::LittleEndianReader& in) {
    DrawingFileHeader h;
    h.name = in.text(20);
    h.unitRatio = in.single();
    h.width = in.single();
    h.height = in.single();
    h.rowCount = in.int16();
    h.searchEnd = in.int16();
    h.rowCountCopy = in.int16();
    h.overlayRowCount = in.int16();
    h.commentLength = in.single();
    h.blockFlag = in.single();
    h.dataStart = in.single();
    return h;
}

void unreadableDrawingFile(const char* what) {
    platform::raiseError(platform::errBadFileName, what);
}

int readRowStreams(platform::LittleEndianReader& in, const RowStreamLoad& load) {
    return RowStreamReader(in, load).run();
}

void trimRowsToCapacity() {
    using store::MAXPUNT;
    if (store::MAXPOINTER > MAXPUNT - trimMargin) {
        commands::showMessage(-1, startup::languageText(textDrawingFull) + crlf +
                                      startup::languageText(textDrawingFullMore));
        startup::reportPointLimit(11, 11, MAXPUNT - trimMargin);
        const int32_t k = lastMarkerRow(store::drawingRows, MAXPUNT, store::firstFigureRow + 1);
        std::fill(store::drawingRows.begin() + k, store::drawingRows.begin() + MAXPUNT + 1, store::Row{});
    }
    const int32_t capacity = store::overlayCapacity;
    if (store::overlayEnd > capacity - trimMargin) {
        commands::showMessage(-1, startup::languageText(textOverlayFull));
        startup::reportPointLimit(12, 11, MAXPUNT - trimMargin);
        const int32_t k = lastMarkerRow(store::overlayRows, capacity, 1);
        std::fill(store::overlayRows.begin() + k, store::overlayRows.begin() + capacity + 1, store::Row{});
    }
}

void transformTextRecordForMerge(float index, float scale, float offsetX) {
    text::TextLineRecord& r = text::textLineAt(vb::CLng(index));
    const double offsetY = importOffsetY;
    auto moveX = [&](float& x) { x = vb::CSng(static_cast<double>(x) * scale - offsetX); };
    auto moveY = [&](float& y) { y = vb::CSng(static_cast<double>(y) * scale - offsetY); };
    for (text::TextPoint* p : {&r.origin, &r.baseStart, &r.baseEnd, &r.topEnd, &r.topEndSlanted}) {
        moveX(p->x);
        moveY(p->y);
    }
    moveX(r.x1);
    moveX(r.x2);
    moveY(r.y1);
    moveY(r.y2);
    r.height = vb::CSng(static_cast<double>(r.height) * scale);
    if (r.colour != -1) render::nearestCanvasColour(r.colour);
}

} // namespace files
