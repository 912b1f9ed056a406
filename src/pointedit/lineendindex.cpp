#include "pointedit/lineendindex.h"

#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "pointedit/figurechaining.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

bool sameBits(const Row& a, const Row& b) { return std::memcmp(&a, &b, sizeof(Row)) == 0; }

template <class Place> bool samePlace(const Place& p, float x, float y) {
    return std::memcmp(&p.x, &x, sizeof x) == 0 && std::memcmp(&p.y, &y, sizeof y) == 0;
}

// The distance the scan measures, in single precision as it does.
float distance(float x, float y, const Row& p) { return std::fabs(x - p.x) + std::fabs(y - p.y); }

} // namespace

// ---- The lines in row order

int32_t LineEndIndex::rowOf(const Node* n) {
    int32_t row = n->row;
    for (const Node* p = n->parent; p; p = p->parent) row += p->pending;
    return row;
}

void LineEndIndex::shift(Node* n, int32_t by) {
    n->row += by;
    n->pending += by;
}

void LineEndIndex::push(Node* n) {
    if (n->pending == 0) return;
    if (n->left) shift(n->left, n->pending);
    if (n->right) shift(n->right, n->pending);
    n->pending = 0;
}

void LineEndIndex::attach(Node* parent, Node*& slot, Node* child) {
    slot = child;
    if (child) child->parent = parent;
}

void LineEndIndex::split(Node* t, int32_t row, Node*& below, Node*& rest) {
    below = rest = nullptr;
    if (!t) return;
    push(t);
    Node* part = nullptr;
    if (t->row < row) {
        split(t->right, row, part, rest);
        attach(t, t->right, part);
        below = t;
    } else {
        split(t->left, row, below, part);
        attach(t, t->left, part);
        rest = t;
    }
    if (below) below->parent = nullptr;
    if (rest) rest->parent = nullptr;
}

LineEndIndex::Node* LineEndIndex::merge(Node* a, Node* b) {
    if (!a) return b;
    if (!b) return a;
    if (a->priority > b->priority) {
        push(a);
        attach(a, a->right, merge(a->right, b));
        a->parent = nullptr;
        return a;
    }
    push(b);
    attach(b, b->left, merge(a, b->left));
    b->parent = nullptr;
    return b;
}

LineEndIndex::Node* LineEndIndex::nodeAt(int32_t row) {
    if (rowsExact_ && finger_) {
        if (finger_->row == row) return finger_;
        if (finger_->row < row) {
            Node* next = successor(finger_);
            if (next && next->row == row) return finger_ = next;
            if (!next || next->row > row) return nullptr; // between two lines: none there
        }
    }
    for (Node* t = root_; t;) {
        push(t);
        if (t->row == row) {
            if (rowsExact_) finger_ = t;
            return t;
        }
        t = row < t->row ? t->left : t->right;
    }
    return nullptr;
}

LineEndIndex::Node* LineEndIndex::firstFrom(int32_t row) {
    // Most often the line last found or one of the next few.
    if (finger_ && finger_->row <= row) {
        Node* n = finger_;
        for (int step = 0; step < 4; ++step) {
            if (!n || n->row >= row) return n ? (finger_ = n) : nullptr;
            n = successor(n);
        }
    }
    Node* first = nullptr;
    for (Node* t = root_; t;) {
        if (t->row >= row) {
            first = t;
            t = t->left;
        } else {
            t = t->right;
        }
    }
    if (first) finger_ = first;
    return first;
}

LineEndIndex::Node* LineEndIndex::newNode(int32_t row, const Line& line) {
    Node* n = nullptr;
    if (!freeNodes_.empty()) {
        n = freeNodes_.back();
        freeNodes_.pop_back();
    } else if (nodesUsed_ < nodes_.size()) {
        n = &nodes_[nodesUsed_++];
    } else {
        n = &nodes_.emplace_back();
        ++nodesUsed_;
    }
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    *n = Node{};
    n->row = row;
    n->priority = seed_;
    n->line = line;
    return n;
}

