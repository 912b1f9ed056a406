// Reading an import file as lines: every kind of line end gives the same lines, the line-end
// bytes swallowed after a line decide what becomes of empty lines, long lines come whole, the
// last line comes also without a line end, and positions count from 1.
#include "import/postscript/importfile.h"

#include "platform/runtimeerror.h"
#include "support/testenv.h"

#include <limits>
#include <string>
#include <vector>

namespace {

using postscript::ImportFile;

class ImportFileLines : public qmtest::QmTest {
  protected:
    // Every line of the file, with the read position after each.
    std::vector<std::string> linesOf(const std::string& bytes, std::vector<int64_t>* positions = nullptr) {
        ImportFile file;
        file.open(writeFile("lines.eps", bytes));
        std::vector<std::string> lines;
        std::string line;
        while (!file.atEnd()) {
            postscript::readFileLine(file, line);
            lines.push_back(line);
            if (positions) positions->push_back(file.position());
        }
        return lines;
    }
};

std::string withEnds(const std::vector<std::string>& lines, const std::string& end) {
    std::string bytes;
    for (const std::string& l : lines)
        bytes += l + end;
    return bytes;
}

TEST_F(ImportFileLines, CrLfAndCrLfFilesGiveTheSameLines) {
    const std::string longLine = "%" + std::string(300, 'x') + " 1 2 l";
    const std::vector<std::string> lines = {"%!PS-Adobe-3.0 EPSF-3.0", "1 2 m", longLine, "\t3 4 l\t", "x", "s"};
    for (const char* end : {"\n", "\r", "\r\n"})
        EXPECT_EQ(linesOf(withEnds(lines, end)), lines) << "line end " << int(end[0]) << " " << std::string(end).size();
}

TEST_F(ImportFileLines, LineEndsSwallowedAfterALineDecideWhatBecomesOfEmptyLines) {
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\n\nb\n", {"a", "b"}},                 // LF LF: the empty line goes
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},       // CR LF CR LF: it stays
        {"a\r\rb\r", {"a", "b"}},                 // CR CR: it goes
        {"a\n\n\n\nb\n", {"a", "", "b"}},         // three more line ends: one empty line
        {"\nb\n", {"", "b"}},                     // an LF first: an empty line, nothing swallowed
        {"\r\nb", {"", "b"}},                     // a CR first: an empty line, its LF swallowed
        {"a b   \nc  \t  \n", {"a b", "c  \t"}},  // trailing blanks go, tabs stay
        {"   \n", {""}},
        {"1 2 l\n3 4 l", {"1 2 l", "3 4 l"}},     // the last line without a line end comes too
        {"x", {"x"}},
        {"", {}},
        // A CR within the 72 bytes looked at ends the line before an LF that comes earlier.
        {"ab\ncd\ref\n", {"ab\ncd", "ef"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.bytes), c.lines) << "\"" << c.bytes << "\"";
}

TEST_F(ImportFileLines, LongLinesComeWholeAtEveryLengthAroundTheLookAhead) {
    for (size_t length : {70u, 71u, 72u, 73u, 143u, 144u, 145u, 5000u}) {
        const std::string l(length, 'q');
        for (const char* end : {"\n", "\r\n", "\r"}) {
            std::vector<int64_t> positions;
            EXPECT_EQ(linesOf(l + end + "z\n", &positions), (std::vector<std::string>{l, "z"})) << length;
            EXPECT_EQ(positions[0], static_cast<int64_t>(length + std::string(end).size() + 1)) << length;
        }
        EXPECT_EQ(linesOf(l), std::vector<std::string>{l}) << length;
    }
}

TEST_F(ImportFileLines, PositionsCountFromOneAndSeeksStayWithinTheFile) {
    ImportFile file;
    file.open(writeFile("p.eps", "abc\r\ndef\r\n"));
    EXPECT_EQ(file.position(), 1);
    std::string line;
    postscript::readFileLine(file, line);
    EXPECT_EQ(file.position(), 6);
    file.seek(2);
    postscript::readFileLine(file, line);
    EXPECT_EQ(line, "bc");
    file.seek(-5);
    EXPECT_EQ(file.position(), 1);
    file.seek(500);
    EXPECT_EQ(file.position(), 11);
    EXPECT_TRUE(file.atEnd());
    postscript::readFileLine(file, line);
    EXPECT_EQ(line, "");
    EXPECT_EQ(file.position(), 11);
}

TEST_F(ImportFileLines, BinaryDataIsSkippedFromTheLinesOwnLineEnd) {
    struct Case {
        std::string head;  // the line announcing the data, with its line end
        double count;
        int64_t position;  // after the skip
    };
    // The data begins with line-end bytes, which the line reader takes along with the line.
    const std::string data = "\n\n1 2 l\n";
    const Case cases[] = {
        {"%%BeginBinary: 4\n", 4, 18 + 4},
        {"%%BeginBinary: 4\r\n", 4, 19 + 4},
        {"%%BeginBinary: 4\r", 4, 19 + 4}, // a CR and the LF after it are one line end
        {"%%BeginBinary: 4\n", 3.6, 18 + 4},
        {"%%BeginBinary: 4\n", -3, 20},     // no count: the position stays after the line
        {"%%BeginBinary: 4\n", 1e30, 26},   // at most to the end
        {"%%BeginBinary: 4\n", std::numeric_limits<double>::quiet_NaN(), 26},
    };
    for (const Case& c : cases) {
        ImportFile file;
        file.open(writeFile("b.eps", c.head + data));
        std::string line;
        postscript::readFileLine(file, line);
        file.skipBytesAfterLine(c.count);
        EXPECT_EQ(file.position(), c.position) << c.head << c.count;
    }
}

TEST_F(ImportFileLines, AClosedFileRaisesAndReportsAPositionBelowTwo) {
    ImportFile file;
    file.open(writeFile("c.eps", "abc\n"));
    file.close();
    EXPECT_EQ(file.position(), 0);
    std::string line = "old";
    try {
        postscript::readFileLine(file, line);
        FAIL() << "a closed file was read";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), platform::errBadFileName);
    }
    EXPECT_THROW(file.open(dir + "/none.eps"), platform::RuntimeError);
}

} // namespace
