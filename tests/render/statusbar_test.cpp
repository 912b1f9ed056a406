/*
 * Checks the status bar's captions, colours, pointer and visibility against the state they are
 * built from. A test sets shared variables such as the zoom, the view mode, the units or the
 * selection, calls updateStatusBar (showLineInfo for the line details) and reads the labels back.
 * Wording is compared through marker(n), which marks the place of language text n, until the last
 * test loads the English table and checks real sentences. The colour tests lay figures in the
 * drawing rows first and then select them by start row, because the selection list points into
 * those rows.
 */
#include "render/statusbar.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "commands/statustexts.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "shared/selection.h"
#include "shared/drawingname.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "store/drawinginfo.h"
#include "store/workarea.h"
#include "store/drawingrows.h"
#include "store/figurebox.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <filesystem>
#include <initializer_list>
#include <string>

namespace {

using qmtest::marker;
using qmtest::putRows;

class StatusBar : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        qmtest::useMarkerTexts();
    }
};

// Colours are held with red in the low byte, green in the next and blue in the third. All three
// fit a float exactly, which matters because a figure's colour is stored in a Row.
constexpr int32_t red = 255, blue = 255 * 65536, green = 200 * 256;

// A drawing of selectable figures: start rows of each figure as the selection list holds them.
constexpr int32_t redFigure = 12, blueFigure = 20, unfilledFigure = 23, secondRedFigure = 31, strayText = 34,
                  colouredText = 40;

// Fills rows 7 to 45 without gaps, so the start rows above must change together with the lengths
// here. A header's second number counts the rows after it: {-30, 4} takes 5 rows, {-2, 2} takes 3
// and {-20, 5} takes 6. A polyline takes its fill from the -30 record just before it: the record
// at 7 to 11 colours the figure at 12. The polyline at 23 follows another polyline directly and so
// has no fill.
void layFigures() {
    qmtest::layOutline();
    auto boxRecord = [](int32_t row, float colour) {
        putRows(row, {{-30, 4}, {10, 10}, {20, 20}, {1, colour}, {1, 3}});
    };
    auto polyline = [](int32_t row) { putRows(row, {{-2, 2}, {10, 10}, {20, 20}}); };
    boxRecord(7, red);
    polyline(redFigure);
    boxRecord(15, blue);
    polyline(blueFigure);
    polyline(unfilledFigure);
    boxRecord(26, red);
    polyline(secondRedFigure);
    // A text block whose index row names text line 99 of a table of 10, and one naming line 1.
    putRows(strayText, {{-20, 5}, {30, 30}, {40, 30}, {40, 35}, {30, 35}, {99, 99}});
    putRows(colouredText, {{-20, 5}, {30, 40}, {40, 40}, {40, 45}, {30, 45}, {1, 1}});
    text::textLines[1].text = "A";
}

// Replaces the list and its count only; selektet, selRowTotal and tekstgeselekteerd keep their
// values, so a test that depends on them sets them itself. The same start row may be given twice.
void select(std::initializer_list<int32_t> startRows) {
    edit::aantalfiguren = 0;
    for (int32_t row : startRows)
        edit::selectionList[static_cast<size_t>(edit::aantalfiguren++)].startRow = static_cast<float>(row);
}

TEST_F(StatusBar, ZoomShowsTwoDecimalsHalvesToEven) {
    struct Case {
        float zoom;
        const char* label;
    };
    // The ties are values a float holds exactly: 0.125 is 12.5 hundredths and goes down to 12,
    // 0.375 is 37.5 and goes up to 38, 1.625 is 162.5 and goes down to 162. Trailing zeros are
    // dropped, as in 12.5 and 1.
    const Case cases[] = {{1.0f, "zoom 1"},      {0.125f, "zoom 0.12"}, {0.375f, "zoom 0.38"},
                          {1.625f, "zoom 1.62"}, {12.5f, "zoom 12.5"},  {0.05f, "zoom 0.05"},
                          {0.94f, "zoom 0.94"},  {3200.0f, "zoom 3200"}};
    for (const Case& c : cases) {
        render::zoom = c.zoom;
        commands::updateStatusBar();
        EXPECT_EQ(commands::zoomlabel.caption, c.label) << c.zoom;
    }
}

