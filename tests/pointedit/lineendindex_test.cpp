#include "pointedit/lineendindex.h"

#include "shared/messages.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "pointedit/figurechaining.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "support/testenv.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using store::Row;
using Rows = std::vector<Row>;

// What a random drawing holds besides closed outlines cut into lines in any order and
// direction: open paths, ends a little off their joint, figure box records, text blocks,
// lines of a single point, stray point rows, free rows, figures beyond the plate; and how full
// its table is (0: room to spare).
struct Shape {
    int outlines = 20;
    int openPaths = 3;
    double nearMiss = 0.1; // share of joints moved 0.0009 to 0.002 off
    bool boxes = true, texts = true, singles = false, strays = true, beyond = false;
    int32_t spareRows = 0; // rows left free at the table's end; 0: plenty
    int strokesOver = 0;   // strokes drawn over and over among three places, either way
};

// Builds a drawing from whole-number places on a small grid, so that ends meet often, also
// three or four at one place.
class RandomDrawing {
  public:
    RandomDrawing(uint32_t seed, const Shape& shape) : rng_(seed), shape_(shape) {}

    // The whole table, rows 0..capacity, with the plate's outline.
    Rows build(int32_t& capacity) {
        std::vector<Rows> items;
        for (int i = 0; i < shape_.outlines; ++i) addPath(items, true, false);
        for (int i = 0; i < shape_.openPaths; ++i) addPath(items, false, false);
        if (shape_.beyond)
            for (int i = 0; i < 3; ++i) addPath(items, true, true);
        if (shape_.texts)
            for (int i = 0; i < 4; ++i) items.push_back({{-20, 5}, place(), place(), place(), place(), {1, 1}});
        if (shape_.singles)
            for (int i = 0; i < 4; ++i) items.push_back({{-2, 1}, place()});
        // Piles of many ends on one place, the lines in any order.
        const Row piles[] = {{3, 4}, {9, 6}, {5, 11}};
        for (int i = 0; i < shape_.strokesOver; ++i) {
            const int a = pick(0, 2), b = (a + pick(1, 2)) % 3;
            items.push_back({{-2, 2}, piles[a], piles[b]});
        }
        std::shuffle(items.begin(), items.end(), rng_);

        Rows rows(8, Row{});
        for (const Rows& item : items) {
            if (shape_.spareRows == 0 && chance(0.2)) rows.resize(rows.size() + pick(1, 3), Row{});
            if (shape_.strays && chance(0.05)) rows.push_back(place());
            rows.insert(rows.end(), item.begin(), item.end());
        }
        capacity = shape_.spareRows > 0 ? static_cast<int32_t>(rows.size()) + shape_.spareRows
                                        : static_cast<int32_t>(rows.size()) + 400;
        rows.resize(static_cast<size_t>(capacity) + 1, Row{});
        const Row outline[] = {{-2, 5}, {0.1f, 0.1f}, {786, 0.1f}, {786, 563}, {0.1f, 563}, {0.1f, 0.1f}};
        std::copy(std::begin(outline), std::end(outline), rows.begin() + 1);
        return rows;
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    Row place() { return {static_cast<float>(pick(1, 12)), static_cast<float>(pick(1, 12))}; }

    // A path of lines: each line takes one to three of the path's steps (two to four points,
    // five for a Bezier), runs either way, and may be preceded by a figure box record.
    void addPath(std::vector<Rows>& items, bool closed, bool beyondPlate) {
        const int corners = pick(2, 7);
        std::vector<Row> points;
        for (int i = 0; i < corners; ++i) points.push_back(place());
        if (!closed) {
            // Ends that lie on no grid place, so the path stays open.
            points.front().x += 0.37f;
            points.back().y += 0.61f;
        }
        if (closed) points.push_back(points.front());
        if (beyondPlate)
            for (Row& p : points) p.x += store::workAreaLength + 40;
        size_t at = 0;
        while (at + 1 < points.size()) {
            const size_t steps = std::min<size_t>(pick(1, 3), points.size() - 1 - at);
            Rows line(points.begin() + static_cast<long>(at), points.begin() + static_cast<long>(at + steps + 1));
            at += steps;
            if (line.size() == 3 && chance(0.3)) line.insert(line.begin() + 1, Row{line[1].x + 0.5f, line[1].y});
            if (line.size() == 4 && chance(0.3)) line.insert(line.begin() + 2, Row{line[2].x, line[2].y + 0.5f});
            float code = -2;
            if (line.size() >= 3 && chance(0.4)) code = -3;
            else if (chance(0.2)) code = -1;
            if (chance(shape_.nearMiss)) {
                const float offs[] = {0.0009f, -0.0009f, 0.0015f, 0.002f};
                line.front().x += offs[pick(0, 3)];
                line.front().y += offs[pick(0, 3)];
            }
            if (chance(0.5)) std::reverse(line.begin(), line.end());
            Rows item;
            if (shape_.boxes && chance(0.15))
                item = {{-30, 4}, place(), place(), {1, chance(0.5) ? 255.0f : -1.0f}, {1, static_cast<float>(pick(2, 9))}};
            item.push_back({code, static_cast<float>(line.size())});
            item.insert(item.end(), line.begin(), line.end());
            items.push_back(item);
        }
    }

    std::mt19937 rng_;
    Shape shape_;
};

class LineEndIndexing : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        platform::idlePumpLimit = 1000000;
    }
    // Puts the drawing in place as the only state.
    static void load(const Rows& drawing, int32_t capacity) {
        qmtest::resetAllModules();
        platform::idlePumpLimit = 1000000;
        startup::languageTexts.assign(881, std::string());
        for (int n : {99, 600, 601, 602, 605, 859}) startup::languageTexts[static_cast<size_t>(n)] = "T" + std::to_string(n);
        store::MAXPUNT = capacity;
        store::drawingRows = drawing;
        store::MAXPOINTER = capacity - 1;
        store::recountUsedRows();
    }

    // What the walk over every figure leaves: rows, counters, labels, notes, warnings and beeps.
    struct Outcome {
        Rows rows;
        int32_t maxPointer = 0, maxZoek = 0, lastLine = 0;
        int beeps = 0;
        std::vector<std::string> labels, notes, boxes;
        size_t warnings = 0;
    };
    static Outcome chainAll(const Rows& drawing, int32_t capacity, int32_t mode, bool indexed) {
        load(drawing, capacity);
        pointedit::useLineEndIndex = indexed;
        pointedit::chainAllFigures(mode);
        Outcome o;
        o.rows = store::drawingRows;
        o.maxPointer = store::MAXPOINTER;
        o.maxZoek = store::MAXZOEK;
        o.lastLine = pointedit::lastLineRow;
        o.beeps = platform::beepCount;
        o.labels = commands::commandTexts;
        for (const auto& c : startup::userMessageCalls) o.notes.push_back(c.text);
        for (const auto& m : platform::shownMessages) o.boxes.push_back(m.text);
        o.warnings = startup::pointLimitWarnings.size();
        return o;
    }
    static void expectSame(const Outcome& indexed, const Outcome& scanned, const std::string& what) {
        ASSERT_EQ(indexed.rows.size(), scanned.rows.size()) << what;
        for (size_t r = 0; r < scanned.rows.size(); ++r)
            ASSERT_TRUE(qmtest::sameRow(indexed.rows[r], scanned.rows[r]))
                << what << " row " << r << ": (" << indexed.rows[r].x << ", " << indexed.rows[r].y << ") scanned ("
                << scanned.rows[r].x << ", " << scanned.rows[r].y << ")";
        EXPECT_EQ(indexed.maxPointer, scanned.maxPointer) << what;
        EXPECT_EQ(indexed.maxZoek, scanned.maxZoek) << what;
        EXPECT_EQ(indexed.lastLine, scanned.lastLine) << what;
        EXPECT_EQ(indexed.beeps, scanned.beeps) << what;
        EXPECT_EQ(indexed.labels, scanned.labels) << what;
        EXPECT_EQ(indexed.notes, scanned.notes) << what;
        EXPECT_EQ(indexed.boxes, scanned.boxes) << what;
        EXPECT_EQ(indexed.warnings, scanned.warnings) << what;
    }
};

