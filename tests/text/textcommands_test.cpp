// The text commands on real fonts with scripted input: typing texts onto the canvas (what is
// stored, the undo step, the cursor, the block and the work area) and converting selected texts
// into figures (where they go, what they are made of, the selection afterwards, and a drawing
// too full to take them all).
#include "files/newdrawing.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "render/textfigures.h"
#include "render/undoring.h"
#include "shared/inputstate.h"
#include "shared/menutables.h"
#include "shared/palette.h"
#include "shared/selection.h"
#include "shared/view.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "store/workarea.h"
#include "support/canvasinput.h"
#include "support/canvaspixels.h"
#include "support/fontconfiguration.h"
#include "support/testenv.h"
#include "text/textcommands.h"
#include "text/textengine.h"
#include "text/textremeasure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qmtest::Step;
using qmtest::TestFace;
using qmtest::typed;
using text::TextLineRecord;

// A figure of the drawing: its code and points.
struct Figure {
    // The marker's code; the tests below meet -2 for lines, -3 for curves and store::textBlockCode
    // for a text.
    int16_t code;
    // The rows that follow the marker, copied out, so they stay valid when a later command
    // rewrites the drawing.
    std::vector<store::Row> points;
};

// The font configuration lives as long as the test, while freshStart can run again inside one test
// to give each case of a loop an empty drawing.
class TextCommands : public qmtest::QmTest {
protected:
    void SetUp() override {
        QmTest::SetUp();
        fonts = std::make_unique<qmtest::TestFontConfiguration>(dir);
        freshStart();
    }
    // The view and the default text are set after newDrawing, so the values given here are the
    // ones that stand. A test that changes the default text has to do so after this call.
    void freshStart() {
        startState();
        platform::driveRoot = platform::programFolder = dir; // where the stroke fonts' folder is
        asInsideACommand();
        store::newDrawing(0);
        // With this view a canvas point (x, y) lies at (x / 2, (480 - y) / 2) in the drawing: the
        // resting cursor (100, 300) is (50, 90), and a click at (300, 200) is (150, 140).
        render::zoom = 2;
        render::offX = 0;
        render::offY = 480;
        render::viewMode = 0;
        render::canvasWidth = 640;
        render::canvasHeight = 480;
        platform::tekening.reset(640, 480);
        TextLineRecord& d = text::defaultTextLine;
        d = TextLineRecord{};
        d.fontKind = 1;
        text::stringToFaceName(d, "DejaVu Sans");
        d.weight = 400;
        d.widthPercent = 100;
        d.interline = 1.5f;
        d.height = 10;
        d.outputMode = 2;
        commands::ownColour = platform::rgb(0, 128, 255);
        commands::mouseX = 100;
        commands::mouseY = 300;
    }
    // Types: the cursor stays at (100, 300) until a step moves it; the script must end the run.
    static void type(const std::vector<Step>& steps) {
        // Replaces whatever the script held with one step that places the cursor, then the
        // caller's steps follow.
        platform::inputScript.assign(1, {qmtest::cursorOnCanvas(100, 300)});
        platform::inputScript.insert(platform::inputScript.end(), steps.begin(), steps.end());
        text::typeTextInDrawing();
        // Steps left over mean that the command ended before the script did, for instance on an
        // Enter that was meant as a line break. They are then dropped so that they cannot run into
        // the next case.
        EXPECT_TRUE(platform::inputScript.empty());
        platform::inputScript.clear();
    }
    static std::vector<Step> keys(const std::string& s) {
        std::vector<Step> steps;
        // The cast goes through uint8_t because char may be signed: '\xE9' has to arrive as 233,
        // not as -23.
        for (const char c : s) steps.push_back(typed(static_cast<uint8_t>(c)));
        return steps;
    }
    static std::vector<Step> click(double x, double y) {
        return {qmtest::pressAt(x, y), qmtest::releaseAt(x, y)};
    }
    // The texts of the drawing's text blocks, in row order.
    static std::vector<std::string> storedTexts() {
        std::vector<std::string> texts;
        // The fifth row of a text block carries the number of its text record in x, so the text
        // itself is read from the record and not from the drawing.
        for (const Figure& f : figures())
            if (f.code == store::textBlockCode) texts.push_back(text::textLineAt(vb::CInt(f.points[4].x)).text);
        return texts;
    }
    // Walks the rows from the given one to the first free row. Passing the MAXPOINTER noted before
    // a command yields just the figures which that command appended.
    static std::vector<Figure> figures(int32_t from = store::firstFigureRow) {
        std::vector<Figure> out;
        for (int32_t r = from; r < store::MAXPOINTER;) {
            const store::Row& m = store::rowAt(r);
            // Rows that are no marker, such as the zeroed rows of a removed block, are stepped
            // over one at a time until the next marker.
            if (!store::isMarker(m)) {
                ++r;
                continue;
            }
            Figure f{store::markerCode(m), {}};
            // A figure owns markerCount + 1 rows after its marker; the step of n + 1 below also
            // passes the marker and lands on the row after the figure.
            const int32_t n = store::markerCount(m) + 1;
            for (int32_t k = 1; k <= n; ++k) f.points.push_back(store::rowAt(r + k));
            out.push_back(f);
            r += n + 1;
        }
        return out;
    }

