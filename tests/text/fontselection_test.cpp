// The text engine's font selection on real fonts under a configuration of the test's own
// (support/fontconfiguration.h): the request it makes, what it reads back into the dialog's
// labels, the mismatch flag, the scale, the record refilled from the font made, the lists and
// the kerning pairs.
#include "platform/fonts.h"
#include "store/defaulttextline.h"
#include "store/textlines.h"
#include "support/fontconfiguration.h"
#include "support/testenv.h"
#include "text/fontviewform.h"
#include "text/textengine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using qmtest::TestFace;
using qmtest::TestFontConfiguration;
using text::TextLineRecord;
namespace dialog = text::fontviewform;

class FontSelection : public qmtest::QmTest {
protected:
    void SetUp() override {
        QmTest::SetUp();
        fonts = std::make_unique<TestFontConfiguration>(dir);
    }

    // A record in a system font; its text is empty so that the layout draws nothing.
    static TextLineRecord record(const std::string& face, int16_t weight = 400, uint8_t italic = 0,
                                 uint8_t outputMode = 2) {
        TextLineRecord r;
        r.fontKind = 1;
        text::stringToFaceName(r, face);
        r.weight = weight;
        r.italic = italic;
        r.height = 10;
        r.widthPercent = 100;
        r.interline = 1.5f;
        r.outputMode = outputMode;
        return r;
    }

    static void select(const TextLineRecord& r, int16_t source = 2) {
        text::currentTextLine = r;
        double x = 0, y = 0;
        text::selectTextFont(source, x, y);
    }

    // The style of a family the font lists give, as the text dialog's lists choose it.
    static void chooseStyle(const std::string& family, const std::string& style) {
        for (const platform::FontStyleInfo& s : platform::listFontStyles(family))
            if (s.style == style) {
                dialog::chosenFamily = family;
                dialog::chosenStyleKey = family + "," + style;
                dialog::chosenStyle = s;
            }
        ASSERT_TRUE(dialog::chosenStyle) << family << "," << style;
    }

    static std::string face(const TextLineRecord& r) {
        std::string name;
        text::faceNameToString(r, name);
        return name;
    }

    std::unique_ptr<TestFontConfiguration> fonts;
};

#define NEED_FACES(...) QM_NEED_FACES(*fonts, __VA_ARGS__)

std::array<uint8_t, 32> field(const std::string& name) {
    std::array<uint8_t, 32> f{};
    for (size_t i = 0; i < name.size() && i < 32; ++i) f[i] = static_cast<uint8_t>(name[i]);
    return f;
}

// ---- The request

TEST_F(FontSelection, TheRequestCarriesTheFixedFieldsAndTheRecordsOrTheChosenStylesFont) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    struct Case {
        const char* what;
        int16_t source;
        uint8_t fontKind;
        std::string requestFace;
        int32_t weight;
        uint8_t italic, underline, strikeOut, pitchAndFamily;
    };
    const Case cases[] = {
        {"record, source 2", 2, 1, "DejaVu Sans", 700, 1, 1, 1, 0x22},
        {"record, source 1", 1, 1, "DejaVu Sans", 700, 1, 1, 1, 0x22},
        {"stroke-font record", 2, 0, "", 0, 0, 0, 0, 0},
        {"chosen style", 0, 1, "Liberation Sans", 400, 255, 0, 0, 0x22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startState();
        fonts = std::make_unique<TestFontConfiguration>(dir);
        TextLineRecord r = record(c.fontKind == 1 ? "DejaVu Sans" : "c:\\qlofonts\\sign.qlf", 700, 1);
        r.fontKind = c.fontKind;
        r.underline = r.strikeOut = 1;
        r.pitchAndFamily = 0x22;
        if (c.source == 0) chooseStyle("Liberation Sans", "Italic");
        select(r, c.source);
        const text::LogicalFont& f = text::textFontRequest;
        EXPECT_EQ(f.height, -2048);
        EXPECT_EQ(f.width, 0);
        EXPECT_EQ(f.escapement, 0);
        EXPECT_EQ(f.orientation, 0);
        EXPECT_EQ(f.charSet, 1);
        EXPECT_EQ(f.outPrecision, 4);
        EXPECT_EQ(f.clipPrecision, 7);
        EXPECT_EQ(f.quality, 2);
        EXPECT_EQ(f.faceName, field(c.requestFace));
        EXPECT_EQ(f.weight, c.weight);
        EXPECT_EQ(f.italic, c.italic);
        EXPECT_EQ(f.underline, c.underline);
        EXPECT_EQ(f.strikeOut, c.strikeOut);
        EXPECT_EQ(f.pitchAndFamily, c.pitchAndFamily);
        EXPECT_TRUE(text::textFont);
        EXPECT_EQ(text::textOutputMode, c.source == 0 ? 0 : 2);
    }
}

