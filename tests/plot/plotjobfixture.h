// A plot job ready to run: a plain plotter ("IN;" as initialisation, "PU" and "PD", "," and
// ";", no end command, 400 steps per cm, 100 x 100 cm), an 800 x 600 canvas, and a drawing of
// 200 x 150 mm (one unit a millimetre) holding a square polyline, an arc and a smooth curve.
#pragma once

#include "shared/inputstate.h"
#include "shared/plottervalues.h"
#include "plot/outfiledialog.h"
#include "plot/plainplotter.h"
#include "shared/outfilelists.h"
#include "platform/canvas.h"
#include "platform/events.h"
#include "platform/files.h"
#include "plot/cutpathfilter.h"
#include "plot/plotjob.h"
#include "render/plotmoves.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/testenv.h"

#include <string>
#include <vector>

namespace qmtest {

class PlotJobTest : public QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        platform::idlePumpLimit = 1000000; // a plot pumps events once a row and a line
        usePlainPlotter();
        plot::panelSizeX = plot::panelSizeY = 40000;
        plot::skipplot = 5;
        plot::multiplot = 1;
        plot::plotterPort = "LPT1:";
        store::unitCm = 0.1f;
        platform::tekening.reset(800, 600);
        render::canvasWidth = 800;
        render::canvasHeight = 600;
        for (int n : {260, 266, 267, 268, 474, 486, 705, 858})
            startup::languageTexts[static_cast<size_t>(n)] = "<" + std::to_string(n) + ">";
        layDrawing(200, 150);
        files::outFilePath = "out.plt";
    }

    // The plate and the three figures; the plate keeps its outline in rows 1 to 6.
    static void layDrawing(float length, float width) {
        store::workAreaLength = length;
        store::workAreaWidth = width;
        layOutline(length, width);
        putRows(7, {{-2, 5}, {20, 20}, {60, 20}, {60, 60}, {20, 60}, {20, 20}});
        putRows(13, {{-3, 3}, {100, 20}, {130, 50}, {160, 20}});
        putRows(17, {{-1, 4}, {20, 100}, {60, 130}, {100, 100}, {140, 130}});
        store::recountUsedRows();
    }

    // A plot into a file as the user makes it: the plot dialog's Plot, then out.plt named in the
    // file dialog and OK.
    static void plotIntoFile() {
        plot::DISKPLOT = 1;
        plot::preparePlot("");
        files::outfileform::setFolder("C:\\");
        files::outfileform::setNameText("out.plt");
        files::outfileform::okbutton_Click();
    }

    // The plot dialog's Plot for a plot file, the file dialog then left for the job to be run
    // with out.plt.
    static void preparePlotFile() {
        plot::DISKPLOT = 1;
        plot::preparePlot("");
        files::outfileform::hide();
        files::outFilePath = "out.plt";
    }

    std::vector<std::string> lines() const { return platform::readTextLines(dir + "/out.plt"); }
};

} // namespace qmtest
