// The plot job: a drawing cut into a plot file end to end, the panels and copies of a job, the
// figure walk, the end of a plot, stopping it, the refusals and the panel division.
#include "plotjobfixture.h"
#include "shared/plottervalues.h"
#include "render/plotmoves.h"

#include "commands/commandrunner.h"
#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "commands/windowinput.h"
#include "shared/drawingname.h"
#include "plot/exportbytype.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/vbrules.h"
#include "shared/choicelist.h"
#include "plot/commandwriter.h"
#include "plot/knifecompensation.h"
#include "plot/plotdialog.h"
#include "setupfiles.h"
#include "shared/usermessage.h"
#include "store/segmentbuffer.h"
#include "support/canvaspixels.h"
#include "support/timelimit.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Lines = std::vector<std::string>;
using startup::userMessageCalls;

std::string goldenPath(const std::string& name) {
    return std::string(QM_FIXTURE_DIR) + "/plot/" + name;
}

// hp2xx renders the plot file to PNG; its complaint fails the test with its message. Returns
// the picture (null when hp2xx is not there).
QImage renderedByHp2xx(const std::string& plotFile) {
    const QString png = QString::fromStdString(plotFile + ".png");
    QProcess hp2xx;
    hp2xx.start("hp2xx", {"-m", "png", "-f", png, QString::fromStdString(plotFile)});
    if (!hp2xx.waitForStarted(10000)) return {};
    EXPECT_TRUE(hp2xx.waitForFinished(qmtest::outsideProgramLimitMs));
    const QString report = QString::fromLocal8Bit(hp2xx.readAllStandardError());
    EXPECT_EQ(hp2xx.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QRegularExpression(R"(command\(s\) ignored:\s*0)"))) << report.toStdString();
    return QImage(png);
}

// Whether the picture has ink within two pixels of (x, y).
bool inkNear(const QImage& picture, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (picture.valid(x + dx, y + dy) && qGray(picture.pixel(x + dx, y + dy)) < 128) return true;
    return false;
}

// The picture's place of a drawing point, taking the ink's bounding box as the plate outline
// from (0.1, 0.1) to (length, width).
struct PlateOnPicture {
    int left = 0, top = 0, right = 0, bottom = 0;
    float length = 0, width = 0;
    explicit PlateOnPicture(const QImage& p, float l, float w) : length(l), width(w) {
        left = p.width(), top = p.height();
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                if (qGray(p.pixel(x, y)) < 128) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
    }
    int x(float u) const {
        return left + static_cast<int>(std::lround((u - 0.1f) / (length - 0.1f) * (right - left)));
    }
    int y(float v) const {
        return bottom - static_cast<int>(std::lround((v - 0.1f) / (width - 0.1f) * (bottom - top)));
    }
};

class PlotJob : public qmtest::PlotJobTest {};

