// The sections passed over in every pass: what opens and closes each, the binary section skipped
// by one seek, no nesting, and end markers of sections that are not open.
#include "import/postscript/sectionskipper.h"

#include "import/postscript/importfile.h"
#include "support/testenv.h"

#include <string>
#include <vector>

namespace {

using postscript::ImportFile;

// Feeds small files to the section matchers line by line and compares what survives with what
// belongs to the drawing. The matchers share two pieces of state: the global sectionFlags, and a
// count of open sections that the caller owns and passes by reference. A pass resets both first,
// then tries only end markers while the count is above 0 and only begin markers otherwise. The
// later tests call the matchers directly to check the count, the flags and the file position.
class SectionSkipper : public qmtest::QmTest {
  protected:
    // Runs the lines of a file through the matchers as a pass does and returns those that
    // belong to the drawing.
    std::vector<std::string> drawingLines(const std::string& bytes) {
        ImportFile file;
        file.open(writeFile("s.eps", bytes));
        std::vector<std::string> kept;
        int16_t open = 0;
        // The flags are global and outlive a call, so a section left open by an earlier case would
        // otherwise carry over into this one.
        postscript::resetPostScriptSkipFlags(open);
        std::string line;
        while (!file.atEnd()) {
            postscript::readFileLine(file, line);
            // The continue drops the end line too, and a begin marker inside a section is never
            // tried, which is why sections do not nest.
            if (open > 0) {
                postscript::matchPostScriptSectionEnd(line, open);
                continue;
            }
            if (postscript::matchPostScriptSectionBegin(file, line, open)) continue;
            kept.push_back(line);
        }
        return kept;
    }
};

TEST_F(SectionSkipper, EachSectionIsPassedOverFromItsBeginToItsEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> kept;
    };
    // Read as lines, these would add 1234 empty strings to the kept ones, so a result of "3 l"
    // alone shows that the bytes were jumped over.
    const std::string binary(1234, '\n'); // bytes that would read as lines
    const Case cases[] = {
        {"1 l\n%%BeginPreview: 80 20 1 20\n2 l\n%%EndPreview\n3 l\n", {"1 l", "3 l"}},
        {"%ADOBeginSubsetFont: Foo\n2 l\n%ADOEndSubsetFont\n3 l\n", {"3 l"}},
        {"%%BeginPageSetup\n2 l\n%%EndPageSetup\n3 l\n", {"3 l"}},
        {"x%%BeginPageSetup\n2 l\n", {"x%%BeginPageSetup", "2 l"}}, // only at the line's start
        {"%%BeginBinary: 1234\n" + binary + "3 l\n", {"3 l"}},
        {"%%BeginBinary: 0\n2 l\n%%EndBinary\n3 l\n", {"3 l"}},
        {"%%BeginBinary\n2 l\n%%EndBinary\n3 l\n", {"3 l"}}, // no count: the section runs to its end
        {"%AI5_BeginGradient: (Blue)\n2 l\n%AI5_EndGradient\n3 l\n", {"3 l"}},
        {"%AI5x_BeginGradient: (Blue)\n2 l\n%AI5_EndGradient\n", {"%AI5x_BeginGradient: (Blue)", "2 l", "%AI5_EndGradient"}},
        {"%AI3_BeginPattern: (Stripe)\n2 l\n%AI3_EndPattern\n3 l\n", {"3 l"}},
        {"%AI9_PrivateDataBegin\n2 l\n%%EOF\n%AI9_PrivateDataEnd\n3 l\n", {"3 l"}},
        {"image\n2 l\n pom\npom\n3 l\n", {"3 l"}},
        {" image\n2 l\n", {" image", "2 l"}},
        {"%%BeginPreview\n%%BeginBinary: 0\n%%EndBinary\n2 l\n%%EndPreview\n3 l\n", {"3 l"}}, // no nesting
        {"%%EndPreview\n%AI5_EndGradient\npom\n3 l\n", {"%%EndPreview", "%AI5_EndGradient", "pom", "3 l"}},
        {"%%BeginPreview\n%%EndPreview is here\n3 l\n", {"3 l"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawingLines(c.bytes), c.kept) << c.bytes.substr(0, 40);
}

TEST_F(SectionSkipper, ABinaryCountSkipsByOneSeekAndNeverPastTheEnd) {
    ImportFile file;
    file.open(writeFile("b.eps", "%%BeginBinary: 1234\n" + std::string(1234, 'z') + "tail\n"));
    std::string line;
    postscript::readFileLine(file, line);
    // A stale count: the 0 expected below shows that the matcher sets the count anew instead of
    // adding to it.
    int16_t open = 7;
    EXPECT_TRUE(postscript::matchPostScriptSectionBegin(file, line, open));
    EXPECT_EQ(open, 0);
    // Positions count from 1: the header line is 20 bytes with its line break, so the data starts
    // at 21 and "tail" at 1255.
    EXPECT_EQ(file.position(), 21 + 1234);
    postscript::readFileLine(file, line);
    EXPECT_EQ(line, "tail");

    file.seek(1);
    postscript::readFileLine(file, line);
    // A count far beyond the file and any integer type must stop at the file's end.
    EXPECT_TRUE(postscript::matchPostScriptSectionBegin(file, "%%BeginBinary: 1e300", open));
    EXPECT_TRUE(file.atEnd());
}

TEST_F(SectionSkipper, TheOpenCountIsTheNumberOfOpenSectionsAndAResetClosesThem) {
    ImportFile file;
    file.open(writeFile("c.eps", "x\n"));
    int16_t open = 0;
    EXPECT_TRUE(postscript::matchPostScriptSectionBegin(file, "image", open));
    EXPECT_EQ(open, 1);
    EXPECT_EQ(postscript::sectionFlags.imageOpen, 1);
    EXPECT_FALSE(postscript::matchPostScriptSectionEnd("%%EndBinary", open));
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(postscript::matchPostScriptSectionEnd("pom", open));
    EXPECT_EQ(open, 0);
    // A count of 0 leaves nothing to seek over, so the section stays open until its end marker.
    EXPECT_TRUE(postscript::matchPostScriptSectionBegin(file, "%%BeginBinary: 0", open));
    EXPECT_EQ(postscript::sectionFlags.binaryOpen, 1);
    postscript::resetPostScriptSkipFlags(open);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(postscript::sectionFlags.openCount(), 0);
    EXPECT_FALSE(postscript::matchPostScriptSectionBegin(file, "%%Title: x", open));
}

} // namespace
