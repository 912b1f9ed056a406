// The frame of the PostScript import: the format check, the placement (added at a size or as a
// new drawing fitted to the canvas), the questions about filled and unpainted paths, a set-up
// after the drawing began, the trailer, the capacity stop, Esc, the errors and the finish that
// every way out passes.
#include "import/postscript/postscriptimport.h"

#include "files/recentfiles.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "shared/drawingname.h"
#include "shared/inputstate.h"
#include "shared/plottervalues.h"
#include "shared/view.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "support/canvasinput.h"

#include "importfixture.h"
#include "support/timelimit.h"

#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using qmtest::PsSegments;
using qmtest::segmentsFrom;
using store::Row;

class PostScriptImportFrame : public qmtest::PostScriptImportTest {
  protected:
    // Whether the process holds the file open.
    static bool heldOpen(const std::string& path) {
        std::error_code ec;
        const std::filesystem::path wanted = std::filesystem::weakly_canonical(path, ec);
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
            std::error_code e;
            const std::filesystem::path target = std::filesystem::read_symlink(fd.path(), e);
            if (!e && target == wanted) return true;
        }
        return false;
    }

    // potrace's EPS of a small ring, traced with the options given; "" when potrace did not run.
    std::string tracedRing(const QStringList& options) {
        const std::string pbm = writeFile("ring.pbm", "P1\n8 8\n00000000\n01111110\n01000010\n01011010\n"
                                                      "01011010\n01000010\n01111110\n00000000\n");
        QProcess potrace;
        potrace.start("potrace", QStringList{"-b", "eps"} + options +
                                     QStringList{QString::fromStdString(pbm), "-o",
                                                 QString::fromStdString(dir + "/ring.eps")});
        if (!potrace.waitForFinished(qmtest::outsideProgramLimitMs) || potrace.exitCode() != 0) return "";
        std::ifstream in(dir + "/ring.eps", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static std::string lines(int count, const std::string& line) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += line;
        return s;
    }
};

// A file shorter than 100 bytes is read only when a line of it holds a path.
TEST_F(PostScriptImportFrame, AFileShorterThan100BytesEndsAtTheFormatCheckUnlessItHoldsAPath) {
    for (const size_t size : {99u, 100u})
        for (const std::string body : {"0 0 m\n5 5 l\n", "% 0 0 m 5 5 l\n"}) {
            restart();
            std::string bytes = "%!PS-Adobe-3.0\n%%EndSetup\n" + body;
            bytes += std::string(size - bytes.size() - 1, '%') + "\n";
            ASSERT_EQ(bytes.size(), size);
            const int32_t start = importAdded(bytes);
            const bool path = body[0] != '%';
            EXPECT_TRUE(logged(" checking format.......")) << size << body;
            EXPECT_EQ(logged(" searching begin file .....       "), size == 100 || path) << size << body;
            EXPECT_EQ(segmentsFrom(start + 1).size(), path ? 1u : 0u) << size << body;
        }
}

TEST_F(PostScriptImportFrame, AddedPathsTakeTheSizeThePlacementAsked) {
    struct Case {
        float asked;
        float scale; // the factor the import used
    };
    const Case cases[] = {{50, 0.25f}, {-50, 0.5f}, {0, naturalScale()}};
    for (const Case& c : cases) {
        restart();
        const int32_t start = importAdded(eps("0 0 m\n200 100 l\n"), c.asked);
        EXPECT_EQ(files::importScale, c.scale) << c.asked;
        const PsSegments got = segmentsFrom(start + 1);
        ASSERT_EQ(got.size(), 1u) << c.asked;
        EXPECT_EQ(got[0].points[1].x, 200 * c.scale + 10) << c.asked;
        EXPECT_EQ(got[0].points[1].y, 100 * c.scale + 10) << c.asked;
        EXPECT_EQ(files::addToDrawing, 0);
    }
}