TEST_F(PlotJob, APlainPlotFileEqualsTheGoldenFileAndHp2xxDrawsTheFigures) {
    plotIntoFile();
    const std::string golden = platform::readWholeFile(goldenPath("plain.plt"));
    EXPECT_EQ(platform::readWholeFile(dir + "/out.plt"), golden);
    const Lines sent = lines();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "IN;");
    EXPECT_EQ(sent.back(), "PU0,0;");
    // Panel 1: the window is the plate in steps plus one; no panel dialog, end mark nor page.
    EXPECT_EQ(plot::panelId, 1);
    EXPECT_EQ(plot::panelWindow.xStart, 0);
    EXPECT_EQ(plot::panelWindow.yStart, 0);
    EXPECT_EQ(plot::panelWindow.xEnd, 8001);
    EXPECT_EQ(plot::panelWindow.yEnd, 6001);
    EXPECT_FALSE(plot::panelplotform.visible);
    ASSERT_FALSE(userMessageCalls.empty());
    // The plot file as the user finds it on this machine.
    const std::string shown = platform::shownPath("C:\\out.plt");
    EXPECT_EQ(shown, dir + "/out.plt");
    EXPECT_THAT(userMessageCalls.back().text, ::testing::StartsWith("<486>\r\n" + shown + "\r\n"));
    EXPECT_THAT(commands::commandTexts, ::testing::Contains("<486>" + shown));

    const QImage picture = renderedByHp2xx(dir + "/out.plt");
    if (picture.isNull()) GTEST_SKIP() << "hp2xx does not start";
    const PlateOnPicture plate(picture, 200, 150);
    struct Probe {
        float x, y;
        bool ink;
    };
    const Probe probes[] = {
        {20, 40, true},  {60, 40, true},    {40, 20, true}, {40, 40, false}, // the square and its inside
        {130, 50, true}, {130, 30, false},                                   // the arc's top, under it
        {20, 100, true}, {140, 130, true},                                   // the curve's ends
        {90, 8, false},  {180, 140, false},                                  // empty plate
    };
    for (const Probe& p : probes)
        EXPECT_EQ(inkNear(picture, plate.x(p.x), plate.y(p.y)), p.ink) << p.x << ", " << p.y;
}

TEST_F(PlotJob, ThePlotEndsWithTheEndCommandUnlessEndOfPageIsOff) {
    struct Case {
        const char* endCommand;
        int16_t endpageuit;
        const char* last;
    };
    for (const Case c : {Case{"", 0, "PU0,0;"}, Case{"EC", 0, "EC;"}, Case{"EC", 1, "PU0,0;"}}) {
        SCOPED_TRACE(c.endCommand + std::to_string(c.endpageuit));
        plot::endCommand = c.endCommand;
        plot::endpageuit = c.endpageuit;
        plotIntoFile();
        const Lines sent = lines();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), c.last);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string(c.last)), 1);
    }
}

TEST_F(PlotJob, TolerancesAndOverlapComeFromTheSetUp) {
    plot::DISKPLOT = 1;
    plot::preparePlot("");
    EXPECT_FLOAT_EQ(plot::skipAngleTol, 0.0663636f);
    EXPECT_EQ(plot::skipDistance, 24);
    EXPECT_EQ(plot::polylineSkipDistance, 5);
    struct Case {
        int16_t resolution, overlap;
        int32_t steps;
    };
    // Halves go to the even neighbour; the largest values do not overflow.
    for (const Case c : {Case{400, 3, 120}, Case{25, 1, 2}, Case{35, 1, 4}, Case{32000, 100, 320000}}) {
        plot::plotterResolution = c.resolution;
        plot::overlap = c.overlap;
        plot::panelSizeX = plot::panelSizeY = 32000.0f * 100;
        plot::preparePlot("");
        EXPECT_EQ(plot::overlapSteps, c.steps) << c.resolution << " x " << c.overlap;
    }
}

// The panels a job cut, in order, with the window each began with.
struct CutPanel {
    int16_t id;
    float xStart, xEnd, yStart, yEnd;
    bool operator==(const CutPanel&) const = default;
};
std::vector<CutPanel> cutPanels;
void recordPanelAndFilter(plot::PlotCommand& word, double x, double y) {
    const plot::PanelWindow& w = plot::panelWindow;
    if (cutPanels.empty() || cutPanels.back().id != plot::panelId)
        cutPanels.push_back({plot::panelId, w.xStart, w.xEnd, w.yStart, w.yEnd});
    plot::filterPlotterMove(word, x, y);
}
std::vector<int16_t> cutPanelIds() {
    std::vector<int16_t> ids;
    for (const CutPanel& p : cutPanels)
        ids.push_back(p.id);
    return ids;
}

