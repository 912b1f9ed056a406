// Importing HPGL and Pacer plot files: the pen-down paths as polyline segments, as a new drawing
// or at a placement, the closing message, Esc, the row capacity, and files that hold errors.
#include "import/cad/hpglimport.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/opendrawing.h"
#include "plot/exportbytype.h"
#include "shared/outfilelists.h"
#include "shared/drawingname.h"
#include "files/recentfiles.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "render/bitmapoverlay.h"
#include "render/fittedview.h"
#include "render/redraw.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/messages.h"
#include "shared/pointlimit.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/canvasinput.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Point {
    float x, y;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};
using Path = std::vector<Point>;
using Paths = std::vector<Path>;

std::ostream& operator<<(std::ostream& os, const Paths& paths) {
    for (const Path& p : paths) {
        os << "[";
        for (const Point& q : p)
            os << " (" << q.x << ", " << q.y << ")";
        os << " ] ";
    }
    return os;
}

// A new drawing puts plotter (x, y) on (x / 40 + 1, y / 40 + 1).
Path plotted(std::initializer_list<Point> plotterPoints) {
    Path path;
    for (const Point& p : plotterPoints)
        path.push_back({static_cast<float>(double(0.025f) * p.x + 1.0), static_cast<float>(double(0.025f) * p.y + 1.0)});
    return path;
}

// The polylines from row `from` to the used end; any other row there is reported as a path of
// one point (x, y).
Paths segmentsFrom(int32_t from) {
    Paths paths;
    for (int32_t row = from; row < store::MAXPOINTER;) {
        const store::Row r = store::drawingRows[row];
        if (r.x == 0.0f) {
            ++row;
            continue;
        }
        if (r.x != -2.0f) {
            paths.push_back({{r.x, r.y}});
            ++row;
            continue;
        }
        Path path;
        const auto n = static_cast<int32_t>(r.y);
        for (int32_t i = row + 1; i <= row + n; ++i)
            path.push_back({store::drawingRows[i].x, store::drawingRows[i].y});
        paths.push_back(path);
        row += n + 1;
    }
    return paths;
}

std::string pairs(int count, int step, const char* separator = ",") {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? separator : "") + std::to_string(i * step) + "," + std::to_string(i % 2 ? 40 : 0);
    return text;
}

class HpglImport : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        restart();
    }
    // The start state, with the texts the import shows marked by their numbers.
    static void restart() {
        startState();
        for (int n : {175, 177, 192, 629, 630, 631, 725, 853, 859})
            startup::languageTexts.at(static_cast<size_t>(n)) = "<" + std::to_string(n) + ">";
    }
    // Imports the text as a new drawing.
    Paths importNew(const std::string& text, const std::string& name = "in.plt") {
        files::addToDrawing = 0;
        lastPath = writeFile(name, text);
        cad::importHpgl(lastPath);
        return segmentsFrom(7);
    }
    std::string lastPath;
    static std::string closingText() {
        for (const startup::UserMessageCall& c : startup::userMessageCalls)
            if (c.caption == "Import HPGL format") return c.text;
        return "(none)";
    }
    static std::vector<std::string> errorTexts() {
        std::vector<std::string> texts;
        for (const startup::UserMessageCall& c : startup::userMessageCalls)
            if (c.caption == "Import HPGL") texts.push_back(c.text);
        return texts;
    }
};

