// The plot and DesignCAD previews on files from outside and damaged ones: hp2xx's test plots
// all preview without a crash or hang, and the picture of colors.hp has the proportions of
// hp2xx's own picture of it; structured damage to plot and DesignCAD files ends quietly under the
// sanitizers and a time limit, with no more restarts than the plot's size calls for.
#include "import/cad/designcadpreview.h"
#include "import/cad/hpglpreview.h"

#include "import/cad/hp2xxfiles.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/systemcolours.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using qmtest::hpTestsFolder;

// The import dialog's preview area on its 145 x 113 picture.
const cad::ImportPreviewArea area{2, 2, 141, 109};

struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

InkBox inkOf(const QImage& image, QRgb back) {
    InkBox b;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (back & 0xFFFFFF)) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

class PlotPreviewFiles : public qmtest::QmTest {
  protected:
    // Restarts a plot whose largest coordinate is size needs: about log 2.5 of its size over the
    // area, at least none.
    static int restartsFor(double size) {
        return static_cast<int>(std::ceil(std::log(std::max(1.0, size * 0.2 / 100)) / std::log(2.5))) + 1;
    }
};

TEST_F(PlotPreviewFiles, Hp2xxTestPlotsPreviewAndColorsHasHp2xxsProportions) {
    const QString hp2xx = QStandardPaths::findExecutable("hp2xx");
    if (hp2xx.isEmpty() || !QDir(hpTestsFolder).exists())
        GTEST_SKIP() << "hp2xx or " << hpTestsFolder << " is missing (Debian package hp2xx)";
    int previewed = 0;
    for (const std::string& path : qmtest::hp2xxTestFiles(dir)) {
        const qmtest::TimedResult r = qmtest::runWithTimeLimit(20, [&](std::string& report) {
            platform::Canvas picture(145, 113);
            const int passes = cad::previewPlotFile(path, picture, area, [] {});
            report = std::to_string(passes) + " passes";
            return platform::shownMessages.empty() ? 0 : 2;
        });
        EXPECT_TRUE(r.finished && r.exitCode == 0) << path << ": " << r.report;
        ++previewed;
    }
    EXPECT_GE(previewed, 30);

    // colors.hp: squares about (0, 0), so the picture shows their upper right quarter from
    // (left, bottom); its height over its width is that of hp2xx's whole picture.
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(dir));
    p.start(hp2xx, {"-q", "-m", "png", "-f", "colors.png", QString(hpTestsFolder) + "/colors.hp"});
    ASSERT_TRUE(p.waitForFinished(qmtest::outsideProgramLimitMs) && p.exitCode() == 0);
    const QImage theirs(QString::fromStdString(dir + "/colors.png"));
    ASSERT_FALSE(theirs.isNull());
    const InkBox t = inkOf(theirs, theirs.pixel(0, 0));
    platform::Canvas picture(145, 113);
    picture.backColour = 0xFFFFFF;
    picture.clear();
    ASSERT_EQ(cad::previewPlotFile(std::string(hpTestsFolder) + "/colors.hp", picture, area, [] {}), 2);
    const InkBox o = inkOf(picture.image(), 0xFFFFFF);
    const double ourWidth = 2.0 * (o.right - area.left), ourHeight = 2.0 * (area.bottom - o.top);
    // 700 plotter units at the second pass's scale, 0.08: 56 pixels each way.
    EXPECT_NEAR(ourWidth / 2, 56, 1);
    const double theirHeightAtOurWidth = (t.bottom - t.top) * ourWidth / (t.right - t.left);
    EXPECT_NEAR(ourHeight, theirHeightAtOurWidth, 2);
}

// Each damaged file previewed in a copy under a time limit: no crash, hang or message, and no
// more passes than the plot's size calls for.
TEST_F(PlotPreviewFiles, DamagedPlotAndDesignCadFilesEndQuietly) {
    const std::string plot = "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;LBTEXT\x03;PR;PD100,100;";
    const std::string sketch = "0 0 100 50\r\n1 2\r\n3 4\r\n10 20\r\n30 20\r\n30 40\r\n";
    std::mt19937 random(97);
    std::string binary(20000, '\0');
    for (char& c : binary)
        c = static_cast<char>(random() & 0xFF);
    std::string millionPairs = "PD";
    for (int k = 0; k < 1000000; ++k)
        millionPairs += k % 2 ? "30,40," : "10,20,";
    millionPairs += "0,0;";

    struct Case {
        std::string what;
        bool isPlot;
        std::string bytes;
        double size; // the largest finite coordinate
    };
    std::vector<Case> cases = {
        {"400 digits", true, "PD" + std::string(400, '9') + ",0,4000,0;", 4000},
        {"1e39", true, "PD1e39,1e39,4000,0;PR1e38,1e38,1e38,1e38,1e38,1e38,1e38,1e38;", 3.4e38},
        {"a million pairs in one command", true, millionPairs, 40},
        {"binary bytes", true, binary, 3.4e38},
        {"a 1 MB line", true, "PU" + std::string(1 << 20, '7') + ";PD4000,0;", 4000},
        {"nan", true, "PDnan,nan,4000,0;", 4000},
        {"plot cut in a number", true, plot.substr(0, 20), 4000},
        {"header 0", false, "0 0 0 0\r\n" + sketch.substr(12), 0},
        {"header negative", false, "0 0 -100 -50\r\n" + sketch.substr(12), 0},
        {"header nan", false, "nan nan nan nan\r\n" + sketch.substr(12), 0},
        {"header 1e39", false, "1e39 1e39 1e39 1e39\r\n" + sketch.substr(12), 0},
        {"point 400 digits", false, sketch + std::string(400, '9') + " " + std::string(400, '9') + "\r\n", 0},
        {"point 1e39", false, sketch + "1e39 -1e39\r\n", 0},
        {"binary sketch", false, binary, 0},
        {"a 1 MB line", false, sketch + std::string(1 << 20, '5') + "\r\n10 10\r\n", 0},
    };
    for (size_t cut : {0u, 1u, 5u, 9u, 17u, 30u})
        cases.push_back({"sketch cut at " + std::to_string(cut), false, sketch.substr(0, cut), 0});
    for (size_t cut : {1u, 3u, 13u, 40u})
        cases.push_back({"plot cut at " + std::to_string(cut), true, plot.substr(0, cut), 4000});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = writeFile(c.isPlot ? "damaged.plt" : "damaged.dc2", c.bytes);
        const int allowed = restartsFor(c.size) + 1;
        const qmtest::TimedResult r = qmtest::runWithTimeLimit(20, [&](std::string& report) {
            platform::Canvas picture(145, 113);
            if (c.isPlot) {
                const int passes = cad::previewPlotFile(path, picture, area, [] {});
                report = std::to_string(passes) + " passes";
                if (passes > allowed) return 3;
            } else {
                cad::previewDesignCadFile(path, picture, area, 61, [] {});
            }
            return platform::shownMessages.empty() ? 0 : 2;
        });
        EXPECT_TRUE(r.finished) << r.cpuSeconds << " s";
        EXPECT_EQ(r.exitCode, 0) << r.report << " (at most " << allowed << ")";
    }
}

} // namespace
