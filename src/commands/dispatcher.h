// The command table and the dispatcher. Every command number the program handles has one entry:
// the undo point it records before it changes the drawing, whether a "did nothing" report drops
// that point again, the result it leaves for the running of commands, whether it returns before
// the closing step, the drawing tool it runs with, and its operation. The dispatcher is the one
// frame around all of them: it traps a run-time error, reports it and puts back the drawing from
// before the command, and ends by showing the main window.
#pragma once

#include "shared/mainwindowstate.h"

#include <cstdint>
#include <vector>

namespace commands {

// Results a command leaves for runCommand.
constexpr int16_t resultWindowBack = 0;  // give the main window back
constexpr int16_t resultDialogHolds = 1; // a modeless dialog now holds the user; the window stays busy
constexpr int16_t resultStayed = 6;      // the user did not leave the program

// What an operation leaves in its report when it did nothing, so its undo point goes again.
constexpr int16_t reportNothingDone = -1;

struct CommandEntry;

// One run of a command, as its operation sees it.
struct CommandCall {
    int16_t command;
    int16_t& result;           // the result code handed back to runCommand
    const CommandEntry* entry; // nullptr for a number without an entry
    int16_t report = 1;        // the operation's own report; see reportNothingDone
    bool undoRecorded = false; // this run recorded an undo point
    long statesBefore = 0;     // store::undoStatesRecorded when the run began
};

using Operation = void (*)(CommandCall&);
// The operation of a command whose work is not built yet: the command does nothing (no undo
// point, no result, no early return) but the closing step, like a number without an entry.
constexpr Operation notBuiltYet = nullptr;

// The undo point of a command: a call of pushUndoState with a caption, the number of the
// command whose name is the caption when the caption is empty, and the count, row and tag that
// make up the entry's detail.
struct UndoPoint {
    enum class When : uint8_t {
        never,
        beforeOperation, // recorded by the dispatcher before the operation runs
        byOperation,     // recorded by the operation through recordUndoPoint, where and if it applies
    };
    enum class Caption : uint8_t { commandName, menuItem, languageText };
    enum class Name : uint8_t {
        ownNumber,        // the command's own number
        number,           // nameNumber
        loadMode,         // files::loadMode: 1 open, 2 add
        importByLoadMode, // (loadMode - 1) * 52 + 3: 3 import, 55 import and add
    };
    enum class Count : uint8_t { selectedFigures, clockThirds };
    enum class Row : uint8_t { firstSelected, curRow, overlayEnd };
    enum class Tag : uint8_t { value, currentColour };

    When when = When::never;
    Caption caption = Caption::commandName;
    const std::vector<MenuControl>* menu = nullptr; // Caption::menuItem
    int16_t captionNumber = 0;                      // the menu item, or the language text
    Name name = Name::ownNumber;
    int16_t nameNumber = 0;
    Count count = Count::selectedFigures; // aantalfiguren, or the clock in seconds / 3
    Row row = Row::firstSelected;         // the first selected figure's start row, curRow or overlayEnd
    Tag tag = Tag::value;
    int32_t tagValue = 44;
};

// The result a command sets.
enum class ResultRule : uint8_t {
    untouched,
    setFirst,    // result := CommandEntry::result before the operation runs
    byOperation, // the operation sets CommandEntry::result where it applies
};

// When the dispatcher returns without its closing step.
enum class EarlyReturn : uint8_t { never, always, onResult /* when the result is CommandEntry::result */ };

// The drawing tool while the operation runs.
enum class ToolRule : uint8_t {
    untouched,
    refreshedFirst, // the tool buttons are refreshed before the operation
    during,         // toolMode while the operation runs, then the tool the user had
    selectKept,     // the select tool from before the operation on, kept afterwards
};
constexpr int16_t keyUntouched = -1;

struct CommandEntry {
    int16_t first = 0;
    int16_t last = 0;  // the range first..last; 0 for the one number first
    int16_t alias = 0; // another number the same branch serves; 0 none
    Operation operation = notBuiltYet;
    UndoPoint undo{};
    bool dropsOnNothingDone = false;
    ResultRule resultRule = ResultRule::untouched;
    int16_t result = resultWindowBack;
    EarlyReturn earlyReturn = EarlyReturn::never;
    ToolRule tool = ToolRule::untouched;
    int16_t toolMode = 0;
    int16_t presetKey = keyUntouched; // put in lastKeyCode before the operation (0 clears it)
    // Shows, views or settings only: a run-time error in it has nothing to take back, and undo
    // would take back the user's last edit instead.
    bool leavesDrawingAlone = false;
    // A drawing tool records its undo state itself before it changes the drawing: until it has,
    // a run-time error has nothing to take back either.
    bool recordsOwnUndo = false;
};

// The table in the order the dispatcher tests it. A test may replace one entry's operation and
// put it back; resetDispatcher restores the whole table.
extern std::vector<CommandEntry> commandTable;

void resetDispatcher();

// The entry that serves command, nullptr when none does.
CommandEntry* findCommandEntry(int16_t command);

// Runs command. With releaseMode 1 a run-time error is reported in a box, the state before the
// command is put back and the closing step follows; otherwise the error goes on to the caller.
void dispatchCommand(int16_t command, int16_t& result);

// Records the undo point of the call's entry now (for UndoPoint::When::byOperation).
void recordUndoPoint(CommandCall& call);

} // namespace commands