TEST_F(LineEndIndexing, FindsWhatTheRowScanFinds) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Shape shape;
        shape.singles = seed % 2 == 0;
        shape.beyond = seed % 3 == 0;
        int32_t capacity = 0;
        const Rows drawing = RandomDrawing(seed, shape).build(capacity);
        load(drawing, capacity);
        pointedit::LineEndIndex index;
        ASSERT_TRUE(index.build()) << seed;
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> grid(0, 13);
        const float offs[] = {0, 0, 0.0004f, -0.0009f, 0.0012f, 0.003f, 0.37f};
        for (int q = 0; q < 400; ++q) {
            const int16_t mode = static_cast<int16_t>(q % 2);
            const float x = static_cast<float>(grid(rng)) + offs[rng() % 7];
            const float y = static_cast<float>(grid(rng)) + offs[rng() % 7];
            store::curRow = -1;
            platform::beepCount = 0;
            pointedit::findLineEndNear(mode, x, y);
            const int32_t row = store::curRow;
            const int16_t type = store::curType, count = store::curCount, point = store::curPoint;
            const int beeps = platform::beepCount;
            const Row found = type == pointedit::nothingFound ? Row{} : store::drawingRows[row + point + 1];
            // Where the nearest end lies too far for chaining, only that something was found counts.
            const bool chainable = type != pointedit::nothingFound && std::fabs(found.x - x) < 0.0012f &&
                                   std::fabs(found.y - y) < 0.0012f;
            store::curRow = -1;
            platform::beepCount = 0;
            index.find(mode, x, y);
            const std::string what = "seed " + std::to_string(seed) + " query " + std::to_string(q);
            EXPECT_EQ(store::curType == pointedit::nothingFound, type == pointedit::nothingFound) << what;
            EXPECT_EQ(platform::beepCount, beeps) << what;
            if (chainable) {
                EXPECT_EQ(store::curRow, row) << what;
                EXPECT_EQ(store::curType, type) << what;
                EXPECT_EQ(store::curCount, count) << what;
                EXPECT_EQ(store::curPoint, point) << what;
            }
        }
    }
}

