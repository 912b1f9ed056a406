// Opening the plot's output: the initialisation, speed and knife-pressure lines a plot file
// starts with, what the exports get, and the retry-or-stop question of an open that fails.
#include "plot/plotoutput.h"
#include "shared/plottervalues.h"
#include "render/capture.h"

#include "shared/inputstate.h"
#include "platform/dialogs.h"
#include "plot/epsoutput.h"
#include "plotengine.h"
#include "shared/usermessage.h"

#include <filesystem>

namespace {

using Lines = std::vector<std::string>;

// Opens the plot's output in several modes and checks the bytes written, the device name, the
// scale and the start positions. The mode in DISKPLOT decides where the output goes: a plot file
// takes its name from outFilePath, a port from plotterPort, and an export from the path passed in.
// plottingActive is set to 1 before an open and is 0 afterwards if the user stopped it. A failing
// open asks its question inside the call, so the answers have to be queued beforehand.
class PlotOutput : public qmtest::PlotEngine {
  protected:
    void SetUp() override {
        PlotEngine::SetUp();
        plot::plotterInitBlock = "IN;PA;";
        plot::speedCommand = "VS";
        plot::knifePressureCommand = "FS";
    }
    // Opens an export of the given mode to "export.hpgl".
    void openExport(int16_t mode) {
        plot::DISKPLOT = mode;
        plot::plottingActive = 1;
        // A variable, because the open can also write to it: a plot file or a port hands its own
        // name back this way.
        std::string path = "export.hpgl";
        plot::openPlotOutput(path);
    }
    // The user clicks button 1 (go on) or 2 (stop), having done meanwhile first.
    static void answer(int button, std::function<void()> meanwhile = {}) {
        startup::ScriptedUserAnswer a = startup::userClicks(button);
        a.meanwhile = std::move(meanwhile);
        startup::scriptedUserAnswers.push_back(a);
    }
};

TEST_F(PlotOutput, APlotFileStartsWithInitialisationSpeedAndPressure) {
    struct Case {
        int16_t velo, knifepres;
        const char* type;
        Lines start;
        int16_t kept; // knifepres afterwards
    };
    // For "Preart" the pressure is first clamped, then divided by ten and rounded, a half going to
    // the even number: 120 becomes 90 and gives FS9, 25 gives 2.5 and FS2, 35 gives 3.5 and FS4, 5
    // becomes 10 and gives FS1. The clamped value stays in knifepres. The type has to match
    // exactly, case included, so "Preart2" and "preart" send 120 unchanged.
    const Case cases[] = {
        {12, 0, "", {"IN;PA;", "VS12;"}, 0},
        {0, 80, "", {"IN;PA;", "FS80;"}, 80},
        // A "Preart" plotter takes tenths, its pressure kept within 10 to 90 in the set-up.
        {0, 120, "Preart", {"IN;PA;", "FS9;"}, 90},
        {0, 25, "Preart", {"IN;PA;", "FS2;"}, 25},
        {0, 35, "Preart", {"IN;PA;", "FS4;"}, 35},
        {0, 5, "Preart", {"IN;PA;", "FS1;"}, 10},
        {0, 120, "Preart2", {"IN;PA;", "FS120;"}, 120},
        {0, 120, "preart", {"IN;PA;", "FS120;"}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.knifepres));
        // Each case starts from fresh modules, since an open can change knifepres itself.
        qmtest::resetAllModules();
        SetUp();
        plot::velo = c.velo;
        plot::knifepres = c.knifepres;
        plot::plotterType = c.type;
        openPlot();
        EXPECT_EQ(lines(), c.start);
        EXPECT_EQ(plot::knifepres, c.kept);
    }
    EXPECT_EQ(plot::outputDeviceName, "out.plt");
    EXPECT_EQ(plot::stepsPerUnit, 1.0f);
    EXPECT_TRUE(startup::userMessageCalls.empty());
}

TEST_F(PlotOutput, NothingButTheInitialisationWithoutSpeedAndPressureCommands) {
    plot::velo = 12;
    plot::knifepres = 50;
    plot::speedCommand.clear();
    plot::knifePressureCommand.clear();
    plot::plotterInitBlock.clear();
    openPlot();
    EXPECT_EQ(bytes(), "");
}

