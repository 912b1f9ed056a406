// The line ends of the drawing by place, so that chaining every figure of a large drawing finds
// the end nearest to a point without scanning all rows for every search. It answers as the row
// scan of findLineEndNear does; its owner tells it of every change to the lines' rows.
#pragma once

#include "store/drawingrows.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <set>
#include <vector>

namespace pointedit {

// While chaining searches from an open end, the end's row waits here, where no search from the
// drawing finds it.
constexpr store::Row parkedPlace{32000.0f, 32000.0f};

class LineEndIndex {
  public:
    LineEndIndex() { cells_.owner = this; }
    ~LineEndIndex();
    LineEndIndex(const LineEndIndex&) = delete;
    LineEndIndex& operator=(const LineEndIndex&) = delete;

    // Indexes every line from row 7 to MAXZOEK. False, leaving the index empty, when the scans
    // of the two search modes would not meet the same lines in the same rows (a marker that is
    // not a whole number, a line count that is not a whole number from 1 to 32767 or runs past
    // the table, a point row of a line with a negative x, which the scan of mode 1 would take
    // for a marker); such a drawing is searched by scanning its rows.
    bool build();

    // Reads the line at marker again (indexing it when it is new, forgetting it when the row is
    // no longer a line marker).
    void refreshLine(int32_t marker);
    void dropLine(int32_t marker);
    // Reads again every indexed line whose marker lies in from..to.
    void refreshLines(int32_t from, int32_t to);
    // Reads again every indexed line with a row in from..to.
    void refreshRows(int32_t from, int32_t to);
    // The lines whose markers lay in from..to now stand by rows further on (rows that were free),
    // as opening room leaves them; their order among all lines stays.
    void shiftLines(int32_t from, int32_t to, int32_t by);
    // The marker of the indexed line whose rows hold row, 0 when none does.
    int32_t lineHolding(int32_t row);

    // Searches meet only the lines from this row on (at first all): the walk over every figure
    // chains each figure from the lines at or after its own, the lines before it having had
    // their turn. The lines before the row stay where they are while it holds.
    void searchLinesFrom(int32_t row) { searchFrom_ = row; }
    // Searches take the end at endRow (an end of the line at marker) only when no other end lies
    // nearer than chainDistance: a chain goes on through a place where more ends meet before it
    // closes on its own start. False, deferring nothing, when the line is not indexed as it
    // stands. Until noEndDeferred.
    bool deferEnd(int32_t marker, int32_t endRow);
    void noEndDeferred() { deferred_ = {}; }

    // As findLineEndNear(mode, x, y, searchFrom) on the indexed lines, with one difference that chaining
    // never sees: a search whose nearest end lies too far for chaining (0.0024 or more) leaves
    // the cursor on some line within 32000 rather than on the nearest.
    void find(int16_t mode, float x, float y);
    // As find, with row endRow (an end of the line at marker) standing at (32000, 32000), where
    // chaining parks the end it searches from, while the index still holds it where it is.
    // False, having done nothing, when it cannot tell (the line is not indexed as it stands, or
    // the search reaches the parked place): the caller then parks the end itself.
    bool findParked(int16_t mode, float x, float y, int32_t marker, int32_t endRow);

    // True when the lines at markers (in chain order), each of two points or more and indexed as
    // the rows hold it, with finite ends, meet end to end and at nothing else. Nearer than
    // chainDistance in x and in y: each line's last end lies on the next line's first end, bit
    // for bit, and near no other end; the first line's first end and the last line's last end
    // lie near no other end (their own lines' other ends included). Raised by `raise` in x and
    // y, as chaining marks them, the ends lie near no indexed end, and near each other only
    // where they meet.
    bool endsMeetOnlyInChain(const std::vector<int32_t>& markers, float raise);

  private:
    struct Line {
        int16_t code = 0;
        int16_t count = 0; // points
        store::Row first, last;
    };
    // The lines in row order, a tree whose rows move by whole ranges at once: a node's row is
    // its own plus the pending shifts of the nodes above it.
    struct Node {
        int32_t row = 0;
        int32_t pending = 0; // rows still to add to both subtrees
        uint32_t priority = 0;
        Node *left = nullptr, *right = nullptr, *parent = nullptr;
        Line line;
    };
    // The ends of one line that a search takes as parked.
    struct Parked {
        const Node* node = nullptr;
        bool first = false, last = false;
    };
    void search(int16_t mode, float x, float y, const Parked& parked);

