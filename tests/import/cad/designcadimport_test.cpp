// Importing DesignCAD and VinylCAD files: the element loop (what each code stores or reads
// past, the question about unknown elements, progress, Esc, the capacity), run-time errors,
// a new drawing (name, recent file, plate) and adding to the drawing.
#include "import/cad/designcadimport.h"

#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/recentfiles.h"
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

// The segments from row `from` to the used end as text: "-2:10,10 20,20" per segment, joined by
// " | "; free rows and blocks (figure boxes) passed over.
std::string segmentsFrom(int32_t from) {
    std::string text;
    for (int32_t row = from; row < store::MAXPOINTER;) {
        const store::Row r = store::drawingRows[static_cast<size_t>(row)];
        if (r.x >= 0.0f) {
            ++row;
            continue;
        }
        const auto n = static_cast<int32_t>(r.y);
        if (r.x >= -10.0f) {
            char piece[64];
            std::snprintf(piece, sizeof piece, "%s%g:", text.empty() ? "" : " | ", r.x);
            text += piece;
            for (int32_t i = row + 1; i <= row + n; ++i) {
                const store::Row& p = store::drawingRows[static_cast<size_t>(i)];
                std::snprintf(piece, sizeof piece, "%s%g,%g", i > row + 1 ? " " : "", p.x, p.y);
                text += piece;
            }
        }
        row += n + 1;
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
        for (int n : {48, 175, 177, 178, 180, 192, 181, 182, 198, 199, 200, 201, 725, 859})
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

// Line and curve elements are stored as read, a four-point curve element (code 11) as the
// five-point Bezier start, control, control, control, end; every other code is read past by its
// own rule, so that the polyline after it is read whole.
TEST_F(DesignCadImport, EachCodeIsStoredOrReadPast) {
    struct Case {
        const char* what;
        std::string elements;
        std::string segments;
        const char* comment = "";
    };
    const Case cases[] = {
        {"line and curve", polyline({{1, 2}, {3, 4}, {5, 6}}) + polyline({{7, 8}, {9, 1}}, 4),
         "-2:1,2 3,4 5,6 | -1:7,8 9,1"},
        {"pairs", "1 4 0 0 -1 0\r\n1 1\r\n2 2\r\n3 3\r\n4 4\r\n" + line2,
         "-2:1,1 2,2 | -2:3,3 4,4 | " + std::string(read2)},
        {"writer's heads", " 1 2 0 0 0 2\r\n 1  2\r\n 3  4\r\n 4 2 0 0 0 3\r\n 5  6\r\n 7  8\r\n" + line2,
         "-2:1,2 3,4 | -1:5,6 7,8 | " + std::string(read2)},
        {"arc by centre", "16 3 0 0 0 4\r\n0 0\r\n1 0\r\n0 1\r\n" + line2, read2},
        {"Bezier", "11 4\r\n1 1\r\n2 1\r\n2 2\r\n1 2\r\n" + line2,
         "-3:1,1 2,1 2,2 2,2 1,2 | " + std::string(read2)},
        {"Bezier, writer's head", " 11 4 0 0 0 4\r\n 2  3\r\n 4  5\r\n 6  7\r\n 8  9\r\n" + line2,
         "-3:2,3 4,5 6,7 6,7 8,9 | " + std::string(read2)},
        {"marker text with a comma", "3 4 0\r\n1 1\r\n2 2\r\n1 1\r\n2 2\r\nsome, text\r\n" + line2, read2},
        {"15 and 17: n + 1", "15 2\r\na\r\nb\r\nc\r\n17 1\r\na\r\nb\r\n" + line2, read2},
        {"n lines", "18 2\r\na\r\nb\r\n19 1\r\na\r\n24 1\r\na\r\n70 1\r\na\r\n72 1\r\na\r\n73 0\r\n40 1\r\n1 2\r\n"
                    "41 2\r\n1 2\r\nx\r\n" + line2, read2},
        {"up to a star", "20 5\r\na\r\nb, *c\r\n *d\r\n" + line2, read2},
        {"nothing", "21 7\r\n" + line2, read2},
        {"names", "23 3\r\nlist\r\nfirst\r\nsecond\r\n" + line2, read2, "second"},
        {"skipped quietly", "0 2\r\na\r\nb\r\n0\r\n" + line2, read2},
        {"a last header is not read", line2 + "1 2", read2},
    };
    for (const Case& c : cases) {
        restart();
        EXPECT_EQ(importAdded(c.elements), c.segments) << c.what;
        EXPECT_EQ(closingText(), "import <725>") << c.what;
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
        const char* closing;
    };
    std::string lines250;
    for (int i = 0; i < 250; ++i) lines250 += "1 1\r\n";
    const Case cases[] = {
        {"99, OK", "99 3\r\na\r\nb\r\nc\r\n" + line2, false, "<181>  :99 3\r\n<182>", read2, "import <725>"},
        {"99, Esc", "99 3\r\na\r\nb\r\nc\r\n" + line2, true, "<181>  :99 3\r\n<182>", "", "import <859>"},
        {"code 5", "5\t2\r\na\r\nb\r\n" + line2, false, "<181>  :52\r\n<182>", read2, "import <725>"},
        {"250 points", "1 250 0 0 0 2\r\n" + lines250 + line2, false, "<181>  :1 250\r\n<182>", read2,
         "import <725>"},
        {"one point", "4 1 0\r\n1 1\r\n" + line2, false, "<181>  :4 1 0\r\n<182>", read2, "import <725>"},
        {"Bezier of 3", "11 3\r\n0 0\r\n1 0\r\n1 1\r\n" + line2, false, "<181>  :11 3\r\n<182>", read2,
         "import <725>"},
        {"Bezier of 5, Esc", "11 5\r\n0 0\r\n1 0\r\n1 1\r\n0 1\r\n2 2\r\n" + line2, true,
         "<181>  :11 5\r\n<182>", "", "import <859>"},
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
    for (int i = 0; i < 100; ++i) many += polyline({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {i, 1}});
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
        const char* closing;
    };
    const std::string e62 = "<177>62  Input past end of file";
    const std::string e6 = "<177>6  Overflow";
    const Case cases[] = {
        {"ends inside points", line2 + "1 5\r\n1 1\r\n2 2\r\n", read2, {e62}, "import <859>"},
        {"ends inside a skip", line2 + "18 5\r\na\r\n", read2, {e62}, "import <859>"},
        {"a line over 64 KiB", line2 + "18 1\r\n" + std::string(64 * 1024 + 1, 'x') + "\r\n" + line2, read2, {e62},
         "import <859>"},
        {"ends before a star", line2 + "20 1\r\na\r\n", read2, {e62}, "import <859>"},
        {"a value beyond a Single", polyline({{1, 1}, {2, 2}}) + "1 2\r\n1e39 0\r\n1 1\r\n" + line2,
         "-2:1,1 2,2 | " + std::string(read2), {e6}, "import <725>"},
        {"ends in a skip of an unknown element", line2 + "0 3\r\na\r\nb\r\n", read2, {}, "import <859>"},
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

// Files that give nothing: an empty one (a new empty drawing, stopped, one beep more, still a
// recent file), one whose sheet has no size (error 11, nothing imported), one that cannot be
// read (its error).
TEST_F(DesignCadImport, FilesThatGiveNothing) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> errors;
        const char* closing;
    };
    const Case cases[] = {
        {"empty", "", {}, "import <859>"},
        {"no length", "0 0 0 300\r\n" + line2, {"<177>11  Division by zero"}, "import <859>"},
        {"negative width", "0 0 400 -3\r\n" + line2, {"<177>11  Division by zero"}, "import <859>"},
        {"a header only", "0 0 400 300\r\n", {}, "import <725>"},
    };
    for (const Case& c : cases) {
        restart();
        const int beeps = platform::beepCount;
        importNew(c.bytes);
        EXPECT_EQ(segmentsFrom(7), "") << c.what;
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
    EXPECT_EQ(closingText(), "import <859>");
    EXPECT_EQ(files::recentFileLines[0], folder + "' 4");
}

} // namespace