// A new drawing of a file 500 x 300 points on a canvas 1010 x 610: two drawing units a point, of
// their true size, and the plate's outline around them with a margin.
TEST_F(PostScriptImportFrame, ANewDrawingFitsTheCanvasAndKeepsTheTrueSize) {
    render::canvasWidth = 1010;
    render::canvasHeight = 610;
    platform::tekening.resize(1010, 610);
    files::addToDrawing = 0;
    files::importOffsetX = files::importOffsetY = 0;
    std::vector<Row> outline;
    float scale = 0, unit = 0;
    startup::ScriptedUserAnswer closing = startup::userClicks(2); // keep the log open
    closing.meanwhile = [&] {
        outline.assign(store::drawingRows.begin() + 1, store::drawingRows.begin() + 7);
        scale = files::importScale;
        unit = store::unitCm;
    };
    startup::scriptedUserAnswers.push_back(closing);
    const std::string path = writeFile("tk8.6/images/logo.eps", eps("0 0 m\n500 300 l\n"));
    postscript::importPostScriptFile(path);

    EXPECT_EQ(scale, 2.0f);
    EXPECT_EQ(unit, 0.035277f / 2.0f);
    EXPECT_NEAR(unit, 0.0176385, 1e-9);
    ASSERT_EQ(outline.size(), 6u);
    const Row want[] = {{-2, 5}, {0.1f, 0.1f}, {1001.15f, 0.1f}, {1001.15f, 601.15f}, {0.1f, 601.15f}, {0.1f, 0.1f}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(outline[i].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(outline[i].y, want[i].y) << i;
    }
    EXPECT_EQ(store::unitCm, unit); // the fitted view needs no rescale
    EXPECT_EQ(files::drawingFileName, "logo.qlo");
    std::string recentPath, recentType;
    files::splitRecentFileLine(files::recentFileLines[0], recentPath, recentType);
    EXPECT_EQ(recentPath, path);
    EXPECT_EQ(recentType, " 2");
    EXPECT_TRUE(postscript::impcommentVisible);
    // The line is 500 points long: 1000 units of 0.0176385 cm.
    const PsSegments got = segmentsFrom(7);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(std::fabs(got[0].points[1].x - got[0].points[0].x) * store::unitCm, 500 * 0.035277, 1e-3);
}

TEST_F(PostScriptImportFrame, TheNameIsTheFilesBaseNameWithoutItsLastExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/share/tcltk/tk8.6/images/logo.eps", "logo.qlo"},
        {"C:\\my.files\\logo.eps", "logo.qlo"},
        {"D:art.v2.ai", "art.v2.qlo"},
        {"plain", "plain.qlo"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(postscript::importedDrawingName(path), name) << path;
}

// Filled and stroked paths: the first button ("Ignore") or Esc keeps the filled ones, the second
// drops them; a file that strokes nothing keeps them unasked. Unpainted paths likewise.
TEST_F(PostScriptImportFrame, FilledAndUnpaintedPathsAreKeptOrDroppedAsTheUserSays) {
    const std::string filledAndStroked = "1 1 m\n5 5 l\nf\n7 7 m\n9 9 l\ns\n";
    struct Case {
        std::string body;
        startup::ScriptedUserAnswer answer;
        std::vector<std::string> asked;
        size_t segments;
        std::string logged;
    };
    const Case cases[] = {
        {filledAndStroked, startup::userClicks(1), {"<759>"}, 2, ".........Ignore"},
        {filledAndStroked, startup::userPressesEsc(), {"<759>"}, 2, ".........Ignore"},
        {filledAndStroked, startup::userClicks(2), {"<759>"}, 1, ".........Import"},
        {"1 1 m\n5 5 l\nf\n7 7 m\n9 9 l\nf\n", startup::userClicks(2), {}, 2, ""},
        {"1 1 m\n5 5 l\nN\n7 7 m\n9 9 l\ns\n", startup::userClicks(1), {"<770>"}, 2, ".........Ignore"},
        {"1 1 m\n5 5 l\nN\n7 7 m\n9 9 l\ns\n", startup::userClicks(2), {"<770>"}, 1, ".........Leave out"},
    };
    for (const Case& c : cases) {
        restart();
        for (auto [n, t] : {std::pair{22, "Ignore"}, {23, "Import"}, {26, "Leave out"}})
            startup::languageTexts.at(static_cast<size_t>(n)) = t;
        startup::scriptedUserAnswers.push_back(c.answer);
        const int32_t start = importAdded(eps(c.body));
        std::vector<std::string> asked = questions();
        asked.pop_back(); // the closing question
        EXPECT_EQ(asked, c.asked) << c.body;
        EXPECT_EQ(segmentsFrom(start + 1).size(), c.segments) << c.body;
        if (!c.logged.empty()) {
            EXPECT_TRUE(logged(c.logged)) << c.body;
        }
        for (const startup::UserMessageCall& q : startup::userMessageCalls)
            if (q.text == "<759>" || q.text == "<770>") {
                EXPECT_EQ(q.mode, q.text == "<759>" ? 5 : 6);
            }
    }
}

// A set-up comment met while the drawing is read: before 100 rows it discards them at once;
// after, the user chooses. Every set-up before the drawing moves the drawing's start past it, so
// the loop meets one only when the file holds it and its pre-scan did not: here the file is
// changed while the pre-scan's Esc question is open. One inside a skipped section discards
// at once, whatever was written.
TEST_F(PostScriptImportFrame, ASetupAfterTheDrawingBeganRestartsOrAsks) {
    const auto body = [](int linetos, const std::string& slot) {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "%f\n";
        s += "0 0 m\n";
        for (int i = 1; i <= linetos; ++i)
            s += std::to_string(i) + " 0 l\n";
        return s + slot + "500 500 m\n501 501 l\n";
    };
    const PsSegments after = {polyline({{500, 500}, {501, 501}})};
    struct Case {
        int linetos;
        std::string slot;
        std::vector<startup::ScriptedUserAnswer> answers; // after the Esc question
        std::vector<std::string> asked;
        size_t segments; // the first part's line (when kept) and `after`
        bool afterRead;
    };
    const Case cases[] = {
        {10, "%XXXXXXXXX\n", {}, {"<38>"}, 1, true},
        {150, "%XXXXXXXXX\n", {startup::userClicks(2)}, {"<38>", "<761>"}, 2, true},
        {150, "%XXXXXXXXX\n", {startup::userPressesEsc()}, {"<38>", "<761>"}, 2, true},
        {150, "%XXXXXXXXX\n", {startup::userClicks(1), startup::userClicks(1)}, {"<38>", "<761>", "...<27>"}, 1, true},
        {150, "%XXXXXXXXX\n", {startup::userClicks(1), startup::userClicks(2)}, {"<38>", "<761>", "...<27>"}, 1, false},
        {150, "%%BeginPreview: 1 1 1 1\n% EndSetup\n%%EndPreview\n", {}, {"<38>"}, 1, true},
    };
    for (const Case& c : cases) {
        restart();
        const std::string bytes = eps(body(c.linetos, c.slot));
        const std::string path = writeFile("setup.eps", bytes);
        // Esc during the pre-scan; its question's answer rewrites the slot.
        commands::lastKeyCode = 27;
        startup::ScriptedUserAnswer goOn = startup::userClicks(1);
        goOn.meanwhile = [&] {
            const size_t slot = bytes.find("%XXXXXXXXX");
            if (slot == std::string::npos) return;
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(slot));
            f << "%%EndSetup";
        };
        startup::scriptedUserAnswers.push_back(goOn);
        for (const auto& a : c.answers)
            startup::scriptedUserAnswers.push_back(a);
        store::recountUsedRows();
        const int32_t start = store::MAXPOINTER + 2;
        files::addToDrawing = 1;
        files::importScale = 0;
        files::importOffsetX = files::importOffsetY = -10;
        postscript::importPostScriptFile(path);
        std::vector<std::string> asked = questions();
        asked.pop_back();
        EXPECT_EQ(asked, c.asked) << c.linetos << c.slot;
        const PsSegments got = segmentsFrom(start + 1);
        ASSERT_EQ(got.size(), c.segments) << c.linetos << c.slot;
        if (c.afterRead) {
            EXPECT_EQ(got.back(), after.back()) << c.linetos << c.slot;
        }
        if (c.segments == 2 || !c.afterRead) {
            EXPECT_EQ(got.front().points.size(), size_t(c.linetos + 1));
        }
    }
}

TEST_F(PostScriptImportFrame, TheTrailerEndsTheImport) {
    EXPECT_EQ(added("0 0 m\n5 5 l\n%%Trailer\n9 9 m\n10 10 l\n"), PsSegments{polyline({{0, 0}, {5, 5}})});
}

// A path of a line for each lineto, and one of a single line.
TEST_F(PostScriptImportFrame, TheRowCapacityStopsTheImportAndKeepsTheRows) {
    for (const char* end : {"\n", " "}) {
        SCOPED_TRACE(end[0] == ' ' ? "one line" : "a line each");
        restart();
        store::MAXPUNT = 1000;
        store::newDrawing(0);
        std::string body = "0 0 m\n";
        for (int i = 1; i <= 1200; ++i)
            body += std::to_string(i) + " " + std::to_string(i % 2) + " l" + end;
        const int32_t start = importAdded(eps(body + "\n"));
        std::vector<std::string> asked = questions();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0], "<187>\r\n<188>");
        EXPECT_EQ(startup::userMessageCalls[0].mode, 1);
        EXPECT_EQ(startup::userMessageCalls[0].escAllowed, 1);
        // Every row up to the stop stays, in whole polylines.
        const PsSegments got = segmentsFrom(start + 1);
        size_t points = 0;
        for (const auto& s : got)
            points += s.points.size() - 1;
        EXPECT_GT(start + 1 + static_cast<int32_t>(points + got.size() * 2), 1000 - 600);
        EXPECT_LT(store::MAXPOINTER, 1000 - 600 + 20);
        EXPECT_EQ(got.front().points.front().x, T(0, 0).x);
        EXPECT_EQ(got.back().points.back().x, T(static_cast<float>(points), 0).x);
    }
}

