// Importing DesignCAD and VinylCAD files: the element loop (what each code stores or reads
// past, the question about unknown elements, progress, Esc, the capacity), run-time errors,
// a new drawing (name, recent file, plate) and adding to the drawing.
#include "import/cad/designcadimport.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/recentfiles.h"
#include "commands/drawingcheck.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "shared/drawingname.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/pointlimit.h"
#include "shared/usermessage.h"
#include "store/drawinginfo.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"
#include "support/canvasinput.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A polyline element of the given points, one per line.
std::string polyline(std::initializer_list<std::pair<int, int>> points, int code = 1) {
    std::string t = std::to_string(code) + " " + std::to_string(points.size()) + " 0 0 0 2\r\n";
    for (const auto& [x, y] : points) t += std::to_string(x) + " " + std::to_string(y) + "\r\n";
    return t;
}

// The segments and blocks stored from row `from` to the used end: type and points (free rows
// passed over).
struct Read {
    float type;
    std::vector<store::Row> points;
};
std::vector<Read> readFrom(int32_t from) {
    std::vector<Read> found;
    for (int32_t row = from; row < store::MAXPOINTER;) {
        const store::Row r = store::drawingRows[static_cast<size_t>(row)];
        if (r.x >= 0.0f) {
            ++row;
            continue;
        }
        const auto n = static_cast<int32_t>(r.y);
        found.push_back({r.x, {&store::drawingRows[static_cast<size_t>(row + 1)],
                               &store::drawingRows[static_cast<size_t>(row + 1)] + n}});
        row += n + 1;
    }
    return found;
}

// The segments from row `from` to the used end as text: "-2:10,10 20,20" per segment, joined by
// " | "; free rows and blocks (figure boxes) passed over.
std::string segmentsFrom(int32_t from) {
    std::string text;
    char piece[64];
    for (const Read& segment : readFrom(from)) {
        if (segment.type < -10.0f) continue;
        std::snprintf(piece, sizeof piece, "%s%g:", text.empty() ? "" : " | ", segment.type);
        text += piece;
        for (size_t i = 0; i < segment.points.size(); ++i) {
            std::snprintf(piece, sizeof piece, "%s%g,%g", i > 0 ? " " : "", segment.points[i].x, segment.points[i].y);
            text += piece;
        }
    }
    return text;
}

class DesignCadImport : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        restart();
    }
    static void restart() {
        startState();
        for (int n : {48, 175, 177, 178, 180, 192, 181, 182, 198, 199, 200, 201, 725, 853, 859})
            startup::languageTexts.at(static_cast<size_t>(n)) = "<" + std::to_string(n) + ">";
        store::newDrawing(0);
    }
    // Adds the elements of a sheet of true size at (0, 0) behind the drawing; the segments read.
    std::string importAdded(const std::string& elements) {
        store::recountUsedRows();
        start = store::MAXPOINTER + 3;
        files::addToDrawing = 1;
        files::importScale = 0;
        files::importOffsetX = files::importOffsetY = 0;
        lastPath = writeFile("added.dc2", "0 0 400 300\r\n" + elements);
        cad::importDesignCad(lastPath);
        return segmentsFrom(start);
    }
    void importNew(const std::string& text, const std::string& name = "in.dc2") {
        files::addToDrawing = 0;
        lastPath = writeFile(name, text);
        cad::importDesignCad(lastPath);
    }
    static std::vector<startup::UserMessageCall> shown(const std::string& caption) {
        std::vector<startup::UserMessageCall> calls;
        for (const startup::UserMessageCall& c : startup::userMessageCalls)
            if (c.caption == caption) calls.push_back(c);
        return calls;
    }
    static std::string closingText() {
        const auto calls = shown("Import DesignCAD format");
        return calls.size() == 1 ? calls[0].text : "(" + std::to_string(calls.size()) + " closing messages)";
    }
    static std::vector<std::string> errorTexts() {
        std::vector<std::string> texts;
        for (const auto& c : shown("Import DesignCAD")) texts.push_back(c.text);
        return texts;
    }
    std::string lastPath;
    int32_t start = 0;
};

const std::string line2 = polyline({{10, 10}, {20, 20}});
const char* const read2 = "-2:10,10 20,20";

