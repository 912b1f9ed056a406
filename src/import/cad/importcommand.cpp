#include "import/cad/importcommand.h"

#include "files/keptdrawing.h"
#include "files/mergeplacement.h"
#include "files/newdrawing.h"
#include "files/opendrawing.h"
#include "files/recentfiles.h"
#include "import/cad/designcadimport.h"
#include "import/cad/dxfimport.h"
#include "import/cad/dxftempfile.h"
#include "import/cad/hpglimport.h"
#include "import/cad/importtypes.h"
#include "import/postscript/importlog.h"
#include "import/postscript/postscriptimport.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/formwindows.h"
#include "platform/runtimeerror.h"
#include "pointedit/figurechaining.h"
#include "pointedit/storagemanagement.h"
#include "render/bitmapoverlay.h"
#include "render/masterpicture.h"
#include "render/menustate.h"
#include "render/pixelplotstate.h"
#include "render/redraw.h"
#include "render/selectionframe.h"
#include "render/zoomfit.h"
#include "shared/drawingname.h"
#include "shared/infowindow.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/selection.h"
#include "shared/systemvariables.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "store/workarea.h"

#include <optional>
#include <string>
#include <string_view>

namespace cad {

int16_t importTypeIndex = 0;

float progressPauseTenths = 0.1f;
float dxfPauseTenths = 10.0f;

void resetImportCommand() {
    importTypeIndex = 0;
    progressPauseTenths = 0.1f;
    dxfPauseTenths = 10.0f;
}

namespace {

const std::string crlf = "\r\n";
// The temporary file holds drawing data only beyond its header and sheet frame.
constexpr int64_t emptyDxfTemporaryFileBytes = 168;

constexpr int textReading = 180;
constexpr float infoTopBelowMainWindow = 1000.0f; // twips
constexpr float infoLeftOfMainWindowRight = 5000.0f;
constexpr int progressBars = 20;
constexpr int16_t viewColour = 10;
constexpr size_t bitmapOnOffItem = 1;

// The type as the progress names it: its list text, whose blanks line the patterns up in the
// list, with each run of blanks made one.
std::string typeName(std::string_view listText) {
    std::string name;
    for (const char c : listText)
        if (c != ' ' || (!name.empty() && name.back() != ' ')) name += c;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

void showProgress(const ImportType* type, const std::string& path) {
    startup::infoText = startup::languageText(textReading) + (type ? " (" + typeName(type->listText) + ")" : "") +
                        crlf + platform::shownPath(path) + crlf;
    commands::cursorOp(10);
    if (edit::selektet > 0) {
        edit::drawSelectionFrame(0);
        edit::selektet = 0;
        edit::tekstgeselekteerd = 0;
        edit::aantalfiguren = 0;
    }
    store::MINDERPUNT = 0;
    startup::infoTop = commands::mainWindowTop + infoTopBelowMainWindow;
    startup::infoLeft = commands::mainWindowLeft + commands::mainWindowWidth - infoLeftOfMainWindowRight;
    startup::showInfoWindow();
    commands::setMainWindowEnabled(true);
    commands::tekeningPointer = commands::CanvasPointer::hourglass;
    postscript::hideImportLog();
    platform::refreshFormWindow(commands::mainFormId);
    for (int k = 0; k < progressBars; ++k) {
        startup::infoText += "|";
        startup::repaintInfoWindow();
        commands::pause(static_cast<float>(startup::releaseMode) * progressPauseTenths);
    }
}

// The DXF reader writes the drawing into the temporary drawing file, which is then read as any
// drawing file: as the new drawing or added at the placement. Only a file this import wrote is
// loaded, and it is removed afterwards. The import's closing message follows the load, counting
// the lines the load left out for lying far off. A temporary file that could not be written was
// told by the reader: the command ends.
void importDxfDrawing(const std::string& path) {
    const DxfClosing closing = readDxfFile(path);
    if (dxfTempFileFailed) {
        render::redrawCanvas();
        return;
    }
    const bool written = dxfTempFileWritten && platform::fileExists(dxfTempFileName);
    if (written && platform::fileLength(dxfTempFileName) > emptyDxfTemporaryFileBytes) {
        // The import's closing message comes once the file is loaded: it counts the lines the
        // load left out of the drawing it was added to.
        files::getfile(dxfTempFileName);
        closeDxfImport(closing, files::farLinesLeftOut);
        store::manageStorage(999);
        render::zoomToFit();
        render::redrawCanvas();
        pointedit::chainAllFigures(0);
    } else {
        closeDxfImport(closing, 0, true);
        render::redrawCanvas();
    }
    if (written) {
        try {
            platform::deleteFile(dxfTempFileName);
        } catch (const platform::RuntimeError&) {
            // A file left behind is never loaded: the next import writes its own first.
        }
    }
    dxfTempFileWritten = false;
}

// A picture that cannot be loaded: the message with the reason (a damaged file, one too large,
// ...), and no overlay left naming the file.
void pictureFailed(const std::string& why) {
    std::string button1, button2;
    startup::showUserMessage("error in import" +
                                 (why.empty() ? "" : crlf + "The picture cannot be loaded: " + why),
                             1, "", button1, button2, 1);
    render::bitmapPath.clear();
    commands::refreshMenuState();
    startup::hideInfoWindow();
    render::redrawCanvas();
}

// The picture becomes the bitmap overlay: of a new drawing, fitted to the plate, or added at the
// placement's corner and sized by the placement.
void loadBitmapOverlay(const ImportType& type, const std::string& path) {
    const bool adding = files::addToDrawing == 1;
    if (!adding) {
        store::MAXPOINTER = 2;
        store::newDrawing(1);
        render::lastCanvasHeight = render::canvasHeight;
        render::offY = static_cast<float>(render::lastCanvasHeight - 5);
    }
    render::bitmapPath = path;
    trace::pixelWhite = trace::pixelBlack = 0;
    commands::refreshMenuState();
    std::string why;
    if (!render::loadMasterPicture(render::bitmapPath, &why)) return pictureFailed(why);
    trace::bitmapEdited = 0;
    commands::bitmapmenuitem.at(bitmapOnOffItem).checked = true;
    if (adding) {
        render::bitmapOriginX = -files::importOffsetX;
        render::bitmapOriginY = -files::importOffsetY;
    } else {
        render::bitmapOriginX = render::bitmapOriginY = 0.0f;
        files::importScale = 0.0f;
    }
    render::bitmapRotation = 0.0f;
    const auto width = static_cast<float>(render::Masterpicture.width());
    const auto height = static_cast<float>(render::Masterpicture.height());
    if (files::importScale == 0.0f) {
        const float byWidth = height / store::workAreaWidth, byLength = width / store::workAreaLength;
        render::bitmapScale = byLength > byWidth ? byLength : byWidth;
    } else if (files::importScale > 0.0f) {
        render::bitmapScale = width / files::importScale;
    } else {
        render::bitmapScale = height / -files::importScale;
    }
    if (!adding) {
        files::addRecentFile(render::bitmapPath, type.recentType);
        render::snapZoomToBitmapScale();
    }
    startup::hideInfoWindow();
    render::redrawCanvas();
}

} // namespace

void importFileCommand(int16_t& result) {
    const std::string path = files::selectedFilePath;
    if (path.empty()) {
        result = -1;
        return;
    }
    const ImportType* type = importTypeAt(importTypeIndex);
    showProgress(type, path);
    if (files::addToDrawing == 1) {
        render::viewMode = viewColour;
        commands::applyViewMode();
    }
    if (!platform::fileExists(path)) {
        platform::messageBox(platform::shownPath(path) + crlf + "no file !!", "Quillomark",
                             platform::buttonsOk);
        render::redrawCanvas();
        startup::hideInfoWindow();
        result = -1;
        return;
    }
    if (!type) return startup::hideInfoWindow();
    // The drawing as the import finds it: a file that brings nothing in (refused, empty, or
    // nothing of it the import reads) leaves it as it was, with its name and plate, never an
    // empty drawing named after the file. The drawing reader keeps it itself.
    std::optional<files::KeptDrawing> before;
    if (type->reader != ImportReader::drawing) before.emplace();
    const bool adding = files::addToDrawing == 1;
    switch (type->reader) {
    case ImportReader::drawing:
        files::getfile(path);
        break;
    case ImportReader::postScript:
        postscript::importPostScriptFile(path);
        pointedit::chainAllFigures(0);
        break;
    case ImportReader::designCad:
        importDesignCad(path);
        pointedit::chainAllFigures(0);
        break;
    case ImportReader::dxf:
        importDxfDrawing(path);
        break;
    case ImportReader::hpgl:
        importHpgl(path);
        pointedit::chainAllFigures(0);
        break;
    case ImportReader::picture:
        before->keepPicture();
        loadBitmapOverlay(*type, path);
        break;
    }
    if (before) {
        const bool nothingCameIn =
            adding ? before->unchanged() : !store::drawingHasContent() && render::bitmapPath.empty();
        if (nothingCameIn) before->putBack();
    }
    // The readers hide the Info window at their end; the drawing reader and a DXF import that
    // found nothing leave it to the command.
    startup::hideInfoWindow();
}

} // namespace cad