LineEndIndex::Node* LineEndIndex::insert(int32_t row, const Line& line) {
    Node* n = newNode(row, line);
    finger_ = nullptr;
    Node *below = nullptr, *rest = nullptr;
    split(root_, row, below, rest);
    root_ = merge(merge(below, n), rest);
    return n;
}

LineEndIndex::Node* LineEndIndex::append(int32_t row, const Line& line, std::vector<Node*>& spine) {
    Node* n = newNode(row, line);
    // As merge(root_, n): nodes of higher priority stay above, the first one that is not goes
    // under n on its left. No shifts are pending while the tree is built.
    Node* under = nullptr;
    while (!spine.empty() && !(spine.back()->priority > n->priority)) {
        under = spine.back();
        spine.pop_back();
    }
    if (under) {
        n->left = under;
        under->parent = n;
    }
    if (spine.empty()) {
        root_ = n;
        n->parent = nullptr;
    } else {
        spine.back()->right = n;
        n->parent = spine.back();
    }
    spine.push_back(n);
    return n;
}

void LineEndIndex::erase(Node* n) {
    const int32_t row = rowNow(n);
    finger_ = nullptr; // the node may be taken again for another line
    Node *below = nullptr, *rest = nullptr, *same = nullptr, *above = nullptr;
    split(root_, row, below, rest);
    split(rest, row + 1, same, above);
    root_ = merge(below, above);
    freeNodes_.push_back(n);
}

void LineEndIndex::collect(Node* t, int32_t from, int32_t to, std::vector<int32_t>& rows) {
    if (!t) return;
    push(t);
    if (t->row > from) collect(t->left, from, to, rows);
    if (t->row >= from && t->row <= to) rows.push_back(t->row);
    if (t->row < to) collect(t->right, from, to, rows);
}

bool LineEndIndex::visit(Node* t, const std::function<bool(Node*)>& stop) {
    if (!t) return false;
    push(t);
    return visit(t->left, stop) || stop(t) || visit(t->right, stop);
}

std::deque<LineEndIndex::Node>& LineEndIndex::spareNodes() {
    thread_local std::deque<Node> nodes;
    return nodes;
}

void LineEndIndex::clearNodes() {
    root_ = nullptr;
    rowsExact_ = true;
    finger_ = nullptr;
    freeNodes_.clear();
    nodesUsed_ = 0;
    if (nodes_.empty()) nodes_.swap(spareNodes());
}

LineEndIndex::~LineEndIndex() {
    std::deque<Node>& spare = spareNodes();
    if (nodes_.size() > spare.size()) spare.swap(nodes_);
}

// ---- The ends by place

LineEndIndex::Cells::Storage& LineEndIndex::Cells::spare() {
    thread_local Storage storage;
    return storage;
}

LineEndIndex::Cells::~Cells() {
    Storage& s = spare();
    if (slots_.capacity() > s.slots.capacity()) s.slots.swap(slots_);
    // The places kept point at piles that go now: the next index clears them unread.
    if (places_.capacity() > s.places.capacity()) s.places.swap(places_);
}

void LineEndIndex::Cells::clear() {
    slots_.clear();
    used_ = 0;
    places_.clear();
    freePlace_ = -1;
    piles_.clear();
    freePiles_.clear();
}

LineEndIndex::MoreEnds* LineEndIndex::Cells::newPile() {
    if (!freePiles_.empty()) {
        MoreEnds* pile = freePiles_.back();
        freePiles_.pop_back();
        return pile;
    }
    return &piles_.emplace_back(ByRow{owner});
}

int64_t LineEndIndex::Cells::find(uint64_t cell) const {
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hashOf(cell) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (!s.used()) return -1;
        if (s.cell() == cell) return static_cast<int64_t>(i);
    }
}

void LineEndIndex::Cells::reserve(size_t ends) {
    Storage& s = spare();
    if (places_.empty() && places_.capacity() < ends && s.places.capacity() >= ends) {
        s.places.clear();
        places_.swap(s.places);
    }
    places_.reserve(ends);
    size_t slots = 1024;
    while (slots < 2 * ends)
        slots *= 2;
    if (slots > slots_.size()) grow(slots);
}

