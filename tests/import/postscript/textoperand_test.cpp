// The string operand of a text line: where it starts and ends, and its escapes decoded.
#include "import/postscript/textoperand.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PostScriptTextOperand, OperandsAndTheirEscapes) {
    struct Case {
        std::string line;
        bool found;
        std::string operand;
    };
    const Case cases[] = {
        {"(Hello) Tx", true, "Hello"},
        {"[1 0 0 1 5 5]e (Hi there) t", true, "Hi there"},
        {"(f\\(x\\)) Tx", true, "f(x)"},          // escaped parentheses do not end it
        {"(a\\\\) Tx", true, "a\\"},              // an escaped backslash, then the end
        {"(a\\\\\\)b) Tx", true, "a\\)b"},
        {"(\\n\\r\\t\\b\\f) Tx", true, "\n\r\t\b\f"},
        {"(caf\\351) Tx", true, "caf\xE9"},       // octal: the Windows-1252 byte
        {"(\\2011) Tx", true, "\x81" "1"},         // three digits at most
        {"(\\7x\\00) Tx", true, std::string("\x07x\0", 3)},
        {"(\\q) Tx", true, "q"},                  // any other escape: the character
        {"(a) (b) Tx", true, "a"},                // the first string
        {"(no end Tx", false, ""},
        {"(no end\\) Tx", false, ""},             // its only ")" is escaped
        {"(ends in \\", false, ""},
        {"xabc) t", true, "abc"},                 // no "(": from the second character
        {")abc) t", true, ""},                    // no "(" and ")" first: empty
        {"", false, ""},
    };
    for (const Case& c : cases) {
        std::string operand = "old";
        EXPECT_EQ(postscript::readTextOperand(c.line, operand), c.found) << c.line;
        EXPECT_EQ(operand, c.operand) << c.line;
    }
}

} // namespace