TEST_F(FontSelection, TheStylePreviewWithoutAChosenStyleChangesNothing) {
    NEED_FACES(TestFace::dejaVuSans);
    select(record("DejaVu Sans", 700));
    const TextLineRecord before = text::currentTextLine;
    const float scale = text::glyphScale;
    const std::string used = dialog::usedfontbox.caption;
    dialog::chosenStyle.reset();
    text::currentTextLine.text = "kept";
    double x = 1, y = 2;
    text::selectTextFont(0, x, y);
    EXPECT_EQ(text::currentTextLine.text, "kept");
    text::currentTextLine.text.clear();
    EXPECT_FALSE(text::textLinesDiffer(text::currentTextLine, before));
    EXPECT_EQ(text::textFontRequest.weight, 700);
    EXPECT_TRUE(text::textFont);
    EXPECT_EQ(text::textOutputMode, 2);
    EXPECT_EQ(text::glyphScale, scale);
    EXPECT_EQ(dialog::usedfontbox.caption, used);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}

// A face name is file data: 32 bytes without NUL are a 32-character name, and a name no face
// has still makes a font (the configuration's fallback), whose face the record then names.
TEST_F(FontSelection, AFaceNameFillingItsFieldIsAskedForWholeAndAMissingFaceFallsBack) {
    NEED_FACES(TestFace::dejaVuSans);
    const std::string name32 = "No Such Face Of Thirty-Two Chars";
    ASSERT_EQ(name32.size(), 32u);
    select(record(name32));
    EXPECT_EQ(text::textFontRequest.faceName, field(name32));
    ASSERT_TRUE(text::textFont);
    const std::string made = text::textFont.info().face;
    EXPECT_FALSE(platform::listFontStyles(made).empty());
    EXPECT_EQ(face(text::currentTextLine), made);
    EXPECT_EQ(dialog::usedfontbox.caption.substr(0, made.size() + 2), made + ", ");
}

TEST_F(FontSelection, WithoutAnyFaceNoFontIsMadeAndNothingElseChanges) {
    fonts = std::make_unique<TestFontConfiguration>(dir + "/none", std::vector<std::string>{});
    const TextLineRecord r = record("DejaVu Sans");
    dialog::usedfontbox.caption = "before";
    text::glyphScale = 0.5f;
    select(r);
    EXPECT_FALSE(text::textFont);
    EXPECT_FALSE(text::textLinesDiffer(text::currentTextLine, r));
    EXPECT_EQ(dialog::usedfontbox.caption, "before");
    EXPECT_EQ(text::glyphScale, 0.5f);
    EXPECT_FALSE(dialog::outpictureFont);
}

// ---- What was made

TEST_F(FontSelection, TheLabelsShowTheFontMadeAndItsKind) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::dejaVuSansBold, TestFace::liberationSans);
    struct Case {
        std::string face;
        int16_t weight;
        uint8_t italic;
        std::string used;
    };
    const Case cases[] = {
        {"DejaVu Sans", 700, 0, "DejaVu Sans, weight  700"},
        {"DejaVu Sans", 400, 0, "DejaVu Sans, weight  400"},
        {"Liberation Sans", 400, 255, "Liberation Sans, weight  400, Italic"},
        {"Liberation Sans", 700, 255, "Liberation Sans, weight  700, Italic"},
    };
    for (const Case& c : cases) {
        select(record(c.face, c.weight, c.italic));
        EXPECT_EQ(dialog::usedfontbox.caption, c.used);
        EXPECT_EQ(dialog::typefontlabel.caption, "is a TrueType font") << c.used;
    }
}

