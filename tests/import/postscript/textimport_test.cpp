// The PostScript import's texts on real fonts: one small file per dialect, each giving the text
// lines its rules compute (text, font, height, width, place, rotation, slant), the log's font
// and text lines, the escapes of strings, the texts that make nothing, the matrices that cannot
// be used, and the substitution of the file's font names.
#include "files/mergeplacement.h"
#include "platform/fonts.h"
#include "platform/runtimeerror.h"
#include "import/postscript/importedtextline.h"
#include "import/postscript/pathimport.h"
#include "import/postscript/textoperators.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/textlines.h"
#include "support/fontconfiguration.h"
#include "text/fontsubstituteform.h"
#include "text/fontsubstitution.h"

#include "importfixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using qmtest::PsSegment;
using qmtest::TestFace;
using text::TextLineRecord;
namespace dialog = text::fontsubstituteform;

// What a text line should hold; positions are file units, placed by the test's own arithmetic.
struct Want {
    std::string text;
    float height;
    float widthPercent;
    float x, y; // drawing units
    float rotation = 0;
    float slant = 0;
};

class PostScriptTexts : public qmtest::PostScriptImportTest {
protected:
    void SetUp() override {
        PostScriptImportTest::SetUp();
        fonts = std::make_unique<qmtest::TestFontConfiguration>(dir);
        answerWithDejaVu();
    }

    // A fresh start for the next case of a table, under the same fonts.
    void fresh() {
        restart();
        platform::useFontConfiguration(fonts->configFile);
        answerWithDejaVu();
        asked.clear();
    }

    // A font the computer lacks: the dialog is answered with DejaVu Sans.
    void answerWithDejaVu() {
        dialog::hooks.waitStep = [this] {
            asked.push_back(text::currentFontChoice.requestedName);
            const auto& items = dialog::fontequlist.items;
            const auto it = std::find(items.begin(), items.end(), "DejaVu Sans");
            if (it == items.end()) return dialog::anuleerbutton_Click();
            dialog::selectFamilyRow(static_cast<int16_t>(it - items.begin()));
            dialog::selectStyleRow(0);
            dialog::okbutton_Click();
        };
    }

    // The text lines the import wrote from row `from`, in the order of their blocks.
    static std::vector<TextLineRecord> textsFrom(int32_t from) {
        std::vector<TextLineRecord> found;
        for (const PsSegment& s : qmtest::segmentsFrom(from))
            if (s.code == store::textBlockCode) found.push_back(text::textLineAt(static_cast<int32_t>(s.points[4].x)));
        return found;
    }
    static size_t polylinesFrom(int32_t from) {
        const auto all = qmtest::segmentsFrom(from);
        return static_cast<size_t>(std::count_if(all.begin(), all.end(), [](const PsSegment& s) { return s.code == -2; }));
    }

    // Imports the body added to the drawing; the text lines it made.
    std::vector<TextLineRecord> imported(const std::string& body) {
        start = importAdded(eps(body));
        return textsFrom(start + 1);
    }

    // The import's factor and base origin (file points to drawing units).
    static float s() { return postscript::pathImport.placementScale; }
    static float ox() { return postscript::pathImport.placementOriginX; }
    static float oy() { return postscript::pathImport.placementOriginY; }
    // A text position (origin minus point, in a scale) as the record's place.
    static float X(double position, double scale, double userScale = 1) {
        return static_cast<float>(-(position * scale * userScale) + 10);
    }
    static float Y(double position, double scale) { return static_cast<float>(-(position * scale) + 10); }