    // Held by pointer so that a test can swap in a configuration without fonts.
    std::unique_ptr<qmtest::TestFontConfiguration> fonts;
};

// Uses the fixture's fonts member, so it works only inside tests of this fixture or of one derived
// from it.
#define NEED_FACES(...) QM_NEED_FACES(*fonts, __VA_ARGS__)

// Takes the left side by value and extends that copy, so scripts can be chained as keys(...) +
// click(...) + keys(...).
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Typing

TEST_F(TextCommands, TypedKeysBecomeTheStoredTexts) {
    NEED_FACES(TestFace::dejaVuSans);
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> texts;
        int beeps;
        float round = 0;
    };
    // Esc stands last in its string for a reason: \x1b takes in any hex digit after it, so "\x1bC"
    // would be one character and not Esc followed by C.
    const Case cases[] = {
        {"a line break taken back with its CR", keys("AB\r\bC\x1b"), {"ABC"}, 0},
        {"Backspace on nothing beeps", keys("\bA\x1b"), {"A"}, 1},
        {"only blanks, a click, Esc", keys("  ") + click(300, 300) + keys("\x1b"), {}, 0},
        {"a click stores the text and starts the next", keys("A") + click(300, 200) + keys("B\x1b"), {"A", "B"}, 0},
        {"trailing empty lines go", keys("A\r\r\x1b"), {"A"}, 0},
        {"on an arc Enter ends like Esc", keys("A\r"), {"A"}, 0, 30},
        {"the program's character set", keys("\xE9\x80\x1b"), {"\xE9\x80"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a new drawing the texts of the previous case would still be stored and counted.
        freshStart();
        text::defaultTextLine.round = c.round;
        text::defaultTextLine.radius = c.round != 0 ? 50.0f : 0.0f;
        // The beep counter runs on through the cases, so only its growth is compared.
        const int beeps = platform::beepCount;
        type(c.steps);
        EXPECT_EQ(storedTexts(), c.texts);
        EXPECT_EQ(platform::beepCount - beeps, c.beeps);
        // The undo step stays only with a text stored.
        EXPECT_EQ(store::undoSlot >= 0, !c.texts.empty());
    }

    // The second text starts at the click.
    freshStart();
    type(keys("A") + click(300, 200) + keys("B\x1b"));
    // The index goes in as the number of the text record and comes back as -1 when no block
    // carries it. On success store::curRow is the row of the block, which other tests here build
    // on.
    int16_t index = 2;
    text::findTextFigure(index);
    ASSERT_NE(index, -1);
    // The click at (300, 200) in drawing units: 300 / 2 = 150 and (480 - 200) / 2 = 140.
    EXPECT_FLOAT_EQ(text::textLines[2].origin.x, 150);
    EXPECT_FLOAT_EQ(text::textLines[2].origin.y, 140);
}

TEST_F(TextCommands, TheUndoStepNamesCommand69AndTheClock) {
    NEED_FACES(TestFace::dejaVuSans);
    // The caption is set here so that the comparison at the end does not depend on a loaded menu
    // text.
    commands::commandNames[69][0] = "Type text";
    const double before = platform::secondsSinceMidnight();
    type(keys("A\x1b"));
    const double after = platform::secondsSinceMidnight();
    ASSERT_GE(store::undoSlot, 0);
    const int detail = std::stoi(store::undoDetail);
    // The detail is the time of day in units of three seconds. The clock is read on both sides of
    // the command, and one unit of slack covers the rounding: 30000 s gives 10000, so 9999 is
    // still accepted.
    EXPECT_GE(detail, vb::CInt(before / 3) - 1);
    EXPECT_LE(detail, vb::CInt(after / 3) + 1);
    EXPECT_EQ(store::undoCaption, "Type text");
}

TEST_F(TextCommands, TheStoredBlockHoldsTheMeasuredBoxAndTheWorkAreaGrowsToIt) {
    NEED_FACES(TestFace::dejaVuSans);
    // Starts with a work area that the text must exceed: the click at canvas x 500 is 250 in the
    // drawing, well beyond 100.
    store::workAreaLength = 100;
    store::workAreaWidth = 100;
    type(click(500, 300) + keys("Wide\x1b"));
    int16_t index = 1;
    text::findTextFigure(index);
    ASSERT_NE(index, -1);
    const int32_t r = store::curRow;
    // A copy, because measuring again below writes into the record itself.
    const TextLineRecord stored = text::textLines[1];
    EXPECT_EQ(stored.colour, platform::rgb(0, 128, 255));
    // Measured again, the box is the same; the block's corners are that box.
    store::restoreTextParameters();
    // A reference, so it shows the values after the second measurement, against the copy taken
    // before it.
    const TextLineRecord& m = text::textLines[1];
    EXPECT_FLOAT_EQ(stored.x1, m.x1);
    EXPECT_FLOAT_EQ(stored.y1, m.y1);
    EXPECT_FLOAT_EQ(stored.x2, m.x2);
    EXPECT_FLOAT_EQ(stored.y2, m.y2);
    // Here y1 is the upper edge and y2 the lower one. The first corner row is the lower left, and
    // the third is the upper right, diagonally opposite.
    EXPECT_EQ(store::rowAt(r + 1), (store::Row{m.x1, m.y2}));
    EXPECT_EQ(store::rowAt(r + 3), (store::Row{m.x2, m.y1}));
    // The text starts at about 500 / 2 = 250; the ten units below that leave room for the box to
    // begin slightly left of the origin.
    EXPECT_GT(m.x1, 240);
    EXPECT_GE(store::workAreaLength, m.x2);
}

TEST_F(TextCommands, TheCursorAndATextTakenBackLeaveTheCanvasAsItWas) {
    NEED_FACES(TestFace::dejaVuSans);
    // Two ways to end with nothing: Esc at once, where only the cursor was drawn, and two letters
    // each taken back by a Backspace.
    for (const std::string& s : {std::string("\x1b"), std::string("AB\b\b\x1b")}) {
        freshStart();
        // Taken after freshStart, which resets the canvas, and before the cursor first appears.
        const std::vector<int32_t> before = qmtest::canvasPicture();
        const int16_t drawMode = platform::tekening.drawMode;
        type(keys(s));
        EXPECT_EQ(qmtest::canvasPicture(), before) << s.size();
        EXPECT_EQ(platform::tekening.drawMode, drawMode);
        EXPECT_TRUE(storedTexts().empty());
    }
}

TEST_F(TextCommands, CentredTextIsLaidOutWholeAtEveryKey) {
    NEED_FACES(TestFace::dejaVuSans);
    text::defaultTextLine.alignment = 1;
    type(keys("AB\r") + keys("C\x1b"));
    // Enter is typed as a single CR but stored as CR LF.
    ASSERT_EQ(storedTexts(), std::vector<std::string>{"AB\r\nC"});
    // The stored text drawn alone paints what typing left.
    const std::vector<int32_t> typedPicture = qmtest::canvasPicture();
    // The typed picture has been saved above; the canvas is emptied so that only the stored text
    // contributes to the second picture.
    platform::tekening.reset(640, 480);
    int16_t index = 1;
    // This has to come before loadCurrentSegment, which works on the current row that the search
    // leaves behind.
    text::findTextFigure(index);
    store::loadCurrentSegment();
    int16_t code = -120;
    text::renderTextFigure(code);
    EXPECT_EQ(qmtest::canvasPicture(), typedPicture);
}

TEST_F(TextCommands, WithoutAFontNothingIsTypedAndNoUndoStepStays) {
    freshStart();
    // The old configuration is destroyed first. With a plain assignment the new one would be built
    // before the old one's destructor ran, and that destructor could undo its set-up.
    fonts.reset();
    fonts = std::make_unique<qmtest::TestFontConfiguration>(dir + "/none", std::vector<std::string>{});
    platform::shownMessages.clear();
    // No input is scripted, so the command has to return before it waits for a key.
    platform::inputScript.clear();
    text::typeTextInDrawing();
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "Font not yet selected");
    EXPECT_LT(store::undoSlot, 0);
    EXPECT_TRUE(storedTexts().empty());
}

