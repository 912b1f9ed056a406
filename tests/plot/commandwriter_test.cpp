// The command writer: the line of a move in the plotter's dialect, the page and end texts of
// the dialects, the canvas mirror, the Esc question after a line, and the retry-or-stop
// question of a failing channel.
#include "plot/commandwriter.h"
#include "shared/plottervalues.h"

#include "shared/inputstate.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "plot/epsoutput.h"
#include "plot/knifecompensation.h"
#include "plot/plottersetup.h"
#include "plotengine.h"
#include "shared/usermessage.h"
#include "support/filesizelimit.h"

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;
using startup::userMessageCalls;

class CommandWriter : public qmtest::PlotEngine {
  protected:
    void SetUp() override {
        PlotEngine::SetUp();
        asInsideACommand();
        openPlot();
    }
    // The user clicks button 1 (go on) or 2 (stop), having done meanwhile first.
    static void answer(int button, std::function<void()> meanwhile = {}) {
        startup::ScriptedUserAnswer a = startup::userClicks(button);
        a.meanwhile = std::move(meanwhile);
        startup::scriptedUserAnswers.push_back(a);
    }
    static void expectPlottingQuestion(const startup::UserMessageCall& call, const std::string& text) {
        EXPECT_EQ(call.text, text);
        EXPECT_EQ(call.mode, 260);
        EXPECT_EQ(call.caption, "plotting");
        EXPECT_EQ(call.escAllowed, 0);
    }
};

TEST_F(CommandWriter, AMoveReachesTheFileInTheDialectsForm) {
    write("PU", 1200, 3400);
    EXPECT_EQ(bytes(), "PU1200,3400;\r\n");
    EXPECT_EQ(plot::lastSentCommand, "PD");
}

TEST_F(CommandWriter, CoordinatesRoundHalfToEvenAgainstThePositionTheyTrack) {
    struct Case {
        int16_t relative;
        double from, to;
        const char* sent;
        float tracked;
    };
    // Absolute: sent rounded, the position kept as it came. Relative: each difference rounded
    // against the tracked position, which is the sum of what was sent.
    for (const Case& c : {Case{0, 0, 100.5, "PD100,0;", 100.5f}, Case{0, 0, 101.5, "PD102,0;", 101.5f},
                          Case{1, 100, 100.4, "PD0,0;", 100}, Case{1, 100, 100.9, "PD1,0;", 101},
                          Case{1, 101, 101.4, "PD0,0;", 101}, Case{1, 0, -2.5, "PD-2,0;", -2}}) {
        qmtest::resetAllModules();
        SetUp();
        plot::relativeCoordinates = c.relative;
        plot::plotterPosX = static_cast<float>(c.from);
        write("PD", c.to, 0);
        EXPECT_EQ(lines(), Lines{c.sent}) << c.to;
        EXPECT_EQ(plot::plotterPosX, c.tracked) << c.to;
    }
}

TEST_F(CommandWriter, PenSelectionAndOtherWords) {
    plot::selectPenCommand = "SP";
    write("SP3");
    write("SPACE128");
    write("cc1", 5, 6);
    write("PU;", 7, 8);
    EXPECT_EQ(lines(), (Lines{"SP3;", std::string(512, ' ') + ";", "cc15,6;", "PU;7,8;"}));
}

TEST_F(CommandWriter, WithThePlotStoppedNothingIsWrittenMirroredOrAsked) {
    platform::tekening.clear();
    commands::lastKeyCode = 27;
    plot::plottingActive = 0;
    for (const char* command : {"PU", "PD", "EIND", "PAGE", "SP1"}) write(command, 100, 100);
    EXPECT_EQ(bytes(), "");
    EXPECT_EQ(platform::tekening.getPixel(1, 399), platform::tekening.backColour);
    EXPECT_TRUE(userMessageCalls.empty());
    EXPECT_EQ(platform::eventPumpCount, 0);
}

TEST_F(CommandWriter, MovesAreMirroredOnThePreview) {
    // Pixel x = step / 100, y = 400 - step / 100, the panel's corner added.
    platform::tekening.clear();
    plot::panelWindow.xStart = 1000;
    write("PU", 1000, 5000);
    write("PD", 9000, 5000);
    const int32_t black = platform::rgb(0, 0, 0);
    EXPECT_EQ(platform::tekening.getPixel(20, 350), black);
    EXPECT_EQ(platform::tekening.getPixel(60, 350), black);
    EXPECT_EQ(platform::tekening.getPixel(99, 350), black);
    EXPECT_EQ(plot::previewLastX, 100);
    EXPECT_EQ(plot::previewLastY, 350);
}

