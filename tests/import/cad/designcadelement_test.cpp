// Reading DesignCAD and VinylCAD files: items and lines of the file, the split of an element
// header, and one element stored as rows (types, counts, pairs mode, the mapping, the canvas copy).
#include "import/cad/designcadelement.h"

#include "files/mergeplacement.h"
#include "platform/runtimeerror.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using store::Row;
using Rows = std::vector<Row>;

class DesignCadElement : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        startup::languageTexts.at(48) = "points";
        files::importScale = 1.0f;
        render::zoom = 1.0f;
        render::offX = 0.0f;
        render::offY = 0.0f;
    }
    // Stores the element whose header is head and whose lines are in the file; the rows written
    // from row 100 on, and what the file holds afterwards, one item each.
    Rows store(const std::string& head, const std::string& lines, int16_t& rejected, bool& pairs,
               float offsetX = 0, float offsetY = 0) {
        in.close();
        in.open(writeFile("element.dc2", lines + "NEXT\r\n"));
        store::curRow = 99;
        std::string line = head;
        rejected = 0;
        pairs = cad::readDesignCadElement(in, line, rejected, std::span(store::drawingRows), offsetX, offsetY);
        return Rows(store::drawingRows.begin() + 100, store::drawingRows.begin() + store::curRow + 1);
    }
    std::string rest() {
        std::string all;
        while (!in.atEnd()) all += in.readItem() + "|";
        return all;
    }
    cad::DesignCadInput in;
};

TEST_F(DesignCadElement, HeaderLinesSplitIntoCodeAndCount) {
    struct Case {
        const char* line;
        float code, count;
    };
    const Case cases[] = {
        {"  23   4 0", 23, 4}, {"16 3 0 0 0 4", 16, 3}, {"5", 5, 0}, {"", 0, 0},
        {"1 -7", 1, -7},      {"20 1e9", 20, 1e9f}, {"x 3", 0, 3},
    };
    for (const Case& c : cases) {
        float code = -99, count = -99;
        cad::parseTwoNumbers(c.line, code, count);
        EXPECT_EQ(code, c.code) << c.line;
        EXPECT_EQ(count, c.count) << c.line;
    }
    float code, count;
    try {
        cad::parseTwoNumbers("1 1e39", code, count);
        ADD_FAILURE() << "no error for a count beyond a Single";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), platform::errOverflow);
    }
}

// Items end at a comma or the line's end and lose their leading blanks and tabs, as the
// program's own export writes heads with a leading blank; a whole line keeps everything. The
// end of the file is reached by the read that takes its last line, whatever ends that line.
TEST_F(DesignCadElement, TheFileIsReadItemByItem) {
    struct Case {
        std::string bytes;
        std::string items; // each read item followed by "|", "^" where the end was reached
    };
    const Case cases[] = {
        {" 16 3 0 0 0 4\r\n\t4 2\r\n", "16 3 0 0 0 4|4 2|^"},
        {"a,b\nc", "a|b|c|^"},
        {"a\rb\r\n\r\nc\r\n", "a|b||c|^"},
        {"a, b ,\r\n", "a|b ||^"},
        {"\0\x01 x\n"s, std::string("\0\x01 x|^", 6)},
    };
    for (const Case& c : cases) {
        in.open(writeFile("items.dc2", c.bytes));
        std::string got;
        while (!in.atEnd()) got += in.readItem() + "|";
        got += "^";
        EXPECT_EQ(got, c.items) << c.bytes;
        in.close();
    }
    in.open(writeFile("line.dc2", "  a, b\r\nx"));
    EXPECT_EQ(in.readLine(), "  a, b");
    EXPECT_EQ(in.readItem(), "x");
    EXPECT_TRUE(in.atEnd());
    for (const bool whole : {false, true}) {
        try {
            whole ? in.readLine() : in.readItem();
            ADD_FAILURE() << "a read past the end";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), platform::errInputPastEnd);
        }
    }
    // A CR LF that falls across two pieces of the file is one line end.
    const std::string longLine(64 * 1024 - 1, 'x');
    in.open(writeFile("pieces.dc2", longLine + "\r\nend\r\n"));
    EXPECT_EQ(in.readItem(), longLine);
    EXPECT_EQ(in.readItem(), "end");
    EXPECT_TRUE(in.atEnd());
    // A line over 64 KiB ends the reading.
    in.open(writeFile("long.dc2", "1 2\r\n" + std::string(64 * 1024 + 1, '7') + "\r\nend\r\n"));
    EXPECT_EQ(in.readItem(), "1 2");
    try {
        in.readItem();
        ADD_FAILURE() << "a line over 64 KiB was read";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), platform::errInputPastEnd);
    }
}

