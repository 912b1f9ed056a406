// Offset outlines: the line intersection, the offset of closed loops and open lines with mitred
// and bevelled corners, and the outline command on the rows: where the records land, how long
// they are, how figures split into loops, and what a shortage of rows does.
#include "edit/outline.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"

#include <cmath>
#include <vector>

namespace {

using store::Row;

constexpr float pi = 3.14159265f;

class Outline : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        prepare();
    }
    // A fresh drawing for the next case of a table.
    void restart() {
        qmtest::resetAllModules();
        platform::headlessDialogs = true;
        row_ = 7;
        prepare();
    }
    void prepare() {
        platform::tekening.reset(640, 480);
        qmtest::layOutline(600, 400);
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        startup::languageTexts[329] = "No outline";
        edit::outlineMaxAngle = 80;
    }
    // Lays a -2 polyline at the next row and selects it.
    int32_t layLine(const std::vector<Row>& points) {
        const int32_t first = row_;
        store::drawingRows[static_cast<size_t>(row_)] = {-2, static_cast<float>(points.size())};
        for (const Row& p : points) store::drawingRows[static_cast<size_t>(++row_)] = p;
        edit::selectionList[static_cast<size_t>(edit::aantalfiguren)] = {static_cast<float>(first),
                                                                        static_cast<float>(row_)};
        ++edit::aantalfiguren;
        edit::selektet = 1;
        row_ += 3;
        store::recountUsedRows();
        return first;
    }
    // The records from row on: the points of each record, up to the first free row.
    static std::vector<std::vector<Row>> recordsFrom(int32_t row) {
        std::vector<std::vector<Row>> records;
        while (store::drawingRows[static_cast<size_t>(row)].x == -2) {
            const int32_t n = static_cast<int32_t>(store::drawingRows[static_cast<size_t>(row)].y);
            records.emplace_back(store::drawingRows.begin() + row + 1, store::drawingRows.begin() + row + 1 + n);
            row += n + 1;
        }
        return records;
    }
    static int32_t lastUsedRow() {
        int32_t last = 0;
        for (int32_t r = 0; r < static_cast<int32_t>(store::drawingRows.size()); ++r)
            if (store::drawingRows[static_cast<size_t>(r)].x != 0) last = r;
        return last;
    }
    int32_t row_ = 7;
};

const std::vector<Row> ccwSquare{{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};

void expectPoints(const std::vector<Row>& got, const std::vector<Row>& want, float tol = 1e-3f) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << "point " << i;
    }
}

TEST(OutlineIntersection, CasesOfTheTwoLines) {
    struct Case {
        const char* what;
        Row a1, a2, b1, b2;
        float x, y;
    } cases[] = {
        {"A vertical, B horizontal", {3, 0}, {3, 9}, {0, 5}, {9, 5}, 3, 5},
        {"A vertical, B vertical: average y", {3, 0}, {3, 4}, {5, 2}, {5, 6}, 3, 3},
        {"A vertical, B sloped", {3, 0}, {3, 9}, {0, 0}, {1, 2}, 3, 6},
        {"B vertical, A horizontal", {0, 5}, {9, 5}, {3, 0}, {3, 9}, 3, 5},
        {"B vertical, A sloped", {0, 1}, {1, 2}, {4, 0}, {4, 9}, 4, 5},
        {"A horizontal, B sloped", {0, 4}, {9, 4}, {0, 0}, {1, 2}, 2, 4},
        {"A horizontal, B horizontal", {0, 4}, {9, 4}, {7, 1}, {8, 1}, 7, 4},
        {"B horizontal, A sloped", {0, 0}, {1, 2}, {0, 4}, {9, 4}, 2, 4},
        {"general", {0, 0}, {1, 1}, {0, 4}, {1, 3}, 2, 2},
        {"nearly parallel: average", {0, 0}, {4, 4}, {0, 1}, {4, 5.0001f}, 2, 2.5f},
        {"clamped", {0, 0}, {1, 1}, {0, 100}, {1, 101.002f}, -32000, -32000},
    };
    for (const Case& c : cases) {
        float x = 0, y = 0;
        edit::intersectSegments(c.a1, c.a2, c.b1, c.b2, x, y);
        EXPECT_NEAR(x, c.x, 1e-3) << c.what;
        EXPECT_NEAR(y, c.y, 1e-3) << c.what;
    }
}

