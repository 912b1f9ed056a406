// The import dialog's PostScript preview: the file's facts and creator in the Info window, the
// warnings, the fit of the drawing to the preview area and its refits, what the drawing passes
// draw and pass over, the error reports, and a newer preview ending a running one.
#include "import/postscript/postscriptpreview.h"

#include "files/filepreview.h"
#include "files/thumbnailreference.h"
#include "import/postscript/importfile.h"
#include "import/postscript/importlog.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/systemcolours.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "support/testenv.h"

#include <QImage>
#include <QTimer>

#include <cmath>
#include <string>

namespace {

using postscript::PostScriptPreviewState;
using startup::crlf;

// The picture's background once a preview has had to refit. A pass that starts from a later set-up
// end leaves white instead, so the two colours tell the tests which way the last pass began.
constexpr int32_t refitBlue = platform::rgb(240, 240, 255);
constexpr int32_t white = platform::rgb(255, 255, 255);

// Runs previews against a small picture of its own and reads the outcome from three places: the
// pixels, the Info window's text and the state the preview leaves in lastPostScriptPreview. The
// target holds pointers to members of this fixture, so a preview must not outlive the test that
// started it.
class PostScriptPreview : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        // Each message used here becomes its own number in angle brackets, so an expectation such
        // as "<177> 5" names the message and does not depend on the wording of a language.
        for (int n : {177, 192, 249, 676, 760, 800, 859, 878})
            startup::languageTexts.at(static_cast<size_t>(n)) = "<" + std::to_string(n) + ">";
        target.picture = &picture;
        target.warningLabel = &warning;
        target.pointer = &pointer;
        // A visible warning with a known caption lets a test tell three outcomes apart: left
        // alone, hidden, or given a new caption.
        warning = {"general", true};
    }

    // The path is kept in the fixture because the expected Info text contains it. The returned
    // reference is to the one shared state, so the next preview overwrites what an earlier
    // reference shows; read every value of one preview before starting another.
    const PostScriptPreviewState& preview(const std::string& name, const std::string& bytes) {
        path = writeFile(name, bytes);
        return previewPath(path);
    }
    // Clears the state first, so nothing counted or remembered by an earlier preview can satisfy
    // an expectation. Called directly for a path that is not to be written, such as that of a
    // missing file.
    const PostScriptPreviewState& previewPath(const std::string& p) {
        postscript::lastPostScriptPreview = {};
        postscript::previewPostScriptFile(p, right, 2, 109, 2, target);
        return postscript::lastPostScriptPreview;
    }

    // The picture's pixel at the drawn point (X, Y) of the area.
    int32_t at(float X, float Y) const {
        // Drawn points count from the area's lower left corner with Y upwards, while pixels count
        // downwards from the top. The drawn point (101, 101) is therefore pixel (103, 8).
        return picture.getPixel(static_cast<int32_t>(std::nearbyint(2 + X)),
                                static_cast<int32_t>(std::nearbyint(109 - Y)));
    }
    // Needs the exact text colour on that one pixel, so points checked with it have to lie on a
    // line and not merely near it.
    bool ink(float X, float Y) const { return at(X, Y) == platform::systemWindowTextColour(); }
    // A box's blue within a pixel of (X, Y).
    bool blue(float X, float Y) const {
        // Box edges land on fractional positions, so the nine pixels around the point are tried.
        // Points meant to show no box must therefore lie more than a pixel away from any edge.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (at(X + static_cast<float>(dx), Y + static_cast<float>(dy)) == platform::rgb(0, 0, 255)) return true;
        return false;
    }

    // The preview area runs from 2 to 141 across and from 2 to 109 down, which leaves a few pixels
    // of the picture outside it on each side.
    platform::Canvas picture{145, 113};
    startup::DialogControl warning;
    commands::CanvasPointer pointer = commands::CanvasPointer::arrow;
    postscript::PostScriptPreviewTarget target;
    std::string path;
    // The area's right edge, changed by a test that needs another width; 141 - 2 gives the 139
    // pixels used in the scale constants.
    int32_t right = 141;
};

