// The passes before an import: where the PostScript starts, where the drawing starts after the
// prolog, and the extents and kinds of painting of its paths, with the questions and remarks
// each leaves in the import log.
#include "import/postscript/prescans.h"

#include "import/postscript/importfile.h"
#include "import/postscript/importlog.h"
#include "platform/dialogs.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "support/testenv.h"

#include <QTimer>

#include <string>
#include <vector>

namespace {

using postscript::ImportFile;
using postscript::PathExtents;

// Fixture shared by the passes' tests. It keeps one ImportFile for the whole test, so a table's
// cases reopen it with new bytes. Tests that check message calls, beeps or the log per case call
// freshStart first, since those are global and would otherwise carry over.
class PostScriptPasses : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        setTexts();
    }

    // A fresh start for a case of a table.
    void freshStart() {
        // The file is closed before the global state is reset, and the texts are set last so that
        // the reset cannot leave the messages without them.
        file.close();
        startState();
        setTexts();
    }

    // Fills the numbered text slots that the passes read for their questions and log remarks. The
    // expectations below compare against these short strings, so a changed slot or wording here
    // must be changed there too.
    static void setTexts() {
        for (auto [n, t] : std::initializer_list<std::pair<int, const char*>>{
                 {38, "Go on?"}, {50, "Continue"}, {51, "Stop"}, {233, "no drawing"}, {234, "found"}, {235, "here"},
                 {760, "no PostScript"}})
            startup::languageTexts[static_cast<size_t>(n)] = t;
    }

    ImportFile& open(const std::string& bytes) {
        file.open(writeFile("pass.eps", bytes));
        return file;
    }

    // Splits the log's text at each CR LF. Whatever follows the last CR LF is left out, so only
    // finished lines are returned.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        const std::string& log = postscript::impcommentform.Text1.caption;
        for (size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(log.substr(at, end - at));
        return lines;
    }

    // Runs the pre-scan from the start of the file.
    PathExtents scan(const std::string& bytes, int64_t* start = nullptr) {
        // Positions in these passes count bytes from 1, not 0. The scan takes its start through
        // from and may move it, which is why the caller can ask for it back through start.
        open(bytes);
        int64_t from = 1;
        PathExtents e;
        postscript::scanPathExtents(file, from, e);
        if (start) *start = from;
        return e;
    }

    ImportFile file;
};

// Lines in plenty, so that a pass reaches its every-50-lines step.
std::string filler(int lines) {
    // Each line is exactly 9 bytes with its line feed; position sums such as 120 * 9 below rely on
    // that.
    std::string s;
    for (int i = 0; i < lines; ++i)
        s += "% filler\n";
    return s;
}

// ---- The PostScript start

TEST_F(PostScriptPasses, TheStartIsTheFirstLineHoldingAMarkerAtTheMarkersByte) {
    // A DOS EPS binary header: 4 signature bytes, six 32-bit numbers and 2 closing bytes, 4 + 24 +
    // 2 = 30. The first number, 30, is the zero-based offset of the PostScript, which is position
    // 31 when counted from 1.
    std::string dosHeader = "\xC5\xD0\xD3\xC6";
    for (uint32_t v : {30u, 200u, 0u, 0u, 0u, 0u})
        dosHeader += std::string{char(v & 0xFF), char(v >> 8), char(v >> 16), char(v >> 24)};
    dosHeader += "\xFF\xFF";
    ASSERT_EQ(dosHeader.size(), 30u);
    struct Case {
        std::string bytes;
        int64_t position;
        int16_t status;
    };
    // Positions are the marker's byte counted from 1: "junk\r\n" is 6 bytes, giving 7, and "junk
    // %% and " is 12, giving 13. In the last case 2 + 50 + 1 bytes make up the first line, so the
    // estimate 54 is the first byte of "abc".
    const Case cases[] = {
        {"%%Title: x\n%!PS-Adobe-3.0\n", 1, postscript::startFound}, // "%%" on line 1 wins
        {"junk\r\n%!PS-Adobe-3.0\r\n", 7, postscript::startFound},
        {"junk %% and %!PS\n", 13, postscript::startFound},          // "%!P" wins within a line
        {dosHeader + "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 1 1\r\n", 31, postscript::startFound},
        {dosHeader + "%!PS-Adobe-3.0 EPSF-3.0\n", 31, postscript::startFound},
        {filler(0) + "a\nb\nc\n%!PS\n", 7, postscript::startFound},
        // Trailing blanks cut from the start line put the estimate past the marker, and the
        // line after it holds none.
        {"%%" + std::string(50, ' ') + "\nabc\n", 54, postscript::startUnconfirmed},
    };
    for (const Case& c : cases) {
        open(c.bytes);
        const postscript::PostScriptStart s = postscript::findPostScriptStart(file, postscript::startSearchImport);
        EXPECT_EQ(s.position, c.position) << c.bytes.substr(0, 20);
        EXPECT_EQ(s.status, c.status) << c.bytes.substr(0, 20);
    }
    // Even an unconfirmed start raises no question; it is told through the status alone.
    EXPECT_TRUE(startup::userMessageCalls.empty());
}