// The selection's size stands beside it while it lasts: a command that lets the selection go (an
// import, a pixelplot, a new drawing) leaves no size behind.
TEST_F(StatusBar, TheSelectionSizeGoesWithTheSelection) {
    // The sizes are planted by hand, since updateStatusBar does not work them out here: it leaves
    // them alone while selektet is 1 and empties them at 0.
    commands::selXlabel.caption = "12.5";
    commands::selYlabel.caption = "3.25";
    edit::selektet = 1;
    commands::updateStatusBar();
    EXPECT_EQ(commands::selXlabel.caption, "12.5");
    EXPECT_EQ(commands::selYlabel.caption, "3.25");
    edit::selektet = 0;
    commands::updateStatusBar();
    EXPECT_EQ(commands::selXlabel.caption, "");
    EXPECT_EQ(commands::selYlabel.caption, "");
}

TEST_F(StatusBar, PointCountIsTheRowsInUseAfterTheOutline) {
    // Free rows between figures, the used end's margin and the rows blanked since the last
    // compaction count for nothing; markers and block rows count.
    qmtest::layOutline();
    store::recountUsedRows();
    store::MINDERPUNT = -3;
    commands::updateStatusBar();
    EXPECT_EQ(commands::totpointslabel.caption, " 0 " + marker(48));
    // The first block covers rows 7 to 16 with two free {0, 0} rows inside it, and the second
    // starts at 30, which leaves a gap between them. The rows are counted again after both are
    // placed, so that the caption sees the new used end.
    putRows(7, {{-2, 2}, {10, 10}, {20, 20}, {0, 0}, {0, 0}, {-30, 4}, {10, 10}, {20, 20}, {0, -1}, {1, 3}});
    putRows(30, {{-2, 3}, {1, 1}, {2, 2}, {3, 3}});
    store::recountUsedRows();
    store::MINDERPUNT = -20;
    commands::updateStatusBar();
    EXPECT_EQ(commands::totpointslabel.caption, " 11 " + marker(48));
}

TEST_F(StatusBar, CapacityInThousandsRoundsHalfToEven) {
    struct Case {
        int32_t maxPunt;
        const char* label;
    };
    // The labels fit 500 being taken off before the rounding: 3000 gives 2.5 thousand, which goes
    // to 2, and 4000 gives 3.5, which goes to 4. 128500 comes out at exactly 128.
    const Case cases[] = {
        {128500, "max. 128,000 pnts."}, {3000, "max. 2,000 pnts."}, {4000, "max. 4,000 pnts."}};
    for (const Case& c : cases) {
        store::MAXPUNT = c.maxPunt;
        commands::updateStatusBar();
        EXPECT_EQ(commands::compilelabel.caption, c.label);
    }
}

TEST_F(StatusBar, FileNamesPastEighteenCharactersAreShortened) {
    struct Case {
        const char* name;
        const char* label;
    };
    // The first name has 18 characters with its extension and stays whole. The second has 19 and
    // becomes its first character, ".|." and its last 15 characters, so right at the limit the
    // label is no shorter than the name.
    const Case cases[] = {{"abcdefghijklmn.qlo", "file: abcdefghijklmn.qlo"},
                          {"abcdefghijklmno.qlo", "file: a.|.efghijklmno.qlo"},
                          {"Untitled.qlo", "file: Untitled.qlo"},
                          {"", "file: "}};
    for (const Case& c : cases) {
        files::drawingFileName = c.name;
        commands::updateStatusBar();
        EXPECT_EQ(commands::filenamebox.caption, c.label);
    }
}

TEST_F(StatusBar, PlateSizeInTheDisplayUnitWithTwoDecimals) {
    struct Case {
        float unitCm, length, width, factor;
        const char* unit;
        const char* sizes;
    };
    // The factor is the number of centimetres in one display unit: 786 x 0.1 cm is 78.6 cm,
    // divided by 2.54 that is 30.94 inch, and divided by 0.1 it is 786 mm.
    const Case cases[] = {
        {0.1f, 786, 563, 1.0f, "cm.", " 78.6 x 56.3 cm."},
        {0.1f, 786, 563, 2.54f, "inch", " 30.94 x 22.17 inch"},
        {0.1f, 786, 563, 0.1f, "mm.", " 786 x 563 mm."},
        // 7862.5 and 12.5 hundredths: halves go to the even neighbour.
        {1.0f, 78.625f, 0.125f, 1.0f, "cm.", " 78.62 x 0.12 cm."},
        {1.0f, 0.95f, 1.44f, 1.0f, "cm.", " 0.95 x 1.44 cm."},
    };
    for (const Case& c : cases) {
        store::unitCm = c.unitCm;
        store::workAreaLength = c.length;
        store::workAreaWidth = c.width;
        startup::displayUnitFactor = c.factor;
        startup::unitName = c.unit;
        commands::updateStatusBar();
        EXPECT_EQ(commands::filesizebox.caption, marker(5) + c.sizes);
    }
}