TEST(OutlineOffset, SquareOutsideAndInsideWithMitredCorners) {
    const float maxTurn = 100 * 0.01745f;
    auto outside = edit::offsetPoints(ccwSquare, 1, 1, false, maxTurn);
    ASSERT_TRUE(outside);
    expectPoints(*outside, {{9, 9}, {21, 9}, {21, 21}, {9, 21}, {9, 9}});
    auto inside = edit::offsetPoints(ccwSquare, 1, -1, false, maxTurn);
    ASSERT_TRUE(inside);
    expectPoints(*inside, {{11, 11}, {19, 11}, {19, 19}, {11, 19}, {11, 11}});
}

TEST(OutlineOffset, OuterCornersBeyondTheLimitAreBevelledInnerOnesAlwaysMeet) {
    // An open line turning right (clockwise) by 150 degrees at (10, 0); side +1 lies right of
    // travel, so the outline is on the inside of the turn, side -1 on its outside.
    const float turnDeg = 150;
    const float t = turnDeg * pi / 180;
    const std::vector<Row> line{{0, 0}, {10, 0}, {10 + 10 * std::cos(-t), 10 * std::sin(-t)}};
    const float maxTurn = 100 * 0.01745f;
    auto outer = edit::offsetPoints(line, 1, -1, true, maxTurn);
    ASSERT_TRUE(outer);
    ASSERT_EQ(outer->size(), 4u);
    const float cut = std::fabs(std::tan(t / 4));
    // The end of the first offset line goes on by cut; the second starts cut before its own.
    EXPECT_NEAR((*outer)[1].x, 10 + cut, 1e-3);
    EXPECT_NEAR((*outer)[1].y, 1, 1e-3);
    const Row secondStart{10 + std::sin(t), std::cos(t)}; // (10, 0) moved left of the new bearing
    EXPECT_NEAR((*outer)[2].x, secondStart.x - cut * std::cos(-t), 1e-3);
    EXPECT_NEAR((*outer)[2].y, secondStart.y - cut * std::sin(-t), 1e-3);
    for (int i = 1; i <= 2; ++i) {
        const float r = std::hypot((*outer)[i].x - 10, (*outer)[i].y);
        EXPECT_NEAR(r, std::sqrt(1 + cut * cut), 1e-3) << "bevel point " << i;
    }
    // The same turn on the inner side meets in one point; a 90-degree outer turn is mitred.
    auto inner = edit::offsetPoints(line, 1, 1, true, maxTurn);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->size(), 3u);
    const std::vector<Row> rightTurn{{0, 0}, {10, 0}, {10, -10}};
    auto mitred = edit::offsetPoints(rightTurn, 1, -1, true, maxTurn);
    ASSERT_TRUE(mitred);
    expectPoints(*mitred, {{0, 1}, {11, 1}, {11, -10}});
}