// Line and curve elements are stored as read, an arc by centre (code 16) as a three-point arc, a
// four-point curve element (code 11) as the five-point Bezier start, control, control, control,
// end; a marker text that is no mark is skipped; every other code is read past by its own rule,
// so that the polyline after it is read whole.
TEST_F(DesignCadImport, EachCodeIsStoredOrReadPast) {
    struct Case {
        const char* what;
        std::string elements;
        std::string segments;
        const char* comment = "";
        std::string leftOut = ""; // the closing message's lines
    };
    const auto code = [](int c) { return "  1 elements of code " + std::to_string(c) + " (not read)\r\n"; };
    const Case cases[] = {
        {"line and curve", polyline({{1, 2}, {3, 4}, {5, 6}}) + polyline({{7, 8}, {9, 1}}, 4),
         "-2:1,2 3,4 5,6 | -1:7,8 9,1"},
        {"pairs", "1 4 0 0 -1 0\r\n1 1\r\n2 2\r\n3 3\r\n4 4\r\n" + line2,
         "-2:1,1 2,2 | -2:3,3 4,4 | " + std::string(read2)},
        {"writer's heads", " 1 2 0 0 0 2\r\n 1  2\r\n 3  4\r\n 4 2 0 0 0 3\r\n 5  6\r\n 7  8\r\n" + line2,
         "-2:1,2 3,4 | -1:5,6 7,8 | " + std::string(read2)},
        {"arc by centre", "16 3 0 0 0 4\r\n100 100\r\n110 100\r\n100 110\r\n" + line2,
         "-3:100,110 107.071,107.071 110,100 | " + std::string(read2)},
        {"Bezier", "11 4\r\n1 1\r\n2 1\r\n2 2\r\n1 2\r\n" + line2,
         "-3:1,1 2,1 2,2 2,2 1,2 | " + std::string(read2)},
        {"Bezier, writer's head", " 11 4 0 0 0 4\r\n 2  3\r\n 4  5\r\n 6  7\r\n 8  9\r\n" + line2,
         "-3:2,3 4,5 6,7 6,7 8,9 | " + std::string(read2)},
        {"marker text with a comma", "3 4 0\r\n1 1\r\n2 2\r\n1 1\r\n2 2\r\nsome, text\r\n" + line2, read2, "",
         "  1 text elements\r\n"},
        {"15 and 17: n + 1", "15 2\r\na\r\nb\r\nc\r\n17 1\r\na\r\nb\r\n" + line2, read2, "",
         code(15) + code(17)},
        {"n lines",
         "18 2\r\na\r\nb\r\n19 1\r\na\r\n24 1\r\na\r\n70 1\r\na\r\n72 1\r\na\r\n73 0\r\n40 1\r\n1 2\r\n"
         "41 2\r\n1 2\r\nx\r\n" +
             line2,
         read2, "", code(18) + code(19) + code(24) + code(70) + code(72) + code(73)},
        {"up to a star", "20 5\r\na\r\nb, *c\r\n *d\r\n" + line2, read2, "",
         "  1 lines that are no element\r\n"},
        {"nothing", "21 7\r\n" + line2, read2},
        {"names", "23 3\r\nlist\r\nfirst\r\nsecond\r\n" + line2, read2, "second"},
        {"skipped quietly", "0 2\r\na\r\nb\r\n0\r\n" + line2, read2, "",
         "  2 elements of code 0 (not read)\r\n"},
        {"lines that are no element", "\r\nhello\r\n" + line2, read2, "",
         "  2 lines that are no element\r\n"},
        {"a last header is not read", line2 + "1 2", read2},
    };
    for (const Case& c : cases) {
        restart();
        EXPECT_EQ(importAdded(c.elements), c.segments) << c.what;
        EXPECT_EQ(closingText(),
                  "import <725>" + (c.leftOut.empty() ? "" : "\r\nwas imported without:\r\n" + c.leftOut))
            << c.what;
        EXPECT_TRUE(errorTexts().empty()) << c.what;
        EXPECT_EQ(store::drawingComment[0], c.comment) << c.what;
    }
}

// An element the import does not know, a line or curve element of a count outside 2..200, or a
// Bezier element (code 11) of other than four points:
// the question names the head's first five characters (without control characters); OK skips
// the element's lines, Esc ends the import.
TEST_F(DesignCadImport, UnknownElementsAreAskedAbout) {
    struct Case {
        const char* what;
        std::string elements;
        bool esc;
        std::string question;
        std::string segments;
        std::string closing;
    };
    const auto leftOut = [](const char* end, int code) {
        const std::string line = "  1 elements of code " + std::to_string(code) + " (not read)\r\n";
        if (std::string(end).empty()) return "<853>\r\nLeft out:\r\n" + line; // nothing imported
        return std::string("import ") + end + "\r\nwas imported without:\r\n" + line;
    };
    std::string lines250;
    for (int i = 0; i < 250; ++i) lines250 += "1 1\r\n";
    const Case cases[] = {
        {"99, OK", "99 3\r\na\r\nb\r\nc\r\n" + line2, false, "<181>  :99 3\r\n<182>", read2,
         leftOut("<725>", 99)},
        {"99, Esc", "99 3\r\na\r\nb\r\nc\r\n" + line2, true, "<181>  :99 3\r\n<182>", "", leftOut("", 99)},
        {"code 5", "5\t2\r\na\r\nb\r\n" + line2, false, "<181>  :52\r\n<182>", read2,
         leftOut("<725>", 5) + "  2 lines that are no element\r\n"},
        {"250 points", "1 250 0 0 0 2\r\n" + lines250 + line2, false, "<181>  :1 250\r\n<182>", read2,
         leftOut("<725>", 1)},
        {"one point", "4 1 0\r\n1 1\r\n" + line2, false, "<181>  :4 1 0\r\n<182>", read2,
         leftOut("<725>", 4)},
        {"Bezier of 3", "11 3\r\n0 0\r\n1 0\r\n1 1\r\n" + line2, false, "<181>  :11 3\r\n<182>", read2,
         leftOut("<725>", 11)},
        {"Bezier of 5, Esc", "11 5\r\n0 0\r\n1 0\r\n1 1\r\n0 1\r\n2 2\r\n" + line2, true,
         "<181>  :11 5\r\n<182>", "", leftOut("", 11)},
    };
    for (const Case& c : cases) {
        restart();
        if (c.esc) startup::scriptedUserAnswers.push_back(startup::userPressesEsc());
        EXPECT_EQ(importAdded(c.elements), c.segments) << c.what;
        const auto questions = shown("");
        ASSERT_EQ(questions.size(), 1u) << c.what;
        EXPECT_EQ(questions[0].text, c.question) << c.what;
        EXPECT_EQ(questions[0].escAllowed, 1) << c.what;
        EXPECT_EQ(closingText(), c.closing) << c.what;
    }
}