TEST_F(PlotJob, ADrawingLongerThanThePlotterIsCutInColumnsInOneJob) {
    cutPanels.clear();
    plot::plotSink = recordPanelAndFilter;
    plot::panelSizeX = 4000; // 10 cm: a plate of 23 cm is 2.3 plotter lengths
    layDrawing(230, 150);
    plotIntoFile();
    EXPECT_EQ(plot::panelCount, 1);
    EXPECT_EQ(plot::chosenPanel, 1);
    EXPECT_EQ(cutPanels,
              (std::vector<CutPanel>{
                  {101, 0, 4000, 0, 40000}, {102, 4000, 8000, 0, 40000}, {103, 8000, 12000, 0, 40000}}));
    EXPECT_EQ(plot::panelWindow.xEnd, 9201); // one step past the plate
    EXPECT_EQ(plot::panelWindow.yEnd, 6001);
    EXPECT_FALSE(plot::panelplotform.visible);
    EXPECT_EQ(lines().back(), "PU0,0;"); // no end mark or page on a plot file
}

TEST_F(PlotJob, AColumnPlotIsWholeOnAPlotterOfAnyWidthTheSetUpTakes) {
    // A plate of 35 x 17 cm holding one line, cut in two columns of 30 cm, on plotters ever
    // wider: the panel's mark on the canvas lies far off it, and nothing of the stream changes.
    struct Case {
        int16_t resolution;
        float length;
        std::vector<float> widths;
    };
    const std::string wholeAt400 = "IN;PU4,4;PD12000,4;PU12000,6800;PD4,6800;PD4,4;PU4000,2000;PD12000,2000;"
                                   "PU0,4;PD2000,4;PD2000,6800;PD0,6800;PU0,0;";
    const Case cases[] = {
        {400, 12000, {40000, 400000, 800000, 2147483520}},
        {100, 3000, {40000, 200000, 2147483520}},
        {100, 100, {40000, 200000, 2147483520}}, // 35 columns of 1 cm
    };
    for (const Case& c : cases) {
        std::string first;
        for (const float width : c.widths) {
            SCOPED_TRACE(testing::Message() << c.resolution << " steps a cm, " << c.length << " x " << width);
            userMessageCalls.clear();
            plot::plotterResolution = c.resolution;
            plot::panelSizeX = c.length;
            plot::panelSizeY = width;
            qmtest::layOutline(350, 170);
            store::workAreaLength = 350;
            store::workAreaWidth = 170;
            store::clearRows(7, 30);
            qmtest::putRows(7, {{-2, 2}, {100, 50}, {299.99f, 50}});
            store::recountUsedRows();
            plotIntoFile();
            std::string stream;
            for (const std::string& line : lines())
                stream += line;
            ASSERT_FALSE(userMessageCalls.empty());
            EXPECT_THAT(userMessageCalls.back().text, ::testing::StartsWith("<486>")); // finished
            EXPECT_EQ(plot::panelId, c.length == 100 ? 135 : 102);
            if (c.resolution == 400) {
                EXPECT_EQ(stream, wholeAt400);
            }
            if (first.empty()) first = stream;
            EXPECT_EQ(stream, first);
        }
    }
}

