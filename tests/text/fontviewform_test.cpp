// The text dialog on real fonts under the tests' own font configuration, driven through its
// handlers as the window drives them: the font lists, the boxes and their corrections, the
// sample text, the preview scale, the two roles, OK and Cancel with their undo steps, the
// default text settings' file and the program's own stroke fonts.
#include "commands/kleurform.h"
#include "files/newdrawing.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/littleendian.h"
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
#include "support/filesizelimit.h"
#include "support/signrecord.h"
#include "support/fontconfiguration.h"
#include "support/testenv.h"
#include "text/fontviewform.h"
#include "text/strokefonts.h"
#include "text/textengine.h"
#include "text/textfigures.h"
#include "text/textremeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

using qmtest::TestFace;
using text::TextLineRecord;
namespace dialog = text::fontviewform;
using dialog::ParameterBox;

// The tests call the dialog's handlers directly, with no window. What they read and change is
// mostly namespace-level state of the program, such as currentTextLine, the list boxes and the
// undo position, so SetUp puts the parts they depend on back to known values.
class FontViewForm : public qmtest::QmTest {
protected:
    // The base class is set up first, because the lines after it use dir. Zoom, drawing unit and
    // display unit are all 1, so a number typed in a box is the number expected in the record;
    // tests about units set their own.
    void SetUp() override {
        QmTest::SetUp();
        fonts = std::make_unique<qmtest::TestFontConfiguration>(dir);
        platform::driveRoot = platform::programFolder = dir; // where the stroke fonts' folders are
        // Texts 0 to 880 exist but are empty, so a lookup by number stays in range. Only the six
        // that the tests compare are filled in.
        startup::languageTexts.assign(881, std::string());
        for (const auto& [n, t] : {std::pair{525, "TrueType fonts"}, {526, "All fonts"}, {557, "Own stroke fonts"},
                                   {542, "Left"}, {543, "Centre"}, {544, "Right"}})
            startup::languageTexts[static_cast<size_t>(n)] = t;
        store::newDrawing(0);
        render::zoom = 1;
        render::offX = 0;
        render::offY = 480;
        store::unitCm = 1;
        startup::displayUnitFactor = 1;
    }

    // GetDefaultFontTakesTheStoredSettingsAndReportsADamagedFileOnce counts on the default height
    // of 20 as the value that must stay when there is no file.
    static TextLineRecord record(const std::string& face, const std::string& textOf, float height = 20) {
        return qmtest::textRecord(face, textOf, 100, 100, height, 1.5f);
    }

    // The record in slot 1 as a text block at row 7, measured as the drawing holds it, selected.
    static void selectedText(const TextLineRecord& r) {
        // Rows 7 to 12 are cleared first, then the first and the last are filled; the corner rows
        // between stay zero until OK writes them.
        text::textLineAt(1) = r;
        for (int32_t k = 0; k < 6; ++k) store::rowAt(7 + k) = store::Row{0, 0};
        store::rowAt(7) = {-20, 5};
        store::rowAt(12) = {1, 1};
        // The rows were written directly, so the count of used rows has to be brought up to date.
        // The current row is set before restoreTextParameters, which takes no argument and so has
        // to find its text from the state left here.
        store::recountUsedRows();
        store::curRow = 7;
        store::restoreTextParameters();
        // The selection is set by hand instead of by a click: the flags, the number of figures and
        // the list entry with the block's first and last row have to agree.
        edit::selektet = 1;
        edit::aantalfiguren = 1;
        edit::tekstgeselekteerd = 1;
        edit::selectionList[0] = {7, 12};
    }

    // Command 71's opening: its undo point, then the dialog.
    static void open() {
        std::string caption;
        // The undo point is pushed before the dialog shows, because Cancel and an OK without
        // changes are expected to drop it again. Tests therefore take undoSlotNow before open and
        // compare with it afterwards.
        store::pushUndoState(caption, 71, 0, 0, 0);
        dialog::show();
    }

    static int16_t undoSlotNow() { return store::undoNewest; }

    // Setting the caption alone leaves the record as it was; the validate handler corrects the
    // text and carries the value into currentTextLine.
    static void type(ParameterBox box, const std::string& typed) {
        dialog::parameterBox(box).caption = typed;
        dialog::parameterBox_Validate(box);
    }