TEST_F(HpglImport, PenDownPathsBecomePolylinesFromRowSeven) {
    std::string moves195 = "PU0,0;PD" + pairs(195, 10) + ";";
    std::string moves196 = "PU0,0;PD" + pairs(196, 10) + ";";
    Path path195 = plotted({{0, 0}}), path196;
    for (int i = 1; i <= 196; ++i)
        (i <= 195 ? path195 : path196).push_back(plotted({{10.0f * i, i % 2 ? 40.0f : 0.0f}})[0]);
    Path first196(path195.begin(), path195.end());
    Path second196 = {path195.back(), path196[0]};
    Paths three300;
    {
        Path a = plotted({{0, 0}});
        for (int i = 1; i <= 300; ++i)
            a.push_back(plotted({{10.0f * i, i % 2 ? 40.0f : 0.0f}})[0]);
        three300 = {Path(a.begin(), a.begin() + 196), Path(a.begin() + 195, a.end()), plotted({{0, 0}, {0, 4000}})};
    }
    struct Case {
        const char* what;
        std::string file;
        Paths want;
        std::string leftOut = ""; // the closing message's lines
    };
    const Case cases[] = {
        {"a rectangle", "IN;PU0,0;PD4000,0,4000,4000;PU;", {{{1, 1}, {101, 1}, {101, 101}}}},
        {"195 moves", moves195, {path195}},
        {"196 moves", moves196, {first196, second196}},
        {"300 pairs in one command, then more", "PU0,0;PD" + pairs(300, 10) + ";PU0,0;PD0,4000;", three300},
        {"no end after PD", "PU0,0;PD400,400", {plotted({{0, 0}, {400, 400}})}},
        {"PD; only lowers the pen", "PU100,100;PD;PD200,100;", {plotted({{100, 100}, {200, 100}})}},
        {"PU; stores the path",
         "PU0,0;PD40,0;PU;PD80,0;",
         {plotted({{0, 0}, {40, 0}}), plotted({{40, 0}, {80, 0}})}},
        {"SP1 ends the path",
         "PU0,0;PD40,0;SP1;PD80,0;",
         {plotted({{0, 0}, {40, 0}}), plotted({{40, 0}, {80, 0}})}},
        {"relative, then absolute",
         "PU40,40;PR;PD40,0,0,40;PA;PD0,0;",
         {plotted({{40, 40}, {80, 40}, {80, 80}, {0, 0}})}},
        {"IN in relative mode", "PU40,40;PR;IN;PD40,0;", {plotted({{0, 0}, {40, 0}})}},
        {"! in relative mode", "PU40,40;PR;!;PD40,0;", {plotted({{40, 40}, {80, 40}})}},
        {"! in absolute mode", "PU40,40;!;PD40,0;", {plotted({{0, 0}, {40, 0}})}},
        // Commands without coordinates drop only their own text, also where commands run into
        // each other (piecewise after a long command, or a short file without ";").
        {"pen select after a long command", "PU0,0;PD" + pairs(100, 10) + ";PU0,0;SP2;PD0,400;PU;",
         [] {
             Path a = plotted({{0, 0}});
             for (int i = 1; i <= 100; ++i)
                 a.push_back(plotted({{10.0f * i, i % 2 ? 40.0f : 0.0f}})[0]);
             return Paths{a, plotted({{0, 0}, {0, 400}})};
         }()},
        {"a short file without ;",
         "IN\r\nSP1\r\nPU0,0\r\nPD40,0\r\nIP0,0,400,400\r\nPD40,40\r\n",
         {plotted({{0, 0}, {40, 0}, {40, 40}})}},
        {"lower case is skipped", "PU0,0;pd100,100;PD40,0;", {plotted({{0, 0}, {40, 0}})}},
        {"a single number is dropped", "PU0,0;PD10,20,30;", {plotted({{0, 0}, {10, 20}})}},
        {"two blanks end the first number", "PU0,0;PD;PA10  ,20;", {plotted({{0, 0}, {10, 0}})}},
        {"an unknown P command's numbers", "PT0.3;PD100,100;", {plotted({{0, 0}, {100, 100}})}},
        // "." is a decimal point beside a comma, a separator without one.
        {"decimal coordinates", "PU0,0;PD10.5,20.5;", {plotted({{0, 0}, {10.5f, 20.5f}})}},
        {"long decimals", "PU0,0;PD1385.640646,2400.00000009;", {plotted({{0, 0}, {1385.640646f, 2400.0f}})}},
        {"a point as separator", "PU0,0;PD10.20;", {plotted({{0, 0}, {10, 20}})}},
        // Label text is never read as commands.
        {"a label",
         "PU0,0;PD40,0;LBSAY IN;PU\x03;PD80,0;",
         {plotted({{0, 0}, {40, 0}, {80, 0}})},
         "  1 LB commands (labels)\r\n"},
        {"a label ended as DT set",
         "DT#;PU0,0;PD40,0;LBIN;PU;SP1#;PD80,0;DT;LBIN\x03;PD120,0;",
         {plotted({{0, 0}, {40, 0}, {80, 0}, {120, 0}})},
         "  2 LB commands (labels)\r\n"},
    };
    for (const Case& c : cases) {
        restart();
        EXPECT_EQ(importNew(c.file), c.want) << c.what;
        EXPECT_EQ(closingText(),
                  "import <725>" + (c.leftOut.empty() ? "" : "\r\nwas imported without:\r\n" + c.leftOut))
            << c.what;
        EXPECT_TRUE(errorTexts().empty()) << c.what;
    }
}

