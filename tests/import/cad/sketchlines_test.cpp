// How the DesignCAD sketch reads a line: the quick reading of a plain pair of whole numbers, and
// of a line that holds no point by its blanks, gives what the full rules give.
#include "import/cad/designcadpreview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The line with its end, the next line and zero bytes after them, as they lie in the sketch's
// chunk. A line the quick reading takes must end where the next one starts.
size_t readQuickly(const std::string& line, const std::string& end, uint32_t& x, uint32_t& y) {
    std::string bytes = line + end + "5 5";
    bytes.resize(bytes.size() + 16, '\0');
    size_t next = 0;
    const size_t length = cad::plainSketchPair(bytes.data(), x, y, next);
    if (length != 0) EXPECT_EQ(next, line.size() + end.size()) << testing::PrintToString(line + end);
    return length;
}

// Where the quick reading takes a line, the full rules read the same point (or none where the
// quick reading gives a first number of 0); lines it leaves are read by the full rules only.
void expectSameAsTheFullRules(const std::string& line) {
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        uint32_t x = 0, y = 0;
        const size_t length = readQuickly(line, end, x, y);
        if (length == 0) continue;
        ASSERT_EQ(length, line.size()) << testing::PrintToString(line);
        double first = 0, second = 0;
        const bool point = cad::sketchPointOf(line, first, second);
        ASSERT_EQ(point, x != 0) << testing::PrintToString(line);
        if (!point) continue;
        ASSERT_EQ(first, static_cast<double>(x)) << testing::PrintToString(line);
        ASSERT_EQ(second, static_cast<double>(y)) << testing::PrintToString(line);
    }
}

TEST(SketchLines, PlainPairsReadQuicklyAsTheFullRulesReadThem) {
    struct Case {
        std::string line;
        bool quick;
    };
    const Case cases[] = {
        {"10 20", true},          {"1 0", true},            {"0 5", true},             {"900 450", true},
        {"1234567 765432", true}, {"0000012 000034", true},  {"12345678 1", false},    {"1 12345678", false},
        {"1234567 7654321", false}, // 15 characters: an LF after its CR would lie out of view
        {"10 20 3", false},       {"10 20 30", true},       {"10  20", false},         {"10 20 ", false},
        {"2 0 7 1", true},        {"1.5 2 x3", true},       {"a b cd", true},          {"10 2 3", false},
        {" 10 20 30", true},      {"10 20  3", true},       {"10 20\t30", false},      {"1 2 3 4 5 6 7 8", false},
        {" 10 20", false},        {"\t10 20", false},       {"10\t20", false},         {"-10 20", false},
        {"10 -20", false},        {"+10 20", false},        {"1.5 20", false},         {"10 2.5", false},
        {"1e3 20", false},        {"10 2d1", false},        {"10 20x", false},         {"10", false},
        {"10 ", false},           {" ", false},             {"", false},               {"x 20", false},
    };
    for (const Case& c : cases) {
        uint32_t x = 0, y = 0;
        EXPECT_EQ(readQuickly(c.line, "\r\n", x, y) != 0, c.quick) << c.line;
        expectSameAsTheFullRules(c.line);
    }
    // Lines of every shape near a pair: digits, blanks, tabs, signs, points, exponents.
    std::mt19937 random(5);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::string pieces = "0123456789 \t-+.eEd/:x";
    for (int k = 0; k < 100000; ++k) {
        std::string line;
        if (pick(0, 1)) {
            for (int d = pick(0, 9); d > 0; --d) line += static_cast<char>('0' + pick(0, 9));
            line += ' ';
            for (int d = pick(0, 9); d > 0; --d) line += static_cast<char>('0' + pick(0, 9));
        }
        for (int n = pick(0, 3); n > 0; --n)
            line.insert(static_cast<size_t>(pick(0, static_cast<int>(line.size()))), 1, pieces[static_cast<size_t>(pick(0, static_cast<int>(pieces.size()) - 1))]);
        expectSameAsTheFullRules(line);
    }
}

} // namespace
