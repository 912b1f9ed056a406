// The import dialog's PostScript preview of the two EPS files of Debian's Tk library (libtk8.6),
// checked against ghostscript's bounding box device: where the drawing lands in a picture of the
// dialog's size, and what the Info window and the warning label show.
#include "import/postscript/postscriptpreview.h"

#include "import/postscript/ghostscriptbox.h"
#include "import/postscript/importlog.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/systemcolours.h"
#include "shared/infowindow.h"
#include "support/testenv.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using postscript::PostScriptPreviewState;

const std::string tkImages = "/usr/share/tcltk/tk8.6/images/";

class TkEpsPreview : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        for (const char* name : {"logo.eps", "pwrdLogo.eps"})
            if (!std::filesystem::exists(tkImages + name))
                GTEST_SKIP() << "libtk8.6 is not installed: its EPS file " << tkImages << name << " is missing";
        target.picture = &picture;
        target.warningLabel = &warning;
        target.pointer = &pointer;
        warning = {"general", true};
    }

    // The file copied into the test's folder under name, previewed in a 145 x 113 picture.
    const PostScriptPreviewState& preview(const char* file, const std::string& name) {
        std::ifstream in(tkImages + file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        path = writeFile(name, bytes.str());
        picture.backColour = platform::rgb(255, 255, 255);
        picture.clear();
        postscript::previewPostScriptFile(path, 141, 2, 109, 2, target);
        return postscript::lastPostScriptPreview;
    }

    // The drawn pixels' extremes: left, top, right, bottom; false when nothing was drawn.
    bool inkBox(std::array<int32_t, 4>& box) const {
        bool any = false;
        for (int32_t y = 0; y < picture.height(); ++y)
            for (int32_t x = 0; x < picture.width(); ++x)
                if (picture.getPixel(x, y) == platform::systemWindowTextColour()) {
                    box = any ? std::array{std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                                           std::max(box[3], y)}
                              : std::array{x, y, x, y};
                    any = true;
                }
        return any;
    }

    // The drawn pixels lie on ghostscript's box (left, bottom, right, top) as the
    // preview's fit maps it into picture pixels, within 2 pixels.
    void expectInkOnTheBox(const PostScriptPreviewState& s, const std::array<double, 4>& gs) const {
        const auto px = [&](double x) { return 2 + (x - s.fitOriginX) * s.fitScale; };
        const auto py = [&](double y) { return 109 - (y - s.fitOriginY) * s.fitScale; };
        std::array<int32_t, 4> ink{};
        ASSERT_TRUE(inkBox(ink));
        EXPECT_NEAR(ink[0], px(gs[0]), 2);
        EXPECT_NEAR(ink[2], px(gs[2]), 2);
        EXPECT_NEAR(ink[1], py(gs[3]), 2);
        EXPECT_NEAR(ink[3], py(gs[1]), 2);
    }

    platform::Canvas picture{145, 113};
    startup::DialogControl warning;
    commands::CanvasPointer pointer = commands::CanvasPointer::arrow;
    postscript::PostScriptPreviewTarget target;
    std::string path;
};

TEST_F(TkEpsPreview, PwrdLogoDrawsInOnePassAtItsBoxFitInsideGhostscriptsBox) {
    if (!qmtest::ghostscriptInstalled()) GTEST_SKIP() << "ghostscript is not installed: gs is missing";
    std::array<double, 4> gs{};
    std::string why;
    ASSERT_TRUE(qmtest::ghostscriptBox(tkImages + "pwrdLogo.eps", gs, why)) << why;
    const PostScriptPreviewState& s = preview("pwrdLogo.eps", "pwrdLogo.eps");
    EXPECT_EQ(s.refits, 0);
    EXPECT_EQ(s.fullRestarts, 1);
    EXPECT_EQ(s.fitScale, s.savedScale);
    EXPECT_EQ(s.fitOriginX, 241);
    EXPECT_EQ(s.fitOriginY, 301);
    ASSERT_NO_FATAL_FAILURE(expectInkOnTheBox(s, gs));
    EXPECT_TRUE(postscript::impcommentform.Text1.caption.empty());
}

// The logo's two guides are lone movetos far above and below the drawing: they neither show nor
// shrink the fit, so the shapes fill the picture as ghostscript draws them.
TEST_F(TkEpsPreview, LogoDrawsFromItsSetupEndAtItsBoxFitWhateverItsGuides) {
    if (!qmtest::ghostscriptInstalled()) GTEST_SKIP() << "ghostscript is not installed: gs is missing";
    std::array<double, 4> gs{};
    std::string why;
    ASSERT_TRUE(qmtest::ghostscriptBox(tkImages + "logo.eps", gs, why)) << why;
    for (const char* name : {"logo.eps", "logo.ai"}) {
        SCOPED_TRACE(name);
        const PostScriptPreviewState& s = preview("logo.eps", name);
        EXPECT_TRUE(startup::infoText.ends_with("Creator: : Adobe Illustrator(TM) 5.5\r\n")) << startup::infoText;
        EXPECT_FALSE(warning.visible);
        EXPECT_EQ(s.drawStart, 20358);
        EXPECT_EQ(s.refits, 0);
        EXPECT_EQ(s.fitScale, s.savedScale);
        ASSERT_NO_FATAL_FAILURE(expectInkOnTheBox(s, gs));
        EXPECT_TRUE(postscript::impcommentform.Text1.caption.empty());
    }
}

} // namespace