// A box of 0 0 100 100 in the 139-pixel-wide area: 1 file unit inside, w = 1.2 × 101.
constexpr float boxScale = static_cast<float>(139 * 0.9 / (1.2 * 101));
// Turns a file coordinate of a boxed() file into a drawn one. With the scale 125.1 / 121.2, about
// 1.032, the coordinate 50 becomes 51 × 1.032, about 52.6.
float mapped(float v) {
    return (v + 1) * boxScale;
}
// Puts the body after the set-up end, under the bounding box that mapped() relies on. A body that
// brings about a refit would no longer match mapped().
std::string boxed(const std::string& body) {
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndSetup\n" + body;
}

// ---- File facts and creator

TEST_F(PostScriptPreview, FileFactsFillTheInfoWindowAndAnEmptyFileShowsNothing) {
    preview("empty.eps", "");
    EXPECT_FALSE(startup::infoVisible);
    EXPECT_EQ(startup::infoText, "");

    // Five bytes of header and 1229 spaces make 1234, enough to show the thousands separator in
    // the byte count.
    const std::string bytes = "%!PS\n" + std::string(1229, ' ');
    preview("facts.eps", bytes);
    EXPECT_TRUE(startup::infoVisible);
    EXPECT_EQ(startup::infoText, "PostScript file:  " + path + crlf + "1,234 Bytes...." +
                                     files::fileModifiedText(path) + crlf + "<760>" + crlf + "<800>");
    EXPECT_FALSE(files::fileModifiedText(path).empty());
    // Without a creator line the warning stays as SetUp left it, whereas an ordinary creator hides
    // it in the next test.
    EXPECT_TRUE(warning.visible);
    EXPECT_EQ(warning.caption, "general");
}

TEST_F(PostScriptPreview, CreatorLinesShowTheCreatorAndWarnAboutLaterIllustratorAndPhotoshop) {
    struct Case {
        const char* name;
        const char* line;
        const char* creator;
        bool warned;
        std::string caption;
    };
    const std::string mayGoWrong = crlf + "<800>";
    const std::string illustrator = "Illustrator version later than Version 8" + mayGoWrong;
    const std::string photoshop = "Photoshop files can not contain vectors" + mayGoWrong;
    // The Illustrator warning needs both the ai extension, in either case, and a version above 8:
    // 9.0 in an eps file and 8.0 in an ai file give none. Photoshop warns whatever the extension
    // and wins when both names occur. The last row shows that another keyword is also taken as the
    // creator line, with a caption of its own.
    const Case cases[] = {
        {"x.eps", "%%Creator: X", ": X", false, "general"},
        {"x.ai", "%%Creator: Adobe Illustrator(R) 9.0", ": Adobe Illustrator(R) 9.0", true, illustrator},
        {"x.AI", "%%Creator: Adobe Illustrator(R) 10.0", ": Adobe Illustrator(R) 10.0", true, illustrator},
        {"x.eps", "%%Creator: Adobe Illustrator(R) 9.0", ": Adobe Illustrator(R) 9.0", false, "general"},
        {"x.ai", "%%Creator: Adobe Illustrator(TM) 8.0", ": Adobe Illustrator(TM) 8.0", false, "general"},
        {"x.eps", "%%Creator: Adobe Photoshop 7", ": Adobe Photoshop 7", true, photoshop},
        {"x.ai", "%%Creator: Adobe Illustrator(R) 9.0 Photoshop", ": Adobe Illustrator(R) 9.0 Photoshop", true,
         photoshop},
        {"x.eps", "%%Bron: Photoshop", ": Photoshop", true, "<760>" + mayGoWrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.line);
        // Set again for each row, since a row without a warning hides the label for the rows after
        // it.
        warning = {"general", true};
        preview(c.name, std::string("%!PS-Adobe-3.0\n") + c.line + "\n0 0 m\n");
        EXPECT_TRUE(startup::infoText.ends_with(crlf + "Creator: " + c.creator + crlf)) << startup::infoText;
        EXPECT_TRUE(startup::infoText.starts_with("PostScript file:  " + path + crlf));
        // The text 760 fills the creator's place in the Info window only when no creator was
        // found, as with facts.eps above.
        EXPECT_EQ(startup::infoText.find("<760>"), std::string::npos);
        EXPECT_EQ(warning.visible, c.warned);
        // The caption of a hidden label does not matter, so the "general" in the rows without a
        // warning is never compared.
        if (c.warned) {
            EXPECT_EQ(warning.caption, c.caption);
        }
    }
}

