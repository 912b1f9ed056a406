// The point editor's operations on the whole line, run as a user gives them: a click beside a
// point, the letter, what the dialogs are answered, then Enter or Esc; the rows checked row for
// row and the canvas against a fresh redraw.
#include "pointedit/pointeditorfixture.h"

#include "platform/dialogs.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "render/undoring.h"

#include <cmath>

#include <string>
#include <vector>

namespace {

using qmtest::dragTo;
using qmtest::nothingHappens;
using qmtest::Step;
using qmtest::typed;
using store::Row;
using Rows = std::vector<Row>;

constexpr int16_t keyEnter = 13, keyEsc = 27, keyDelete = 202;

// A line in the row table is a marker row {code, number of points} followed by its points, and a
// default Row is a free one. The figures laid by a test start at row 7. Points are given in
// drawing units with y upward, while dragTo takes canvas pixels with y downward, hence the 400 - y
// in the tests.
class LineOperations : public qmtest::PointEditorFixture {
  protected:
    // Gives the captions and questions known words, so that the tests can compare an undo caption
    // or a dialog's text literally.
    static void texts() {
        startup::languageTexts[15] = "Delete this line?";
        startup::languageTexts[129] = "delete";
        startup::languageTexts[570] = "break";
        startup::languageTexts[571] = "join";
        startup::languageTexts[574] = "make an arc";
        startup::languageTexts[650] = "Close or remove?";
        startup::languageTexts[688] = "How many arcs?";
        startup::languageTexts[689] = "Radius:";
    }
    void SetUp() override {
        PointEditorFixture::SetUp();
        texts();
    }
    // The texts are set after fresh(), so they stand whatever it does to the language table. The
    // beep count is cleared last, so that the checks count only beeps of the run itself.
    static void freshCase(const Rows& drawing) {
        fresh();
        texts();
        lay(drawing);
        platform::beepCount = 0;
    }
    // The steps with a few quiet pumps after each: an operation that seeks the lines at its
    // ends waits for the mouse buttons, which takes pumps.
    static std::vector<Step> paced(const std::vector<Step>& steps) {
        // Two steps a and b become a, three quiet pumps, b: five steps in all.
        std::vector<Step> out;
        for (const Step& s : steps) out = join({out, {s}, quiet(3)});
        // The pumps after the last step are cut off, because that step usually ends the editor and
        // whatever nobody reads would stay behind in the input script. An empty list has to skip
        // this, as size() - 3 would wrap round to a huge size.
        if (!out.empty()) out.resize(out.size() - 3);
        return out;
    }
    // A click beside the drawing point, the editor's first quiet pumps, then the steps.
    static std::vector<Step> at(Row point, const std::vector<Step>& steps) {
        return join({press(point.x + 1, point.y + 1), quiet(), paced(steps)});
    }
    // The steps queued for a run that a dialog answer goes on with.
    static void queue(const std::vector<Step>& steps) {
        platform::inputScript.insert(platform::inputScript.end(), steps.begin(), steps.end());
    }
    // The dialog's answer; the steps after it reach the editor once the dialog has closed.
    static void answer(startup::ScriptedUserAnswer a, const std::vector<Step>& after = {}) {
        // The steps are paced here and kept by value in the closure, which runs long after the
        // caller's list is gone. Answers are used in the order they were added, so a test with two
        // dialogs adds the first dialog's answer first.
        a.meanwhile = [steps = paced(after)] {
            for (const Step& s : steps) platform::inputScript.push_back(s);
        };
        startup::scriptedUserAnswers.push_back(a);
    }
    // Two points with code -2 give three rows: {-2, 2} and then the points.
    static Rows line(int16_t code, const Rows& points) {
        Rows out{{float(code), float(points.size())}};
        out.insert(out.end(), points.begin(), points.end());
        return out;
    }
    static Rows concat(std::initializer_list<Rows> parts) {
        Rows out;
        for (const Rows& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }
    // A zigzag: x grows by 30 and y alternates between 100 and 140, so no three neighbouring
    // points lie on one straight line. Point 3 is (190, 140) and point 9 is (370, 140).
    static Rows polylineOf(int n) {
        Rows p;
        for (int i = 0; i < n; ++i) p.push_back({100.0f + 30 * i, i % 2 == 0 ? 100.0f : 140.0f});
        return p;
    }
    // Appended to the expected rows, these prove that an operation left nothing behind in the rows
    // it gave up.
    static Rows freeRows(int n) { return Rows(size_t(n), Row{}); }
};

TEST_F(LineOperations, KindLettersChangeOnlyTheCode) {
    // The middle row lies on the cubic curve that has the outer rows as ends and the second and
    // fourth as control points, halfway along it: y = (100 + 3 * 150 + 3 * 150 + 100) / 8 = 137.5.
    const Rows bezier{{100, 100}, {130, 150}, {160, 137.5f}, {190, 150}, {220, 100}};
    const Rows points{{100, 100}, {150, 150}, {200, 100}};
    struct Case {
        int16_t from, key, to;
        // A reference, so the point lists have to outlive the table of cases.
        const Rows& points;
        int beeps;
    };
    // The letters l, c and m lead to the codes -2, -1 and -4. Asking for the code the line already
    // has changes nothing and beeps once.
    const Case cases[] = {
        {-3, 'l', -2, bezier, 0}, {-2, 'c', -1, points, 0}, {-2, 'm', -4, points, 0},
        {-1, 'l', -2, points, 0}, {-2, 'l', -2, points, 1}, {-4, 'm', -4, points, 1},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.from) + " " + char(c.key);
        freshCase(line(c.from, c.points));
        runSteps(at(c.points[0], {typed(c.key), nothingHappens(), typed(keyEnter)}));
        expectRows(line(c.to, c.points), what);
        EXPECT_EQ(platform::beepCount, c.beeps) << what;
        expectCanvasAsRedrawn(what);
    }
}

TEST_F(LineOperations, MakeArcSplitsTheLineAroundTheCurrentPoint) {
    const Rows seven = polylineOf(7), four = polylineOf(4);
    // Picks points by index, so that an expected part can be written as the indices it takes from
    // the original line. Neighbouring parts name their shared point twice, since both lines store
    // it.
    const auto p = [](const Rows& r, std::initializer_list<int> at) {
        Rows out;
        for (int i : at) out.push_back(r[size_t(i)]);
        return out;
    };
    // An arc needs three points, so a line of two gets this one between them: (115, 120).
    const Row mid{(four[0].x + four[1].x) / 2, (four[0].y + four[1].y) / 2};
    struct Case {
        const char* what;
        Rows drawing;
        Row pick;
        Rows expected;
        int32_t freeAfter; // rows after the expected ones that must be free
        int beeps = 0;
    };
    // The arc takes the current point and its two neighbours, or the three points nearest the end
    // when an end is current. A side left with a single point gets no line: with point 1 of 4
    // current, nothing comes before the arc. Splitting 7 points in the middle turns 8 rows into
    // 12, as there are two more markers and two points stored twice.
    const Case cases[] = {
        {"inner point 3 of 7: three lines", line(-2, seven), seven[3],
         concat({line(-2, p(seven, {0, 1, 2})), line(-3, p(seven, {2, 3, 4})), line(-2, p(seven, {4, 5, 6}))}), 3},
        {"point 1 of a 4-point curve: the arc first, then a 2-point polyline", line(-1, four), four[1],
         concat({line(-3, p(four, {0, 1, 2})), line(-2, p(four, {2, 3}))}), 3},
        {"the last point: the arc ends there", line(-2, four), four[3],
         concat({line(-2, p(four, {0, 1})), line(-3, p(four, {1, 2, 3}))}), 3},
        {"point 0: the arc starts there", line(-2, seven), seven[0],
         concat({line(-3, p(seven, {0, 1, 2})), line(-2, p(seven, {2, 3, 4, 5, 6}))}), 3},
        {"a 2-point line: a straight arc through its midpoint", line(-2, p(four, {0, 1})), four[1],
         line(-3, {four[0], mid, four[1]}), 3},
        {"a 3-point line keeps its points", line(-2, p(four, {0, 1, 2})), four[1], line(-3, p(four, {0, 1, 2})), 3},
        {"an arc beeps", line(-3, p(four, {0, 1, 2})), four[1], line(-3, p(four, {0, 1, 2})), 3, 1},
    };
    for (const Case& c : cases) {
        freshCase(c.drawing);
        runSteps(at(c.pick, {typed('a'), nothingHappens(), typed(keyEnter)}));
        expectRows(concat({c.expected, freeRows(c.freeAfter)}), c.what);
        EXPECT_EQ(platform::beepCount, c.beeps) << c.what;
        expectCanvasAsRedrawn(c.what);
    }
    // The arc's commit records the line as it was moved before; one undo gives it back unsplit.
    freshCase(line(-2, seven));
    // The pointer moves with no button down and the picked point goes to the pointer's place, from
    // (190, 140) to (200, 140), before the letter splits the line.
    runSteps(at(seven[3], {dragTo(seven[3].x + 10, 400 - seven[3].y, 0), typed('a'), typed(keyEnter)}));
    EXPECT_EQ(store::undoCaption, "make an arc");
    store::undo();
    Rows moved = seven;
    moved[3].x += 10;
    // The split took 12 rows and the line needs 8, so the undo has to free the 4 rows it had
    // opened.
    expectRows(concat({line(-2, moved), freeRows(4)}), "undo");
}

TEST_F(LineOperations, JoinMakesOneLineAtAnEndAndBeepsOtherwise) {
    // This line ends at (220, 100), where both b and twoB begin. That shared place is what makes a
    // join possible.
    const Rows a{{100, 100}, {130, 150}, {160, 130}, {190, 150}, {220, 100}};
    const Rows b{{220, 100}, {250, 50}, {280, 70}, {310, 50}, {340, 100}};
    // Two quarter arcs of a half circle about (200, 100).
    const float h = 100 * float(std::sqrt(0.5));
    const Rows arcA{{100, 100}, {200 - h, 100 + h}, {200, 200}}, arcB{{200, 200}, {200 + h, 100 + h}, {300, 100}};
    const Rows twoB{{220, 100}, {300, 60}};
    const Rows other{{400, 300}, {450, 300}};
    struct Case {
        const char* what;
        Rows drawing;
        Row pick;
        bool moved; // the current point afterwards moved 10 pixels right
        Rows expected;
        int beeps;
    };
    const Row movedJoint{230, 100};
    // A join needs the end of one line at the start of the line directly after it in the table,
    // with the same code. Where it is refused, both lines stay, yet their ends still lie on one
    // place: moving the current point then takes the other line's end along, even with a line
    // between them. The free rows are what the join saves, as with the polylines: 6 + 3 rows
    // become 7, leaving 2.
    const Case cases[] = {
        {"a polyline and the line after it: the shared point once, the joint current",
         concat({line(-2, a), line(-2, twoB)}), a[4], true,
         concat({line(-2, {a[0], a[1], a[2], a[3], movedJoint, twoB[1]}), freeRows(2)}), 0},
        {"two Beziers: first start, its middle, the joint, the second's middle and end",
         concat({line(-3, a), line(-3, b)}), a[4], false, concat({line(-3, {a[0], a[2], a[4], b[2], b[4]}), freeRows(6)}),
         0},
        {"two arcs: one arc through the joint", concat({line(-3, arcA), line(-3, arcB)}), arcA[2], false,
         concat({line(-3, {arcA[0], arcA[2], arcB[2]}), freeRows(4)}), 0},
        {"an inner point beeps", concat({line(-2, a), line(-2, twoB)}), a[2], true,
         concat({line(-2, {a[0], a[1], {170, 130}, a[3], a[4]}), line(-2, twoB)}), 1},
        {"a free end beeps", line(-2, a), a[0], true, line(-2, {{110, 100}, a[1], a[2], a[3], a[4]}), 1},
        {"different codes beep", concat({line(-2, a), line(-1, twoB)}), a[4], true,
         concat({line(-2, {a[0], a[1], a[2], a[3], movedJoint}), line(-1, {movedJoint, twoB[1]})}), 1},
        {"a line between beeps", concat({line(-2, a), line(-2, other), line(-2, twoB)}), a[4], true,
         concat({line(-2, {a[0], a[1], a[2], a[3], movedJoint}), line(-2, other), line(-2, {movedJoint, twoB[1]})}),
         1},
    };
    for (const Case& c : cases) {
        freshCase(c.drawing);
        std::vector<Step> steps{typed('j'), nothingHappens()};
        // Moving after the letter shows which point is current: after a join it must be the joint,
        // after a refusal still the point picked.
        if (c.moved) steps.insert(steps.end(), {dragTo(c.pick.x + 10, 400 - c.pick.y, 0), nothingHappens()});
        steps.push_back(typed(keyEnter));
        runSteps(at(c.pick, steps));
        expectRows(c.expected, c.what);
        EXPECT_EQ(platform::beepCount, c.beeps) << c.what;
        expectCanvasAsRedrawn(c.what);
    }
}

TEST_F(LineOperations, JoinBeyondTheLineBufferIsRefused) {
    Rows first, second;
    for (int i = 0; i < 200; ++i) first.push_back({100.0f + i, i % 2 == 0 ? 100.0f : 101.0f});
    // The second line starts on the first one's end, directly after it and with the same code, so
    // only the size can be the reason for the refusal. The lines have 200 and 150 points; joined
    // they would have 349, the shared point counting once.
    second.push_back(first.back());
    for (int i = 1; i < 150; ++i) second.push_back({first.back().x + i, i % 2 == 0 ? 150.0f : 151.0f});
    const Rows drawing = concat({line(-2, first), line(-2, second)});
    freshCase(drawing);
    runSteps(at(first.back(), {typed('j'), nothingHappens(), typed(keyEsc)}));
    EXPECT_EQ(platform::beepCount, 1);
    expectRows(drawing, "refused");
}

TEST_F(LineOperations, BreakSplitsOpensOrSeparates) {
    const Rows ten = polylineOf(10);
    const Rows square{{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}};
    const Rows next{{370, 140}, {400, 200}};
    // Where a break pulls two points apart, the moved one goes 4 units right and 4 down, so (220,
    // 100) becomes (224, 96) and the ends no longer coincide.
    const auto off = [](Row r) { return Row{r.x + 4, r.y - 4}; };
    // Point 4 is in both parts: it ends the first in its old place and starts the second moved
    // off.
    Rows firstFive(ten.begin(), ten.begin() + 5), lastSix(ten.begin() + 4, ten.end());
    lastSix[0] = off(lastSix[0]);
    struct Case {
        const char* what;
        Rows drawing;
        Row pick;
        Rows expected;
        int beeps;
    };
    Rows separated = polylineOf(10);
    separated[9] = off(separated[9]);
    // The first and last points of the square share one place, so the click alone can't tell them
    // apart. It is the first that moves, to (104, 96), and the last that stays.
    Rows opened = square;
    opened[0] = off(opened[0]);
    const Case cases[] = {
        {"inner point 4 of 10: lines of 5 and 6 points, the second starting moved off", line(-2, ten), ten[4],
         concat({line(-2, firstFive), line(-2, lastSix)}), 0},
        {"the last point with a next line: they separate, the next keeping the point",
         concat({line(-2, ten), line(-2, next)}), ten[9], concat({line(-2, separated), line(-2, next)}), 0},
        {"the end of a closed line opens it", line(-2, square), square[0], line(-2, opened), 0},
        {"an open end beeps", line(-2, ten), ten[0], line(-2, ten), 1},
        {"an arc's end beeps", line(-3, {ten[0], ten[1], ten[2]}), ten[0], line(-3, {ten[0], ten[1], ten[2]}), 1},
    };
    for (const Case& c : cases) {
        freshCase(c.drawing);
        runSteps(at(c.pick, {typed('b'), nothingHappens(), typed(keyEnter)}));
        expectRows(c.expected, c.what);
        EXPECT_EQ(platform::beepCount, c.beeps) << c.what;
        expectCanvasAsRedrawn(c.what);
    }
}

TEST_F(LineOperations, BreakOnAnArcsMiddleSplitsItAndEndsTheEditor) {
    const Rows arc{{100, 100}, {200, 200}, {300, 100}};
    freshCase(line(-3, arc));
    // The script ends with the letter and holds no Enter or Esc: a successful split has to end the
    // editor by itself.
    queue(at(arc[1], {typed('b')}));
    answer(startup::userTypes("2\r"));
    pointedit::pointEditor();
    EXPECT_TRUE(platform::inputScript.empty());
    EXPECT_EQ(startup::userMessageCalls.back().text, "How many arcs?");
    // Two quarter arcs about (200, 100).
    const float h = 100 * float(std::sqrt(0.5));
    expectRows(line(-3, {arc[0], {200 - h, 100 + h}, arc[1]}), "first");
    // The first arc fills rows 7 to 10, so the second one's marker is row 11 and its ends are rows
    // 12 and 14. Without a marker here the checks below would read unrelated rows, hence the
    // ASSERT.
    ASSERT_EQ(store::drawingRows[11].x, -3);
    EXPECT_NEAR(store::drawingRows[12].x, 200, 1e-3);
    EXPECT_NEAR(store::drawingRows[14].x, 300, 1e-3);
    EXPECT_EQ(store::undoCaption, "break");
    expectCanvasAsRedrawn("split");

    // A cancelled split keeps the arc and the editor.
    freshCase(line(-3, arc));
    queue(at(arc[1], {typed('b')}));
    // The Enter after the cancelled dialog is read only if the editor is still running, which the
    // empty script then proves.
    answer(startup::userPressesEsc(), {nothingHappens(), typed(keyEnter)});
    pointedit::pointEditor();
    EXPECT_TRUE(platform::inputScript.empty());
    expectRows(concat({line(-3, arc), freeRows(4)}), "cancelled");
    EXPECT_EQ(platform::beepCount, 1);
    expectCanvasAsRedrawn("cancelled");
}

TEST_F(LineOperations, OnAFullDrawingArcBreakAndSplitWriteNothing) {
    // A table of 260 rows with free rows only beyond the last row room may be opened below.
    store::MAXPUNT = 260;
    // The tables are made after MAXPUNT is set, so that they are built for the small limit.
    store::createRowTables();
    qmtest::layOutline();
    const Rows seven = polylineOf(7);
    const Rows arc{{100, 300}, {150, 350}, {200, 300}};
    // These are 8 + 4 rows, 7 to 18. The loop below then adds 80 lines of 3 rows from row 19 on,
    // the last of them in rows 256 to 258.
    Rows drawing = concat({line(-2, seven), line(-3, arc)});
    // Used up to row 258: no run of free rows is left to open.
    for (int32_t r = 7 + int32_t(drawing.size()); r + 2 <= 259; r += 3)
        drawing.insert(drawing.end(), {{-2, 2}, {float(r), 20}, {float(r + 1), 30}});
    struct Case {
        const char* what;
        Row pick;
        int16_t key;
    };
    // All three need more rows than they have: the arc turns 8 into 12, the break 8 into 10 and
    // the split 4 into 8.
    const Case cases[] = {{"arc", seven[3], 'a'}, {"break", seven[3], 'b'}, {"split", arc[1], 'b'}};
    for (const Case& c : cases) {
        // This starts the case anew, so the small table and its outline are made again before the
        // drawing is laid.
        freshCase({});
        store::MAXPUNT = 260;
        store::createRowTables();
        qmtest::layOutline();
        lay(drawing);
        platform::beepCount = 0;
        // The whole table is copied, not just the figures, so that a stray write anywhere in it is
        // noticed.
        const std::vector<Row> before(store::drawingRows.begin(), store::drawingRows.end());
        queue(at(c.pick, {typed(c.key)}));
        // Compared as a std::string, since == on the two C strings would compare addresses. Only
        // the split asks a question, so only there do the last steps have to wait for an answer.
        if (std::string(c.what) == "split")
            answer(startup::userTypes("2\r"), {nothingHappens(), typed(keyEsc)});
        else
            platform::inputScript.insert(platform::inputScript.end(), {nothingHappens(), typed(keyEsc)});
        pointedit::pointEditor();
        EXPECT_TRUE(platform::inputScript.empty()) << c.what;
        EXPECT_GE(platform::beepCount, 1) << c.what;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), store::drawingRows.begin(), qmtest::sameRow)) << c.what;
        expectCanvasAsRedrawn(c.what);
    }
}