    // One pixel of value 0, which is black, is enough, so this tells that something was drawn but
    // not what.
    static bool paintedPreview() {
        for (int32_t y = 0; y < dialog::outpictureHeight; ++y)
            for (int32_t x = 0; x < dialog::outpictureWidth; ++x)
                if (dialog::outpicture.getPixel(x, y) == 0) return true;
        return false;
    }

    // Compares with the canvas's own background colour, so it holds for a canvas of any
    // background.
    static bool blank(const platform::Canvas& c) {
        for (int32_t y = 0; y < c.height(); ++y)
            for (int32_t x = 0; x < c.width(); ++x)
                if (c.getPixel(x, y) != c.backColour) return false;
        return true;
    }

    static bool sameRow(const store::Row& a, const store::Row& b) { return a.x == b.x && a.y == b.y; }

    // A family that is not listed gives the number of items, one past the last row, so the test
    // must first make sure that the face is there.
    static int16_t familyRow(const std::string& family) {
        const auto& items = dialog::fontfamilielistbox.items;
        return static_cast<int16_t>(std::find(items.begin(), items.end(), family) - items.begin());
    }

    // Held by pointer because its constructor needs dir, which is ready only once the base class
    // has been set up.
    std::unique_ptr<qmtest::TestFontConfiguration> fonts;
};

#define NEED_FACES(...) QM_NEED_FACES(*fonts, __VA_ARGS__)

// ---- The lists

TEST_F(FontViewForm, LoadListsTheTrueTypeFamiliesSortedAndPreviewsTheFirstStyle) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    dialog::Form_Load();
    const std::vector<std::string>& families = dialog::fontfamilielistbox.items;
    // The checks below read element 0, so the test has to stop here if the list is too short.
    ASSERT_GE(families.size(), 2u);
    std::vector<std::string> expected;
    for (const platform::FontStyleInfo& f : platform::listFontFamilies(true)) expected.push_back(f.face);
    // Sorted without regard to case. The strings are taken by value, so the lower-casing touches
    // copies and the expected names keep their capitals; the unsigned char keeps bytes above 127
    // from reaching tolower as negative numbers.
    std::sort(expected.begin(), expected.end(), [](std::string a, std::string b) {
        for (std::string* s : {&a, &b})
            std::transform(s->begin(), s->end(), s->begin(), [](unsigned char c) { return std::tolower(c); });
        return a < b;
    });
    EXPECT_EQ(families, expected);
    EXPECT_EQ(dialog::fontslabel.caption, "TrueType fonts   " + std::to_string(families.size()));
    EXPECT_EQ(dialog::fontfamilielistbox.listIndex, 0);
    EXPECT_EQ(dialog::fontstylelistbox.listIndex, 0);
    EXPECT_EQ(dialog::chosenStyleKey, families[0] + "," + dialog::fontstylelistbox.items[0]);
    EXPECT_EQ(text::textFont.info().face, families[0]); // the preview's font (its sample is still empty)
    // A search from the end limited to position 0 finds the text only at the start, so this is a
    // "starts with" test.
    EXPECT_EQ(dialog::usedfontbox.caption.rfind(families[0] + ", weight", 0), 0u);
    EXPECT_FALSE(dialog::roundbox.enabled || dialog::radiusbox.enabled || dialog::roundlabel.enabled ||
                 dialog::radiuslabel.enabled);
    EXPECT_EQ(dialog::alignmentlistbox.items, (std::vector<std::string>{"Left", "Centre", "Right"}));
    // The test folder has no stroke fonts here, so there is one kind of font and nothing to
    // choose: the box for the kind stays hidden.
    EXPECT_EQ(dialog::soortfontbox.items, std::vector<std::string>{"True Types"});
    EXPECT_FALSE(dialog::soortfontbox.visible || dialog::qlofontslist.visible);

    dialog::CmdListFonts_Click();
    EXPECT_EQ(dialog::fontfamilielistbox.items, expected); // every listed face has outlines
    EXPECT_EQ(dialog::fontslabel.caption, "All fonts   " + std::to_string(families.size()));
}

