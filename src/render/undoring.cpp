/*
 * Keeps past states of the drawing in a ring of slots and moves between them for undo and redo. A
 * push has to come before the command changes anything, since undo restores what the slot holds.
 * recordState fills a slot with a state record, the canvas picture and copies of the tables;
 * restoreUndoSlot brings these back, counters before tables. undo and redo step undoSlot between
 * undoOldest and undoNewest, and undoing from the newest slot first records the present state for
 * redo. holdState and putBackState use the same copying outside the ring, without the picture.
 */
#include "render/undoring.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "shared/windowsettings.h"
#include "shared/menutables.h"
#include "render/menustate.h"
#include "render/statusbar.h"
#include "render/selectionframe.h"
#include "shared/drawingname.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/plotmoves.h"
#include "render/bitmapoverlay.h"
#include "render/rulers.h"
#include "shared/view.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace store {

// The slot the next undo restores, or -1 while the ring is empty. After undo or redo it stands one
// slot below the state on screen, so with everything undone it lies just below undoOldest.
int16_t undoSlot = -1;
int16_t undoOldest = -1;
int16_t undoNewest = -1;
// -1 when there is nothing left to undo, with an empty ring or after the oldest state was
// restored; 0 otherwise.
int16_t undoAtOldest = -1;
std::string undoCaption, undoDetail, prevUndoCaption, prevUndoDetail, redoCaption, redoDetail;
bool redoAvailable = false;
// The slot popUndoState may drop; -1 once the last record wrote over its slot, or after an undo,
// redo or pop.
int16_t undoDropSlot = -1;
bool undoDropEmptiesRing = false;
long undoStatesRecorded = 0;

// The same index in this array and those below belongs to one state. The rows are valid up to that
// state's MAXPOINTER; entries beyond can be left from an earlier use of the slot, since copying
// overwrites the used part alone.
std::array<std::vector<Row>, undoSlotCount> undoRows;
std::array<std::vector<Row>, undoSlotCount> undoOverlayRows;
std::array<std::vector<edit::SelectionEntry>, undoSlotCount> undoSelection;
// Record n of the text lines is kept at n - 1, because record 0 is not copied.
std::array<std::vector<text::TextLineRecord>, undoSlotCount> textLineSnapshots;
std::array<UndoState, undoSlotCount> undoStates;
std::vector<platform::Canvas> BakPicture(undoSlotCount, platform::Canvas(0, 0));

