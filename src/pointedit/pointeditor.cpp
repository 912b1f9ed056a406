/*
 * Runs an interactive session on one line at a time: pick a point, then loop over keys and mouse
 * until the line is stored or dropped. The edited line lives in segmentBuf in canvas pixels, with
 * curRow, curType, curCount and curPoint as shared cursor, and reaches the drawing only through a
 * commit, on Enter or on stepping into a joined line, or through the run's own operations. Lines
 * and the marker are drawn by XOR, so each change has to draw the old state away before altering
 * it and draw the new one after. Code that loads another line must save and restore the buffer and
 * cursor around it.
 */
#include "pointedit/pointeditor.h"
#include "pointedit/storagemanagement.h"
#include "render/workareafit.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "render/selectionframe.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "shared/cursorpoint.h"
#include "pointedit/directionmarker.h"
#include "pointedit/editedline.h"
#include "pointedit/figurechaining.h"
#include "pointedit/panprompt.h"
#include "pointedit/picking.h"
#include "pointedit/pointalign.h"
#include "pointedit/pointeditrun.h"
#include "render/arcgeometry.h"
#include "render/pathwalker.h"
#include "render/redraw.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "render/figureboxrefresh.h"
#include "store/segmentbuffer.h"
#include "store/storage.h"
#include "render/undoring.h"
#include "store/workarea.h"

#include <cstdlib>

namespace pointedit {

namespace {

using commands::lastKeyCode;
using commands::mouseButton;
using commands::mouseX;
using commands::mouseY;
using store::curCount;
using store::curPoint;
using store::curRow;
using store::curType;
using store::Row;
using store::segmentBuf;

constexpr int16_t keyEnter = 13, keyEsc = 27, keyCtrl = 200, keyInsert = 201, keyDelete = 202;
constexpr int16_t keyPlus = '+', keyMinus = '-', keySnap = ',', keyInfo = 'i';
constexpr int16_t textEditPoints = 568, textClickALine = 86;
constexpr int16_t wireFrameView = 1;
constexpr int16_t undoDetailCode = 44;
constexpr int idleWaitMilliseconds = 20;
// The pan question's answers as the editor reads them.
constexpr int16_t panAnswerPlus = 101, panAnswerMinus = 99, panAnswerYes = 100, panAnswerNo = 1;

const char* const editorHelp = "  +,-, ENTER, ESC, L, C, A, M, INS, DEL,( ,=snap), J, B, D      ,Ctrl";

// The preset letters of commands 24 to 29 and 64 and the prompt text of each.
struct Preset {
    int16_t key;
    int16_t promptText;
};
constexpr Preset presets[] = {{'b', 570}, {'j', 571}, {'l', 573}, {'a', 574}, {'c', 577}, {'m', 579}, {'d', 129}};

int16_t promptTextOf(int16_t presetKey) {
    for (const Preset& p : presets)
        if (p.key == presetKey) return p.promptText;
    return textEditPoints;
}

// Turns input into calls on a PointEditRun, which it holds by reference and which must outlive it.
// pickLine has to return true before startEditing is called, and pass is repeated after that until
// it returns false.
class EditorLoop {
  public:
    explicit EditorLoop(PointEditRun& run) : r(run) {}

    // Picking: false when the run ended before a line was picked.
    bool pickLine();
    void startEditing();
    // One pass of the edit loop; false when the run has ended.
    bool pass();

  private:
    PointEditRun& r;