TEST_F(PlotJob, PanelRowsAreOfferedAndEachRowGetsItsBorderLines) {
    plot::panelSizeY = 4000; // 10 cm wide, 1 cm overlap: a plate 25 cm wide needs three rows
    plot::overlap = 10;
    store::clearRows(7, 30);
    qmtest::layOutline(200, 250);
    store::workAreaWidth = 250;
    store::recountUsedRows();
    plot::DISKPLOT = 1;
    plot::preparePlot("");
    EXPECT_EQ(plot::panelCount, 3);
    EXPECT_EQ(plot::chosenPanel, -1);
    EXPECT_TRUE(plot::panelplotform.visible);
    EXPECT_FALSE(files::outfileform::form.visible);
    EXPECT_FALSE(commands::mainWindowEnabled);
    EXPECT_TRUE(commands::panellabel[2].visible);
    EXPECT_FALSE(commands::panellabel[3].visible);

    struct Case {
        int16_t row;
        float yStart;
        Lines borders;
    };
    const Case cases[] = {
        {1, 0, {"PU0,4000;", "PD8001,4000;"}},
        {2, 3600, {"PU0,4000;", "PD8001,4000;", "PU8001,0;", "PD0,0;"}},
        {3, 7200, {"PU8001,0;", "PD0,0;"}},
    };
    plot::plotkaderuit = 1; // nothing but the border lines is cut
    plot::panelEdgeLines = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        plot::DISKPLOT = 1;
        plot::chosenPanel = c.row;
        plot::runPlotJob("");
        EXPECT_EQ(plot::panelId, 100 * c.row + 1);
        EXPECT_EQ(plot::panelWindow.yStart, c.yStart);
        Lines expected{"IN;"};
        expected.insert(expected.end(), c.borders.begin(), c.borders.end());
        expected.push_back("PU0,0;");
        EXPECT_EQ(lines(), expected);
    }
    EXPECT_FALSE(plot::panelplotform.visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
}

TEST_F(PlotJob, CopiesCutEveryColumnWithTheNextCopyCommandBetweenThem) {
    plot::panelSizeX = 4000; // two columns
    plot::nextCopyCommand = "NC";
    for (const char* endCommand : {"EC", ""}) {
        SCOPED_TRACE(endCommand);
        cutPanels.clear();
        plot::plotSink = recordPanelAndFilter;
        plot::endCommand = endCommand;
        preparePlotFile();
        plot::plotCopies = 3;
        plot::runPlotJob("");
        EXPECT_EQ(cutPanelIds(), (std::vector<int16_t>{101, 102, 101, 102, 101, 102}));
        const Lines sent = lines();
        const bool withEnd = *endCommand != 0;
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "NC;"), withEnd ? 2 : 0);
        EXPECT_EQ(sent.back(), withEnd ? "EC;" : "PU0,0;"); // the last pass ends as one copy
        EXPECT_EQ(plot::plotCopies, 1);
    }
}

// The first point of every traced segment.
std::vector<float> segmentStarts;
void recordSegmentStart(plot::PlotCommand& word, double x, double) {
    if (word == "PU") segmentStarts.push_back(static_cast<float>(x));
}

TEST_F(PlotJob, TheWalkCutsEachFigureItsTimesAndNeverABoxRecord) {
    store::clearRows(7, 30);
    // Figure A and figure B, each after its box record (attribute rows hold x 0).
    qmtest::putRows(7, {{-30, 4}, {10, 10}, {70, 70}, {0, 0}, {0, 0}});
    qmtest::putRows(12, {{-2, 3}, {20, 20}, {60, 20}, {60, 60}});
    qmtest::putRows(16, {{-30, 4}, {90, 10}, {160, 70}, {0, 0}, {0, 0}});
    qmtest::putRows(21, {{-2, 3}, {100, 20}, {150, 20}, {150, 60}});
    store::recountUsedRows();
    struct Case {
        int16_t startRow, multiplot;
        std::vector<float> starts;
    };
    const float o = 0.1f; // the outline's first point
    const Case cases[] = {
        {6, 1, {20, 100}},
        {0, 1, {o, 20, 100}},
        {6, 3, {20, 20, 20, 100, 100, 100}},
        {0, 2, {o, o, 20, 20, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startRow) + " " + std::to_string(c.multiplot));
        segmentStarts.clear();
        plot::plotSink = recordSegmentStart;
        plot::plotStartRow = c.startRow;
        plot::multiplot = c.multiplot;
        plot::previewOffsetX = plot::previewOffsetY = 0;
        plot::previewScale = 1;
        plot::plottingActive = 1;
        plot::plotFiguresOfPanel();
        EXPECT_EQ(segmentStarts, c.starts);
    }
}

