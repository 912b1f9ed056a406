#include "support/testenv.h"

#include "commands/menustate.h"
#include "commands/pause.h"
#include "commands/smallhelpers.h"
#include "commands/statusbar.h"
#include "edit/selection.h"
#include "files/drawingfile.h"
#include "files/recentfiles.h"
#include "files/storagestandin.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "render/bitmapoverlay.h"
#include "render/view.h"
#include "startup/infowindow.h"
#include "startup/languagetexts.h"
#include "startup/pointlimit.h"
#include "startup/systemvariables.h"
#include "startup/units.h"
#include "store/drawinginfo.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "text/glyphoffsets.h"
#include "text/textlines.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace qmtest {

void resetAllModules() {
    platform::resetFiles();
    platform::resetClock();
    platform::resetDialogs();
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
    store::resetDrawingInfo();
    render::resetBitmapOverlay();
    startup::resetSystemVariables();
    startup::resetInfoWindow();
    text::resetGlyphOffsets();
    commands::resetStatusBar();
    commands::resetMenuState();
    commands::resetPause();
    files::resetRecentFiles();
    files::resetStorageStandIn();
    files::resetDrawingFile();
}

void QmTest::SetUp() {
    resetAllModules();
    platform::headlessDialogs = true;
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