    // The line at marker as the rows hold it now; false when the row is no line marker.
    static bool lineAt(int32_t marker, Line& line);
    // The same code, count and end rows, bit for bit.
    static bool sameLine(const Line& a, const Line& b);
    // floor(v) within the range of int32_t (NaN the least). Within the range, the value cut
    // towards zero, one less where that lies above v: each end's cell is taken this way several
    // times, and this costs a few instructions where floor and its range checks cost a chain of
    // conversions. The small functions called for every end are defined here, where the
    // compiler puts them in place.
    static int32_t clampedFloor(double v) {
        constexpr double low = -2147483648.0, high = 2147483648.0;
        if (v >= low && v < high) {
            const auto cut = static_cast<int64_t>(v);
            return static_cast<int32_t>(cut - (static_cast<double>(cut) > v ? 1 : 0));
        }
        return v >= high ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    }
    static uint64_t cellOf(double x, double y) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(clampedFloor(x))) << 32) |
               static_cast<uint32_t>(clampedFloor(y));
    }
    void addEnd(Node* n, const store::Row& at, bool last);
    void addEnds(Node* n);
    // addEnds of every line in turn, into a table with room for them all.
    void addAllEnds(const std::vector<Node*>& lines);
    // The cells of n's ends asked for ahead (a hint; it changes nothing).
    void prefetchEnds(const Node* n) const;
    void removeEnds(Node* n);
    void removeEnd(Node* n, const store::Row& at, bool last);

    static int32_t rowOf(const Node* n);
    // rowOf, at once while every node holds its own row.
    int32_t rowNow(const Node* n) const { return rowsExact_ ? n->row : rowOf(n); }
    static void push(Node* n);
    static void shift(Node* n, int32_t by);
    static void attach(Node* parent, Node*& slot, Node* child);
    // Splits t into the rows below row and the rest.
    static void split(Node* t, int32_t row, Node*& below, Node*& rest);
    static Node* merge(Node* a, Node* b);
    Node* nodeAt(int32_t row);
    // The next node in row order, nullptr after the last.
    static Node* successor(Node* n) {
        if (n->right) {
            n = n->right;
            while (n->left)
                n = n->left;
            return n;
        }
        while (n->parent && n->parent->right == n)
            n = n->parent;
        return n->parent;
    }
    // The first node of a row from `row` on, nullptr when none; only while rowsExact_.
    Node* firstFrom(int32_t row);
    Node* newNode(int32_t row, const Line& line);
    Node* insert(int32_t row, const Line& line);
    // Inserts a line after every line in the tree; spine holds the tree's right spine, from
    // the root down, and follows.
    Node* append(int32_t row, const Line& line, std::vector<Node*>& spine);
    std::vector<Node*> spine_;
    void erase(Node* n);
    static void collect(Node* t, int32_t from, int32_t to, std::vector<int32_t>& rows);
    // The first node in row order for which stop is true, visiting nodes in order.
    static bool visit(Node* t, const std::function<bool(Node*)>& stop);

    // The ends of the lines endsMeetOnlyInChain looks at, kept for the next call.
    struct ChainEnd {
        const Node* node;
        bool last;
        store::Row at, raised;
    };
    std::vector<ChainEnd> chainEnds_;
    std::vector<int32_t> refreshed_; // the markers refreshLines reads again
    // No end lies further in x or in y than these: the largest x and y of an end ever indexed
    // since the build.
    float maxEndX_ = 0, maxEndY_ = 0;
    int32_t searchFrom_ = 0;
    struct Deferred {
        const Node* node = nullptr;
        bool last = false;
    };
    Deferred deferred_;

    Node* root_ = nullptr;
    // Every node's row is its own, no shift pending anywhere (from the build until lines are
    // shifted): the lines can then be found by their own rows, from the node last found on.
    bool rowsExact_ = true;
    // The node last found while rowsExact_, nullptr when none; a walk over the figures asks for
    // the same line or the next one over and over.
    Node* finger_ = nullptr;
    // Nodes 0 .. nodesUsed_ - 1 are in use or in freeNodes_; the rest are kept for reuse.
    std::deque<Node> nodes_;
    size_t nodesUsed_ = 0;
    std::vector<Node*> freeNodes_;
    void clearNodes();
    static std::deque<Node>& spareNodes(); // the nodes kept for the thread's next index
    uint32_t seed_ = 2463534242u;

    // The ends by cell: an open-addressed table of the cells, each the head of a list of the
    // places in it that ends lie on, bit for bit. A place holds its first two ends in itself;
    // more ends on one place (a stroke drawn over and over) go into an ordered set of the
    // place, so that a search meets each place once and takes the place's first end by row
    // without looking at the others. The places of a large drawing cost no allocation each: they
    // stand in one pool, and a place emptied goes back to it.
    //
    // The storage of the nodes and of the cells outlives the index: the next index of the same
    // thread takes it over, so that chaining a large drawing again writes to memory it has
    // already touched instead of asking the system for megabytes of fresh pages.
    struct EndRef {
        Node* node = nullptr;
        bool last = false;
    };
    // Ends by their line's row, the first end of a line before its last. Lines keep their order
    // among each other however their rows move.
    struct ByRow {
        using is_transparent = void;
        const LineEndIndex* index = nullptr;
        bool operator()(const EndRef& a, const EndRef& b) const {
            const int32_t ra = index->rowNow(a.node), rb = index->rowNow(b.node);
            return ra != rb ? ra < rb : (!a.last && b.last);
        }
        bool operator()(const EndRef& a, int32_t row) const { return index->rowNow(a.node) < row; }
        bool operator()(int32_t row, const EndRef& b) const { return row < index->rowNow(b.node); }
    };
    using MoreEnds = std::set<EndRef, ByRow>;
    class Cells {
      public:
        // One place in a cell and the ends on it.
        struct Place {
            float x = 0, y = 0;
            int32_t next = -1;
            std::array<EndRef, 2> held{}; // node nullptr: unused
            MoreEnds* more = nullptr;     // the ends beyond two, when there are any (a pile)
            bool empty() const { return !held[0].node && !held[1].node && (!more || more->empty()); }
            // Calls f with each end until f answers true; whether it did.
            template <class F> bool anyEnd(F&& f) const {
                for (const EndRef& e : held)
                    if (e.node && f(e)) return true;
                if (more)
                    for (const EndRef& e : *more)
                        if (f(e)) return true;
                return false;
            }
        };

        Cells() = default;
        Cells(const Cells&) = delete;
        const LineEndIndex* owner = nullptr; // whose rows order the ends of a place
        Cells& operator=(const Cells&) = delete;
        ~Cells();
        void clear();
        // Room for this many ends without growing.
        void reserve(size_t ends);
        // The end on place (x, y) of the cell, whose hash is given.
        void add(uint64_t cell, size_t hash, float x, float y, const EndRef& end);
        // Asks the processor for the cell's slot ahead of a look at it.
        void prefetch(uint64_t cell) const { prefetchSlot(hashOf(cell)); }
        void prefetchSlot(size_t hash) const {
            if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
        }
        static size_t hashOf(uint64_t cell) {
            uint64_t h = cell + 0x9E3779B97F4A7C15ull;
            h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
            h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
            return static_cast<size_t>(h ^ (h >> 31));
        }
        // Takes the end out of the cell's place (x, y) when the place holds it.
        void remove(uint64_t cell, float x, float y, const EndRef& end);
        // Calls f with each place in the cell until f answers true; whether it did.
        template <class F> bool anyPlace(uint64_t cell, F&& f) const {
            const int64_t slot = find(cell);
            if (slot < 0) return false;
            for (int32_t k = slots_[static_cast<size_t>(slot)].head; k >= 0;
                 k = places_[static_cast<size_t>(k)].next)
                if (f(places_[static_cast<size_t>(k)])) return true;
            return false;
        }

      private:
        // A cell in 12 bytes: head -1 for an emptied cell, unusedSlot for a slot of no cell.
        static constexpr int32_t unusedSlot = -2;
        struct Slot {
            uint32_t high = 0, low = 0;
            int32_t head = unusedSlot;
            bool used() const { return head != unusedSlot; }
            uint64_t cell() const { return (static_cast<uint64_t>(high) << 32) | low; }
        };
        int64_t find(uint64_t cell) const;          // the slot, -1 when the cell is not in the table
        size_t slotFor(uint64_t cell, size_t hash); // the slot, made when the cell is new
        void grow(size_t slots);
        struct Storage {
            std::vector<Slot> slots;
            std::vector<Place> places;
        };
        static Storage& spare(); // the storage kept for the thread's next index
        std::vector<Slot> slots_; // a power of two of them, at most half used
        size_t used_ = 0;
        std::vector<Place> places_;
        int32_t freePlace_ = -1; // the first place given back, a list through next
        // The piles of the places where more than two ends meet. A place holds a plain pointer
        // to its pile, so that the places of a large drawing go without a destructor each; a
        // pile emptied waits for the next place that needs one.
        MoreEnds* newPile();
        std::deque<MoreEnds> piles_;
        std::vector<MoreEnds*> freePiles_;
    };
    Cells cells_;
};

} // namespace pointedit