TEST_F(PlotJob, EscDuringTheWalkGoesOnOrStopsTheJob) {
    for (int16_t answer : {1, 2}) {
        SCOPED_TRACE(answer);
        userMessageCalls.clear();
        preparePlotFile();
        asInsideACommand(); // the window holds since the Plot command: keys go to the plot
        platform::inputScript.push_back({platform::typedKey(27)});
        startup::ScriptedUserAnswer a = startup::userClicks(answer);
        a.meanwhile = [] { platform::advanceMonotonicClock(60.1); }; // a minute to think it over
        startup::scriptedUserAnswers.push_back(a);
        plot::runPlotJob("");
        ASSERT_EQ(userMessageCalls.size(), 2u);
        EXPECT_EQ(userMessageCalls[0].text, "<266>");
        EXPECT_EQ(userMessageCalls[0].mode, 260);
        EXPECT_FALSE(plot::plotOutputFile.isOpen());
        if (answer == 1) {
            EXPECT_EQ(platform::readWholeFile(dir + "/out.plt"),
                      platform::readWholeFile(goldenPath("plain.plt")));
            // A minute and the plot's own time, in whole seconds.
            EXPECT_THAT(userMessageCalls[1].text, ::testing::StartsWith("<486>\r\nout.plt\r\n6"));
            EXPECT_THAT(userMessageCalls[1].text, ::testing::ContainsRegex("\n6[0-9] sec\\.$"));
        } else {
            EXPECT_EQ(lines(), Lines{"IN;"}); // stopped before the first figure: no end sequence
            EXPECT_EQ(userMessageCalls[1].text, "<858>\r\n");
        }
    }
}

// A window resized before the plot leaves its redraw for the next mouse move over the canvas;
// the pointer crossing the canvas during the plot (as when the file dialog closes under it)
// must not redraw, or the walk would end after the figure it was on.
TEST_F(PlotJob, ARedrawLeftForTheMouseWaitsUntilThePlotIsOver) {
    for (int16_t* pending : {&commands::redrawPending, &commands::scrollRedrawPending}) {
        userMessageCalls.clear();
        preparePlotFile();
        asInsideACommand();
        *pending = 1;
        // A move every tenth pump, all through the walk.
        for (int i = 0; i < 300; ++i)
            platform::inputScript.push_back(
                i % 10 == 9 ? std::vector{platform::mouseAt(platform::InputEvent::mouseMove, 0, 40, 40)}
                            : std::vector<platform::InputEvent>{});
        plot::runPlotJob("");
        platform::inputScript.clear();
        EXPECT_EQ(platform::readWholeFile(dir + "/out.plt"), platform::readWholeFile(goldenPath("plain.plt")));
        ASSERT_FALSE(userMessageCalls.empty());
        EXPECT_THAT(userMessageCalls.back().text, ::testing::StartsWith("<486>"));
        *pending = 0;
    }
}

TEST_F(PlotJob, AFailureOrAPlateWithoutLengthStopsTheJobAndSaysSo) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* report;
    };
    const Case cases[] = {
        {"a coordinate that is no number", [] { store::drawingRows[8].x = std::nanf(""); },
         "error 6  Overflow"},
        {"a plate without length", [] { store::workAreaLength = 0; }, "The plate has no length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        userMessageCalls.clear();
        layDrawing(200, 150);
        preparePlotFile();
        c.spoil();
        plot::runPlotJob("");
        ASSERT_EQ(userMessageCalls.size(), 2u);
        EXPECT_THAT(userMessageCalls[0].text, ::testing::HasSubstr(c.report));
        EXPECT_EQ(userMessageCalls[1].text, "<858>\r\n");
        EXPECT_FALSE(plot::plotOutputFile.isOpen());
        EXPECT_NE(lines().back(), "PU0,0;");
        EXPECT_EQ(plot::plottingActive, 0);
        EXPECT_EQ(plot::DISKPLOT, 0);
    }
}