TEST_F(PostScriptImportFrame, EscAsksWhetherToGoOnAndStopsKeepingTheRows) {
    asInsideACommand();
    qmtest::script({qmtest::nothingHappens(), qmtest::nothingHappens(), qmtest::nothingHappens(), qmtest::typed(27)});
    startup::scriptedUserAnswers.push_back(startup::userClicks(2));
    EXPECT_EQ(added("5 5 l\n6 6 l\n7 7 l\n"), PsSegments{polyline({{0, 0}, {5, 5}})});
    ASSERT_FALSE(startup::userMessageCalls.empty());
    EXPECT_EQ(startup::userMessageCalls[0].text, "<38>");
    EXPECT_EQ(startup::userMessageCalls[0].mode, 4 + 256);
    EXPECT_EQ(startup::userMessageCalls[0].escAllowed, 0);
    EXPECT_EQ(commands::lastKeyCode, 0);
}

// A run-time error while adding reports and leaves the drawing as it was; the file not found
// and the start that cannot be confirmed (6666) are errors too.
TEST_F(PostScriptImportFrame, AnErrorWhileAddingLeavesTheDrawingAsItWas) {
    struct Case {
        std::string name, bytes;
        std::string message; // "" the path's message
    };
    const std::string unconfirmed = "%%" + std::string(50, ' ') + "\nabc\n" + lines(10, "def ghi\n");
    const Case cases[] = {
        {"start.eps", unconfirmed, "<177> 6666<676>\r\n  import<859>"},
        {"missing.eps", "", ""},
    };
    for (const Case& c : cases) {
        restart();
        qmtest::putRows(7, {{-2, 3}, {50, 60}, {70, 60}, {70, 80}});
        store::recountUsedRows();
        const std::vector<Row> before = store::drawingRows;
        const float unit = store::unitCm;
        files::addToDrawing = 1;
        files::importScale = 0;
        const std::string path = c.bytes.empty() ? dir + "/" + c.name : writeFile(c.name, c.bytes);
        postscript::importPostScriptFile(path);
        const std::string want = c.message.empty() ? "<192>" + path + "<878>\r\n  import<859>" : c.message;
        ASSERT_GE(startup::userMessageCalls.size(), 1u) << c.name;
        EXPECT_EQ(startup::userMessageCalls[0].text, want) << c.name;
        EXPECT_EQ(startup::userMessageCalls[0].escAllowed, 0) << c.name;
        EXPECT_TRUE(logged("  import<859>")) << c.name;
        ASSERT_EQ(store::drawingRows.size(), before.size()) << c.name;
        bool same = true;
        for (size_t i = 0; i < before.size(); ++i)
            same = same && std::memcmp(&before[i], &store::drawingRows[i], sizeof(Row)) == 0;
        EXPECT_TRUE(same) << c.name;
        EXPECT_EQ(store::unitCm, unit) << c.name;
    }
}