// The canvas and the point count are shown again once more than 500 rows have been stored since
// the last time; Esc ends the import and keeps whole elements; so does the row capacity.
TEST_F(DesignCadImport, ProgressEscAndTheCapacity) {
    std::string many;
    // None meets the next.
    for (int i = 0; i < 100; ++i) many += polyline({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {i, 20}});
    auto refreshes = [&](const std::string& elements) {
        restart();
        const int64_t before = platform::tekening.refreshCount;
        importAdded(elements);
        return platform::tekening.refreshCount - before;
    };
    // 100 elements of 11 rows: 1100 rows, two progress refreshes.
    EXPECT_EQ(refreshes(many) - refreshes(polyline({{1, 1}, {2, 2}})), 2);

    restart();
    asInsideACommand();
    qmtest::script({qmtest::nothingHappens(), qmtest::nothingHappens(), qmtest::typed(27)});
    const std::string kept = importAdded(many);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), ':'), 2) << kept;
    EXPECT_EQ(commands::lastKeyCode, 0);
    EXPECT_EQ(closingText(), "import <859>");
    EXPECT_EQ(shown("Import DesignCAD format").at(0).escAllowed, 0);

    restart();
    store::MAXPUNT = 1400;
    store::newDrawing(0);
    const std::string full = importAdded(many);
    // The element that passed 800 stays: the test comes before each element.
    const auto elements = static_cast<int32_t>(std::count(full.begin(), full.end(), ':'));
    EXPECT_GT(start - 1 + 11 * elements, 800) << full;
    EXPECT_LE(start - 1 + 11 * (elements - 1), 800) << full;
    ASSERT_FALSE(startup::pointLimitWarnings.empty());
    EXPECT_EQ(startup::pointLimitWarnings.back().context, 9);
    EXPECT_EQ(startup::pointLimitWarnings.back().count, 800);
    EXPECT_EQ(closingText(), "import <859>");
}

// Run-time errors are shown; the element being read is dropped and the next one read, and a
// file that ends inside an element (error 62) ends the import as stopped.
TEST_F(DesignCadImport, RunTimeErrors) {
    struct Case {
        const char* what;
        std::string elements;
        std::string segments;
        std::vector<std::string> errors;
        std::string closing;
    };
    const std::string without = "\r\nwas imported without:\r\n  1 ";
    const std::string e62 = "<177>62  Input past end of file";
    const std::string e6 = "<177>6  Overflow";
    const Case cases[] = {
        {"ends inside points", line2 + "1 5\r\n1 1\r\n2 2\r\n", read2, {e62}, "import <859>"},
        {"ends inside a skip",
         line2 + "18 5\r\na\r\n",
         read2,
         {e62},
         "import <859>" + without + "elements of code 18 (not read)\r\n"},
        {"a line over 64 KiB",
         line2 + "18 1\r\n" + std::string(64 * 1024 + 1, 'x') + "\r\n" + line2,
         read2,
         {e62},
         "import <859>" + without + "elements of code 18 (not read)\r\n"},
        {"ends before a star", line2 + "20 1\r\na\r\n", read2, {e62}, "import <859>"},
        {"a value beyond a Single",
         polyline({{1, 1}, {2, 2}}) + "1 2\r\n1e39 0\r\n1 1\r\n" + line2,
         "-2:1,1 2,2 | " + std::string(read2),
         {e6},
         "import <725>" + without + "elements that could not be read\r\n"},
        {"ends in a skip of an unknown element",
         line2 + "0 3\r\na\r\nb\r\n",
         read2,
         {},
         "import <859>" + without + "elements of code 0 (not read)\r\n"},
    };
    for (const Case& c : cases) {
        restart();
        const int beeps = platform::beepCount;
        EXPECT_EQ(importAdded(c.elements), c.segments) << c.what;
        EXPECT_EQ(errorTexts(), c.errors) << c.what;
        EXPECT_EQ(closingText(), c.closing) << c.what;
        if (!c.errors.empty()) {
            EXPECT_GE(platform::beepCount - beeps, 2) << c.what;
        }
    }
}