// The same commands one to a line without ";" (read piecewise once past 1000 characters) and
// with ";".
TEST_F(HpglImport, CommandsOnePerLineReadAsWithSemicolons) {
    std::string lines, ended;
    for (int i = 0; i < 150; ++i) {
        const std::string up = "PU" + std::to_string(i * 40) + "," + std::to_string(i * 7);
        const std::string down = "PD" + std::to_string(i * 40 + 400) + "," + std::to_string(i * 7 + 20);
        lines += up + "\r\n" + down + "\r\n";
        ended += up + ";" + down + ";\n";
    }
    const Paths semicolons = importNew(ended);
    ASSERT_EQ(semicolons.size(), 150u);
    restart();
    EXPECT_EQ(importNew(lines), semicolons);
}

TEST_F(HpglImport, ANewDrawingIsARecentFileOfTypeSevenAlsoForPacerFiles) {
    for (const char* name : {"job.plt", "job.HPG"}) {
        restart();
        importNew("PU0,0;PD40,0;", name);
        ASSERT_FALSE(files::recentFileLines.empty());
        EXPECT_EQ(files::recentFileLines[0], lastPath + "' 7") << name;
        EXPECT_EQ(files::importScale, 0.025f);
        EXPECT_EQ(files::importOffsetX, -1.0f);
    }
}

// Placed into a drawing: at true size, or scaled to the width or height asked for, about the
// point where plotter (0, 0) lands, whatever the canvas's size.
TEST_F(HpglImport, APlacementScalesToTheSizeAskedFor) {
    struct Case {
        float requested;
        int16_t canvasWidth;
        float width, height; // the imported lines' extent
    };
    for (const Case& c : {Case{100, 640, 100, 50}, Case{100, 1920, 100, 50}, Case{-25, 640, 50, 25},
                          Case{0, 640, 100, 50}}) {
        restart();
        store::newDrawing(0);
        qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
        store::recountUsedRows();
        const int32_t start = store::MAXPOINTER + 2;
        render::canvasWidth = c.canvasWidth;
        files::addToDrawing = 1;
        files::importScale = c.requested;
        files::importOffsetX = -50;
        files::importOffsetY = -60;
        cad::importHpgl(writeFile("in.plt", "PU0,0;PD4000,0,4000,2000;"));
        const Paths got = segmentsFrom(start);
        ASSERT_EQ(got.size(), 1u) << c.requested;
        const Path& p = got[0];
        EXPECT_EQ(store::drawingRows[7], (store::Row{-2, 2})) << "the drawing stays";
        EXPECT_NEAR(p[0].x, 50, 1e-4) << c.requested;
        EXPECT_NEAR(p[0].y, 60, 1e-4) << c.requested;
        EXPECT_NEAR(p[2].x - p[0].x, c.width, 1e-3) << c.requested << " on " << c.canvasWidth;
        EXPECT_NEAR(p[2].y - p[0].y, c.height, 1e-3) << c.requested << " on " << c.canvasWidth;
        EXPECT_TRUE(files::recentFileLines.empty() || files::recentFileLines[0].empty());
    }
}