// ---- The fit

TEST_F(PostScriptPreview, TheBoundingBoxFitsTheDrawingToTheArea) {
    right = 143; // an area 141 pixels wide
    const PostScriptPreviewState& tall = preview("tall.eps", "%!PS\n%%BoundingBox: 0 0 612 792\n0 0 m\n");
    // The height decides here: 141 × 0.9 / (1.2 × 793) is 0.1334, while the width alone would
    // allow 141 × 0.9 / 613, about 0.207.
    EXPECT_NEAR(tall.fitScale, 0.1334, 0.0001);
    EXPECT_EQ(tall.fitOriginX, -1);
    EXPECT_EQ(tall.fitOriginY, -1);

    right = 141;
    const PostScriptPreviewState& wide =
        preview("wide.eps", "%!PS\n%%BoundingBox: 0 0 1000 100\n%%EndSetup\n0 0 m\n1000 0 l\n");
    // The width decides here: 1001 units at 139 × 0.9 / 1001 reach 125.1 pixels, inside the 139,
    // so the first pass already fits.
    EXPECT_EQ(wide.refits, 0);
    EXPECT_NEAR(wide.lastPointX, 139 * 0.9, 0.001); // 90 % of the width
    EXPECT_TRUE(ink(wide.lastPointX - 1, wide.lastPointY)); // a line ends before its last pixel

    // A box without width leaves the scale to the refits.
    const PostScriptPreviewState& flat =
        preview("flat.eps", "%!PS\n%%BoundingBox: 10 10 9 9\n%%EndSetup\n0 0 m\n5000 0 l\n");
    EXPECT_EQ(flat.savedScale, 0.1f);
    EXPECT_GT(flat.refits, 0);
    EXPECT_TRUE(postscript::impcommentform.Text1.caption.empty());
}

TEST_F(PostScriptPreview, APointBeyondTheRightEdgeShrinksTheScaleUntilTheDrawingFits) {
    // Without a box: scale 0.1 and origin -1000, so 5000 lands at 600 pixels; 0.8^7 brings it in.
    const PostScriptPreviewState& s = preview("big.eps", "%!PS\n%%EndSetup\n0 0 m\n5000 0 l\n");
    // Six steps leave 600 × 0.262, about 157 pixels, still beyond the 139 of the area; the seventh
    // gives about 126.
    EXPECT_EQ(s.refits, 7);
    // Multiplied step by step in float because the comparison is exact: a power worked out in
    // double could differ in the last bit.
    float scale = 0.1f;
    for (int k = 0; k < 7; ++k)
        scale *= 0.8f;
    EXPECT_EQ(s.fitScale, scale);
    EXPECT_TRUE(s.endSetupTried);
    EXPECT_EQ(s.fullRestarts, 1);
    EXPECT_TRUE(ink(s.lastPointX - 1, s.lastPointY));
    EXPECT_EQ(at(s.lastPointX, s.lastPointY + 10), refitBlue);
    // This corner lies outside the preview area, so the refit has to clear the whole picture and
    // not just the area.
    EXPECT_EQ(picture.getPixel(0, 0), refitBlue);

    // The first overflow looks once for a later set-up end and draws from there at the saved scale.
    const PostScriptPreviewState& later =
        preview("later.eps", "%!PS\n%%EndSetup\n0 0 m\n5000 0 l\n%%EndSetup\n0 0 m\n20 20 l\n");
    EXPECT_EQ(later.refits, 1);
    EXPECT_EQ(later.fullRestarts, 2);
    EXPECT_EQ(later.fitScale, 0.1f);
    EXPECT_EQ(picture.getPixel(1, 1), white);
    // At the saved scale 0.1 the second drawing runs from (100, 100) to (102, 102), and this is
    // its middle. The 5000 before the later set-up end no longer counts.
    EXPECT_TRUE(ink(101, 101));
}