TEST_F(StatusBar, SelectionColourRules) {
    layFigures();
    // Differs from all the figure colours, so a match shows that the neutral colour was used and
    // not a fill.
    constexpr int32_t toolbar = 0x123456;
    commands::toolbarBackColour = toolbar;
    struct Case {
        std::initializer_list<int32_t> rows;
        bool boxShown;
        int32_t colour;
        const char* what;
    };
    // The box is hidden only when no selected figure has a fill. Filled and unfilled figures
    // together show the box in the toolbar's colour, in either order. Among filled figures a
    // colour that differs from the first one wins: blue, red, red gives red.
    const Case cases[] = {
        {{unfilledFigure, unfilledFigure}, false, toolbar, "all without fill"},
        {{unfilledFigure, redFigure}, true, toolbar, "unfilled then red"},
        {{redFigure, unfilledFigure}, true, toolbar, "red then unfilled"},
        {{redFigure, blueFigure}, true, blue, "red and blue: the one that differed"},
        {{blueFigure, redFigure, secondRedFigure}, true, red, "blue then reds"},
        {{redFigure, secondRedFigure}, true, red, "all red"},
        {{}, false, toolbar, "nothing selected"},
    };
    for (const Case& c : cases) {
        select(c.rows);
        // Clears what the previous case left, so that a box that is shown but not repainted fails
        // the check below.
        commands::linecolbox.backColour = 0;
        commands::updateStatusBar();
        EXPECT_EQ(commands::linecolbox.visible, c.boxShown) << c.what;
        EXPECT_EQ(commands::drawkleur.foreColour, c.colour) << c.what;
        if (c.boxShown) {
            EXPECT_EQ(commands::linecolbox.backColour, c.colour) << c.what;
        }
    }
}

TEST_F(StatusBar, TextBlockNamingNoTextLineCountsAsWithoutColour) {
    layFigures();
    constexpr int32_t toolbar = 0x123456;
    commands::toolbarBackColour = toolbar;
    select({strayText});
    ASSERT_NO_THROW(commands::updateStatusBar());
    EXPECT_FALSE(commands::linecolbox.visible);
    // -1 is the value for a figure without a colour; 0 could not serve, as it is black.
    EXPECT_EQ(store::figureFillColour, -1);

    // The stray text counts as an unfilled figure in a mix, so the box appears in the toolbar's
    // colour and not in red.
    select({strayText, redFigure});
    commands::updateStatusBar();
    EXPECT_TRUE(commands::linecolbox.visible);
    EXPECT_EQ(commands::drawkleur.foreColour, toolbar);

    // A damaged index row holding no number at all.
    store::drawingRows[strayText + 5].x = -1.0e30f;
    // The index row is the sixth of the block, hence strayText + 5. Its value lies far outside the
    // int32_t range, where a plain conversion from float is undefined in C++, so the range has to
    // be tested before the number is used as an index.
    select({strayText});
    ASSERT_NO_THROW(commands::updateStatusBar());
    EXPECT_FALSE(commands::linecolbox.visible);
}

TEST_F(StatusBar, TextBlockTakesItsTextLinesColour) {
    layFigures();
    // The block's index row holds 1, so the colour is looked up in textLines[1] and not in a -30
    // record.
    text::textLines[1].colour = green;
    select({colouredText});
    commands::updateStatusBar();
    EXPECT_TRUE(commands::linecolbox.visible);
    EXPECT_EQ(commands::drawkleur.foreColour, green);
    EXPECT_EQ(store::figureFillColour, green);
    // Green comes first and red differs from it, so red wins: text colours follow the same rule as
    // fills.
    select({colouredText, redFigure});
    commands::updateStatusBar();
    EXPECT_EQ(commands::drawkleur.foreColour, red);
}