// A new drawing: the file's base name, no picture, the sheet as the plate, the recent files
// with type 4 for both extensions.
TEST_F(DesignCadImport, ANewDrawingIsNamedAfterTheFile) {
    std::filesystem::create_directories(dir + "/my.v2");
    for (const char* name : {"my.v2/logo.dc2", "my.v2/SIGN.DRW"}) {
        restart();
        files::tifFileName = "old.tif";
        store::drawingComment = {"old", ""};
        importNew("0 0 400 300\r\n" + polyline({{100, 100}, {200, 150}}), name);
        EXPECT_EQ(files::drawingFileName, std::string(name).find("logo") != std::string::npos ? "logo.qlo" : "SIGN.qlo");
        EXPECT_EQ(files::tifFileName, "");
        EXPECT_EQ(files::recentFileLines[0], lastPath + "' 4");
        EXPECT_EQ(closingText(), "import <725>");
        EXPECT_EQ(files::addToDrawing, 0);
        EXPECT_EQ(store::curType, 27);
        // One line of 100 x 50 file units at 1.96 units each.
        const std::string got = segmentsFrom(7);
        float x1, y1, x2, y2;
        ASSERT_EQ(std::sscanf(got.c_str(), "-2:%g,%g %g,%g", &x1, &y1, &x2, &y2), 4) << got;
        EXPECT_NEAR(x2 - x1, 196, 1e-3);
        EXPECT_NEAR(y2 - y1, 98, 1e-3);
        EXPECT_EQ(store::drawingRows[1].x, -2.0f);
        EXPECT_GE(store::workAreaLength, x2);
    }
}

// A file frame drawn from the sheet's origin becomes the outline with nothing below 0.1, so
// that the compaction at the end keeps it whole.
TEST_F(DesignCadImport, TheFilesFrameFromZeroStaysTheOutline) {
    importNew("0 0 100 50\r\n1 5 0 0 0 2\r\n0 0\r\n100 0\r\n100 50\r\n0 50\r\n0 0\r\n" +
              polyline({{10, 10}, {90, 40}}));
    EXPECT_EQ(closingText(), "import <725>");
    EXPECT_EQ(store::drawingRows[1].x, -2.0f);
    EXPECT_EQ(store::drawingRows[1].y, 5.0f);
    for (int row = 2; row <= 6; ++row) {
        EXPECT_GE(store::drawingRows[row].x, 0.1f) << row;
        EXPECT_GE(store::drawingRows[row].y, 0.1f) << row;
    }
    EXPECT_EQ(segmentsFrom(7).substr(0, 3), "-2:") << segmentsFrom(7);
    EXPECT_FLOAT_EQ(store::unitCm, 0.1f); // the file's frame: no margin
}

// Added: the rows follow the drawing from MAXPOINTER + 3, the plate is the one before (grown
// to the drawing), no recent entry, the name stays.
TEST_F(DesignCadImport, AddedBehindTheDrawing) {
    qmtest::putRows(7, {{-2, 2}, {5, 6}, {15, 6}});
    files::drawingFileName = "mine.qlo";
    const float length = store::workAreaLength, width = store::workAreaWidth;
    EXPECT_EQ(importAdded(polyline({{10, 10}, {20, 20}})), read2);
    EXPECT_EQ(start, 17);
    EXPECT_EQ(store::drawingRows[7].x, -2.0f);
    EXPECT_EQ(store::workAreaLength, length);
    EXPECT_EQ(store::workAreaWidth, width);
    EXPECT_EQ(files::drawingFileName, "mine.qlo");
    EXPECT_TRUE(files::recentFileLines[0].empty());
    EXPECT_EQ(files::addToDrawing, 0);
    // A drawing that reaches past the plate grows it.
    restart();
    importAdded(polyline({{10, 10}, {3000, 20}}));
    EXPECT_GE(store::workAreaLength, 3000);
}

// An arc by centre whose centre lies far off: the element is kept as read, the plate grows to
// it, and the import ends normally, its redraw without a box. (The end's fit used to report
// "6  Overflow". An element the import's drawing as it reads cannot draw is dropped with that
// error as before.)
TEST_F(DesignCadImport, AnArcByAFarCentreGrowsThePlate) {
    const struct {
        const char* what;
        std::string elements;
        float type;
    } cases[] = {
        {"arc by centre", "16 3 0 0 0 4\r\n1e12 100\r\n10 100\r\n100 110\r\n", -3},
    };
    for (const auto& c : cases) {
        restart();
        platform::shownMessages.clear();
        const std::string got = importAdded(c.elements + line2);
        EXPECT_EQ(closingText(), "import <725>") << c.what;
        EXPECT_TRUE(errorTexts().empty()) << c.what << ": " << errorTexts().front();
        for (const platform::ShownMessage& m : platform::shownMessages) ADD_FAILURE() << c.what << ": " << m.text;
        const std::vector<Read> read = readFrom(start);
        ASSERT_EQ(read.size(), 2u) << c.what << ": " << got;
        EXPECT_EQ(read[0].type, c.type) << c.what;
        float farthest = 0;
        for (const store::Row& p : read[0].points) farthest = std::max(farthest, p.x);
        EXPECT_GE(farthest, 1e11f) << c.what << ": " << got;
        EXPECT_GE(store::workAreaLength, farthest) << c.what;
    }
}