TEST_F(PlotOutput, ExportsGetTheInitialisationLineOnly) {
    // Both are set, and SetUp supplies their commands, so their absence from the file is due to
    // the export mode alone.
    plot::velo = 12;
    plot::knifepres = 50;
    for (int16_t mode : {4, 7}) {
        openExport(mode);
        plot::closePlotOutput();
        EXPECT_EQ(platform::readWholeFile("export.hpgl"), "IN;PA;\r\n") << mode;
        EXPECT_EQ(plot::outputDeviceName, "export.hpgl");
    }
    plot::plotterInitBlock.clear();
    openExport(4);
    // With an empty initialisation an export still gets its line end, whereas a plot file stays
    // empty.
    EXPECT_EQ(platform::readWholeFile("export.hpgl"), "\r\n");
}

TEST_F(PlotOutput, TheEpsExportCountsHundredthsOfAPoint) {
    plot::plotterResolution = 1000;
    writeFile(plot::epsHeaderTemplateFile, "%%EndComments\r\n");
    openExport(plot::diskPlotEpsExport);
    // About 283.46: a point is 0.352777 mm, so a millimetre holds 2.8346 points.
    EXPECT_FLOAT_EQ(plot::stepsPerUnit, static_cast<float>(1000 * 0.1f / 0.352777));
}

TEST_F(PlotOutput, TheFirstMoveStartsFromTheOpensPositions) {
    // Values other than 0, so that the check below shows the open resetting the position.
    plot::plotterPosX = plot::plotterPosY = 7;
    openPlot();
    EXPECT_EQ(plot::plotterPosX, 0.0f);
    EXPECT_EQ(plot::lastPlotX, -500.0f);
    EXPECT_EQ(plot::lastPlotY, -500.0f);
    EXPECT_EQ(plot::prevMoveX, -1500.0f);
    EXPECT_EQ(plot::prevMoveY, -1500.0f);
}

TEST_F(PlotOutput, APlotFileThatCannotBeCreatedAsksToRetryOrStop) {
    files::outFilePath = "missing/out.plt";
    // A leftover Esc, which has to be gone once the question is answered.
    commands::lastKeyCode = 27;
    answer(2);
    plot::DISKPLOT = 1;
    plot::plottingActive = 1;
    std::string path;
    plot::openPlotOutput(path);
    EXPECT_EQ(plot::plottingActive, 0);
    EXPECT_FALSE(plot::plotOutputFile.isOpen());
    EXPECT_EQ(commands::lastKeyCode, 0);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    const startup::UserMessageCall& call = startup::userMessageCalls[0];
    EXPECT_EQ(call.text, "error 76  Path not found ? disk / printer? check the disk\r\n<266>");
    EXPECT_EQ(call.mode, 260);
    EXPECT_EQ(call.caption, "plotting");
    EXPECT_EQ(call.escAllowed, 0);
    EXPECT_EQ(plot::lastPlotX, -500.0f); // the closing step ran

    // Tried again once the folder is there.
    answer(1, [&] { std::filesystem::create_directory(dir + "/missing"); });
    // The stop above left this at 0. Button 1 then makes the same call try again, after the queued
    // step has created the folder.
    plot::plottingActive = 1;
    plot::openPlotOutput(path);
    EXPECT_EQ(plot::plottingActive, 1);
    EXPECT_EQ(path, "missing/out.plt");
    EXPECT_EQ(platform::readWholeFile("missing/out.plt"), "IN;PA;\r\n");
}

TEST_F(PlotOutput, TheSpoolerHasNoChannelYetAndSaysSo) {
    plot::plotterPort = "COM2:9600,N,8,1";
    answer(2);
    plot::DISKPLOT = 0;
    plot::plottingActive = 1;
    std::string path;
    plot::openPlotOutput(path);
    // The caller gets the full port text back, while the device name is cut after the colon.
    EXPECT_EQ(path, "COM2:9600,N,8,1");
    EXPECT_EQ(plot::outputDeviceName, "COM2:");
    EXPECT_EQ(plot::plottingActive, 0);
    ASSERT_EQ(startup::userMessageCalls.size(), 1u);
    EXPECT_EQ(startup::userMessageCalls[0].text.rfind("error 68  Device unavailable", 0), 0u);
}

} // namespace