// Asked for a width of a file without width: the general message for error 11, then true size;
// nothing non-finite.
TEST_F(HpglImport, ASizeAlongAnAxisWithoutExtentKeepsTheTrueSize) {
    store::newDrawing(0);
    const int32_t start = store::MAXPOINTER + 2;
    files::addToDrawing = 1;
    files::importScale = 100;
    files::importOffsetX = files::importOffsetY = -10;
    cad::importHpgl(writeFile("line.plt", "PU0,0;PD0,4000;"));
    EXPECT_EQ(errorTexts(), std::vector<std::string>{"<177>11  Division by zero"});
    const Paths got = segmentsFrom(start);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0][1].y - got[0][0].y, 100, 1e-3); // 4000 units are 100 mm
    EXPECT_EQ(got[0][0].x, 10.0f);
    EXPECT_EQ(closingText(), "import <725>");
}

TEST_F(HpglImport, EscKeepsTheSegmentsWrittenSoFar) {
    std::string file = "PU0,0;";
    for (int i = 0; i < 20; ++i)
        file += "PD" + std::to_string(40 * i + 40) + ",0;PU" + std::to_string(40 * i + 40) + ",0;";
    asInsideACommand();
    qmtest::script({qmtest::nothingHappens(), qmtest::nothingHappens(), qmtest::typed(27)});
    const Paths got = importNew(file);
    EXPECT_EQ(got.size(), 3u) << got;
    EXPECT_EQ(commands::lastKeyCode, 0);
    EXPECT_EQ(closingText(), "import <859>");
    for (const startup::UserMessageCall& c : startup::userMessageCalls)
        if (c.caption == "Import HPGL format") {
            EXPECT_EQ(c.escAllowed, 0);
        }
}

// The import stops once the next free row passes MAXPUNT - 600, keeping the segment that passed
// it; a segment that would not fit before the table's end is not written at all.
TEST_F(HpglImport, TheRowCapacityEndsTheImport) {
    std::string file = "PU0,0;";
    for (int i = 0; i < 400; ++i)
        file += "PD" + std::to_string(40 * i + 40) + ",0;PU;";
    store::MAXPUNT = 1400;
    importNew(file);
    EXPECT_GT(store::MAXPOINTER, 1400 - 600);
    EXPECT_LT(store::MAXPOINTER, 1400 - 600 + 10);
    ASSERT_FALSE(startup::pointLimitWarnings.empty());
    EXPECT_EQ(startup::pointLimitWarnings.back().context, 10);
    EXPECT_EQ(startup::pointLimitWarnings.back().count, 800);
    EXPECT_EQ(closingText(), "import <859>");

    // Placed after a drawing that ends 110 rows before the table's end: a segment of 196 points
    // does not fit and is not written; one of 2 points is, and ends the import.
    for (const bool small : {false, true}) {
        restart();
        store::MAXPUNT = 1400;
        store::newDrawing(0);
        for (int32_t row = 7; row <= 1288; row += 3)
            qmtest::putRows(row, {{-2, 2}, {5, 6}, {15, 6}});
        store::recountUsedRows();
        const int32_t start = store::MAXPOINTER + 2;
        files::addToDrawing = 1;
        files::importScale = 0;
        cad::importHpgl(writeFile("near.plt", small ? "PU0,0;PD40,0;PU;PD" + pairs(195, 10) + ";"
                                                    : "PU0,0;PD" + pairs(195, 10) + ";PU0,0;PD40,0;PU;"));
        const Paths got = segmentsFrom(start);
        EXPECT_EQ(got.size(), small ? 1u : 0u) << got;
        EXPECT_LE(store::MAXPOINTER, 1399);
        EXPECT_LE(store::MAXZOEK, 1399);
        EXPECT_TRUE(std::any_of(startup::pointLimitWarnings.begin(), startup::pointLimitWarnings.end(),
                                [](const startup::PointLimitWarning& w) { return w.context == 10 && w.count == 800; }));
        EXPECT_EQ(closingText(), small ? "import <859>" : "<853>");
    }
}