TEST_F(CommandWriter, PageAndEndTextsFollowTheDialect) {
    // The panel is 10000 steps long; the work area 786 units (31440 steps at 40 per unit).
    struct Case {
        const char* type;
        const char* command;
        int16_t copies;
        int16_t diskplot;  // the file's mode: 1 plot file, 4 HPGL, 7 Pacer
        const char* text; // as written, before the terminator the channel adds
    };
    const Case cases[] = {
        {"", "PAGE", 1, 1, "PG1"},
        {"", "EIND", 1, 1, "EN"},
        {"", "EIND", 2, 1, "NC"},
        {"Houston", "PAGE", 1, 1, "F10000"},
        {"Houston", "EIND", 1, 1, "F10800;\r\n"},
        {"aristo", "PAGE", 1, 1, "PU10000,0;\r\nSO"},
        {"My ARISTO", "EIND", 2, 1, "PU10200,0;\r\nPU;SP;SO"},
        {"Calcom", "PAGE", 1, 1, "PU10000,0;\r\nPU;IN;SP;IN;PU"},
        {"Houston Calcom", "EIND", 1, 1, "PU10800,0;\r\nPU;IN;SP;IN;PU"},
        {"Preart", "PAGE", 1, 1, "PG1"},
        {"Preart", "EIND", 1, 1, "H\nM400,0\nH"},
        {"preart", "EIND", 3, 1, "H\nM100,0\nH"},
        {"ColorCamm", "EIND", 1, 1, "ENPU0,0;IN;PU32240,0;PD;PG;"},
        {"ColorCamm", "EIND", 2, 1, "ENPU0,0;IN;PU31640,0;PD;PG;"},
        {"ColorCamm", "EIND", 1, 4, "EN"},
        {"ColorCamm", "EIND", 1, 7, "EN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.command + " x" + std::to_string(c.copies));
        qmtest::resetAllModules();
        SetUp();
        store::rowAt(3) = {786, 0.1f};
        plot::stepsPerUnit = 40;
        plot::panelWindow = {10000, 0, 10000, 0};
        plot::pageCommand = "PG1";
        plot::endCommand = "EN";
        plot::nextCopyCommand = "NC";
        plot::plotterType = c.type;
        plot::plotCopies = c.copies;
        plot::DISKPLOT = c.diskplot;
        write(c.command);
        EXPECT_EQ(bytes(), std::string(c.text) + ";\r\n");
    }
}

TEST_F(CommandWriter, TheEndCutOffReplacesTheWholeEndText) {
    plot::plotterType = "Calcom";
    plot::endCommand = "EN";
    plot::endCutOffCommand = "CUT";
    plot::endcutoff = 1;
    write("EIND");
    plot::endCutOffCommand.clear(); // without a cut-off command the option changes nothing
    plot::plotterType.clear();
    write("EIND");
    EXPECT_EQ(lines(), (Lines{"CUT;", "EN;"}));
}

TEST_F(CommandWriter, APauseInAPageOrEndTextAsksAndIsNeverSent) {
    plot::pageCommand = "PU;pause;";
    answer(1);
    write("PAGE");
    EXPECT_EQ(plot::plottingActive, 1);
    answer(2);
    write("PAGE");
    EXPECT_EQ(plot::plottingActive, 0);
    EXPECT_EQ(bytes(), "");
    ASSERT_EQ(userMessageCalls.size(), 2u);
    expectPlottingQuestion(userMessageCalls[0], "<654>");
}

TEST_F(CommandWriter, EscIsAskedAfterTheCurrentLine) {
    for (int16_t result : {1, 2}) {
        qmtest::resetAllModules();
        SetUp();
        write("PD", 5, 5); // events were just pumped: the next line would not pump them again
        platform::inputScript.push_back({platform::typedKey(27)});
        answer(result);
        write("PD", 10, 10);
        EXPECT_EQ(lines(), (Lines{"PD5,5;", "PD10,10;"}));
        ASSERT_EQ(userMessageCalls.size(), 1u);
        expectPlottingQuestion(userMessageCalls[0], "<266>");
        EXPECT_EQ(commands::lastKeyCode, 0);
        EXPECT_EQ(plot::plottingActive, result == 1 ? 1 : 0);
        write("PD", 20, 20);
        EXPECT_EQ(lines().size(), result == 1 ? 3u : 2u);
        EXPECT_EQ(userMessageCalls.size(), 1u);
    }
}

TEST_F(CommandWriter, AWriteThatFailsPartWaySendsOnlyTheRestWhenTriedAgain) {
    write("PU", 1, 2); // "PU1,2;" CR LF: 8 bytes
    qmtest::FileSizeLimit limit;
    if (!limit.set(8 + 5)) GTEST_SKIP() << "this machine does not limit file sizes";
    answer(1, [&] { limit.release(); }); // room is made before the user answers
    write("PU", 1200, 3400); // the limit stops it after "PU120"
    EXPECT_EQ(bytes(), "PU1,2;\r\nPU1200,3400;\r\n");
    ASSERT_EQ(userMessageCalls.size(), 1u);
    expectPlottingQuestion(userMessageCalls[0],
                           " 61  Disk fulldiskette full ? / diskette  check the disk\r\n<266>");
    EXPECT_EQ(plot::plottingActive, 1);
    EXPECT_EQ(plot::lastSentCommand, "PD");

    // Answered with stop: the plot ends there.
    ASSERT_TRUE(limit.set(static_cast<rlim_t>(bytes().size()) + 3));
    answer(2);
    write("PD", 5, 5);
    limit.release();
    EXPECT_EQ(plot::plottingActive, 0);
    EXPECT_EQ(bytes(), "PU1,2;\r\nPU1200,3400;\r\nPD5");
}

TEST_F(CommandWriter, EpsExportHandsMovesToThePathWriterInPoints) {
    plot::DISKPLOT = plot::diskPlotEpsExport;
    plot::lastSentCommand = "PU";
    platform::inputScript.push_back({platform::typedKey(27)});
    platform::tekening.clear();
    write("PU", 1200, 3400);
    write("cc1", 50, 250);
    // The path writer's lines alone, in points: no plotter line.
    EXPECT_EQ(bytes(), "s\r\n12 34 m\r\n0.5 2.5 ");
    EXPECT_EQ(platform::tekening.getPixel(12, 366), platform::rgb(0, 0, 0)); // mirrored
    EXPECT_EQ(plot::lastSentCommand, "PU");
    EXPECT_TRUE(userMessageCalls.empty());
    EXPECT_EQ(platform::eventPumpCount, 0);
}

} // namespace