TEST(OutlineOffset, OpenLineGetsSquareEndsAndANarrowNotchIsPassed) {
    const std::vector<Row> line{{0, 0}, {10, 0}, {20, 0}};
    auto beside = edit::offsetPoints(line, 2, 1, true, 1.745f);
    ASSERT_TRUE(beside);
    expectPoints(*beside, {{0, -2}, {10, -2}, {20, -2}});
    // A V notch 1 wide and 3 deep in the bottom edge, outlined 2 outside: no loop, that is no two
    // outline segments that cross.
    const std::vector<Row> notched{{0, 0}, {10, 0}, {10.5f, 3}, {11, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}};
    auto outside = edit::offsetPoints(notched, 2, 1, false, 1.745f);
    ASSERT_TRUE(outside);
    const auto& q = *outside;
    auto cross = [](Row o, Row a, Row b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    for (size_t i = 0; i + 1 < q.size(); ++i)
        for (size_t j = i + 2; j + 1 < q.size(); ++j) {
            if (i == 0 && j + 2 == q.size()) continue; // the closing pair shares the start point
            const bool crosses = cross(q[i], q[i + 1], q[j]) * cross(q[i], q[i + 1], q[j + 1]) < 0 &&
                                 cross(q[j], q[j + 1], q[i]) * cross(q[j], q[j + 1], q[i + 1]) < 0;
            EXPECT_FALSE(crosses) << "segments " << i << " and " << j;
        }
}

TEST(OutlineDuplicates, CloseNeighboursAreStoredOnceTheLaterSurviving) {
    std::vector<Row> points{{0, 0}, {0.0005f, 0.0005f}, {1, 1}, {1.0009f, 1}, {1.0008f, 1.0002f}, {2, 2}};
    edit::dropNearDuplicates(points);
    expectPoints(points, {{0.0005f, 0.0005f}, {1.0008f, 1.0002f}, {2, 2}}, 1e-6f);
}

TEST_F(Outline, SquareGetsOneClosedRecordAfterFourEmptyRowsAndNoWorkCopyStays) {
    const int32_t square = layLine(ccwSquare);
    const std::vector<Row> before(store::drawingRows.begin(), store::drawingRows.begin() + store::MAXPOINTER);
    const int32_t start = store::MAXPOINTER;
    edit::selectionBox = {10, 10, 20, 20};
    float d = -1;
    edit::makeOutlineOfSelection(d);
    const auto records = recordsFrom(start);
    ASSERT_EQ(records.size(), 1u);
    expectPoints(records[0], {{9, 9}, {21, 9}, {21, 21}, {9, 21}, {9, 9}});
    EXPECT_EQ(edit::selectionBox.xmin, 10);
    EXPECT_EQ(edit::selectionBox.xmax, 20);
    for (int32_t r = start - 4; r < start; ++r) EXPECT_EQ(store::drawingRows[static_cast<size_t>(r)].x, 0);
    EXPECT_EQ(lastUsedRow(), start + 5) << "a row of the work copy survived";
    EXPECT_EQ(store::MAXPOINTER, start + 10);
    for (size_t r = 0; r < before.size(); ++r) EXPECT_TRUE(qmtest::sameRow(store::drawingRows[r], before[r]));
    EXPECT_EQ(edit::aantalfiguren, 1);
    EXPECT_EQ(edit::selectionList[0].startRow, static_cast<float>(square));
    EXPECT_TRUE(platform::shownMessages.empty());
    // Drawn on the canvas: the outline's bottom edge at y = 9.
    EXPECT_NE(platform::tekening.getPixel(15, 480 - 9), platform::rgb(255, 255, 255));
}

TEST_F(Outline, LongOutlinesAreCutIntoRecordsOfAtMost200Points) {
    for (int n : {200, 201}) {
        restart();
        std::vector<Row> ring;
        for (int i = 0; i < n - 1; ++i) {
            const float a = 2 * pi * static_cast<float>(i) / static_cast<float>(n - 1);
            ring.push_back({100 + 50 * std::cos(a), 100 + 50 * std::sin(a)});
        }
        ring.push_back(ring.front());
        layLine(ring);
        const int32_t start = store::MAXPOINTER;
        float d = -1;
        edit::makeOutlineOfSelection(d);
        const auto records = recordsFrom(start);
        if (n == 200) {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].size(), 200u);
        } else {
            ASSERT_EQ(records.size(), 2u);
            EXPECT_EQ(records[0].size(), 198u);
            ASSERT_EQ(records[1].size(), 4u);
            EXPECT_TRUE(qmtest::sameRow(records[1][0], records[0][197]));
        }
    }
}

TEST_F(Outline, LoopsSplitAtReturnsToTheStart) {
    struct Case {
        const char* what;
        std::vector<Row> line;
        std::vector<bool> closed; // per outline, in order
    } cases[] = {
        {"open line", {{10, 10}, {30, 10}}, {false}},
        {"two loops joined by one segment",
         {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {50, 10}, {60, 10}, {60, 20}, {50, 20}, {50, 10}},
         {true, true}},
        {"a loop and an open tail", {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {50, 10}, {60, 30}}, {true, false}},
    };
    for (const Case& c : cases) {
        restart();
        layLine(c.line);
        int32_t row = store::MAXPOINTER;
        float d = -1;
        edit::makeOutlineOfSelection(d);
        std::vector<bool> closed;
        while (row < store::MAXPOINTER) {
            const auto records = recordsFrom(row);
            if (records.empty()) {
                ++row;
                continue;
            }
            closed.push_back(qmtest::sameRow(records.front().front(), records.back().back()));
            for (const auto& r : records) row += static_cast<int32_t>(r.size()) + 1;
        }
        EXPECT_EQ(closed, c.closed) << c.what;
        EXPECT_TRUE(platform::shownMessages.empty()) << c.what;
    }
}

