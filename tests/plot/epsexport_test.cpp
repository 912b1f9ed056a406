// The EPS and AI exports end to end: the export command runs a plot into a PostScript file with
// the shipped header template, and ghostscript renders what it wrote.
#include "plotjobfixture.h"

#include "shared/messages.h"
#include "shared/drawingname.h"
#include "plot/exportbytype.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/vbrules.h"
#include "plot/epsoutput.h"
#include "shared/usermessage.h"
#include "support/decimalcomma.h"
#include "support/timelimit.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gmock/gmock.h>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;
using startup::userMessageCalls;

class EpsExport : public qmtest::PlotJobTest {
  protected:
    void SetUp() override {
        PlotJobTest::SetUp();
        QFile::copy(QString(QM_SOURCE_ROOT) + "/data/QLOEPSHEAD.ini",
                    QString::fromStdString(dir + "/" + plot::epsHeaderTemplateFile));
        for (int n : {48, 261, 262, 269, 672, 777, 778, 779, 780})
            startup::languageTexts[static_cast<size_t>(n)] = "<" + std::to_string(n) + ">";
        platform::fixClock({2026, 12, 13, 9, 0, 0});
        files::outcompatbox.listIndex = 0; // stroked paths
    }

    // Exports the fixture drawing as the export command does, to dir/name.
    std::string exportAs(int16_t type, const std::string& name, int16_t box = 0) {
        files::outkadercheck = box;
        plot::plotkaderuit = box == 1 ? 0 : 1; // what a click on "Box" sets
        files::outFilePath = dir + "/" + name;
        files::exportByType(type);
        return files::outFilePath;
    }

    // Runs ghostscript on the file with the device and options; its output on stderr and
    // stdout together. A ghostscript error fails the test with ghostscript's own message.
    static std::string ghostscript(const std::string& file, const QStringList& options) {
        QProcess gs;
        gs.setProcessChannelMode(QProcess::MergedChannels);
        gs.start("gs", QStringList{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"} + options +
                           QStringList{QString::fromStdString(file)});
        if (!gs.waitForStarted(10000)) return "not started";
        EXPECT_TRUE(gs.waitForFinished(qmtest::outsideProgramLimitMs));
        const std::string report = gs.readAll().toStdString();
        EXPECT_EQ(gs.exitCode(), 0) << report;
        EXPECT_EQ(report.find("Error"), std::string::npos) << report;
        return report;
    }

    // The picture at one pixel a point, cropped to the file's bounding box.
    static QImage rendered(const std::string& file) {
        const std::string png = file + ".png";
        if (ghostscript(file, {"-dEPSCrop", "-sDEVICE=png16m", "-r72", QString::fromStdString("-sOutputFile=" + png)}) ==
            "not started")
            return {};
        return QImage(QString::fromStdString(png));
    }
};

// Millimetres of the drawing on a picture at one pixel a point, y upward from the bottom.
constexpr double pointsPerMm = 72 / 25.4;

bool inkNear(const QImage& p, double xMm, double yMm) {
    const int cx = static_cast<int>(std::lround(xMm * pointsPerMm));
    const int cy = p.height() - 1 - static_cast<int>(std::lround(yMm * pointsPerMm));
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x)
            if (p.valid(x, y) && qGray(p.pixel(x, y)) < 128) return true;
    return false;
}