// Lines moved, taken away and put back, the index told of each as chaining tells it (a range of
// rows read again, in row order or not): it holds the lines the rows hold and finds what the
// row scan finds.
TEST_F(LineEndIndexing, KeptUpByRefreshesItStillFindsWhatTheRowScanFinds) {
    // The markers of the lines the rows hold, and the line holding each row (0 for none).
    const auto scanLines = [](std::vector<int32_t>& holder) {
        std::vector<int32_t> lines;
        holder.assign(store::drawingRows.size(), 0);
        for (int32_t r = store::firstFigureRow; r <= store::MAXZOEK;) {
            const Row& m = store::drawingRows[static_cast<size_t>(r)];
            if (!(m.x < 0.0f)) {
                ++r;
                continue;
            }
            if (m.x < static_cast<float>(store::lastSegmentCode)) {
                r += (m.x == store::textBlockCode ? 5 : m.x == store::figureBoxCode ? 4 : 0) + 1;
                continue;
            }
            const auto count = static_cast<int32_t>(m.y);
            lines.push_back(r);
            for (int32_t k = r; k <= r + count; ++k) holder[static_cast<size_t>(k)] = r;
            r += count + 1;
        }
        return lines;
    };
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Shape shape;
        shape.singles = seed % 2 == 0;
        int32_t capacity = 0;
        const Rows drawing = RandomDrawing(seed * 31, shape).build(capacity);
        load(drawing, capacity);
        pointedit::LineEndIndex index;
        ASSERT_TRUE(index.build()) << seed;
        std::vector<int32_t> holder;
        const std::vector<int32_t> lines = scanLines(holder);
        std::vector<std::pair<int32_t, Rows>> away; // lines taken away, with their rows
        std::mt19937 rng(seed);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
        for (int step = 0; step < 300; ++step) {
            const std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            const int32_t m = lines[static_cast<size_t>(pick(0, static_cast<int>(lines.size()) - 1))];
            Row& head = store::drawingRows[static_cast<size_t>(m)];
            const int action = pick(0, 3);
            if (!away.empty() && action == 0) {
                // A line put back where it was.
                const size_t k = static_cast<size_t>(pick(0, static_cast<int>(away.size()) - 1));
                std::copy(away[k].second.begin(), away[k].second.end(), store::drawingRows.begin() + away[k].first);
                index.refreshLine(away[k].first);
                away.erase(away.begin() + static_cast<long>(k));
            } else if (head.x < 0.0f && action == 1) {
                // A line taken away: its rows free.
                const auto count = static_cast<int32_t>(head.y);
                away.emplace_back(m, Rows(store::drawingRows.begin() + m, store::drawingRows.begin() + m + count + 1));
                std::fill(store::drawingRows.begin() + m, store::drawingRows.begin() + m + count + 1, Row{});
                index.refreshLines(m - pick(0, 3), m + pick(0, 3));
            } else if (head.x < 0.0f) {
                // An end moved onto another place of the grid, or next to one.
                const auto count = static_cast<int32_t>(head.y);
                Row& end = store::drawingRows[static_cast<size_t>(m + (pick(0, 1) ? 1 : count))];
                end = {static_cast<float>(pick(1, 12)) + (pick(0, 3) == 0 ? 0.0009f : 0.0f), static_cast<float>(pick(1, 12))};
                if (pick(0, 1))
                    index.refreshLines(m - pick(0, 2), m + count + pick(0, 2));
                else
                    index.refreshRows(m + pick(0, count), m + count);
            }
            scanLines(holder);
            for (int q = 0; q < 20; ++q) {
                const int32_t r = pick(store::firstFigureRow, store::MAXZOEK);
                ASSERT_EQ(index.lineHolding(r), holder[static_cast<size_t>(r)]) << what << " row " << r;
            }
            for (int q = 0; q < 10; ++q) {
                const int16_t mode = static_cast<int16_t>(q % 2);
                const float x = static_cast<float>(pick(1, 12)) + (pick(0, 2) == 0 ? 0.0009f : 0.0f);
                const float y = static_cast<float>(pick(1, 12));
                store::curRow = -1;
                pointedit::findLineEndNear(mode, x, y);
                const int32_t row = store::curRow;
                const int16_t type = store::curType, point = store::curPoint;
                const Row found = type == pointedit::nothingFound ? Row{} : store::drawingRows[row + point + 1];
                const bool chainable = type != pointedit::nothingFound && std::fabs(found.x - x) < 0.0012f &&
                                       std::fabs(found.y - y) < 0.0012f;
                store::curRow = -1;
                index.find(mode, x, y);
                EXPECT_EQ(store::curType == pointedit::nothingFound, type == pointedit::nothingFound) << what;
                if (chainable) {
                    EXPECT_EQ(store::curRow, row) << what;
                    EXPECT_EQ(store::curPoint, point) << what;
                }
            }
        }
    }
}