TEST_F(LineOperations, DeleteLineAsksAndClosesOrRemoves) {
    // The three lines run end to end. The ends of the middle one are (200, 100) and (300, 100), so
    // closing brings the neighbours together at (250, 100).
    const Rows prev{{100, 100}, {200, 100}}, mid{{200, 100}, {250, 150}, {300, 100}}, next{{300, 100}, {400, 100}};
    const Rows three = concat({line(-2, prev), line(-2, mid), line(-2, next)});
    // Close: both neighbours' ends at the midpoint of the two ends, editing goes on at the
    // previous line's last point (moved 10 pixels up here).
    freshCase(three);
    queue(at(mid[1], {typed('d')}));
    answer(startup::userClicks(1));
    // Button 1 closes. The move to (250, 110) takes both neighbours' ends along, which shows that
    // they really met on one place.
    answer(startup::userClicks(1), {nothingHappens(), dragTo(250, 400 - 110, 0), nothingHappens(), typed(keyEnter)});
    pointedit::pointEditor();
    EXPECT_EQ(startup::userMessageCalls.at(0).text, "Delete this line?");
    EXPECT_EQ(startup::userMessageCalls.at(1).button1, "C (close)");
    EXPECT_EQ(startup::userMessageCalls.at(1).button2, "R (remove)");
    expectRows(concat({line(-2, {prev[0], {250, 110}}), freeRows(4), line(-2, {{250, 110}, next[1]})}), "close");
    EXPECT_EQ(store::MINDERPUNT, -4 - 1); // the line's 4 rows, and the editor's end
    expectCanvasAsRedrawn("close");

    // Remove: the gap stays, editing goes on at the previous line's last point.
    freshCase(three);
    queue(at(mid[1], {typed('d')}));
    answer(startup::userClicks(1));
    // Button 2 removes. The same kind of move now shifts only the previous line's end, since the
    // next line starts 100 units away.
    answer(startup::userClicks(2), {nothingHappens(), dragTo(210, 400 - 90, 0), nothingHappens(), typed(keyEnter)});
    pointedit::pointEditor();
    expectRows(concat({line(-2, {prev[0], {210, 90}}), freeRows(4), line(-2, next)}), "remove");
    expectCanvasAsRedrawn("remove");
}