// Files that give nothing: an empty one (a new empty drawing, stopped, one beep more, still a
// recent file), a header alone, a letter, one that cannot be read (its error). A sheet of no size
// describes no drawing: the sheet comes from the figures (its origin to their farthest point,
// 20 x 20), where it stopped the import with error 11 and nothing imported.
TEST_F(DesignCadImport, FilesThatGiveNothing) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> errors;
        const char* closing;
        const char* segments = "";
    };
    const char* const sheetOfTheLine = "-2:1.95999,1.95999 295.96,295.96";
    const Case cases[] = {
        {"empty", "", {}, "<853>"},
        {"no length", "0 0 0 300\r\n" + line2, {}, "import <725>", sheetOfTheLine},
        {"negative width", "0 0 400 -3\r\n" + line2, {}, "import <725>", sheetOfTheLine},
        {"a header only", "0 0 400 300\r\n", {}, "<853>"},
        {"a letter", "Dear reader,\r\nno drawing here.\r\n", {}, "<853>"},
    };
    for (const Case& c : cases) {
        restart();
        const int beeps = platform::beepCount;
        importNew(c.bytes);
        EXPECT_EQ(segmentsFrom(7), c.segments) << c.what;
        EXPECT_EQ(errorTexts(), c.errors) << c.what;
        EXPECT_EQ(closingText(), c.closing) << c.what;
        EXPECT_EQ(files::recentFileLines[0], lastPath + "' 4") << c.what;
        EXPECT_TRUE(std::isfinite(store::workAreaLength) && std::isfinite(store::unitCm)) << c.what;
        if (std::string(c.what) == "empty") {
            EXPECT_EQ(platform::beepCount - beeps, 1);
        }
    }
    restart();
    const std::string folder = dir + "/folder.dc2";
    std::filesystem::create_directories(folder);
    cad::importDesignCad(folder);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{"<192>" + folder});
    EXPECT_EQ(closingText(), "<853>");
    EXPECT_EQ(files::recentFileLines[0], folder + "' 4");
}

} // namespace

namespace {

// The points of a polyline element (code 1) or any code, as text with decimals.
std::string element(int code, const std::vector<std::pair<double, double>>& points, const std::string& text = "") {
    std::string t = std::to_string(code) + " " + std::to_string(points.size()) + " 0 0 0 2\r\n";
    char line[64];
    for (const auto& [x, y] : points) {
        std::snprintf(line, sizeof line, "%.6g %.6g\r\n", x, y);
        t += line;
    }
    if (code == 3) t += text + "\r\n";
    return t;
}

std::string polylineOf(int n, double x0, double y0) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < n; ++i) points.emplace_back(x0 + i, y0 + (i % 2));
    return element(1, points);
}

// The middle of the arc that runs counter-clockwise about c from s to e, computed on its own.
store::Row arcMiddle(double cx, double cy, double sx, double sy, double ex, double ey) {
    const double r = std::hypot(sx - cx, sy - cy);
    const double from = std::atan2(sy - cy, sx - cx);
    double sweep = std::atan2(ey - cy, ex - cx) - from;
    if (sweep <= 0) sweep += 2 * M_PI;
    if (sx == ex && sy == ey) sweep = 2 * M_PI;
    const double m = from + sweep / 2;
    return {static_cast<float>(cx + r * std::cos(m)), static_cast<float>(cy + r * std::sin(m))};
}

// The point at one half of the Bezier s, q1, q2, e.
store::Row bezierMiddle(store::Row s, store::Row q1, store::Row q2, store::Row e) {
    return {(s.x + 3 * q1.x + 3 * q2.x + e.x) / 8, (s.y + 3 * q1.y + 3 * q2.y + e.y) / 8};
}

void expectPoints(const Read& got, float type, const std::vector<store::Row>& want, const std::string& what,
                  double near = 2e-3) {
    EXPECT_EQ(got.type, type) << what;
    ASSERT_EQ(got.points.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got.points[i].x, want[i].x, near) << what << " point " << i;
        EXPECT_NEAR(got.points[i].y, want[i].y, near) << what << " point " << i;
    }
}

class DesignCadJoins : public DesignCadImport {
  protected:
    // The rows walk without a fault: every point row inside a segment, no coordinate at or
    // below 0.
    static bool drawingChecks() {
        int32_t reported = 0;
        pointedit::checkDrawing(reported);
        return reported == 0;
    }
};

} // namespace