TEST_F(PlotJob, PanelSetUpsTheArithmeticCannotUseAreRefusedBeforeAnythingOpens) {
    struct Case {
        const char* name;
        float panelX, panelY;
        int16_t overlap;
    };
    const Case cases[] = {
        {"no length", 0, 40000, 0},
        {"negative width", 40000, -5, 0},
        {"width not above the overlap", 40000, 4000, 100},
        {"more than 99 plotter lengths", 40, 40000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        userMessageCalls.clear();
        plot::panelSizeX = c.panelX;
        plot::panelSizeY = c.panelY;
        plot::overlap = c.overlap;
        plot::DISKPLOT = 1;
        plot::preparePlot("");
        ASSERT_EQ(userMessageCalls.size(), 1u);
        EXPECT_THAT(userMessageCalls[0].text, ::testing::HasSubstr("Nothing was plotted."));
        EXPECT_FALSE(files::outfileform::form.visible);
        EXPECT_FALSE(plot::panelplotform.visible);
        // Reached all the same (a dialog's OK), the job opens nothing.
        plot::runPlotJob("");
        EXPECT_FALSE(platform::fileExists(dir + "/out.plt"));
        EXPECT_EQ(userMessageCalls.back().text, "<858>\r\n");
    }
}

TEST_F(PlotJob, ASpoolerNamedFileBecomesAPlotFileNamedAfterTheDrawing) {
    struct Case {
        const char* device;
        const char* drawing;
        const char* proposed;
    };
    for (const Case c : {Case{"File", "sign.qlo", "sign"}, Case{"spooler fIlE:", "abc", "abc"},
                         Case{"FILE", "ab.q", "ab.q"}}) {
        SCOPED_TRACE(c.device);
        plot::DISKPLOT = 0;
        plot::THISPLOTDEVICE = c.device;
        files::drawingFileName = c.drawing;
        plot::preparePlot("");
        EXPECT_EQ(plot::DISKPLOT, 1);
        EXPECT_TRUE(files::outfileform::form.visible);
        EXPECT_EQ(files::outfilemode, files::outfilePlotFile);
        EXPECT_EQ(files::outFilePath, c.proposed);
        EXPECT_EQ(files::outFileExt, "plt");
        files::outfileform::hide();
    }
}

TEST_F(PlotJob, AnHpglExportHasThePlateRectangleExactlyWhenBoxIsTicked) {
    qmtest::copyPlotterFixture("setup-panelform.ini", "qlosetup.ini");
    plot::readPlotterSetupFile(-1);
    for (int16_t ticked : {1, 0}) {
        SCOPED_TRACE(ticked);
        plot::plotkaderuit = ticked == 1 ? 0 : 1; // what a click on "Box" sets
        files::outkadercheck = ticked;
        files::outFilePath = dir + "/export" + std::to_string(ticked) + ".plt";
        int16_t type = files::exportHpglFile;
        files::exportByType(type);
        const Lines sent = platform::readTextLines(files::outFilePath);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), "IN;PUPA0,0;SP1;");
        // The plate's far corner (200 x 150 mm at 40 steps a millimetre) is cut only with the box.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "PD8000,6000;"), ticked);
        const QImage picture = renderedByHp2xx(files::outFilePath);
        if (picture.isNull()) GTEST_SKIP() << "hp2xx does not start";
        const PlateOnPicture ink(picture, 200, 150);
        // With the box the ink spans the plate; without it the figures alone (x 20 to 160).
        const double aspect = static_cast<double>(ink.right - ink.left) / (ink.bottom - ink.top);
        EXPECT_NEAR(aspect, ticked == 1 ? 200.0 / 150 : 140.0 / 110, 0.03);
    }
}