void LineEndIndex::Cells::grow(size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.clear();
    Storage& kept = spare();
    if (kept.slots.capacity() >= slots) slots_.swap(kept.slots);
    slots_.assign(slots, Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (!s.used()) continue;
        size_t i = hashOf(s.cell()) & mask;
        while (slots_[i].used())
            i = (i + 1) & mask;
        slots_[i] = s;
    }
    if (old.capacity() > kept.slots.capacity()) kept.slots.swap(old);
}

size_t LineEndIndex::Cells::slotFor(uint64_t cell, size_t hash) {
    if (2 * (used_ + 1) > slots_.size()) grow(slots_.empty() ? 1024 : 2 * slots_.size());
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    for (; slots_[i].used(); i = (i + 1) & mask)
        if (slots_[i].cell() == cell) return i;
    slots_[i] = Slot{static_cast<uint32_t>(cell >> 32), static_cast<uint32_t>(cell), -1};
    ++used_;
    return i;
}

void LineEndIndex::Cells::add(uint64_t cell, size_t hash, float x, float y, const EndRef& end) {
    Slot& s = slots_[slotFor(cell, hash)];
    for (int32_t k = s.head; k >= 0; k = places_[static_cast<size_t>(k)].next) {
        Place& p = places_[static_cast<size_t>(k)];
        if (!samePlace(p, x, y)) continue;
        for (EndRef& held : p.held) {
            if (held.node) continue;
            held = end;
            return;
        }
        if (!p.more) p.more = newPile();
        // Lines joined one after the other come in row order: after the last end, most often.
        MoreEnds& more = *p.more;
        if (!more.empty() && more.key_comp()(*more.rbegin(), end))
            more.emplace_hint(more.end(), end);
        else
            more.insert(end);
        return;
    }
    int32_t k = freePlace_;
    if (k >= 0) {
        freePlace_ = places_[static_cast<size_t>(k)].next;
    } else {
        k = static_cast<int32_t>(places_.size());
        places_.emplace_back();
    }
    Place& p = places_[static_cast<size_t>(k)];
    p.x = x;
    p.y = y;
    p.held = {end, EndRef{}};
    p.next = s.head;
    s.head = k;
}

void LineEndIndex::Cells::remove(uint64_t cell, float x, float y, const EndRef& end) {
    const int64_t slot = find(cell);
    if (slot < 0) return;
    for (int32_t* link = &slots_[static_cast<size_t>(slot)].head; *link >= 0;
         link = &places_[static_cast<size_t>(*link)].next) {
        Place& p = places_[static_cast<size_t>(*link)];
        if (!samePlace(p, x, y)) continue;
        bool removed = false;
        for (EndRef& held : p.held) {
            if (held.node != end.node || held.last != end.last) continue;
            held = EndRef{};
            removed = true;
        }
        if (!removed && p.more && !p.more->empty()) {
            // The ends leave a pile in row order, most often: the first end, else one looked up.
            MoreEnds& more = *p.more;
            const auto first = more.begin();
            const auto it = first->node == end.node && first->last == end.last ? first : more.find(end);
            if (it != more.end()) more.erase(it);
        }
        if (p.empty()) {
            // The place goes back to the pool.
            const int32_t k = *link;
            *link = p.next;
            if (p.more) {
                p.more->clear();
                freePiles_.push_back(p.more);
                p.more = nullptr;
            }
            p.next = freePlace_;
            freePlace_ = k;
        }
        return;
    }
}

void LineEndIndex::addEnd(Node* n, const Row& at, bool last) {
    if (std::isnan(at.x) || std::isnan(at.y)) return; // no search ever comes nearer than 32000
    const uint64_t cell = cellOf(at.x, at.y);
    cells_.add(cell, Cells::hashOf(cell), at.x, at.y, EndRef{n, last});
    maxEndX_ = std::max(maxEndX_, at.x);
    maxEndY_ = std::max(maxEndY_, at.y);
}

void LineEndIndex::addEnds(Node* n) {
    addEnd(n, n->line.first, false);
    if (n->line.count > 1) addEnd(n, n->line.last, true);
}

void LineEndIndex::prefetchEnds(const Node* n) const {
    cells_.prefetch(cellOf(n->line.first.x, n->line.first.y));
    if (n->line.count > 1) cells_.prefetch(cellOf(n->line.last.x, n->line.last.y));
}