TEST_F(PostScriptPasses, WithoutAStartTheImportAsksAndThePreviewGoesOnQuietly) {
    struct Case {
        int16_t mode;
        std::vector<startup::ScriptedUserAnswer> answers;
        int16_t status;
        size_t questions;
    };
    const Case cases[] = {
        {postscript::startSearchImport, {startup::userClicks(1)}, postscript::startFound, 1},
        {postscript::startSearchImport, {startup::userClicks(2)}, postscript::startDeclined, 1},
        {postscript::startSearchImport, {startup::userPressesEsc()}, postscript::startDeclined, 1},
        {postscript::startSearchQuiet, {}, postscript::startFound, 0},
    };
    for (const Case& c : cases) {
        freshStart();
        startup::scriptedUserAnswers.assign(c.answers.begin(), c.answers.end());
        // Neither line holds a "%%" or "%!P" marker, so the search runs through the file without
        // finding a start.
        open(filler(0) + std::string(120, 'x') + "\n1 2 l\n");
        const postscript::PostScriptStart s = postscript::findPostScriptStart(file, c.mode);
        // The position is 1 even when the user declines, so a caller must look at the status to
        // tell going on from stopping.
        EXPECT_EQ(s.position, 1);
        EXPECT_EQ(s.status, c.status);
        ASSERT_EQ(startup::userMessageCalls.size(), c.questions);
        if (c.questions == 0) {
            EXPECT_EQ(platform::beepCount, 0);
            EXPECT_TRUE(logLines().empty());
            continue;
        }
        const startup::UserMessageCall& q = startup::userMessageCalls[0];
        EXPECT_EQ(q.text, "no PostScript\r\nGo on?");
        EXPECT_EQ(q.caption, "Import PostScript");
        EXPECT_EQ(q.mode, 4 + 2 * 256);
        EXPECT_EQ(q.escAllowed, 1);
        EXPECT_EQ(q.shown.continuebutton.caption, "Continue");
        EXPECT_EQ(platform::beepCount, 2);
        EXPECT_EQ(logLines(), (std::vector<std::string>{" ", "...no PostScript", "Go on?", " "}));
    }
}

TEST_F(PostScriptPasses, AReadErrorGivesPositionMinusOne) {
    // Closing the file before the search makes its first read fail. The failure comes back in the
    // position, not as an exception.
    open("abc\n");
    file.close();
    EXPECT_EQ(postscript::findPostScriptStart(file, postscript::startSearchQuiet).position,
              postscript::startSearchFailed);
}

// ---- The drawing start