TEST_F(DesignCadElement, APolylineIsMappedAndCopiedToTheCanvas) {
    files::importScale = 10.0f;
    render::zoom = 2.0f;
    render::offX = 5.0f;
    render::offY = 300.0f;
    int16_t rejected;
    bool pairs;
    const Rows rows = store("1 2 0 0 0", "1 1\r\n2 2\r\n", rejected, pairs, -4, -4);
    EXPECT_EQ(rows, (Rows{{-2, 2}, {14, 14}, {24, 24}}));
    EXPECT_EQ(rejected, 0);
    EXPECT_FALSE(pairs);
    EXPECT_EQ(store::curType, -2);
    EXPECT_EQ(store::curCount, 1);
    EXPECT_EQ(store::curRow, 102);
    EXPECT_EQ(store::segmentBuf[0], (Row{33, 272}));
    EXPECT_EQ(store::segmentBuf[1], (Row{53, 252}));
    EXPECT_EQ(commands::totpointslabel.caption, " 102 points");
    EXPECT_EQ(rest(), "NEXT|");
}

// The fifth field -1 (with a blank after it) stores count / 2 (a half to the even number)
// two-point polylines, nothing of them in the segment buffer.
TEST_F(DesignCadElement, PairsModeStoresTwoPointPolylines) {
    struct Case {
        const char* head;
        const char* lines;
        Rows rows;
        bool pairs;
        int16_t curCount;
        const char* rest;
    };
    const std::string four = "1 1\r\n2 2\r\n3 3\r\n4 4\r\n";
    const std::string five = four + "5 5\r\n";
    const Case cases[] = {
        {"1 4 0 0 -1 9", four.c_str(), {{-2, 2}, {1, 1}, {2, 2}, {-2, 2}, {3, 3}, {4, 4}}, true, 4, "NEXT|"},
        {"1 4 0 0 -1", four.c_str(), {{-2, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, false, 3, "NEXT|"},
        {"1 5 0 0 -1 0", five.c_str(), {{-2, 2}, {1, 1}, {2, 2}, {-2, 2}, {3, 3}, {4, 4}}, true, 5, "5 5|NEXT|"},
        {"1 5 0 0 7 0", five.c_str(), {{-2, 5}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, false, 4, "NEXT|"},
        {"4 4 0 0 -1 0", four.c_str(), {{-1, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, false, 3, "NEXT|"},
    };
    for (const Case& c : cases) {
        store::segmentBuf[0] = {-5, -5};
        int16_t rejected;
        bool pairs;
        EXPECT_EQ(store(c.head, c.lines, rejected, pairs), c.rows) << c.head;
        EXPECT_EQ(pairs, c.pairs) << c.head;
        EXPECT_EQ(store::curCount, c.curCount) << c.head;
        EXPECT_EQ(rest(), c.rest) << c.head;
        if (c.pairs) {
            EXPECT_EQ(store::segmentBuf[0], (Row{-5, -5})) << c.head;
        }
    }
}

// Types by code; a count outside 2..200 is rejected before anything is read or written; a
// pending code-3 element leaves the canvas copy of the element before it.
TEST_F(DesignCadElement, CodesGiveTypesAndBadCountsAreRejected) {
    const std::string three = "1 1\r\n2 2\r\n3 3\r\n";
    struct Case {
        const char* head;
        int16_t rejected;
        int16_t type;
        size_t rows;
    };
    const Case cases[] = {
        {"16 1", 1, -3, 0},  {"11 201", 1, -3, 0}, {"1 0", 1, -2, 0},  {"1", 1, -2, 0},   {"4 -7", 1, -1, 0},
        {"16 3 0", 0, -3, 4}, {"11 3", 0, -3, 4},   {"3 3 0", 0, -9, 4}, {"4 3", 0, -1, 4}, {"1 2.6", 0, -2, 4},
    };
    for (const Case& c : cases) {
        store::clearRows(100, 110);
        store::segmentBuf[0] = {-5, -5};
        int16_t rejected;
        bool pairs;
        const Rows rows = store(c.head, three, rejected, pairs);
        EXPECT_EQ(rejected, c.rejected) << c.head;
        EXPECT_EQ(store::curType, c.type) << c.head;
        EXPECT_EQ(rows.size(), c.rows) << c.head;
        if (c.rejected) {
            EXPECT_EQ(store::drawingRows[100], (Row{})) << c.head;
            EXPECT_EQ(rest(), "1 1|2 2|3 3|NEXT|") << c.head;
        } else {
            EXPECT_EQ(rows[0], (Row{static_cast<float>(c.type), 3})) << c.head;
        }
        if (c.type == -9) {
            EXPECT_EQ(store::segmentBuf[0], (Row{-5, -5}));
        }
    }
}

TEST_F(DesignCadElement, ACurveAtTheMultiArcMarkIsAMultiArcOnce) {
    const std::string two = "1 1\r\n2 2\r\n";
    cad::multiArcMarkRow = 99;
    int16_t rejected;
    bool pairs;
    EXPECT_EQ(store("4 2", two, rejected, pairs)[0], (Row{-4, 2}));
    EXPECT_EQ(cad::multiArcMarkRow, 0);
    EXPECT_EQ(store("4 2", two, rejected, pairs)[0], (Row{-1, 2}));
}

// A point line: x before its first blank at position 2 or later, y the number in the rest (a
// third number runs into it and is not read); without such a blank x is 0. A value beyond the
// Single range, or a file that ends inside the element, writes nothing of it; the element's
// lines are read all the same.
TEST_F(DesignCadElement, PointLinesAndTheirFaults) {
    struct Case {
        std::string lines;
        Rows rows;
        int error;
    };
    const Case cases[] = {
        {"1 2 3\r\n-4.5e1  .5\r\n", {{-2, 2}, {1, 2}, {-45, 0.5f}}, 0},
        {"7\r\n -8 9\r\n", {{-2, 2}, {0, 7}, {-8, 9}}, 0},
        {"1e39 2\r\n1 2\r\n", {}, platform::errOverflow},
        {"1 " + std::string(400, '9') + "\r\n3 4\r\n", {}, platform::errOverflow},
        {"1 2\r\n", {}, platform::errInputPastEnd},
    };
    for (const Case& c : cases) {
        store::clearRows(100, 110);
        in.close();
        in.open(writeFile("points.dc2", c.lines));
        store::curRow = 99;
        std::string line = "1 2";
        int16_t rejected = 0;
        int error = 0;
        try {
            cad::readDesignCadElement(in, line, rejected, std::span(store::drawingRows), 0, 0);
        } catch (const platform::RuntimeError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error) << c.lines;
        EXPECT_TRUE(in.atEnd()) << c.lines; // every point line read, whatever it held
        const Rows rows(store::drawingRows.begin() + 100, store::drawingRows.begin() + store::curRow + 1);
        EXPECT_EQ(rows, c.rows) << c.lines;
        if (c.error) {
            EXPECT_EQ(store::curRow, 99);
            EXPECT_EQ(store::drawingRows[100], (Row{}));
        }
    }
}

// The trial table is the second segment buffer: marker in slot 0, the points after it; an
// element that would run past its end is refused with error 9.
TEST_F(DesignCadElement, TheTrialTableIsTheSecondSegmentBuffer) {
    in.open(writeFile("trial.dc2", "1 2\r\n3 4\r\n"));
    store::curRow = -1;
    std::string line = "1 2";
    int16_t rejected = 0;
    cad::readDesignCadElement(in, line, rejected, cad::trialRows(), 0, 0);
    EXPECT_EQ(store::segmentBufSave[0], (Row{-2, 2}));
    EXPECT_EQ(store::segmentBufSave[2], (Row{3, 4}));
    EXPECT_EQ(line, "3 4");
    std::string many;
    for (int i = 0; i < 200; ++i) many += "1 1\r\n";
    in.open(writeFile("many.dc2", many));
    store::curRow = 150;
    line = "1 200";
    try {
        cad::readDesignCadElement(in, line, rejected, cad::trialRows(), 0, 0);
        ADD_FAILURE() << "written past the trial table";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), platform::errSubscript);
    }
    EXPECT_EQ(store::curRow, 150);
}

TEST_F(DesignCadElement, FileTextShownLosesControlCharactersAndIsCut) {
    EXPECT_EQ(cad::shownFileText("a\tb\x07" "c\x7f\r\n"), "abc");
    EXPECT_EQ(cad::shownFileText(std::string(300, 'x') + "\x01"), std::string(200, 'x'));
}

} // namespace