// Polylines that meet are joined while the joined one stays within 200 points; the freed rows
// are cleared; pairs and the outline never take part.
TEST_F(DesignCadJoins, PolylinesThatMeetAreJoined) {
    struct Case {
        const char* what;
        std::string elements;
        std::string segments;
    };
    const Case cases[] = {
        {"meeting", element(1, {{1, 1}, {10, 1}, {10, 10}}) + element(1, {{10.05, 10}, {20, 10}}),
         "-2:1,1 10,1 10,10 20,10"},
        {"apart", element(1, {{1, 1}, {10, 1}, {10, 10}}) + element(1, {{10.2, 10}, {20, 10}}),
         "-2:1,1 10,1 10,10 | -2:10.2,10 20,10"},
        {"three in a row", element(1, {{1, 1}, {2, 2}}) + element(1, {{2, 2}, {3, 3}}) + element(1, {{3, 3}, {4, 4}}),
         "-2:1,1 2,2 3,3 4,4"},
        {"curve between", element(1, {{1, 1}, {2, 2}}) + element(4, {{2, 2}, {3, 3}}) + element(1, {{3, 3}, {4, 4}}),
         "-2:1,1 2,2 | -1:2,2 3,3 | -2:3,3 4,4"},
        {"pairs, then a polyline", "1 4 0 0 -1 0\r\n1 1\r\n2 2\r\n3 3\r\n4 4\r\n" + element(1, {{4, 4}, {5, 5}}),
         "-2:1,1 2,2 | -2:3,3 4,4 | -2:4,4 5,5"},
        {"a polyline, then pairs", element(1, {{1, 1}, {2, 2}}) + "1 4 0 0 -1 0\r\n2 2\r\n3 3\r\n4 4\r\n5 5\r\n",
         "-2:1,1 2,2 | -2:2,2 3,3 | -2:4,4 5,5"},
    };
    for (const Case& c : cases) {
        restart();
        EXPECT_EQ(importAdded(c.elements), c.segments) << c.what;
        EXPECT_TRUE(drawingChecks()) << c.what;
    }
    // The two rows the join freed are cleared.
    restart();
    importAdded(cases[0].elements);
    for (int32_t r = start + 5; r <= start + 6; ++r) {
        EXPECT_EQ(store::drawingRows[static_cast<size_t>(r)].x, 0.0f) << r;
        EXPECT_EQ(store::drawingRows[static_cast<size_t>(r)].y, 0.0f) << r;
    }

    // Sizes: the new one below 181 points, together at most 200.
    struct Size {
        int before, after;
        size_t segments;
    };
    for (const Size& s : {Size{10, 181, 2}, Size{60, 150, 2}, Size{20, 180, 1}, Size{21, 180, 1}, Size{22, 180, 2}, Size{2, 180, 1}}) {
        restart();
        // The second starts where the first ends.
        const int last = s.before - 1;
        importAdded(polylineOf(s.before, 1, 1) + polylineOf(s.after, 1 + last, 1 + last % 2));
        const auto read = readFrom(start);
        ASSERT_EQ(read.size(), s.segments) << s.before << " then " << s.after;
        if (s.segments == 1) {
            EXPECT_EQ(read[0].points.size(), static_cast<size_t>(s.before + s.after - 1));
        }
        EXPECT_TRUE(drawingChecks()) << s.before << " then " << s.after;
    }

    // The file's frame in rows 1 to 6 is neither extended nor snapped onto the element before.
    restart();
    importNew("0 0 100 50\r\n1 5 0 0 0 2\r\n0.5 0.5\r\n100 0.5\r\n100 50\r\n0.5 50\r\n0.5 0.5\r\n" +
              element(1, {{0.51, 0.51}, {50, 40}}));
    EXPECT_EQ(store::drawingRows[1].x, -2.0f);
    EXPECT_EQ(store::drawingRows[1].y, 5.0f);
    const auto read = readFrom(7);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].points.size(), 2u);
    // Snapped onto the frame's end (4, 4): (50, 40) lies 396 by 316 units from it (the final
    // fit moves both alike).
    EXPECT_FLOAT_EQ(read[0].points[1].x - read[0].points[0].x, 396.0f) << segmentsFrom(1);
    EXPECT_FLOAT_EQ(read[0].points[1].y - read[0].points[0].y, 316.0f) << segmentsFrom(1);
    EXPECT_TRUE(drawingChecks());
}

