#include "pointedit/figurechaining.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/commandwidth.h"
#include "render/statusbar.h"
#include "platform/canvas.h"
#include "platform/coarseclock.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "pointedit/lineendindex.h"
#include "render/pens.h"
#include "render/segmentrenderer.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "render/figureboxrefresh.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory_resource>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pointedit {

bool useLineEndIndex = true;
float allClosedPauseTenths = 10;

void resetFigureChaining() {
    joinLineRow = 0;
    lastLineRow = 0;
    useLineEndIndex = true;
    allClosedPauseTenths = 10;
}

namespace {

using store::Row;

// Language texts.
constexpr int textChaining = 600;       // the walk's progress, and with 859 its end by Esc
constexpr int textChainingFigure = 601; // the figure being chained
constexpr int textFiguresOpen = 602;
constexpr int textFiguresClosed = 605;
constexpr int textStopped = 859;

constexpr float searchStart = 32000.0f;
// Ends nearer to the origin than this in x and y lie far from the place where a search parks
// the end it searches from.
constexpr float farFromParking = 31000.0f;
// Figures of more lines are chained: telling that chaining leaves them as they are compares
// every two of their ends.
constexpr size_t maxLinesPassedOver = 64;
constexpr int16_t escKey = 27;
constexpr int32_t timedNote = 0; // the message dialog's layout that closes by itself
// Pumping the program's events costs more than chaining a figure, so the walk over every
// figure pumps at most this often (seconds), and at once when scripted input waits; an Esc
// typed meanwhile is seen at a later figure.
constexpr double pumpInterval = 0.01;

Row& row(int32_t r) { return store::rowAt(r); }
bool same(const Row& a, const Row& b) { return a.x == b.x && a.y == b.y; }
// A line: codes -1 to -10.
bool isLineMarker(const Row& r) { return store::isMarker(r) && r.x >= static_cast<float>(store::lastSegmentCode); }

// findLineEndNear from firstLine on, with the end in row deferredRow (0: none) taken only when
// no other end is near.
void findLineEndDeferring(int16_t mode, float x, float y, int32_t firstLine, int32_t deferredRow);

// Whether the rows after row `end` up to the marker row `line` are free.
bool onlyFreeRowsBetween(int32_t end, int32_t line) {
    if (line <= end) return false;
    for (int32_t r = end + 1; r < line; ++r)
        if (row(r).x != 0.0f) return false;
    return true;
}

bool drawingHasBoxRecords() {
    store::checkRowRange(store::firstFigureRow, store::MAXZOEK);
    for (int32_t r = store::firstFigureRow; r <= store::MAXZOEK; ++r)
        if (store::drawingRows[static_cast<size_t>(r)].x == static_cast<float>(store::figureBoxCode)) return true;
    return false;
}

} // namespace

GapShift plannedGapOpening(int32_t at, int16_t count) {
    int32_t remaining = count;
    int32_t h = at;
    while (static_cast<int64_t>(h) <= static_cast<int64_t>(at) + count && row(h).x == 0.0f) {
        ++h;
        --remaining;
    }
    if (remaining <= 0) return {};
    const int32_t searchEnd = std::min(std::max(store::MAXZOEK, store::MAXPUNT - 200), store::MAXPUNT);
    if (h + remaining > searchEnd) return {};
    store::checkRowRange(h + remaining, searchEnd);
    // The first window of remaining + 1 free rows from h + remaining on: a used row in a window
    // rules out every window that holds it, so the next one to try starts after it.
    const int32_t window = remaining + 1;
    for (int32_t start = h + remaining; start + window - 1 <= searchEnd;) {
        int32_t used = start + window - 1;
        while (used >= start && store::drawingRows[static_cast<size_t>(used)].x == 0.0f) --used;
        if (used < start) return {h, start - 1, remaining};
        start = used + 1;
    }
    return {};
}

namespace {

// The walk over the figure box records after each chain (updateFigureBoxes(0)), for the walk
// over every figure. A walk over rows that stand as the last walk left them, when that walk
// changed none, would change none again and leave the same values behind: it is not walked
// again, and those values are put back instead. The rows as the last walk left them are kept
// beside the table; the chaining tells of every row it may have written since.
class BoxRecordWalks {
  public:
    void touched(int32_t from, int32_t to) {
        lo_ = std::min(lo_, from);
        hi_ = std::max(hi_, to);
    }
    // rowsWritten hears of the runs of rows the walk changed, as updateFigureBoxes tells them.
    void walk(const std::function<void(int32_t, int32_t)>& rowsWritten);

  private:
    // What a walk that met a record leaves set: all of it comes from the rows it walked over.
    struct Left {
        int32_t boxRow, fill, attrA, attrB, length;
        store::FigureBox box;
        store::FigureScreenBox screenBox;
        int32_t from, backFrom, start, end;
        int16_t nextType, nextCount, prevType, prevCount;
        static Left now() {
            using namespace store;
            return {figBoxRow,  figureFillColour, figureBoxAttrA, figureBoxAttrB, figLength,
                    figureBox,  figureScreenBox,  searchFrom,     searchBackFrom, figStart,
                    figEnd,     nextMarkerType,   nextMarkerCount, prevMarkerType, prevMarkerCount};
        }
        void putBack() const {
            using namespace store;
            figBoxRow = boxRow;
            figureFillColour = fill;
            figureBoxAttrA = attrA;
            figureBoxAttrB = attrB;
            figLength = length;
            figureBox = box;
            figureScreenBox = screenBox;
            searchFrom = from;
            searchBackFrom = backFrom;
            figStart = start;
            figEnd = end;
            nextMarkerType = nextType;
            nextMarkerCount = nextCount;
            prevMarkerType = prevType;
            prevMarkerCount = prevCount;
        }
    };