TEST_F(FontSelection, TheScaleFollowsTheHeightOrThePreviewBarByMode) {
    NEED_FACES(TestFace::dejaVuSans);
    struct Case {
        int16_t source;
        uint8_t mode;
        float height;
        int32_t bar;
        double scale;
    };
    const Case cases[] = {
        {2, 2, 10, 60, 10.0 / 1798 * 9.99 / 8.05}, // 0.0069021
        {2, 99, 10, 60, 10.0 / 1798 * 9.99 / 8.05},
        {2, 2, 1798, 60, 9.99 / 8.05},
        {0, 0, 10, 60, 0.7446},
        {2, 1, 10, 8, 0.0993},
        {2, 1, 10, 300, 3.7230},
        {2, 3, 10, 60, 0},
        {2, 8, 10, 60, 0},
        {2, 9, 10, 60, 0},
        {2, 33, 10, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode));
        TextLineRecord r = record("DejaVu Sans", 400, 0, c.mode);
        r.height = c.height;
        r.widthPercent = -50;
        dialog::previewscalebar.value = c.bar;
        if (c.source == 0) chooseStyle("DejaVu Sans", "Book");
        select(r, c.source);
        EXPECT_NEAR(text::glyphScale, c.scale, 5e-5);
        EXPECT_EQ(text::advanceScale, text::glyphScale);
        EXPECT_EQ(text::widthFactor, -0.5f);
    }
    EXPECT_NEAR(10.0 / 1798 * 9.99 / 8.05, 0.0069021, 1e-7);
}

// Asked "Arial", the configuration makes Liberation Sans: not the font asked for at first sight
// (which the style preview shows), but outside it a listed style of the family made is that font.
// A synthesised italic is no listed style.
TEST_F(FontSelection, TheMismatchFlagAndWarning) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    struct Case {
        const char* what;
        int16_t source;
        std::string face;
        uint8_t italic;
        std::string madeFace;
        uint8_t flag;
    };
    const Case cases[] = {
        {"Arial in the style preview", 0, "Arial", 0, "Liberation Sans", 1},
        {"Arial in a record", 2, "Arial", 0, "Liberation Sans", 0},
        {"DejaVu Sans in the style preview", 0, "DejaVu Sans", 0, "DejaVu Sans", 0},
        {"DejaVu Sans 400 in a record", 2, "DejaVu Sans", 0, "DejaVu Sans", 0},
        {"DejaVu Sans italic, synthesised", 2, "DejaVu Sans", 255, "DejaVu Sans", 1},
        {"a missing face in the style preview", 0, "No Such Face", 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startState();
        fonts = std::make_unique<TestFontConfiguration>(dir);
        if (c.source == 0) {
            // A style as the lists would give it for that name.
            platform::FontStyleInfo style = platform::listFontStyles(c.madeFace.empty() ? "DejaVu Sans" : c.madeFace)[0];
            style.face = c.face;
            dialog::chosenFamily = c.face;
            dialog::chosenStyle = style;
        }
        select(record(c.face, 400, c.italic), c.source);
        ASSERT_TRUE(text::textFont);
        if (!c.madeFace.empty()) {
            EXPECT_EQ(text::textFont.info().face, c.madeFace);
            EXPECT_EQ(face(text::currentTextLine), c.madeFace); // the record now names the face made
        }
        EXPECT_EQ(text::currentTextLine.fontMismatch, c.flag);
        EXPECT_EQ(dialog::ongelijklabel.visible, c.flag == 1);
    }
}

// ---- The record and the lists