// ---- Converting

class TextConversion : public TextCommands {
protected:
    // Record t and its block at row r (drawing units), measured.
    static void textBlock(int32_t r, int16_t t, const std::string& s, const std::string& face, float x, float y) {
        TextLineRecord& line = text::textLines[static_cast<size_t>(t)];
        // The whole record is overwritten here, so the font, text and position have to be filled
        // in afterwards.
        line = text::defaultTextLine;
        // A face that starts with "c:" is the path of a stroke font file and gets kind 0; other
        // names are installed fonts of kind 1.
        line.fontKind = face.starts_with("c:") ? 0 : 1;
        text::stringToFaceName(line, face);
        line.text = s;
        line.origin = line.baseStart = {x, y};
        // Six rows: the marker, four corner rows with placeholder values, and the row with the
        // record number. A block at row 7 therefore ends at row 12.
        qmtest::putRows(r, {{-20, 5}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {float(t), float(t)}});
        // restoreTextParameters measures the text of the current row, so the row is set first. The
        // recount then brings MAXPOINTER up to date, which the tests read as the first free row.
        store::curRow = r;
        store::restoreTextParameters();
        store::recountUsedRows();
    }
    // Each entry is a first and a last row, both inclusive. The counter serves as the write index
    // and ends as the number of entries.
    static void select(std::initializer_list<std::pair<int32_t, int32_t>> entries, edit::SelectionBox box) {
        edit::aantalfiguren = 0;
        for (const auto& [start, end] : entries)
            edit::selectionList[static_cast<size_t>(edit::aantalfiguren++)] = {float(start), float(end)};
        edit::selektet = 1;
        edit::selectionBox = box;
    }
};