TEST_F(LineOperations, DeleteOfALineThatIsAFigureTakesItsBoxAndEndsTheEditor) {
    const Rows box{{-30, 4}, {100, 100}, {200, 150}, {0, -1}, {0, 5}};
    const Rows alone{{100, 100}, {200, 150}};
    const Rows after{{300, 300}, {350, 300}};
    freshCase(concat({box, line(-2, alone), line(-2, after)}));
    // Command 29: the line's letter comes with the pick, the question at once.
    commands::lastKeyCode = 'd';
    runSteps(at(alone[0], {}));
    EXPECT_TRUE(platform::inputScript.empty());
    // The box's 5 rows and the line's 3 become free, while the figure after them keeps its rows.
    expectRows(concat({freeRows(8), line(-2, after)}), "deleted");
    EXPECT_EQ(store::MINDERPUNT, -8 - 1);
    expectCanvasAsRedrawn("deleted");
}

TEST_F(LineOperations, DeleteKeyOnTooShortALineAsksToo) {
    const Rows arc{{100, 100}, {150, 150}, {200, 100}};
    const Rows two{{100, 100}, {200, 100}};
    // Four rows but only three different points, as the last repeats the first to close the line.
    const Rows closed{{100, 100}, {200, 100}, {150, 200}, {100, 100}};
    for (const auto& [code, points] : {std::pair{-3, arc}, std::pair{-2, two}, std::pair{-2, closed}}) {
        freshCase(line(int16_t(code), points));
        // The key's release comes only with the answer, so the key is still down when the question
        // appears.
        queue(at(points[1], {{platform::pressedKey(platform::vkDelete)}}));
        // "No": the line stays and so does the editor.
        answer(startup::userClicks(2), {{platform::releasedKey(platform::vkDelete)}, nothingHappens(),
                                         typed(keyEnter)});
        pointedit::pointEditor();
        // Exactly one question for one press of the key. The count is of this case alone, so
        // freshCase must leave the list of calls empty.
        EXPECT_EQ(startup::userMessageCalls.size(), 1u) << points.size();
        EXPECT_EQ(startup::userMessageCalls.back().text, "Delete this line?");
        expectRows(line(int16_t(code), points), "kept");
        expectCanvasAsRedrawn("kept");
    }
}