    static void expectTexts(const std::vector<TextLineRecord>& got, const std::vector<Want>& want,
                            const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            const TextLineRecord& r = got[i];
            const Want& w = want[i];
            SCOPED_TRACE(w.text);
            EXPECT_EQ(r.text, w.text);
            EXPECT_NEAR(r.height, w.height, 1e-3 * std::max(1.0f, std::fabs(w.height)));
            EXPECT_NEAR(r.widthPercent, w.widthPercent, 1e-2);
            EXPECT_NEAR(r.origin.x, w.x, 1e-3);
            EXPECT_NEAR(r.origin.y, w.y, 1e-3);
            EXPECT_NEAR(r.rotation, w.rotation, 1e-3);
            EXPECT_NEAR(r.italicAngle, w.slant, 1e-3);
            EXPECT_EQ(text::bytesToTrimmedString({reinterpret_cast<const char*>(r.faceName.data()), 32}),
                      "DejaVu Sans");
            EXPECT_EQ(r.fontKind, 1);
            EXPECT_EQ(r.colour, -1);
            EXPECT_EQ(r.outputMode, 2);
            EXPECT_EQ(r.interline, 1.7f);
            EXPECT_EQ(r.alignment, 0);
            // The box is the measured one, not the placeholder.
            EXPECT_FALSE(r.x1 == 0 && r.y1 == 100 && r.x2 == 100 && r.y2 == 0);
            EXPECT_LT(r.x1, r.x2);
        }
    }

    std::unique_ptr<qmtest::TestFontConfiguration> fonts;
    std::vector<std::string> asked;
    int32_t start = 0;
};

#define NEED_DEJAVU() QM_NEED_FACES(*fonts, TestFace::dejaVuSans, TestFace::dejaVuSansBold)

TEST_F(PostScriptTexts, IllustratorTextsGatherUntilTheirEnd) {
    NEED_DEJAVU();
    const auto texts = imported("/_Helvetica-Bold 12 12 0 0 z\n"
                                "[1 0 0 1 100 200] 0 Tp\n(Hello) Tx\n(World) TX\n(\\r) Tx\n(!) Tk\n(\\r) Tx\nTO\n"
                                // Without a matrix the end keeps the text for the next object.
                                "(Kept) Tx\nTO\n/_T1-Helvetica 10 10 0 0 z\n"
                                "50 Tz\n[1 0 0 1 20 30] 0 Tp\n(Next\\00Gone) Tx\nT\n");
    expectTexts(texts,
                {{"HelloWorld\r\n!", 12 * s() * 0.707f, 100, X(ox() - 100, s()), Y(oy() - 200, s())},
                 // The font line emptied the kept text; "Tz" set the width.
                 {"Next", 10 * s() * 0.707f, 50, X(ox() - 20, s()), Y(oy() - 30, s())}},
                "Illustrator");
    EXPECT_TRUE(logged("   used Font: Helvetica-Bold"));
    EXPECT_TRUE(logged("   used Font: Helvetica"));
    EXPECT_TRUE(logged("used Text: HelloWorld\r\n!") || logged("used Text: HelloWorld"));
    EXPECT_EQ(asked, (std::vector<std::string>{"Helvetica-Bold", "Helvetica"}));
}

TEST_F(PostScriptTexts, FontLinesNameTheFont) {
    NEED_DEJAVU();
    struct Case {
        std::string line;
        std::string name;
        bool logs;
        bool sized = true;
    };
    const Case cases[] = {
        {"/_Helvetica-Bold 12 12 0 0 z", "Helvetica-Bold", true},
        {"/_T1-Helvetica 12 12 0 0 z", "Helvetica", true},
        {"/_Times-Roman 12 Tf", "Times-Roman", true},
        {"/Times-RomanTf", "Times-RomanTf", true, false}, // no blank after the name: the rest of the line
        {"/_Helvetica-Bold /_Arial findfont def dup T DEF", "Arial findfont def ", false},
        {"/Fa +Futura-Book*[12 0 0 -12 0 0] sfnt", "Futura-Book", true},
    };
    for (const Case& c : cases) {
        fresh();
        const auto texts = imported(c.line + "\n[20 0 0 20 0 0] 0 Tp\n(Hi) Tx\nTO\n");
        // Without a size read (the name ran to the line's end) the text has no height, and stays.
        ASSERT_EQ(texts.size(), 1u) << c.line;
        EXPECT_EQ(texts[0].height == 0, !c.sized) << c.line;
        EXPECT_EQ(asked, std::vector<std::string>{c.name}) << c.line;
        EXPECT_EQ(logged("   used Font: " + c.name), c.logs) << c.line;
    }
    // A "Tf" line of 10 characters or fewer is no font line.
    fresh();
    imported("/_Helvetica-Bold 12 12 0 0 z\n/Fa 12 Tf\n[1 0 0 1 0 0] 0 Tp\n(Hi) Tx\nTO\n");
    EXPECT_EQ(asked, std::vector<std::string>{"Helvetica-Bold"});
}