TEST_F(PostScriptPasses, TheDrawingStartsAfterEndSetupANoteOrTheLastEndProlog) {
    // The hidden data opens with a marker of its own: 11 bytes of "%%EndSetup\n" plus 3989 make
    // the announced 4000. A search that failed to skip the data would stop there, before the real
    // marker.
    const std::string hidden = "%%EndSetup\n" + std::string(3989, 'b'); // 4000 bytes
    ASSERT_EQ(hidden.size(), 4000u);
    struct Case {
        std::string bytes;
        std::string after; // the drawing starts right before this text
    };
    // The first "%%EndSetup" ends the search, as the second one after DRAW shows, whereas
    // "%%EndProlog" only counts once no later one follows. A note after an "%%EndProlog" takes
    // precedence over it.
    const Case cases[] = {
        {"%!PS\n%%BeginSetup\n1 2 l\n%%EndSetup\nDRAW\n%%EndSetup\n", "DRAW"},
        {"%!PS\n%%BeginData: 4000 Hex Bytes\n" + hidden + "\n%%EndSetup\nDRAW\n", "DRAW"},
        {"%!PS\n%BeginPhotoshop: 4000\n" + hidden + "\n%%EndSetup\nDRAW\n", "DRAW"},
        // A marker without a blank has no count: it skips nothing (and raises nothing).
        {"%!PS\n%%BeginData\n%%EndSetup\nDRAW\n", "DRAW"},
        {"%!PS\n%%EndProlog\n1 l\n%%EndProlog\nDRAW\n1 2 l\n", "DRAW"},
        {"%!PS\n%%EndProlog\nx\n%AI5_Note:\nDRAW\n", "DRAW"},
        // The first note lies in a pattern, which is passed over.
        {"%!PS\n%AI3_BeginPattern: (Stripe)\n%AI3_Note:\n%AI3_EndPattern\n%AI3_Note:\nDRAW\n", "DRAW"},
    };
    for (const Case& c : cases) {
        open(c.bytes);
        int64_t position = 1;
        std::string creator;
        postscript::findDrawingStart(file, postscript::drawingSearchQuiet, position, creator);
        // rfind counts from 0 and positions from 1, hence the + 1.
        EXPECT_EQ(position, static_cast<int64_t>(c.bytes.rfind(c.after)) + 1) << c.bytes.substr(0, 40);
    }
}

TEST_F(PostScriptPasses, CreatorLinesAreCollectedAndLoggedAndAFileWithoutAStartIsReported) {
    open("%!PS\n%%Creator: Drawer 5\n%%Creator:X\n1 2 l\n");
    int64_t position = 1;
    std::string creator;
    postscript::findDrawingStart(file, postscript::drawingSearchImport, position, creator);
    EXPECT_EQ(position, postscript::drawingStartNotFound);
    EXPECT_EQ(creator, ": Drawer 5 :X "); // from the 10th character on
    const std::string bar(50, '!');
    EXPECT_EQ(logLines(), (std::vector<std::string>{"%%Creator: Drawer 5", "%%Creator:X", bar, "no drawing", "found",
                                                    "here", bar}));
    EXPECT_EQ(platform::beepCount, 2);

    // Quietly: the same result, nothing logged.
    freshStart();
    open("%!PS\n%%Creator: Drawer 5\n1 2 l\n");
    // position and creator still hold the first search's results. The expected ": Drawer 5 "
    // without ":X " shows that the search empties creator before collecting.
    postscript::findDrawingStart(file, postscript::drawingSearchQuiet, position, creator);
    EXPECT_EQ(position, postscript::drawingStartNotFound);
    EXPECT_EQ(creator, ": Drawer 5 ");
    EXPECT_TRUE(postscript::impcommentform.Text1.caption.empty());
    EXPECT_EQ(platform::beepCount, 0);
}

TEST_F(PostScriptPasses, EscDuringTheDrawingSearchAsksWhetherToGoOn) {
    for (int button : {1, 2}) {
        freshStart();
        open("%!PS\n" + filler(120) + "%%EndSetup\nDRAW\n");
        // The Esc is already waiting when the search begins, but it is noticed only at an
        // every-50-lines step, so the file needs enough filler before its "%%EndSetup" to reach
        // one.
        commands::lastKeyCode = 27;
        startup::scriptedUserAnswers.push_back(startup::userClicks(button));
        int64_t position = 1;
        std::string creator;
        postscript::findDrawingStart(file, postscript::drawingSearchImport, position, creator);
        ASSERT_EQ(startup::userMessageCalls.size(), 1u);
        EXPECT_EQ(startup::userMessageCalls[0].text, "Go on?");
        EXPECT_EQ(startup::userMessageCalls[0].mode, 4 + 256);
        EXPECT_EQ(startup::userMessageCalls[0].escAllowed, 0);
        EXPECT_EQ(commands::lastKeyCode, 0);
        if (button == 1) {
            // "%!PS\n" is 5 bytes, the filler 1080 and "%%EndSetup\n" 11, so DRAW begins at
            // position 1097.
            EXPECT_EQ(position, 5 + 120 * 9 + 11 + 1);
            EXPECT_EQ(postscript::impcommentform.Label2.caption, "||"); // after lines 51 and 102
        } else {
            EXPECT_EQ(position, postscript::drawingSearchStopped);
        }
    }
}