TEST_F(FontViewForm, StylesSortByWeightThenItalicAndAStyleClickChoosesAndPreviewsIt) {
    NEED_FACES(TestFace::liberationSans);
    dialog::Form_Load();
    dialog::selectFamilyRow(familyRow("Liberation Sans"));
    EXPECT_EQ(dialog::fontstylelistbox.items, (std::vector<std::string>{"Regular", "Italic", "Bold", "Bold Italic"}));
    // The sort key is the weight followed by 0 for upright or 1 for italic: 400 upright gives
    // "4000", 700 italic "7001". With weights of three digits the order of the strings is also the
    // order of the numbers.
    EXPECT_EQ(dialog::fontstylesortlistbox.items, (std::vector<std::string>{"4000", "4001", "7000", "7001"}));
    EXPECT_EQ(dialog::chosenStyleKey, "Liberation Sans,Regular");

    dialog::typeSampleText("Ag");
    // Typing the sample has already drawn it, so the preview is wiped; what paintedPreview finds
    // further down can only come from the style click.
    dialog::outpicture.clear();
    dialog::selectStyleRow(2);
    EXPECT_EQ(dialog::chosenStyleKey, "Liberation Sans,Bold");
    ASSERT_TRUE(dialog::chosenStyle);
    EXPECT_EQ(dialog::chosenStyle->weight, 700);
    EXPECT_EQ(text::textFont.info().weight, 700);
    EXPECT_EQ(dialog::fontstylelistbox.listIndex, 2);
    // A flag left set would make the dialog pass over the user's next click on a style.
    EXPECT_FALSE(dialog::skipStyleClick);
    EXPECT_TRUE(paintedPreview());

    // A record's font brings the lists to its family and style, the clicks skipped.
    TextLineRecord r = record("Liberation Sans", "");
    r.weight = 700;
    // Any value but zero serves as italic here; with weight 700 it must lead to row 3, Bold
    // Italic.
    r.italic = 255;
    text::currentTextLine = r;
    double x = 0, y = 0;
    text::selectTextFont(1, x, y);
    EXPECT_EQ(dialog::fontfamilielistbox.listIndex, familyRow("Liberation Sans"));
    EXPECT_EQ(dialog::fontstylelistbox.listIndex, 3);
    EXPECT_EQ(dialog::chosenStyleKey, "Liberation Sans,Bold Italic");
    EXPECT_FALSE(dialog::skipStyleClick);
}

// ---- The boxes

TEST_F(FontViewForm, TypedNumbersAreCorrectedByTheirBoxesRules) {
    struct Case {
        const char *typed;
        float defaultValue, minValue, maxValue;
        double expected;
    };
    // A decimal comma counts as a point and text after the number is ignored. The limits
    // themselves are allowed, but a number beyond them gives the default and not the nearest
    // limit: 1000.1 becomes 100. A zero also gives way to the default, as "0" with default 100
    // shows.
    const Case cases[] = {
        {"12,5", 100, -1000, 1000, 12.5}, {"12.5 cm", 100, -1000, 1000, 12.5}, {"wide", 100, -1000, 1000, 100},
        {"0", 100, -1000, 1000, 100},     {"1000", 100, -1000, 1000, 1000},   {"1000.1", 100, -1000, 1000, 100},
        {"-1000", 100, -1000, 1000, -1000}, {"0", 0, -1000, 1000, 0},         {"bad", 1.5f, -10, 10, 1.5},
        {"1e999", 0, -360, 360, 0},
    };
    for (const Case& c : cases) {
        // The corrected text is read back as a number, so the test does not depend on how it is
        // written.
        const std::string corrected = dialog::checknumm(c.typed, c.defaultValue, c.minValue, c.maxValue);
        EXPECT_DOUBLE_EQ(vb::val(corrected), c.expected) << c.typed;
    }

    // The height's default is 5 cm in the display unit (2.5 taken for the inch).
    struct Unit {
        float factor;
        double shown;
    };
    // The record holds drawing units of 0.5 cm: 5 cm with factor 1 is 5 * 1 / 0.5 = 10, and 50 mm
    // with factor 0.1 is 10 too. The inch gives 2 * 2.54 / 0.5 = 10.16, because its shown default
    // is the round 2.
    for (const Unit u : {Unit{2.54f, 2}, Unit{1, 5}, Unit{0.1f, 50}}) {
        startup::displayUnitFactor = u.factor;
        store::unitCm = 0.5f;
        type(ParameterBox::height, "none");
        EXPECT_FLOAT_EQ(text::currentTextLine.height, static_cast<float>(u.shown * u.factor / 0.5)) << u.factor;
    }
    store::unitCm = 1;
    startup::displayUnitFactor = 1;
    type(ParameterBox::width, "12,5");
    EXPECT_FLOAT_EQ(text::currentTextLine.widthPercent, 12.5f);
    // A pitch that cannot be read becomes 1.5, whereas the reset button further down puts 1.7; the
    // two defaults differ.
    type(ParameterBox::interline, "x");
    EXPECT_FLOAT_EQ(text::currentTextLine.interline, 1.5f);
    type(ParameterBox::spacing, "0");
    EXPECT_FLOAT_EQ(text::currentTextLine.spacing, 0);
    // Given a value first, so that the check below can see that typing a rotation clears it.
    text::currentTextLine.spareAngle = 12;
    type(ParameterBox::rotation, "30");
    EXPECT_FLOAT_EQ(text::currentTextLine.rotation, 30);
    EXPECT_FLOAT_EQ(text::currentTextLine.spareAngle, 0);
    EXPECT_EQ(vb::val(dialog::rotationbox.caption), 30);

    // Reset puts 1.7 as the pitch, 100 as the width, and keeps the height.
    text::currentTextLine.height = 33;
    dialog::resetbutton_Click();
    EXPECT_FLOAT_EQ(text::currentTextLine.interline, 1.7f);
    EXPECT_FLOAT_EQ(text::currentTextLine.widthPercent, 100);
    EXPECT_FLOAT_EQ(text::currentTextLine.rotation, 0);
    EXPECT_FLOAT_EQ(text::currentTextLine.height, 33);
}