TEST_F(EpsExport, GhostscriptDrawsTheFiguresWhereTheDrawingHasThemAndThePlateOnlyWithTheBox) {
    struct Case { int16_t type; const char* name; int16_t box; };
    for (Case c : {Case{files::exportEpsFile, "sign.eps", 0}, {files::exportAiFile, "sign.ai", 0},
                   {files::exportEpsFile, "boxed.eps", 1}}) {
        SCOPED_TRACE(c.name);
        files::drawingFileName = "sign.qlo";
        const std::string file = exportAs(c.type, c.name, c.box);
        const Lines lines = platform::readTextLines(file);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "%!PS-Adobe-3.0 EPSF-3.0");
        EXPECT_THAT(lines, ::testing::Contains("%%Title: (sign.EPS)"));
        EXPECT_THAT(lines, ::testing::Contains("%%CreationDate: (12-13-2026)"));
        // 200 x 150 mm in points.
        EXPECT_THAT(lines, ::testing::Contains("%%BoundingBox:0 0 566.9304 425.1978"));
        EXPECT_EQ(Lines(lines.end() - 5, lines.end()), (Lines{"f", "%%PageTrailer", "%%Trailer", "end", "%%EOF"}));

        const QImage picture = rendered(file);
        if (picture.isNull()) GTEST_SKIP() << "ghostscript does not start";
        struct Probe { double x, y; bool ink; };
        for (Probe p : {Probe{20, 40, true}, {60, 40, true}, {40, 20, true}, {40, 40, false}, // the square
                        {130, 50, true}, {130, 30, false},                                   // the arc's top
                        {20, 100, true}, {140, 130, true},                                   // the curve's ends
                        {180, 140, false}})
            EXPECT_EQ(inkNear(picture, p.x, p.y), p.ink) << p.x << ", " << p.y;
        // The plate's edge, cut only with the box.
        EXPECT_EQ(inkNear(picture, 100, 0.5), c.box == 1);
        EXPECT_EQ(inkNear(picture, 199.5, 75), c.box == 1);

        // Every mark lies inside the written bounding box, give or take half the line width of
        // a stroke on the plate's edge.
        const std::string bbox = ghostscript(file, {"-sDEVICE=bbox"});
        QRegularExpressionMatch m =
            QRegularExpression(R"(%%HiResBoundingBox: (\S+) (\S+) (\S+) (\S+))").match(QString::fromStdString(bbox));
        ASSERT_TRUE(m.hasMatch()) << bbox;
        EXPECT_GE(m.captured(1).toDouble(), -0.5);
        EXPECT_GE(m.captured(2).toDouble(), -0.5);
        EXPECT_LE(m.captured(3).toDouble(), 566.93 + 0.5);
        EXPECT_LE(m.captured(4).toDouble(), 425.2 + 0.5);
    }
}

// The plot engine's file of decimal coordinates, written on a desktop with a decimal comma, is
// the C locale's file byte for byte.
TEST_F(EpsExport, AFileWrittenUnderADecimalCommaIsTheCLocalesFile) {
    files::drawingFileName = "sign.qlo";
    const std::string inC = platform::readWholeFile(exportAs(files::exportEpsFile, "c.eps"));
    EXPECT_NE(inC.find("%%BoundingBox:0 0 566.9304 425.1978"), std::string::npos);
    qmtest::DecimalComma comma;
    if (!comma.active()) GTEST_SKIP() << qmtest::DecimalComma::missing;
    EXPECT_EQ(platform::readWholeFile(exportAs(files::exportEpsFile, "comma.eps")), inC);
}

TEST_F(EpsExport, TheClosingMessageGivesTheLongestPathAndWarnsWhenItIsTooLong) {
    const std::string file = exportAs(files::exportEpsFile, "sign.eps");
    ASSERT_FALSE(userMessageCalls.empty());
    const std::string longest = vb::strDouble(plot::epsLongestPath) + " <48>";
    EXPECT_GT(plot::epsLongestPath, 5);
    EXPECT_THAT(userMessageCalls.back().text, ::testing::StartsWith("<672>\r\n" + file + "\r\n"));
    EXPECT_THAT(userMessageCalls.back().text, ::testing::EndsWith("\r\n\r\n\r\n<777>" + longest));
    EXPECT_THAT(commands::commandTexts, ::testing::Contains("<672>" + file));

    // A longest figure below the longest path: a beep and the warning.
    plot::epsMaxSegments = 5;
    const int beeps = platform::beepCount;
    exportAs(files::exportEpsFile, "split.eps");
    EXPECT_GT(platform::beepCount, beeps);
    EXPECT_THAT(userMessageCalls.back().text,
                ::testing::EndsWith("<777>" + longest + "\r\n\r\n<778>" + longest + "\r\n<779>\r\n<780>"));
}

TEST_F(EpsExport, ADrawingNameWithALineBreakGivesOneTitleLineAndRunsNothing) {
    files::drawingFileName = "a)\n1 0 0 setrgbcolor clippath fill\n(.qlo";
    const std::string file = exportAs(files::exportEpsFile, "name.eps");
    const Lines lines = platform::readTextLines(file);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("%%Title:", 0) == 0; }),
              1);
    EXPECT_THAT(lines, ::testing::Contains("%%Title: (a\\)_1 0 0 setrgbcolor clippath fill_\\(.EPS)"));
    const QImage picture = rendered(file);
    if (picture.isNull()) GTEST_SKIP() << "ghostscript does not start";
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_FALSE(qRed(picture.pixel(x, y)) > 200 && qGreen(picture.pixel(x, y)) < 100) << x << ", " << y;
}

} // namespace