TEST_F(PostScriptPasses, ASearchWhoseFileIsClosedMeanwhileStopsWithItsPositionAsGiven) {
    open("%!PS\n" + filler(120) + "%%EndSetup\nDRAW\n");
    // The timer fires when the search lets events run, which closes the file in the middle of the
    // pass. The 120 filler lines make sure such a step comes before the marker is reached.
    QTimer::singleShot(0, [this] { file.close(); });
    // A value that no outcome of this search would give: finding the marker would give 1097, so 77
    // afterwards means the position was left alone.
    int64_t position = 77;
    std::string creator;
    postscript::findDrawingStart(file, postscript::drawingSearchQuiet, position, creator);
    EXPECT_EQ(position, 77);
}

// ---- The extents pre-scan

TEST_F(PostScriptPasses, TheScanMeasuresLineAndCurvePointsButNoPathsFirstPoint) {
    // Measured are (10, 10), (20, 5) and (50, 60). The moves to (0, 0) and (100, 100) are not, or
    // the ranges would reach 0 and 100.
    const PathExtents e = scan("%!PS\n0 0 m\n10 10 l\n20 5 l\n100 100 m\n50 60 L\n");
    EXPECT_EQ(e.minX, 10);
    EXPECT_EQ(e.maxX, 50);
    EXPECT_EQ(e.minY, 5);
    EXPECT_EQ(e.maxY, 60);
    EXPECT_EQ(postscript::impcommentform.Label3.caption, "size  10 50 5 60");

    struct Case {
        std::string bytes;
        float minX, maxX, minY, maxY;
    };
    // Unlike "m", the moves "mo", "wMto" and "moveto" are measured, so their points show in the
    // extents. The relative case runs from (100, 100) to (110, 110), and its curve ends at (113,
    // 113). With "@tm", 10 becomes 2 * 10 + 100 = 120 and 2 * 10 + 50 = 70. A second "wTl"
    // replaces the first: 1 + 8 = 9, not 1 + 5 + 8.
    const Case cases[] = {
        {"0 0 m\n1 2 3 4 5 6 c\n", 1, 5, 2, 6},                      // control points count
        {"0 0 m\n1 2 3 4 v\n7 8 9 10 y\n", 7, 9, 8, 10},             // " v" is not measured
        {"0 0 m\n1 2 3 4 5 6 C\n-1 -2 3 4 V\n", -1, 5, -2, 6},
        {"9 9 mo\n1 2 ln\n3 4 li\n", 1, 9, 2, 9},                    // dialect endings
        {"1 2 3 4 5 6 cv\n", 1, 5, 2, 6},
        {"100 100 wMto\n1 2 wLto\n1 2 3 4 5 6 wCto\n", 1, 100, 2, 100},
        {"100 100 moveto\n1 2 lineto\n3 4 5 6 7 8 CURVETO\n", 1, 100, 2, 100},
        // Relative operators count from the current point, which every path line moves.
        {"100 100 moveto\n10 0 rlineto\n0 10 rlineto\n1 1 2 2 3 3 rcurveto\n", 100, 113, 100, 113},
        {"100 100 m\n200 200 l\n-5 -5 rlineto\n", 195, 200, 195, 200},
        {"0 0 m\n1e999 5 l\n2 3 l\n", 2, 2, 3, 3},                    // a non-finite number is refused
        {"0 0 m\n%%BeginData: 9\n1000 1 l\n1 1 l\n", 1, 1, 1, 1},     // binary data passed over
        {"0 0 m\n%AI5_BeginGradient: (g)\n500 5 l\n%AI5_EndGradient\n4 4 l\n", 4, 4, 4, 4},
        {"0 0 m\n4 4 l\n%%Trailer\n500 500 l\n", 4, 4, 4, 4},
        {"0 0 m\n4 4 l\n5 5 M\n6 6 d\n7 7 j\n8 8 J\n", 4, 4, 4, 4},
        // Texts: "@tm" scales and moves the measure, "wTl" moves it on, "TO" ends it.
        {"2 0 0 2 100 50 @tm\n10 10 l\nTO\n10 10 l\n", 10, 120, 10, 70},
        {"5 7 wTl\n8 9 wTl\n1 1 l\n", 9, 9, 10, 10},
    };
    for (const Case& c : cases) {
        const PathExtents r = scan(c.bytes);
        EXPECT_EQ(r.minX, c.minX) << c.bytes;
        EXPECT_EQ(r.maxX, c.maxX) << c.bytes;
        EXPECT_EQ(r.minY, c.minY) << c.bytes;
        EXPECT_EQ(r.maxY, c.maxY) << c.bytes;
    }
    // With no point measured the extents stay inverted, maximum below minimum. That is how a
    // caller recognises an empty result.
    const PathExtents none = scan("%!PS\n0 0 m\n1 1 m\n");
    EXPECT_LT(none.maxX, none.minX);
}