TEST_F(LineEndIndexing, RowsTheTwoScansWouldReadDifferentlyAreLeftToTheScan) {
    struct Case {
        const char* what;
        Rows rows; // from row 7
        bool indexed;
    };
    const Case cases[] = {
        {"lines, a text block and a record", {{-2, 2}, {1, 1}, {2, 2}, {-20, 5}, {-1, 1}, {2, 2}, {3, 3}, {4, 4},
                                              {1, 1}, {-30, 4}, {1, 1}, {2, 2}, {1, -1}, {1, 2}}, true},
        {"a point with a negative x inside a line", {{-2, 3}, {1, 1}, {-5, 2}, {3, 3}}, false},
        {"a marker that is not a whole number", {{-2.5f, 2}, {1, 1}, {2, 2}}, false},
        {"a count that is not a whole number", {{-2, 2.5f}, {1, 1}, {2, 2}}, false},
        {"a count of 0", {{-2, 0}, {1, 1}, {2, 2}}, false},
        {"a count past the table", {{-2, 30000}, {1, 1}, {2, 2}}, false},
    };
    for (const Case& k : cases) {
        Rows drawing(1001, Row{});
        std::copy(k.rows.begin(), k.rows.end(), drawing.begin() + 7);
        load(drawing, 1000);
        pointedit::LineEndIndex index;
        EXPECT_EQ(index.build(), k.indexed) << k.what;
    }
}