// An arc by centre becomes the three-point arc start, middle, end turned to chain; the middle
// halfway along the arc that runs counter-clockwise from start to end.
TEST_F(DesignCadJoins, ArcsByCentre) {
    struct Case {
        const char* what;
        double before;                   // the row before: its x (y 100); 0: no element before
        double sx, sy, ex, ey;           // start and end about the centre (100, 100)
        bool reversed;
    };
    const Case cases[] = {
        {"quarter", 110, 110, 100, 100, 110, false},
        {"the row before on its end", -1, 110, 100, 100, 110, true},
        {"nothing before", 0, 110, 100, 100, 110, true},
        {"a full circle", 110, 110, 100, 110, 100, false},
        {"almost round", 110, 110, 100, 110, 99.99, false},
        {"three quarters", 50, 100, 110, 110, 100, true},
    };
    for (const Case& c : cases) {
        restart();
        std::string file;
        if (c.before > 0) file += element(1, {{50, 50}, {c.before, 100}});
        if (c.before < 0) file += element(1, {{50, 50}, {c.ex, c.ey}});
        file += element(16, {{100, 100}, {c.sx, c.sy}, {c.ex, c.ey}});
        importAdded(file);
        const auto read = readFrom(start);
        ASSERT_EQ(read.size(), c.before != 0 ? 2u : 1u) << c.what;
        const store::Row m = arcMiddle(100, 100, c.sx, c.sy, c.ex, c.ey);
        const store::Row s{static_cast<float>(c.sx), static_cast<float>(c.sy)};
        const store::Row e{static_cast<float>(c.ex), static_cast<float>(c.ey)};
        expectPoints(read.back(), -3, c.reversed ? std::vector{e, m, s} : std::vector{s, m, e}, c.what);
        EXPECT_TRUE(drawingChecks()) << c.what;
        EXPECT_EQ(closingText(), "import <725>") << c.what;
    }
    // The worked values: (10, 0) to (0, 10) about (0, 0) has its middle at (7.071, 7.071),
    // (0, 10) to (10, 0) at (-7.071, -7.071), (10, 0) to (10, -0.01) near (-10, 0).
    restart();
    importAdded(element(1, {{50, 50}, {110, 100}}) + element(16, {{100, 100}, {110, 100}, {100, 110}}));
    EXPECT_NEAR(readFrom(start).back().points[1].x, 107.071, 1e-3);
    restart();
    importAdded(element(1, {{50, 50}, {100, 110}}) + element(16, {{100, 100}, {100, 110}, {110, 100}}));
    EXPECT_NEAR(readFrom(start).back().points[1].x, 92.929, 1e-3);
    EXPECT_NEAR(readFrom(start).back().points[1].y, 92.929, 1e-3);
    restart();
    importAdded(element(1, {{50, 50}, {110, 100}}) + element(16, {{100, 100}, {110, 100}, {110, 99.99}}));
    EXPECT_NEAR(readFrom(start).back().points[1].x, 90, 1e-3);

    // Counts: below 3 (or rejected) stop the import with nothing stored; above 3 the extra
    // points are read and their rows cleared.
    struct Count {
        const char* what;
        std::string elements;
        std::string segments;
        std::string closing;
    };
    const std::string arcLeftOut = "<853>\r\nLeft out:\r\n  1 elements of code 16 (not read)\r\n";
    const Count counts[] = {
        {"two points", element(16, {{100, 100}, {110, 100}}) + line2, "", arcLeftOut},
        {"one point", element(16, {{100, 100}}) + line2, "", arcLeftOut},
        {"five points", element(16, {{100, 100}, {110, 100}, {100, 110}, {7, 7}, {8, 8}}) + line2,
         "-3:100,110 107.071,107.071 110,100 | " + std::string(read2), "import <725>"},
    };
    for (const Count& c : counts) {
        restart();
        const int beeps = platform::beepCount;
        EXPECT_EQ(importAdded(c.elements), c.segments) << c.what;
        EXPECT_EQ(closingText(), c.closing) << c.what;
        EXPECT_TRUE(shown("").empty()) << c.what; // no question
        if (c.segments.empty()) {
            EXPECT_GE(platform::beepCount - beeps, 1) << c.what;
        }
        EXPECT_TRUE(drawingChecks()) << c.what;
    }
}