// An error reported without removing rows ends the import through the finish, new or added; an
// added import leaves the drawing as it was.
class PostScriptImportErrors : public PostScriptImportFrame {
  protected:
    void expectReportedAndFinished(const std::string& path, const std::string& message, int16_t escAllowed) {
        for (const int16_t adding : {0, 1}) {
            restart();
            qmtest::putRows(7, {{-2, 3}, {50, 60}, {70, 60}});
            store::recountUsedRows();
            const std::vector<Row> before = store::drawingRows;
            files::addToDrawing = adding;
            store::curType = -2;
            postscript::importPostScriptFile(path);
            ASSERT_EQ(questions().size(), 2u) << adding;
            EXPECT_EQ(questions()[0], message) << adding;
            EXPECT_EQ(startup::userMessageCalls[0].escAllowed, escAllowed) << adding;
            EXPECT_NE(questions()[1].find("<246>\r\n<7>"), std::string::npos) << adding;
            EXPECT_EQ(files::addToDrawing, 0) << adding;
            EXPECT_EQ(store::curType, 27) << adding;
            EXPECT_FALSE(heldOpen(path)) << adding;
            if (adding == 1) {
                ASSERT_EQ(store::drawingRows.size(), before.size());
                EXPECT_EQ(std::memcmp(before.data(), store::drawingRows.data(), before.size() * sizeof(Row)), 0);
            }
        }
    }
};