// The walk over every figure, with the index and with row scans, on random drawings: the same
// rows, counters, labels, notes, warnings and beeps.
TEST_F(LineEndIndexing, ChainingWithTheIndexDoesWhatTheScansDo) {
    struct Variant {
        const char* what;
        Shape shape;
        int32_t mode;
        bool chainedBefore = false; // as a save leaves it: chained once already, by the scans
    };
    std::vector<Variant> variants;
    for (int32_t mode : {1, 0}) {
        variants.push_back({"plain", Shape{}, mode});
        Shape many;
        many.outlines = 60;
        many.nearMiss = 0.3;
        variants.push_back({"many near misses", many, mode});
        Shape odd;
        odd.singles = true;
        odd.beyond = true;
        variants.push_back({"single points and figures beyond the plate", odd, mode});
        Shape full;
        full.spareRows = 3;
        full.strays = false;
        variants.push_back({"a full table", full, mode});
        // Mostly open paths, many of one line whose ends meet nothing: the walk passes over those.
        Shape apart;
        apart.outlines = 5;
        apart.openPaths = 40;
        variants.push_back({"open lines standing apart", apart, mode});
        apart.spareRows = 3;
        apart.strays = false;
        variants.push_back({"open lines standing apart in a full table", apart, mode});
        // Chained before, open paths of several lines stand in chain order: the walk passes over
        // those whose ends meet nothing else, and chains the others.
        Shape paths;
        paths.outlines = 10;
        paths.openPaths = 30;
        paths.nearMiss = 0.3;
        variants.push_back({"open paths chained before", paths, mode, true});
        paths.spareRows = 3;
        paths.strays = false;
        variants.push_back({"open paths chained before in a full table", paths, mode, true});
        variants.push_back({"single points and figures beyond the plate chained before", odd, mode, true});
        Shape over;
        over.strokesOver = 40;
        variants.push_back({"strokes drawn over and over", over, mode});
        variants.push_back({"strokes drawn over and over chained before", over, mode, true});
    }
    int compared = 0;
    for (const Variant& v : variants) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            int32_t capacity = 0;
            Rows drawing = RandomDrawing(seed * 7919 + static_cast<uint32_t>(v.mode), v.shape).build(capacity);
            if (v.chainedBefore) {
                load(drawing, capacity);
                pointedit::useLineEndIndex = false;
                pointedit::chainAllFigures(1);
                drawing = store::drawingRows;
            }
            load(drawing, capacity);
            pointedit::LineEndIndex check;
            ASSERT_TRUE(check.build()) << v.what << " seed " << seed; // the index is really used
            const Outcome scanned = chainAll(drawing, capacity, v.mode, false);
            const Outcome indexed = chainAll(drawing, capacity, v.mode, true);
            expectSame(indexed, scanned,
                       std::string(v.what) + " mode " + std::to_string(v.mode) + " seed " + std::to_string(seed));
            ++compared;
        }
    }
    EXPECT_EQ(compared, 88);
}

// Figures whose lines stand in chain order, as a save leaves them, beside what would make
// chaining them write: the walk with the index does what the scans do.
TEST_F(LineEndIndexing, FiguresInChainOrderChainAsTheScansDo) {
    const float raised = store::workAreaLength + 10.0f; // where chaining's marks lift a point
    const Rows one = {{-2, 3}, {1, 1}, {2, 1}, {3, 1}};
    const Rows two = {{-2, 3}, {1, 1}, {2, 1}, {3, 1}, {-2, 2}, {3, 1}, {5, 4}};
    const Rows text = {{-20, 5}, {20, 20}, {30, 20}, {30, 25}, {20, 25}, {1, 1}};
    const auto plus = [](Rows a, const Rows& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        Rows items;
    };
    const Case cases[] = {
        {"two lines meeting nothing else", plus(two, plus(text, {{-2, 2}, {9, 9}, {11, 9}}))},
        {"a third line ends at the joint", plus(two, plus(text, {{-2, 2}, {3, 1}, {8, 8}}))},
        {"a third line ends at the figure's start", plus(two, plus(text, {{-2, 2}, {8, 8}, {1, 1}}))},
        {"the joint a little apart", {{-2, 3}, {1, 1}, {2, 1}, {3, 1}, {-2, 2}, {3.0005f, 1}, {5, 4}}},
        {"the second line runs the other way", {{-2, 3}, {1, 1}, {2, 1}, {3, 1}, {-2, 2}, {5, 4}, {3, 1}}},
        {"a line beyond the plate where the end lands raised",
         plus(one, plus(text, {{-2, 2}, {3 + raised, 1 + raised}, {9 + raised, 9 + raised}}))},
        {"a line beyond the plate where the joint lands raised",
         plus(two, plus(text, {{-2, 2}, {3 + raised, 1 + raised}, {9 + raised, 9 + raised}}))},
    };
    for (const Case& c : cases) {
        Rows drawing(7, Row{}); // the figures from row 7 on, right after the plate's outline
        drawing.insert(drawing.end(), c.items.begin(), c.items.end());
        const auto capacity = static_cast<int32_t>(drawing.size()) + 400;
        drawing.resize(static_cast<size_t>(capacity) + 1, Row{});
        const Row outline[] = {{-2, 5}, {0.1f, 0.1f}, {786, 0.1f}, {786, 563}, {0.1f, 563}, {0.1f, 0.1f}};
        std::copy(std::begin(outline), std::end(outline), drawing.begin() + 1);
        for (int32_t mode : {1, 0})
            expectSame(chainAll(drawing, capacity, mode, true), chainAll(drawing, capacity, mode, false),
                       std::string(c.what) + " mode " + std::to_string(mode));
    }
}