TEST_F(LineOperations, RadiusActsOnlyOnAThreePointArc) {
    // A quarter arc of radius 10 cm (100 pixels at a tenth of a centimetre a unit) about
    // (200, 100), set to 5: its end tangents meet at (200 + 2h, 100) and still touch it.
    const float h = 100 * float(std::sqrt(0.5));
    const Rows quarter{{200 + h, 100 - h}, {300, 100}, {200 + h, 100 + h}};
    freshCase(line(-3, quarter));
    queue(at(quarter[1], {typed('r')}));
    answer(startup::userTypes("5\r"), {nothingHappens(), typed(keyEnter)});
    pointedit::pointEditor();
    EXPECT_EQ(startup::userMessageCalls.back().text, "Radius:");
    // Halving the radius shrinks the arc by half towards the meeting point of its tangents, about
    // (341.4, 100). The middle goes from x = 300 to halfway there, 320.7, which is 250 + h; the
    // new centre is (200 + h, 100).
    expectRows(line(-3, {{200 + 1.5f * h, 100 - h / 2}, {250 + h, 100}, {200 + 1.5f * h, 100 + h / 2}}), "radius");
    expectCanvasAsRedrawn("radius");

    // The code is the same -3, but with four points, so the letter must neither ask for a radius
    // nor change a row.
    const Rows fourPoint{{100, 100}, {150, 150}, {160, 150}, {200, 100}};
    freshCase(line(-3, fourPoint));
    runSteps(at(fourPoint[3], {typed('r'), nothingHappens(), typed(keyEnter)}));
    EXPECT_TRUE(startup::userMessageCalls.empty());
    expectRows(line(-3, fourPoint), "4-point arc");
}

} // namespace
