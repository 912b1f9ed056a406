/*
 * Checks how loadLanguageTable reads the numbered texts of qlotext.ini into the global
 * languageTexts, and how helpers split single lines. The LanguageTexts tests write a file, load it
 * and read the table. Mode 1 takes texts as written; mode 2 also replaces "cm." with the unit
 * names, which must be set before the load. The LineSplitting tests need no file.
 */
#include "platform/runtimeerror.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "support/testenv.h"

#include <string>

namespace {

class LanguageTexts : public qmtest::QmTest {
protected:
    void writeTexts(const std::string& content) { writeFile("qlotext.ini", content); }
    void setUnit(const char* shortName, const char* longName) {
        startup::unitNameShort = shortName;
        startup::unitName = longName;
    }
};

// Line n reads "tn", counted from 1 like the table's entries, so an entry's text proves its index;
// lines(0) gives an empty file.
std::string lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "t" + std::to_string(i) + "\r\n";
    return s;
}

TEST_F(LanguageTexts, UpperBoundGrowsInStepsOfAHundred) {
    struct Case { int lines; size_t bound; };
    // The upper bound stays above the line count: 879 lines fit under 880, but 880 lines need 980.
    // So the last entry is empty, as entry 0 is.
    for (Case c : {Case{0, 880}, {879, 880}, {880, 980}, {979, 980}, {980, 1080}}) {
        writeTexts(lines(c.lines));
        startup::loadLanguageTable(1);
        EXPECT_EQ(startup::languageTexts.size() - 1, c.bound) << c.lines << " lines";
        EXPECT_EQ(startup::languageTexts[0], "");
        if (c.lines > 0) {
            EXPECT_EQ(startup::languageTexts[static_cast<size_t>(c.lines)], "t" + std::to_string(c.lines));
        }
        EXPECT_EQ(startup::languageTexts.back(), "");
    }
}

TEST_F(LanguageTexts, ApostropheRulesAndLastLineWithoutEnd) {
    // The first apostrophe ends a text, yet a line with only a comment or nothing still uses up
    // its number, so "second" is text 5. The last line counts without a line end.
    writeTexts("Open a drawing'comment\r\n'only a comment\r\n  blanks kept  \r\n\r\nsecond'a'b\r\nno end");
    startup::loadLanguageTable(1);
    EXPECT_EQ(startup::languageText(1), "Open a drawing");
    EXPECT_EQ(startup::languageText(2), "");
    EXPECT_EQ(startup::languageText(3), "  blanks kept  ");
    EXPECT_EQ(startup::languageText(4), "");
    EXPECT_EQ(startup::languageText(5), "second");
    EXPECT_EQ(startup::languageText(6), "no end");
    EXPECT_EQ(startup::languageText(5000), "");
}

TEST_F(LanguageTexts, MissingFileRaisesFileNotFoundWithEmptyTable) {
    try {
        startup::loadLanguageTable(1);
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    EXPECT_EQ(startup::languageTexts.size(), 881u);
}

TEST_F(LanguageTexts, TooManyLinesOverflow) {
    // 32679 lines give the bound 880 + 318 * 100 = 32680. One more line would need 32780, past the
    // 16-bit limit of 32767, and raises error 6.
    writeTexts(std::string(32679, '\n'));
    startup::loadLanguageTable(1);
    EXPECT_EQ(startup::languageTexts.size() - 1, 32680u);
    writeTexts(std::string(32680, '\n'));
    try {
        startup::loadLanguageTable(1);
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST_F(LanguageTexts, UnitSubstitution) {
    const std::string file = "cm.\r\nsize cm.\r\nwidth in cm.\r\ncm. and cm.\r\na cm. b cm. c cm.\r\n"
                             "CM. and cm\r\nlength in cm. or cm.\r\n";
    writeTexts(file);
    struct Case { const char* shortName; const char* longName; std::vector<std::string> expected; };
    const Case cases[] = {
        {"in.", "inch", {"in.", "size in.", "width in inch", "inch and inch", "a inch b inch c cm.",
                         "CM. and cm", "length in inch or inch"}},
        {"mm.", "mm.", {"mm.", "size mm.", "width in mm.", "mm. and mm.", "a mm. b mm. c cm.",
                        "CM. and cm", "length in mm. or mm."}},
        {"cm.", "cm.", {"cm.", "size cm.", "width in cm.", "cm. and cm.", "a cm. b cm. c cm.",
                        "CM. and cm", "length in cm. or cm."}},
    };
    for (const Case& c : cases) {
        setUnit(c.shortName, c.longName);
        for (int round = 0; round < 2; ++round) { // loading twice gives the same table
            startup::loadLanguageTable(2);
            for (size_t i = 0; i < c.expected.size(); ++i)
                EXPECT_EQ(startup::languageText(static_cast<int>(i) + 1), c.expected[i]) << c.longName << " " << i;
        }
        startup::loadLanguageTable(1); // mode 1 never substitutes
        EXPECT_EQ(startup::languageText(3), "width in cm.");
    }
}

TEST(LineSplitting, SplitAtApostrophe) {
    std::string value, comment = "kept";
    // Without an apostrophe the comment argument is left alone, so the caller's earlier value
    // survives; an apostrophe at the end sets it to empty.
    startup::splitAtApostrophe("no apostrophe", value, comment);
    EXPECT_EQ(value, "no apostrophe");
    EXPECT_EQ(comment, "kept");
    startup::splitAtApostrophe("9600'baud'x", value, comment);
    EXPECT_EQ(value, "9600");
    EXPECT_EQ(comment, "baud'x");
    startup::splitAtApostrophe("end'", value, comment);
    EXPECT_EQ(comment, "");
}

TEST(LineSplitting, ValueAfterEquals) {
    std::string v;
    startup::valueAfterEquals("formtop     = 1200", v);
    EXPECT_EQ(v, " 1200");
    startup::valueAfterEquals("a=b=c", v);
    EXPECT_EQ(v, "b=c");
    startup::valueAfterEquals("key=", v);
    EXPECT_EQ(v, "");
    startup::valueAfterEquals("plain", v);
    EXPECT_EQ(v, "plain");
}

TEST(LineSplitting, SplitAtFirstBlankYieldsTheWords) {
    std::string text = "  one  two three  ", first, rest;
    std::vector<std::string> words;
    // The blanks after "three" leave a rest that is not empty, so a fourth pass runs and adds the
    // empty word.
    do {
        startup::splitAtFirstBlank(text, first, rest);
        words.push_back(first);
        text = rest;
    } while (!rest.empty());
    EXPECT_EQ(words, (std::vector<std::string>{"one", "two", "three", ""}));
    std::string once = "  alpha beta";
    startup::splitAtFirstBlank(once, first, rest);
    EXPECT_EQ(once, "alpha beta"); // leading blanks taken off the caller's text
    EXPECT_EQ(first, "alpha");
    EXPECT_EQ(rest, "beta");
}

TEST(LineSplitting, OptionalInt) {
    struct Case { const char* text; int value; };
    // Empty text gives -1, "C:" gives 0, and halves go to the even neighbour: 2.5 becomes 2, 3.5
    // becomes 4. 40000 does not fit 16 bits and raises error 6.
    for (Case c : {Case{"", -1}, {" 3", 3}, {"2.5", 2}, {"3.5", 4}, {"C:", 0}, {"-7", -7}})
        EXPECT_EQ(startup::optionalInt(c.text), c.value) << c.text;
    try {
        startup::optionalInt("40000");
        FAIL();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

} // namespace