void LineEndIndex::removeEnd(Node* n, const Row& at, bool last) {
    if (std::isnan(at.x) || std::isnan(at.y)) return;
    cells_.remove(cellOf(at.x, at.y), at.x, at.y, EndRef{n, last});
}

void LineEndIndex::removeEnds(Node* n) {
    removeEnd(n, n->line.first, false);
    if (n->line.count > 1) removeEnd(n, n->line.last, true);
}

// ---- Building and keeping up

bool LineEndIndex::lineAt(int32_t marker, Line& line) {
    if (!readLine(marker, line.code, line.count)) return false;
    line.first = store::rowAt(marker + 1);
    line.last = store::rowAt(marker + line.count);
    return true;
}

bool LineEndIndex::sameLine(const Line& a, const Line& b) {
    return a.code == b.code && a.count == b.count && sameBits(a.first, b.first) && sameBits(a.last, b.last);
}

bool LineEndIndex::build() {
    cells_.clear();
    maxEndX_ = maxEndY_ = -std::numeric_limits<float>::infinity();
    clearNodes();
    const int32_t end = store::MAXZOEK;
    store::checkRowRange(store::firstFigureRow, end);
    // The ends go in once every line is known, into a table made large enough at once. The
    // list is the thread's, kept between builds.
    thread_local std::vector<Node*> lines;
    lines.clear();
    // The lines come in row order, each after every line in the tree: each goes in as the
    // merge of the tree with it would put it, down the right spine (kept here) to the first
    // node of no higher priority, which becomes its left child.
    std::vector<Node*>& spine = spine_;
    spine.clear();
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
        Line line;
        regular = regular && readLine(r, line.code, line.count);
        for (int32_t k = 1; regular && k <= line.count; ++k)
            regular = !(store::drawingRows[static_cast<size_t>(r + k)].x < 0.0f);
        if (!regular) {
            cells_.clear();
            clearNodes();
            return false;
        }
        line.first = store::drawingRows[static_cast<size_t>(r + 1)];
        line.last = store::drawingRows[static_cast<size_t>(r + line.count)];
        lines.push_back(append(r, line, spine));
        r += line.count + 1;
    }
    cells_.reserve(2 * lines.size());
    addAllEnds(lines);
    return true;
}