// A command ends where the next one's two letters begin, with or without ";" or a line end, and
// numbers separated by blanks are numbers: a plot that sets its size and scaling first, one
// command to a line without ";", draws its rectangle (the scaling is named as left out).
TEST_F(HpglImport, CommandsEndWhereTheNextOnesLettersBegin) {
    const Path rectangle = plotted({{400, 300}, {10800, 300}, {10800, 7900}, {400, 7900}, {400, 300}});
    const std::string scaled =
        "import <725>\r\nwas imported without:\r\n  1 SC commands (scaling, not applied)\r\n";
    struct Case {
        const char* what;
        std::string file;
        Paths want;
        std::string closing = "import <725>";
    };
    const Case cases[] = {
        {"set-up lines without ;",
         "PS 11840 8100\nIP 0 0 11440 7700\nIW\nSC 0 11440 0 7700\nSP3\nLT\nPUPA0 0\n"
         "PUPA400 300\nPDPA10800 300\nPDPA10800 7900 \nPDPA400 7900 \nPDPA400 300\nSP0\n",
         {rectangle},
         scaled},
        {"one line", "PS 11840 8100 PUPA400 300 PDPA10800 300 10800 7900 400 7900 400 300", {rectangle}},
        {"a pen width between moves", "PU0,0;PD40,0PW0.35PD80,0;", {plotted({{0, 0}, {40, 0}, {80, 0}})}},
        {"a line type then a pen",
         "PU0,0PD40,0LTSP2PD80,0",
         {plotted({{0, 0}, {40, 0}}), plotted({{40, 0}, {80, 0}})}},
        {"encoded coordinates are skipped",
         "PU0,0;PD40,0;PE<=>ABCPDPU;PD80,0;",
         {plotted({{0, 0}, {40, 0}, {80, 0}})},
         "import <725>\r\nwas imported without:\r\n  1 PE commands (encoded polylines)\r\n"},
    };
    for (const Case& c : cases) {
        restart();
        EXPECT_EQ(importNew(c.file), c.want) << c.what;
        EXPECT_EQ(closingText(), c.closing) << c.what;
    }
}

// The closing message counts the commands that draw what the import does not draw, and says
// "Nothing was imported." for a file that draws nothing.
TEST_F(HpglImport, TheClosingMessageCountsWhatWasLeftOut) {
    const struct {
        const char* what;
        std::string file;
        std::string closing;
    } cases[] = {
        {"circles, arcs, wedges and a label beside a line",
         "IN;SP1;PU0,0;PD40,0;CI50;PU100,100;CI100,5;AA100,100,90;AR10,10,45;EA200,200;EW100,0,90;"
         "WG10,0,90;LBHELLO\x03;PU;",
         "import <725>\r\nwas imported without:\r\n  2 CI commands (circles)\r\n  1 AA commands (arcs)\r\n"
         "  1 AR commands (arcs)\r\n  1 EA commands (rectangles)\r\n  1 EW commands (wedges)\r\n"
         "  1 WG commands (filled wedges)\r\n  1 LB commands (labels)\r\n"},
        {"only circles", "IN;SP1;PU500,500;CI50;CI100;",
         "<853>\r\nLeft out:\r\n  2 CI commands (circles)\r\n"},
        {"a letter named .plt", "Dear reader,\r\nthis is no plot at all, 12 lines of text.\r\n", "<853>"},
        {"pen moves only up", "IN;PU0,0;PU4000,4000;", "<853>"},
        {"an empty file", "", "<853>"},
    };
    for (const auto& c : cases) {
        restart();
        importNew(c.file);
        EXPECT_EQ(closingText(), c.closing) << c.what;
    }
}

TEST_F(HpglImport, AnEmptyFileLeavesTheDrawingAsItWas) {
    store::newDrawing(0);
    qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
    store::recountUsedRows();
    const int32_t used = store::MAXPOINTER;
    importNew("");
    EXPECT_EQ(store::drawingRows[7], (store::Row{-2, 2}));
    EXPECT_EQ(store::MAXPOINTER, used);
    EXPECT_EQ(closingText(), "<853>");
    EXPECT_EQ(files::recentFileLines[0], lastPath + "' 7");
}