TEST_F(PostScriptPasses, ShortLinesTellHowTheFilePaints) {
    struct Case {
        std::string bytes;
        int16_t stroke, fill, unpainted, closeOrText;
    };
    // Case and blanks matter: "f" and "s" are noted but "F" and "S" are not, and "z" counts only
    // with something before it, be it just a blank.
    const Case cases[] = {
        {"f\n", 0, 1, 0, 0},       {"s\n", 1, 0, 0, 0},   {"N\n", 0, 0, 1, 0},     {"Np\n", 0, 0, 0, 0},
        {"F\nS\nn\n", 0, 0, 0, 0}, {"fs\n", 1, 1, 0, 0},  {"1 0 0 1 f\n", 0, 0, 0, 0}, // not short
        {" z\n", 0, 0, 0, 1}, {"/_Helvetica 12 z\n", 0, 0, 0, 1}, {"z\n", 0, 0, 0, 0},
        {"/_Helvetica 12 Tf\n", 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const PathExtents e = scan(c.bytes);
        EXPECT_EQ(e.strokeSeen, c.stroke) << c.bytes;
        EXPECT_EQ(e.fillSeen, c.fill) << c.bytes;
        EXPECT_EQ(e.unpaintedSeen, c.unpainted) << c.bytes;
        EXPECT_EQ(e.closeOrTextSeen, c.closeOrText) << c.bytes;
    }
}

TEST_F(PostScriptPasses, AnEndSetupRestartsTheScanAfterIt) {
    int64_t start = 0;
    // Everything here must be forgotten at the restart: the far point, the fill and also the
    // section left open by "%%BeginPattern".
    const std::string before = "%!PS\n0 0 m\n900 900 l\nf\n%%BeginPattern\n";
    const PathExtents e = scan(before + "%%EndSetup\n0 0 m\n4 5 l\ns\n", &start);
    // 11 is the length of "%%EndSetup\n"; the 1 turns the byte count into a position.
    EXPECT_EQ(start, static_cast<int64_t>(before.size() + 11 + 1));
    EXPECT_EQ(e.maxX, 4);
    EXPECT_EQ(e.minY, 5);
    EXPECT_EQ(e.fillSeen, 0);
    EXPECT_EQ(e.strokeSeen, 1);
    // Inside an open section only "%EndSetup" restarts.
    const std::string pattern = "%!PS\n%AI3_BeginPattern: (p)\nEndSetup\n9 9 l\n%%EndSetup\n";
    // The bare "EndSetup" inside the pattern does not restart the scan, and (9, 9) is dropped, so
    // only (2, 2) after the real marker is measured.
    const PathExtents p = scan(pattern + "2 2 l\n", &start);
    EXPECT_EQ(start, static_cast<int64_t>(pattern.size() + 1));
    EXPECT_EQ(p.maxX, 2);
}

TEST_F(PostScriptPasses, TheScanShowsItsProgressAndStopsOnEsc) {
    // 1 + 148 + 2 = 151 lines, just enough for a third progress mark.
    const PathExtents e = scan("%!PS\n" + filler(148) + "0 0 m\n3 4 l\n");
    EXPECT_EQ(postscript::impcommentform.Label2.caption, "|||");
    EXPECT_EQ(e.maxX, 3);

    for (int button : {1, 2}) {
        freshStart();
        commands::lastKeyCode = 27;
        startup::scriptedUserAnswers.push_back(startup::userClicks(button));
        // The points stand before the filler, so they are measured by the time the Esc is noticed.
        // That is why maxX is 3 whichever button is clicked.
        const PathExtents r = scan("%!PS\n0 0 m\n3 4 l\n" + filler(60));
        ASSERT_EQ(startup::userMessageCalls.size(), 1u);
        EXPECT_EQ(startup::userMessageCalls[0].text, "Go on?");
        // A stop is reported in fillSeen, so that field must be compared with scanStopped before
        // it is read as a plain yes or no.
        EXPECT_EQ(r.fillSeen, button == 1 ? 0 : postscript::scanStopped);
        EXPECT_EQ(r.maxX, 3);
    }
}

// Definitions of the path letters: those that give a letter a meaning of its own are noted,
// plain ones, other names and bodies that run on over lines are not.
TEST_F(PostScriptPasses, DefinitionsOfThePathLettersWithAMeaningOfTheirOwnAreNoted) {
    struct Case {
        const char* line;
        const char* names;
    };
    const Case cases[] = {
        {"/m{2 K le{exch}if P}D", "m"},
        {"/c{3 1 R .5 f 7 6 R g}D", "c"},
        {"/C {curveto} def /v {.5 f e} def", "v"},
        {"/m { moveto } bind def", ""},
        {"  /l {lineto} bind def", ""},
        {"/L /lineto load def", ""},
        {"/y /pop load def", "y"},
        {"/v {currentpoint 6 2 roll curveto} def", ""},
        {"/m", ""},   // its body follows on other lines
        {"/m {", ""}, //
        {"/mo {moveto} def", ""},
        {"/z {closepath} def", ""},
        {"(/m {x}) show", ""},
    };
    for (const Case& c : cases) {
        // Names collect in the object over successive lines, so each case gets a new one.
        postscript::OwnDefinitions d;
        d.take(c.line);
        EXPECT_EQ(d.names, c.names) << c.line;
        EXPECT_EQ(d.foreign(), *c.names != 0) << c.line;
    }
    // The same "/m" definition that is noted above does not count as foreign once the Illustrator
    // procset line has been taken.
    postscript::OwnDefinitions illustrator;
    illustrator.take("%%BeginResource: procset Adobe_IllustratorA_AI5 1.0 0");
    illustrator.take("/m{2 K le{exch}if P}D");
    EXPECT_FALSE(illustrator.foreign());
    // The pre-scan and the drawing-start search hand their lines over.
    EXPECT_EQ(scan("%!PS\n/m{2 K le{exch}if P}D\n1 1 l\n").definitions.names, "m");
    open("%!PS\n/c{3 1 R}D\n%%EndProlog\n1 1 l\n");
    int64_t position = 0;
    std::string creator;
    postscript::OwnDefinitions d;
    // The collector is an optional last argument; the searches above leave it out.
    postscript::findDrawingStart(file, postscript::drawingSearchQuiet, position, creator, &d);
    EXPECT_EQ(d.names, "c");
}

TEST_F(PostScriptPasses, TheFilesOwnTransformLinesMoveTheMeasuredPoints) {
    // The latest transform applies first: (1, 1) is scaled to (2, 2), turned to (-2, 2) and moved
    // to (8, 22). After "grestore" the point (3, 3) is measured as written.
    const PathExtents e = scan("%!PS\ngsave\n10 20 translate\n90 rotate\n2 2 scale\n0 0 m\n1 1 l\n"
                               "grestore\n3 3 l\n");
    EXPECT_EQ(e.minX, 3);
    EXPECT_EQ(e.maxX, 8);
    EXPECT_EQ(e.minY, 3);
    EXPECT_EQ(e.maxY, 22);
}

TEST_F(PostScriptPasses, ATextMatrixScalesAndMovesThePointsAsTheImportPlacesItsTexts) {
    struct Case {
        const char* matrix;
        float x, y; // where the point (1, 1) is measured
    };
    // Only a size and an offset are used, never the rotation: the quarter turn gives 1 + 100 =
    // 101, where the full matrix would give 99. For an unusable matrix the offset 5 5 is ignored
    // as well.
    const Case cases[] = {
        {"2 0 0 2 10 20 @tm", 12, 22},   {"0 1 -1 0 100 200 @tm", 101, 201}, // a quarter turn: the size is b
        {"-1 0 0 -1 10 20 @tm", 11, 21},                                     // the size is a's magnitude
        {"0 0 0 0 5 5 @tm", 1, 1}, // a matrix the import cannot use changes nothing
        {"0 2 0 3 5 5 @tm", 1, 1},
    };
    for (const Case& c : cases) {
        // With a single measured point the maxima are that point's coordinates.
        const PathExtents e = scan(std::string(c.matrix) + "\n1 1 l\n");
        EXPECT_EQ(e.maxX, c.x) << c.matrix;
        EXPECT_EQ(e.maxY, c.y) << c.matrix;
    }
}

} // namespace