TEST_F(StatusBar, SelectModeDescribesTheSelection) {
    layFigures();
    struct Case {
        int16_t figures, texts;
        int32_t rows;
        const char* info;
        std::string caption;
    };
    // A text accounts for 4 rows of the total. In the mixed case 2 texts take 8 of the 20 rows,
    // which leaves the 12 points shown. When all the figures are texts, one shows its description
    // and several show their number.
    const Case cases[] = {
        {3, 0, 120, "", " 3" + marker(848) + " 120 " + marker(48)},
        {1, 1, 4, "Arial 1", "Text  Arial 1"},
        {2, 2, 8, "", " 2 lines of Text "},
        {3, 2, 20, "", " 2 Text + fig  12 " + marker(48)},
        {0, 0, 50, "", " 0" + marker(848) + " 0 " + marker(48)},
    };
    for (const Case& c : cases) {
        // Puts three real figures in the list before the count is overwritten, because select sets
        // the count too. A case may not ask for more than 3 figures, or the entries past the third
        // would be whatever the list held before.
        select({redFigure, redFigure, redFigure});
        edit::aantalfiguren = c.figures;
        edit::tekstgeselekteerd = c.texts;
        edit::selRowTotal = c.rows;
        edit::selectedTextInfo = c.info;
        commands::updateStatusBar();
        EXPECT_EQ(commands::linename.caption, c.caption);
        EXPECT_EQ(commands::linename.foreColour, 0);
    }
    EXPECT_EQ(edit::selRowTotal, 0); // an empty selection has no rows
}

TEST_F(StatusBar, PaletteFrameInSelectMode) {
    struct Case {
        int16_t viewMode, showLeftToolbar;
        bool before, after;
    };
    // View mode 10 with the left toolbar on shows the frame; with the toolbar off the frame stays
    // as it was, which is why both starting states are tried. The other view modes hide it.
    const Case cases[] = {{10, 1, false, true},
                          {10, 0, true, true},
                          {10, 0, false, false},
                          {0, 1, true, false},
                          {1, 1, true, false}};
    for (const Case& c : cases) {
        render::viewMode = c.viewMode;
        commands::showLeftToolbar = c.showLeftToolbar;
        commands::fillframe.visible = c.before;
        commands::updateStatusBar();
        EXPECT_EQ(commands::fillframe.visible, c.after) << c.viewMode << " " << c.showLeftToolbar;
    }
    // showLeftToolbar is still 1 from the last case, so in select mode the frame would stay; the
    // box tool alone makes it go.
    render::viewMode = 10;
    commands::fillframe.visible = true;
    commands::editMode = commands::editBox;
    commands::updateStatusBar();
    EXPECT_FALSE(commands::fillframe.visible);
}

TEST_F(StatusBar, PromptLineAndPointerPerTool) {
    using commands::CanvasPointer;
    edit::selectedTextInfo = "Arial";
    struct Case {
        int16_t mode, selektet;
        std::string prompt;
        CanvasPointer pointer;
        int16_t picture;
        std::string line;
    };
    const std::string none = marker(846);
    // Picture 0 and an empty line mean that the case does not check them. The order counts for the
    // last case: its arrow is the one left by the mode 0 cases before it.
    const Case cases[] = {
        {1, 0, marker(86) + marker(568), CanvasPointer::custom, 2, none},
        {2, 0, marker(453), CanvasPointer::custom, 3, none},
        {3, 0, marker(454), CanvasPointer::custom, 4, " box "},
        {4, 0, marker(455), CanvasPointer::custom, 5, "bezier ellips"},
        {5, 0, marker(452), CanvasPointer::custom, 7, "arc circle"},
        {6, 0, marker(546), CanvasPointer::custom, 8, "Text Arial"},
        {0, 0, marker(844), CanvasPointer::arrow, 0, ""},
        {0, 1, marker(844) + marker(845), CanvasPointer::arrow, 0, ""},
        {0, 2, marker(844) + marker(851), CanvasPointer::arrow, 0, ""},
        {0, 9, marker(844), CanvasPointer::arrow, 0, ""},
        {7, 0, "", CanvasPointer::arrow, 0, none}, // no such tool: empty prompt, pointer as it was
    };
    for (const Case& c : cases) {
        commands::editMode = c.mode;
        edit::selektet = c.selektet;
        // Planted so that the empty prompt of mode 7 proves the old text was replaced and not
        // merely absent.
        commands::setCommandText("a message the prompt replaces");
        commands::updateStatusBar();
        EXPECT_EQ(commands::commandbox.caption, c.prompt) << c.mode << " " << c.selektet;
        EXPECT_EQ(commands::tekeningPointer, c.pointer) << c.mode;
        if (c.picture != 0) {
            EXPECT_EQ(commands::tekeningPointerPicture, c.picture) << c.mode;
        }
        if (!c.line.empty()) {
            EXPECT_EQ(commands::linename.caption, c.line) << c.mode;
        }
    }
}