TEST_F(PostScriptTexts, TextShowsOfTheOtherDialectsTakeTheirPlaces) {
    NEED_DEJAVU();
    // "@t" in a "]e" matrix, and one without a matrix.
    auto texts = imported("/_Helvetica 10 10 0 0 z\n10 20 (Plain) @t\n[1 0 0 1 100 200]e\n10 20 (Hi) @t\n F T\n");
    expectTexts(texts,
                {{"Plain", 10 * s() * 1, 100, X(ox() - 10, s()), Y(oy() - 20 - 10, s())},
                 {"Hi", 10 * s() * 0.707f, 100, X(ox() - 110, s()), Y(oy() - 220, s())}},
                "]e and @t");

    // A "% CHAR" text: its outlines are passed over up to the first "@c" no moveto follows.
    fresh();
    texts = imported("/_Helvetica 10 10 0 0 z\n[1 0 0 1 50 60]e\n% CHAR 0 0 (AB) @t\n@c\n10 10 m\n20 20 l\n"
                     "@c\n30 30 m\n40 40 l\n@c\n F T\n");
    expectTexts(texts, {{"AB", 10 * s() * 0.707f, 100, X(ox() - 50, s()), Y(oy() - 60, s())}}, "% CHAR");
    EXPECT_EQ(polylinesFrom(start + 1), 0u);

    // "TFONT" matrix, "T DEF" name and ") ts" at the current point: height 12 x 0.707.
    fresh();
    texts = imported("/_X /_Helvetica findfont def dup T DEF\n/F0 [12 0 0 12 0 0] makesetfont TFONT\n"
                     "100 200 m\n(Hi) ts\n");
    const double h12 = 12 * 0.707;
    expectTexts(texts,
                {{"Hi", static_cast<float>(1 * s() * h12), 100 * 1,
                  X((ox() - 100) / h12 * 0.707, 12 * s()), Y((oy() - 200) / h12 * 0.707, 12 * s())}},
                ") ts");

    // "sfnt" font matrix and the " sh" family at the current point (the sum in x).
    fresh();
    // A current point left of the file's origin: the text lands at positive x all the same.
    texts = imported("/Fa +DejaVuSans*[12 0 0 -12 0 0] sfnt\n-150 200 m\n(A) 1 0 ash\n(B) 1 0 32 awsh\n"
                     "(C) 32 wsh\n(D) sh\n");
    std::vector<Want> want;
    for (const char* t : {"A", "B", "C", "D"})
        want.push_back({t, static_cast<float>(1 * s() * -h12), 100, X((ox() - 150) / h12 * 0.707, 12 * s()),
                        Y((oy() - 200) / h12 * 0.707, 12 * s())});
    expectTexts(texts, want, "sfnt and sh");
}

TEST_F(PostScriptTexts, XtTurnsTheTextJustImportedOrTheNext) {
    NEED_DEJAVU();
    auto texts = imported("/_Helvetica 10 10 0 0 z\n[1 0 0 1 100 200]e\n0 0 (Hi) @t\n0.5235988 XT\n F T\n");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].rotation, 30, 1e-3);
    const TextLineRecord turned = texts[0];
    // The box was measured again: taller than the upright text's.
    fresh();
    texts = imported("/_Helvetica 10 10 0 0 z\n[1 0 0 1 100 200]e\n0 0 (Hi) @t\n F T\n");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_GT(turned.y1 - turned.y2, texts[0].y1 - texts[0].y2);

    // After a path the rotation waits for the next text.
    fresh();
    texts = imported("/_Helvetica 10 10 0 0 z\n[1 0 0 1 100 200]e\n0 0 m\n50 50 l\n0.5235988 XT\n0 0 (Hi) @t\n");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].rotation, 30, 1e-3);
    EXPECT_EQ(polylinesFrom(start + 1), 1u);
}