    // The touched rows, within the table; false when none was touched.
    bool touchedRange(size_t& from, size_t& to) const;

    std::vector<Row> rows_; // the rows as the last walk left them; outside lo_..hi_ they stand so
    int32_t lo_ = std::numeric_limits<int32_t>::max(), hi_ = std::numeric_limits<int32_t>::min();
    int32_t searchEnd_ = 0; // MAXZOEK of the last walk
    bool changedNothing_ = false, metRecord_ = false;
    Left left_{};
};

// Rows from..to of both tables hold the same bits.
bool sameBits(const std::vector<Row>& a, const std::vector<Row>& b, size_t from, size_t to) {
    return std::memcmp(a.data() + from, b.data() + from, (to - from + 1) * sizeof(Row)) == 0;
}

bool BoxRecordWalks::touchedRange(size_t& from, size_t& to) const {
    if (lo_ > hi_ || rows_.empty()) return false;
    from = static_cast<size_t>(std::max(lo_, 0));
    to = std::min(static_cast<size_t>(std::max(hi_, 0)), rows_.size() - 1);
    return from <= to;
}

void BoxRecordWalks::walk(const std::function<void(int32_t, int32_t)>& rowsWritten) {
    const std::vector<Row>& table = store::drawingRows;
    size_t from = 0, to = 0;
    const bool touched = touchedRange(from, to);
    const bool asLeft = rows_.size() == table.size() && store::MAXZOEK == searchEnd_ &&
                        (!touched || sameBits(table, rows_, from, to));
    lo_ = std::numeric_limits<int32_t>::max();
    hi_ = std::numeric_limits<int32_t>::min();
    if (asLeft && changedNothing_) {
        if (metRecord_) left_.putBack();
        return;
    }
    if (rows_.size() != table.size())
        rows_ = table;
    else if (touched)
        std::copy(table.begin() + static_cast<long>(from), table.begin() + static_cast<long>(to) + 1,
                  rows_.begin() + static_cast<long>(from));
    changedNothing_ = true;
    metRecord_ = false;
    store::updateFigureBoxes(0, [&](int32_t first, int32_t last) {
        metRecord_ = true;
        const auto a = static_cast<size_t>(std::max(first, 0));
        const auto b = static_cast<size_t>(std::min<int64_t>(last, static_cast<int64_t>(rows_.size()) - 1));
        // Before the walk the kept rows equal the table: rows that still equal them were not
        // changed by the walk, and who reads them need not read them again.
        if (a <= b && !sameBits(table, rows_, a, b)) {
            changedNothing_ = false;
            std::copy(table.begin() + static_cast<long>(a), table.begin() + static_cast<long>(b) + 1,
                      rows_.begin() + static_cast<long>(a));
            if (rowsWritten) rowsWritten(first, last);
        } else if (a > b && rowsWritten) {
            rowsWritten(first, last);
        }
    });
    searchEnd_ = store::MAXZOEK;
    left_ = Left::now();
}

// The mark offset for a plate of length L: L + 10, beyond the plate. On a plate grown to a
// far-off point (L of 1e6 and more) the 10 is lost to L's rounding, and a raised point near the
// origin would land on the far-off points at the plate's end, where a search from their open
// ends takes it: there the marks go to 2 L, as far beyond the plate again as it is long (less
// where 3 L passes the greatest Single).
float markOffset(float plateLength) {
    constexpr float exactUpTo = 1e6f;
    if (!(plateLength >= exactUpTo)) return plateLength + 10.0f;
    const double L = plateLength;
    return static_cast<float>(std::min(2.0 * L, static_cast<double>(std::numeric_limits<float>::max()) - L));
}

// One chaining run: the marks of the chained points and, for the walk over every figure, the
// index of the line ends.
//
// A chained point is marked by raising its x and y by the mark offset (the plate's length + 10),
// so that it lies beyond the plate where no search from an open end takes it, while two marked
// ends still meet exactly when they met before. The raised values stand in the rows while the
// chain is built, so every search and finder sees the rows as they are. The table beside the
// rows tells which rows are marked and keeps each one's coordinates from before: taking the
// offset off again would cost the low bits of every point in single precision, and a point that
// really lies beyond the plate (an import before the plate is fitted) would be taken for marked
// and moved.
class Chainer {
  public:
    // With indexed, the walk over every figure searches an index of the line ends, made when
    // the walk first chains a figure (chainOpenFigure): a drawing whose figures are all closed,
    // as most imports leave it, needs none, and the index reads the rows as the walk left them.
    explicit Chainer(bool indexed) : hasBoxRecords_(drawingHasBoxRecords()), indexWanted_(indexed) {}

    void chainFigure();
    // Chains the open figure figStart..figEnd from its line at `first`, as chainFigure does.
    void chainOpenFigure(int32_t first, int32_t figStart, int32_t figEnd);
    // After findFigureAtRow, which makes the joined ends of figStart..figEnd equal.
    void figureFound() {
        lookedUpTo_ = std::max({lookedUpTo_, store::figEnd, store::curRow + 1});
        if (store::figStart > 0) {
            touched(store::figStart, store::figEnd);
            if (index_) index_->refreshLines(store::figStart, store::figEnd);
        } else if (!(row(store::curRow).x < static_cast<float>(store::lastSegmentCode))) {
            touched(store::firstFigureRow, store::curRow + 1); // ends before it may have been made equal
        }
    }
    // Something outside the chaining may have written rows (events were pumped).
    void forgetCount() { counted_.reset(); }