TEST_F(PlotJob, ThePanelDivisionShowsRowsAndLengthsAndIsTakenOffAgain) {
    // 10 canvas pixels a cm; plotter 10 cm long and 2 cm wide with 5 mm overlap: rows 15 px apart.
    render::zoom = 1;
    render::offX = 0;
    render::offY = 600;
    plot::panelSizeX = 4000;
    plot::panelSizeY = 800;
    plot::overlap = 5;
    plot::panelCount = 12;
    platform::tekening.clear();
    const int32_t blue = platform::rgb(0, 55, 255), green = platform::rgb(0, 255, 55);
    auto countOnRow = [](int y, int32_t colour) {
        int n = 0;
        for (int x = 0; x < 800; ++x)
            n += platform::tekening.getPixel(x, y) == colour;
        return n;
    };
    auto countOnColumn = [](int x, int32_t colour) {
        int n = 0;
        for (int y = 0; y < 600; ++y)
            n += platform::tekening.getPixel(x, y) == colour;
        return n;
    };
    plot::drawPanelDivision(1);
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        const int y1 = 600 - 15 * i, y2 = 595 - 15 * i;
        EXPECT_GT(countOnRow(y1, blue), 300); // dashed: gaps between the dashes
        EXPECT_LT(countOnRow(y1, blue), 787);
        EXPECT_GT(countOnRow(y2, blue), 300);
    }
    EXPECT_EQ(countOnRow(600 - 15 * 13, blue), 0);
    for (int x : {100, 200})
        EXPECT_GT(countOnColumn(x, green), 200);
    EXPECT_EQ(countOnColumn(300, green), 0);
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_TRUE(commands::panellabel[k].visible) << k;
        EXPECT_EQ(commands::panellabel[k].left, 50);
        EXPECT_EQ(commands::panellabel[k].top, vb::CLng(600 - (k + 0.3) * 15) - 15);
    }

    plot::drawPanelDivision(-1);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(countOnRow(600 - 15 * i, blue), 0);
        EXPECT_EQ(countOnRow(600 - 15 * i, platform::rgb(255, 255, 255)), 800);
    }
    for (int x : {100, 200})
        EXPECT_EQ(countOnColumn(x, green), 0);
    for (const commands::ControlState& label : commands::panellabel)
        EXPECT_FALSE(label.visible);
    EXPECT_EQ(platform::tekening.drawStyle, platform::drawStyleSolid);
}

TEST(PlotDuration, WholeSecondsAboveTwoElseHundredths) {
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case c : {Case{1.234, "1.23 sec."}, Case{0.03, "0.03 sec."}, Case{2.5, "2 sec."},
                         Case{3.5, "4 sec."}, Case{0.005, "0 sec."}, Case{-3, "0 sec."}})
        EXPECT_EQ(plot::plotDurationText(c.seconds), c.text) << c.seconds;
}

TEST_F(PlotJob, ThePlotCommandLocksTheMenusUntilThePlotIsOver) {
    plot::setListEntry(plot::outport, 2, "file");
    plot::selectListEntry(plot::outport, 2);
    commands::runCommand(49);
    EXPECT_TRUE(plot::plotform.visible);
    EXPECT_EQ(plot::DISKPLOT, 1);
    EXPECT_EQ(commands::menusLocked, 1);
    commands::enableMainMenus();
    EXPECT_FALSE(commands::filemenu.enabled);
    EXPECT_EQ(commands::commandRunning, 0);

    plot::resetAfterPlot();
    EXPECT_FALSE(plot::plotform.visible);
    EXPECT_EQ(commands::lastCommand, 0); // Enter does not open the plot dialog again
    EXPECT_EQ(commands::menusLocked, 0);
    EXPECT_TRUE(commands::filemenu.enabled);
    EXPECT_EQ(plot::DISKPLOT, 0);

    // Nothing to plot: the window comes back at once.
    store::clearRows(1, 30);
    store::recountUsedRows();
    commands::runCommand(49);
    EXPECT_FALSE(plot::plotform.visible);
    EXPECT_EQ(commands::menusLocked, 0);
    EXPECT_TRUE(commands::filemenu.enabled);
}

} // namespace