void LineEndIndex::addAllEnds(const std::vector<Node*>& lines) {
    // The cells lie all over the table: each end's slot is asked for some ends before the end
    // goes in, and its cell and hash, taken then, wait in a ring until it does.
    struct Coming {
        EndRef end;
        float x = 0, y = 0;
        uint64_t cell = 0;
        size_t hash = 0;
    };
    constexpr size_t ahead = 16; // a power of two
    std::array<Coming, ahead> ring;
    size_t taken = 0, added = 0;
    size_t line = 0;
    bool lastNext = false;
    // The next end after those taken, in the order addEnds takes them, into the ring; false after
    // the last.
    const auto take = [&] {
        while (line < lines.size()) {
            Node* n = lines[line];
            const bool last = lastNext;
            lastNext = !last && n->line.count > 1;
            if (!lastNext) ++line;
            const Row& at = last ? n->line.last : n->line.first;
            if (std::isnan(at.x) || std::isnan(at.y)) continue; // as addEnd
            Coming& c = ring[taken++ % ahead];
            c.end = EndRef{n, last};
            c.x = at.x;
            c.y = at.y;
            c.cell = cellOf(at.x, at.y);
            c.hash = Cells::hashOf(c.cell);
            cells_.prefetchSlot(c.hash);
            return true;
        }
        return false;
    };
    while (taken < ahead && take()) {
    }
    float maxX = maxEndX_, maxY = maxEndY_;
    while (added < taken) {
        const Coming c = ring[added++ % ahead];
        take();
        cells_.add(c.cell, c.hash, c.x, c.y, c.end);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    maxEndX_ = maxX;
    maxEndY_ = maxY;
}

void LineEndIndex::dropLine(int32_t marker) {
    if (Node* n = nodeAt(marker)) {
        removeEnds(n);
        erase(n);
    }
}

void LineEndIndex::refreshLine(int32_t marker) {
    Node* n = nodeAt(marker);
    Line line;
    if (!lineAt(marker, line)) {
        if (n) {
            removeEnds(n);
            erase(n);
        }
        return;
    }
    if (!n) {
        addEnds(insert(marker, line));
        return;
    }
    // Most lines read again are as they were, and a line joined to a chain has most often one
    // end changed: only the ends that moved change places (an end whose line turned round is
    // another end of its place).
    const Line was = n->line;
    n->line = line;
    const bool firstKept = sameBits(was.first, line.first);
    const bool lastKept = was.count > 1 && line.count > 1 && sameBits(was.last, line.last);
    if (!firstKept) removeEnd(n, was.first, false);
    if (was.count > 1 && !lastKept) removeEnd(n, was.last, true);
    if (!firstKept) addEnd(n, line.first, false);
    if (line.count > 1 && !lastKept) addEnd(n, line.last, true);
}

void LineEndIndex::refreshLines(int32_t from, int32_t to) {
    // Read before any line is refreshed, since refreshing moves lines in the tree; the list is
    // kept between calls (the walk over every figure refreshes a figure or two at each).
    std::vector<int32_t>& rows = refreshed_;
    rows.clear();
    if (rowsExact_) {
        // In row order from the first line at or after from, as collect visits them.
        for (Node* n = firstFrom(from); n && n->row <= to; n = successor(n)) rows.push_back(n->row);
    } else {
        collect(root_, from, to, rows);
    }
    for (int32_t r : rows) refreshLine(r);
}

void LineEndIndex::refreshRows(int32_t from, int32_t to) {
    const int32_t holder = lineHolding(from);
    refreshLines(holder != 0 ? holder : from, to);
}

void LineEndIndex::shiftLines(int32_t from, int32_t to, int32_t by) {
    Node *below = nullptr, *rest = nullptr, *moved = nullptr, *above = nullptr;
    split(root_, from, below, rest);
    split(rest, to + 1, moved, above);
    finger_ = nullptr;
    if (moved && by != 0) {
        shift(moved, by);
        rowsExact_ = false; // rows now wait in pending shifts
    }
    root_ = merge(merge(below, moved), above);
}

int32_t LineEndIndex::lineHolding(int32_t row) {
    Node* holder = nullptr;
    for (Node* t = root_; t;) {
        push(t);
        if (t->row <= row) {
            holder = t;
            t = t->right;
        } else {
            t = t->left;
        }
    }
    return holder && row <= holder->row + holder->line.count ? holder->row : 0;
}

// ---- The search

void LineEndIndex::find(int16_t mode, float x, float y) { search(mode, x, y, Parked{}); }

bool LineEndIndex::findParked(int16_t mode, float x, float y, int32_t marker, int32_t endRow) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    Node* n = nodeAt(marker);
    if (!n) return false;
    Line now;
    if (!lineAt(marker, now) || !sameLine(n->line, now)) return false;
    Parked parked{n, endRow == marker + 1, n->line.count > 1 && endRow == marker + n->line.count};
    if (!parked.first && !parked.last) return false;
    // A search near the parked place would meet the parked end in its cell.
    const uint64_t parkedCell = cellOf(searchStart, searchStart);
    for (double cx : {x - searchReach, x + searchReach})
        for (double cy : {y - searchReach, y + searchReach})
            if (cellOf(cx, cy) == parkedCell) return false;
    search(mode, x, y, parked);
    return true;
}

bool LineEndIndex::deferEnd(int32_t marker, int32_t endRow) {
    deferred_ = {};
    Node* n = nodeAt(marker);
    Line now;
    if (!n || !lineAt(marker, now) || !sameLine(n->line, now)) return false;
    if (endRow == marker + 1)
        deferred_ = {n, false};
    else if (now.count > 1 && endRow == marker + now.count)
        deferred_ = {n, true};
    return deferred_.node != nullptr;
}