  private:
    struct Mark {
        Row before;
        Row raised;
    };
    using Marks = std::pmr::map<int32_t, Mark>;

    void find(int16_t mode, const Row& at) {
        if (index_)
            index_->find(mode, at.x, at.y);
        else
            findLineEndDeferring(mode, at.x, at.y, firstLine_, deferredRow_);
    }
    static bool accepted(const Row& at);
    bool chainingWritesNothing(int32_t first, int32_t figStart, int32_t figEnd);
    static bool joinsNeighbour(int32_t first, int32_t e0, const Row& s, const Row& e);
    void passOver();
    bool stillCounted() const;
    bool linkFrom(int32_t end, int32_t line, int16_t mode);
    void reverseFound();
    int32_t join(int32_t end, int32_t endLine, bool forward);
    bool linkAll(int32_t& end, int32_t& line, bool forward, int32_t& chainTop);
    void refresh(int32_t line) {
        if (index_) index_->refreshLine(line);
    }
    // Builds the index the first time it is asked for; a drawing that the two scan directions
    // would read differently gets none and is scanned.
    void buildIndexOnce() {
        if (!indexWanted_) return;
        indexWanted_ = false;
        if (!index_.emplace().build()) index_.reset();
    }
    void touched(int32_t from, int32_t to) { boxWalks_.touched(from, to); }
    bool isMarked(int32_t r) const {
        return !marks_.empty() && r >= marks_.begin()->first && r <= marks_.rbegin()->first &&
               marks_.count(r) != 0;
    }
    // The mark of row r goes; chains are most often copied in row order, from the first mark.
    void unmark(int32_t r) {
        if (!marks_.empty() && marks_.begin()->first == r)
            marks_.erase(marks_.begin());
        else
            marks_.erase(r);
    }
    void mark(int32_t r);
    void markRows(int32_t from, int32_t to);
    Row unmarkedValue(int32_t r) const;
    void unmarkAll();

    void finishChain(int32_t chainTop);
    void clearChainedBoxRecords(int32_t chainTop);
    bool copyChain(int32_t chainTop);
    int16_t copyLine(int32_t from, int32_t to);
    bool openRoom(int32_t at, int16_t need, int32_t& line);

