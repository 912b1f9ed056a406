// The operands of an operator line: how many pairs a line gives, where its numbers start, and
// the lines it refuses.
#include "import/postscript/operands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using postscript::Operands;

TEST(PostScriptOperands, PairsReadFromALine) {
    struct Case {
        std::string line;
        int16_t count;
        Operands values; // the six numbers expected (count ignored)
    };
    const std::string thirtyOne = "1 2" + std::string(26, ' ') + " m"; // 31 characters, one pair
    const Case cases[] = {
        {"12.5 30 m", 1, {12.5f, 30}},
        {"1 2 3 4 5 6 c", 3, {1, 2, 3, 4, 5, 6}},
        {"1 2 3 4 l", 2, {1, 2, 3, 4}},
        {"10 20", 0, {}},
        {"1 2 3 4 5 6 7 8 c", postscript::operandsBeyondThree, {1, 2, 3, 4, 5, 6}},
        {thirtyOne, postscript::operandsRefused, {1, 2}},
        {"[0 0 1 1] x", 2, {0, 0, 1, 1}},        // the numbers start at the first 0
        {"-1.5e2 .25  7 l", 1, {-150, 0.25f}},   // two blanks are one separator; 7 is the operator's
        {"-1.5e2   .25   7   8 l", 2, {-150, 0.25f, 7, 8}},
        {"/_Helvetica 12 Tf", 0, {}},            // a pair is only taken whole
        {"100 200 m m", 1, {100, 200}},          // "moveto" as the pre-scan rewrites it
        {"1 2 3 4 5 6 cu c", 3, {1, 2, 3, 4, 5, 6}},
        {"12 abc 5 6 c", 2, {12, 0, 5, 6}},      // a token without a number is 0
        {"1 2 m", 1, {1, 2}},
    };
    for (const Case& c : cases) {
        Operands o;
        postscript::parseOperands(c.line, o);
        EXPECT_EQ(o.count, c.count) << c.line;
        EXPECT_EQ(o.x1, c.values.x1) << c.line;
        EXPECT_EQ(o.y1, c.values.y1) << c.line;
        EXPECT_EQ(o.x2, c.values.x2) << c.line;
        EXPECT_EQ(o.y2, c.values.y2) << c.line;
        EXPECT_EQ(o.x3, c.values.x3) << c.line;
        EXPECT_EQ(o.y3, c.values.y3) << c.line;
    }
}

TEST(PostScriptOperands, RefusedLinesKeepTheValuesOfTheCallBefore) {
    const std::string sixty = "1 2 3 4" + std::string(52, ' ') + " l"; // 61 characters, two pairs
    for (const std::string& line : {std::string("1 l"), std::string(81, '1'), std::string("abc def gh"),
                                    std::string("1e999 2 l"), std::string("1 2 3 -4e40 l")}) {
        Operands o{7, 8, 9, 10, 11, 12, 3};
        postscript::parseOperands(line, o);
        EXPECT_EQ(o.count, postscript::operandsRefused) << line;
        EXPECT_EQ(o.x1, 7) << line;
        EXPECT_EQ(o.y3, 12) << line;
    }
    // Refused for its length after reading: the pairs read stay, the rest is 0.
    Operands o{7, 8, 9, 10, 11, 12, 3};
    postscript::parseOperands(sixty, o);
    EXPECT_EQ(o.count, postscript::operandsRefused);
    EXPECT_EQ(o.y2, 4);
    EXPECT_EQ(o.x3, 0);
    // Lengths at the edges: 5 and 80 characters are read.
    postscript::parseOperands("1 2 l", o);
    EXPECT_EQ(o.count, 1);
    postscript::parseOperands("1 2 3 4 5" + std::string(67, ' ') + " 6 c", o);
    EXPECT_EQ(o.count, 3);
}

} // namespace
