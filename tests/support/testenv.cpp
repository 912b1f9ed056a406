#include "support/testenv.h"

#include "commands/inputstate.h"
#include "commands/mainwindowstate.h"
#include "commands/menufile.h"
#include "commands/smallhelpers.h"
#include "edit/selection.h"
#include "platform/canvas.h"
#include "files/outfilelists.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "render/canvasbatches.h"
#include "render/pens.h"
#include "render/view.h"
#include "startup/languagetexts.h"
#include "startup/pointlimit.h"
#include "startup/units.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "text/textlines.h"
#include "trace/scanwindow.h"
#include "commands/windowrefresh.h"
#include "edit/selectionframe.h"
#include "files/currentdrawing.h"
#include "plot/movesink.h"
#include "plot/plottersetup.h"
#include "render/bitmapoverlay.h"
#include "render/fillpaint.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "store/undoring.h"
#include "store/workarea.h"
#include "text/fontsubstitution.h"
#include "trace/pixelplot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace qmtest {

void resetAllModules() {
    platform::resetFiles();
    platform::resetClock();
    platform::resetDialogs();
    platform::resetEvents();
    commands::resetSmallHelpers();
    startup::resetUnits();
    startup::resetLanguageTexts();
    store::resetSegmentBuffer();
    store::resetDrawingRows();
    store::resetFinders();
    store::resetFigureBox();
    store::resetExtents();
    startup::resetPointLimit();
    edit::resetSelection();
    text::resetTextLines();
    render::resetView();
    platform::resetCanvas();
    render::resetPens();
    render::resetCanvasBatches();
    commands::resetMainWindowState();
    commands::resetMenuFile();
    commands::resetInputState();
    files::resetOutfileLists();
    trace::resetScanWindow();
    commands::resetWindowRefresh();
    edit::resetSelectionFrame();
    files::resetCurrentDrawing();
    plot::resetMoveSink();
    plot::resetPlotterSetup();
    render::resetBitmapOverlay();
    render::resetFillPaint();
    render::resetRedraw();
    render::resetRulers();
    store::resetUndoRing();
    store::resetWorkArea();
    text::resetFontSubstitution();
    trace::resetPixelplot();
}

void QmTest::SetUp() {
    resetAllModules();
    platform::headlessDialogs = true;
    platform::scriptedInput = true;
    std::string tmpl = (std::filesystem::temp_directory_path() / "qmtest-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    ASSERT_NE(::mkdtemp(buf.data()), nullptr);
    dir = buf.data();
    oldCwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
    platform::driveRoot = dir;
    platform::programFolder = dir;
}

void QmTest::TearDown() {
    std::error_code ec;
    std::filesystem::current_path(oldCwd, ec);
    std::filesystem::remove_all(dir, ec);
}

std::string QmTest::writeFile(const std::string& name, const std::string& bytes) {
    std::string path = dir + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

} // namespace qmtest