    bool hasBoxRecords_;
    // The chain is the figure from its first line as the rows hold it: each line found forward is
    // the next line in the rows, running on from the last, and none is found backward.
    bool asItWas_ = false;
    bool indexWanted_; // the index is to be built once a figure is chained
    std::optional<LineEndIndex> index_;
    std::vector<int32_t> lines_; // the markers of the figure looked at by chainingWritesNothing
    // The marks come and go by the thousand in a save's walk: their nodes are kept in a pool.
    std::pmr::unsynchronized_pool_resource markNodes_;
    Marks marks_{&markNodes_};
    float offset_ = 0;
    // The first row whose lines the searches meet.
    int32_t firstLine_ = store::firstFigureRow;
    // The row of the chain's start while the chain goes forward, which the searches take last
    // (0: none).
    int32_t deferredRow_ = 0;
    BoxRecordWalks boxWalks_;
    // The used end as passOver last counted it, kept while only figure lookups have written
    // rows since; and the highest row any lookup since then may have written.
    struct Count {
        int32_t maxPointer, maxZoek, maxPunt;
    };
    std::optional<Count> counted_;
    int32_t lookedUpTo_ = 0;
};

bool Chainer::accepted(const Row& at) {
    if (store::curRow == 0 || store::curType == nothingFound) return false;
    const Row& p = row(store::curRow + store::curPoint + 1);
    return std::fabs(p.x - at.x) < chainDistance && std::fabs(p.y - at.y) < chainDistance;
}

// Searches from the open end at row `end` (of the line at `line`), parked meanwhile so that the
// search cannot find it.
bool Chainer::linkFrom(int32_t end, int32_t line, int16_t mode) {
    const Row at = row(end);
    touched(end, end);
    if (index_ && index_->findParked(mode, at.x, at.y, line, end)) return accepted(at);
    row(end) = parkedPlace;
    refresh(line);
    find(mode, at);
    row(end) = at;
    refresh(line);
    return accepted(at);
}

// Turns the line found round, with its marks; the index reads it again once it is joined.
void Chainer::reverseFound() {
    const int32_t r = store::curRow;
    const int16_t count = store::curCount;
    touched(r, r + 1 + count);
    reverseLine();
    // The marks go with their points (most often the line has none).
    auto it = marks_.lower_bound(r + 1);
    if (it == marks_.end() || it->first > r + 1 + count) return;
    Marks moved(marks_.get_allocator());
    while (it != marks_.end() && it->first <= r + 1 + count) {
        const int32_t k = it->first - (r + 1);
        const int32_t to = (store::curType == -3 && count == 3 && (k == 1 || k == 2)) ? r + 1 + k : r + 1 + count - k;
        moved[to] = it->second;
        it = marks_.erase(it);
    }
    marks_.merge(moved);
}

// Links line after line to the open end at row `end` (of the line at `line`), both following
// the chain, until no line meets it; true when the far end of the line linked last was marked
// already: the chain met itself (forward, at its start), or a line of a single point was linked,
// from whose one point, marked, a search would only find the chain's own marked ends again.
bool Chainer::linkAll(int32_t& end, int32_t& line, bool forward, int32_t& chainTop) {
    while (linkFrom(end, line, forward ? 0 : 1)) {
        const int32_t found = store::curRow;
        if (!forward || store::curPoint != 0 || !onlyFreeRowsBetween(end, found)) asItWas_ = false;
        chainTop = std::min(chainTop, found);
        end = join(end, line, forward);
        line = found;
        if (isMarked(end)) return true;
    }
    return false;
}

// Joins the line just found (at curRow) to the open end at row `end` of the line at endLine:
// turns it to start there (forward) or to end there, gives its meeting point the open end's
// coordinates and marks both and the line's inner rows. Returns the row of its other end.
// A line closed on itself (a three-point arc whose first and last points are one point is a
// whole circle) gives its other end the same coordinates: the rounding between two meeting ends
// would otherwise part its ends, and a circle would bend through the two.
int32_t Chainer::join(int32_t end, int32_t endLine, bool forward) {
    const int32_t found = store::curRow;
    const int16_t meeting = forward ? int16_t{0} : store::curCount;
    if (store::curPoint != meeting) {
        reverseFound();
        store::curPoint = meeting;
    }
    const int32_t p = found + 1 + meeting;
    const int32_t other = forward ? found + 1 + store::curCount : found + 1;
    if (other != p && same(row(other), row(p)) && !isMarked(other)) {
        touched(other, other);
        row(other) = row(end);
    }
    touched(p, p);
    row(p) = row(end);
    mark(end);
    mark(p);
    // The open end's line first: a pile of ends on one place is then most often added to in
    // row order as a chain goes on.
    refresh(endLine);
    refresh(found);
    markRows(found + 2, found + store::curCount);
    return forward ? found + store::curCount + 1 : found + 1;
}

void Chainer::mark(int32_t r) {
    Row& at = row(r);
    const Mark m{at, Row{at.x + offset_, at.y + offset_}};
    // A chain is most often marked in row order: after the last mark.
    if (marks_.empty() || r > marks_.rbegin()->first)
        marks_.emplace_hint(marks_.end(), r, m);
    else if (!marks_.try_emplace(r, m).second)
        return;
    touched(r, r);
    at = m.raised;
}

void Chainer::markRows(int32_t from, int32_t to) {
    for (int32_t r = from; r <= to; ++r) mark(r);
}

// The coordinates of row r without its mark. A finder that joined two marked ends gave one the
// other's raised value, and takes that one's coordinates back.
Row Chainer::unmarkedValue(int32_t r) const {
    const Row& now = row(r);
    const auto it = marks_.find(r);
    if (it == marks_.end()) return now;
    if (same(now, it->second.raised)) return it->second.before;
    for (const auto& [other, m] : marks_)
        if (same(now, m.raised)) return m.before;
    return Row{now.x - offset_, now.y - offset_};
}

void Chainer::unmarkAll() {
    std::vector<std::pair<int32_t, Row>> values;
    values.reserve(marks_.size());
    for (const auto& [r, m] : marks_) values.emplace_back(r, unmarkedValue(r));
    std::vector<int32_t> lines;
    for (const auto& [r, v] : values) {
        touched(r, r);
        row(r) = v;
        if (index_) lines.push_back(index_->lineHolding(r));
    }
    marks_.clear();
    for (int32_t line : lines)
        if (line != 0) refresh(line);
}

void Chainer::chainFigure() {
    counted_.reset();
    const int32_t first = store::curRow;
    const Row head = row(first);
    // A line of a single point links nothing of its own (the compaction removes such lines).
    if (!isLineMarker(head) || !(head.y >= 2.0f)) return;
    const int32_t e0 = first + vb::CInt(head.y);
    int32_t chainTop = first;
    offset_ = markOffset(store::workAreaLength);
    asItWas_ = true;

    // Forward: the lines that continue the open end E, each turned to start there; back at a
    // marked point the chain has closed on itself.
    int32_t e = e0;
    int32_t eLine = first;
    // Where more ends meet at the chain's start, the chain goes on through them before it closes.
    deferredRow_ = first + 1;
    if (index_) index_->deferEnd(first, deferredRow_);
    const bool closed = linkAll(e, eLine, true, chainTop);
    deferredRow_ = 0;
    if (index_) index_->noEndDeferred();
    if (!closed) {
        mark(e);
        refresh(eLine);
        // Backward: the lines that lead into the open start S, each turned to end there.
        int32_t s = first + 1;
        int32_t sLine = first;
        linkAll(s, sLine, false, chainTop);
        mark(s);
        refresh(sLine);
        markRows(first + 2, e0 - 1);
    }
    finishChain(chainTop);
}

// An open figure whose lines stand one after the other in chain order, each line's last point
// the next one's first bit for bit, and whose ends meet nothing else (most often a single line)
// leaves chaining as it came: each search finds the next line at its first point, nothing is
// reversed or moved, and every line is copied onto itself. Most open figures of a save's walk
// are such figures, and they are only looked at, where chaining them searches, marks and
// copies. While the lines are marked, their raised ends must meet no other end and join
// neither neighbour's end as the figure is found again, no search may come near the place
// where the end searched from waits, and each search must find some line nearer than 32000
// (the figure's own ends), as chaining would.
bool Chainer::chainingWritesNothing(int32_t first, int32_t figStart, int32_t figEnd) {
    if (!index_ || !marks_.empty() || figStart != first) return false;
    // The lines, each right after the one before, up to the figure's end.
    lines_.clear();
    int32_t m = first;
    while (m < figEnd) {
        const Row head = row(m);
        if (!isLineMarker(head) || !(head.y >= 2.0f) || head.y > 32767.0f || head.y != std::floor(head.y))
            return false;
        const int32_t last = m + static_cast<int32_t>(head.y);
        if (static_cast<size_t>(last) >= store::drawingRows.size()) return false;
        for (const Row& end : {row(m + 1), row(last)})
            if (!(std::fabs(end.x) < farFromParking && std::fabs(end.y) < farFromParking)) return false;
        lines_.push_back(m);
        if (lines_.size() > maxLinesPassedOver) return false;
        m = last + 1;
    }
    if (m != figEnd + 1) return false;
    // No free row before the figure (it would move up) and no figure box record (it would go).
    if (first > store::firstFigureRow && row(first - 1).x == 0.0f) return false;
    if (row(first - 5).x == static_cast<float>(store::figureBoxCode)) return false;
    // The offset chaining would mark the points with.
    const float offset = markOffset(store::workAreaLength);
    const Row s = row(first + 1), e = row(figEnd);
    const double apart = std::fabs(static_cast<double>(e.x) - s.x) + std::fabs(static_cast<double>(e.y) - s.y);
    if (!(apart + 2.0 * offset < 31000.0)) return false;
    if (joinsNeighbour(first, figEnd, Row{s.x + offset, s.y + offset}, Row{e.x + offset, e.y + offset})) return false;
    return index_->endsMeetOnlyInChain(lines_, offset);
}

// Whether the line before the figure from `first` to row e0 ends where the figure's start `s`
// lies, or the line after it starts where its end `e` lies, within the distance at which the
// lines of a figure join; or whether the rows around it are not plain lines, which it cannot
// tell.
bool Chainer::joinsNeighbour(int32_t first, int32_t e0, const Row& s, const Row& e) {
    const auto joins = [](const Row& a, const Row& b) {
        return std::fabs(a.x - b.x) < store::figureJoinDistance && std::fabs(a.y - b.y) < store::figureJoinDistance;
    };
    // A marker whose line is read: its end rows lie in the table.
    const auto line = [](int32_t m, int32_t& count) {
        const Row& r = row(m);
        if (!(r.y >= 1.0f && r.y <= 32767.0f) || r.y != std::floor(r.y)) return false;
        count = static_cast<int32_t>(r.y);
        return static_cast<size_t>(m) + static_cast<size_t>(count) < store::drawingRows.size();
    };
    for (int32_t r = first - 1; r >= store::firstFigureRow; --r) {
        const Row& m = row(r);
        if (!(m.x < 0.0f && store::isMarker(m))) continue;
        if (m.x < static_cast<float>(store::lastSegmentCode)) break;
        int32_t count = 0;
        if (!line(r, count)) return true;
        if (joins(row(r + count), s)) return true;
        break;
    }
    const int32_t top = std::min<int32_t>(store::MAXZOEK, static_cast<int32_t>(store::drawingRows.size()) - 1);
    for (int32_t r = e0 + 1; r <= top; ++r) {
        const Row& m = row(r);
        if (!(m.x < 0.0f && store::isMarker(m))) continue;
        if (m.x < static_cast<float>(store::lastSegmentCode)) break;
        int32_t count = 0;
        if (!line(r, count)) return true;
        return joins(row(r + 1), e);
    }
    return false;
}

// What chaining such a line leaves besides its rows: the values of a search for a figure box
// record that found none, the used rows counted and the walk over the records.
void Chainer::passOver() {
    store::figBoxRow = -1;
    store::readFigureBox();
    if (!stillCounted()) {
        store::recountUsedRows();
        counted_ = Count{store::MAXPOINTER, store::MAXZOEK, store::MAXPUNT};
        lookedUpTo_ = 0;
    }
    if (hasBoxRecords_) {
        const int32_t keptRow = store::curRow;
        boxWalks_.walk([&](int32_t from, int32_t to) { index_->refreshRows(from, to); });
        store::curRow = keptRow;
    }
}

// Whether counting the used rows again would give the count passOver last made: nothing but
// figure lookups has written rows since, and they wrote only rows of their figures, all below
// the last used row, which is still used. The walk over every figure passes over thousands of
// figures that need no chaining; each would otherwise count the rows above the used end again.
// Near the capacity the count is made every time, as it is what warns.
bool Chainer::stillCounted() const {
    if (!counted_ || hasBoxRecords_) return false;
    const int32_t last = store::MAXPOINTER - 5;
    return counted_->maxPointer == store::MAXPOINTER && counted_->maxZoek == store::MAXZOEK &&
           counted_->maxPunt == store::MAXPUNT && store::MAXPOINTER <= store::MAXPUNT - 300 &&
           last >= store::firstFigureRow && lookedUpTo_ < last && row(last).x != 0.0f;
}

void Chainer::chainOpenFigure(int32_t first, int32_t figStart, int32_t figEnd) {
    // The figures before this one have had their turn: chaining them again would take closed
    // figures apart where more than two ends meet, and a stroke drawn over and over would pull
    // every figure chained before it into its own.
    firstLine_ = std::max(store::firstFigureRow,
                          figStart >= store::firstFigureRow ? std::min(first, figStart) : first);
    buildIndexOnce();
    if (index_) index_->searchLinesFrom(firstLine_);
    if (chainingWritesNothing(first, figStart, figEnd))
        passOver();
    else
        chainFigure();
}

// Rewrites the marked lines as one run of rows and takes the marks off.
void Chainer::finishChain(int32_t chainTop) {
    for (;;) {
        clearChainedBoxRecords(chainTop);
        const bool copied = copyChain(chainTop);
        // Room refused near capacity: what is chained stays where it was written, the other
        // lines stay put. Copying on would write over the next line.
        if (!copied) unmarkAll();
        store::recountUsedRows();
        if (hasBoxRecords_) {
            const int32_t keptRow = store::curRow;
            // The walk over the records writes only near them: the index reads those rows again.
            if (index_)
                boxWalks_.walk([&](int32_t from, int32_t to) { index_->refreshRows(from, to); });
            else
                store::updateFigureBoxes(0);
            store::curRow = keptRow;
        }
        if (marks_.empty()) return;
        // A line the copies did not reach (the chain met one of its points twice) is chained
        // from its own marker.
        const int32_t r = marks_.begin()->first;
        if (store::isMarker(row(r - 1))) {
            chainTop = r - 1;
            asItWas_ = false;
            continue;
        }
        commands::settleCommandWidth(); // the label as the window shows it
        platform::messageBox("error in " + vb::strDouble(r) + "coord >1000 = ", commands::programTitle,
                             platform::buttonsOk);
        unmarkAll(); // no mark outlives the chaining
        return;
    }
}

// The chained figures lose their figure box records (and with them their fill), but for a figure
// that the chain leaves as it is: its record stays, and the walk over the records refreshes it (no
// fill while the figure is open).
void Chainer::clearChainedBoxRecords(int32_t chainTop) {
    const int32_t keptRow = store::curRow;
    const int16_t keptType = store::curType, keptCount = store::curCount, keptPoint = store::curPoint;
    // The markers from the chain top on whose first point is marked are the chained lines'.
    const int32_t end = store::MAXZOEK;
    int32_t passed = chainTop - 1;
    std::vector<int32_t> markers;
    for (auto it = marks_.upper_bound(chainTop); it != marks_.end(); ++it) markers.push_back(it->first - 1);
    for (int32_t m : markers) {
        const Row& head = row(m);
        if (m <= passed || m > end || !store::isMarker(head) || !(head.x > store::lastSegmentCode)) continue;
        store::curRow = m;
        store::findFigureAtRow();
        figureFound();
        if (store::figStart != 0) {
            // A record that free rows part from its figure moves down onto it.
            int32_t used = store::figStart - 1;
            while (used >= store::firstFigureRow && row(used).x == 0.0f) --used;
            touched(used - 5, store::figStart - 1);
            store::findFigureBox();
            if (store::figBoxRow > 0 && !asItWas_) {
                touched(store::figBoxRow, store::figBoxRow + 4);
                store::clearRows(store::figBoxRow, store::figBoxRow + 4);
            }
        }
        passed = store::figEnd;
    }
    store::curRow = keptRow;
    store::curType = keptType;
    store::curCount = keptCount;
    store::curPoint = keptPoint;
}

// Copies the line at `from` to `to` (at or before it) without its marks, clearing the rows it
// leaves; returns its count.
int16_t Chainer::copyLine(int32_t from, int32_t to) {
    const Row head = row(from);
    const int16_t n = vb::CInt(head.y);
    store::checkRowRange(std::min(from, to), std::max(from, to) + std::max<int32_t>(n, 0));
    touched(std::min(from, to), std::max(from, to) + std::max<int32_t>(n, 0));
    // A line copied onto itself keeps its place in the index; it is only read again.
    if (index_ && from != to) index_->dropLine(from);
    row(to) = head;
    if (to != from) {
        if (lastLineRow == from) lastLineRow = to;
        row(from) = Row{};
    }
    for (int32_t k = 1; k <= n; ++k) {
        row(to + k) = unmarkedValue(from + k);
        unmark(from + k);
        if (from != to) {
            unmark(to + k);
            row(from + k) = Row{};
        }
    }
    refresh(to);
    return n;
}

// Opens need rows at `at` for the line at `line`, which follows the rows that move. False when
// the room is refused.
bool Chainer::openRoom(int32_t at, int16_t need, int32_t& line) {
    const GapShift shift = plannedGapOpening(at, need);
    store::curRow = at;
    joinLineRow = line;
    if (!store::openOrCloseGap(need)) return false;
    if (shift.by > 0) {
        touched(shift.from, shift.to + shift.by + 1);
        Marks moved(marks_.get_allocator());
        for (auto it = marks_.lower_bound(shift.from); it != marks_.end() && it->first <= shift.to;) {
            moved.emplace(it->first + shift.by, it->second);
            it = marks_.erase(it);
        }
        marks_.merge(moved);
        if (index_) index_->shiftLines(shift.from, shift.to, shift.by);
    }
    line = joinLineRow;
    return true;
}

// The chain from its first line on in chain order from the first free row before it, then the
// lines before the first line in front of it. False when room for a line was refused.
bool Chainer::copyChain(int32_t chainTop) {
    int32_t r = chainTop;
    int32_t w0 = chainTop;
    // A box record kept before the chain stays where it is: its attribute rows may hold an x of
    // 0, and they are no free rows to write the chain over.
    if (row(chainTop - 5).x != static_cast<float>(store::figureBoxCode))
        while (w0 > store::firstFigureRow && row(w0 - 1).x == 0.0f) --w0;
    Row backPoint = row(r + 1);

    const int32_t forwardEnd = store::MAXZOEK;
    const int32_t backwardRepeats = store::MAXZOEK;
    for (int32_t w = w0; w <= forwardEnd; ++w) {
        if (!store::isMarker(row(r))) break;
        const Row lastPoint = row(r + vb::CInt(row(r).y));
        w += copyLine(r, w);
        find(0, lastPoint);
        if (!accepted(lastPoint)) break;
        r = store::curRow;
        const int16_t need = vb::checkInteger(vb::CInt(row(r).y) + 1);
        store::searchFrom = w;
        store::findNextMarker();
        if (store::searchFrom != 0 && store::searchFrom - w <= need && store::searchFrom != r &&
            !openRoom(w + 1, need, r))
            return false;
    }
    for (int32_t k = 0; k < backwardRepeats; ++k) {
        find(1, backPoint);
        if (!accepted(backPoint)) break;
        r = store::curRow;
        // The chain's own first line: its first point was never marked (the forward pass closed
        // on a line of a single point), and copying it onto itself again and again would only
        // repeat this search.
        if (r == w0) break;
        const int16_t need = vb::checkInteger(vb::CInt(row(r).y) + 1);
        store::searchFrom = w0;
        store::findNextMarker();
        if (store::searchFrom != 0 && store::searchFrom - w0 <= need && store::searchFrom != r &&
            !openRoom(w0, need, r))
            return false;
        if (store::isMarker(row(r))) {
            backPoint = row(r + 1);
            copyLine(r, w0);
        }
    }
    return true;
}

} // namespace

