// A plot through the whole chain: figures walked by the path walker, filtered, knife-offset
// compensated and written as a plot file in the HPGL dialect, which hp2xx then reads back.
#include "plotengine.h"
#include "shared/plottervalues.h"

#include "render/pathwalker.h"
#include "render/walkerhelpers.h"
#include "support/timelimit.h"

#include <QProcess>
#include <QRegularExpression>

#include <cmath>
#include <regex>

namespace {

class PlotChain : public qmtest::PlotEngine {};

TEST_F(PlotChain, AWalkedDrawingBecomesAPlotFileThatHp2xxReads) {
    // 40 steps per unit, skip-plot level 5, a knife offset of 10 steps.
    plot::plotterResolution = 400;
    plot::skipAngleTol = static_cast<float>((4.0 * 5 / 1100 + 0.015) * 2);
    plot::skipDistance = 24;
    plot::mescorr = 10;
    plot::plotterInitBlock = "IN;";
    openPlot();
    ASSERT_EQ(plot::stepsPerUnit, 40.0f);

    plot::plottingActive = 1;
    plot::captureMode = 0;
    // A rectangle 100 x 50 units from (10, 10), and a circle of radius 20 round (60, 35) as a
    // closed smooth curve (the buffer holds y negated, as under the identity view).
    qmtest::loadSegment(-2, {{10, -10}, {110, -10}, {110, -60}, {10, -60}, {10, -10}});
    int16_t colour = 20;
    render::traceSegment(colour);
    std::vector<store::Row> circle;
    for (int k = 0; k <= 12; ++k)
        circle.push_back({static_cast<float>(60 + 20 * std::cos(k * M_PI / 6)),
                          static_cast<float>(-(35 + 20 * std::sin(k * M_PI / 6)))});
    circle.back() = circle.front();
    qmtest::loadSegment(-1, circle);
    render::traceSegment(colour);
    knife("PU", 0, 0);
    plot::closePlotOutput();

    const std::vector<std::string> sent = lines();
    ASSERT_GT(sent.size(), 20u);
    EXPECT_EQ(sent.front(), "IN;");
    const std::regex move(R"((PU|PD)-?\d+,-?\d+;)");
    for (size_t i = 1; i < sent.size(); ++i) EXPECT_TRUE(std::regex_match(sent[i], move)) << sent[i];
    // The rectangle's corners are cut through: every corner is reached exactly.
    for (const char* corner : {"PD4400,400;", "PD4400,2400;", "PD400,2400;"})
        EXPECT_NE(std::find(sent.begin(), sent.end(), corner), sent.end()) << corner;

    QProcess reader;
    reader.start("hp2xx", {"-m", "pbm", "-f", QString::fromStdString(dir + "/out.pbm"),
                           QString::fromStdString(dir + "/out.plt")});
    if (!reader.waitForStarted(10000)) GTEST_SKIP() << "hp2xx does not start";
    ASSERT_TRUE(reader.waitForFinished(qmtest::outsideProgramLimitMs));
    EXPECT_EQ(reader.exitCode(), 0);
    const QString report = QString::fromLocal8Bit(reader.readAllStandardError());
    EXPECT_TRUE(report.contains(QRegularExpression(R"(command\(s\) ignored:\s*0)"))) << report.toStdString();
    const QRegularExpressionMatch range =
        QRegularExpression(R"(Coordinate range: \((\d+), (\d+)\) \.\.\. \((\d+), (\d+)\))").match(report);
    ASSERT_TRUE(range.hasMatch()) << report.toStdString();
    // The cuts span the rectangle, widened by no more than the knife offset.
    EXPECT_NEAR(range.captured(1).toInt(), 400, 10);
    EXPECT_NEAR(range.captured(2).toInt(), 400, 10);
    EXPECT_NEAR(range.captured(3).toInt(), 4400, 10);
    EXPECT_NEAR(range.captured(4).toInt(), 2400, 10);
}

} // namespace