TEST_F(PostScriptTexts, EscapesAreDecodedAndTextsOfNothingMakeNothing) {
    NEED_DEJAVU();
    const auto texts = imported("/_Helvetica 10 10 0 0 z\n"
                                "[1 0 0 1 0 0] 0 Tp\n(f\\(x\\)) Tx\nTO\n"
                                "[1 0 0 1 0 0] 0 Tp\n(caf\\351 \\\\o/) Tx\nTO\n"
                                "[1 0 0 1 0 0] 0 Tp\n() Tx\nTO\n"         // empty: nothing
                                "[1 0 0 1 0 0] 0 Tp\n(\\r) Tx\nTO\n"      // only a line break: nothing
                                "0 0 () @t\n"                              // empty: nothing
                                "[1 0 0 1 0 0] 0 Tp\n(   ) Tx\nTO\n"      // renders nothing: removed
                                "[1 0 0 1 0 0] 0 Tp\n)x) Tx\nTO\n"        // ")" first, no "(": empty
                                "[1 0 0 1 0 0] 0 Tp\n(Last) Tx\nTO\n");
    std::vector<std::string> got;
    for (const TextLineRecord& r : texts)
        got.push_back(r.text);
    EXPECT_EQ(got, (std::vector<std::string>{"f(x)", "caf\xE9 \\o/", "Last"}));
    EXPECT_TRUE(logged(" !! the text shows nothing in font DejaVu Sans: left out"));
    // The blocks follow one another and name distinct slots.
    EXPECT_EQ(qmtest::segmentsFrom(start + 1).size(), 3u);
    EXPECT_EQ(postscript::textImport.textsImported, 3);
    EXPECT_EQ(postscript::textImport.textsSkipped, 1);
}

TEST_F(PostScriptTexts, MatricesThatCannotBeUsedSkipTheirTextsAndTheImportGoesOn) {
    NEED_DEJAVU();
    // A path before the texts, which the import must keep.
    const auto texts = imported("/_Helvetica 10 10 0 0 z\n0 0 m\n50 50 l\n"
                                "[0 1 0 1 100 200] 0 Tp\n(Lost) Tx\nTO\n"   // a = 0, d not 0
                                "[1 1 0 0 5 5]e\n0 0 (Lost too) @t\n F T\n" // d = 0, c = 0
                                "[1 0 0 1 100 200] 0 Tp\n(Kept) Tx\nTO\n"
                                "[12 0 0 12 0 0] 0 Tp\n(Big) Tx\nTO\n"
                                // A flat matrix (ad = bc): a text at the current point divides by its
                                // height of (all but) 0.
                                "/F0 [1 1 1 0 0 0] makesetfont TFONT\n100 200 m\n(Flat) ts\n");
    std::vector<std::string> got;
    for (const TextLineRecord& r : texts)
        got.push_back(r.text);
    EXPECT_EQ(got, (std::vector<std::string>{"Kept", "Big"}));
    EXPECT_EQ(polylinesFrom(start + 1), 1u);
    EXPECT_TRUE(logged(" !! text \"Lost\" left out: its text matrix cannot be used"));
    EXPECT_TRUE(logged(" !! text \"Lost too\" left out: its text matrix cannot be used"));
    // The flat matrix's height is all but 0: the text shows nothing and goes.
    EXPECT_TRUE(logged(" !! the text shows nothing in font DejaVu Sans: left out"));
    EXPECT_EQ(postscript::textImport.textsSkipped, 3);
}

TEST_F(PostScriptTexts, AnErrorWhileAddingFreesTheTextLinesOfTheImport) {
    NEED_DEJAVU();
    // The second text's height is beyond a Single.
    const auto texts = imported("/_Helvetica 10 10 0 0 z\n[1 0 0 1 0 0] 0 Tp\n(Ok) Tx\nTO\n"
                                "/_Helvetica 1e38 1e38 0 0 z\n[1000 0 0 1000 0 0] 0 Tp\n(Huge) Tx\nTO\n");
    EXPECT_TRUE(texts.empty());
    for (int16_t slot = 1; slot <= text::textLineCapacity; ++slot)
        EXPECT_TRUE(text::textLineAt(slot).text.empty()) << slot;
    const auto shown = questions();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& q) { return q.rfind("<177>", 0) == 0; }));
}