TEST_F(Outline, TwoFiguresGiveTwoOutlinesInSelectionOrder) {
    layLine({{100, 100}, {120, 100}, {120, 120}, {100, 120}, {100, 100}});
    layLine(ccwSquare);
    const int32_t start = store::MAXPOINTER;
    float d = -1;
    edit::makeOutlineOfSelection(d);
    const auto first = recordsFrom(start);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0][0].x, 99, 1e-3);
    const auto second = recordsFrom(start + 6 + 4);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0][0].x, 9, 1e-3);
}

TEST_F(Outline, ShortOfRowsNothingGarbledIsAddedAndOneWarningFollows) {
    std::vector<Row> ring;
    for (int i = 0; i < 300; ++i) {
        const float a = 2 * pi * static_cast<float>(i) / 300;
        ring.push_back({100 + 50 * std::cos(a), 100 + 50 * std::sin(a)});
    }
    ring.push_back(ring.front());
    // A square loop and a zigzag tail whose work copy ends two rows before the cap: the copy
    // fits, but the tail, moved past the square's outline, would not.
    std::vector<Row> loopAndTail = ccwSquare;
    for (int i = 0; i < 263; ++i) loopAndTail.push_back({12 + 0.1f * static_cast<float>(i), i % 2 == 0 ? 5.0f : 3.0f});
    struct Case {
        const char* what;
        std::vector<std::vector<Row>> figures;
        int32_t room;        // MAXPUNT - MAXPOINTER before the command
        size_t outlines;     // closed records kept from the old used end on
        size_t failures;     // messages "No outline"
    } cases[] = {
        {"used end above the margin", {ccwSquare}, 399, 0, 0},
        {"the second figure's flattening overflows", {ccwSquare, ring}, 400, 1, 0},
        {"the rest after a loop would pass the margin", {loopAndTail}, 400, 1, 1},
    };
    for (const Case& c : cases) {
        restart();
        for (const auto& f : c.figures) layLine(f);
        store::MAXPUNT = store::MAXPOINTER + c.room;
        const int32_t start = store::MAXPOINTER;
        float d = -1;
        edit::makeOutlineOfSelection(d);
        const auto records = recordsFrom(start);
        ASSERT_EQ(records.size(), c.outlines) << c.what;
        int32_t end = c.outlines == 0 ? start - 5 : start + static_cast<int32_t>(records[0].size());
        if (c.outlines != 0) expectPoints(records[0], {{9, 9}, {21, 9}, {21, 21}, {9, 21}, {9, 9}});
        EXPECT_EQ(lastUsedRow(), end) << c.what << ": rows of a work copy or a failed outline stayed";
        ASSERT_EQ(startup::pointLimitWarnings.size(), 1u) << c.what;
        EXPECT_EQ(startup::pointLimitWarnings[0].kind, 1);
        EXPECT_EQ(startup::pointLimitWarnings[0].count, store::MAXPUNT - 400);
        EXPECT_EQ(platform::shownMessages.size(), c.failures) << c.what;
    }
}

TEST_F(Outline, AFailedLoopShowsItsMessageAndTheNextFigureIsStillOutlined) {
    // A small triangle outlined 2 inside closes on a single point; the square after it is
    // outlined.
    layLine({{10, 10}, {11, 10}, {10.5f, 10.5f}, {10, 10}});
    layLine({{100, 100}, {110, 100}, {110, 110}, {100, 110}, {100, 100}});
    const int32_t start = store::MAXPOINTER;
    float d = 2;
    edit::makeOutlineOfSelection(d);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "No outline");
    const auto records = recordsFrom(start);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NEAR(records[0][0].x, 102, 1e-3);
    EXPECT_EQ(lastUsedRow(), start + 5) << "rows of the failed loop stayed";
}

} // namespace