TEST_F(PostScriptImportErrors, ANameTooLongForTheFileSystemIsABadFileName) {
    const std::string path = dir + "/" + std::string(300, 'n') + ".eps";
    expectReportedAndFinished(path, "<175>" + path + "<877>", 1);
}

// Whatever ends the import, the finish leaves the placement spent, nothing picked and the file
// closed.
TEST_F(PostScriptImportFrame, EveryWayOutPassesTheFinish) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<startup::ScriptedUserAnswer> answers;
        bool escAtLoop;
    };
    const Case cases[] = {
        {"short", "%!PS\n", {}, false},
        {"no start, declined", lines(20, "no marker here\n"), {startup::userClicks(2)}, false},
        {"Esc in the loop", eps("5 5 l\n"), {startup::userClicks(2)}, true},
        {"trailer", eps("5 5 l\n%%Trailer\n6 6 l\n"), {}, false},
        {"error", "%%" + std::string(50, ' ') + "\nabc\n" + lines(10, "def ghi\n"), {}, false},
        {"done", eps("5 5 l\n"), {}, false},
    };
    for (const Case& c : cases) {
        for (const int16_t adding : {0, 1}) {
            restart();
            if (c.escAtLoop) commands::lastKeyCode = 27;
            for (const auto& a : c.answers)
                startup::scriptedUserAnswers.push_back(a);
            files::addToDrawing = adding;
            store::curType = -2;
            const std::string path = writeFile("way.eps", c.bytes);
            postscript::importPostScriptFile(path);
            EXPECT_EQ(files::addToDrawing, 0) << c.what;
            EXPECT_EQ(store::curType, 27) << c.what;
            EXPECT_FALSE(heldOpen(path)) << c.what;
            EXPECT_EQ(questions().back().find("<246>\r\n<7>") != std::string::npos, true) << c.what;
            // The plate's outline stands in rows 1 to 6.
            EXPECT_EQ(store::drawingRows[1].x, -2.0f) << c.what;
            EXPECT_EQ(store::drawingRows[1].y, 5.0f) << c.what;
            if (adding == 0) {
                EXPECT_EQ(files::recentFileLines[0], path + "' 2") << c.what;
            }
        }
    }
}

