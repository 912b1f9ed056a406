// The passes on real EPS files made by a drawing program: the two of Debian's Tk library
// (libtk8.6), as shipped with LF line ends and converted to CR and CR LF, checked against
// ghostscript's bounding box device.
#include "import/postscript/importfile.h"
#include "import/postscript/prescans.h"
#include "platform/files.h"
#include "support/testenv.h"
#include "import/postscript/ghostscriptbox.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

using postscript::ImportFile;
using postscript::PathExtents;

const std::string tkImages = "/usr/share/tcltk/tk8.6/images/";

struct TkFile {
    const char* name;
    int64_t drawingStart; // in the LF file
    std::array<float, 4> extents; // minX, maxX, minY, maxY
    int16_t unpaintedSeen;        // logo.eps has short lines "(N) *"
};
const TkFile tkFiles[] = {
    {"logo.eps", 20358, {251.3386f, 370.5213f, 331.5616f, 511.775f}, 1},
    {"pwrdLogo.eps", 20404, {242.0523f, 376.3322f, 302.5199f, 516.1468f}, 0},
};

// The file's one "%%Creator" line from its 10th character, and a blank.
std::string creatorOf(const std::string& bytes) {
    const size_t at = bytes.find("\n%%Creator");
    if (at == std::string::npos) return "no creator line";
    return bytes.substr(at + 10, bytes.find('\n', at + 1) - at - 10) + " ";
}

class TkEpsFiles : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        for (const TkFile& f : tkFiles)
            if (!std::filesystem::exists(tkImages + f.name))
                GTEST_SKIP() << "libtk8.6 is not installed: its EPS files " << tkImages << f.name << " are missing";
    }

    // The file with every LF turned into the given line end.
    std::string converted(const std::string& bytes, const std::string& end) {
        std::string out;
        for (char c : bytes)
            if (c == '\n')
                out += end;
            else
                out += c;
        return out;
    }
};

TEST_F(TkEpsFiles, StartsAndExtentsAreTheSameWithEveryLineEnd) {
    for (const TkFile& f : tkFiles) {
        const std::string lf = platform::readWholeFile(tkImages + f.name);
        ASSERT_EQ(lf.find('\r'), std::string::npos) << f.name;
        for (const std::string end : {"\n", "\r", "\r\n"}) {
            const std::string what = std::string(f.name) + " with line end " + std::to_string(end.size()) +
                                     (end[0] == '\r' ? " CR" : " LF");
            ImportFile file;
            file.open(writeFile(f.name, converted(lf, end)));
            const postscript::PostScriptStart start = postscript::findPostScriptStart(file, postscript::startSearchImport);
            EXPECT_EQ(start.position, 1) << what;
            EXPECT_EQ(start.status, postscript::startFound) << what;

            file.seek(start.position);
            int64_t drawingStart = start.position;
            std::string creator;
            postscript::findDrawingStart(file, postscript::drawingSearchImport, drawingStart, creator);
            // In logo.eps the first "%AI3_Note:" lies inside a pattern: the drawing starts after
            // "%%EndSetup". Each line end before it counts its bytes.
            const int64_t linesBefore = std::count(lf.begin(), lf.begin() + f.drawingStart - 1, '\n');
            EXPECT_EQ(drawingStart, f.drawingStart + linesBefore * static_cast<int64_t>(end.size() - 1)) << what;
            EXPECT_EQ(creator, creatorOf(lf)) << what;

            PathExtents e;
            int64_t from = drawingStart;
            postscript::scanPathExtents(file, from, e);
            EXPECT_EQ(from, drawingStart) << what;
            EXPECT_NEAR(e.minX, f.extents[0], 1e-4) << what;
            EXPECT_NEAR(e.maxX, f.extents[1], 1e-4) << what;
            EXPECT_NEAR(e.minY, f.extents[2], 1e-4) << what;
            EXPECT_NEAR(e.maxY, f.extents[3], 1e-4) << what;
            EXPECT_EQ(e.fillSeen, 1) << what;
            EXPECT_EQ(e.strokeSeen, 0) << what;
            EXPECT_EQ(e.unpaintedSeen, f.unpaintedSeen) << what;
            EXPECT_EQ(e.closeOrTextSeen, 0) << what;
        }
    }
}

TEST_F(TkEpsFiles, ExtentsAgreeWithGhostscriptsBoundingBox) {
    if (!std::filesystem::exists("/usr/bin/gs")) GTEST_SKIP() << "ghostscript is not installed (gs)";
    for (const TkFile& f : tkFiles) {
        std::array<double, 4> box{};
        std::string why;
        ASSERT_TRUE(qmtest::ghostscriptBox(tkImages + f.name, box, why)) << why;
        EXPECT_NEAR(f.extents[0], box[0], 0.02) << f.name;
        EXPECT_NEAR(f.extents[2], box[1], 0.02) << f.name;
        EXPECT_NEAR(f.extents[1], box[2], 0.02) << f.name;
        // Curves count with their control points: the extents reach at least as far as the marks.
        if (std::string(f.name) == "logo.eps")
            EXPECT_NEAR(f.extents[3], box[3], 0.02) << f.name;
        else
            EXPECT_GT(f.extents[3], box[3] + 1) << f.name;
    }
}

} // namespace