namespace {

// The scan of findLineEndNear over the lines whose markers lie from `from` to `to`: the nearest
// end's distance (searchStart when none is nearer), its marker in bestRow and its point in
// curPoint. The end in row deferredRow (0: none) is taken only when no other end is near.
float scanLineEnds(int16_t mode, float x, float y, int32_t from, int32_t to, int32_t deferredRow,
                   int32_t& bestRow) {
    using namespace store;
    float best = searchStart;
    bool near = false;
    struct {
        bool found = false;
        float d = 0;
        int32_t row = 0;
        int16_t point = 0;
    } deferred;
    int32_t r = from;
    while (r <= to && !near) {
        const Row& m = rowAt(r);
        if (!(m.x < 0.0f)) {
            ++r;
            continue;
        }
        const int16_t code = vb::CInt(m.x);
        if (code < lastSegmentCode) {
            if (code == textBlockCode) r += 5;
            if (code == figureBoxCode) r += 4;
            ++r;
            continue;
        }
        if (code > -1) {
            ++r;
            continue;
        }
        const int16_t n = vb::CInt(m.y);
        const int32_t endRows[2] = {r + 1, r + n};
        const int16_t endPoints[2] = {0, vb::checkInteger(n - 1)};
        for (int k = 0; k < 2 && !near; ++k) {
            const int e = mode == 1 ? 1 - k : k;
            const Row& p = rowAt(endRows[e]);
            if (endRows[e] == deferredRow && !deferred.found) {
                const float d = std::fabs(x - p.x) + std::fabs(y - p.y);
                if (d < chainDistance) {
                    deferred = {true, d, r, endPoints[e]};
                    continue;
                }
            }
            const float dx = std::fabs(x - p.x);
            if (!(dx < best)) continue;
            const float d = dx + std::fabs(y - p.y);
            if (!(d < best)) continue;
            best = d;
            bestRow = r;
            curPoint = endPoints[e];
            near = d < chainDistance;
        }
        // A count below 1 must not hold the scan on its marker or send it back.
        r = std::max(mode == 1 ? r + 2 : r + n + 1, r + 1);
    }
    if (!near && deferred.found) {
        best = deferred.d;
        bestRow = deferred.row;
        curPoint = deferred.point;
    }
    return best;
}

// findLineEndNear, with the end in row deferredRow taken only when no other end is near.
void findLineEndDeferring(int16_t mode, float x, float y, int32_t firstLine, int32_t deferredRow) {
    using namespace store;
    int32_t bestRow = 1;
    const int32_t from = std::max(firstLine, firstFigureRow);
    if (!(scanLineEnds(mode, x, y, from, MAXZOEK, deferredRow, bestRow) < searchStart) &&
        from > firstFigureRow) {
        // An end before the searched lines nearer than 32000 is not taken, and nothing beeps.
        const int16_t keptPoint = curPoint;
        int32_t before = 1;
        const int32_t to = std::min(from - 1, MAXZOEK);
        const bool anyNearer = scanLineEnds(mode, x, y, firstFigureRow, to, 0, before) < searchStart;
        curPoint = keptPoint;
        if (anyNearer) {
            curType = nothingFound;
            return;
        }
    }
    if (bestRow >= firstFigureRow && bestRow <= MAXZOEK) {
        const Row& m = rowAt(bestRow);
        const int16_t type = vb::CInt(m.x);
        if (type <= 0 && curPoint >= 0 && curPoint <= m.y - 1.0f) {
            curRow = bestRow;
            curType = type;
            curCount = vb::CInt(m.y - 1.0f);
            return;
        }
    }
    curType = nothingFound;
    platform::beep();
}

} // namespace