// An import that leaves the new drawing empty lays the plate of the plotter's width; a set-up
// without a resolution gets the default plate.
// A path to a point too far off for canvas pixels comes in whether the loop draws it (a curve)
// or the finish draws it (the path the file leaves open): its rows are written, the import ends
// with its closing question alone, and the figure it was added to stays. (The finish rescales a
// drawing grown that far: each point is compared by its distance from the figure's first point,
// in centimetres.) A path to a point beyond what the drawing holds is left out whole.
TEST_F(PostScriptImportFrame, APathFarOffComesInWhereverItIsDrawn) {
    struct Case {
        const char* body;
        PsSegments want;
    };
    const Case cases[] = {
        {"0 0 m\n1e12 0 2e12 10 20 20 c\n", {bezier({0, 0}, {1e12f, 0}, {2e12f, 10}, {20, 20})}},
        {"0 0 m\n5 5 l\n1e12 0 l\n", {polyline({{0, 0}, {5, 5}, {1e12f, 0}})}},
        {"0 0 m\n5 5 l\n1e30 0 l\n", {}},
    };
    const qmtest::PsSegment figure{-2, {{50, 60}, {70, 60}, {70, 80}}};
    for (const Case& c : cases) {
        restart();
        qmtest::putRows(7, {{-2, 3}, {50, 60}, {70, 60}, {70, 80}});
        store::recountUsedRows();
        const double unitBefore = store::unitCm;
        EXPECT_NO_THROW(importAdded(eps(c.body))) << c.body;
        ASSERT_EQ(questions().size(), 1u) << c.body << questions()[0];
        EXPECT_NE(questions()[0].find("<246>"), std::string::npos) << c.body;
        EXPECT_EQ(files::addToDrawing, 0) << c.body;
        PsSegments got = segmentsFrom(7), want = c.want;
        want.insert(want.begin(), figure);
        ASSERT_EQ(got.size(), want.size()) << c.body;
        const Row e = got.front().points[0];
        for (size_t s = 0; s < got.size(); ++s) {
            ASSERT_EQ(got[s].points.size(), want[s].points.size()) << c.body;
            for (size_t i = 0; i < got[s].points.size(); ++i) {
                const Row g = got[s].points[i], w = want[s].points[i];
                const double gx = (double(g.x) - e.x) * store::unitCm, wx = (double(w.x) - 50) * unitBefore;
                const double gy = (double(g.y) - e.y) * store::unitCm, wy = (double(w.y) - 60) * unitBefore;
                EXPECT_NEAR(gx, wx, 1e-4 * std::max(1.0, std::fabs(wx))) << c.body << " " << s << " " << i;
                EXPECT_NEAR(gy, wy, 1e-4 * std::max(1.0, std::fabs(wy))) << c.body << " " << s << " " << i;
            }
        }
    }
}