TEST_F(TextConversion, SelectedTextsBecomeFiguresWhereTheyStoodAndAreSelected) {
    NEED_FACES(TestFace::dejaVuSans);
    textBlock(7, 1, "Ab", "DejaVu Sans", 20, 30);
    qmtest::putRows(13, {{-2, 2}, {10, 10}, {90, 10}});
    textBlock(16, 2, "c", "DejaVu Sans", 60, 40);
    // Copies of the measured boxes, since the conversion empties the records.
    const TextLineRecord first = text::textLines[1], second = text::textLines[2];
    // The first free row before the conversion; figures from here on are the new ones.
    const int32_t end = store::MAXPOINTER;
    select({{7, 12}, {13, 15}, {16, 21}}, {10, 10, 90, 60});
    text::convertTextToFigures();

    // The blocks are gone and their records emptied; the line stands as it was.
    EXPECT_TRUE(text::textLines[1].text.empty());
    EXPECT_TRUE(text::textLines[2].text.empty());
    for (int32_t r = 7; r <= 12; ++r) EXPECT_EQ(store::rowAt(r), (store::Row{0, 0})) << r;
    EXPECT_EQ(store::rowAt(13), (store::Row{-2, 2}));
    EXPECT_EQ(store::rowAt(15), (store::Row{90, 10}));
    // The new figures lie inside the texts' boxes.
    const std::vector<Figure> made = figures(end);
    ASSERT_GT(made.size(), 3u);
    int inFirst = 0, inSecond = 0;
    for (const Figure& f : made) {
        EXPECT_TRUE(f.code == -2 || f.code == -3) << f.code;
        const store::Row p = f.points[0];
        // The first point has to lie in the box, with a thousandth of slack for float rounding.
        if (p.x >= first.x1 - 1e-3 && p.x <= first.x2 + 1e-3 && p.y >= first.y2 - 1e-3 && p.y <= first.y1 + 1e-3) ++inFirst;
        if (p.x >= second.x1 - 1e-3 && p.x <= second.x2 + 1e-3 && p.y >= second.y2 - 1e-3 && p.y <= second.y1 + 1e-3) ++inSecond;
    }
    EXPECT_GT(inFirst, 0);
    EXPECT_GT(inSecond, 0);
    // The two boxes do not overlap, so this sum holds only if each new figure starts in exactly
    // one of them.
    EXPECT_EQ(inFirst + inSecond, static_cast<int>(made.size()));
    // The selection: what lies inside the old box grown by one unit (the new figures and the
    // line, whose box reaches the old box's edge).
    EXPECT_EQ(edit::selektet, 1);
    EXPECT_EQ(edit::tekstgeselekteerd, 0);
    EXPECT_GE(edit::aantalfiguren, 2);
    // An entry may be the untouched line at row 13 or a new figure. The zeroed rows of the old
    // blocks must not be selected any more.
    for (int32_t j = 0; j < edit::aantalfiguren; ++j) EXPECT_TRUE(edit::selectionList[static_cast<size_t>(j)].startRow == 13 ||
                                                                  edit::selectionList[static_cast<size_t>(j)].startRow >= end);
}