// Run-time errors: the message names the error; a number beyond a Single skips its pair; a file
// that cannot be read ends the import as stopped; the twelfth error ends it too.
TEST_F(HpglImport, ErrorsAreShownSkippedAndTheTwelfthEndsTheImport) {
    EXPECT_EQ(importNew("PU0,0;PD1e39,5;PD40,0;"), Paths{plotted({{0, 0}, {40, 0}})});
    EXPECT_EQ(errorTexts(), std::vector<std::string>{"<177>6  Overflow"});
    EXPECT_EQ(closingText(), "import <725>");

    restart();
    std::string file = "PU0,0;";
    for (int i = 0; i < 15; ++i)
        file += "PD" + std::string(400, '9') + ",0;PD" + std::to_string(40 * i + 40) + ",0;PU;";
    EXPECT_EQ(importNew(file).size(), 11u); // the moves read before the twelfth error
    EXPECT_EQ(errorTexts().size(), 12u);
    EXPECT_EQ(closingText(), "import <859>");

    restart();
    files::addToDrawing = 0;
    cad::importHpgl(dir + "/gone.plt");
    EXPECT_EQ(errorTexts(), std::vector<std::string>{"<192>" + dir + "/gone.plt"});
    EXPECT_EQ(closingText(), "<853>");
}

// Huge coordinates that the drawing still holds (up to 2^42 drawing units) are imported: the
// end's fit grows the plate to them (its canvas strips and outline lie far off the canvas and
// paint nothing there) instead of failing the import with an overflow, and the end's redraw draws
// the drawing without an error box: the segment's far end lies off the canvas at any zoom. The
// second number of a pair is read as digits only, so "1e30" there is 1.
TEST_F(HpglImport, APointFarOffGrowsThePlateWithoutFailingTheImport) {
    const std::string far = "16" + std::string(13, '0'); // 1.6e14 plotter units, 4e12 drawing units
    const struct {
        std::string file;
        Path expected;
    } cases[] = {
        {"PU0,0;PD160000000000000,1;", plotted({{0, 0}, {1.6e14f, 1}})},
        {"PU0,0;PD" + far + "," + far + ";", plotted({{0, 0}, {1.6e14f, 1.6e14f}})},
    };
    for (const auto& c : cases) {
        restart();
        platform::shownMessages.clear();
        const int redraws = render::redrawCanvasCalls;
        const Paths paths = importNew(c.file);
        EXPECT_GT(render::redrawCanvasCalls, redraws) << c.file;
        for (const platform::ShownMessage& m : platform::shownMessages) ADD_FAILURE() << c.file << ": " << m.text;
        ASSERT_EQ(paths.size(), 1u) << c.file << paths;
        EXPECT_EQ(paths[0], c.expected) << c.file << paths;
        EXPECT_TRUE(errorTexts().empty()) << c.file << errorTexts().front();
        EXPECT_EQ(closingText(), "import <725>") << c.file;
        const Point corner = paths[0][1];
        EXPECT_GE(store::workAreaLength, corner.x) << c.file;
        EXPECT_GE(store::workAreaWidth, corner.y) << c.file;
        EXPECT_EQ(store::drawingRows[3].x, store::workAreaLength) << c.file;
        EXPECT_TRUE(std::isfinite(store::workAreaLength) && std::isfinite(store::workAreaWidth)) << c.file;
        EXPECT_EQ(files::recentFileLines[0], lastPath + "' 7") << c.file;
    }
}


// The redraw after such an import, at a view that shows the start of the far segment, paints
// exactly what it paints for the same segment ending on the canvas's far side within reach.
TEST_F(HpglImport, TheRedrawAfterAFarOffPointDrawsWhatShowsOfIt) {
    const auto picture = [this](const std::string& file) {
        restart();
        platform::shownMessages.clear();
        importNew(file);
        for (const platform::ShownMessage& m : platform::shownMessages) ADD_FAILURE() << file << ": " << m.text;
        qmtest::showFarSegmentStart();
        render::redrawCanvas();
        for (const platform::ShownMessage& m : platform::shownMessages) ADD_FAILURE() << file << ": " << m.text;
        return platform::tekening.image().copy();
    };
    // Plotter y 1 in both: 1.6e14 plotter units and 4e7 (1e6 drawing units, 4e6 pixels out).
    const QImage far = picture("PU0,0;PD160000000000000,1;");
    const QImage near = picture("PU0,0;PD40000000,1;");
    EXPECT_TRUE(far == near);
    EXPECT_NE(far.pixel(100, 196), qRgb(255, 255, 255)) << "the segment shows";
}

