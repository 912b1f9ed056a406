#include "commands/dispatcher.h"
#include "files/backups.h"
#include "commands/backupcommands.h"

#include "commands/inputstate.h"
#include "commands/mainwindowlayout.h"
#include "commands/menufile.h"
#include "commands/menuitems.h"
#include "commands/menustate.h"
#include "commands/messages.h"
#include "commands/palette.h"
#include "commands/statusbar.h"
#include "commands/windowsettings.h"
#include "edit/selection.h"
#include "edit/selectioncommand.h"
#include "edit/selectionframe.h"
#include "files/opendialog.h"
#include "files/mergeplacement.h"
#include "files/opendrawing.h"
#include "files/outfiledialog.h"
#include "files/recentfiles.h"
#include "files/savecommand.h"
#include "import/postscript/importlog.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "pointedit/figurechaining.h"
#include "render/bitmapoverlay.h"
#include "render/canvastools.h"
#include "render/redraw.h"
#include "render/rulers.h"
#include "render/view.h"
#include "render/viewcommands.h"
#include "render/zoomfit.h"
#include "startup/infowindow.h"
#include "startup/languagetexts.h"
#include "startup/systemvariables.h"
#include "store/drawingrows.h"
#include "store/newdrawing.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "store/undoring.h"
#include "trace/pixelplot.h"

#include <string>

