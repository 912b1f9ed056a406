// The table editor of the text lines, driven through its handlers as the window drives them, on
// real fonts under the tests' own font configuration: its rows, the number texts of its boxes,
// the listing, the common values, the boxes' ranges, the font lists, OK as one undo step, and
// closing.
#include "files/newdrawing.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "render/undoring.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/selection.h"
#include "shared/units.h"
#include "shared/view.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "store/workarea.h"
#include "support/controlfit.h"
#include "support/fontconfiguration.h"
#include "support/testenv.h"
#include "text/fontsubstitution.h"
#include "text/multilineform.h"
#include "text/multilineformwindow.h"
#include "text/textremeasure.h"

#include <QApplication>
#include <QFont>
#include <QListWidget>
#include <QScrollBar>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for the tests of the pure text functions, which need neither a drawing nor the test
// fonts. The only globals those tests set are the two unit factors.
class MultilineForm : public qmtest::QmTest {};

// Sets only what a list row prints. The fields left at their defaults give the 0 columns that the
// expected rows carry.
text::TextLineRecord lineOf(const std::string& body, const char* face, float height, uint8_t alignment) {
    text::TextLineRecord record;
    record.text = body;
    text::stringToFaceName(record, face);
    record.height = height;
    record.widthPercent = 100;
    record.interline = 1.7f;
    record.alignment = alignment;
    return record;
}

