// Which lines every pass reads operator by operator, and the pieces it reads.
#include "import/postscript/operatorline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PostScriptOperatorLine, ALineOfNumbersAndWordsWithAPathOperatorInsideIsSplit) {
    using Pieces = std::vector<std::string>;
    const std::pair<std::string, Pieces> cases[] = {
        {"100 100 m 300 100 l h f", {"100 100 m", "300 100 l", "h", "f"}},
        {"h f", {"h", "f"}},
        {"newpath 1e2 -.5 moveto\t2 3 rlineto stroke", {"newpath", "1e2 -.5 moveto", "2 3 rlineto", "stroke"}},
        // Stays whole.
        {"1 2 3 4 5 6 c", {}},
        {"0 0 0 1 k", {}},
        {"3 3 scale 7 7 translate", {}},
        {"0 0 m 1 1 l 5", {}},
        {"(a b) 0 0 m 1 1 l", {}},
        {"/p { 0 0 m 1 1 l } def", {}},
        {"0 0 m 1 1 l % a remark", {}},
        {"[1 2] 0 d 0 0 m", {}},
    };
    for (const auto& [line, want] : cases) {
        Pieces got = {"kept"};
        EXPECT_EQ(postscript::splitOperatorLine(line, got), !want.empty()) << line;
        if (!want.empty()) {
            EXPECT_EQ(got, want) << line;
        }
    }
}

} // namespace