TEST_F(FontViewForm, TheArcBoxesFollowTheSampleAndChangeNothingWhenLeftUnedited) {
    NEED_FACES(TestFace::dejaVuSans);
    dialog::Form_Load();
    text::currentTextLine = record("DejaVu Sans", "Arc");
    text::currentTextLine.baseEnd = {200, 100};
    // The record was assigned directly, so the boxes still show older values; they have to be
    // filled from it before any of them is validated.
    dialog::showTextParameters();

    // The round box shows the angle without its sign; the record keeps the sign.
    type(ParameterBox::round, "-30");
    EXPECT_FLOAT_EQ(text::currentTextLine.round, -30);
    EXPECT_EQ(dialog::roundbox.caption.find('-'), std::string::npos);
    EXPECT_GT(text::currentTextLine.radius, 0);

    // Leaving a box as shown recomputes nothing.
    text::currentTextLine.radius = 123;
    // The radius of 123 is planted and does not fit the angle, so any recalculation would replace
    // it. The round box shows 30 for an angle of -30, so reading an unedited box back would also
    // lose the sign.
    dialog::parameterBox_Validate(ParameterBox::round);
    dialog::parameterBox_Validate(ParameterBox::radius);
    EXPECT_FLOAT_EQ(text::currentTextLine.radius, 123);
    EXPECT_FLOAT_EQ(text::currentTextLine.round, -30);

    // A line break zeroes and disables both boxes; without it they come back, still 0.
    dialog::typeSampleText("Two\r\nlines");
    EXPECT_FLOAT_EQ(text::currentTextLine.round, 0);
    EXPECT_FLOAT_EQ(text::currentTextLine.radius, 0);
    EXPECT_FALSE(dialog::roundbox.enabled || dialog::radiusbox.enabled);
    dialog::typeSampleText("One line");
    EXPECT_TRUE(dialog::roundbox.enabled && dialog::radiusbox.enabled);
    EXPECT_FLOAT_EQ(text::currentTextLine.round, 0);
    EXPECT_EQ(text::currentTextLine.text, "One line");
}

TEST_F(FontViewForm, ThePreviewScaleSetsTheGlyphScale) {
    // The scale is value / 100 * 9.99 / 8.05: for 60 that is 0.6 * 1.24099 = 0.7446, for 300 it is
    // 3.7230. The tolerance is half a unit in the last decimal given.
    for (const auto& [value, scale] : {std::pair{8, 0.0993f}, {300, 3.7230f}, {60, 0.7446f}}) {
        dialog::setPreviewScale(value);
        EXPECT_NEAR(text::glyphScale, scale, 0.00005f) << value;
        EXPECT_EQ(text::advanceScale, text::glyphScale);
    }
}

// ---- Roles, OK and Cancel