TEST_F(PostScriptPreview, PointsFarLeftMoveTheOriginAndNearLeftAreDrawnOutside) {
    // X = (x + 1000) × 0.1: -1250 gives -25, -1150 gives -15.
    const PostScriptPreviewState& far = preview("far.eps", "%!PS\n%%EndSetup\n-1250 0 m\n0 0 l\n");
    EXPECT_EQ(far.refits, 1);
    EXPECT_FLOAT_EQ(far.fitOriginX, -1250);
    // Only the origin moved: (0 + 1250) × 0.1 is 125 at the unchanged scale, so a point too far
    // left costs no size.
    EXPECT_FLOAT_EQ(far.lastPointX, 125);
    const PostScriptPreviewState& near = preview("near.eps", "%!PS\n%%EndSetup\n-1150 0 m\n");
    EXPECT_EQ(near.refits, 0);
    EXPECT_EQ(near.fitOriginX, -1000);
    // The point keeps its place 15 pixels left of the area, and no refit follows; 25 pixels, as in
    // far.eps, is too far.
    EXPECT_FLOAT_EQ(near.lastPointX, -15);
}

TEST_F(PostScriptPreview, RefitsEndAfterTheirLimitKeepingThePicture) {
    // A point that lies beyond a Single once scaled: every pass overflows again.
    const PostScriptPreviewState& s = preview("endless.eps", "%!PS\n%%EndSetup\n0 0 m\n1e38 0 l\n");
    // The limit is what ends a file that never fits, and reaching it is no error: the import log
    // stays empty.
    EXPECT_EQ(s.refits, postscript::mostPreviewRefits);
    EXPECT_TRUE(postscript::impcommentform.Text1.caption.empty());
}

// ---- Drawing