// The drawing such an import leaves, saved and opened again: as the drawing it opens scaled to
// the standard plate; added to a drawing at its true size it keeps its far point, grows that
// drawing's plate to it, and the add ends without a report, the drawing keeping its name. (The
// add used to end with " ERROR !!  6  Overflow in getfile" and leave the drawing unnamed.)
TEST_F(HpglImport, AFarOffImportSavedOpensAndAddsBackWithoutAReport) {
    for (const std::string file : {"PU0,0;PD160000000000000,1;", "PU0,0;PD-160000000000000,1;", "PU0,0;PD40000000000000,1;"}) {
        SCOPED_TRACE(file);
        restart();
        const Paths imported = importNew(file);
        ASSERT_EQ(imported.size(), 1u);
        const std::string path = dir + "/far.qlo";
        files::outFilePath = path;
        int16_t type = files::exportNative;
        ASSERT_EQ(files::exportByType(type), files::DrawingWriteResult::written);
        const auto open = [&](int16_t mode) {
            platform::shownMessages.clear();
            files::loadMode = mode;
            files::selectedFilePath = path;
            files::getfile(path);
            for (const platform::ShownMessage& m : platform::shownMessages) ADD_FAILURE() << m.text;
        };
        open(1);
        EXPECT_EQ(files::drawingFileName, "far.qlo");
        Paths opened = segmentsFrom(7);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_FLOAT_EQ(std::fabs(opened[0][1].x - opened[0][0].x), static_cast<float>(files::standardWorkAreaLength));

        store::newDrawing(0);
        qmtest::putRows(7, {{-2, 2}, {10, 10}, {20, 20}});
        store::recountUsedRows();
        files::drawingFileName = "mine.qlo";
        files::importScale = 0.0f; // the file's true size
        files::importOffsetX = files::importOffsetY = 0.0f;
        open(2);
        EXPECT_EQ(files::drawingFileName, "mine.qlo");
        const Paths added = segmentsFrom(7);
        ASSERT_EQ(added.size(), 2u) << added;
        ASSERT_EQ(added[1].size(), 2u) << added;
        const Point far = imported[0][0].x > imported[0][1].x ? added[1][0] : added[1][1];
        EXPECT_EQ(far.x, std::max(imported[0][0].x, imported[0][1].x)) << added;
        EXPECT_GE(store::workAreaLength, far.x);
    }
}

// Such an import swapped into the overlay (the overlay's swap command) is drawn there like the
// drawing: the swap's redraw and the next one show no error box and keep the zoom, and paint
// exactly what they paint for the same segment ending within reach. (The
// overlay's walk used to fail on the far point with five "unexpected error 6  Overflow in
// redraw" boxes at every redraw, the zoom put back to 1.)
TEST_F(HpglImport, AFarOffImportSwappedIntoTheOverlayRedrawsWithoutABox) {
    const auto picture = [this](const std::string& file) {
        restart();
        importNew(file);
        platform::shownMessages.clear();
        render::overlayLayerCommand(1);
        EXPECT_EQ(store::overlayRows[1].x, -2.0f) << file;
        EXPECT_EQ(render::overlayVisible, 1) << file;
        qmtest::showFarSegmentStart();
        render::redrawCanvas();
        EXPECT_EQ(render::zoom, 4.0f) << file;
        for (const platform::ShownMessage& m : platform::shownMessages) ADD_FAILURE() << file << ": " << m.text;
        return platform::tekening.image().copy();
    };
    const QImage far = picture("PU0,0;PD160000000000000,1;");
    const QImage near = picture("PU0,0;PD40000000,1;");
    EXPECT_TRUE(far == near);
}

} // namespace
