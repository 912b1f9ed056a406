// The undo ring: ten slots, each holding the whole editable state (rows, overlay, selection,
// text lines, view, window, menus and the canvas picture) as it stood before an action, with
// the captions of the undo and redo menu items.
#pragma once

#include "shared/selection.h"
#include "platform/canvas.h"
#include "store/drawingrows.h"
#include "store/textlines.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace store {

constexpr int16_t undoSlotCount = 10;

// The captions of the undo ring: what undo would take back, the entry before it, and what redo
// would bring back.
struct UndoCaptions {
    std::string undoCaption, undoDetail, prevUndoCaption, prevUndoDetail, redoCaption, redoDetail;
};

// Everything but the tables that a slot keeps.
struct UndoState {
    int16_t canvasHeight = 0, canvasWidth = 0;
    // The view offsets in whole pixels. 32-bit, and the window sizes too: a far pan or a
    // window wider than 16 bits of twips must not make recording the state fail.
    int32_t offX = 0, offY = 0;
    float zoom = 1.0f;
    int16_t editMode = 0;
    int32_t xScrollMin = 0, yScrollMin = 0, xScrollMax = 0, yScrollMax = 0, xScrollValue = 0,
            yScrollValue = 0;
    float workAreaLength = 0.0f, workAreaWidth = 0.0f;
    int16_t lastCanvasHeight = 0;
    int16_t selektet = 0;
    int16_t tekstgeselekteerd = 0;
    std::string selectedTextInfo;
    int32_t MAXPUNT = 0, overlayCapacity = 0, MAXPOINTER = 0, overlayEnd = 0, MAXZOEK = 0, MINDERPUNT = 0;
    int16_t overlayVisible = 0;
    std::string bitmapPath;
    float bitmapScale = 1.0f, bitmapOriginX = 0.0f, bitmapOriginY = 0.0f, bitmapRotation = 0.0f;
    std::string bitmapItemCaption;          // bitmap menu item 0
    std::array<bool, 4> bitmapItemChecks{}; // bitmap menu items 1 to 4
    bool bitmapCommandEnabled = true;       // drawing menu item 2
    int16_t viewMode = 0;
    int16_t canvasDrawMode = platform::drawModeCopyPen;
    int16_t textLineCapacity = 0;
    int16_t aantalfiguren = 0;
    int32_t selRowTotal = 0;
    edit::SelectionBox selectionBox;
    UndoCaptions captions; // as they stood once the state was recorded
    std::string drawingFileName;
    std::string drawingFilePath;
    int32_t savedFormHeight = 0, savedFormWidth = 0;
    int32_t windowHeight = 0, windowWidth = 0; // twips
    float unitCm = 0.1f, subPixelX = 0.0f, subPixelY = 0.0f, workAreaMargin = 0.0f, outlineDistance = 0.0f,
          outlineMaxAngle = 0.0f;
};

// Ring position: -1 while the ring is empty, else slots 0 to 9.
extern int16_t undoSlot;     // the slot undo restores: the state before the last recorded action
extern int16_t undoOldest;   // the oldest slot still valid
extern int16_t undoNewest;   // the newest slot written
extern int16_t undoAtOldest; // -1 once undo has restored the oldest slot (undo disabled), else 0
// The present captions, field by field as in UndoCaptions.
extern std::string undoCaption, undoDetail, prevUndoCaption, prevUndoDetail, redoCaption, redoDetail;
// True after an undo, and after a redo that did not reach the newest slot: the redo item is
// offered exactly then.
extern bool redoAvailable;
// The slot the last push took, which popUndoState may drop; -1 when the last push wrote over
// the current slot or anything else has happened since. undoDropEmptiesRing: that push found
// the ring empty.
extern int16_t undoDropSlot;
extern bool undoDropEmptiesRing;

// Per slot: rows 0..MAXPOINTER of drawingRows, rows 0..overlayEnd of overlayRows, selection
// entries 0..aantalfiguren - 1, text-line records 1..textLineCapacity, the state record and the
// canvas picture.
extern std::array<std::vector<Row>, undoSlotCount> undoRows;
extern std::array<std::vector<Row>, undoSlotCount> undoOverlayRows;
extern std::array<std::vector<edit::SelectionEntry>, undoSlotCount> undoSelection;
extern std::array<std::vector<text::TextLineRecord>, undoSlotCount> textLineSnapshots;
extern std::array<UndoState, undoSlotCount> undoStates;
extern std::vector<platform::Canvas> BakPicture;

// States recorded since the start: a command's error recovery tells from it whether the command
// recorded one of its own.
extern long undoStatesRecorded;

// Start state: an empty ring without tables, no captions.
void resetUndoRing();

// Records the present state before an action. An empty caption becomes, in the caller's
// variable too, the name of the command (0..280, else error 9). The detail is the number texts
// of a, a blank, b and c. The same caption and detail as the current entry write over the
// current slot; anything else, or an empty ring, takes the next slot.
void pushUndoState(std::string& caption, int16_t command, int16_t a, int32_t b, int32_t c);
// pushUndoState, but only when some row 0..MAXPOINTER differs from the current slot's copy by
// more than 0.01 in x or y (always when the ring is empty).
void pushUndoIfChanged(std::string& caption, int16_t command, int16_t a, int32_t b, int32_t c);
// Drops the state the last push took a slot for, when the action turned out cancelled. After a
// push that wrote over the current slot, or twice, it drops nothing.
void popUndoState();
// Restores the state before the last action; the first undo after a push records the present
// state first, so that redo can bring it back. Nothing on an empty ring or at the oldest state.
void undo();
// Brings back the state an undo took away; nothing unless an undo left one to bring back.
void redo();
// Re-applies slot undoSlot (mode is always 0): state, canvas picture and tables, then the rulers.
void restoreUndoSlot(int16_t mode);
// The table copies between the drawing and slot s (0..9, else error 9); the copy back expects
// the counters already restored.
void copyDrawingToSlot(int16_t s);
void copyDrawingFromSlot(int16_t s);
// Sizes the tables for the present capacities and empties the ring; the captions stay.
void resetUndo();

// The editable state held outside the ring by an action that puts it back whole when it ends
// with nothing done (an open or an import that brings nothing in): the state record, the used
// rows of both tables, the selection and the text lines. The canvas picture is not held: the
// caller draws the drawing again.
struct HeldState {
    UndoState state;
    float offX = 0.0f, offY = 0.0f; // the view offsets as they were, not in whole pixels
    std::vector<Row> rows, overlayRows;
    std::vector<edit::SelectionEntry> selection;
    std::vector<text::TextLineRecord> textLines;
};
HeldState holdState();
// Puts the held state back (the tables at the held capacities); the undo ring and its captions,
// the window's size and the canvas picture stay as they are.
void putBackState(const HeldState& held);

} // namespace store