TEST_F(StatusBar, ViewModeLabelNamesTheMenuItem) {
    // The menu's order is not that of the view modes: mode 10 takes item 0, mode 0 item 1 and mode
    // 1 item 2. Other modes give an empty label.
    commands::schermmenuItem[0].caption = "Colour view";
    commands::schermmenuItem[1].caption = "Normal";
    commands::schermmenuItem[2].caption = "Wire frame";
    struct Case {
        int16_t viewMode;
        const char* label;
    };
    const Case cases[] = {{0, "Normal"}, {1, "Wire frame"}, {10, "Colour view"}, {2, ""}, {3, ""}};
    for (const Case& c : cases) {
        render::viewMode = c.viewMode;
        // Switched off before each call, so the check shows that the update enables the label,
        // even when its caption is empty.
        commands::viewmodelabel.enabled = false;
        commands::updateStatusBar();
        EXPECT_EQ(commands::viewmodelabel.caption, c.label);
        EXPECT_TRUE(commands::viewmodelabel.enabled);
    }
}

TEST_F(StatusBar, LineInfoNamesTypeCountAndPoint) {
    struct Case {
        int16_t type, count, point;
        std::string typeText;
        int32_t colour;
    };
    // Count and point start from 0 and are shown one higher: {-1, 4, 1} reads as 5 points, point
    // 2. For type -3 the name depends on the count as well, and a count without a name, such as 6,
    // keeps the colour but leaves the name empty.
    const Case cases[] = {
        {-1, 4, 1, marker(42), 175 * 256},
        {-2, 1, 0, marker(43), 255},
        {-3, 2, 0, marker(44), 100 * 256 + 225 * 65536},
        {-3, 3, 2, marker(45), 100 * 256 + 225 * 65536},
        {-3, 4, 0, marker(46), 100 * 256 + 225 * 65536},
        {-3, 6, 0, "", 100 * 256 + 225 * 65536},
        {-4, 9, 3, marker(47), 122 * 256 + 215 * 65536},
        {-20, 4, 0, "", 0},
    };
    for (const Case& c : cases) {
        store::curType = c.type;
        store::curCount = c.count;
        store::curPoint = c.point;
        commands::showLineInfo();
        const std::string expected = c.typeText + " " + std::to_string(c.count + 1) + " " + marker(48) +
                                     ", " + marker(49) + " " + std::to_string(c.point + 1);
        EXPECT_EQ(commands::linename.caption, expected) << c.type << " " << c.count;
        EXPECT_EQ(commands::linename.foreColour, c.colour) << c.type << " " << c.count;
    }
}

TEST_F(StatusBar, EnglishTextsReadAsAStatusLine) {
    // The table is copied under the name the loader reads, so this has to come before
    // loadLanguageTable. copy_file without options fails when the target exists, so the test's
    // directory may not hold a qlotext.ini yet.
    std::filesystem::copy_file(std::string(QM_SOURCE_DATA_DIR) + "/QLOTXTEN.ini", dir + "/qlotext.ini");
    startup::loadLanguageTable(1);
    // Texts the other tests see only as markers; an empty one would leave a hole in a caption
    // without failing any of them.
    for (int n :
         {5, 8, 9, 42, 43, 44, 45, 46, 47, 48, 49, 86, 452, 453, 454, 455, 546, 568, 844, 845, 846, 848, 851})
        EXPECT_FALSE(startup::languageText(n).empty()) << n;
    commands::updateStatusBar();
    // These captions rest on the state the test environment starts with: a plate of 78.6 x 56.3 cm
    // and nothing selected. They also check the spacing inside the texts, as text 848 must bring
    // its own leading space and comma.
    EXPECT_EQ(commands::filesizebox.caption, "Plate 78.6 x 56.3 cm.");
    EXPECT_EQ(commands::linename.caption, " 0 figures, 0 points");
    EXPECT_EQ(commands::commandbox.caption, "Select figures");
}

} // namespace
