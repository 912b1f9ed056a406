#include "commands/dispatcher.h"
#include "pointedit/storagemanagement.h"
#include "commands/unitchange.h"
#include "files/backups.h"
#include "commands/backupcommands.h"

#include "shared/inputstate.h"
#include "commands/mainwindowlayout.h"
#include "commands/measuring.h"
#include "commands/menufile.h"
#include "commands/menuitems.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "shared/palette.h"
#include "shared/smallhelpers.h"
#include "commands/windowinput.h"
#include "render/statusbar.h"
#include "shared/windowsettings.h"
#include "edit/envelope.h"
#include "shared/selection.h"
#include "edit/filldirection.h"
#include "edit/outline.h"
#include "edit/outlinedistance.h"
#include "edit/selectioncommand.h"
#include "render/selectionframe.h"
#include "edit/align.h"
#include "edit/wholedrawing.h"
#include "edit/selecttool.h"
#include "edit/windowcut.h"
#include "import/cad/importcommand.h"
#include "import/cad/importform.h"
#include "platform/events.h"
#include "plot/plotdialog.h"
#include "plot/plotjob.h"
#include "plot/plotorder.h"
#include "pointedit/pointeditor.h"
#include "pointedit/newlinetool.h"
#include "pointedit/measure.h"
#include "pointedit/shapedrag.h"
#include "render/arcgeometry.h"
#include "commands/exitprogram.h"
#include "commands/kleurform.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/workarea.h"
#include "store/defaulttextline.h"
#include "text/fontviewform.h"
#include "text/multilineform.h"
#include "text/textcommands.h"
#include "trace/scanform.h"
#include "files/opendialog.h"
#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "plot/outfiledialog.h"
#include "files/recentfiles.h"
#include "commands/savecommand.h"
#include "import/postscript/importlog.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "plot/plotjob.h"
#include "pointedit/figurechaining.h"
#include "render/bitmapoverlay.h"
#include "render/canvastools.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "commands/viewcommands.h"
#include "render/zoomfit.h"
#include "shared/infowindow.h"
#include "commands/kleurform.h"
#include "shared/languagetexts.h"
#include "shared/systemvariables.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "render/undoring.h"
#include "render/pixelplotstate.h"

#include <cmath>
#include <string>