TEST_F(PostScriptTexts, InstalledFontsMatchWithoutTheDialog) {
    NEED_DEJAVU();
    const auto texts = imported("/_DejaVuSans-Bold 10 10 0 0 z\n[1 0 0 1 0 0] 0 Tp\n(Bold) Tx\nTO\n");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(text::bytesToTrimmedString({reinterpret_cast<const char*>(texts[0].faceName.data()), 32}), "DejaVu Sans");
    EXPECT_EQ(texts[0].weight, 700);
    EXPECT_EQ(texts[0].fontKind, 1);
}

TEST_F(PostScriptTexts, AScaleLineOfNegativeProductMirrorsTextsInX) {
    NEED_DEJAVU();
    const auto texts = imported("/_Helvetica 10 10 0 0 z\n-1 1 scale 0 0 translate\n[1 0 0 1 100 200] 0 Tp\n"
                                "(M) Tx\nTO\n");
    ASSERT_EQ(texts.size(), 1u);
    const float bx = postscript::pathImport.baseOriginX, by = postscript::pathImport.baseOriginY;
    const float sx = postscript::pathImport.baseScaleX, sy = postscript::pathImport.baseScaleY;
    EXPECT_NEAR(texts[0].origin.x, X(bx - 100, sx, -1), 1e-3);
    EXPECT_NEAR(texts[0].origin.y, Y(by - 200, sy), 1e-3);
    EXPECT_NEAR(texts[0].widthPercent, -100, 1e-3);
}

} // namespace