    bool step(int16_t direction);
    bool stepIntoLine(int32_t row, bool forward);
    void afterStep();
    void panTo();
    void drag();
    void leaveWithoutStoring();
    bool storeAndLeave();
};

bool EditorLoop::pickLine() {
    if (render::viewMode != wireFrameView) {
        render::viewMode = wireFrameView;
        commands::applyViewMode();
        render::redrawCanvas();
    }
    commands::tekeningPointer = commands::CanvasPointer::crossHair;
    // Each round asks for a click again; a click or a picked point outside the canvas leads back
    // here.
    for (;;) {
        commands::subPixelX = commands::subPixelY = 0;
        curType = 0;
        commands::updateStatusBar();
        std::string prompt = startup::languageText(promptTextOf(r.presetKey));
        commands::showMessage(0, startup::languageText(textClickALine) + prompt);
        PointEditRun::pushUndoPoint(prompt);
        const int16_t startX = mouseX, startY = mouseY;

        for (;;) {
            // A button already down is taken as it is, without another poll.
            if (mouseButton == 0) commands::pollInput(1);
            if (lastKeyCode == keyEsc || mouseButton == commands::clickOutsideCanvas) {
                lastKeyCode = 0;
                // Nothing was edited, so the undo point pushed for this prompt is dropped again.
                store::popUndoState();
                PointEditRun::finish();
                return false;
            }
            if (mouseButton == 1 || mouseButton == 2) break;
            // Another button picks nothing: without a line there is nothing to edit.
            if (mouseButton != 0) commands::waitMouseUp();
            platform::waitForInput(idleWaitMilliseconds);
        }
        // The first editing pass finds the letter here and runs it like a typed key.
        if (r.presetKey != 0) lastKeyCode = r.presetKey;
        const int16_t pressX = mouseX, pressY = mouseY;
        if (!onCanvas(pressX, pressY)) {
            platform::beep();
            mouseX = startX;
            mouseY = startY;
            commands::cursorOp(4, startX, startY);
            commands::waitMouseUp();
            continue;
        }
        render::pickX = pressX;
        render::pickY = pressY;
        pickNearestPoint(0);
        if (curType == nothingFound) {
            store::popUndoState();
            PointEditRun::finish();
            return false;
        }
        r.takeCurrentPoint();
        r.referencePoint = r.pointPosition;
        // The nearest point may lie outside the visible canvas. The cursor then goes back to where
        // the button was pressed and the user picks again.
        if (onCanvas(mouseX, mouseY)) return true;
        platform::beep();
        mouseX = pressX;
        mouseY = pressY;
        commands::cursorOp(4, pressX, pressY);
    }
}

// Expects the pick to have set curRow, curPoint and referencePoint. The neighbours and the buffer
// are set up first because later steps and moves rely on them. The wait at the end matters too: a
// button still down would be read by the first pass as a step along the line.
void EditorLoop::startEditing() {
    r.findNeighbours();
    store::loadCurrentSegment();
    r.renewMarker();
    r.editorMessage = startup::languageText(textEditPoints) + editorHelp;
    commands::showMessage(0, r.editorMessage);
    commands::showLineInfo();
    edit::endSelection();
    commands::waitMouseUp();
    r.dragState = 0;
}

bool EditorLoop::pass() {
    commands::pollInput(1);
    // A reference to the shared key, so a key cleared inside a called method is seen as cleared by
    // the tests that follow.
    int16_t& key = lastKeyCode;
    if (key == keyInfo) {
        // The marker takes row curRow and point 0 the row after it: point 2 of a line with its
        // marker at row 40 is at row 43.
        commands::showMessage(0, r.editorMessage + "        pointposition " + vb::strDouble(curRow + curPoint + 1.0));
        key = 0;
    }
    if (key == keyInsert) {
        r.insertPoint();
        key = 0;
    }
    if (key == keyDelete) r.deletePoint();
    bool stepped = false;
    if (key == keyPlus || mouseButton == 1)
        stepped = step(1);
    else if (key == keyMinus || mouseButton == 2)
        stepped = step(-1);
    if (stepped) afterStep();
    if (key == keyEsc) {
        leaveWithoutStoring();
        return false;
    }
    if (key == keyEnter) {
        // When the drawing has no room, editing goes on with the line as it was shown.
        if (storeAndLeave()) return false;
        key = 0;
        return true;
    }

    // Remembered because moveCursorByKey clears the key, while the idle wait at the end must still
    // know that one was handled.
    const int16_t pending = key;
    // Shift makes these codes negative, hence the absolute value. Both this and Ctrl may set
    // dragState to 10, which is why they run before drag.
    if (std::abs(key) >= 33 && std::abs(key) <= 40) moveCursorByKey(r.dragState);
    if (key == keyCtrl) alignPointToNeighbours(r.dragState, r.lineClosed, r.previousLineRow, r.nextLineRow);
    if (key == 'c') r.changeLineCode(smoothCurveCode);
    if (key == 'l') r.changeLineCode(polylineCode);
    if (key == 'm') r.changeLineCode(multiArcCode);
    if (key == 'a') r.makeArc();
    if (key == 'j') r.joinLine();
    if (key == 'b') {
        r.breakLine();
        // The operation has already ended the run, so the loop stops without any further end
        // steps.
        if (r.ended) return false;
    }
    if (key == keySnap) {
        r.snapPoint();
        if (r.ended) return false;
    }
    // Comes before the radius and delete keys, so these act on the line with the point already
    // moved.
    drag();
    if (key == 'r') r.arcRadius();
    if (key == 'd') {
        r.deleteLine();
        if (r.ended) return false;
    }
    // Without this the same key would run again on the next pass.
    key = 0;
    if (pending == 0 && mouseButton == 0 && r.dragState != 10) platform::waitForInput(idleWaitMilliseconds);
    return true;
}

// One step along the line: +1 forward, -1 back; true when the current point changed.
bool EditorLoop::step(int16_t direction) {
    // Chooses between a step inside the line, past the shared point of a closed line, into a
    // joined line, or a refusal with a beep at an open end. curCount is the index of the last
    // point, so a line with curCount 4 has points 0 to 4. The point being left becomes
    // referencePoint, from which the marker and the labels are measured.
    const bool forward = direction == 1;
    r.stepDirection = direction;
    r.dragState = 0;
    // A step by mouse leaves any other waiting key for the rest of the pass.
    if (lastKeyCode == (forward ? keyPlus : keyMinus)) lastKeyCode = 0;
    bool moved = true;
    const int32_t joinedRow = forward ? r.nextLineRow : r.previousLineRow;
    if (curPoint != (forward ? curCount : 0)) {
        r.referencePoint = segmentBuf.at(curPoint);
        curPoint = static_cast<int16_t>(curPoint + direction);
    } else if (r.lineClosed == 1) {
        // The first and the last point coincide: the step goes on past them.
        r.referencePoint = segmentBuf.at(forward ? 0 : curCount);
        curPoint = static_cast<int16_t>(forward ? 1 : curCount - 1);
    } else if (joinedRow != 0) {
        moved = stepIntoLine(joinedRow, forward);
    } else {
        platform::beep();
        commands::waitMouseUp();
        moved = false;
    }
    commands::showMessage(0, r.editorMessage);
    commands::showLineInfo();
    return moved;
}

// Stores the line and goes on in the line sharing the end just passed.
bool EditorLoop::stepIntoLine(int32_t row, bool forward) {
    // The line is drawn away under its old type before the type may change, then drawn under the
    // new one; without a change the two draws cancel out. A smooth curve of just two points
    // (curCount 1) is stored as a polyline.
    PointEditRun::drawLine();
    if (curType == smoothCurveCode && curCount == 1) curType = polylineCode;
    PointEditRun::drawLine();
    // The commit may redraw the whole canvas: the marker goes first.
    r.eraseMarker();
    // On failure the editor stays in this line, so the marker is put back and no step is reported.
    if (!r.commitShownLine(startup::languageText(textEditPoints))) {
        r.renewMarker();
        return false;
    }
    curRow = row;
    store::loadCurrentSegment();
    r.findNeighbours();
    // The end just passed is point 0 of the next line, or the last point of the previous one. The
    // step therefore lands one point further in and keeps the shared point as reference.
    if (forward) {
        curPoint = 1;
        r.referencePoint = segmentBuf.at(0);
    } else {
        curPoint = static_cast<int16_t>(curCount - 1);
        r.referencePoint = segmentBuf.at(curCount);
    }
    return true;
}

// Finishes a step by offering to pan, then moves the cursor onto the new point. Without that move,
// drag would see the distance to the old cursor place and pull the point there. Waiting for the
// release makes one press one step.
void EditorLoop::afterStep() {
    r.pointPosition = segmentBuf.at(curPoint);
    int16_t answer = r.stepDirection;
    panPrompt(r.pointPosition.x, r.pointPosition.y, answer);
    const bool forward = r.stepDirection == 1;
    // Plus and minus count as yes when they match the direction of the step and as no when they
    // oppose it: after a step back, 99 becomes 100 and 101 becomes 1.
    if (answer == panAnswerPlus)
        answer = forward ? panAnswerYes : panAnswerNo;
    else if (answer == panAnswerMinus)
        answer = forward ? panAnswerNo : panAnswerYes;
    else if (answer != panAnswerNo && answer != panAnswerYes)
        answer = 0;
    if (answer == panAnswerNo) {
        platform::beep();
        // Takes the step back. After a joint or the closing point, curPoint 1 becomes 0, which is
        // the same place as the end that was left.
        curPoint = static_cast<int16_t>(curPoint - r.stepDirection);
        r.pointPosition = segmentBuf.at(curPoint);
    } else if (answer == panAnswerYes) {
        panTo();
    }
    placeCursorOnPoint(r.pointPosition.x, r.pointPosition.y);
    commands::showLineInfo();
    r.renewMarker();
    commands::waitMouseUp();
}

// The view moved so that the current point stands in the middle of the canvas; the edited line
// keeps what was not stored.
void EditorLoop::panTo() {
    const int32_t row = curRow;
    const int16_t type = curType, count = curCount, point = curPoint;
    // Sets the edited points aside, since the redraw and the load below overwrite the buffer. The
    // saved count is used for both swaps because curCount changes in between.
    swapSegmentBuffers(count);
    r.eraseMarker();
    // Whole pixels, so points keep their fractions. On a canvas 800 wide a point at x 650 gives dx
    // 250: offX drops by 250 and the point moves to 400.
    const float dx = vb::CInt(r.pointPosition.x - render::canvasWidth * 0.5);
    const float dy = vb::CInt(r.pointPosition.y - render::canvasHeight * 0.5);
    render::offX -= dx;
    render::offY -= dy;
    render::redrawCanvas(); // walks the rows with the shared row cursor
    curRow = row;
    commands::showMessage(0, r.editorMessage);
    // The redraw showed the line as stored. Loading and drawing that form takes it away, after
    // which the edited form is brought back, shifted and drawn in its place.
    store::loadCurrentSegment();
    PointEditRun::drawLine();
    swapSegmentBuffers(count);
    curType = type;
    curCount = count;
    curPoint = point;
    for (int i = 0; i <= count; ++i) {
        segmentBuf.at(i).x -= dx;
        segmentBuf.at(i).y -= dy;
    }
    PointEditRun::drawLine();
    // Positions on the canvas move with the view, so the readout keeps measuring from the same
    // drawing point.
    for (Row* p : {&r.pointPosition, &r.referencePoint}) {
        p->x -= dx;
        p->y -= dy;
    }
}

void EditorLoop::drag() {
    // A one-time move by key or Ctrl is carried out however small it is, then the point rests
    // again.
    if (r.dragState == 10) {
        r.dragState = 0;
        r.moveCurrentPoint();
        return;
    }
    // The whole-pixel cursor position that belongs to the point; after a move it equals the mouse
    // position.
    const int cx = vb::CInt(r.pointPosition.x - commands::subPixelX);
    const int cy = vb::CInt(r.pointPosition.y - commands::subPixelY);
    // A resting point ignores small jitters. With the point at x 200, a mouse at 202 leaves it
    // alone and 203 starts the drag; from then on a single pixel is enough.
    const bool follow = r.dragState == 1 ? cx != mouseX || cy != mouseY
                                         : std::abs(cx - mouseX) > 2 || std::abs(cy - mouseY) > 2;
    if (!follow) return;
    r.dragState = 1;
    commands::cursorOp(3);
    r.moveCurrentPoint();
}

void EditorLoop::leaveWithoutStoring() {
    lastKeyCode = 0;
    r.eraseMarker();
    PointEditRun::drawLine();
    // The ends as shown are kept before the reload, because the neighbours were drawn reaching to
    // them and must be drawn away in that form.
    const Row oldFirst = segmentBuf.at(0), oldLast = segmentBuf.at(curCount);
    store::loadCurrentSegment();
    PointEditRun::drawLine();
    // One line may join both ends of this one. It is then redrawn once with both ends given, as a
    // second redraw would start from ends no longer on screen.
    const bool bothEnds = r.previousLineRow != 0 && r.previousLineRow == r.nextLineRow;
    if (r.previousLineRow != 0)
        PointEditRun::redrawNeighbour(r.previousLineRow, bothEnds ? std::optional(oldLast) : std::nullopt, oldFirst,
                                      std::nullopt, std::nullopt);
    if (r.nextLineRow != 0 && !bothEnds)
        PointEditRun::redrawNeighbour(r.nextLineRow, oldLast, std::nullopt, std::nullopt, std::nullopt);
    store::popUndoState();
    PointEditRun::finish();
}

bool EditorLoop::storeAndLeave() {
    r.eraseMarker();
    lastKeyCode = 0;
    PointEditRun::drawLine();
    if (curType == smoothCurveCode && curCount == 1) curType = polylineCode;
    PointEditRun::drawLine();
    // Returns false with the marker restored when there was no room, so that pass carries on.
    if (!r.commitShownLine(startup::languageText(textEditPoints))) {
        r.renewMarker();
        return false;
    }
    store::loadCurrentSegment();
    store::popUndoState();
    PointEditRun::finish();
    return true;
}

} // namespace

void PointEditRun::drawLine() {
    // Gives -101 for a smooth curve and -102 for a polyline. As the value follows curType, a line
    // must be drawn away before its type changes.
    int16_t colour = vb::checkInteger(curType - 100);
    render::drawBufferedSegment(colour);
}

void PointEditRun::eraseMarker() {
    // The check matters: drawing a marker that is not shown would put it on screen. The stored
    // position is used, so this has to run before the marker is recomputed.
    if (markerShown) drawDirectionMarker(markerX, markerY, dirX, dirY);
    markerShown = false;
}

void PointEditRun::renewMarker() {
    eraseMarker();
    computeDirectionMarker(referencePoint.x, referencePoint.y, markerX, markerY, dirX, dirY);
    drawDirectionMarker(markerX, markerY, dirX, dirY);
    markerShown = true;
}

bool PointEditRun::commitShownLine(const std::string& caption) {
    std::string text = caption;
    return commitEditedLine(text, previousLineRow, nextLineRow);
}

void PointEditRun::findNeighbours() {
    findConnectedLines(previousLineRow, previousLinePoint, nextLineRow, nextLinePoint, lineClosed);
}

void PointEditRun::takeCurrentPoint() {
    pointPosition = segmentBuf.at(curPoint);
    placeCursorOnPoint(pointPosition.x, pointPosition.y);
}

void PointEditRun::moveCurrentPoint() {
    store::SegmentBuffer& b = segmentBuf;
    // Kept from before the move, since joined lines on screen still reach to these places.
    const Row oldFirst = b.at(0), oldLast = b.at(curCount);
    drawLine();
    if (curType == arcCode && curCount == 4 && curPoint == 2) {
        // The Bezier's controls go with its midpoint, so that the curve passes through it. They
        // move by the midpoint's own move: measured from the whole-pixel cursor, the fraction the
        // point keeps would shift them a little at every move, and the curve would creep away.
        const float dx = 1.33f * (mouseX + commands::subPixelX - pointPosition.x);
        // Both controls together weigh 3/4 at the middle of a cubic Bezier, so they move about 4/3
        // as far: a 3 pixel move shifts them 3.99. pointPosition must still hold the old place
        // here.
        const float dy = 1.33f * (mouseY + commands::subPixelY - pointPosition.y);
        for (int i : {1, 3}) {
            b[i].x += dx;
            b[i].y += dy;
        }
    }
    if (curType == arcCode && curCount == 3) {
        clampToBox(render::pickX, render::pickY);
        // When point 1 is itself being moved, the assignment to curPoint below replaces this
        // value.
        b[1] = Row{render::pickX, render::pickY};
    }
    pointPosition = Row{mouseX + commands::subPixelX, mouseY + commands::subPixelY};
    b.at(curPoint) = pointPosition;
    drawLine();
    commands::cursorOp(4, mouseX, mouseY);
    if (curType == arcCode && curCount == 3 && curPoint == 1) {
        // Point 1 of this arc form is the arc's midpoint, wherever the mouse is.
        render::markSegmentPoint(1);
        b[1] = Row{render::pickX, render::pickY};
        render::markSegmentPoint(1);
        takeCurrentPoint();
    }
    showDeltaLabels(referencePoint.x, pointPosition.x, referencePoint.y, pointPosition.y);

    const bool bothEnds = previousLineRow != 0 && previousLineRow == nextLineRow;
    if (curPoint == curCount) {
        // The first and last point of a closed line are one place, so the other one follows, with
        // the line drawn away and back around the change.
        if (lineClosed == 1) {
            drawLine();
            b[0] = pointPosition;
            drawLine();
        } else if (nextLineRow != 0) {
            // The next line starts at this line's last point. If it also ends at the first point,
            // that end is passed unchanged to both draws, because its stored place may differ from
            // the edited one.
            redrawNeighbour(nextLineRow, oldLast, bothEnds ? std::optional(oldFirst) : std::nullopt, pointPosition,
                            bothEnds ? std::optional(oldFirst) : std::nullopt);
        }
    } else if (curPoint == 0) {
        if (lineClosed == 1) {
            drawLine();
            b.at(curCount) = pointPosition;
            drawLine();
        } else if (previousLineRow != 0) {
            // The mirror case: the line before ends at point 0, so its last end moves from
            // oldFirst to pointPosition.
            redrawNeighbour(previousLineRow, bothEnds ? std::optional(oldLast) : std::nullopt, oldFirst,
                            bothEnds ? std::optional(oldLast) : std::nullopt, pointPosition);
        }
    }
}

void PointEditRun::redrawNeighbour(int32_t row, std::optional<Row> shownFirst, std::optional<Row> shownLast,
                                   std::optional<Row> nowFirst, std::optional<Row> nowLast) {
    // Loading the neighbour replaces the shared buffer and line cursor, so both are saved here and
    // put back at the end.
    const int32_t keptRow = curRow;
    const int16_t type = curType, count = curCount, point = curPoint;
    swapSegmentBuffers(count);
    curRow = row;
    const auto drawWithEnds = [](const std::optional<Row>& first, const std::optional<Row>& last) {
        // Loaded afresh for each draw, so an end replaced for the first does not linger in the
        // second.
        store::loadCurrentSegment();
        if (first) segmentBuf.at(0) = *first;
        if (last) segmentBuf.at(curCount) = *last;
        drawLine();
    };
    drawWithEnds(shownFirst, shownLast);
    drawWithEnds(nowFirst, nowLast);
    curRow = keptRow;
    curType = type;
    curCount = count;
    curPoint = point;
    swapSegmentBuffers(count);
}

void PointEditRun::pushUndoPoint(const std::string& caption) {
    std::string text = caption;
    // The time is counted in steps of three seconds, rounded to the nearest: 36000 and 36001
    // seconds both give 12000, while 36002 gives 12001.
    store::pushUndoState(text, 0, vb::CInt(platform::secondsSinceMidnight() / 3.0), curRow, undoDetailCode);
}

void PointEditRun::finish() {
    // The range is tested before the row is read. A negative x marks a line's marker row, and only
    // for such a row is the figure box updated.
    if (curRow >= store::firstFigureRow && curRow <= store::MAXPUNT && store::drawingRows[size_t(curRow)].x < 0)
        store::updateFigureBoxAtRow(curRow);
    int32_t from = 0, to = 0;
    int16_t flag = 1;
    store::fitWorkAreaToDrawing(from, to, flag);
    commands::selXlabel.caption.clear();
    commands::selYlabel.caption.clear();
    store::manageStorage(-1);
    commands::refreshMenuState();
    commands::updateStatusBar();
}

void pointEditor() {
    PointEditRun run;
    const int16_t preset = commands::lastKeyCode;
    // A key that is no preset letter leaves presetKey at 0, and the editor starts without an
    // operation.
    for (const Preset& p : presets)
        if (p.key == preset) run.presetKey = preset;
    EditorLoop loop(run);
    // pickLine has already run the end steps when it returns false.
    if (!loop.pickLine()) return;
    loop.startEditing();
    while (loop.pass()) {
    }
}

} // namespace pointedit
