// A plot under way for the plot-engine tests: a plotter with the mnemonics "PU" and "PD", ","
// and ";", one step per drawing unit, a panel far larger than the moves, and the plot file
// "out.plt" opened as a plot opens it. The preview draws at a hundredth of a step per pixel.
#pragma once

#include "shared/outfilelists.h"
#include "shared/plottervalues.h"
#include "platform/events.h"
#include "platform/files.h"
#include "plot/commandwriter.h"
#include "plot/cutpathfilter.h"
#include "plot/knifecompensation.h"
#include "render/plotmoves.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "support/testenv.h"

#include <string>
#include <vector>

namespace qmtest {

class PlotEngine : public QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        platform::idlePumpLimit = 1000000; // a plot pumps events once a line
        plot::penUpCommand = "PU";
        plot::penDownCommand = "PD";
        plot::coordSeparator = ",";
        plot::commandTerminator = ";";
        plot::plotterResolution = 10; // with unitCm 0.1: one step per drawing unit
        store::unitCm = 0.1f;
        plot::skipAngleTol = 0.05f;
        plot::skipDistance = 24;
        plot::polylineSkipDistance = 5;
        plot::panelWindow = {100000, 0, 100000, 0};
        plot::previewScale = 0.01f;
        plot::previewOffsetY = 400;
        for (int n : {175, 255, 256, 265, 266, 654})
            startup::languageTexts[static_cast<size_t>(n)] = "<" + std::to_string(n) + ">";
        startup::languageTexts[265] = " printer? check the disk";
    }

    // Opens the plot file as a plot does (DISKPLOT 1).
    void openPlot() {
        plot::DISKPLOT = 1;
        files::outFilePath = "out.plt";
        plot::plottingActive = 1;
        std::string path;
        plot::openPlotOutput(path);
    }
    std::vector<std::string> lines() const { return platform::readTextLines(dir + "/out.plt"); }
    std::string bytes() const { return platform::readWholeFile(dir + "/out.plt"); }

    static void move(const char* word, double x, double y) {
        plot::PlotCommand w = word;
        plot::emitMove(w, x, y);
    }
    static void knife(const char* word, double x, double y) { plot::compensateKnife(word, x, y); }
    static void write(const char* command, double x = 0, double y = 0) { plot::writePlotterCommand(command, x, y); }
};

} // namespace qmtest