// potrace's EPS cannot be read: written with -c it defines m, c, v and more as procedures of its
// own (read as the path letters they make loops about one point), and by default it compresses its
// drawing. The import refuses it, says why naming the writer, and adds nothing; the same letters
// defined by Illustrator's procedure set, or defined plainly, are read.
TEST_F(PostScriptImportFrame, AFileWhoseWriterGaveThePathLettersItsOwnMeaningIsRefused) {
    const std::pair<QStringList, std::string> cases[] = {
        {{"-c"}, "which gives the drawing commands m C V c v a meaning of its own: the file is not read.\r\n<853>"},
        {{}, "which compresses its drawing: the file is not read.\r\n<853>"},
    };
    for (const auto& [options, why] : cases) {
        restart();
        const std::string traced = tracedRing(options);
        if (traced.empty()) GTEST_SKIP() << "potrace is needed: it did not run";
        ASSERT_NE(traced.find("%%Creator: potrace"), std::string::npos);
        qmtest::putRows(7, {{-2, 3}, {50, 60}, {70, 60}, {70, 80}});
        store::recountUsedRows();
        const std::vector<Row> before = store::drawingRows;
        importAdded(traced);
        ASSERT_EQ(questions().size(), 1u);
        EXPECT_EQ(questions()[0].rfind("This file was written by potrace 1.", 0), 0u) << questions()[0];
        EXPECT_NE(questions()[0].find(why), std::string::npos) << questions()[0];
        EXPECT_EQ(std::memcmp(before.data(), store::drawingRows.data(), before.size() * sizeof(Row)), 0);
    }

    for (const char* writer : {"%%Creator: Adobe Illustrator(R) 8.0\n", "%%Creator: plain\n"}) {
        restart();
        const bool illustrator = std::string(writer).find("Illustrator") != std::string::npos;
        const std::string m = illustrator ? "/m {exch moveto} def\n" : "/m {moveto} bind def\n";
        std::string bytes = "%!PS-Adobe-3.0 EPSF-3.0\n" + std::string(writer) + m +
                            "%%EndSetup\n0 0 m\n0 0 l\n5 5 m\n9 9 l\n";
        bytes += std::string(100, '%') + "\n";
        EXPECT_EQ(segmentsFrom(importAdded(bytes) + 1), PsSegments{polyline({{5, 5}, {9, 9}})}) << writer;
    }
}

// A text file named .eps says that it is not PostScript, long or short.
TEST_F(PostScriptImportFrame, ATextFileSaysItIsNotPostScript) {
    for (const int count : {1, 20}) {
        restart();
        startup::scriptedUserAnswers.push_back(startup::userClicks(1)); // go on, if asked
        importAdded(lines(count, "Dear reader, this is a letter.\n"), 0, "letter.eps");
        EXPECT_EQ(questions().back().rfind("This file is not PostScript.\r\n<853>", 0), 0u)
            << questions().back();
    }
    // A PostScript file that draws nothing says only that.
    restart();
    importAdded(eps("% nothing\n"));
    EXPECT_EQ(questions().back().rfind("<853>", 0), 0u) << questions().back();
}

// A file too short to hold a drawing says the same whether it is imported as a new drawing or
// added: that it is not PostScript when it is not, and that nothing was imported. A short file
// that holds a path is imported, new or added.
TEST_F(PostScriptImportFrame, AShortFileSaysTheSameNewOrAdded) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "This file is not PostScript.\r\n<853>"},
        {"hello\n", "This file is not PostScript.\r\n<853>"},
        {"%!PS\n% 0 0 m\n", "<853>"},
        {"%!PS\n0 0 m\n5 5 l\n", ""},
    };
    for (const auto& [bytes, said] : cases)
        for (const int16_t adding : {0, 1}) {
            restart();
            files::addToDrawing = adding;
            postscript::importPostScriptFile(writeFile("short.eps", bytes));
            ASSERT_FALSE(questions().empty());
            EXPECT_EQ(questions().back().rfind(said + "\r\n\r\n<246>", 0), 0u)
                << bytes << " " << adding << ": " << questions().back();
        }
}