namespace {

using postscript::ImportedText;
using postscript::ImportedTextResult;

// addImportedTextLine alone, on an empty drawing after its outline.
class ImportedTextLines : public qmtest::QmTest {
protected:
    void SetUp() override {
        QmTest::SetUp();
        fonts = std::make_unique<qmtest::TestFontConfiguration>(dir);
        store::newDrawing(0);
        qmtest::layOutline();
        store::recountUsedRows();
        store::curRow = 6;
        files::importOffsetX = files::importOffsetY = -10;
    }
    static ImportedText text(const std::string& s) {
        ImportedText t;
        t.fontName = "DejaVuSans";
        t.slant = 5;
        t.sizeFactor = 12;
        t.heightFactor = 0.707f;
        t.heightScale = 0.5f;
        t.scaleX = 2;
        t.scaleY = 3;
        t.positionX = -40;
        t.positionY = -20;
        t.text = s;
        t.widthPercentFactor = 100;
        t.widthFactor = 0.8f;
        t.rotation = 30;
        t.lineSpacing = 1.7f;
        return t;
    }
    std::unique_ptr<qmtest::TestFontConfiguration> fonts;
};

TEST_F(ImportedTextLines, RecordsTakeTheImportersValuesAndTheMeasuredBox) {
    QM_NEED_FACES(*fonts, TestFace::dejaVuSans);
    ImportedText a = text("One\r\n"), b = text("Two\r\n\r\n");
    b.userScale = -1;
    ASSERT_EQ(postscript::addImportedTextLine(a), ImportedTextResult::added);
    ASSERT_EQ(postscript::addImportedTextLine(b), ImportedTextResult::added);
    // The first two free slots, the blocks back to back, curRow on the second's index row.
    EXPECT_EQ(a.index, 1);
    EXPECT_EQ(b.index, 2);
    EXPECT_EQ(a.blockRow, 7);
    EXPECT_EQ(b.blockRow, 13);
    EXPECT_EQ(store::curRow, 18);
    EXPECT_EQ(a.text, "One");
    EXPECT_EQ(b.text, "Two\r\n");
    const TextLineRecord& r = text::textLineAt(1);
    EXPECT_EQ(r.text, "One");
    EXPECT_FLOAT_EQ(r.height, 12 * 0.5f * 0.707f);
    EXPECT_FLOAT_EQ(r.widthPercent, 80);
    EXPECT_FLOAT_EQ(r.origin.x, 40 * 2 + 10);
    EXPECT_FLOAT_EQ(r.origin.y, 20 * 3 + 10);
    EXPECT_FLOAT_EQ(r.rotation, 30);
    EXPECT_FLOAT_EQ(r.italicAngle, 5);
    EXPECT_EQ(r.colour, -1);
    EXPECT_EQ(r.outputMode, 2);
    EXPECT_EQ(r.fontKind, 1);
    // userScale -1: x mirrored, rotation negated, y as it was.
    const TextLineRecord& m = text::textLineAt(2);
    EXPECT_EQ(m.text, "Two\r\n");
    EXPECT_FLOAT_EQ(m.origin.x, -40 * 2 + 10);
    EXPECT_FLOAT_EQ(m.origin.y, 20 * 3 + 10);
    EXPECT_FLOAT_EQ(m.rotation, -30);
    // The corners are the measured box.
    for (int i : {1, 2}) {
        const TextLineRecord& t = text::textLineAt(i);
        const int32_t row = i == 1 ? 7 : 13;
        EXPECT_LT(t.x1, t.x2);
        EXPECT_GT(t.y1, t.y2);
        EXPECT_EQ(store::rowAt(row + 1).x, t.x1);
        EXPECT_EQ(store::rowAt(row + 1).y, t.y2);
        EXPECT_EQ(store::rowAt(row + 3).x, t.x2);
        EXPECT_EQ(store::rowAt(row + 3).y, t.y1);
        EXPECT_EQ(store::rowAt(row + 5).x, i);
    }
}

TEST_F(ImportedTextLines, ATextOfHeightZeroStaysAsARecordOfHeightZero) {
    QM_NEED_FACES(*fonts, TestFace::dejaVuSans);
    for (const char* s : {"Zero", "  "}) {
        store::newDrawing(0);
        ImportedText zero = text(s);
        zero.sizeFactor = 0; // set before any font line
        ASSERT_EQ(postscript::addImportedTextLine(zero), ImportedTextResult::added) << s;
        const TextLineRecord& r = text::textLineAt(zero.index);
        EXPECT_EQ(r.text, s);
        EXPECT_EQ(r.height, 0);
        EXPECT_EQ(store::rowAt(zero.blockRow).x, store::textBlockCode);
        EXPECT_EQ(store::rowAt(zero.blockRow + 5).x, zero.index);
        EXPECT_EQ(store::curRow, zero.blockRow + 5);
    }
}

TEST_F(ImportedTextLines, TextsThatCannotStayLeaveNothing) {
    QM_NEED_FACES(*fonts, TestFace::dejaVuSans);
    ImportedText empty = text(""), crlf = text("\r\n"), blanks = text("   ");
    EXPECT_EQ(postscript::addImportedTextLine(empty), ImportedTextResult::empty);
    EXPECT_EQ(postscript::addImportedTextLine(crlf), ImportedTextResult::empty);
    EXPECT_EQ(postscript::addImportedTextLine(blanks), ImportedTextResult::nothingDrawn);
    EXPECT_EQ(store::curRow, 6);
    EXPECT_TRUE(text::textLineAt(1).text.empty());
    for (int32_t row = 7; row <= 12; ++row)
        EXPECT_EQ(store::rowAt(row).x, 0) << row;

    // A full drawing: the block is refused and the slot stays free.
    store::curRow = store::MAXPUNT - 404;
    ImportedText full = text("Full");
    EXPECT_EQ(postscript::addImportedTextLine(full), ImportedTextResult::drawingFull);
    EXPECT_EQ(store::curRow, store::MAXPUNT - 404);
    EXPECT_TRUE(text::textLineAt(1).text.empty());
    EXPECT_EQ(full.index, 0);

    // A height beyond a Single is the import's overflow error, before any record or row.
    store::curRow = 6;
    ImportedText huge = text("Huge");
    huge.sizeFactor = 1e38;
    huge.heightScale = 10;
    EXPECT_THROW(postscript::addImportedTextLine(huge), platform::RuntimeError);
    EXPECT_TRUE(text::textLineAt(1).text.empty());
    EXPECT_EQ(store::rowAt(7).x, 0);
}

} // namespace