TEST_F(FontViewForm, WithoutASelectedTextTheDefaultsAreEditedAndFilledInDefaultsAreWritten) {
    NEED_FACES(TestFace::dejaVuSans);
    dialog::Form_Load();
    // With an empty record the dialog has to fill in its own values on opening: the sample
    // "Quillomark", height 40, width 100, spacing 0 and pitch 1.7.
    text::defaultTextLine = TextLineRecord{}; // no settings at all
    const int16_t before = undoSlotNow();
    open();
    EXPECT_EQ(commands::activeFormId, dialog::fontviewformId);
    EXPECT_FALSE(commands::mainWindowEnabled);
    // Row 0 stands for no text in the drawing, which makes OK write to the defaults instead of to
    // a text line.
    EXPECT_EQ(dialog::editedTextRow, 0);
    const TextLineRecord& r = text::currentTextLine;
    EXPECT_EQ(r.text, "Quillomark");
    EXPECT_EQ(dialog::TxtSample.caption, "Quillomark");
    EXPECT_EQ(r.outputMode, 1);
    EXPECT_EQ(std::vector<float>({r.height, r.widthPercent, r.spacing, r.interline}),
              std::vector<float>({40, 100, 0, 1.7f}));
    EXPECT_TRUE(paintedPreview());
    // The file is there as soon as the dialog has opened, before OK. It is 146 bytes, the length
    // of the record without any text.
    ASSERT_TRUE(platform::fileExists(text::defaultTextFile));
    EXPECT_EQ(platform::fileLength(text::defaultTextFile), 146);

    type(ParameterBox::height, "12");
    dialog::okbutton_Click();
    EXPECT_FLOAT_EQ(text::defaultTextLine.height, 12);
    EXPECT_EQ(undoSlotNow(), before); // the command's undo point is dropped
    EXPECT_FALSE(dialog::form.visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
    EXPECT_EQ(commands::activeFormId, 5);
}

TEST_F(FontViewForm, OkStoresAChangedTextWithItsBoxAndKeepsOneUndoStep) {
    NEED_FACES(TestFace::dejaVuSans);
    dialog::Form_Load();
    selectedText(record("DejaVu Sans", "Sign"));
    // A copy and not a reference, because OK overwrites the slot it would refer to.
    const TextLineRecord stored = text::textLineAt(1);

    // Unchanged: the undo point goes, nothing is written.
    int16_t before = undoSlotNow();
    open();
    EXPECT_EQ(dialog::editedTextRow, 7);
    EXPECT_EQ(text::currentTextLine.text, "Sign");
    EXPECT_EQ(dialog::fontfamilielistbox.items[static_cast<size_t>(dialog::fontfamilielistbox.listIndex)], "DejaVu Sans");
    dialog::okbutton_Click();
    EXPECT_EQ(undoSlotNow(), before);
    EXPECT_FALSE(text::textLinesDiffer(text::textLineAt(1), stored));

    // A new style and height: measured, stored, corners rewritten, one undo step.
    open();
    // The row is looked up by the style's name, since the order depends on which faces of the
    // family are installed. If Bold is missing the index equals the number of items, which the
    // next check catches.
    const int16_t bold = static_cast<int16_t>(
        std::find(dialog::fontstylelistbox.items.begin(), dialog::fontstylelistbox.items.end(), "Bold") -
        dialog::fontstylelistbox.items.begin());
    ASSERT_LT(static_cast<size_t>(bold), dialog::fontstylelistbox.items.size());
    dialog::selectStyleRow(bold);
    type(ParameterBox::height, "40");
    dialog::okbutton_Click();
    const TextLineRecord& t = text::textLineAt(1);
    EXPECT_EQ(t.weight, 700);
    EXPECT_FLOAT_EQ(t.height, 40);
    EXPECT_EQ(t.outputMode, 2);
    // Going from height 20 to 40 about doubles the width of the same text. Asking for more than
    // 1.5 times leaves room for the change of style and for rounding, yet fails if the box was not
    // measured again.
    EXPECT_GT(t.x2 - t.x1, 1.5f * (stored.x2 - stored.x1));
    // Rows 8 and 10 hold opposite corners of the new box, so together they cover all four of its
    // sides.
    EXPECT_TRUE(sameRow(store::rowAt(8), {t.x1, t.y2}));
    EXPECT_TRUE(sameRow(store::rowAt(10), {t.x2, t.y1}));
    EXPECT_NE(undoSlotNow(), before);
    // The style chosen for this text also becomes the default for new texts.
    EXPECT_EQ(text::defaultTextLine.weight, 700);

    // A blank text is deleted with a beep, the selection cleared.
    const int beeps = platform::beepCount;
    open();
    // Spaces and a line break alone count as no text. Row 7 and the slot's text must then both be
    // emptied, or the drawing would keep half of a text block.
    dialog::typeSampleText("  \r\n");
    dialog::okbutton_Click();
    EXPECT_EQ(platform::beepCount, beeps + 1);
    EXPECT_TRUE(sameRow(store::rowAt(7), {0, 0}));
    EXPECT_TRUE(text::textLineAt(1).text.empty());
    EXPECT_EQ(edit::selektet, 0);
    EXPECT_EQ(edit::tekstgeselekteerd, 0);
}

TEST_F(FontViewForm, CancelEscAndTheCloseBoxDropTheEditsAndTheUndoPoint) {
    NEED_FACES(TestFace::dejaVuSans);
    dialog::Form_Load();
    selectedText(record("DejaVu Sans", "Keep"));
    const TextLineRecord stored = text::textLineAt(1);
    const TextLineRecord defaults = text::defaultTextLine;
    // All three ways out must leave the same state, so they share one set of checks; the number
    // printed on failure tells which way it was. The undo position is taken anew in each pass.
    for (int way = 0; way < 3; ++way) {
        const int16_t before = undoSlotNow();
        open();
        type(ParameterBox::width, "50");
        dialog::typeSampleText("Changed");
        if (way == 0) dialog::anuleerbutton_Click();
        // 27 is the key code of Esc.
        if (way == 1) dialog::Form_KeyDown(27);
        if (way == 2) {
            // False refuses the unloading: the close box only hides the dialog, which is why it is
            // still loaded afterwards.
            EXPECT_FALSE(dialog::Form_QueryUnload());
        }
        EXPECT_FALSE(text::textLinesDiffer(text::textLineAt(1), stored)) << way;
        EXPECT_FALSE(text::textLinesDiffer(text::defaultTextLine, defaults)) << way;
        EXPECT_EQ(undoSlotNow(), before) << way;
        EXPECT_FALSE(dialog::form.visible) << way;
        EXPECT_TRUE(dialog::loaded) << way;
        EXPECT_TRUE(commands::mainWindowEnabled) << way;
        EXPECT_EQ(commands::activeFormId, 5) << way;
    }
}

TEST_F(FontViewForm, EditsSurviveTheColourChooserAndOkStoresTheColourWithThem) {
    NEED_FACES(TestFace::dejaVuSans);
    dialog::Form_Load();
    selectedText(record("DejaVu Sans", "Red"));
    open();
    type(ParameterBox::width, "80");
    dialog::Kleurbutton_Click();
    EXPECT_TRUE(startup::kleurform::visible);
    EXPECT_FALSE(dialog::form.enabled);
    // Sliders 0, 1 and 2 are red, green and blue, which gives the rgb(255, 0, 0) checked at the
    // end.
    startup::kleurform::setSliderValue(0, 255);
    startup::kleurform::setSliderValue(1, 0);
    startup::kleurform::setSliderValue(2, 0);
    startup::kleurform::okbutton_Click();
    EXPECT_TRUE(dialog::form.enabled);
    dialog::Form_Activate(); // back at the front: nothing is loaded again
    // The stored text still has its old width at this point, so loading it again on activation
    // would have replaced the 80.
    EXPECT_FLOAT_EQ(text::currentTextLine.widthPercent, 80);
    dialog::okbutton_Click();
    EXPECT_FLOAT_EQ(text::textLineAt(1).widthPercent, 80);
    EXPECT_EQ(text::textLineAt(1).colour, platform::rgb(255, 0, 0));
    EXPECT_FALSE(startup::kleurform::visible);
}

// ---- The default text settings' file

TEST_F(FontViewForm, TheDefaultFileIsWrittenInPlaceNeverShorterAndAFailedWriteKeepsTheOldFile) {
    // With a unit of 0.5 cm the height of 30 units goes into the file as 15 and comes back as 15 /
    // 0.5 = 30. A unit of 1 would not show whether the conversion takes place.
    store::unitCm = 0.5f;
    TextLineRecord r = record("DejaVu Sans", "not stored", 30);
    // The old file is 146 bytes plus a tail of 16. Writing in place replaces the first 146 and
    // must leave the length at 162 and the tail as it was.
    const std::string older = std::string(146, 'x') + "after the record";
    writeFile(text::defaultTextFile, older);
    text::writeDefaultTextFile(r);
    const std::string bytes = platform::readWholeFile(text::defaultTextFile);
    ASSERT_EQ(bytes.size(), older.size());
    EXPECT_EQ(bytes.substr(146), "after the record");
    platform::LittleEndianReader in(bytes);
    const TextLineRecord back = text::unpackTextLine(in);
    EXPECT_FLOAT_EQ(back.height, 15); // centimetres
    EXPECT_TRUE(back.text.empty());
    EXPECT_FLOAT_EQ(text::readDefaultTextFile().height, 30);

    // A full disk: reported once, the file as it was.
    text::currentTextLine = r;
    // A height other than the one in the file, so that a write that went through after all would
    // change the bytes compared at the end.
    text::currentTextLine.height = 5;
    qmtest::FileSizeLimit limit;
    // A limit of 100 bytes is less than the 146 of the record, so the write cannot be completed.
    // The limit is lifted before the checks, so that a failed one does not leave it in force.
    if (!limit.set(100)) GTEST_SKIP() << "this machine does not let the test limit file sizes";
    dialog::savedefaultbutton_Click();
    limit.release();
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("cannot be written"), std::string::npos);
    EXPECT_EQ(platform::readWholeFile(text::defaultTextFile), bytes);
}

