// Which lines every pass reads operator by operator, and the pieces it reads.
#include "import/postscript/operatorline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using postscript::OperatorLine;
using Pieces = std::vector<std::string>;

struct Case {
    const char* line;
    OperatorLine read;
    Pieces pieces;
};

TEST(PostScriptOperatorLine, ALineWithAPathOperatorIsReadOperatorByOperator) {
    const Case cases[] = {
        {"100 100 m 300 100 l h f", OperatorLine::split, {"100 100 m", "300 100 l", "h", "f"}},
        {"h f", OperatorLine::split, {"h", "f"}},
        {"newpath 1e2 -.5 moveto\t2 3 rlineto stroke", OperatorLine::split,
         {"newpath", "1e2 -.5 moveto", "2 3 rlineto", "stroke"}},
        // A comment outside a string ends the line.
        {"0 0 m 1 1 l h S % a remark", OperatorLine::split, {"0 0 m", "1 1 l", "h", "S"}},
        {"0 0 m 1 1 l h S %remark", OperatorLine::split, {"0 0 m", "1 1 l", "h", "S"}},
        {"100 100 moveto % start", OperatorLine::split, {"100 100 moveto"}},
        {"(50% off) show 0 0 m 1 1 l", OperatorLine::split, {"(50% off) show", "0 0 m", "1 1 l"}},
        // Arrays, names, strings and dictionaries are operands of the operator after them.
        {"[] 0 setdash 0 0 m 1 1 l", OperatorLine::split, {"[] 0 setdash", "0 0 m", "1 1 l"}},
        {"[1 2] 0 d 0 0 m", OperatorLine::split, {"[1 2] 0 d", "0 0 m"}},
        {"/Helvetica findfont 12 scalefont setfont 4 1 m", OperatorLine::split,
         {"/Helvetica findfont", "12 scalefont", "setfont", "4 1 m"}},
        {"<< /PageSize [9 9] >> setpagedevice <4142> show 0 0 m", OperatorLine::split,
         {"<< /PageSize [9 9] >> setpagedevice", "<4142> show", "0 0 m"}},
        {"(a\\) (b) 0 0 m) show 5 5 m", OperatorLine::split, {"(a\\) (b) 0 0 m) show", "5 5 m"}},
        // A path operator takes the numbers just before it; operands no operator takes are passed
        // over.
        {"(a b) 0 0 m 1 1 l 5", OperatorLine::split, {"0 0 m", "1 1 l"}},
        {"x y moveto", OperatorLine::split, {"x", "y", "moveto"}},
        // A line that began inside a string or a procedure of an earlier line.
        {"text) show 0 0 m 1 1 l", OperatorLine::split, {"show", "0 0 m", "1 1 l"}},
        {"} def 0 0 m 1 1 l", OperatorLine::split, {"def", "0 0 m", "1 1 l"}},
        {"0 0 m 1 1 l } def", OperatorLine::partlyUnread, {"def"}},
        {"5 5 m /p { 0 0 m", OperatorLine::partlyUnread, {"5 5 m"}},
        // As it stands.
        {"1 2 3 4 5 6 c", OperatorLine::whole, {}},
        {"  1 2 moveto ", OperatorLine::whole, {}},
        {"0 0 0 1 k", OperatorLine::whole, {}},
        {"3 3 scale 7 7 translate", OperatorLine::whole, {}},
        {"/p { 0 0 m 1 1 l } def", OperatorLine::whole, {}},
        {"(0 0 m 1 1 l) Tx", OperatorLine::whole, {}},
        {"% 0 0 m 1 1 l", OperatorLine::whole, {}},
        {"/m {moveto} def /l {lineto} def", OperatorLine::whole, {}},
        {"{ 0 0 m", OperatorLine::partlyUnread, {}},
    };
    for (const Case& c : cases) {
        Pieces got = {"kept"};
        EXPECT_EQ(postscript::splitOperatorLine(c.line, got), c.read) << c.line;
        if (c.read != OperatorLine::whole) {
            EXPECT_EQ(got, c.pieces) << c.line;
        }
    }
}

TEST(PostScriptOperatorLine, APathOperatorIsFoundOutsideCommentsStringsAndProcedures) {
    for (const char* line : {"100 100 moveto", "0 0 m 1 1 l % x", "[] 0 setdash 5 5 m"})
        EXPECT_TRUE(postscript::holdsPathOperator(line)) << line;
    for (const char* line : {"%%BoundingBox: 0 0 5 5", "/m {moveto} def", "stroke", "(0 0 m) show", "", "0 0 m }"})
        EXPECT_FALSE(postscript::holdsPathOperator(line)) << line;
}

} // namespace