TEST_F(TextConversion, IOGivesItsContoursAndAStrokeFontOpenStrokes) {
    NEED_FACES(TestFace::dejaVuSans);
    textBlock(7, 1, "IO", "DejaVu Sans", 20, 30);
    int32_t end = store::MAXPOINTER;
    select({{7, 12}}, {text::textLines[1].x1, text::textLines[1].y2, text::textLines[1].x2, text::textLines[1].y1});
    text::convertTextToFigures();
    std::vector<Figure> made = figures(end);
    int fourPointLines = 0, closingLines = 0, beziers = 0, others = 0;
    for (const Figure& f : made) {
        if (f.code == -2 && f.points.size() == 4) ++fourPointLines;
        else if (f.code == -2 && f.points.size() == 2) ++closingLines;
        else if (f.code == -3 && f.points.size() == 5) ++beziers;
        else ++others;
    }
    EXPECT_EQ(fourPointLines, 1);
    EXPECT_EQ(closingLines, 1);
    EXPECT_EQ(beziers, 16);
    EXPECT_EQ(others, 0); // no figure box records either

    freshStart();
    platform::makeFolder(dir + "/qlofonts");
    // freshStart made dir the drive root, so the c:\qlofonts path used below is found in this
    // folder.
    platform::copyFile(std::string(QM_SOURCE_ROOT) + "/data/qlofonts/QMLINE.QLF", dir + "/qlofonts/QMLINE.QLF");
    textBlock(7, 1, "LT", "c:\\qlofonts\\QMLINE.QLF", 20, 30);
    end = store::MAXPOINTER;
    select({{7, 12}}, {text::textLines[1].x1, text::textLines[1].y2, text::textLines[1].x2, text::textLines[1].y1});
    text::convertTextToFigures();
    made = figures(end);
    // Without this check the loop below would pass when no figure was made at all.
    ASSERT_FALSE(made.empty());
    for (const Figure& f : made) EXPECT_FALSE(f.points.front() == f.points.back()) << "a stroke is open";
    EXPECT_TRUE(text::textLines[1].text.empty());
}

TEST_F(TextConversion, ATextThatDoesNotFitStaysATextAndThoseBeforeItStayConverted) {
    NEED_FACES(TestFace::dejaVuSans);
    textBlock(7, 1, "I", "DejaVu Sans", 20, 30);
    textBlock(13, 2, "OOOO", "DejaVu Sans", 60, 30);
    // Fill the drawing up to just below the limit: room for the I's few rows, not for the O's.
    const int32_t fillTo = store::MAXPUNT - 450 - 30;
    // Three-row lines from row 19, the first after the second block, placed at (500, 500), far
    // outside the selection box.
    for (int32_t r = 19; r + 3 < fillTo; r += 3) qmtest::putRows(r, {{-2, 2}, {500, 500}, {501, 500}});
    // The filler rows have to be counted before MAXPOINTER is noted as the end of the old figures.
    store::recountUsedRows();
    const TextLineRecord second = text::textLines[2];
    select({{7, 12}, {13, 18}}, {20, 30, 100, 45});
    const int32_t end = store::MAXPOINTER;
    platform::shownMessages.clear();
    text::convertTextToFigures();

    EXPECT_TRUE(text::textLines[1].text.empty()) << "the I is converted";
    EXPECT_EQ(store::rowAt(7), (store::Row{0, 0}));
    EXPECT_EQ(text::textLines[2].text, second.text) << "the O's stay a text";
    // Marker and record number still stand in their rows, so the refused block is whole and points
    // to its record.
    EXPECT_EQ(store::rowAt(13), (store::Row{-20, 5}));
    EXPECT_EQ(store::rowAt(18), (store::Row{2, 2}));
    // Only the I's two figures were added; nothing the refused text wrote is left.
    const std::vector<Figure> made = figures(end);
    EXPECT_EQ(made.size(), 2u);
    // Rows past the end must be zero, or remains of the refused text could later be read as
    // figures. ASSERT stops at the first bad row and avoids a flood of messages.
    for (int32_t r = store::MAXPOINTER; r < store::MAXPUNT; ++r)
        ASSERT_EQ(store::rowAt(r), (store::Row{0, 0})) << r;
    EXPECT_FALSE(platform::shownMessages.empty()) << "the capacity warning";
}

} // namespace