bool LineEndIndex::endsMeetOnlyInChain(const std::vector<int32_t>& markers, float raise) {
    std::vector<ChainEnd>& ends = chainEnds_;
    ends.clear();
    Node* lastNode = nullptr;
    for (int32_t marker : markers) {
        Node* n = nodeAt(marker);
        lastNode = n;
        Line now;
        if (!n || !lineAt(marker, now) || !sameLine(n->line, now) || now.count < 2) return false;
        for (const bool last : {false, true}) {
            const Row at = last ? now.last : now.first;
            const Row raised{at.x + raise, at.y + raise};
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(raised.x) || !std::isfinite(raised.y))
                return false;
            ends.push_back({n, last, at, raised});
        }
    }
    // The cells looked at below, and those of the line after, which a walk over every figure
    // most often asks about next.
    for (const ChainEnd& e : ends) cells_.prefetch(cellOf(e.at.x, e.at.y));
    if (lastNode)
        if (const Node* next = successor(lastNode)) prefetchEnds(next);
    const auto near = [](const Row& a, float x, float y) {
        return std::fabs(x - a.x) < chainDistance && std::fabs(y - a.y) < chainDistance;
    };
    // Ends k and j meet as the chain joins them: the same end, or a line's last and the next
    // line's first.
    const auto joined = [](size_t k, size_t j) { return k == j || (k % 2 == 1 && j == k + 1) || (j % 2 == 1 && k == j + 1); };
    // Whether an indexed end lies near `at`, other than those the chain joins to end k.
    const auto meetsOther = [&](const Row& at, size_t k, bool raised) {
        // Beyond every end.
        if (!(at.x - chainDistance <= maxEndX_ && at.y - chainDistance <= maxEndY_)) return false;
        for (int64_t cx = clampedFloor(at.x - searchReach); cx <= clampedFloor(at.x + searchReach); ++cx) {
            for (int64_t cy = clampedFloor(at.y - searchReach); cy <= clampedFloor(at.y + searchReach); ++cy) {
                const uint64_t cell = (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
                const bool met = cells_.anyPlace(cell, [&](const Cells::Place& p) {
                    if (!near(at, p.x, p.y)) return false;
                    if (raised) return !p.empty();
                    return p.anyEnd([&](const EndRef& e) {
                        bool inChain = false;
                        for (size_t j = 0; j < ends.size() && !inChain; ++j)
                            inChain = joined(k, j) && ends[j].node == e.node && ends[j].last == e.last;
                        return !inChain;
                    });
                });
                if (met) return true;
            }
        }
        return false;
    };
    for (size_t k = 0; k < ends.size(); ++k) {
        if (meetsOther(ends[k].at, k, false) || meetsOther(ends[k].raised, k, true)) return false;
        // A joint's two ends are one point; raised, no two others may come near each other.
        for (size_t j = k + 1; j < ends.size(); ++j) {
            if (joined(k, j)) {
                if (!sameBits(ends[k].at, ends[j].at)) return false;
            } else if (near(ends[k].raised, ends[j].raised.x, ends[j].raised.y)) {
                return false;
            }
        }
    }
    return true;
}