namespace commands {

namespace {

using When = UndoPoint::When;

constexpr int16_t commandImportChosenFile = 1002;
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

// Open: the open dialog takes over once the user lets the current drawing go.
void showOpenDialog(CommandCall& call) {
    if (files::confirmDiscardDrawing(463) != 1) return;
    files::addToDrawing = 0;
    files::loadMode = 1;
    files::filehaalform::show();
    call.result = resultDialogHolds;
}

// Open and add: the user places the drawing to be added, then chooses it in the open dialog,
// however the placement was left.
void placeAndShowOpenDialog(CommandCall&) {
    tekeningPointer = CanvasPointer::arrow;
    files::pickMergePlacement();
    files::loadMode = 2;
    files::filehaalform::show();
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

// A recent file: opened as the drawing after the discard question. Its type after the
// apostrophe names an import; the importers come later, so such a line does nothing yet.
void openRecentFile(CommandCall& call) {
    if (files::confirmDiscardDrawing(463) != 1) return;
    std::string path, type;
    startup::splitAtApostrophe(files::recentFileLines[static_cast<size_t>(call.command - 1010)], path, type);
    if (vb::val(type) != 0) return;
    recordUndoPoint(call);
    files::loadMode = 1;
    files::selectedFilePath = path;
    files::openDrawingCommand(call.report);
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

// Select all: every figure on the plate; the tool stays the select tool.
void selectAllFigures(CommandCall&) {
    int16_t code = 211;
    edit::runSelectionCommand(code);
    refreshEditModeButtons();
}

void unloadBitmap(CommandCall&) {
    render::bitmapPath.clear();
    trace::pixelWhite = 0;
    trace::pixelBlack = 0;
    refreshMenuState();
    render::redrawCanvas();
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

CommandEntry drawingTool(int16_t command, int16_t mode, int16_t presetKey = keyUntouched) {
    return {.first = command, .tool = ToolRule::during, .toolMode = mode, .presetKey = presetKey};
}

std::vector<CommandEntry> buildCommandTable() {
    return {
        // ---- Files, program and dialogs
        untouchedDrawing(0, nothing),
        withOperation(dialog(1, ResultRule::byOperation, EarlyReturn::onResult), showOpenDialog),
        withOperation(dialog(2, ResultRule::setFirst, EarlyReturn::always), placeAndShowOpenDialog),
        dialog(3, ResultRule::byOperation, EarlyReturn::onResult),
        dialog(55, ResultRule::setFirst, EarlyReturn::always),
        {.first = 58, .operation = startNewDrawing},
        {.first = 8, .operation = save<files::saveUnderName>, .earlyReturn = EarlyReturn::always},
        {.first = 98, .operation = save<files::quickSave>, .earlyReturn = EarlyReturn::always},
        {.first = 92, .operation = save<files::saveExport>, .earlyReturn = EarlyReturn::always},
        {.first = 9,
         .resultRule = ResultRule::byOperation,
         .result = resultStayed,
         .earlyReturn = EarlyReturn::onResult},
        {.first = 49, .resultRule = ResultRule::setFirst, .result = resultDialogHolds},
        {.first = 1001,
         .operation = openChosenFile,
         .undo = undoByLoadMode(UndoPoint::Name::loadMode),
         .dropsOnNothingDone = true},
        {.first = commandImportChosenFile,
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
         .undo = recordedByOperation(undoOfTextWork()),
         .resultRule = ResultRule::byOperation,
         .result = resultDialogHolds,
         .earlyReturn = EarlyReturn::always},
        {.first = 131, .earlyReturn = EarlyReturn::always, .leavesDrawingAlone = true},
        dialog(2122, ResultRule::setFirst, EarlyReturn::always),
        {.first = 7008, .undo = undoCaptionFromMenu(bitmapmenuitem, 5), .earlyReturn = EarlyReturn::always},
        {.first = 80, .alias = 10001, .operation = writeBackupNow},
        {.first = 81, .alias = 10002, .operation = restoreABackup},
        untouchedDrawing(77, toggleAutomaticBackup),
        untouchedDrawing(79, chooseBackupInterval),
        untouchedDrawing(83, deleteAllBackups),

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
        {.first = 7, .undo = undoCaptionFromMenu(tekenmenuitem, 5)},
        {.first = 59, .undo = undoCaptionFromMenu(tekenmenuitem, 6)},
        {.first = 93, .undo = undoCaptionFromMenu(tekenmenuitem, 7)},
        selectionOperation(110),
        selectionOperation(53),
        selectionOperation(108),
        selectionOperation(95),
        selectionOperation(19),
        selectionOperation(112),
        {.first = 350, .undo = undoNamedAfter(110, 88)},
        {.first = 111, .operation = selectAllFigures, .tool = ToolRule::selectKept, .presetKey = 0},
        selectionOperation(62),
        selectionOperation(68, false),
        {.first = 2009, .undo = undoNamedAfter(240)},
        {.first = 3009, .undo = undoNamedAfter(241)},
        // Reverse direction and paint: only with a selection (and paint only in colour view).
        {.first = 5009, .undo = recordedByOperation(undoNamedAfter(43, 43))},
        {.first = 43, .undo = recordedByOperation(undoNamedAfter(43, 43))},
        {.first = 21, .undo = recordedByOperation(undoOfColour(21))},
        {.first = 2111, .undo = recordedByOperation(undoOfColour(21))},
        {.first = 401, .undo = undoCaptionFromText(87)},
        {.first = 402, .undo = undoCaptionFromText(88)},
        {.first = 403, .undo = undoCaptionFromText(89)},
        {.first = 405, .undo = undoCaptionFromText(98)},
        {.first = 406, .undo = undoCaptionFromText(102)},
        {.first = 407, .undo = undoCaptionFromText(103)},
        {.first = 410, .undo = undoCaptionFromText(109)},
        {.first = 411, .undo = undoCaptionFromText(111)},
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
        {.first = 5005, .undo = recordedByOperation(undoCaptionFromMenu(optimizeMenuItem, 3))},
        {.first = 6008, .operation = unloadBitmap, .undo = undoCaptionFromMenu(bitmapmenuitem, 4)},
        {.first = 119, .undo = undoOfTextWork()},

        // ---- Tools and selection loops
        {.first = 300, .tool = ToolRule::refreshedFirst},
        {.first = 301, .tool = ToolRule::refreshedFirst},
        {.first = 96, .tool = ToolRule::selectKept},
        {.first = 97, .tool = ToolRule::selectKept}, // the window cut records its own undo point
        // Outline: the undo point once a distance is given.
        {.first = 52, .undo = recordedByOperation(undoCaptionFromText(205)), .tool = ToolRule::selectKept},
        {.first = 48, .undo = standardUndo(), .dropsOnNothingDone = true},
        drawingTool(23, editPoints),
        drawingTool(24, editPoints, 'b'),
        drawingTool(25, editPoints, 'j'),
        drawingTool(26, editPoints, 'l'),
        drawingTool(27, editPoints, 'c'),
        drawingTool(28, editPoints, 'a'),
        drawingTool(29, editPoints, 'd'),
        drawingTool(64, editPoints, 'm'),
        drawingTool(57, editNewLine),
        drawingTool(66, editBox),
        drawingTool(20, editBezierEllipse),
        drawingTool(90, editArcCircle),
        drawingTool(69, editText), // the text tool records its own undo step

        // ---- Typed settings
        untouchedDrawing(3005, notBuiltYet),
        untouchedDrawing(2007, notBuiltYet),
        untouchedDrawing(3007, notBuiltYet),
        untouchedDrawing(10050, notBuiltYet),

        // ---- Measuring line and ruler origin
        untouchedDrawing(4444, notBuiltYet),
        untouchedDrawing(4445, notBuiltYet),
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

void reportAndRecover(CommandCall& call, const platform::RuntimeError& error) {
    platform::messageBox("Fatal error " + std::to_string(error.number()) + "  " + error.description() +
                             "  in command " + std::to_string(call.command) +
                             "\r\nnow getting last drawing before this error",
                         programTitle, platform::buttonsOk);
    // Undo puts back the newest recorded state. When this command recorded none and cannot
    // have changed the drawing, that state is the one before the user's previous edit, and
    // undo would silently take that edit back.
    const bool leftAlone = call.entry == nullptr || call.entry->leavesDrawingAlone;
    if (call.undoRecorded || !leftAlone) {
        // A state that fails to come back is left as it is: the error must not end the program.
        try {
            store::undo();
        } catch (const platform::RuntimeError&) {
        }
    }
    // The dialog that was to hold the user may never have been shown: give the window back.
    if (call.result == resultDialogHolds) call.result = resultWindowBack;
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
    bool closing = true;
    if (startup::releaseMode != 1) {
        closing = runBranch(call);
    } else {
        try {
            closing = runBranch(call);
        } catch (const platform::RuntimeError& error) {
            reportAndRecover(call, error);
            closing = true;
        }
    }
    if (closing) closingStep(command);
}

} // namespace commands
