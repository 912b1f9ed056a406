// Plot and CAD files that draw one stroke over and over, through the import command: the
// chaining after the import closes the strokes two by two, each with the next one running back
// along it, and keeps every stroke.
#include "import/cad/importcommand.h"

#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "import/cad/importtypes.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using store::Row;

// Index into startup::languageTexts. The tests put the marker "<602>" there, so a message built
// from this text alone can be recognised whatever the language.
constexpr int textFiguresOpen = 602;
// Even, so that the strokes pair off with none left over.
constexpr int strokes = 800;

class RepeatedStrokes : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        startState();
        startup::languageTexts.at(textFiguresOpen) = "<602>";
    }
    // The command takes its input from these globals, so they are set before the call; the result
    // is not looked at, the tests judge by the drawing and the messages.
    static void import(const std::string& path, int16_t type) {
        files::selectedFilePath = path;
        cad::importTypeIndex = type;
        files::loadMode = 1;
        files::addToDrawing = 0;
        int16_t result = 1;
        cad::importFileCommand(result);
    }
    // The lines of the drawing from row 7 on, each its points.
    static std::vector<std::vector<Row>> lines() {
        std::vector<std::vector<Row>> found;
        for (int32_t row = store::firstFigureRow; row < store::MAXPOINTER;) {
            const Row r = store::drawingRows[static_cast<size_t>(row)];
            // A negative x marks a line's header row, whose y holds the number of points in the
            // rows after it. A two-point line with its header at row 7 has its points at 8 and 9,
            // and the next header is at 10.
            if (!(r.x < 0.0f)) {
                ++row;
                continue;
            }
            const auto n = static_cast<int32_t>(r.y);
            found.emplace_back(store::drawingRows.begin() + row + 1,
                               store::drawingRows.begin() + row + n + 1);
            row += n + 1;
        }
        return found;
    }
    static bool same(const Row& a, const Row& b) { return a.x == b.x && a.y == b.y; }
};

TEST_F(RepeatedStrokes, EachStrokeClosesWithTheNextOne) {
    std::string plot, dxf = "0\nSECTION\n2\nENTITIES\n";
    for (int k = 0; k < strokes; ++k) {
        // Each copy runs the same way, from (9, 6) to (1, 9), in both formats, so a reversed line
        // in the drawing comes from the chaining and not from the file.
        plot += "PU9,6;PD1,9;PU;";
        dxf += "0\nLINE\n8\n0\n10\n9\n20\n6\n11\n1\n21\n9\n";
    }
    dxf += "0\nENDSEC\n0\nEOF\n";
    const struct {
        const char* name;
        std::string bytes;
        int16_t type;
    } cases[] = {{"strokes.plt", plot, 7}, {"strokes.dxf", dxf, 6}};
    for (const auto& c : cases) {
        // Both cases work on the same global drawing and messages, so each begins from the start
        // state, with the marker put in after it.
        startState();
        startup::languageTexts.at(textFiguresOpen) = "<602>";
        import(writeFile(c.name, c.bytes), c.type);
        const std::vector<std::vector<Row>> found = lines();
        ASSERT_EQ(found.size(), static_cast<size_t>(strokes)) << c.name;
        for (size_t k = 0; k + 1 < found.size(); k += 2) {
            const std::vector<Row>&there = found[k], &back = found[k + 1];
            ASSERT_EQ(there.size(), 2u) << c.name << " line " << k;
            ASSERT_EQ(back.size(), 2u) << c.name << " line " << k + 1;
            // A stroke shrunk to a single point would also pass the reversal check below.
            EXPECT_FALSE(same(there[0], there[1])) << c.name << " line " << k;
            EXPECT_TRUE(same(back[0], there[1]) && same(back[1], there[0])) << c.name << " lines " << k;
        }
        for (const startup::UserMessageCall& m : startup::userMessageCalls)
            EXPECT_NE(m.text, "<602>") << c.name << ": no figure stays open";
    }
}

} // namespace