void findLineEndNear(int16_t mode, float x, float y, int32_t firstLine) {
    findLineEndDeferring(mode, x, y, firstLine, 0);
}

void reverseLine() {
    using namespace store;
    // A line reaching far off the canvas (an import's far-off point) is drawn as far as it shows.
    const render::FarPolylinesClipped clipped;
    loadCurrentSegment();
    int16_t colour = vb::checkInteger(curType - 100);
    render::drawBufferedSegment(colour);
    checkRowRange(curRow + 1, curRow + 1 + curCount);
    const auto swapRows = [](int32_t a, int32_t b) { std::swap(drawingRows[size_t(a)], drawingRows[size_t(b)]); };
    for (int32_t i = 0; i <= curCount / 2; ++i) swapRows(curRow + 1 + i, curRow + 1 + curCount - i);
    // An arc of four points runs through its two middle points in the same order either way.
    if (curType == -3 && curCount == 3) swapRows(curRow + 2, curRow + 3);
    loadCurrentSegment();
    colour = vb::checkInteger(curType - 100);
    render::drawBufferedSegment(colour);
}

void chainFigureLines() {
    Chainer(false).chainFigure();
}

void chainAllFigures(int32_t mode) {
    using namespace store;
    recountUsedRows();
    const commands::CanvasPointer keptPointer = commands::tekeningPointer;
    const int16_t keptDrawMode = platform::tekening.drawMode;
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    platform::tekening.drawMode = platform::drawModeCopyPen;

    lastLineRow = 0;
    bool openFound = false;
    bool stopped = false;
    int32_t b = firstFigureRow;
    const int32_t end = MAXZOEK;
    Chainer chainer(useLineEndIndex);
    double lastPump = -1.0;
    // Two or three row texts a figure: the label's width is taken for the one shown when the
    // window can look.
    std::optional<commands::CommandWidthLater> widthLater(std::in_place);
    const auto poll = [&lastPump, &chainer] {
        const double now = platform::coarseMonotonicSeconds(); // two reads a figure
        if (now - lastPump < pumpInterval && !platform::scriptedInputWaiting()) return;
        lastPump = now;
        commands::settleCommandWidth();
        commands::pollInput(1);
        chainer.forgetCount();
    };
    // The text is put together in one string kept for the walk.
    std::string rowText;
    const auto showRow = [&rowText](int text, const std::string& gap) {
        rowText.assign(startup::languageText(text));
        rowText += gap;
        rowText += vb::strDouble(curRow);
        commands::showMessage(0, rowText);
    };
    while (b <= end) {
        searchFrom = b - 2;
        findNextMarker();
        if (searchFrom == 0) break;
        const int32_t marker = searchFrom;
        // The walk never goes back: a marker once passed is not met again.
        const auto moveOn = [&](int32_t next) { b = std::max(next, marker + 3); };
        if (nextMarkerType < lastSegmentCode) {
            moveOn(b + nextMarkerCount + 1);
            continue;
        }
        curRow = marker;
        showRow(textChaining, "");
        findFigureAtRow();
        chainer.figureFound();
        if (figEnd <= 0) {
            moveOn(curRow + 1);
            continue;
        }
        if (isFigureClosed()) {
            moveOn(figEnd + 1);
            continue;
        }
        searchFrom = b - 2;
        findNextMarker();
        if (searchFrom == 0) break;
        curRow = searchFrom;
        showRow(textChainingFigure, "     ");
        poll();
        // lastLineRow follows the first line wherever the chaining moves it.
        lastLineRow = curRow;
        chainer.chainOpenFigure(curRow, figStart, figEnd);
        const int32_t chained = lastLineRow;
        lastLineRow = 0;
        poll();
        if (commands::lastKeyCode == escKey) {
            commands::lastKeyCode = 0;
            commands::settleCommandWidth();
            std::string first, second;
            startup::showUserMessage(startup::languageText(textChaining) + startup::languageText(textStopped),
                                     startup::messageNote, "", first, second, 0);
            stopped = true;
            break;
        }
        searchBackFrom = b + 1;
        findPreviousMarker();
        curRow = searchBackFrom;
        showRow(textChainingFigure, "     ");
        if (curRow != 0) {
            findFigureAtRow();
            chainer.figureFound();
        }
        // Stray rows before the chained figure put it beyond b + 1: the search back then finds
        // an earlier figure or none, and the figure to go on after is the chained one.
        if (curRow == 0 || figEnd + 1 <= b) {
            curRow = chained;
            findFigureAtRow();
            chainer.figureFound();
        }
        if (figEnd > 0 && !isFigureClosed()) {
            openFound = true;
            if (mode == 0) {
                const Row start = rowAt(figStart + 1);
                const Row finish = rowAt(figEnd);
                render::drawMarker(start.x, start.y);
                render::drawMarker(finish.x, finish.y);
                platform::tekening.refresh();
            }
        }
        moveOn(figEnd + 1);
    }
    widthLater.reset();
    platform::tekening.refresh();

    std::string first, second;
    if (openFound) {
        if (mode == 0)
            startup::showUserMessage(startup::languageText(textFiguresOpen), startup::messageNote, "", first, second, 0);
        else
            startup::showUserMessage(startup::languageText(textFiguresOpen), timedNote, "", first,
                                     second, 1);
    } else if (mode == 0 && !stopped) {
        // A walk stopped by Esc has not looked at every figure, so it cannot say all are closed.
        startup::infoCaption = commands::programTitle;
        startup::infoText = startup::languageText(textFiguresClosed);
        startup::showInfoWindow();
        startup::repaintInfoWindow();
        commands::pause(allClosedPauseTenths);
        startup::hideInfoWindow();
    }
    commands::tekeningPointer = keptPointer;
    platform::tekening.drawMode = keptDrawMode;
    commands::updateStatusBar();
}

} // namespace pointedit