namespace {

// The captions an empty ring had before the push that filled its first slot, for the pop that
// empties it again.
UndoCaptions captionsBeforeFirstPush;

UndoCaptions currentCaptions() {
    return {undoCaption, undoDetail, prevUndoCaption, prevUndoDetail, redoCaption, redoDetail};
}

void setCaptions(const UndoCaptions& c) {
    undoCaption = c.undoCaption;
    undoDetail = c.undoDetail;
    prevUndoCaption = c.prevUndoCaption;
    prevUndoDetail = c.prevUndoDetail;
    redoCaption = c.redoCaption;
    redoDetail = c.redoDetail;
}

// From -1, the empty ring, this gives 0, so the first record lands in slot 0; from the last slot
// it wraps to 0.
int16_t nextSlot(int16_t s) {
    return static_cast<int16_t>(s >= undoSlotCount - 1 ? 0 : s + 1);
}
int16_t previousSlot(int16_t s) {
    return static_cast<int16_t>(s <= 0 ? undoSlotCount - 1 : s - 1);
}

void checkSlot(int16_t s) {
    if (s < 0 || s >= undoSlotCount) platform::raiseError(platform::errSubscript);
}
size_t slotIndex(int16_t s) {
    checkSlot(s);
    return static_cast<size_t>(s);
}

// A value taken to a whole number for the record: halves to even, kept within 32 bits.
int32_t wholeNumber(double v) {
    // NaN would pass through the clamp and has no 32-bit value to cast to, so it becomes 0. In the
    // steps below 2.5 gives 2, 3.5 gives 4 and 1e12 gives 2147483647.
    if (std::isnan(v)) return 0;
    const double r = vb::roundHalfEven(v);
    return static_cast<int32_t>(std::clamp(r, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

commands::MenuControl& undoItem() {
    return commands::figuurmenuItem.at(0);
}
commands::MenuControl& redoItem() {
    return commands::figuurmenuItem.at(1);
}

void showUndoItem() {
    if (undoAtOldest == -1 || undoSlot == -1) {
        undoItem().caption = commands::undoWord;
        undoItem().enabled = false;
    } else {
        undoItem().caption = commands::undoWord + undoCaption;
        undoItem().enabled = true;
    }
}

void showRedoItem() {
    redoItem().caption = redoAvailable ? commands::redoWord + redoCaption : commands::redoWord;
    redoItem().enabled = redoAvailable;
}

// The numbers tell apart two runs of the same command: a different detail makes recordState take a
// new slot. With strDouble's leading blank, 1, 2 and 3 give " 1  2 3".
std::string detailText(int16_t a, int32_t b, int32_t c) {
    return vb::strDouble(a) + " " + vb::strDouble(b) + vb::strDouble(c);
}

// restoreStateRecord reads the same fields back except the captions and window sizes, which
// restoreUndoSlot handles, so a field added here needs its line there too. offX and offY lose
// their fraction in the record: 12.4 is kept as 12.
void fillState(UndoState& st) {
    st.canvasHeight = render::canvasHeight;
    st.canvasWidth = render::canvasWidth;
    st.offX = wholeNumber(render::offX);
    st.offY = wholeNumber(render::offY);
    st.zoom = render::zoom;
    st.editMode = commands::editMode;
    st.xScrollMin = commands::tekeningxScroll.min;
    st.yScrollMin = commands::tekeningyScroll.min;
    st.xScrollMax = commands::tekeningxScroll.max;
    st.yScrollMax = commands::tekeningyScroll.max;
    st.xScrollValue = commands::tekeningxScroll.value;
    st.yScrollValue = commands::tekeningyScroll.value;
    st.workAreaLength = workAreaLength;
    st.workAreaWidth = workAreaWidth;
    st.lastCanvasHeight = render::lastCanvasHeight;
    st.selektet = edit::selektet;
    st.tekstgeselekteerd = edit::tekstgeselekteerd;
    st.selectedTextInfo = edit::selectedTextInfo;
    st.MAXPUNT = MAXPUNT;
    st.overlayCapacity = overlayCapacity;
    st.MAXPOINTER = MAXPOINTER;
    st.overlayEnd = overlayEnd;
    st.MAXZOEK = MAXZOEK;
    st.MINDERPUNT = MINDERPUNT;
    st.overlayVisible = render::overlayVisible;
    st.bitmapPath = render::bitmapPath;
    st.bitmapScale = render::bitmapScale;
    st.bitmapOriginX = render::bitmapOriginX;
    st.bitmapOriginY = render::bitmapOriginY;
    st.bitmapRotation = render::bitmapRotation;
    st.bitmapItemCaption = commands::bitmapmenuitem.at(0).caption;
    for (size_t k = 0; k < st.bitmapItemChecks.size(); ++k)
        st.bitmapItemChecks[k] = commands::bitmapmenuitem.at(k + 1).checked;
    st.bitmapCommandEnabled = commands::tekenmenuitem.at(2).enabled;
    st.viewMode = render::viewMode;
    st.canvasDrawMode = platform::tekening.drawMode;
    st.textLineCapacity = text::textLineCapacity;
    st.aantalfiguren = edit::aantalfiguren;
    st.selRowTotal = edit::selRowTotal;
    st.selectionBox = edit::selectionBox;
    st.captions = currentCaptions();
    st.drawingFileName = files::drawingFileName;
    st.drawingFilePath = files::drawingFilePath;
    st.savedFormHeight = commands::savedFormHeight;
    st.savedFormWidth = commands::savedFormWidth;
    st.windowHeight = wholeNumber(commands::mainWindowHeight);
    st.windowWidth = wholeNumber(commands::mainWindowWidth);
    st.unitCm = unitCm;
    st.subPixelX = commands::subPixelX;
    st.subPixelY = commands::subPixelY;
    st.workAreaMargin = workAreaMargin;
    st.outlineDistance = edit::outlineDistance;
    st.outlineMaxAngle = edit::outlineMaxAngle;
}

// Puts the slot's picture on the canvas as its new background: the canvas keeps its size (a
// maximised window keeps its larger canvas, the rest takes the back colour) and its pen.
void restoreCanvasPicture(const platform::Canvas& picture) {
    // Assigning the picture replaces size, pen and modes as well, so these are read first and set
    // again after. restoreStateRecord has already set the draw mode by then, so the mode kept here
    // is the recorded one.
    platform::Canvas& c = platform::tekening;
    const int32_t w = c.width(), h = c.height();
    const int32_t pen = c.penColour, back = c.backColour, fill = c.fillColour;
    const int16_t fillStyle = c.fillStyle, drawMode = c.drawMode, drawStyle = c.drawStyle;
    c = picture;
    c.penColour = pen;
    c.backColour = back;
    c.fillColour = fill;
    c.fillStyle = fillStyle;
    c.drawMode = drawMode;
    c.drawStyle = drawStyle;
    c.currentX = c.currentY = 0;
    c.resize(w, h);
    c.refresh();
}

// Records the present state. A new slot is taken when the ring is empty, when asked, or when the
// caption or detail differs from the current entry's; otherwise the current slot is written over.
void recordState(const std::string& caption, const std::string& detail, bool takeNewSlot) {
    ++undoStatesRecorded;
    // Read before undoSlot moves, since the captions to keep and undoDropEmptiesRing both depend
    // on it.
    const bool ringEmpty = undoSlot == -1;
    if (ringEmpty || takeNewSlot || caption != undoCaption || detail != undoDetail) {
        if (ringEmpty) captionsBeforeFirstPush = currentCaptions();
        // The captions shift by one: after commands A and B, undoCaption is B and prevUndoCaption
        // is A. This has to precede fillState, which stores them with the slot, where undo later
        // finds the name of the step before.
        redoCaption.clear();
        redoDetail.clear();
        prevUndoCaption = undoCaption;
        prevUndoDetail = undoDetail;
        undoCaption = caption;
        undoDetail = detail;
        undoSlot = nextSlot(undoSlot);
        undoNewest = undoSlot;
        // Landing on undoOldest with undoAtOldest at 0 means the ring has come full circle, so the
        // mark moves up. With -1 everything had been undone and undoSlot stood just below the
        // oldest slot; the new record goes into that slot, which stays the oldest.
        if (undoOldest == -1)
            undoOldest = undoSlot;
        else if (undoAtOldest != -1 && undoOldest == undoSlot)
            undoOldest = nextSlot(undoOldest); // the oldest state is overwritten
        undoAtOldest = 0;
        redoAvailable = false;
        undoDropSlot = undoSlot;
        undoDropEmptiesRing = ringEmpty;
        showUndoItem();
        showRedoItem();
    } else {
        undoDropSlot = -1;
    }
    const size_t s = slotIndex(undoSlot);
    fillState(undoStates[s]);
    BakPicture[s] = platform::tekening;
    copyDrawingToSlot(undoSlot);
    commands::refreshMenuState();
}

// The slot grows when needed and otherwise keeps its size. With from 0 and MAXPOINTER 99 the count
// is 100, so rows 0 to 99 are copied.
template <class T>
void copyInto(std::vector<T>& slot, const std::vector<T>& table, int32_t from, int32_t count) {
    if (count <= 0) return;
    const size_t need = static_cast<size_t>(from) + static_cast<size_t>(count);
    // The tables are sized at every reset; a capacity raised since then grows the slot here.
    if (slot.size() < need) slot.resize(need);
    std::copy_n(table.begin() + from, count, slot.begin() + from);
}

// The tables' used parts into copies (a slot's or a held state's): rows 0..MAXPOINTER, overlay
// rows 0..overlayEnd, the selection entries and text-line records 1..textLineCapacity.
void copyTablesTo(std::vector<Row>& rows, std::vector<Row>& overlay, std::vector<edit::SelectionEntry>& selection,
                  std::vector<text::TextLineRecord>& textLines) {
    checkRowRange(0, MAXPOINTER);
    checkOverlayRowRange(0, overlayEnd);
    if (edit::aantalfiguren > edit::selectionListLast + 1) platform::raiseError(platform::errSubscript);
    const int32_t capacity = text::textLineCapacity;
    if (capacity < 0 || text::textLines.size() < static_cast<size_t>(capacity) + 1)
        platform::raiseError(platform::errSubscript);

    copyInto(rows, drawingRows, 0, MAXPOINTER + 1);
    copyInto(overlay, overlayRows, 0, overlayEnd + 1);
    const int32_t selected = std::max<int32_t>(edit::aantalfiguren, 0);
    if (selection.size() < static_cast<size_t>(selected)) selection.resize(static_cast<size_t>(selected));
    std::copy_n(edit::selectionList.begin(), selected, selection.begin());
    textLines.assign(text::textLines.begin() + 1, text::textLines.begin() + 1 + capacity);
}

// The copies back into the tables, made afresh at the capacities; the counters are restored
// first.
void copyTablesFrom(const std::vector<Row>& rows, const std::vector<Row>& overlay,
                    const std::vector<edit::SelectionEntry>& selection,
                    const std::vector<text::TextLineRecord>& textLines) {
    // aantalfiguren and textLineCapacity are read from the live state, so restoreStateRecord has
    // to run first; otherwise the number of entries copied back would follow the state being left.
    const int32_t selected = std::max<int32_t>(edit::aantalfiguren, 0);
    const int32_t capacity = text::textLineCapacity;
    // Tested before the assign calls below wipe the live tables: the used ends must fit the
    // capacities, and the copies must hold as many entries as the counters claim.
    if (MAXPUNT < 0 || overlayCapacity < 0 || MAXPOINTER > MAXPUNT || overlayEnd > overlayCapacity ||
        rows.size() < static_cast<size_t>(MAXPOINTER) + 1 || overlay.size() < static_cast<size_t>(overlayEnd) + 1 ||
        selected > edit::selectionListLast + 1 || selection.size() < static_cast<size_t>(selected) ||
        capacity < 0 || textLines.size() < static_cast<size_t>(capacity))
        platform::raiseError(platform::errSubscript);

    // The table gets its recorded capacity back, and the rows after the used end are blank. With
    // MAXPUNT 5000 and MAXPOINTER 1200 it has 5001 rows, of which 0 to 1200 come from the copy.
    drawingRows.assign(static_cast<size_t>(MAXPUNT) + 1, Row{});
    std::copy_n(rows.begin(), MAXPOINTER + 1, drawingRows.begin());
    overlayRows.assign(static_cast<size_t>(overlayCapacity) + 1, Row{});
    std::copy_n(overlay.begin(), overlayEnd + 1, overlayRows.begin());
    edit::selectionList.fill(edit::SelectionEntry{});
    std::copy_n(selection.begin(), selected, edit::selectionList.begin());
    text::textLines.assign(static_cast<size_t>(capacity) + 1, text::TextLineRecord{});
    std::copy_n(textLines.begin(), capacity, text::textLines.begin() + 1);
}

// The state record's values, all but the captions and the window's size.
void restoreStateRecord(const UndoState& st) {
    render::canvasHeight = st.canvasHeight;
    render::canvasWidth = st.canvasWidth;
    render::offX = static_cast<float>(st.offX);
    render::offY = static_cast<float>(st.offY);
    render::zoom = st.zoom;
    commands::editMode = st.editMode;

    commands::tekeningxScroll.min = st.xScrollMin;
    commands::tekeningyScroll.min = st.yScrollMin;
    commands::tekeningxScroll.max = st.xScrollMax;
    commands::tekeningyScroll.max = st.yScrollMax;
    commands::tekeningxScroll.value = st.xScrollValue;
    commands::tekeningyScroll.value = st.yScrollValue;

    workAreaLength = st.workAreaLength;
    workAreaWidth = st.workAreaWidth;
    render::lastCanvasHeight = st.lastCanvasHeight;
    edit::selektet = st.selektet;
    edit::tekstgeselekteerd = st.tekstgeselekteerd;
    edit::selectedTextInfo = st.selectedTextInfo;

    MAXPUNT = st.MAXPUNT;
    overlayCapacity = st.overlayCapacity;
    MAXPOINTER = st.MAXPOINTER;
    overlayEnd = st.overlayEnd;
    MAXZOEK = st.MAXZOEK;
    MINDERPUNT = st.MINDERPUNT;

    render::overlayVisible = st.overlayVisible;
    render::bitmapPath = st.bitmapPath;
    render::bitmapScale = st.bitmapScale;
    render::bitmapOriginX = st.bitmapOriginX;
    render::bitmapOriginY = st.bitmapOriginY;
    render::bitmapRotation = st.bitmapRotation;
    commands::bitmapmenuitem.at(0).caption = st.bitmapItemCaption;
    for (size_t i = 0; i < st.bitmapItemChecks.size(); ++i)
        commands::bitmapmenuitem.at(i + 1).checked = st.bitmapItemChecks[i];
    commands::tekenmenuitem.at(2).enabled = st.bitmapCommandEnabled;

    render::viewMode = st.viewMode;
    platform::tekening.drawMode = st.canvasDrawMode;

    text::textLineCapacity = st.textLineCapacity;
    edit::aantalfiguren = st.aantalfiguren;
    edit::selRowTotal = st.selRowTotal;
    edit::selectionBox = st.selectionBox;

    files::drawingFileName = st.drawingFileName;
    files::drawingFilePath = st.drawingFilePath;

    unitCm = st.unitCm;
    commands::subPixelX = st.subPixelX;
    commands::subPixelY = st.subPixelY;
    workAreaMargin = st.workAreaMargin;
    edit::outlineDistance = st.outlineDistance;
    edit::outlineMaxAngle = st.outlineMaxAngle;
}

} // namespace

void resetUndoRing() {
    undoStatesRecorded = 0;
    undoSlot = undoOldest = undoNewest = undoAtOldest = -1;
    setCaptions(UndoCaptions{});
    redoAvailable = false;
    undoDropSlot = -1;
    undoDropEmptiesRing = false;
    captionsBeforeFirstPush = UndoCaptions{};
    for (size_t s = 0; s < undoSlotCount; ++s) {
        undoRows[s].clear();
        undoOverlayRows[s].clear();
        undoSelection[s].clear();
        textLineSnapshots[s].clear();
        undoStates[s] = UndoState{};
        BakPicture[s].reset(0, 0);
    }
}

// Starts an empty ring with slot tables sized by the present capacities. Unlike resetUndoRing it
// leaves the captions, state records and pictures as they are; with the marks at -1 the old states
// can no longer be reached.
void resetUndo() {
    for (size_t s = 0; s < undoSlotCount; ++s) {
        undoRows[s].assign(static_cast<size_t>(MAXPUNT) + 1, Row{});
        undoOverlayRows[s].assign(static_cast<size_t>(overlayCapacity) + 1, Row{});
        textLineSnapshots[s].assign(static_cast<size_t>(std::max<int16_t>(text::textLineCapacity, 0)),
                                    text::TextLineRecord{});
        undoSelection[s].assign(static_cast<size_t>(edit::selectionListLast) + 1, edit::SelectionEntry{});
    }
    undoOldest = undoNewest = undoSlot = undoAtOldest = -1;
    redoAvailable = false;
    undoDropSlot = -1;
    showRedoItem();
    showUndoItem();
}

void copyDrawingToSlot(int16_t s) {
    const size_t k = slotIndex(s);
    copyTablesTo(undoRows[k], undoOverlayRows[k], undoSelection[k], textLineSnapshots[k]);
}

void copyDrawingFromSlot(int16_t s) {
    const size_t k = slotIndex(s);
    copyTablesFrom(undoRows[k], undoOverlayRows[k], undoSelection[k], textLineSnapshots[k]);
}

// Takes a copy of the present state for putBackState. offX and offY are kept a second time as they
// are, since the record holds them rounded.
HeldState holdState() {
    HeldState held;
    fillState(held.state);
    held.offX = render::offX;
    held.offY = render::offY;
    copyTablesTo(held.rows, held.overlayRows, held.selection, held.textLines);
    return held;
}

// The record goes first because it sets the counters copyTablesFrom works by; the exact offsets
// then replace the rounded ones. Captions, ring marks and the canvas picture keep their present
// values.
void putBackState(const HeldState& held) {
    restoreStateRecord(held.state);
    render::offX = held.offX;
    render::offY = held.offY;
    copyTablesFrom(held.rows, held.overlayRows, held.selection, held.textLines);
}

// An empty caption is filled from commandNames in the caller's own string, so the name is still
// there after the call. Pushing the same caption and detail again writes over the current slot.
void pushUndoState(std::string& caption, int16_t command, int16_t a, int32_t b, int32_t c) {
    if (caption.empty()) {
        if (command < 0 || command > commands::lastNamedCommand) platform::raiseError(platform::errSubscript);
        caption = commands::commandNames[static_cast<size_t>(command)][0];
    }
    recordState(caption, detailText(a, b, c), false);
}

// Pushes if some row differs from the current slot's copy by more than 0.01 in x or y; into an
// empty ring it pushes without comparing.
void pushUndoIfChanged(std::string& caption, int16_t command, int16_t a, int32_t b, int32_t c) {
    if (undoSlot != -1) {
        const size_t k = slotIndex(undoSlot);
        const std::vector<Row>& copy = undoRows[k];
        // Rows past the slot's own used end were not copied: they count as free there.
        const int32_t copied =
            std::min<int32_t>(undoStates[k].MAXPOINTER, static_cast<int32_t>(copy.size()) - 1);
        checkRowRange(0, MAXPOINTER);
        bool changed = false;
        for (int32_t r = 0; r <= MAXPOINTER && !changed; ++r) {
            // If MAXPOINTER grew from 100 to 105, rows 101 to 105 are compared with blank rows, so
            // a coordinate beyond 0.01 there counts as a change.
            const Row was = r <= copied ? copy[static_cast<size_t>(r)] : Row{};
            const Row& now = drawingRows[static_cast<size_t>(r)];
            changed = std::fabs(now.x - was.x) > 0.01f || std::fabs(now.y - was.y) > 0.01f;
        }
        if (!changed) return;
    }
    pushUndoState(caption, command, a, b, c);
}

// Takes back the last push without touching the drawing. Redo states that the push cut off do not
// come back.
void popUndoState() {
    // Only a slot the last push took is dropped: dropping after a push that wrote over the
    // current entry would lose that entry, and on an empty ring it would step below the ring.
    if (undoDropSlot == -1 || undoDropSlot != undoSlot) {
        undoDropSlot = -1;
        return;
    }
    undoDropSlot = -1;
    if (undoDropEmptiesRing) {
        undoSlot = undoOldest = undoNewest = undoAtOldest = -1;
        setCaptions(captionsBeforeFirstPush);
    } else {
        // Kept because the test below needs the dropped slot. When that was the oldest, the push
        // had followed a complete undo, so there is again nothing left to undo.
        const int16_t old = undoSlot;
        undoSlot = previousSlot(undoSlot);
        const UndoCaptions& c = undoStates[slotIndex(undoSlot)].captions;
        undoCaption = c.undoCaption;
        undoDetail = c.undoDetail;
        prevUndoCaption = c.prevUndoCaption;
        prevUndoDetail = c.prevUndoDetail;
        undoNewest = undoSlot;
        undoAtOldest = old == undoOldest ? -1 : 0;
    }
    redoAvailable = false;
    showUndoItem();
    showRedoItem();
    commands::updatebewerkmode();
    commands::refreshMenuState();
    commands::updateStatusBar();
}

// With A pushed to slot 0 and B to slot 1, the first undo records the present in slot 2, restores
// slot 1, offers B for redo and leaves undoSlot at 0 for undoing A. The second restores slot 0 and
// sets undoAtOldest to -1.
void undo() {
    // At the oldest state the slot before it holds nothing valid (or a state from before the
    // ring wrapped): restoring it would replace the drawing with it.
    if (undoSlot == -1 || undoAtOldest == -1) return;
    // Copied now, because recordState and restoreUndoSlot both replace these captions.
    const std::string c0 = undoCaption, d0 = undoDetail;
    if (undoSlot == undoNewest) {
        // The present state in a slot of its own, so that redo can bring it back. Writing it
        // over the current slot (same caption and detail) would destroy the state to restore.
        const int16_t before = undoSlot;
        recordState(c0, detailText(0, 0, 0), true);
        undoSlot = before;
    }
    // Has to follow recordState, which marks its new slot for dropping; popUndoState must not
    // remove the state redo needs.
    undoDropSlot = -1;
    undoAtOldest = undoSlot == undoOldest ? -1 : 0;
    restoreUndoSlot(0);
    redoCaption = c0;
    redoDetail = d0;
    // The slot was recorded with empty redo captions. Storing them here lets a later redo that
    // stops at this slot name the command that comes next.
    UndoCaptions& kept = undoStates[slotIndex(undoSlot)].captions;
    kept.redoCaption = c0;
    kept.redoDetail = d0;
    undoCaption = prevUndoCaption;
    undoDetail = prevUndoDetail;
    redoAvailable = true;
    showRedoItem();
    undoSlot = previousSlot(undoSlot);
    showUndoItem();
    commands::updatebewerkmode();
    commands::refreshMenuState();
}

void redo() {
    if (undoSlot == -1 || !redoAvailable) return;
    undoDropSlot = -1;
    // undoSlot stands one below the state on screen, so the next state is two slots up. With slot
    // 1 on screen and undoSlot at 0, redo loads slot 2 and leaves undoSlot at 1.
    undoSlot = nextSlot(nextSlot(undoSlot));
    restoreUndoSlot(0);
    // prevUndoCaption of the loaded slot names the command that led to the restored state, the one
    // undo would now take back.
    undoCaption = prevUndoCaption;
    undoDetail = prevUndoDetail;
    undoAtOldest = 0;
    // The newest slot holds the state undo recorded for redo, and nothing lies beyond it.
    redoAvailable = undoSlot != undoNewest;
    showRedoItem();
    undoSlot = previousSlot(undoSlot);
    showUndoItem();
    commands::updatebewerkmode();
}

// The record is restored before the rest: it sets the draw mode that restoreCanvasPicture keeps
// and the counters that copyDrawingFromSlot sizes by. The captions loaded here are the slot's own;
// undo and redo adjust them afterwards, together with undoSlot.
void restoreUndoSlot(int16_t) {
    const size_t k = slotIndex(undoSlot);
    const UndoState& st = undoStates[k];
    setCaptions(st.captions);
    restoreStateRecord(st);

    commands::resizeMode = -1;
    commands::savedFormHeight = st.savedFormHeight;
    commands::savedFormWidth = st.savedFormWidth;
    // A maximised window keeps its size; the recorded one applies to the other window states.
    if (commands::mainWindowState != commands::windowMaximised) {
        commands::mainWindowHeight = static_cast<float>(st.windowHeight);
        commands::mainWindowWidth = static_cast<float>(st.windowWidth);
    }

    // The picture comes back as it was: the drawing is not drawn again from the rows.
    restoreCanvasPicture(BakPicture[k]);
    plot::plottingActive = 0;
    plot::captureMode = 0;
    copyDrawingFromSlot(undoSlot);

    render::drawRulers();
    if (edit::selektet > 0) edit::updateSelectionFrameAndLabels();
}

} // namespace store