// The import ends with what it could not use, counted by kind.
TEST_F(PostScriptImportFrame, TheClosingMessageCountsWhatWasLeftOut) {
    const std::string long80 = "1 2 " + std::string(80, ' ') + "l";
    importAdded(eps("0 0 m\n5 5 l\n" + long80 + "\n" + long80 +
                    "\n1 2 3 4 5 6 7 8 c\n100 100 50 0 360 arc\n"
                    "0 0 m 5 5 l } def\n"
                    "(Hi) show\n(Ho) show\nimage\nffff\npom\n"
                    "currentfile /ASCII85Decode filter cvx exec\nJ/lc\\@jia36p6os~>\n"));
    const std::string last = questions().back();
    EXPECT_NE(last.find("was imported without:\r\n  1 lines drawing with \"arc\"\r\n"
                        "  2 lines drawing with \"show\"\r\n  1 images (pixels)\r\n"
                        "  1 compressed parts of the drawing\r\n  4 path lines that could not be read\r\n"),
              std::string::npos)
        << last;
    EXPECT_TRUE(logged("  4 path lines that could not be read"));
    // Nothing left out, nothing said.
    restart();
    importAdded(eps("0 0 m\n5 5 l\n"));
    EXPECT_EQ(questions().back().find("imported without"), std::string::npos) << questions().back();
}

TEST_F(PostScriptImportFrame, AnEmptyNewDrawingGetsThePlotterPlate) {
    struct Case {
        int16_t resolution;
        float panel;
        double cm;
    };
    const Case cases[] = {{400, 20000, 50}, {0, 20000, 100}, {400, 0, 100}};
    for (const Case& c : cases) {
        restart();
        plot::plotterResolution = c.resolution;
        plot::panelSizeY = c.panel;
        files::addToDrawing = 0;
        postscript::importPostScriptFile(writeFile("empty.eps", "%!PS\n%%EndSetup\n" + lines(20, "% nothing\n")));
        EXPECT_EQ(questions().back().substr(0, 5), "<853>") << c.resolution;
        EXPECT_NEAR(store::workAreaWidth * store::unitCm, c.cm, c.cm * 0.01) << c.resolution;
        EXPECT_NEAR(store::workAreaLength * store::unitCm, 1.2 * c.cm, c.cm * 0.01) << c.resolution;
    }
}

// Added at its own size (scale and offsets 0) to a drawing whose first rows hold no outline (a
// drawing file written without one): whether the file draws something or nothing, the import ends
// with its closing question, the plate keeps a size and the drawing its line.
TEST_F(PostScriptImportFrame, AddedToADrawingWithoutAnOutlineKeepsAPlate) {
    for (const std::string& body : {std::string("5 5 m\n20 5 l\nS\n"), std::string("% nothing drawn\n")}) {
        SCOPED_TRACE(body);
        restart();
        store::clearRows(1, 6);
        qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
        store::recountUsedRows();
        files::addToDrawing = 1;
        files::importScale = files::importOffsetX = files::importOffsetY = 0;
        const size_t asked = questions().size();
        try {
            postscript::importPostScriptFile(writeFile("in.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n" +
                                                                    lines(40, "%\n") + body));
        } catch (const platform::RuntimeError& e) {
            ADD_FAILURE() << "error " << e.number() << " left the import";
        }
        EXPECT_EQ(questions().size(), asked + 1);
        EXPECT_TRUE(store::workAreaLength > 0 && std::isfinite(store::workAreaLength));
        EXPECT_TRUE(store::workAreaWidth > 0 && std::isfinite(store::workAreaWidth));
        const store::Row m = store::drawingRows[7], a = store::drawingRows[8], b = store::drawingRows[9];
        EXPECT_TRUE(m.x == -2 && m.y == 2 && b.x - a.x == 10 && a.y == b.y) << a.x << "," << a.y;
    }
}

} // namespace