TEST_F(PostScriptPreview, DrawingPassesDrawPathsAndPassOverWhatIsNoDrawing) {
    // Points are in file units and go through mapped(). Those in notDrawn lie where ink would
    // appear if the rule named by the row were broken, so a row with both lists shows that
    // something was drawn and that the wrong thing was not.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<float, float>> drawn, notDrawn;
    };
    // Numbers behind some rows: a true curve through the first row's points would pass (45, 67.5),
    // not (45, 90). The 14 data bytes are "0 0 m" and "90 90 l" with their line ends, 6 + 8, so
    // reading resumes exactly at "0 50 m". The radix numbers are 10, 10, 90 and 10. After
    // closepath the current point is (10, 10) again, so the relative move reaches (10, 90); from
    // (90, 10) the last line would miss (50, 90).
    const Case cases[] = {
        {"curveto: three lines through its points", boxed("0 0 m\n0 90 90 90 90 0 c\n"),
         {{0, 45}, {45, 90}, {90, 45}}, {{45, 45}}},
        {"PostScript words", boxed("0 0 moveto\n0 90 90 90 90 0 curveto\n"), {{0, 45}, {45, 90}, {90, 45}}, {}},
        {"relative words count from the current point", boxed("10 10 moveto\n80 0 rlineto\n0 80 rlineto\n"),
         {{50, 10}, {90, 50}}, {{50, 50}}},
        {"closepath takes the current point back",
         boxed("10 10 moveto\n80 0 rlineto\nclosepath\n0 80 rmoveto\n80 0 rlineto\n"), {{50, 10}, {50, 90}}, {}},
        {"%%Trailer ends", boxed("0 0 m\n90 0 l\n%%Trailer\n90 90 l\n"), {{45, 0}}, {{90, 45}}},
        {"a later %%EndSetup clears", boxed("0 0 m\n90 0 l\n%%EndSetup\n0 50 m\n90 50 l\n"), {{45, 50}}, {{45, 0}}},
        {"%%BeginData skips its bytes",
         boxed("0 0 m\n%%BeginData: 14 Hex Bytes\n0 0 m\n90 90 l\n0 50 m\n90 50 l\n"), {{45, 50}}, {{45, 45}}},
        {"a skipped section", boxed("%%BeginPreview\n0 0 m\n90 90 l\n%%EndPreview\n0 50 m\n90 50 l\n"),
         {{45, 50}}, {{45, 45}}},
        // The lines as the import reads them.
        {"a comment straight after the operator", boxed("10 10 m%note\n90 10 l\n"), {{50, 10}}, {}},
        {"a string over two lines with a % in it", boxed("(a string that\ncontinues %) pop 10 10 m 90 10 l\n"),
         {{50, 10}}, {}},
        {"radix numbers", boxed("8#12 2#1010 m\n16#5A 36#a l\n"), {{50, 10}}, {}},
        {"a procedure over lines is not run", boxed("/p {\n10 50 m\n90 50 l\n} def\n10 10 m\n90 10 l\n"),
         {{50, 10}}, {{50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one picture, so it is wiped to keep ink of the row before from counting
        // for this one.
        picture.backColour = white;
        picture.clear();
        preview("draw.eps", c.bytes);
        for (auto [x, y] : c.drawn)
            EXPECT_TRUE(ink(mapped(x), mapped(y))) << x << ", " << y;
        for (auto [x, y] : c.notDrawn)
            EXPECT_FALSE(ink(mapped(x), mapped(y))) << x << ", " << y;
        EXPECT_TRUE(postscript::impcommentform.Text1.caption.empty());
    }
    // A file that is not PostScript is read from its first byte, at the scale 0.1 from -1000.
    const PostScriptPreviewState& text = preview("text.eps", "hello\n0 0 m\n20 0 l\nmore text\n");
    // Positions in the file count from 1. With the default fit the line runs from (100, 100) to
    // (102, 100), and the pixel checked next is its middle.
    EXPECT_EQ(text.drawStart, 1);
    EXPECT_TRUE(ink(101, 100));
}

// A closed path shows its closing side, as the import brings it in: the side from (90, 90) back
// to (10, 90) crosses (50, 90).
TEST_F(PostScriptPreview, AClosedPathShowsItsClosingSide) {
    // Three sides of a square, with the top one missing. Whether ink appears on the top depends
    // only on how the path is ended.
    const std::string open = "10 90 m\n10 10 l\n90 10 l\n90 90 l\n";
    // Places one comment line ahead of the set-up end, where the preview learns which procedure
    // set the file uses.
    const auto header = [](const std::string& comment) {
        return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n" + comment + "\n%%EndSetup\n";
    };
    const std::string illustrator = header("%%DocumentProcSets: Adobe_Illustrator_1.1 0 0");
    struct Case {
        std::string bytes;
        bool closed;
    };
    // The operators h, closepath and f close the path in any file. The operator s closes it only
    // when a structured comment in the header names the Illustrator procedure set, and otherwise
    // leaves it open; S does not close it.
    const Case cases[] = {
        {boxed(open + "h\n"), true},
        {boxed(open + "closepath\n"), true},
        {boxed(open + "f\n"), true},
        {boxed("10 90 m\n10 10 l\n10 10 90 10 90 90 c\nh\n"), true},
        {boxed("10 90 m 10 10 l 90 10 l 90 90 l h f\n"), true},
        {boxed("[] 0 setdash 10 90 m 10 10 l 90 10 l 90 90 l h S % a remark\n"), true},
        {illustrator + open + "s\n", true},
        {header("%%IncludeResource: procset Adobe_IllustratorA_AI5 1.0 0") + open + "s\n", true},
        // A comment that only mentions the procedure set, as in the import.
        {header("% saved from an Adobe_Illustrator_AI5 file") + open + "s\n", false},
        {boxed(open + "s\n"), false},
        {boxed(open + "S\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        picture.backColour = white;
        picture.clear();
        preview("closed.eps", c.bytes);
        // The left side is inked in every row. Without this check, a row that expects an open path
        // would also pass if nothing at all had been drawn.
        EXPECT_TRUE(ink(mapped(10), mapped(50)));
        EXPECT_EQ(ink(mapped(50), mapped(90)), c.closed);
    }
}

TEST_F(PostScriptPreview, TransformLinesMultiplyScalesAndReplaceTranslations) {
    const PostScriptPreviewState& s =
        preview("t.eps", boxed("2 3 scale 10 20 translate\n2 2 scale 1 2 translate\n5 6 wTl\n7 9 wTl\n"));
    // Scales multiply, 2 × 2 and 3 × 2. The base origin is minus the sum of the two translate
    // lines: 10 + 1 and 20 + 2.
    EXPECT_EQ(s.baseScaleX, 4);
    EXPECT_EQ(s.baseScaleY, 6);
    EXPECT_EQ(s.baseOriginX, -11);
    EXPECT_EQ(s.baseOriginY, -22);
    // The second wTl replaces the first: the path origin moves by -7, -9 from the base.
    EXPECT_EQ(s.pathOriginX, -18);
    // From the base, -22 - 9 is -31; had the first wTl stayed in force as well, it would be -37.
    EXPECT_EQ(s.pathOriginY, -31);
    EXPECT_EQ(s.lastTranslateX, 7);
}

// ---- Text boxes

// A box of 0 0 1000 1000: scale 139 × 0.9 / 1201.2, 1 unit inside.
constexpr float textScale = static_cast<float>(139 * 0.9 / 1201.2);
// The counterpart of mapped() for texts() files, whose scale is about a tenth: 100 becomes 101 ×
// 0.104, about 10.5.
float textMapped(float v) {
    return (v + 1) * textScale;
}
std::string texts(const std::string& body) {
    return "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 1000 1000\n%%EndSetup\n" + body;
}
const std::string fontsNotice = " Fonts included !!! ";

size_t occurrences(const std::string& s, const std::string& part) {
    size_t n = 0;
    // The search goes on one character after each hit, so overlapping hits would count too.
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(PostScriptPreview, ATextObjectDrawsAnUprightBoxOnItsBaselineAndTheFontsNoticeShowsOnce) {
    // The text counts ten characters: five of "Hello", five of "W(rl)" with its escaped brackets,
    // and none for the lone return. The second font line comes after the text, to show that it
    // changes the font size but does not repeat the notice.
    const PostScriptPreviewState& s = preview(
        "hello.ai", texts("/_Helvetica 120 120 0 0 z\n0 To\n[1 0 0 1 100 200] 0 Tp\n(Hello) Tx\n(W\\(rl\\)) Tx\n"
                          "(\\r) Tx\nTO\n/_Times 12 12 0 0 z\n"));
    EXPECT_EQ(occurrences(startup::infoText, fontsNotice), 1u) << startup::infoText;
    EXPECT_TRUE(startup::infoText.ends_with(fontsNotice));
    const float X = textMapped(100), Y = textMapped(200);
    // The current point stays at the text's origin and does not move along with the characters.
    EXPECT_FLOAT_EQ(s.lastPointX, X);
    EXPECT_FLOAT_EQ(s.lastPointY, Y);
    EXPECT_NEAR(s.textHeightFactor, 1, 1e-6); // reset by the text-object end
    const float h = textScale * 0.707f * 120, w = h * 10 / 1.7f; // L: "HelloW(rl)"
    EXPECT_TRUE(blue(X, Y));
    EXPECT_TRUE(blue(X + w / 2, Y));
    EXPECT_TRUE(blue(X + w / 2, Y + h));
    EXPECT_TRUE(blue(X, Y + h / 2));
    EXPECT_TRUE(blue(X + w, Y + h / 2));
    // Four pixels past the right side is clear of the one-pixel tolerance in blue(), so a box
    // drawn too wide is caught.
    EXPECT_FALSE(blue(X + w + 4, Y + h / 2));
    EXPECT_EQ(s.fontSizeFactor, 12);
    EXPECT_TRUE(postscript::impcommentform.Text1.caption.empty());
}

TEST_F(PostScriptPreview, TextLinesOfEveryKindAsATable) {
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::pair<float, float>> blueAt, notBlueAt; // drawn points
        bool notice;
    };
    const float h = textScale * 0.707f * 120;
    const float X = textMapped(100), Y = textMapped(200);
    // A quarter turn ([0 1 -1 0 ...]): the baseline runs up, the box lies to its left.
    // A slant of 12 degrees: the matrix box's top moves 0.208 h left, a show box's right.
    const float hs = textScale * 0.707f * 100 * 5, hShow = 70.7f * 6 / 32;
    // Far enough from the edges that the slanted boxes can lean either way and stay in the
    // picture. Here 21.26 / 100 is the tangent of 12 degrees, so at half height an edge has moved
    // by 0.104 of the height.
    const float Xs = textMapped(500), Ys = textMapped(300);
    // The matrix [1 0 0 0] has determinant zero, so no box is drawn, yet the font line still
    // brings the notice. In the third row "Hel" waits for the matrix and joins "lo": five
    // characters are 5 h / 1.7 wide, so the point at 4.5 h / 1.7 lies on the baseline, while "lo"
    // alone would end at 2 h / 1.7.
    const Case cases[] = {
        {"quarter turn", "/_Helvetica 120 120 0 0 z\n0 To\n[0 1 -1 0 100 200] 0 Tp\n(Hello) Tx\nTO\n",
         {{X, Y + h}, {X - h, Y + h}}, {{X + h, Y}}, true},
        {"a matrix that cannot be taken apart", "/_Helvetica 120 120 0 0 z\n[1 0 0 0 100 200] 0 Tp\n(Hello) Tx\nTO\n",
         {}, {{X, Y}}, true},
        {"TO without a matrix keeps the text", "/_Helvetica 120 120 0 0 z\n(Hel) Tx\nTO\n[1 0 0 1 100 200] 0 Tp\n(lo) Tx\nTO\n",
         {{X + h * 4.5f / 1.7f, Y}}, {}, true},
        {"T DEF shows no notice", "/_F1 /_Helvetica findfont def dup T DEF\n", {}, {}, false},
        {"slanted matrix box", "/_Helvetica 5 5 0 0 z\n[100 0 21.26 100 500 300] 0 Tp\n(Hello) Tx\nTO\n",
         {{Xs - 0.104f * hs, Ys + hs / 2}, {Xs - 0.208f * hs, Ys + hs}}, {{Xs, Ys + hs / 2}}, true},
        {"slanted show box", "500 300 m\n[100 0 21.26 100 0 0] 0 Tp\n(Hi) ts\n",
         {{Xs + 0.104f * hShow, Ys + hShow / 2}, {Xs + 0.208f * hShow, Ys + hShow}}, {{Xs - 2, Ys + hShow / 2}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picture.backColour = white;
        picture.clear();
        // Emptied so that a notice left by the row before cannot be counted for this one.
        startup::infoText.clear();
        preview("texts.eps", texts(c.body));
        for (auto [x, y] : c.blueAt)
            EXPECT_TRUE(blue(x, y)) << x << ", " << y;
        for (auto [x, y] : c.notBlueAt)
            EXPECT_FALSE(blue(x, y)) << x << ", " << y;
        EXPECT_EQ(occurrences(startup::infoText, fontsNotice), c.notice ? 1u : 0u);
        EXPECT_TRUE(postscript::impcommentform.Text1.caption.empty()) << postscript::impcommentform.Text1.caption;
    }
}

TEST_F(PostScriptPreview, ACharacterTextUnderAMatrixMovesThePathOriginToTheText) {
    const PostScriptPreviewState& s = preview("char.eps", texts("2 0 0 2 10 20 @tm\n3 4 wTl\n% CHAR 0 0 (a) @t\n"));
    EXPECT_TRUE(s.textMatrixActive);
    // The origin is the matrix's offset divided by its scale, -10 / 2, and the wTl before it no
    // longer counts.
    EXPECT_EQ(s.pathOriginX, -5);
    EXPECT_EQ(s.pathOriginY, -10);
    EXPECT_EQ(s.pathScaleX, 2);
    EXPECT_EQ(s.previewText, "a");
    const PostScriptPreviewState& none = preview("nochar.eps", texts("3 4 wTl\n% CHAR 0 0 (a) @t\n"));
    // The same lines without a matrix: the character text leaves the path origin where the wTl put
    // it.
    EXPECT_EQ(none.pathOriginX, -3);
}

// ---- Errors

TEST_F(PostScriptPreview, ErrorsEndThePreviewWithOneLineInTheImportLogAndKeepWhatShows) {
    struct Case {
        const char* name;
        std::string bytes; // none: the file is missing
        std::string line;
    };
    // The last two files break off where a number is due, after %%BeginData and after
    // %%BoundingBox, and both end in error 5 without stopping the program.
    const Case cases[] = {
        {"gone.eps", "", "<192>c:\\gone.eps<878>"},
        {"nodata.eps", boxed("%%BeginData\n"), "<177> 5  Invalid procedure call or argument<249>"},
        {"shortbox.eps", "%!PS\n%%BoundingBox\n", "<177> 5  Invalid procedure call or argument<249>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows by appending, so it is emptied to compare one error's text exactly.
        postscript::impcommentform.Text1.caption.clear();
        startup::infoText = "before";
        picture.backColour = white;
        picture.clear();
        // One odd pixel makes the picture recognisable: a preview that cleared it would fail the
        // comparison with the copy.
        picture.pset(5, 5, platform::rgb(1, 2, 3));
        const QImage before = picture.image().copy();
        const int beeps = platform::beepCount;
        if (c.bytes.empty())
            previewPath("c:\\" + std::string(c.name));
        else
            preview(c.name, c.bytes);
        EXPECT_EQ(postscript::impcommentform.Text1.caption, c.line + crlf + "  import<859>" + crlf);
        EXPECT_EQ(platform::beepCount, beeps + 1);
        // A file that cannot be opened must leave the Info window and the picture untouched. The
        // other rows do open their file, so they are not held to this.
        if (c.bytes.empty()) {
            EXPECT_EQ(startup::infoText, "before");
            EXPECT_EQ(picture.image(), before);
        }
    }
}

// ---- A newer preview

TEST_F(PostScriptPreview, ANewerPreviewStartedInsideTheFirstsPumpDrawsItsFileAndTheFirstEndsSilently) {
    // Long enough that the first preview pumps events while it still has much to read, which is
    // when the second one gets its turn. Its upright lines at 0 to 89 cover the whole square.
    std::string big = boxed("");
    for (int k = 0; k < 20000; ++k)
        big += std::to_string(k % 90) + " 0 m\n" + std::to_string(k % 90) + " 90 l\n";
    const std::string first = writeFile("first.eps", big);
    // Static because the timer's function captures nothing, and so can reach only variables that
    // outlive a call.
    static std::string second;
    second = writeFile("second.eps", "%!PS\n%%Creator: Second\n%%BoundingBox: 0 0 100 100\n0 50 m\n90 50 l\n");
    static postscript::PostScriptPreviewTarget* secondTarget;
    secondTarget = &target;
    const long pumps = platform::eventPumpCount;
    const int beeps = platform::beepCount;
    // Fires at the first event pump, which comes inside the first preview, so the second runs to
    // its end nested within it.
    QTimer::singleShot(0, [] { postscript::previewPostScriptFile(second, 141, 2, 109, 2, *secondTarget); });
    postscript::previewPostScriptFile(first, 141, 2, 109, 2, target);
    // Reading all of the first file would take many pumps; a small count shows that it gave up
    // soon after the newer preview returned.
    EXPECT_LT(platform::eventPumpCount - pumps, 10) << "the first preview went on";
    EXPECT_EQ(platform::beepCount, beeps);
    EXPECT_TRUE(postscript::impcommentform.Text1.caption.empty());
    EXPECT_TRUE(startup::infoText.starts_with("PostScript file:  " + second + crlf)) << startup::infoText;
    EXPECT_TRUE(ink(mapped(45), mapped(50)));
    // The line that settles it: both files ink (45, 50), but only the first has an upright line
    // through (45, 10).
    EXPECT_FALSE(ink(mapped(45), mapped(10)));
    // Only the second file has a creator line, so the shared state is the newer preview's and the
    // first did not write over it when it ended.
    EXPECT_EQ(postscript::lastPostScriptPreview.creatorSeen, true);
    // The first preview ends early, and it must still close its file on that way out.
    EXPECT_EQ(qmtest::openFilesNamed("first.eps"), 0);
    EXPECT_EQ(qmtest::openFilesNamed("second.eps"), 0);
}

} // namespace