// A row is the index in three characters, a star, twelve characters of text, a blank, fifteen of
// the face name and a blank, which makes 33. Eight number columns of six follow, up to 81, and the
// alignment letter comes last.
TEST_F(MultilineForm, RowsStandInFixedColumns) {
    store::unitCm = 0.1f;
    startup::displayUnitFactor = 1;
    // The eight number columns of every case. The height of 125 units at 0.1 cm a unit stands as
    // 12.5, and each number is padded with blanks to six characters.
    const std::string fields = "12.5  0     100   0     0     0     0     1.7   ";
    struct Case {
        const char* what;
        text::TextLineRecord record;
        int32_t index;
        std::string row;
    };
    const Case cases[] = {
        {"left, a long text cut", lineOf("ABCDEFGHIJKLMNOPQRSTUVWXY", "Arial", 125, 0), 7,
         "  7*ABCDEFGHIJKL Arial           " + fields + "L"},
        {"centre, a short text padded", lineOf("Sign", "Arial", 125, 1), 42,
         " 42*Sign         Arial           " + fields + "C"},
        {"right", lineOf("Sign", "Arial", 125, 2), 999, "999*Sign         Arial           " + fields + "R"},
        {"another alignment has no letter", lineOf("Sign", "Arial", 125, 3), 7,
         "  7*Sign         Arial           " + fields},
        {"CR and LF count, a long face name is cut", lineOf("Open\r\nDaily 9-5", "Liberation Sans Narrow", 125, 0),
         7, "  7*Open\r\nDaily  Liberation Sans " + fields + "L"},
        {"of a larger index its last three digits", lineOf("Sign", "Arial", 125, 0), 1007,
         "007*Sign         Arial           " + fields + "L"},
        {"a stroke font by its file's name, not its path the Windows way",
         lineOf("Sign", "c:\\qlofonts\\QMLINE.QLF", 125, 0), 7,
         "  7*Sign         QMLINE.QLF      " + fields + "L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string row = text::multilineform::formatTextLineRow(c.record, c.index);
        EXPECT_EQ(row, c.row);
        // The letter is the one part without a fixed place: alignments 0 to 2 add it for 82
        // characters, and any other value leaves the row at 81 with no blank in its stead.
        EXPECT_EQ(row.size(), c.record.alignment <= 2 ? 82u : 81u);
    }
}

// A number keeps at most five characters and is cut, not rounded, so the sixth character of its
// column stays blank and neighbours never run together.
TEST_F(MultilineForm, NumberFieldsAreCutAfterTheFifthCharacter) {
    store::unitCm = 0.1f;
    startup::displayUnitFactor = 2.54f; // heights in inches
    // 254 units at 0.1 cm are 25.4 cm, and divided by 2.54 they show as 10. The radius below is
    // printed without this conversion: 123456 gives 12345.
    auto record = lineOf("Sign", "Arial", 254, 0);
    record.rotation = 4.2333f;
    record.widthPercent = -1000;
    record.italicAngle = -12.5f;
    record.radius = 123456;
    const std::string row = text::multilineform::formatTextLineRow(record, 1);
    // Position 33 is where the height column starts, behind the index, the text and the face name.
    EXPECT_EQ(row.substr(33), "10    4.233 -1000 -12.5 0     12345 0     1.7   L");
}

// numberText both returns the number and edits the string it is given. The first comma becomes a
// point in the caller's text and later commas stay: "-3,5,2" turns into "-3.5,2" and reads as
// -3.5. Blanks between digits are skipped, a text without digits counts as 0, and a fraction below
// one loses its leading zero.
TEST_F(MultilineForm, BoxTextsBecomePlainNumbers) {
    struct Case {
        std::string typed, number, typedAfter;
    } cases[] = {
        {"12,5", "12.5", "12.5"},   {" 7 cm", "7", " 7 cm"},      {"", "0", ""},
        {"cm", "0", "cm"},          {"-3,5,2", "-3.5", "-3.5,2"}, {"1 2", "12", "1 2"},
        {"100", "100", "100"},      {"0,5", ".5", "0.5"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A copy, because numberText writes to its argument and the typed text is compared
        // afterwards as well.
        std::string typed = c.typed;
        EXPECT_EQ(text::multilineform::numberText(typed), c.number);
        EXPECT_EQ(typed, c.typedAfter);
    }
}

// ---- The editor on a drawing

namespace m = text::multilineform;
using m::NumberBox;
using qmtest::TestFace;
using text::TextLineRecord;

// Fixture for the editor itself. The form's controls, the text lines, the drawing rows and the
// selection are all namespace-level state, so SetUp gives each test a new drawing and known units
// before it calls show().
class MultilineEditor : public qmtest::QmTest {
protected:
    void SetUp() override {
        QmTest::SetUp();
        fonts = std::make_unique<qmtest::TestFontConfiguration>(dir);
        // Filled with empty texts first, so that the entries set below, up to 544, exist. Entry
        // 497 is the one the unit label shows.
        startup::languageTexts.assign(881, std::string());
        for (const auto& [n, t] : {std::pair{542, "Left"}, {543, "Centre"}, {544, "Right"}, {497, "cm."}})
            startup::languageTexts[static_cast<size_t>(n)] = t;
        // Comes before the view and unit values, so that those set below hold whatever a new
        // drawing leaves behind.
        store::newDrawing(0);
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        // With both factors at 1 a record's height and the number in its box are equal, so the
        // tests can compare 5 with "5".
        store::unitCm = 1;
        startup::displayUnitFactor = 1;
        commands::setMainWindowEnabled(true);
    }

    // A complete record that can be measured, unlike that of lineOf. Family and weight together
    // pick the style, so a test using 700 also has to ask for the bold face.
    static TextLineRecord line(const std::string& body, float height, uint8_t alignment = 0, int16_t weight = 400) {
        TextLineRecord r;
        r.fontKind = 1;
        text::stringToFaceName(r, "DejaVu Sans");
        r.weight = weight;
        r.text = body;
        r.origin = r.baseStart = {100, 100};
        r.height = height;
        r.widthPercent = 100;
        r.interline = 1.7f;
        r.alignment = alignment;
        r.outputMode = 2;
        r.colour = -1;
        return r;
    }

    // Each record into its slot with a text block of its own, measured; returns the blocks' rows.
    static std::vector<int32_t> drawingOf(const std::vector<std::pair<int32_t, TextLineRecord>>& lines) {
        // Each block takes six rows: a header, four points and a closing row. Blocks follow each
        // other without a gap, so the second one starts at firstFigureRow + 6.
        std::vector<int32_t> rows;
        int32_t row = store::firstFigureRow;
        for (const auto& [index, r] : lines) {
            text::textLineAt(index) = r;
            // The 5 in the header equals the number of rows that follow it in the block.
            store::rowAt(row) = {-20, 5};
            for (int32_t k = 1; k < 5; ++k)
                store::rowAt(row + k) = {100, 100};
            // The closing row carries the line's index and so ties the block to its record. A
            // record without such a block is listed by the editor but not changed by OK.
            store::rowAt(row + 5) = {static_cast<float>(index), static_cast<float>(index)};
            rows.push_back(row);
            row += 6;
        }
        // The rows above were written straight into the buffer, so the count of used rows is
        // brought up to date before anything works on the blocks.
        store::recountUsedRows();
        for (int32_t at : rows) {
            // restoreTextParameters takes no argument: it works on the block that curRow points
            // at, so curRow is set before each call.
            store::curRow = at;
            store::restoreTextParameters();
        }
        return rows;
    }

    // Puts text blocks in the selection in the order given, which is also the order in which the
    // editor lists them. Both counts are equal because every selected figure is a text.
    static void selectTexts(const std::vector<int32_t>& blockRows) {
        edit::aantalfiguren = static_cast<int32_t>(blockRows.size());
        edit::tekstgeselekteerd = edit::aantalfiguren;
        edit::selektet = 0; // no frame on the canvas to take off
        // An entry holds the first and the last row of a figure; with six rows a block, the last
        // is the first plus 5.
        for (size_t i = 0; i < blockRows.size(); ++i)
            edit::selectionList[i] = {static_cast<float>(blockRows[i]), static_cast<float>(blockRows[i] + 5)};
    }

    // The captions in the order of the NumberBox values, so a box's own value serves as the index
    // into the result.
    static std::vector<std::string> boxTexts() {
        std::vector<std::string> texts;
        for (size_t i = 0; i < m::numberBoxCount; ++i)
            texts.push_back(m::numberBox(static_cast<NumberBox>(i)).caption);
        return texts;
    }

    std::unique_ptr<qmtest::TestFontConfiguration> fonts;
};

// Hands over the fixture's fonts member, so it can be used only inside a MultilineEditor test.
#define NEED_FACES(...) QM_NEED_FACES(*fonts, __VA_ARGS__)

TEST_F(MultilineEditor, ListsEveryLineOrTheSelectedTextsInSelectionOrder) {
    NEED_FACES(TestFace::dejaVuSans);
    const auto rows = drawingOf({{1, line("One", 5)}, {2, line("Two", 5)}, {3, line("Three", 5)}});
    // Nothing is selected yet, so every text line is listed, in order of index.
    m::show();
    EXPECT_EQ(m::Lijst.lineIndexes, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(m::Lijst.items[1], m::formatTextLineRow(text::textLineAt(2), 2));
    EXPECT_EQ(m::Lijst.selected, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(m::Text1.caption, "One");
    EXPECT_TRUE(m::form.visible);
    // The editor behaves as a modal window: while it is open the main window is disabled, and each
    // way of closing has to enable it again.
    EXPECT_FALSE(commands::mainWindowEnabled);
    EXPECT_EQ(commands::activeFormId, m::multilineformId);
    EXPECT_FALSE(m::okbutton.enabled);
    EXPECT_EQ(m::cmlabel.caption, "cm.");

    // Closed first, so that the next show() builds its list from the new selection.
    m::anuleerbutton_Click();
    // The third text is picked before the first, and the list has to follow with 3, 1 instead of
    // sorting by index.
    selectTexts({rows[2], rows[0]});
    m::show();
    EXPECT_EQ(m::Lijst.lineIndexes, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(m::Text1.caption, "Three");
}

TEST_F(MultilineEditor, AnEmptyTableOpensWithItsControlsDisabledAndEscClosesIt) {
    m::show();
    EXPECT_TRUE(m::form.visible);
    EXPECT_TRUE(m::Lijst.items.empty());
    EXPECT_FALSE(m::Text1.enabled || m::hoogtebox.enabled || m::fontcombobox.enabled ||
                 m::alignmentlistbox.enabled || m::okbutton.enabled || m::resetbutton.enabled);
    // Moving over the marker validates the boxes and can enable OK, but without any row there is
    // nothing to apply and OK has to stay disabled.
    m::OKline_MouseMove();
    EXPECT_FALSE(m::okbutton.enabled);
    m::Form_KeyDown(27);
    EXPECT_FALSE(m::form.visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
    EXPECT_EQ(commands::activeFormId, commands::mainFormId);
}

TEST_F(MultilineEditor, SelectedRowsShowTheirCommonValuesAndOkWritesOnlyWhatChanged) {
    NEED_FACES(TestFace::dejaVuSans);
    drawingOf({{1, line("Sale", 5, 0)}, {2, line("Sale", 8, 1)}, {3, line("Open", 5, 2)}});
    m::show();
    m::selectRows({0, 1}, 1);
    EXPECT_EQ(m::Text1.caption, "Sale");
    // Heights 5 and 8 differ, so the box shows a dash, which also keeps OK from writing a height.
    // The width of 100 is shared and shown as it is.
    EXPECT_EQ(m::hoogtebox.caption, "-");
    EXPECT_EQ(m::breedbox.caption, "100");
    EXPECT_EQ(m::interlinebox.caption, "1.7");
    EXPECT_EQ(m::alignmentlistbox.listIndex, m::alignmentUnchanged);
    EXPECT_FALSE(m::okbutton.enabled);

    const int16_t undoBefore = store::undoNewest;
    // OK is called directly although its button is disabled. With no difference it must not add an
    // undo step.
    m::okbutton_Click(); // nothing differs
    EXPECT_EQ(store::undoNewest, undoBefore);

    m::typeInBox(NumberBox::width, "80");
    EXPECT_TRUE(m::okbutton.enabled);
    EXPECT_EQ(m::OKline.backColour, m::okLineRed);
    // A copy of the line outside the selection, to prove below that OK did not touch it.
    const TextLineRecord third = text::textLineAt(3);
    const float rightBefore = text::textLineAt(1).x2;
    m::okbutton_Click();
    EXPECT_NE(store::undoNewest, undoBefore);
    EXPECT_EQ(store::undoCaption, "multiline edit");
    EXPECT_EQ(store::undoDetail.substr(store::undoDetail.size() - 2), "88");
    EXPECT_EQ(text::textLineAt(1).widthPercent, 80);
    EXPECT_EQ(text::textLineAt(2).widthPercent, 80);
    // Only the width box was changed, so the heights and alignments in which the two lines differ
    // survive the OK.
    EXPECT_EQ(text::textLineAt(1).height, 5);
    EXPECT_EQ(text::textLineAt(2).height, 8);
    EXPECT_EQ(text::textLineAt(1).alignment, 0);
    EXPECT_EQ(text::textLineAt(2).alignment, 1);
    EXPECT_LT(text::textLineAt(1).x2, rightBefore); // measured again, narrower
    EXPECT_FALSE(text::textLinesDiffer(text::textLineAt(3), third));
    // The list row is formatted anew from the changed record, while the form stays open and the
    // selection stands.
    EXPECT_EQ(m::Lijst.items[0], m::formatTextLineRow(text::textLineAt(1), 1));
    EXPECT_TRUE(m::form.visible);
    EXPECT_EQ(m::Lijst.selected, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(m::okbutton.enabled);
    EXPECT_EQ(m::OKline.backColour, m::buttonFace);

    // An OK in another second is an undo step of its own; undo takes back the last.
    const int16_t afterFirst = store::undoNewest;
    platform::DateTime later = platform::now();
    // The remainder keeps the second within 0 to 59 and still makes it another one: 57 becomes 2.
    later.second = (later.second + 5) % 60;
    platform::fixClock(later);
    m::typeInBox(NumberBox::width, "70");
    m::okbutton_Click();
    EXPECT_NE(store::undoNewest, afterFirst);
    store::undo();
    // Undo returns to the 80 of the first OK and not to the 100 from before it, so the two were
    // not merged.
    EXPECT_EQ(text::textLineAt(1).widthPercent, 80);
    EXPECT_EQ(text::textLineAt(2).widthPercent, 80);
}

TEST_F(MultilineEditor, BoxesSpringBackOutsideTheirRanges) {
    NEED_FACES(TestFace::dejaVuSans);
    drawingOf({{1, line("Sale", 5)}});
    m::show();
    // The captions as opened, used to put each box back between the cases.
    const std::vector<std::string> shown = boxTexts();
    struct Case {
        NumberBox box;
        const char* typed;
        const char* kept;
    };
    // A value in range is kept as a plain number, and one outside gives way to what was shown.
    // Text without digits counts as 0, which the width refuses, so "abc" returns to 100, while the
    // spacing accepts 0, so an empty box becomes "0".
    const Case cases[] = {
        {NumberBox::height, "12,5", "12.5"}, {NumberBox::height, "250", "5"},    {NumberBox::width, "0.5", "100"},
        {NumberBox::width, "abc", "100"},    {NumberBox::spacing, "0", "0"},     {NumberBox::spacing, "", "0"},
        {NumberBox::spacing, "11", "0"},     {NumberBox::italic, "-60", "-60"},  {NumberBox::interline, "-1", "1.7"},
        {NumberBox::rotation, "400", "0"},   {NumberBox::rotation, "7 cm", "7"},
    };
    for (const Case& c : cases) {
        m::typeInBox(c.box, c.typed);
        EXPECT_EQ(m::numberBox(c.box).caption, c.kept) << c.typed;
        // Written straight into the caption, so that the next case for this box starts from the
        // opened value and not from the one accepted before.
        m::numberBox(c.box).caption = shown[static_cast<size_t>(c.box)];
    }
    // The range of the height is held in centimetres, so the typed number is converted before the
    // check.
    startup::displayUnitFactor = 2.54f; // inch: 100 inch is 254 cm
    m::typeInBox(NumberBox::height, "100");
    EXPECT_EQ(m::hoogtebox.caption, "5");
    startup::displayUnitFactor = 1;

    // OK and its marker follow any difference from what was shown.
    m::typeInBox(NumberBox::width, "90");
    EXPECT_TRUE(m::okbutton.enabled);
    // OK compares the present value with the one shown and does not remember that something was
    // typed, so typing 100 again disables it.
    m::typeInBox(NumberBox::width, "100");
    EXPECT_FALSE(m::okbutton.enabled);
    EXPECT_EQ(m::OKline.backColour, m::buttonFace);
    // Typed but not left: the pointer over the marker validates the boxes.
    m::italicbox.caption = "12";
    m::OKline_MouseMove();
    EXPECT_TRUE(m::okbutton.enabled);
}

TEST_F(MultilineEditor, ResetStraightensTheTextsAndKeepsTheirRadius) {
    NEED_FACES(TestFace::dejaVuSans);
    TextLineRecord arc = line("Round", 5);
    arc.round = 90;
    arc.radius = 40;
    arc.spacing = 2;
    drawingOf({{1, arc}, {2, line("Flat", 5)}});
    m::show();
    m::selectRows({0, 1}, 0);
    m::resetbutton_Click();
    EXPECT_EQ(m::roundbox.caption, "0");
    EXPECT_EQ(m::radiusbox.caption, "-"); // the lines differ; a radius of 0 is below its minimum
    // Selecting the row again fills the boxes from its record, which still has its arc because no
    // OK was given. Reset then meets one line with one radius.
    m::selectRows({0}, 0);
    m::resetbutton_Click();
    EXPECT_EQ(m::radiusbox.caption, "40");
    m::okbutton_Click();
    EXPECT_EQ(text::textLineAt(1).round, 0);
    // The text is straight because its round is 0; the radius of 40 stays in the record.
    EXPECT_EQ(text::textLineAt(1).radius, 40);
    EXPECT_EQ(text::textLineAt(1).spacing, 0);

    // A text made wider than the plate grows it.
    const float plateBefore = store::workAreaLength;
    m::typeInBox(NumberBox::width, "1000");
    m::typeInBox(NumberBox::height, "150");
    m::okbutton_Click();
    EXPECT_GT(text::textLineAt(1).x2, plateBefore);
    EXPECT_GT(store::workAreaLength, plateBefore);
}

// The key starts with ten times the weight, plus 1 for italic, so 400 upright gives 4000 and 700
// italic gives 7001. An italic value of 255 counts as 1. The remaining fields follow the point and
// only decide between styles equal in both.
TEST_F(MultilineEditor, StyleKeysSortLightestAndUprightFirst) {
    platform::FontStyleInfo regular;
    regular.weight = 400;
    regular.metricsPitchAndFamily = 34;
    EXPECT_EQ(m::styleKey(regular), " 4000. 1 0 0 34");
    // The blanks in the key are skipped when it is read as a number, so the last fields become the
    // decimals .10034.
    EXPECT_DOUBLE_EQ(m::styleKeyValue(m::styleKey(regular)), 4000.10034);
    platform::FontStyleInfo boldItalic = regular;
    boldItalic.weight = 700;
    boldItalic.italic = 255;
    EXPECT_EQ(m::styleKey(boldItalic), " 7001. 1 0 0 34");
}

TEST_F(MultilineEditor, ARowsFontIsPreselectedAndAFamilyChoiceTakesItsFirstStyle) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::dejaVuSansBold, TestFace::liberationSans);
    drawingOf({{1, line("Sale", 5, 0, 400)}, {2, line("Bold", 5, 0, 700)}});
    m::show();
    // Gives the row of a family in the list. A family that is absent gives the number of items,
    // which is no valid row.
    const auto family = [](const std::string& name) {
        const auto& items = m::fontcombobox.items;
        return static_cast<int16_t>(std::find(items.begin(), items.end(), name) - items.begin());
    };
    ASSERT_EQ(m::fontcombobox.listIndex, family("DejaVu Sans"));
    // Stops the test before a listIndex of -1 is cast to an unsigned index on the next line.
    ASSERT_GE(m::fontstylecombobox.listIndex, 0);
    EXPECT_EQ(m::fontstylecombobox.items[static_cast<size_t>(m::fontstylecombobox.listIndex)], "Book");

    // Rows of one family in two styles: the family stays, the style is cleared, and OK after a
    // width leaves each row its own style.
    m::selectRows({0, 1}, 0);
    EXPECT_EQ(m::fontcombobox.listIndex, family("DejaVu Sans"));
    EXPECT_EQ(m::fontstylecombobox.listIndex, -1);
    m::typeInBox(NumberBox::width, "90");
    m::okbutton_Click();
    // With no style chosen, OK leaves the weights alone, so 400 and 700 both survive.
    EXPECT_EQ(text::textLineAt(1).weight, 400);
    EXPECT_EQ(text::textLineAt(2).weight, 700);

    // Both rows are still selected, so the family and its first style go to both, and the bold
    // second line ends at weight 400.
    m::selectFamilyRow(family("Liberation Sans"));
    // The order of the style keys: 4000, 4001, 7000 and 7001.
    EXPECT_EQ(m::fontstylecombobox.items, (std::vector<std::string>{"Regular", "Italic", "Bold", "Bold Italic"}));
    EXPECT_EQ(m::fontstylecombobox.listIndex, 0);
    EXPECT_TRUE(m::okbutton.enabled);
    EXPECT_EQ(text::currentFontChoice.family, "Liberation Sans");
    EXPECT_EQ(text::currentFontChoice.weight, 400);
    m::okbutton_Click();
    std::string face;
    text::faceNameToString(text::textLineAt(2), face);
    EXPECT_EQ(face, "Liberation Sans");
    EXPECT_EQ(text::textLineAt(2).weight, 400);
}

TEST_F(MultilineEditor, RowsKeepTheirLineIndexAndAnEmptiedTextIsNeverWritten) {
    NEED_FACES(TestFace::dejaVuSans);
    // Lines are counted from 1, so 1010 of them need 1011 entries.
    text::textLines.assign(1011, TextLineRecord{});
    text::textLineCapacity = 1010;
    for (int32_t i = 1; i <= 1010; ++i)
        text::textLineAt(i) = line("Line", 5);
    drawingOf({{7, line("Seven", 5)}, {1007, line("Thousand", 5)}});
    m::show();
    ASSERT_EQ(m::Lijst.items.size(), 1010u);
    EXPECT_EQ(m::Lijst.items[1006].substr(0, 12), "007*Thousand");
    m::selectRows({1006}, 1006);
    EXPECT_EQ(m::Text1.caption, "Thousand");
    m::typeInBox(NumberBox::width, "70");
    m::okbutton_Click();
    EXPECT_EQ(text::textLineAt(1007).widthPercent, 70);
    // Would be 70 if the index had been read back from the row's text.
    EXPECT_EQ(text::textLineAt(7).widthPercent, 100);

    // The text box emptied: the texts stay, the other boxes apply, and a beep tells.
    m::selectRows({6, 1006}, 6);
    const int beeps = platform::beepCount;
    m::typeText("");
    m::typeInBox(NumberBox::width, "60");
    m::okbutton_Click();
    EXPECT_EQ(text::textLineAt(7).text, "Seven");
    EXPECT_EQ(text::textLineAt(1007).text, "Thousand");
    EXPECT_EQ(text::textLineAt(7).widthPercent, 60);
    EXPECT_EQ(text::textLineAt(1007).widthPercent, 60);
    EXPECT_GT(platform::beepCount, beeps);

    // A row whose slot was freed meanwhile, and a line without its block, are left alone.
    text::textLineAt(7).text.clear();
    m::typeInBox(NumberBox::width, "50");
    m::selectRows({0, 6, 1006}, 0);
    m::typeInBox(NumberBox::width, "50");
    m::okbutton_Click();
    EXPECT_TRUE(text::textLineAt(7).text.empty());
    EXPECT_EQ(text::textLineAt(1).widthPercent, 100); // no block in the drawing
    EXPECT_EQ(text::textLineAt(1007).widthPercent, 50);
}

TEST_F(MultilineEditor, CancelEscAndTheCloseBoxHideItAndKeepWhatOkApplied) {
    NEED_FACES(TestFace::dejaVuSans);
    drawingOf({{1, line("Sale", 5)}});
    // One pass for each way of closing: the cancel button, Esc and the close box.
    for (int way = 0; way < 3; ++way) {
        m::show();
        // Another width in each pass, 90, 89 and 88, so that a value left from the pass before
        // cannot satisfy the check at the end.
        m::typeInBox(NumberBox::width, std::to_string(90 - way));
        m::okbutton_Click();
        m::typeInBox(NumberBox::width, "50"); // not applied
        if (way == 0) m::anuleerbutton_Click();
        if (way == 1) m::Form_KeyPress(27);
        if (way == 2) {
            // False refuses the unload: the close box only hides the form, which is why loaded
            // stays true.
            EXPECT_FALSE(m::Form_QueryUnload());
        }
        EXPECT_FALSE(m::form.visible) << way;
        EXPECT_TRUE(m::loaded) << way;
        EXPECT_TRUE(commands::mainWindowEnabled) << way;
        EXPECT_EQ(commands::activeFormId, commands::mainFormId) << way;
        EXPECT_EQ(text::textLineAt(1).widthPercent, static_cast<float>(90 - way)) << way;
    }
}

} // namespace

// The editor's window in the window font and in a larger one (a desktop set to larger letters):
// the height box shows a height of several digits whole, and the alignment list its four rows
// without scrolling.
TEST_F(MultilineEditor, TheWindowShowsAHeightsDigitsAndTheFourAlignmentRowsInSmallAndLargeLetters) {
    NEED_FACES(TestFace::dejaVuSans);
    drawingOf({{1, line("One", 1.852182f)}});
    // The application font is shared by the whole test program, so it is kept here and put back
    // after the loop.
    const QFont windowFont = QApplication::font();
    for (const double points : {windowFont.pointSizeF(), windowFont.pointSizeF() * 1.25}) {
        SCOPED_TRACE(points);
        QFont font = windowFont;
        font.setPointSizeF(points);
        // Set before the window is installed, so that its controls are laid out for this letter
        // size.
        QApplication::setFont(font);
        text::installMultilineformWindow();
        m::show();
        QWidget* window = text::multilineformWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(m::numberBox(NumberBox::height).caption, "1.852182");
        std::vector<std::string> faults;
        qmtest::checkControlFit("table editor", window, {}, faults);
        // checkControlFit may report other things as well; only those about a box that cannot show
        // its content whole count here.
        EXPECT_THAT(faults, ::testing::Not(::testing::Contains(::testing::HasSubstr("box shows"))));
        const auto* alignment = window->findChild<QListWidget*>("alignmentlistbox");
        ASSERT_EQ(alignment->count(), 4);
        // A scroll bar maximum of 0 means that the list has nothing to scroll. The loop below also
        // checks that each row lies entirely within the visible part.
        EXPECT_EQ(alignment->verticalScrollBar()->maximum(), 0);
        for (int row = 0; row < alignment->count(); ++row)
            EXPECT_TRUE(alignment->viewport()->rect().contains(alignment->visualItemRect(alignment->item(row))))
                << alignment->item(row)->text().toStdString();
        EXPECT_TRUE(window->rect().contains(alignment->geometry()));
        m::anuleerbutton_Click();
        // Deleted after closing, so that the next pass installs a new window in the larger
        // letters.
        delete window;
    }
    QApplication::setFont(windowFont);
}
