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
        {"10 20 m%note", OperatorLine::split, {"10 20 m"}},
        {"1 setgray % to 5 5 l", OperatorLine::split, {"1 setgray"}},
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
        {"16#12c 8#144 m", OperatorLine::whole, {}},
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
        postscript::LineCarry carry;
        EXPECT_EQ(postscript::splitOperatorLine(c.line, got, carry), c.read) << c.line;
        if (c.read != OperatorLine::whole) {
            EXPECT_EQ(got, c.pieces) << c.line;
        }
    }
}

// Lines read in order: a procedure begun on one line holds the lines after it up to its end (what
// lies in it is not read, its path lines are unread), and a string one line leaves open makes a
// "%" before its end on the next line text, not a comment.
TEST(PostScriptOperatorLine, WhatALineLeavesOpenHoldsTheLinesAfterIt) {
    const std::vector<Case> files[] = {
        {{"/tri {", OperatorLine::whole, {}},
         {"  310 10 m", OperatorLine::partlyUnread, {}},
         {"  /x 5 def 2 setlinewidth", OperatorLine::split, {}},
         {"  390 10 l 350 90 l h S", OperatorLine::partlyUnread, {}},
         {"} def 5 5 m", OperatorLine::split, {"def", "5 5 m"}},
         {"6 6 l", OperatorLine::whole, {}}},
        // Arrays, dictionaries and procedures in a procedure; what follows its end is read.
        {{"/p { [1 2", OperatorLine::whole, {}},
         {"3] 0 setdash { 0 0 m } if << /a 1", OperatorLine::partlyUnread, {}},
         {">> pop } bind def 45 rotate", OperatorLine::split, {"bind", "def", "45 rotate"}},
         {"1 1 m", OperatorLine::whole, {}}},
        {{"5 5 m /p { { 0 0 m", OperatorLine::partlyUnread, {"5 5 m"}},
         {"1 1 l }", OperatorLine::partlyUnread, {}},
         {"}", OperatorLine::split, {}},
         {"2 2 l", OperatorLine::whole, {}}},
        // An array or dictionary left open holds no line after it.
        {{"[ 1 2", OperatorLine::whole, {}}, {"3 3 m", OperatorLine::whole, {}}},
        {{"(a string that", OperatorLine::whole, {}},
         {"continues %) pop 1 2 m 3 4 l", OperatorLine::split, {"pop", "1 2 m", "3 4 l"}},
         {"10 10 m % 1) a remark", OperatorLine::split, {"10 10 m"}}},
        {{"(a text of", OperatorLine::whole, {}},
         {"50% and", OperatorLine::split, {}},
         {"more %) show 7 7 m", OperatorLine::split, {"show", "7 7 m"}}},
        {{"/p { (a } string", OperatorLine::whole, {}},
         {"with %) in it 0 0 m", OperatorLine::partlyUnread, {}},
         {"} def 8 8 m", OperatorLine::split, {"def", "8 8 m"}}},
    };
    for (const std::vector<Case>& lines : files) {
        postscript::LineCarry carry;
        for (const Case& c : lines) {
            Pieces got = {"kept"};
            EXPECT_EQ(postscript::splitOperatorLine(c.line, got, carry), c.read) << c.line;
            if (c.read != OperatorLine::whole) {
                EXPECT_EQ(got, c.pieces) << c.line;
            }
        }
    }
}

TEST(PostScriptOperatorLine, APathOperatorIsFoundOutsideCommentsStringsAndProcedures) {
    for (const char* line : {"100 100 moveto", "0 0 m 1 1 l % x", "[] 0 setdash 5 5 m"}) {
        postscript::LineCarry carry;
        EXPECT_TRUE(postscript::holdsPathOperator(line, carry)) << line;
    }
    for (const char* line : {"%%BoundingBox: 0 0 5 5", "/m {moveto} def", "stroke", "(0 0 m) show", "", "0 0 m }"}) {
        postscript::LineCarry carry;
        EXPECT_FALSE(postscript::holdsPathOperator(line, carry)) << line;
    }
    postscript::LineCarry carry;
    EXPECT_FALSE(postscript::holdsPathOperator("/p {", carry));
    EXPECT_FALSE(postscript::holdsPathOperator("0 0 m", carry)) << "inside the procedure";
}

} // namespace