namespace commands {

namespace {

using When = UndoPoint::When;

constexpr int16_t commandImportChosenFile = 1002;
// The Extra menu's About item, as the menu files number it.
constexpr int16_t commandAbout = 194;
constexpr int16_t viewNormal = 0, viewWireFrame = 1, viewColour = 10;

// ---- Checked access to what the undo captions read

const std::string& languageTextAt(int16_t n) {
    if (n < 0 || static_cast<size_t>(n) >= startup::languageTexts.size())
        platform::raiseError(platform::errSubscript);
    return startup::languageTexts[static_cast<size_t>(n)];
}

// ---- Undo points

UndoPoint standardUndo() {
    UndoPoint u;
    u.when = When::beforeOperation;
    return u;
}

UndoPoint undoNamedAfter(int16_t command, int32_t tag = 44) {
    UndoPoint u = standardUndo();
    u.name = UndoPoint::Name::number;
    u.nameNumber = command;
    u.tagValue = tag;
    return u;
}

UndoPoint undoByLoadMode(UndoPoint::Name name) {
    UndoPoint u = standardUndo();
    u.name = name;
    return u;
}

// Captions of their own go with command number 0.
UndoPoint undoCaptionFromMenu(const std::vector<MenuControl>& menu, int16_t item) {
    UndoPoint u = undoNamedAfter(0);
    u.caption = UndoPoint::Caption::menuItem;
    u.menu = &menu;
    u.captionNumber = item;
    return u;
}

UndoPoint undoCaptionFromText(int16_t text) {
    UndoPoint u = undoNamedAfter(0);
    u.caption = UndoPoint::Caption::languageText;
    u.captionNumber = text;
    return u;
}

UndoPoint undoOfOverlay(int16_t item) {
    UndoPoint u = undoCaptionFromMenu(overlaymenuitem, item);
    u.row = UndoPoint::Row::overlayEnd;
    return u;
}

// Text dialog and text conversion: one entry for repetitions within three seconds at one row.
UndoPoint undoOfTextWork() {
    UndoPoint u = standardUndo();
    u.count = UndoPoint::Count::clockThirds;
    u.row = UndoPoint::Row::curRow;
    u.tagValue = 48;
    return u;
}

UndoPoint undoOfColour(int16_t command) {
    UndoPoint u = undoNamedAfter(command);
    u.tag = UndoPoint::Tag::currentColour;
    return u;
}

UndoPoint recordedByOperation(UndoPoint u) {
    u.when = When::byOperation;
    return u;
}

int16_t undoNameNumber(const UndoPoint& u, int16_t command) {
    switch (u.name) {
    case UndoPoint::Name::ownNumber:
        return command;
    case UndoPoint::Name::number:
        return u.nameNumber;
    case UndoPoint::Name::loadMode:
        return files::loadMode;
    case UndoPoint::Name::importByLoadMode:
        return vb::checkInteger((files::loadMode - 1) * 52LL + 3);
    }
    return command;
}

// ---- Operations

void nothing(CommandCall&) {}

void redraw(CommandCall&) {
    render::redrawCanvas();
}

// Open (the open dialog) and import (the import dialog): the dialog takes over once the user
// lets the current drawing go.
template <void (*showDialog)()> void discardThenShow(CommandCall& call) {
    if (files::confirmDiscardDrawing(463) != 1) return;
    files::addToDrawing = 0;
    files::loadMode = 1;
    showDialog();
    call.result = resultDialogHolds;
}

// Open and add, import and add: the user places the drawing to be added, then chooses it in the
// dialog, however the placement was left.
template <void (*showDialog)()> void placeThenShow(CommandCall&) {
    tekeningPointer = CanvasPointer::arrow;
    files::pickMergePlacement();
    files::loadMode = 2;
    showDialog();
}

// The save and export dialog, when it opened, holds the user until its OK or cancel.
template <int16_t kind> void save(CommandCall& call) {
    int16_t k = kind;
    files::saveCommand(k);
    if (files::outfileform::form.visible) call.result = resultDialogHolds;
}

void openChosenFile(CommandCall& call) {
    files::openDrawingCommand(call.report);
}

// A recent file, after the discard question: opened as the drawing when the type after its
// apostrophe reads 0 (also empty or not a number), else imported with that type.
void openRecentFile(CommandCall& call) {
    if (files::confirmDiscardDrawing(463) != 1) return;
    std::string path, type;
    files::splitRecentFileLine(files::recentFileLines[static_cast<size_t>(call.command - 1010)], path, type);
    recordUndoPoint(call);
    files::loadMode = 1;
    files::selectedFilePath = path;
    const double importType = vb::val(type);
    if (importType == 0) return files::openDrawingCommand(call.report);
    // A recent file is imported on its own, never added (an "Import and add" cancelled before
    // may have left addToDrawing at 1).
    cad::importTypeIndex = vb::CInt(importType);
    files::addToDrawing = 0;
    cad::importFileCommand(call.report);
}

void importChosenFile(CommandCall& call) {
    cad::importFileCommand(call.report);
}

// The result code (0) is the exit's mode; it comes back 6 when the user stays.
void leaveProgram(CommandCall& call) {
    startup::exitProgram(call.result);
}

void startPlot(CommandCall&) {
    plot::startPlotCommand();
}

// The text dialog for one text; the table editor for several, which the command does not wait for.
void showTextDialog(CommandCall& call) {
    if (edit::tekstgeselekteerd > 1) {
        text::multilineform::show();
        return;
    }
    recordUndoPoint(call);
    text::fontviewform::show();
    call.result = resultDialogHolds;
}

void showTextTable(CommandCall&) {
    text::multilineform::show();
}

// The vectorise dialog holds the whole window until it is left.
void showVectoriseDialog(CommandCall&) {
    setMainWindowEnabled(false);
    trace::vectoriseAbort = 0;
    trace::scanform::show();
}

void writeBackupNow(CommandCall&) {
    files::writeBackup();
}

void restoreABackup(CommandCall&) {
    files::restoreBackup();
}

void chooseBackupInterval(CommandCall&) {
    askBackupInterval();
}

void deleteAllBackups(CommandCall&) {
    deleteBackups();
}

// The program's name and version.
void showAbout(CommandCall&) {
    platform::messageBox("Quillomark\r\n" + startup::versionText + startup::versionDate + "\r\nfor Linux",
                         "About Quillomark");
}

// A view the canvas already shows only needs the status labels.
void setViewMode(int16_t mode, bool refreshMenus = false) {
    const int16_t before = render::viewMode;
    render::viewMode = mode;
    applyViewMode();
    if (refreshMenus) refreshMenuState();
    if (before == mode)
        updateStatusBar();
    else
        render::redrawCanvas();
}

void showColourView(CommandCall&) {
    setViewMode(viewColour);
}

void showNormalView(CommandCall&) {
    setViewMode(viewNormal);
}

// From its one-key short-cut the wire-frame view toggles with the normal view; from the menu or
// its tool button it only switches on.
void showWireFrame(CommandCall&) {
    if (lastMenuCaption.find("ShortCut") != std::string::npos)
        setViewMode(static_cast<int16_t>((render::viewMode + 1) % 2), true);
    else
        setViewMode(viewWireFrame);
}

// The window lays itself out again at once although a command runs (resizeMode -1).
void toggleRulers(CommandCall&) {
    showRulers = static_cast<int16_t>((showRulers + 1) % 2);
    refreshMenuState();
    resizeMode = -1;
    Form_Resize();
}

template <int16_t code> void view(CommandCall&) {
    render::viewCommand(code);
}

template <int16_t code> void overlay(CommandCall&) {
    render::overlayLayerCommand(code);
}

void toggleAutoRedraw(CommandCall&) {
    MenuControl& item = menuItemAt(schermmenuItem, 6);
    item.checked = !item.checked;
    autoRedraw = item.checked ? -1 : 0;
}

// Bitmap items 1 shown, 2 fast, 3 lighter: the redraw follows their check marks.
template <int16_t item> void toggleBitmapCheck(CommandCall&) {
    MenuControl& m = menuItemAt(bitmapmenuitem, item);
    m.checked = !m.checked;
    render::redrawCanvas();
}

void magnify(CommandCall&) {
    render::magnifyScreenRect();
}

void cursorToTopOfCanvas(CommandCall&) {
    cursorOp(4, 100, 0);
}

void takeOwnColour(CommandCall&) {
    if (linecolbox.visible) {
        ownColour = linecolbox.backColour;
        pipetkleurbox.backColour = ownColour;
        pipetkleurbox.visible = true;
    } else {
        ownColour = noColour;
        pipetkleurbox.visible = false;
    }
}

void startNewDrawing(CommandCall&) {
    if (files::confirmDiscardDrawing(137) != 1) return;
    store::newDrawing(0);
    render::redrawCanvas();
}

void toggleAutomaticBackup(CommandCall&) {
    startup::backupOn = static_cast<int16_t>((startup::backupOn + 1) % 2);
    refreshMenuState();
}

void undoCommand(CommandCall&) {
    store::undo();
}

void redoCommand(CommandCall&) {
    store::redo();
}

void compactDrawing(CommandCall& call) {
    edit::endSelection(); // the optimise submenu's commands first end the selection
    recordUndoPoint(call);
    store::curRow = 1;
    store::manageStorage(999);
    render::zoomToFit();
    render::redrawCanvas();
}

void chainFigures(CommandCall& call) {
    edit::endSelection(); // the optimise submenu's commands first end the selection
    recordUndoPoint(call);
    pointedit::chainAllFigures(0);
}

// The colour chooser holds the user until its OK (command 2111) or its cancel (command 0).
void showColourChooser(CommandCall&) {
    files::loadMode = 1;
    startup::kleurform::show();
}

void unloadBitmap(CommandCall&) {
    render::bitmapPath.clear();
    trace::pixelWhite = 0;
    trace::pixelBlack = 0;
    refreshMenuState();
    render::redrawCanvas();
}

template <int16_t direction> void turnDrawing(CommandCall&) {
    edit::rotateDrawing90(direction);
}

void mirrorWholeDrawing(CommandCall&) {
    edit::mirrorDrawing();
}

// The numeric selection commands: the operation's code is the report, -1 when its dialog was
// left without a value.
template <int16_t code> void onSelection(CommandCall& call) {
    int16_t c = code;
    edit::runSelectionCommand(c);
    call.report = c;
}

// Select all inside the work area: the select tool stays afterwards.
void selectAll(CommandCall&) {
    int16_t code = 211;
    edit::runSelectionCommand(code);
    refreshEditModeButtons();
}

void deleteSelected(CommandCall& call) {
    edit::deleteSelection(call.report);
}

void envelopeDeform(CommandCall&) {
    edit::envelopeDeformCommand();
}

template <int16_t place> void reorder(CommandCall&) {
    int16_t mode = place;
    edit::reorderSelection(mode);
}

void reverseDirection(CommandCall& call) {
    if (edit::selektet <= 0) return;
    recordUndoPoint(call);
    edit::reverseSelectionDirection();
}

// Paint from the palette: only in colour view and with a selection; otherwise a beep.
void paintSelection(CommandCall& call) {
    if (render::viewMode != viewColour || edit::selektet < 1) return platform::beep();
    recordUndoPoint(call);
    int16_t mode = 1;
    edit::normaliseSelectionDirection(mode);
}

// Paint from the colour chooser: only with a selection.
void paintFromChooser(CommandCall& call) {
    if (edit::selektet <= 0) return;
    recordUndoPoint(call);
    int16_t mode = 2;
    edit::normaliseSelectionDirection(mode);
}

// 401 to 411 align by the codes 101 to 111.
void align(CommandCall& call) {
    edit::alignSelection(static_cast<int16_t>(call.command - 300));
}

void optimisePlotOrder(CommandCall& call) {
    edit::endSelection(); // the optimise submenu's commands first end the selection
    recordUndoPoint(call);
    plot::optimisePlotOrder();
}

void textToFigures(CommandCall&) {
    text::convertTextToFigures();
}

// ---- Tools and selection loops

template <int16_t mode> void selectionLoop(CommandCall&) {
    edit::selectionMouseLoop(mode);
}

// The pick starts at the middle of the canvas.
void pickAtCanvasMiddle() {
    mouseButton = 0;
    render::pickX = static_cast<float>(render::canvasWidth / 2);
    render::pickY = static_cast<float>(render::canvasHeight / 2);
}

constexpr int16_t keyEsc = 27;
constexpr int waitSliceMs = 10;

void pumpAndWait() {
    platform::pumpEvents();
    if (mouseButton == 0) platform::waitForInput(waitSliceMs);
}

// Pick figures: without a selection the user's first press starts the selection loop.
void pickFigures(CommandCall&) {
    showMessage(247, "");
    pickAtCanvasMiddle();
    if (edit::selektet != 0) return;
    while (mouseButton == 0)
        pumpAndWait();
    edit::selectionMouseLoop(0);
}

void cutAlongWindow(CommandCall&) {
    edit::windowCutCommand();
}

// Outline: a selection first (Esc before any press ends it), then the distance on the move
// and scale frame; the undo point only once a distance is given.
void outlineSelection(CommandCall& call) {
    showMessage(206, "");
    pickAtCanvasMiddle();
    if (edit::selektet == 0) {
        while (mouseButton == 0) {
            pumpAndWait();
            if (lastKeyCode == keyEsc) return;
        }
        edit::selectionMouseLoop(0);
    }
    if (edit::selektet != 1) return;
    float distance = 0;
    const int16_t view = render::viewMode;
    render::viewMode = viewNormal;
    applyViewMode();
    platform::tekening.drawMode = platform::drawModeXorPen;
    edit::askOutlineDistance(distance);
    render::viewMode = view;
    applyViewMode();
    if (distance == 0) return;
    recordUndoPoint(call);
    edit::makeOutlineOfSelection(distance);
    platform::tekening.refresh();
}

void measure(CommandCall&) {
    pointedit::measureDistance();
}

void editPointsOfLine(CommandCall&) {
    pointedit::pointEditor();
}

void drawNewLine(CommandCall&) {
    int16_t mode = 1;
    pointedit::newLineTool(mode);
}

template <int16_t mode> void dragAShape(CommandCall&) {
    pointedit::dragShape(mode);
}

void typeText(CommandCall&) {
    text::faceNameToString(text::defaultTextLine, edit::selectedTextInfo);
    text::typeTextInDrawing();
}

// ---- Typed settings

// Lengths typed in the display unit, or in millimetres while the unit is cm.
struct LengthUnit {
    float factor;     // centimetres per typed unit
    std::string text; // " mm.", " inch", ...
};

LengthUnit typedLengthUnit() {
    if (startup::unitNameShort == "cm.") return {startup::displayUnitFactor / 10, " mm."};
    return {startup::displayUnitFactor, " " + startup::unitName};
}

// Asks one value with the shown value as default; true with v when a value was given.
bool askTypedValue(const std::string& text, const std::string& caption, float shown, const std::string& picture,
                   float& v) {
    std::string answer = formatNumber(shown, picture) + "  ";
    std::string second;
    const int16_t r = startup::showUserMessage(text, startup::messageTypedValue, caption, answer, second, 1);
    if ((r != startup::answerValueGiven && r != startup::answerFirstButton) || answer.empty()) return false;
    v = static_cast<float>(vb::val(answer));
    return true;
}

std::string withoutLastFour(const std::string& text) {
    return text.size() <= 4 ? std::string() : text.substr(0, text.size() - 4);
}

// The margin around the drawing; whatever the answer, the menu opens again on the margin item,
// whose caption shows the margin.
void askWorkAreaMargin(CommandCall&) {
    const LengthUnit unit = typedLengthUnit();
    float v = 0;
    if (askTypedValue(withoutLastFour(languageTextAt(604)) + unit.text, languageTextAt(603),
                      store::workAreaMargin / unit.factor, " ##0.0###", v) &&
        v >= 0 && v < static_cast<float>(201 / unit.factor)) {
        store::workAreaMargin = v * unit.factor;
        startup::refreshUnitCaptions();
    }
    openMenuItemPlace(menuItemPlaceOf(3005));
}

// The outline distance, signed; below 101 drawing units either way.
void askOutlineDistanceSetting(CommandCall&) {
    const LengthUnit unit = typedLengthUnit();
    const std::string& name = languageTextAt(203);
    float v = 0;
    if (askTypedValue(name + " [" + unit.text + "]", name, edit::outlineDistance / unit.factor, " ##0.0###", v) &&
        v != 0 && std::abs(v) < static_cast<float>(101 * store::unitCm / unit.factor)) {
        edit::outlineDistance = v * unit.factor;
        startup::refreshUnitCaptions();
    }
}

void askFlatteningAngle(CommandCall&) {
    const std::string& name = languageTextAt(210);
    float v = 0;
    if (askTypedValue(name + " 30 - 90 " + languageTextAt(212), name, edit::outlineMaxAngle, "#####.#", v) &&
        v >= 30 && v < 91) {
        edit::outlineMaxAngle = v;
        startup::refreshUnitCaptions();
    }
}

constexpr double degreesPerRadian = 57.29577951;

void askBitmapRotation(CommandCall&) {
    float v = 0;
    if (askTypedValue(" give bitmaprotation in degrees ", "",
                      static_cast<float>(render::bitmapRotation * degreesPerRadian), " ##0.0###", v) &&
        std::abs(v) < 10) {
        render::bitmapRotation = static_cast<float>(v / degreesPerRadian);
        render::redrawCanvas();
    }
}

void measureWithLine(CommandCall&) {
    measuringLineCommand();
}

void placeRulerOrigin(CommandCall&) {
    rulerOriginCommand();
}

// ---- Entries of the families

// Shows, views, settings and dialogs that leave the drawing as it is.
CommandEntry untouchedDrawing(int16_t command, Operation operation) {
    return {.first = command, .operation = operation, .leavesDrawingAlone = true};
}

// A modeless dialog takes over: the result first, then straight back to runCommand.
CommandEntry dialog(int16_t command, ResultRule rule, EarlyReturn earlyReturn) {
    return {.first = command,
            .resultRule = rule,
            .result = resultDialogHolds,
            .earlyReturn = earlyReturn,
            .leavesDrawingAlone = true};
}

CommandEntry withOperation(CommandEntry e, Operation operation) {
    e.operation = operation;
    return e;
}

// A numeric operation on the selection, run in select mode; its dialog left empty reports -1.
CommandEntry selectionOperation(int16_t command, bool drops = true) {
    return {.first = command,
            .undo = standardUndo(),
            .dropsOnNothingDone = drops,
            .tool = ToolRule::during,
            .toolMode = editSelect,
            .presetKey = 0};
}

CommandEntry drawingTool(int16_t command, Operation operation, int16_t mode, int16_t presetKey = keyUntouched) {
    return {.first = command,
            .operation = operation,
            .tool = ToolRule::during,
            .toolMode = mode,
            .presetKey = presetKey,
            .recordsOwnUndo = true};
}

std::vector<CommandEntry> buildCommandTable() {
    return {
        // ---- Files, program and dialogs
        untouchedDrawing(0, nothing),
        withOperation(dialog(1, ResultRule::byOperation, EarlyReturn::onResult), discardThenShow<files::filehaalform::show>),
        withOperation(dialog(2, ResultRule::setFirst, EarlyReturn::always), placeThenShow<files::filehaalform::show>),
        withOperation(dialog(3, ResultRule::byOperation, EarlyReturn::onResult), discardThenShow<cad::importform::show>),
        withOperation(dialog(55, ResultRule::setFirst, EarlyReturn::always), placeThenShow<cad::importform::show>),
        {.first = 58, .operation = startNewDrawing},
        {.first = 8, .operation = save<files::saveUnderName>, .earlyReturn = EarlyReturn::always},
        {.first = 98, .operation = save<files::quickSave>, .earlyReturn = EarlyReturn::always},
        {.first = 92, .operation = save<files::saveExport>, .earlyReturn = EarlyReturn::always},
        // A failure of the exit (the settings cannot be written) keeps the drawing as it is.
        {.first = 9,
         .operation = leaveProgram,
         .resultRule = ResultRule::byOperation,
         .result = resultStayed,
         .earlyReturn = EarlyReturn::onResult,
         .leavesDrawingAlone = true},
        {.first = 49, .operation = startPlot, .resultRule = ResultRule::setFirst, .result = resultDialogHolds},
        {.first = 1001,
         .operation = openChosenFile,
         .undo = undoByLoadMode(UndoPoint::Name::loadMode),
         .dropsOnNothingDone = true},
        {.first = commandImportChosenFile,
         .operation = importChosenFile,
         .undo = undoByLoadMode(UndoPoint::Name::importByLoadMode),
         .dropsOnNothingDone = true},
        // Recent files: the undo point once the question is answered with 1.
        {.first = 1010,
         .last = 1019,
         .operation = openRecentFile,
         .undo = recordedByOperation(undoNamedAfter(1)),
         .dropsOnNothingDone = true},
        // Text dialog: the undo point only for the dialog of one text.
        {.first = 71,
         .operation = showTextDialog,
         .undo = recordedByOperation(undoOfTextWork()),
         .resultRule = ResultRule::byOperation,
         .result = resultDialogHolds,
         .earlyReturn = EarlyReturn::always},
        {.first = 131, .operation = showTextTable, .earlyReturn = EarlyReturn::always, .leavesDrawingAlone = true},
        withOperation(dialog(2122, ResultRule::setFirst, EarlyReturn::always), showColourChooser),
        {.first = 7008, .operation = showVectoriseDialog, .undo = undoCaptionFromMenu(bitmapmenuitem, 5), .earlyReturn = EarlyReturn::always},
        {.first = 80, .alias = 10001, .operation = writeBackupNow},
        {.first = 81, .alias = 10002, .operation = restoreABackup},
        untouchedDrawing(77, toggleAutomaticBackup),
        untouchedDrawing(79, chooseBackupInterval),
        untouchedDrawing(83, deleteAllBackups),
        untouchedDrawing(commandAbout, showAbout),

        // ---- View and display
        untouchedDrawing(10, redraw),
        untouchedDrawing(156, redraw),
        // Zoom all may rescale a drawing far too large or small for the canvas, keeping its
        // lengths true: no undo point, as for every view.
        untouchedDrawing(11, view<1>),
        untouchedDrawing(12, view<2>),
        untouchedDrawing(13, view<4>),
        untouchedDrawing(22, view<5>),
        untouchedDrawing(511, view<6>),
        untouchedDrawing(4, view<7>),
        untouchedDrawing(121, showColourView),
        untouchedDrawing(122, showNormalView),
        untouchedDrawing(15, showWireFrame),
        untouchedDrawing(120, toggleRulers),
        untouchedDrawing(18, toggleAutoRedraw),
        untouchedDrawing(201, overlay<8>),
        untouchedDrawing(2004, overlay<8>),
        untouchedDrawing(3008, toggleBitmapCheck<1>),
        untouchedDrawing(4008, toggleBitmapCheck<2>),
        untouchedDrawing(5008, toggleBitmapCheck<3>),
        untouchedDrawing(10000, cursorToTopOfCanvas),
        untouchedDrawing(20001, magnify),
        untouchedDrawing(42, takeOwnColour),
        untouchedDrawing(5, nothing),
        untouchedDrawing(16, nothing),
        untouchedDrawing(56, nothing),
        untouchedDrawing(123, nothing),
        untouchedDrawing(2008, nothing),
        untouchedDrawing(20000, nothing),

        // ---- Editing the drawing and the selection
        {.first = 140, .operation = undoCommand},
        {.first = 141, .operation = redoCommand},
        {.first = 7, .operation = turnDrawing<1>, .undo = undoCaptionFromMenu(tekenmenuitem, 5)},
        {.first = 59, .operation = turnDrawing<2>, .undo = undoCaptionFromMenu(tekenmenuitem, 6)},
        {.first = 93, .operation = mirrorWholeDrawing, .undo = undoCaptionFromMenu(tekenmenuitem, 7)},
        withOperation(selectionOperation(110), onSelection<209>),
        withOperation(selectionOperation(53), onSelection<204>),
        withOperation(selectionOperation(108), onSelection<208>),
        withOperation(selectionOperation(95), onSelection<200>),
        withOperation(selectionOperation(19), onSelection<202>),
        withOperation(selectionOperation(112), onSelection<207>),
        // The nudge keeps its undo point whatever it reports.
        {.first = 350, .operation = onSelection<350>, .undo = undoNamedAfter(110, 88)},
        {.first = 111, .operation = selectAll, .tool = ToolRule::selectKept, .presetKey = 0},
        withOperation(selectionOperation(62), deleteSelected),
        withOperation(selectionOperation(68, false), envelopeDeform),
        {.first = 2009, .operation = reorder<1>, .undo = undoNamedAfter(240)},
        {.first = 3009, .operation = reorder<2>, .undo = undoNamedAfter(241)},
        // Reverse direction and paint: only with a selection (and paint only in colour view).
        {.first = 5009, .operation = reverseDirection, .undo = recordedByOperation(undoNamedAfter(43, 43))},
        {.first = 43, .operation = reverseDirection, .undo = recordedByOperation(undoNamedAfter(43, 43))},
        {.first = 21, .operation = paintSelection, .undo = recordedByOperation(undoOfColour(21))},
        {.first = 2111, .operation = paintFromChooser, .undo = recordedByOperation(undoOfColour(21))},
        {.first = 401, .operation = align, .undo = undoCaptionFromText(87)},
        {.first = 402, .operation = align, .undo = undoCaptionFromText(88)},
        {.first = 403, .operation = align, .undo = undoCaptionFromText(89)},
        {.first = 405, .operation = align, .undo = undoCaptionFromText(98)},
        {.first = 406, .operation = align, .undo = undoCaptionFromText(102)},
        {.first = 407, .operation = align, .undo = undoCaptionFromText(103)},
        {.first = 410, .operation = align, .undo = undoCaptionFromText(109)},
        {.first = 411, .operation = align, .undo = undoCaptionFromText(111)},
        {.first = 3004, .operation = overlay<1>, .undo = undoOfOverlay(1)},
        {.first = 4004, .operation = overlay<2>, .undo = undoOfOverlay(2)},
        {.first = 5004, .operation = overlay<3>, .undo = undoOfOverlay(3)},
        {.first = 6004, .operation = overlay<4>, .undo = undoOfOverlay(4)},
        // The optimise submenu: the undo point after the selection has ended.
        {.first = 2005,
         .operation = compactDrawing,
         .undo = recordedByOperation(undoCaptionFromMenu(optimizeMenuItem, 0))},
        {.first = 4005,
         .operation = chainFigures,
         .undo = recordedByOperation(undoCaptionFromMenu(optimizeMenuItem, 2))},
        {.first = 5005,
         .operation = optimisePlotOrder,
         .undo = recordedByOperation(undoCaptionFromMenu(optimizeMenuItem, 3))},
        {.first = 6008, .operation = unloadBitmap, .undo = undoCaptionFromMenu(bitmapmenuitem, 4)},
        {.first = 119, .operation = textToFigures, .undo = undoOfTextWork()},

        // ---- Tools and selection loops
        {.first = 300, .operation = selectionLoop<0>, .tool = ToolRule::refreshedFirst},
        {.first = 301, .operation = selectionLoop<1>, .tool = ToolRule::refreshedFirst},
        {.first = 96, .operation = pickFigures, .tool = ToolRule::selectKept},
        {.first = 97, .operation = cutAlongWindow, .tool = ToolRule::selectKept}, // the window cut records its own undo point
        // Outline: the undo point once a distance is given.
        {.first = 52, .operation = outlineSelection, .undo = recordedByOperation(undoCaptionFromText(205)), .tool = ToolRule::selectKept},
        {.first = 48, .operation = measure, .undo = standardUndo()},
        drawingTool(23, editPointsOfLine, editPoints),
        drawingTool(24, editPointsOfLine, editPoints, 'b'),
        drawingTool(25, editPointsOfLine, editPoints, 'j'),
        drawingTool(26, editPointsOfLine, editPoints, 'l'),
        drawingTool(27, editPointsOfLine, editPoints, 'c'),
        drawingTool(28, editPointsOfLine, editPoints, 'a'),
        drawingTool(29, editPointsOfLine, editPoints, 'd'),
        drawingTool(64, editPointsOfLine, editPoints, 'm'),
        drawingTool(57, drawNewLine, editNewLine),
        drawingTool(66, dragAShape<1>, editBox),
        drawingTool(20, dragAShape<4>, editBezierEllipse),
        drawingTool(90, dragAShape<2>, editArcCircle),
        drawingTool(69, typeText, editText), // the text tool records its own undo step

        // ---- Typed settings
        untouchedDrawing(3005, askWorkAreaMargin),
        untouchedDrawing(2007, askOutlineDistanceSetting),
        untouchedDrawing(3007, askFlatteningAngle),
        untouchedDrawing(10050, askBitmapRotation),

        // ---- Measuring line and ruler origin
        untouchedDrawing(4444, measureWithLine),
        untouchedDrawing(4445, placeRulerOrigin),
    };
}

bool serves(const CommandEntry& e, int16_t command) {
    if (e.last != 0) return command >= e.first && command <= e.last;
    return command == e.first || (e.alias != 0 && command == e.alias);
}

void setPresetKey(const CommandEntry& e) {
    if (e.presetKey != keyUntouched) lastKeyCode = e.presetKey;
}

void runWithTool(const CommandEntry& e, CommandCall& call) {
    switch (e.tool) {
    case ToolRule::untouched:
        setPresetKey(e);
        e.operation(call);
        return;
    case ToolRule::refreshedFirst:
        refreshEditModeButtons();
        setPresetKey(e);
        e.operation(call);
        return;
    case ToolRule::selectKept:
        editMode = editSelect;
        refreshEditModeButtons();
        setPresetKey(e);
        e.operation(call);
        return;
    case ToolRule::during: {
        const int16_t before = editMode;
        editMode = e.toolMode;
        refreshEditModeButtons();
        setPresetKey(e);
        e.operation(call);
        editMode = before;
        refreshEditModeButtons();
        return;
    }
    }
}

// Runs the command's branch; false when it returns before the closing step.
bool runBranch(CommandCall& call) {
    const CommandEntry* e = call.entry;
    if (e == nullptr || e->operation == notBuiltYet) return true;
    if (e->undo.when == When::beforeOperation) recordUndoPoint(call);
    if (e->resultRule == ResultRule::setFirst) call.result = e->result;
    call.report = 1;
    runWithTool(*e, call);
    if (e->dropsOnNothingDone && call.undoRecorded && call.report == reportNothingDone) store::popUndoState();
    switch (e->earlyReturn) {
    case EarlyReturn::never:
        return true;
    case EarlyReturn::always:
        return false;
    case EarlyReturn::onResult:
        return call.result != e->result;
    }
    return true;
}

// The modeless dialogs a command may show, each by its shown flag and how it is hidden.
struct ModelessDialog {
    bool* visible;
    void (*showState)(); // on its window, when it has one
};

std::vector<ModelessDialog> modelessDialogs() {
    return {{&files::filehaalform::form.visible,
             [] {
                 if (files::filehaalform::windowHooks.showState) files::filehaalform::windowHooks.showState(false);
             }},
            {&files::outfileform::form.visible,
             [] {
                 if (files::outfileform::windowHooks.showState) files::outfileform::windowHooks.showState();
             }},
            {&cad::importform::form.visible,
             [] {
                 if (cad::importform::windowHooks.showState) cad::importform::windowHooks.showState(false);
             }},
            {&plot::plotform.visible, plot::showPlotformState},
            {&text::fontviewform::form.visible,
             [] {
                 if (text::fontviewform::hooks.showState) text::fontviewform::hooks.showState();
             }},
            {&text::multilineform::form.visible,
             [] {
                 if (text::multilineform::hooks.showState) text::multilineform::hooks.showState();
             }},
            {&startup::kleurform::visible, nullptr},
            {&trace::scanform::visible, [] { trace::scanform::showState(); }}};
}

// What a command's failure must not leave behind: the dialogs it showed and the main window it
// disabled.
struct WindowsBefore {
    std::vector<bool> dialogsShown;
    bool mainWindowEnabled;
};

WindowsBefore windowsNow() {
    WindowsBefore w{{}, mainWindowEnabled};
    for (const ModelessDialog& d : modelessDialogs())
        w.dialogsShown.push_back(*d.visible);
    return w;
}

void putWindowsBack(const WindowsBefore& before) {
    const std::vector<ModelessDialog> dialogs = modelessDialogs();
    for (size_t i = 0; i < dialogs.size(); ++i) {
        if (before.dialogsShown[i] || !*dialogs[i].visible) continue;
        *dialogs[i].visible = false;
        if (dialogs[i].showState != nullptr) dialogs[i].showState();
    }
    if (before.mainWindowEnabled && !mainWindowEnabled) setMainWindowEnabled(true);
}

void reportAndRecover(CommandCall& call, const platform::RuntimeError& error, const WindowsBefore& windows) {
    platform::messageBox("Fatal error " + std::to_string(error.number()) + "  " + error.description() +
                             "  in command " + std::to_string(call.command) +
                             "\r\nnow getting last drawing before this error",
                         programTitle, platform::buttonsOk);
    // Undo puts back the newest recorded state. When this command recorded none and cannot
    // have changed the drawing, that state is the one before the user's previous edit, and
    // undo would silently take that edit back.
    const bool leftAlone = call.entry == nullptr || call.entry->leavesDrawingAlone;
    const bool recordsOwnUndo = call.entry != nullptr && call.entry->recordsOwnUndo;
    const bool recorded = call.undoRecorded || store::undoStatesRecorded != call.statesBefore;
    if (recorded || (!leftAlone && !recordsOwnUndo)) {
        // A state that fails to come back is left as it is: the error must not end the program.
        try {
            store::undo();
        } catch (const platform::RuntimeError&) {
        }
    }
    // The dialog that was to hold the user may never have been shown, or shown and left with
    // nothing to answer it: it goes, and the window comes back.
    if (call.result == resultDialogHolds) call.result = resultWindowBack;
    putWindowsBack(windows);
}

// Shows the main window in front; after an import also the import log and the info window.
void closingStep(int16_t command) {
    mainWindowVisible = true;
    ++mainWindowShows;
    if (command != commandImportChosenFile) return;
    if (postscript::impcommentVisible) postscript::focusImportLog();
    if (startup::infoVisible) startup::showInfoWindow();
}

} // namespace

std::vector<CommandEntry> commandTable = buildCommandTable();

void resetDispatcher() {
    commandTable = buildCommandTable();
}

CommandEntry* findCommandEntry(int16_t command) {
    for (CommandEntry& e : commandTable)
        if (serves(e, command)) return &e;
    return nullptr;
}

void recordUndoPoint(CommandCall& call) {
    if (call.entry == nullptr) return;
    const UndoPoint& u = call.entry->undo;
    std::string caption;
    int16_t name = 0;
    switch (u.caption) {
    case UndoPoint::Caption::commandName:
        name = undoNameNumber(u, call.command);
        break;
    case UndoPoint::Caption::menuItem:
        caption = menuItemAt(*u.menu, u.captionNumber).caption;
        break;
    case UndoPoint::Caption::languageText:
        caption = languageTextAt(u.captionNumber);
        break;
    }
    const int16_t count = u.count == UndoPoint::Count::clockThirds
                              ? vb::CInt(platform::secondsSinceMidnight() / 3.0)
                              : edit::aantalfiguren;
    int32_t row = 0;
    switch (u.row) {
    case UndoPoint::Row::firstSelected:
        row = vb::CLng(edit::selectionList[0].startRow);
        break;
    case UndoPoint::Row::curRow:
        row = store::curRow;
        break;
    case UndoPoint::Row::overlayEnd:
        row = store::overlayEnd;
        break;
    }
    const int32_t tag = u.tag == UndoPoint::Tag::currentColour ? currentColour : u.tagValue;
    store::pushUndoState(caption, name, count, row, tag);
    call.undoRecorded = true;
}

void dispatchCommand(int16_t command, int16_t& result) {
    CommandCall call{command, result, findCommandEntry(command)};
    call.statesBefore = store::undoStatesRecorded;
    bool closing = true;
    if (startup::releaseMode != 1) {
        closing = runBranch(call);
    } else {
        const WindowsBefore windows = windowsNow();
        try {
            closing = runBranch(call);
        } catch (const platform::RuntimeError& error) {
            reportAndRecover(call, error, windows);
            closing = true;
        }
    }
    if (closing) closingStep(command);
}

} // namespace commands