void LineEndIndex::search(int16_t mode, float x, float y, const Parked& parked) {
    // The scan meets the lines by their marker rows and tries one end of each line before the
    // other; of ends nearer than chainDistance the first it meets wins, else the nearest, the
    // first met of equals. Lines before searchFrom_ are not met.
    struct Candidate {
        Node* node = nullptr;
        bool last = false;
        float d = 0;
        int64_t order = 0;
    };
    Candidate firstNear, nearest;
    const auto isParked = [&](const EndRef& e) {
        return e.node == parked.node && (e.last ? parked.last : parked.first);
    };
    const auto isDeferred = [&](const EndRef& e) {
        return e.node == deferred_.node && e.last == deferred_.last;
    };
    const auto orderOf = [&](const EndRef& e) {
        const bool triedSecond = (mode == 1) != e.last;
        return 2 * static_cast<int64_t>(rowNow(e.node)) + (triedSecond ? 1 : 0);
    };
    // The end of the place the scan meets first: of its two held ends and the first of the
    // others by row (with the same line's other end, which may be tried first). The deferred
    // end is left to the caller.
    const auto firstOfPlace = [&](const Cells::Place& p) {
        Candidate c;
        const auto consider = [&](const EndRef& e) {
            if (!e.node || isParked(e) || isDeferred(e)) return;
            const int64_t order = orderOf(e);
            if (order < 2 * static_cast<int64_t>(searchFrom_)) return;
            if (!c.node || order < c.order) c = {e.node, e.last, 0, order};
        };
        for (const EndRef& e : p.held)
            consider(e);
        if (p.more) {
            int taken = 0;
            // The searched lines begin at or before the pile's first end, most often.
            const MoreEnds& more = *p.more;
            auto it = more.begin();
            if (it != more.end() && rowNow(it->node) < searchFrom_) it = more.lower_bound(searchFrom_);
            for (; it != more.end() && taken < 2; ++it) {
                if (isParked(*it) || isDeferred(*it)) continue;
                if (taken == 1 && it->node != c.node) break;
                consider(*it);
                ++taken;
            }
        }
        return c;
    };
    // The deferred end as a candidate where it lies on the place, else none.
    const auto deferredOn = [&](const Cells::Place& p) {
        Candidate c;
        if (!deferred_.node) return c;
        const Row& at = deferred_.last ? deferred_.node->line.last : deferred_.node->line.first;
        if (!samePlace(p, at.x, at.y)) return c;
        const EndRef e{const_cast<Node*>(deferred_.node), deferred_.last};
        const int64_t order = orderOf(e);
        if (isParked(e) || order < 2 * static_cast<int64_t>(searchFrom_)) return c;
        return Candidate{e.node, e.last, 0, order};
    };
    Candidate deferredNear;
    const int64_t x0 = clampedFloor(x - searchReach), x1 = clampedFloor(x + searchReach);
    const int64_t y0 = clampedFloor(y - searchReach), y1 = clampedFloor(y + searchReach);
    for (int64_t cx = x0; cx <= x1; ++cx) {
        for (int64_t cy = y0; cy <= y1; ++cy) {
            const uint64_t cell = (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
            cells_.anyPlace(cell, [&](const Cells::Place& p) {
                const float d = distance(x, y, Row{p.x, p.y});
                if (!(d < searchStart)) return false;
                for (Candidate c : {firstOfPlace(p), deferredOn(p)}) {
                    if (!c.node) continue;
                    c.d = d;
                    if (d < chainDistance) {
                        Candidate& near =
                            c.node == deferred_.node && c.last == deferred_.last ? deferredNear : firstNear;
                        if (!near.node || c.order < near.order) near = c;
                    } else if (!nearest.node || d < nearest.d ||
                               (d == nearest.d && c.order < nearest.order)) {
                        nearest = c;
                    }
                }
                return false;
            });
        }
    }
    if (!firstNear.node && deferredNear.node) firstNear = deferredNear;
    const Candidate* found =
        firstNear.node ? &firstNear : (nearest.node && nearest.d < surelyNearest ? &nearest : nullptr);
    Node* line = found ? found->node : nullptr;
    bool last = found && found->last;
    if (!line) {
        // Only whether any end lies nearer than 32000 matters now: the search then finds a line
        // that chaining refuses, else it finds nothing and beeps.
        visit(root_, [&](Node* n) {
            const bool passed = n == parked.node;
            const Row& first = passed && parked.first ? parkedPlace : n->line.first;
            const Row& lastEnd = passed && parked.last ? parkedPlace : n->line.last;
            if (distance(x, y, first) < searchStart) {
                line = n;
            } else if (n->line.count > 1 && distance(x, y, lastEnd) < searchStart) {
                line = n;
                last = true;
            }
            return line != nullptr;
        });
        // A line before the searched ones lies nearer than 32000: nothing is found, as from a
        // line that chaining refuses, and nothing beeps.
        if (line && rowNow(line) < searchFrom_) {
            store::curType = nothingFound;
            return;
        }
    }
    if (!line) {
        store::curType = nothingFound;
        platform::beep();
        return;
    }
    store::curRow = rowNow(line);
    store::curType = line->line.code;
    store::curCount = static_cast<int16_t>(line->line.count - 1);
    store::curPoint = last ? store::curCount : int16_t{0};
}

} // namespace pointedit