TEST_F(FontSelection, TheRecordIsRefilledFromTheFontMade) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    TextLineRecord r = record("DejaVu Sans", 400);
    r.pitchAndFamily = 0;
    r.text = "AV\r\nTo";
    select(r);
    const TextLineRecord& t = text::currentTextLine;
    EXPECT_EQ(t.fontKind, 1);
    EXPECT_EQ(t.faceName, field("DejaVu Sans"));
    EXPECT_EQ(t.pitchAndFamily, 0x27);
    EXPECT_EQ(t.weight, 400);
    EXPECT_EQ(t.italic, 0);
    EXPECT_EQ(t.text, "AV\r\nTo");
    EXPECT_EQ(dialog::TxtSample.caption, "AV\r\nTo");
    EXPECT_EQ(dialog::sampleWriteGuard, 0);

    platform::FontRequest asked;
    asked.face = "DejaVu Sans";
    asked.weight = 400;
    const std::vector<platform::KerningPair>& expected = platform::makeFont(asked).kerningPairs();
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(text::kerningPairs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(text::kerningPairs[i].first, expected[i].first);
        EXPECT_EQ(text::kerningPairs[i].second, expected[i].second);
        EXPECT_EQ(text::kerningPairs[i].amount, expected[i].amount);
    }

    // A stroke-font record made into a system font keeps its text.
    TextLineRecord stroke = record("c:\\qlofonts\\sign.qlf");
    stroke.fontKind = 0;
    stroke.text = "stroke";
    dialog::TxtSample.caption = "what the dialog showed";
    select(stroke);
    EXPECT_EQ(text::currentTextLine.fontKind, 1);
    EXPECT_EQ(text::currentTextLine.text, "stroke");
    EXPECT_TRUE(text::textFont);

    text::loadKerningPairs(platform::Font());
    EXPECT_TRUE(text::kerningPairs.empty());
}

// Outside the style preview the dialog's lists are brought to the font made: its family row, its
// styles in list order and the matching style chosen, the lists enabled; a font no listed style
// is leaves them disabled.
TEST_F(FontSelection, TheListsFollowTheFontMade) {
    NEED_FACES(TestFace::dejaVuSans, TestFace::liberationSans);
    dialog::fontfamilielistbox.items = {"DejaVu Sans", "Liberation Sans"};
    select(record("Liberation Sans", 700, 255));
    EXPECT_EQ(dialog::fontfamilielistbox.listIndex, 1);
    EXPECT_EQ(dialog::fontstylelistbox.items, (std::vector<std::string>{"Regular", "Italic", "Bold", "Bold Italic"}));
    EXPECT_EQ(dialog::fontstylesortlistbox.items, (std::vector<std::string>{"4000", "4001", "7000", "7001"}));
    EXPECT_EQ(dialog::fontstylelistbox.listIndex, 3);
    EXPECT_EQ(dialog::fontstylesortlistbox.listIndex, 3);
    EXPECT_EQ(dialog::chosenFamily, "Liberation Sans");
    EXPECT_EQ(dialog::chosenStyleKey, "Liberation Sans,Bold Italic");
    ASSERT_TRUE(dialog::chosenStyle);
    EXPECT_EQ(dialog::chosenStyle->style, "Bold Italic");
    EXPECT_TRUE(dialog::fontfamilielistbox.enabled && dialog::fontstylelistbox.enabled &&
                dialog::fontstylesortlistbox.enabled);
    EXPECT_FALSE(dialog::skipStyleClick);

    select(record("DejaVu Sans", 400, 255)); // a synthesised italic
    EXPECT_EQ(text::currentTextLine.fontMismatch, 1);
    EXPECT_FALSE(dialog::fontfamilielistbox.enabled || dialog::fontstylelistbox.enabled ||
                 dialog::fontstylesortlistbox.enabled);
    EXPECT_EQ(dialog::fontfamilielistbox.listIndex, 1); // left where it was

    // The style chosen in the lists makes the preview's font.
    chooseStyle("Liberation Sans", "Bold");
    select(record("DejaVu Sans"), 0);
    EXPECT_EQ(text::textFont.info().face, "Liberation Sans");
    EXPECT_EQ(text::textFont.info().weight, 700);
    EXPECT_EQ(text::currentTextLine.fontMismatch, 0);
    EXPECT_EQ(text::textOutputMode, 0);
}

// The font made is read in the preview's context and the context gets its own font back; the
// preview picture is cleared for every selection.
TEST_F(FontSelection, ThePreviewContextGetsItsFontBack) {
    NEED_FACES(TestFace::dejaVuSans);
    dialog::outpicturePset(75, 75); // pixel (5, 5)
    select(record("DejaVu Sans"));
    EXPECT_EQ(dialog::outpicture.getPixel(5, 5), 0xFFFFFF);
    EXPECT_FALSE(dialog::outpictureFont); // the picture's own font again
    text::selectTextFontIntoPreview();
    ASSERT_TRUE(dialog::outpictureFont);
    EXPECT_EQ(dialog::outpictureFont.info().face, "DejaVu Sans");
    text::restorePreviewFont();
    EXPECT_FALSE(dialog::outpictureFont);
}

} // namespace
