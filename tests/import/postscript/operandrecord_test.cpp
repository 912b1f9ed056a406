// The operands the extents pre-scan records for the import's loop: a line's record is used only
// at its own position with its own bytes, and an import that uses the record writes, logs and
// asks exactly what one that reads every line again does.
#include "import/postscript/operandrecord.h"

#include "import/postscript/importfile.h"
#include "import/postscript/prescans.h"
#include "store/drawingrows.h"

#include "importfixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using postscript::OperandRecord;
using postscript::Operands;

bool sameOperands(const Operands& a, const Operands& b) {
    return a.count == b.count && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.x3 == b.x3 &&
           a.y3 == b.y3;
}

class PostScriptOperandRecord : public qmtest::PostScriptImportTest {
  protected:
    // The record of a pre-scan of the bytes from their first byte.
    OperandRecord recorded(const std::string& bytes) {
        postscript::ImportFile file;
        file.open(writeFile("scan.eps", bytes));
        int64_t from = 1;
        postscript::PathExtents extents;
        OperandRecord record;
        postscript::scanPathExtents(file, from, extents, &record);
        return record;
    }

    // The position (from 1) of the line that starts with the text.
    static int64_t at(const std::string& bytes, const std::string& line) {
        return static_cast<int64_t>(bytes.find(line)) + 1;
    }
};

TEST_F(PostScriptOperandRecord, ALineIsLookedUpAtItsPositionWithItsBytes) {
    const std::string bytes = "%!PS\n%%EndSetup\n10 20 m\n30 40 l\n1 2 3 4 5 6 c\n1 2 3 4 5 6 7 8 9 10 C\n"
                              "5 5 rlineto\n7 8 lineto\n" + std::string(70, '9') + " 1 l\n";
    OperandRecord record = recorded(bytes);
    const auto read = [](const std::string& line) {
        Operands o;
        postscript::parseOperands(line, o);
        return o;
    };
    struct Case {
        std::string from; // the line whose position is looked up
        std::string bytes;
        bool found;
    };
    const Case cases[] = {
        {"10 20 m", "10 20 m", true},
        {"30 40 l", "30 40 l", true},
        {"30 40 l", "30 41 l", false},                  // another line at the same position
        {"30 40 l", "30 40 l ", false},                 // the same numbers, other bytes
        {"1 2 3 4 5 6 c", "10 20 m", false},            // a recorded line at another's position
        {"1 2 3 4 5 6 c", "1 2 3 4 5 6 c", true},
        {"1 2 3 4 5 6 7", "1 2 3 4 5 6 7 8 9 10 C", true}, // more than three pairs is recorded
        {"5 5 rlineto", "5 5 l", true},                 // as the scan read it: the word made a letter
        {"7 8 lineto", "7 8 l l", true},
        {"30 40 l", "30 40 l", true},                   // back before the cursor
        {std::string(70, '9'), std::string(70, '9') + " 1 l", false}, // refused: not recorded
        {"%%EndSetup", "10 20 m", false},
    };
    for (const Case& c : cases) {
        const Operands* o = record.find(at(bytes, c.from), c.bytes);
        ASSERT_EQ(o != nullptr, c.found) << c.from << " / " << c.bytes;
        if (o) {
            EXPECT_TRUE(sameOperands(*o, read(c.bytes))) << c.bytes;
        }
    }
    EXPECT_EQ(record.size(), 6u);
}

TEST_F(PostScriptOperandRecord, AScanStartingAfreshAndTheLimitKeepTheRecordToWhatItMayHold) {
    // A second set-up starts the scan afresh after it: the lines before it are not kept.
    const std::string twice = "%!PS\n%%EndSetup\n10 20 m\n30 40 l\n%%EndSetup\n50 60 m\n70 80 l\n";
    OperandRecord record = recorded(twice);
    EXPECT_EQ(record.size(), 2u);
    EXPECT_EQ(record.find(at(twice, "10 20 m"), "10 20 m"), nullptr);
    EXPECT_NE(record.find(at(twice, "70 80 l"), "70 80 l"), nullptr);
    // Lines come in file order; a limit stops the recording and keeps what came before it.
    OperandRecord small(200);
    Operands o;
    o.count = 1;
    small.add(10, "1 2 m", o);
    small.add(10, "3 4 l", o);
    small.add(5, "3 4 l", o);
    EXPECT_EQ(small.size(), 1u);
    for (int64_t p = 20; p < 400; p += 10)
        small.add(p, "1 2 l", o);
    EXPECT_TRUE(small.full());
    EXPECT_LT(small.size(), 10u);
    EXPECT_NE(small.find(10, "1 2 m"), nullptr);
    small.clear();
    EXPECT_EQ(small.size(), 0u);
    EXPECT_FALSE(small.full());
}