TEST_F(FontViewForm, GetDefaultFontTakesTheStoredSettingsAndReportsADamagedFileOnce) {
    NEED_FACES(TestFace::dejaVuSans);
    dialog::Form_Load();
    text::currentTextLine = record("DejaVu Sans", "Kept text");
    dialog::getdefaultfontbutton_Click(); // no file: nothing happens
    EXPECT_FLOAT_EQ(text::currentTextLine.height, 20);

    TextLineRecord stored = record("DejaVu Sans", "", 7);
    stored.widthPercent = 60;
    // The unit is 1 here, so the height of 7 is the same number in the file and in the record.
    text::writeDefaultTextFile(stored);
    dialog::getdefaultfontbutton_Click();
    EXPECT_FLOAT_EQ(text::currentTextLine.height, 7);
    EXPECT_FLOAT_EQ(text::currentTextLine.widthPercent, 60);
    // The settings carry no text, so taking them over must not empty the sample the user has
    // typed.
    EXPECT_EQ(text::currentTextLine.text, "Kept text");
    EXPECT_EQ(text::currentTextLine.outputMode, 1);
    EXPECT_FLOAT_EQ(text::defaultTextLine.height, 7);

    // Forty bytes are too few for a record of 146. The file is reported with one message, and both
    // the edited record and the defaults keep the values read before.
    writeFile(text::defaultTextFile, std::string(40, '\1'));
    dialog::getdefaultfontbutton_Click();
    EXPECT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_FLOAT_EQ(text::currentTextLine.height, 7);
    EXPECT_FLOAT_EQ(text::defaultTextLine.height, 7);
}