// Marker texts: "." gives the arc before it a third point or Bezier controls, "!" makes the next
// curve element a multi-arc, other texts are shown and skipped.
TEST_F(DesignCadJoins, MarkerTexts) {
    // An arc about (100, 100) from (110, 100) to (100, 110), not reversed (the row before meets
    // its start).
    const std::string arc = element(1, {{50, 50}, {110, 100}}) + element(16, {{100, 100}, {110, 100}, {100, 110}});
    const store::Row s{110, 100}, e{100, 110}, m = arcMiddle(100, 100, 110, 100, 100, 110);
    const store::Row q1{120, 120}, q2{95, 130};
    const auto marker = [](store::Row a, store::Row b, const std::string& text, int n = 4) {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < n; ++i) points.emplace_back(i % 2 ? b.x : a.x, i % 2 ? b.y : a.y);
        return element(3, points, text);
    };
    struct Case {
        const char* what;
        std::string elements;
        float type;
        std::vector<store::Row> points; // of the last segment
        std::string closing;
    };
    const Case cases[] = {
        {"equal points: a four-point arc", arc + marker(q1, q1, "."), -3, {s, m, q1, e}, "import <859>"},
        {"a Bezier",
         arc + marker(q1, q2, ".") + line2,
         -3,
         {s, q1, bezierMiddle(s, q1, q2, e), q2, e},
         "import <725>"},
        {"a Bezier of two marker points",
         arc + marker(q1, q2, ".", 2) + line2,
         -3,
         {s, q1, bezierMiddle(s, q1, q2, e), q2, e},
         "import <725>"},
        {"a Bezier after a reversed arc",
         element(16, {{100, 100}, {110, 100}, {100, 110}}) + marker(q1, q2, "."),
         -3,
         {e, q2, bezierMiddle(e, q2, q1, s), q1, s},
         "import <859>"},
        {"! then a curve",
         marker({1, 1}, {2, 2}, "!") + element(4, {{1, 1}, {5, 5}, {9, 1}}),
         -4,
         {{1, 1}, {5, 5}, {9, 1}},
         "import <725>"},
        {"! five points, then a curve",
         marker({1, 1}, {2, 2}, "!", 5) + element(4, {{1, 1}, {5, 5}, {9, 1}}),
         -4,
         {{1, 1}, {5, 5}, {9, 1}},
         "import <725>"},
        {"!, a line, a curve",
         marker({1, 1}, {2, 2}, "!") + element(1, {{30, 30}, {40, 40}}) +
             element(4, {{1, 1}, {5, 5}, {9, 1}}),
         -1,
         {{1, 1}, {5, 5}, {9, 1}},
         "import <725>"},
        {"! then an unknown element, then a curve",
         marker({1, 1}, {2, 2}, "!") + "99 1\r\nx\r\n" + element(4, {{1, 1}, {5, 5}, {9, 1}}),
         -4,
         {{1, 1}, {5, 5}, {9, 1}},
         "import <725>\r\nwas imported without:\r\n  1 elements of code 99 (not read)\r\n"},
    };
    for (const Case& c : cases) {
        restart();
        importAdded(c.elements);
        auto read = readFrom(start);
        if (!read.empty() && read.back().points.size() == 2 && read.back().points[0].x == 10) read.pop_back(); // line2
        ASSERT_FALSE(read.empty()) << c.what;
        expectPoints(read.back(), c.type, c.points, c.what);
        EXPECT_EQ(closingText(), c.closing) << c.what;
        EXPECT_TRUE(drawingChecks()) << c.what;
    }

    // "." after anything but a three-point arc beeps and stops; the element's rows are cleared.
    struct Stop {
        const char* what;
        std::string elements;
        std::string segments;
        std::string closing = "import <859>";
    };
    const Stop stops[] = {
        {"after a polyline", line2 + marker(q1, q2, "."), read2},
        {"first", marker(q1, q2, ".") + line2, "", "<853>"}, // nothing imported
        {"twice", arc + marker(q1, q1, ".") + marker(q1, q2, ".") + line2, ""},
        {"after a Bezier element", element(11, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}) + marker(q1, q2, "."),
         "-3:1,1 2,1 2,2 2,2 1,2"},
        {"a count of 201", arc + "3 201\r\n" + line2, "",
         "import <859>\r\nwas imported without:\r\n  1 elements of code 3 (not read)\r\n"},
    };
    for (const Stop& c : stops) {
        restart();
        const int beeps = platform::beepCount;
        const std::string got = importAdded(c.elements);
        if (std::string(c.what) != "twice" && std::string(c.what) != "a count of 201") {
            EXPECT_EQ(got, c.segments) << c.what;
        }
        EXPECT_EQ(closingText(), c.closing) << c.what;
        EXPECT_GE(platform::beepCount - beeps, 1) << c.what;
        EXPECT_TRUE(drawingChecks()) << c.what;
    }

    // Controls too far off to place: they are left out and counted, the arc stays as it was and
    // the import goes on.
    restart();
    importAdded(arc + marker({-1e38f, 1}, q2, ".") + line2);
    auto read = readFrom(start);
    ASSERT_EQ(read.size(), 3u);
    expectPoints(read[1], -3, {s, m, e}, "arc kept");
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
    EXPECT_EQ(closingText(), "import <725>\r\nwas imported without:\r\n  1 elements too far off to place\r\n");
    EXPECT_TRUE(drawingChecks());

    // A text is shown once, whole, and nothing is stored; the element after it is read.
    restart();
    EXPECT_EQ(importAdded(marker({1, 1}, {2, 2}, "some, text") + line2), read2);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].text, "text in file, skipped: some, text");
    EXPECT_TRUE(drawingChecks());
}

// The end snap: an element starting on the first point of the arc or marked Bezier just before
// it turns that one round (a Bezier with its controls) and snaps onto its new end.
TEST_F(DesignCadJoins, StartsSnapOntoTheArcBefore) {
    const std::string arc = element(1, {{50, 50}, {110, 100}}) + element(16, {{100, 100}, {110, 100}, {100, 110}});
    const store::Row s{110, 100}, e{100, 110}, m = arcMiddle(100, 100, 110, 100, 100, 110);
    const store::Row q1{120, 120}, q2{95, 130};
    const std::string controls = element(3, {{q1.x, q1.y}, {q2.x, q2.y}, {q1.x, q1.y}, {q2.x, q2.y}}, ".");
    // After the arc: a polyline from its start, away from its end.
    restart();
    importAdded(arc + element(1, {{110.05, 100.05}, {150, 150}}));
    auto read = readFrom(start);
    ASSERT_EQ(read.size(), 3u);
    expectPoints(read[1], -3, {e, m, s}, "arc turned round");
    expectPoints(read[2], -2, {s, {150, 150}}, "polyline snapped");
    EXPECT_TRUE(drawingChecks());
    // After a marked Bezier: its controls change places too.
    restart();
    importAdded(arc + controls + element(4, {{110.05, 99.95}, {150, 150}, {160, 100}}));
    read = readFrom(start);
    ASSERT_EQ(read.size(), 3u);
    expectPoints(read[1], -3, {e, q2, bezierMiddle(s, q1, q2, e), q1, s}, "Bezier turned round");
    expectPoints(read[2], -1, {s, {150, 150}, {160, 100}}, "curve snapped");
    EXPECT_TRUE(drawingChecks());
    // A polyline on the row before snaps onto it exactly.
    restart();
    importAdded(element(1, {{10, 10}, {20, 20}}) + element(4, {{20.07, 19.95}, {30, 40}, {50, 20}}));
    read = readFrom(start);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].points[0].x, 20.0f);
    EXPECT_EQ(read[1].points[0].y, 20.0f);
}