TEST_F(PostScriptOperandRecord, AnImportUsingTheRecordDoesWhatOneReadingEveryLineDoes) {
    struct Case {
        const char* what;
        std::string body; // after the fixture's set-up and its moveto and lineto to (0, 0)
        bool newDrawing;
    };
    const std::string longLine = "1 2 3 4" + std::string(60, ' ') + " l\n";
    const Case cases[] = {
        {"absolute", "10 20 m\n30 40 l\n50 60 L\n1 2 3 4 5 6 c\n7 8 9 10 11 12 C\n13 14 15 16 v\n17 18 19 20 y\n"
                     "21 22 23 24 V\n25 26 27 28 Y\nS\n", false},
        {"relative", "10 20 moveto\n5 5 rlineto\n1 2 3 4 5 6 rcurveto\n30 30 lineto\n1 1 rmoveto\n2 2 rlineto\n"
                     "40 50 60 70 80 90 curveto\nclosepath\nstroke\n", false},
        {"Illustrator dialects", "10 20 mo\n30 40 li\n50 60 ln\n1 2 3 4 5 6 cv\n7 8 wMto\n9 10 wLto\n"
                                 "1 2 3 4 5 6 wCto\n", false},
        {"wrong pairs and unread lines", "10 20 30 40 m\n5 6 c\n1 2 3 4 5 6 7 8 c\n" + longLine +
                                             "1 2 3 4 5 6 7 8 l\nx y l\n3 4 l\n", false},
        {"a later set-up", "10 20 m\n30 40 l\n%%EndSetup\n50 60 m\n70 80 l\n1 2 3 4 5 6 c\n", false},
        {"CR line ends, trailing blanks", "10 20 m   \r30 40 l\r\r1 2 3 4 5 6 c  \r\n90 90 l\r", true},
        {"a new drawing", "100 200 m\n300 400 l\n150 250 350 450 550 650 c\nf\n200 200 m\n250 300 L\nS\n", true},
    };
    struct Outcome {
        std::vector<store::Row> rows;
        std::string log;
        std::vector<std::string> questions;
        float scale;
    };
    const auto import = [&](const Case& c, postscript::PathOperands operands) {
        restart();
        store::recountUsedRows();
        files::addToDrawing = c.newDrawing ? 0 : 1;
        files::importScale = 0;
        files::importOffsetX = files::importOffsetY = -10;
        postscript::importPostScriptFile(writeFile("in.eps", eps(c.body)), operands);
        Outcome out;
        out.rows.assign(store::drawingRows.begin(),
                        store::drawingRows.begin() + store::MAXPOINTER + 1);
        out.log = postscript::impcommentform.Text1.caption;
        out.questions = questions();
        out.scale = files::importScale;
        return out;
    };
    for (const Case& c : cases) {
        const Outcome again = import(c, postscript::PathOperands::readAgain);
        const Outcome recorded = import(c, postscript::PathOperands::fromPreScan);
        ASSERT_EQ(recorded.rows.size(), again.rows.size()) << c.what;
        EXPECT_GT(again.rows.size(), 8u) << c.what; // the case imports something
        EXPECT_EQ(std::memcmp(recorded.rows.data(), again.rows.data(), again.rows.size() * sizeof(store::Row)), 0)
            << c.what;
        EXPECT_EQ(recorded.log, again.log) << c.what;
        EXPECT_EQ(recorded.questions, again.questions) << c.what;
        EXPECT_EQ(recorded.scale, again.scale) << c.what;
    }
}

} // namespace