// ---- Stroke fonts

// The stroke fonts are listed by their names (their files, as the user finds them, behind the
// rows) under their own heading and in place of the system fonts' lists; a chosen one is
// previewed like any font, in the preview and not on the canvas.
TEST_F(FontViewForm, StrokeFontsAreOfferedAndAStrokeTextWhoseFileIsMissingKeepsItsFont) {
    NEED_FACES(TestFace::dejaVuSans);
    // The folder and the font have to be in place before Form_Load, which builds the list.
    platform::makeFolder(dir + "/qlofonts");
    platform::copyFile(std::string(QM_SOURCE_ROOT) + "/data/qlofonts/QMLINE.QLF", dir + "/qlofonts/QMLINE.QLF");
    dialog::Form_Load();
    EXPECT_EQ(dialog::soortfontbox.items, (std::vector<std::string>{"True Types", "Own stroke fonts"}));
    EXPECT_TRUE(dialog::soortfontbox.visible);
    ASSERT_EQ(dialog::qlofontslist.items.size(), 1u);
    // The row names the font; its file stands behind it (and is the row's tip on screen).
    EXPECT_EQ(dialog::qlofontslist.items[0], "Quillomark Single Line");
    ASSERT_EQ(dialog::qlofontsPaths.size(), 1u);
    EXPECT_EQ(text::shownStrokeFontPath(dialog::qlofontsPaths[0]), platform::shownPath(dir + "/qlofonts/QMLINE.QLF"));

    // Choosing it: the record names the file as drawings keep it, the preview draws the sample.
    text::currentTextLine = record("DejaVu Sans", "Line");
    dialog::selectFontKindRow(1);
    EXPECT_TRUE(dialog::qlofontslist.visible);
    EXPECT_FALSE(dialog::cmdListTrueType.visible);
    EXPECT_TRUE(dialog::qloflistlabel.visible);
    EXPECT_EQ(dialog::qloflistlabel.caption, "Own stroke fonts   1");
    for (const commands::ControlState* c : {&dialog::fontslabel, &dialog::variationslabel})
        EXPECT_FALSE(c->visible) << c->caption;
    EXPECT_FALSE(dialog::fontfamilielistbox.visible || dialog::fontstylelistbox.visible);
    dialog::selectOwnFontRow(0);
    EXPECT_EQ(text::currentTextLine.fontKind, 0);
    // The record keeps a path on drive c:, while the file itself lies under the test folder. SetUp
    // made that folder the drive root, so the one leads to the other; the box below shows the real
    // path.
    EXPECT_EQ(text::strokeFontPathOf(text::currentTextLine), "c:\\qlofonts\\QMLINE.QLF");
    EXPECT_EQ(text::ownFontActive, -1);
    EXPECT_EQ(dialog::usedfontbox.caption, platform::shownPath(dir + "/qlofonts/QMLINE.QLF"));
    // Both canvases are wiped before typing, so any mark found afterwards comes from the sample.
    // The main canvas must stay blank.
    platform::tekening.clear();
    dialog::outpicture.clear();
    dialog::typeSampleText("LINES");
    EXPECT_EQ(text::currentTextLine.text, "LINES");
    EXPECT_TRUE(blank(platform::tekening));
    // Capitals as tall as a system font's 1280 em units at the preview's scale.
    int32_t top = dialog::outpictureHeight, bottom = -1;
    // The starting values lie outside the picture, so the first black pixel sets both. With
    // nothing drawn the difference is negative and the check below fails.
    for (int32_t y = 0; y < dialog::outpictureHeight; ++y)
        for (int32_t x = 0; x < dialog::outpictureWidth; ++x)
            if (dialog::outpicture.getPixel(x, y) == 0) top = std::min(top, y), bottom = std::max(bottom, y);
    // The same scale as in ThePreviewScaleSetsTheGlyphScale: with 60 on the bar, 1280 * 0.7446 is
    // about 953 twips, then divided by the twips per pixel. Two pixels are allowed for rounding
    // and the thickness of the line.
    const double capitals = 1280 * (dialog::previewscalebar.value / 100.0 * 9.99 / 8.05) / dialog::outpictureTwipsPerPixel;
    EXPECT_NEAR(bottom - top, capitals, 2);

    // Back to the system fonts: their lists and heading again.
    dialog::selectFontKindRow(0);
    EXPECT_FALSE(dialog::qlofontslist.visible || dialog::qloflistlabel.visible);
    EXPECT_TRUE(dialog::fontslabel.visible && dialog::variationslabel.visible && dialog::fontfamilielistbox.visible &&
                dialog::fontstylelistbox.visible);

    // A drawing's stroke text whose file is not here: it opens, shows where its file would be,
    // OK keeps it.
    TextLineRecord missing = record("", "Gone");
    // Kind 0 marks a stroke font, as the choice from the list did above; the path is then put into
    // the record in the form drawings keep.
    missing.fontKind = 0;
    text::stringToFaceName(missing, "c:\\qlofonts\\GONE.QLF");
    selectedText(missing);
    const TextLineRecord stored = text::textLineAt(1);
    const int16_t before = undoSlotNow();
    open();
    EXPECT_EQ(dialog::soortfontbox.listIndex, 1);
    EXPECT_EQ(dialog::usedfontbox.caption, platform::shownPath(dir + "/qlofonts/GONE.QLF"));
    // Nothing was edited, so OK has to find the record unchanged. If the dialog had put another
    // font in place of the missing one, the text would count as changed and an undo step would
    // stay.
    dialog::okbutton_Click();
    EXPECT_FALSE(text::textLinesDiffer(text::textLineAt(1), stored));
    EXPECT_EQ(undoSlotNow(), before);
}

} // namespace