// The walk's figure lookups make joints within the join distance one point before the first
// open figure is chained: a point left of the plate's edge that no line end can hold while the
// index stands may so be gone by then, or stay. Either way the walk does what the scans do.
TEST_F(LineEndIndexing, APointLeftOfThePlateBeforeTheFirstOpenFigureChainsAsTheScansDo) {
    // Two open lines that chaining joins at (11, 9), after a closed figure.
    const Rows open = {{-2, 2}, {11, 9}, {12, 12}, {-2, 2}, {20, 20}, {11, 9}};
    struct Case {
        const char* what;
        Rows closed; // the closed figure from row 7 on
        bool indexedAtStart;
    };
    const Case cases[] = {
        {"a joint's end left of the edge, taken over by its pair",
         {{-2, 3}, {1, 5}, {3, 5}, {-0.02f, 7}, {-2, 3}, {0.01f, 7}, {1, 9}, {1, 5}},
         false},
        {"a point left of the edge inside a line",
         {{-2, 3}, {1, 5}, {-0.5f, 6}, {3, 5}, {-2, 3}, {3, 5}, {1, 9}, {1, 5}},
         false},
        {"no point left of the edge",
         {{-2, 3}, {1, 5}, {3, 5}, {0.02f, 7}, {-2, 3}, {0.01f, 7}, {1, 9}, {1, 5}},
         true},
    };
    for (const Case& c : cases) {
        Rows drawing(7, Row{});
        drawing.insert(drawing.end(), c.closed.begin(), c.closed.end());
        drawing.insert(drawing.end(), open.begin(), open.end());
        const auto capacity = static_cast<int32_t>(drawing.size()) + 400;
        drawing.resize(static_cast<size_t>(capacity) + 1, Row{});
        const Row outline[] = {{-2, 5}, {0.1f, 0.1f}, {786, 0.1f}, {786, 563}, {0.1f, 563}, {0.1f, 0.1f}};
        std::copy(std::begin(outline), std::end(outline), drawing.begin() + 1);
        load(drawing, capacity);
        pointedit::LineEndIndex check;
        EXPECT_EQ(check.build(), c.indexedAtStart) << c.what;
        for (int32_t mode : {1, 0}) {
            const Outcome indexed = chainAll(drawing, capacity, mode, true);
            expectSame(indexed, chainAll(drawing, capacity, mode, false),
                       std::string(c.what) + " mode " + std::to_string(mode));
            // The open lines are one figure now, from (20, 20) over (11, 9) to (12, 12).
            const Rows chained = {{-2, 2}, {20, 20}, {11, 9}, {-2, 2}, {11, 9}, {12, 12}};
            EXPECT_NE(std::search(indexed.rows.begin(), indexed.rows.end(), chained.begin(), chained.end(),
                                  [](const Row& a, const Row& b) { return qmtest::sameRow(a, b); }),
                      indexed.rows.end())
                << c.what << " mode " << mode;
        }
    }
}

} // namespace
