#include "pointedit/lineendindex.h"

#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "pointedit/figurechaining.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pointedit {

namespace {

using store::Row;

// Cells are one drawing unit square. A search looks this far around its point, which covers
// every end nearer than chainDistance in x and in y with room for rounding.
constexpr double searchReach = 0.0025;
// An end found nearer than this (|dx| + |dy|) is the nearest of all ends: every end outside the
// cells searched lies at least searchReach away. Every end chaining accepts lies nearer.
constexpr float surelyNearest = 0.0024f;
constexpr float searchStart = 32000.0f;

bool isWhole(float v) { return static_cast<double>(v) == vb::roundHalfEven(v); }

// The line at marker as the scans read it: a whole code from -1 to -10 and a whole count of at
// least 1 whose rows lie in the table. False for anything else.
bool readLine(int32_t marker, int16_t& code, int16_t& count) {
    const Row& m = store::rowAt(marker);
    if (!(m.x < 0.0f) || !isWhole(m.x) || m.x < static_cast<float>(store::lastSegmentCode)) return false;
    if (!isWhole(m.y) || !(m.y >= 1.0f) || m.y > 32767.0f) return false;
    if (static_cast<int64_t>(marker) + static_cast<int64_t>(m.y) > store::MAXPUNT) return false;
    code = static_cast<int16_t>(m.x);
    count = static_cast<int16_t>(m.y);
    return true;
}

int32_t clampedFloor(double v) {
    const double f = std::floor(v);
    if (!(f > std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (!(f < std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(f);
}

// The distance the scan measures, in single precision as it does.
float distance(float x, float y, const Row& p) { return std::fabs(x - p.x) + std::fabs(y - p.y); }

} // namespace

uint64_t LineEndIndex::cellOf(double x, double y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(clampedFloor(x))) << 32) |
           static_cast<uint32_t>(clampedFloor(y));
}

void LineEndIndex::addEnd(int32_t marker, const Row& at, bool last) {
    if (std::isnan(at.x) || std::isnan(at.y)) return; // no search ever comes nearer than 32000
    cells_[cellOf(at.x, at.y)].push_back(End{marker, at.x, at.y, last});
}

void LineEndIndex::removeEnd(int32_t marker, const Row& at, bool last) {
    if (std::isnan(at.x) || std::isnan(at.y)) return;
    const auto cell = cells_.find(cellOf(at.x, at.y));
    if (cell == cells_.end()) return;
    std::vector<End>& ends = cell->second;
    const auto it = std::find_if(ends.begin(), ends.end(),
                                 [&](const End& e) { return e.marker == marker && e.last == last; });
    if (it == ends.end()) return;
    *it = ends.back();
    ends.pop_back();
    if (ends.empty()) cells_.erase(cell);
}

void LineEndIndex::addLine(int32_t marker, const Line& line) {
    lines_[marker] = line;
    addEnd(marker, line.first, false);
    if (line.count > 1) addEnd(marker, line.last, true);
}

void LineEndIndex::removeLine(std::map<int32_t, Line>::iterator it) {
    removeEnd(it->first, it->second.first, false);
    if (it->second.count > 1) removeEnd(it->first, it->second.last, true);
    lines_.erase(it);
}

bool LineEndIndex::build() {
    cells_.clear();
    lines_.clear();
    const int32_t end = store::MAXZOEK;
    store::checkRowRange(store::firstFigureRow, end);
    int32_t r = store::firstFigureRow;
    while (r <= end) {
        const Row& m = store::drawingRows[static_cast<size_t>(r)];
        if (!(m.x < 0.0f)) {
            ++r;
            continue;
        }
        bool regular = isWhole(m.x) && m.x >= -32768.0f;
        if (regular && m.x < static_cast<float>(store::lastSegmentCode)) {
            r += (m.x == store::textBlockCode ? 5 : m.x == store::figureBoxCode ? 4 : 0) + 1;
            continue;
        }
        Line line{};
        regular = regular && readLine(r, line.code, line.count);
        for (int32_t k = 1; regular && k <= line.count; ++k)
            regular = !(store::drawingRows[static_cast<size_t>(r + k)].x < 0.0f);
        if (!regular) {
            cells_.clear();
            lines_.clear();
            return false;
        }
        line.first = store::drawingRows[static_cast<size_t>(r + 1)];
        line.last = store::drawingRows[static_cast<size_t>(r + line.count)];
        addLine(r, line);
        r += line.count + 1;
    }
    return true;
}

void LineEndIndex::dropLine(int32_t marker) {
    const auto it = lines_.find(marker);
    if (it != lines_.end()) removeLine(it);
}

void LineEndIndex::refreshLine(int32_t marker) {
    dropLine(marker);
    Line line{};
    if (!readLine(marker, line.code, line.count)) return;
    line.first = store::rowAt(marker + 1);
    line.last = store::rowAt(marker + line.count);
    addLine(marker, line);
}

void LineEndIndex::refreshLines(int32_t from, int32_t to) {
    std::vector<int32_t> markers;
    for (auto it = lines_.lower_bound(from); it != lines_.end() && it->first <= to; ++it) markers.push_back(it->first);
    for (int32_t m : markers) refreshLine(m);
}

void LineEndIndex::refreshAll() {
    refreshLines(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

void LineEndIndex::shiftLines(int32_t from, int32_t to, int32_t by) {
    std::vector<int32_t> markers;
    for (auto it = lines_.lower_bound(from); it != lines_.end() && it->first <= to;) {
        markers.push_back(it->first);
        const auto next = std::next(it);
        removeLine(it);
        it = next;
    }
    for (int32_t m : markers) refreshLine(m + by);
}

int32_t LineEndIndex::lineHolding(int32_t row) const {
    auto it = lines_.upper_bound(row);
    if (it == lines_.begin()) return 0;
    --it;
    return row <= it->first + it->second.count ? it->first : 0;
}

void LineEndIndex::find(int16_t mode, float x, float y) const {
    // The scan meets the lines by their marker rows and tries one end of each line before the
    // other; of ends nearer than chainDistance the first it meets wins, else the nearest, the
    // first met of equals.
    struct Candidate {
        const End* end = nullptr;
        float d = 0;
        uint64_t order = 0;
    };
    Candidate firstNear, nearest;
    const auto scanOrder = [mode](const End& e) {
        const bool triedSecond = (mode == 1) != e.last;
        return (static_cast<uint64_t>(static_cast<uint32_t>(e.marker)) << 1) | (triedSecond ? 1u : 0u);
    };
    const int64_t x0 = clampedFloor(x - searchReach), x1 = clampedFloor(x + searchReach);
    const int64_t y0 = clampedFloor(y - searchReach), y1 = clampedFloor(y + searchReach);
    for (int64_t cx = x0; cx <= x1; ++cx) {
        for (int64_t cy = y0; cy <= y1; ++cy) {
            const auto cell = cells_.find((static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) |
                                          static_cast<uint32_t>(cy));
            if (cell == cells_.end()) continue;
            for (const End& e : cell->second) {
                const float d = distance(x, y, Row{e.x, e.y});
                if (!(d < searchStart)) continue;
                const uint64_t order = scanOrder(e);
                if (d < chainDistance) {
                    if (!firstNear.end || order < firstNear.order) firstNear = {&e, d, order};
                } else if (!nearest.end || d < nearest.d || (d == nearest.d && order < nearest.order)) {
                    nearest = {&e, d, order};
                }
            }
        }
    }
    const End* found = firstNear.end ? firstNear.end : (nearest.end && nearest.d < surelyNearest ? nearest.end : nullptr);
    int32_t marker = 0;
    bool last = false;
    if (found) {
        marker = found->marker;
        last = found->last;
    } else {
        // Only whether any end lies nearer than 32000 matters now: the search then finds a line
        // that chaining refuses, else it finds nothing and beeps.
        for (const auto& [m, line] : lines_) {
            if (distance(x, y, line.first) < searchStart) {
                marker = m;
                break;
            }
            if (line.count > 1 && distance(x, y, line.last) < searchStart) {
                marker = m;
                last = true;
                break;
            }
        }
    }
    if (marker == 0) {
        store::curType = nothingFound;
        platform::beep();
        return;
    }
    const Line& line = lines_.at(marker);
    store::curRow = marker;
    store::curType = line.code;
    store::curCount = static_cast<int16_t>(line.count - 1);
    store::curPoint = last ? store::curCount : int16_t{0};
}

} // namespace pointedit
