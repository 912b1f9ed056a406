/*
 * Runs the interactive drawing of a new line as a series of cycles, each opening an undo state,
 * taking a first point and then polling input until the line is written or dropped. The unfinished
 * line lives in the shared segmentBuf with curType, curCount and curPoint, and the edit methods of
 * Run work on it in place. The picture is made with an XOR pen, so an edit toggles the old line
 * off before it touches the buffer and the new one on afterwards. Writing goes through
 * createShape, called under the view and draw modes found at the start; the tool's own modes come
 * back if drawing goes on.
 */
#include "pointedit/newlinetool.h"

#include "shared/inputstate.h"
#include "shared/mainwindowstate.h"
#include "render/menustate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "shared/windowsettings.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "shared/cursorpoint.h"
#include "pointedit/editedline.h"
#include "pointedit/figurechaining.h"
#include "pointedit/panprompt.h"
#include "pointedit/picking.h"
#include "pointedit/shapes.h"
#include "render/arcgeometry.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace pointedit {

namespace {

using commands::lastKeyCode;
using commands::mouseButton;
using commands::mouseX;
using commands::mouseY;
using store::curCount;
using store::curPoint;
using store::curType;
using store::Row;
using store::segmentBuf;

constexpr int16_t keyEnter = 13, keyEsc = 27, keyCtrl = 200, keyInsert = 201, keyDelete = 202;
// Insert at the last point hands this to the click handler of the same pass.
constexpr int16_t keyInsertAsClick = 5000;
// The cursor block from Page Up (33) to Down (40). A negative code is the same key with the larger
// step, so the range is tested on the absolute value.
constexpr int16_t firstMoveKey = 33, lastMoveKey = 40;
constexpr int16_t leftButton = 1, rightButton = 2;
// Line codes are negative, and point 0's marker in segmentBuf[-1] carries them as its x; picking
// takes a row with x at or below zero for a marker in the same way.
constexpr int16_t smoothCode = -1, polylineCode = -2, arcCode = -3, multiArcCode = -4;
constexpr int16_t lastIndex = 199; // a line holds at most 200 points
constexpr int16_t ownColour = -100;
constexpr int16_t textWaiting = 453, textEditing = 638, textMiddlePoint = 291, textNoteCaption = 248;
constexpr const char* keyHelp = "  (+,-,ENTER) ( ,=snap), Ctrl";
constexpr int16_t undoDetailCode = 44;
// Line modes handed to createShape. keepsJoin is added to one of the other three when the start
// point was taken from an existing line, so 1102 is a joined start together with a snap in front
// of a line.
constexpr int16_t lineAtEnd = 10, lineBehind = 101, lineInFront = 102, keepsJoin = 1000;
// Values of editMode while createShape runs, one for the finished line and one for a part written
// on the way; editNewLine must be set again after the call.
constexpr int16_t finalWrite = 200, partWrite = 2000;
// The second point's place from the first, and how far the mouse goes before the point follows.
constexpr float secondPointOffset = 20.0f;
constexpr int16_t followDistance = 3;
constexpr int idleWaitMilliseconds = 20;
// Where the snap puts the snapped point of its temporary copy, so that it cannot find itself.
constexpr float outOfReach = 32000.0f;
// The neighbour the alignment compares with where there is none.
constexpr float farAway = 1000.0f;

// editing stays in the edit loop, nextCycle goes back for a new first point with a new undo state,
// and endRun leaves the tool.
enum class Outcome { editing, nextCycle, endRun };
// While waiting, small mouse movements are ignored, so a point just stepped to or aligned keeps
// its place. Once it follows, a difference of one pixel moves it. movesOnce is for the cursor
// keys, whose one-pixel step would otherwise stay under the waiting threshold.
enum DragState : int16_t { waitsForMove = 0, follows = 1, movesOnce = 10 };

Row plus(Row a, Row b) { return {a.x + b.x, a.y + b.y}; }
Row minus(Row a, Row b) { return {a.x - b.x, a.y - b.y}; }
Row fifth(Row a) { return {a.x / 5.0f, a.y / 5.0f}; }
Row midpoint(Row a, Row b) { return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f}; }
// One fifth of the step from `from` to `to` further on and 1 pixel lower.
Row aFifthOn(Row from, Row to) { return plus(plus(to, fifth(minus(to, from))), {0.0f, 1.0f}); }

bool onCanvas(int16_t x, int16_t y) {
    return x >= 0 && x <= render::canvasWidth && y >= 0 && y <= render::canvasHeight;
}

// The state of one run. previousPoint, continuePoint, continueCode and continueLine outlive a
// cycle, because a line finished with "v" hands its end, its loose point and its code to the next
// one.
struct Run {
    int16_t mode = 1;
    int16_t cycleCounter = 0;
    Row previousPoint, currentPoint;
    int16_t dragState = waitsForMove;
    // 1 when point 0 lies on an existing line. It is also the lowest index stepBack may reach, so
    // a shared point cannot be made current and dragged away from the line it joins.
    int16_t joinedStart = 0;
    // 0 without a snap, 1 after a snap onto the last point of another line, 2 after one onto its
    // first point.
    int16_t snapSide = 0;
    bool continueLine = false;
    // The code of the last line finished. It stays when a continuation is dropped with Esc, so the
    // next line drawn in this run starts with that code too.
    int16_t continueCode = 0;
    Row continuePoint;
    int16_t savedViewMode = 0, savedDrawMode = 0;

    std::string prompt(int16_t text) const { return mode == 1 ? startup::languageText(text) : std::string(); }

    void toolModes() {
        render::viewMode = 1;
        platform::tekening.drawMode = platform::drawModeXorPen;
    }
    // Called before createShape and before the undo state is pushed, so that neither runs with the
    // XOR pen. toolModes has to follow before the next toggleLine.
    void savedModes() const {
        render::viewMode = savedViewMode;
        platform::tekening.drawMode = savedDrawMode;
    }

    // Draws the line with the XOR pen: drawn twice it is gone.
    static void toggleLine() {
        // The line code travels in the colour argument: a polyline gives -102, an arc -103. The
        // line must therefore be toggled off with the curType it was drawn with.
        int16_t colour = static_cast<int16_t>(curType + ownColour);
        render::drawBufferedSegment(colour);
        platform::tekening.refresh();
    }
    // The marker repeats curType and curCount, so it has to be set again after a change to either
    // and before the line is toggled on.
    static void setMarker() { segmentBuf[-1] = {static_cast<float>(curType), static_cast<float>(curCount)}; }
    // The mouse has to sit on the current point after a change made by key, since followMouse
    // would otherwise see a distance and drag the point to the old mouse position.
    static void cursorOn(Row p) { placeCursorOnPoint(p.x, p.y); }
    void deltaLabels() const { showDeltaLabels(previousPoint.x, currentPoint.x, previousPoint.y, currentPoint.y); }
    void editingPrompt() const { commands::showMessage(0, prompt(textEditing) + keyHelp); }

    // ---- Waiting for the first point

    // Step 4 on: false when the run ends while waiting.
    bool waitForFirstPoint(bool& rightStart) {
        joinLineRow = 0;
        // A continued line needs no press. It counts as a right press on the end of the line just
        // written, so findStartPoint picks that end and joins the new line to it.
        if (continueLine) {
            cursorOn(previousPoint);
            rightStart = true;
            return true;
        }
        if (mouseButton == 0) {
            for (;;) {
                commands::pollInput(0);
                if (lastKeyCode == keyEsc || mouseButton == commands::clickOutsideCanvas) return false;
                if (mouseButton != 0) break;
                platform::waitForInput(idleWaitMilliseconds);
            }
        }
        rightStart = mouseButton == rightButton;
        return true;
    }

    // The start point of the line; false when the cycle must begin again.
    bool findStartPoint(bool rightStart, Row& start) {
        if (!onCanvas(mouseX, mouseY)) return false;
        start = {static_cast<float>(mouseX), static_cast<float>(mouseY)};
        joinedStart = 0;
        if (!rightStart) return true;
        render::pickX = start.x;
        render::pickY = start.y;
        // The pick loads the line it finds into segmentBuf and sets curType, curCount, curPoint
        // and curRow. Nothing of the new line may be in the buffer yet; startLine fills it
        // afterwards.
        pickNearestPoint(0);
        if (curType == nothingFound) return false;
        start = segmentBuf[curPoint];
        cursorOn(start);
        // The nearest point of the drawing can lie outside the part in view, so the canvas test is
        // repeated after the cursor was sent there.
        if (!onCanvas(mouseX, mouseY)) return false;
        // Only the first or last point of a line can be joined. A point in the middle just lends
        // its position, and the new line stays separate.
        if (curPoint == 0 || curPoint == curCount) {
            joinLineRow = store::curRow;
            joinedStart = 1;
        }
        return true;
    }

    void startLine(Row start) {
        // The line has two points from the outset, the second 20 pixels to the right and 20 up:
        // with the mouse at (100, 200) it is (120, 180).
        Row second{mouseX + secondPointOffset, mouseY - secondPointOffset};
        if (continueLine) second = continuePoint;
        continueLine = false;
        int16_t code = continueCode < 0 ? continueCode : polylineCode;
        // An arc needs at least three points and the new line has two, so a continued arc goes on
        // as a polyline.
        if (code == arcCode) code = polylineCode;

        commands::tekeningPointer = commands::CanvasPointer::crossHair;
        editingPrompt();
        curType = code;
        // curCount is the index of the last point, not the number of points: 1 stands for two
        // points.
        curCount = 1;
        curPoint = 1;
        setMarker();
        segmentBuf[0] = start;
        segmentBuf[1] = second;
        commands::showLineInfo();
        previousPoint = start;
        currentPoint = second;
        deltaLabels();
        cursorOn(second);
        toggleLine();
        commands::waitMouseUp();
    }

    // One cycle: the undo state, the first point and the line until it is finished or dropped.
    Outcome cycle() {
        // The undo state is pushed before anything is drawn, so the ways out that write nothing
        // have to pop it again: no first point, a start that cannot be taken, Esc on a two-point
        // line and a finish with no second point.
        ++cycleCounter;
        // Mode 1 reads menu item 13. The caption loses its last character and then any trailing
        // spaces before it serves as the undo text.
        std::string caption = commands::menuItemAt(commands::editmenuItem, 14 - mode).caption;
        if (!caption.empty()) caption.pop_back();
        while (!caption.empty() && caption.back() == ' ')
            caption.pop_back();
        savedModes();
        store::pushUndoState(caption, 0, cycleCounter, vb::CLng(platform::secondsSinceMidnight()), undoDetailCode);
        toolModes();

        commands::tekeningPointer = commands::CanvasPointer::custom;
        if (!continueLine) curType = 0;
        commands::updateStatusBar();
        commands::showMessage(0, prompt(textWaiting));

        bool rightStart = false;
        if (!waitForFirstPoint(rightStart) || mouseButton == commands::clickOutsideCanvas) {
            store::popUndoState();
            return Outcome::endRun;
        }
        Row start;
        if (!findStartPoint(rightStart, start)) {
            // A start that cannot be taken (beside the canvas, nothing to pick, a continuation
            // whose end is off the canvas): wait for the release and then for a new press.
            continueLine = false;
            commands::waitMouseUp();
            store::popUndoState();
            return Outcome::nextCycle;
        }
        startLine(start);
        return editLoop();
    }

    // ---- The edit loop

    Outcome editLoop() {
        for (;;) {
            commands::pollInput(0);
            // Key and point are noted before the pass, because the handlers clear lastKeyCode and
            // move currentPoint.
            const int16_t keyAtStart = lastKeyCode;
            const Row pointAtStart = currentPoint;
            Outcome o = onePass();
            // A key that no handler took is dropped here, so it cannot act again in the next pass.
            lastKeyCode = 0;
            if (o != Outcome::editing) return o;
            // A pass that changed nothing (a button held on the previous point included) waits
            // for input rather than spinning.
            if (keyAtStart == 0 && pointAtStart.x == currentPoint.x && pointAtStart.y == currentPoint.y)
                platform::waitForInput(idleWaitMilliseconds);
        }
    }

    // The handlers clear lastKeyCode once they have used it, so the later tests fail for the same
    // key. Insert comes before the click test because on the last point it turns itself into a
    // click of this pass. followMouse comes last and sees the point and mouse position that the
    // handlers left.
    Outcome onePass() {
        if (lastKeyCode == keyInsert) insertPoint();
        if (lastKeyCode == keyDelete) deletePoint();
        if (lastKeyCode == '+' || lastKeyCode == keyInsertAsClick || mouseButton == leftButton) clickOrPlus();
        if (lastKeyCode == '-' || mouseButton == rightButton) stepBack();
        if (lastKeyCode == keyEsc && escape()) return Outcome::nextCycle;
        if (lastKeyCode == 'v' || lastKeyCode == keyEnter) {
            const Outcome o = finishByKey();
            if (o != Outcome::editing) return o;
        }
        if (lastKeyCode == ',') {
            const Outcome o = snap();
            if (o != Outcome::editing) return o;
        }
        if (std::abs(lastKeyCode) >= firstMoveKey && std::abs(lastKeyCode) <= lastMoveKey) {
            int16_t moved = 0;
            moveCursorByKey(moved);
            dragState = movesOnce;
        }
        if (lastKeyCode == 'c') changeCode(smoothCode);
        if (lastKeyCode == 'l') changeCode(polylineCode);
        if (lastKeyCode == 'm') changeCode(multiArcCode);
        if (lastKeyCode == 'a') makeArc();
        if (lastKeyCode == keyCtrl) alignPoint();
        followMouse();
        return Outcome::editing;
    }

    // ---- Clicks and steps

    void stepDisplay() {
        toggleLine();
        currentPoint = segmentBuf[curPoint];
        cursorOn(currentPoint);
        toggleLine();
        deltaLabels();
        commands::showLineInfo();
        // Waiting for the release makes one press one step; with the button still down the next
        // pass would step again.
        commands::waitMouseUp();
    }

    // On an earlier point a click only moves on to the next one. On the last point it writes an
    // arc, or fixes the point and adds another. The new point must be more than 1 pixel from the
    // previous one in x or y: (100, 100) followed by (101, 100) only beeps, which also stops a
    // double click from adding the same point twice.
    void clickOrPlus() {
        if (lastKeyCode == keyInsertAsClick) mouseButton = 0;
        lastKeyCode = 0;
        dragState = waitsForMove;
        if (curPoint < curCount) {
            ++curPoint;
            previousPoint = segmentBuf[curPoint - 1];
            stepDisplay();
        } else if (curType == arcCode) {
            continueFromArc();
        } else if (std::fabs(currentPoint.x - previousPoint.x) > 1.0f ||
                   std::fabs(currentPoint.y - previousPoint.y) > 1.0f) {
            addPoint();
        } else {
            platform::beep();
        }
        deltaLabels();
    }

    // Reached only with the last point current, so both indices grow together. At index 199
    // neither grows, and the last point merely takes the mouse position.
    void addPoint() {
        toggleLine();
        if (curPoint < lastIndex)
            ++curPoint;
        else
            platform::beep();
        curCount = std::min<int16_t>(static_cast<int16_t>(curCount + 1), lastIndex);
        setMarker();
        Row m{static_cast<float>(mouseX), static_cast<float>(mouseY)};
        // For these two codes the new point starts a fifth of the last step beyond the mouse:
        // coming from (50, 100) with the mouse at (100, 100) it is (110, 100). For a polyline it
        // starts on the point just fixed, until the mouse moves.
        if (curType == smoothCode || curType == multiArcCode) {
            m = plus(m, fifth(minus(m, segmentBuf[curPoint - 2])));
            cursorOn(m);
        }
        segmentBuf[curPoint] = m;
        currentPoint = m;
        previousPoint = segmentBuf[curPoint - 1];
        toggleLine();
        commands::showLineInfo();
        commands::waitMouseUp();
    }

    // Writes the arc and goes on with a polyline from its end, joined to it.
    void continueFromArc() {
        toggleLine();
        savedModes();
        // The end and the next point are taken from the buffer before createShape runs, so they do
        // not depend on what it leaves there.
        const Row last = segmentBuf[curCount];
        previousPoint = last;
        // From (50, 100) to an end at (100, 100) the next point is (110, 101). The extra pixel in
        // y keeps it apart from the end even if the last two points coincide.
        currentPoint = aFifthOn(segmentBuf[curCount - 1], last);
        createShape(lineAtEnd, 0, 0, 0, 0);
        joinLineRow = lastLineRow;
        joinedStart = 1;
        restartAt(polylineCode, {previousPoint, currentPoint}, 1);
        commands::waitMouseUp();
    }

    // The buffer anew with the points given, the current point `current`, drawn.
    void restartAt(int16_t code, std::initializer_list<Row> points, int16_t current) {
        // Expects the old line to be off the screen already, since it toggles only once. The
        // callers have switched to the saved modes for writing, so the tool's modes must be back
        // before that toggle.
        commands::tekeningPointer = commands::CanvasPointer::crossHair;
        curType = code;
        toolModes();
        // Three points give curCount 2.
        curCount = static_cast<int16_t>(points.size() - 1);
        setMarker();
        int i = 0;
        for (const Row& p : points)
            segmentBuf[i++] = p;
        curPoint = current;
        currentPoint = segmentBuf[curPoint];
        cursorOn(currentPoint);
        toggleLine();
        commands::showLineInfo();
        editingPrompt();
    }

    void stepBack() {
        lastKeyCode = 0;
        dragState = waitsForMove;
        if (curPoint > joinedStart) {
            // After a step back the point just left is the reference, so the delta labels show the
            // distance to it and not to the point before.
            previousPoint = currentPoint;
            --curPoint;
            stepDisplay();
        } else {
            platform::beep();
            commands::waitMouseUp();
        }
    }

    // True when the line was abandoned.
    bool escape() {
        // Esc takes away the last point, whichever point is current, and makes the new last point
        // current. A line of two points has none to spare and is given up, together with its undo
        // state.
        lastKeyCode = 0;
        toggleLine();
        if (curCount == 1) {
            curPoint = 0;
            cursorOn(segmentBuf[0]);
            store::popUndoState();
            return true;
        }
        --curCount;
        curPoint = curCount;
        // Two points cannot form an arc, so the remainder becomes a polyline.
        if (curType == arcCode && curCount == 1) curType = polylineCode;
        setMarker();
        previousPoint = segmentBuf[curCount - 1];
        currentPoint = segmentBuf[curCount];
        cursorOn(currentPoint);
        toggleLine();
        commands::showLineInfo();
        return false;
    }

    // ---- Finishing

    Outcome finishByKey() {
        const bool viaV = lastKeyCode == 'v';
        if (viaV && curPoint != curCount) {
            platform::beep();
            lastKeyCode = 0;
            return Outcome::editing;
        }
        // The loose point becomes the second point of the next line, which starts where this one
        // ends.
        if (viaV) {
            continueLine = true;
            continuePoint = currentPoint;
        }
        lastKeyCode = 0;
        toggleLine();
        // The last point, when current, still hangs on the mouse and was never fixed, so it is
        // left out: with points 0 to 3 and point 3 current, 0 to 2 are written. An arc is written
        // with its last point, and so is a line finished while an earlier point is current.
        if (curType != arcCode && curPoint == curCount) {
            --curPoint;
            --curCount;
            setMarker();
        }
        return finishLine();
    }

    Outcome finishLine() {
        savedModes();
        // A snap onto the last point of a line gives 101, one onto its first point 102, and
        // otherwise it is 10; a joined start makes these 1101, 1102 and 1010.
        int16_t lineMode = snapSide == 1 ? lineBehind : snapSide == 2 ? lineInFront : lineAtEnd;
        if (joinedStart == 1) lineMode = static_cast<int16_t>(lineMode + keepsJoin);
        snapSide = 0;
        if (curCount < 1) {
            // Only the start point is left: nothing to write, and the cycle's undo state goes.
            // Wait for a new first point, as after Enter, also when "v" asked to go on.
            curCount = 1;
            continueLine = false;
            store::popUndoState();
            toolModes();
            return Outcome::nextCycle;
        }
        // End and code are kept across createShape: the code is put back into curType, and the end
        // becomes previousPoint, where waitForFirstPoint places the cursor for the continued line.
        const Row last = segmentBuf[curCount];
        const int16_t code = curType;
        commands::editMode = finalWrite;
        continueCode = code;
        createShape(lineMode, 0, 0, 0, 0);
        commands::editMode = commands::editNewLine;
        commands::tekeningPointer = commands::CanvasPointer::crossHair;
        curType = code;
        if (!continueLine) return Outcome::endRun;
        previousPoint = last;
        joinLineRow = 0;
        toolModes();
        return Outcome::nextCycle;
    }

    // ---- Mouse movement

    void followMouse() {
        bool move = false;
        if (dragState == movesOnce) {
            dragState = waitsForMove;
            move = true;
            toggleLine();
        } else {
            // The point has fractions and the mouse has none, so the point is rounded first;
            // compared directly, a point at 100.4 would seem to move for ever.
            const int cx = vb::CInt(currentPoint.x), cy = vb::CInt(currentPoint.y);
            if (dragState == follows)
                move = cx != mouseX || cy != mouseY;
            else
                move = std::abs(cx - mouseX) > followDistance || std::abs(cy - mouseY) > followDistance;
            if (!move) return;
            dragState = follows;
            toggleLine();
            commands::cursorOp(3);
        }
        const Row m{static_cast<float>(mouseX), static_cast<float>(mouseY)};
        // The middle point of the Bezier takes its two control points along. Shifting both
        // controls of a cubic curve by d shifts its middle by 3/4 d, so they get 1.33 times the
        // mouse's step: 30 pixels for the middle, 39.9 for the controls. The step is measured from
        // currentPoint, which must still hold the old place here.
        if (curType == arcCode && curCount == 4 && curPoint == 2) {
            const Row d{1.33f * (m.x - currentPoint.x), 1.33f * (m.y - currentPoint.y)};
            segmentBuf[1] = plus(segmentBuf[1], d);
            segmentBuf[3] = plus(segmentBuf[3], d);
        }
        // The arc renderer left the midpoint of the arc it erased in pickX, pickY.
        if (curType == arcCode && curCount == 3) segmentBuf[1] = {render::pickX, render::pickY};
        currentPoint = m;
        segmentBuf[curPoint] = m;
        commands::cursorOp(4, mouseX, mouseY);
        toggleLine();
        deltaLabels();
    }

    // ---- Operations

    void insertPoint() {
        if (curType == arcCode) {
            lastKeyCode = 0;
            if (curCount == 4) {
                platform::beep();
                return;
            }
            toggleLine();
            // A 3-point arc becomes the 4-point arc, that one the 5-point Bezier.
            const int16_t n = curCount;
            // The point before the end is doubled and the second copy becomes current: 0, 1, 2
            // turn into 0, 1, 1, 2 with index 2 current, ready to be dragged off its twin.
            segmentBuf[n + 1] = segmentBuf[n];
            segmentBuf[n] = segmentBuf[n - 1];
            curCount = static_cast<int16_t>(n + 1);
            curPoint = n;
            setMarker();
            previousPoint = currentPoint = segmentBuf[curPoint];
            cursorOn(currentPoint);
            toggleLine();
            commands::showLineInfo();
            deltaLabels();
            return;
        }
        if (curPoint == curCount) {
            mouseButton = leftButton;
            lastKeyCode = keyInsertAsClick;
            return;
        }
        lastKeyCode = 0;
        // The new point goes between the current one and the one before it, and the start point
        // has none before it.
        if (curPoint == 0) return;
        toggleLine();
        if (curCount >= lastIndex) {
            platform::beep();
        } else {
            ++curCount;
            // Copied from the end downwards so that no point is overwritten before it has moved.
            // With x values 0, 10, 20 and point 1 current the result is 0, 5, 10, 20, and the
            // current point is still the 10, now at index 2.
            for (int i = curCount; i > curPoint; --i)
                segmentBuf[i] = segmentBuf[i - 1];
            ++curPoint;
            segmentBuf[curPoint - 1] = midpoint(segmentBuf[curPoint - 2], segmentBuf[curPoint]);
            setMarker();
        }
        previousPoint = segmentBuf[curPoint - 1];
        currentPoint = segmentBuf[curPoint];
        toggleLine();
        commands::showLineInfo();
        deltaLabels();
    }

    void deletePoint() {
        lastKeyCode = 0;
        if (curType == arcCode) {
            if (curCount == 2) {
                platform::beep();
                return;
            }
            toggleLine();
            // The Bezier loses its second control point, the 4-point arc its third point.
            segmentBuf[curCount - 1] = segmentBuf[curCount];
            // Either way the point before the new end becomes current: index 2 of the four left,
            // or index 1 of the three left.
            curPoint = static_cast<int16_t>(curCount == 4 ? 2 : 1);
            --curCount;
        } else {
            if (curPoint == 0) return;
            toggleLine();
            if (curCount == 1) {
                platform::beep();
            } else {
                for (int i = curPoint; i < curCount; ++i)
                    segmentBuf[i] = segmentBuf[i + 1];
                --curCount;
                // The point before the deleted one becomes current, but never the start: deleting
                // point 1 makes its successor, now at index 1, current.
                curPoint = std::max<int16_t>(static_cast<int16_t>(curPoint - 1), 1);
            }
        }
        setMarker();
        previousPoint = currentPoint = segmentBuf[curPoint];
        cursorOn(currentPoint);
        toggleLine();
        commands::showLineInfo();
    }

    void changeCode(int16_t code) {
        lastKeyCode = 0;
        if (curType == code) return;
        // The old picture has to go while curType still holds the old code, or the second drawing
        // would not cover the first.
        toggleLine();
        curType = code;
        setMarker();
        toggleLine();
        commands::showLineInfo();
    }

    void makeArc() {
        lastKeyCode = 0;
        if (curType == arcCode) return;
        const int16_t w = curCount;
        // An arc takes only the last three points, so the current point must be the last or the
        // one before. With points 0 to 5 (w = 5), 0 to 3 are written and the arc gets 3, 4 and 5;
        // the written part and the arc share point 3.
        if (w > 2) {
            if (curPoint < w - 1) {
                platform::beep();
                return;
            }
            // The part before the last three points is written first; the arc goes on from it.
            toggleLine();
            const Row last = segmentBuf[w];
            currentPoint = segmentBuf[w - 1];
            previousPoint = segmentBuf[w - 2];
            const int16_t current = curPoint == w ? 2 : 1;
            curCount = static_cast<int16_t>(w - 2);
            setMarker();
            savedModes();
            commands::editMode = partWrite;
            createShape(lineAtEnd, 0, 0, 0, 0);
            commands::editMode = commands::editNewLine;
            joinLineRow = lastLineRow;
            joinedStart = 1;
            restartAt(arcCode, {previousPoint, currentPoint, last}, current);
            return;
        }
        toggleLine();
        // Two points are too few, so a third is put a fifth of the step beyond the current one and
        // becomes current: (100, 100) and (150, 100) get (160, 101).
        if (w == 1) {
            const Row c = currentPoint;
            segmentBuf[2] = aFifthOn(previousPoint, c);
            previousPoint = c;
            currentPoint = segmentBuf[2];
            curCount = 2;
            curPoint = 2;
        }
        curType = arcCode;
        setMarker();
        cursorOn(currentPoint);
        toggleLine();
        commands::showLineInfo();
    }

    // Ctrl: the current point takes the x or the y of a neighbour, or of their middle.
    void alignPoint() {
        // The first press lines the point up with the nearest coordinate of a neighbour, and a
        // second one can then square the corner. Take neighbours (100, 50) and (160, 90) and the
        // point (103, 80): the smallest difference is 3 in x, so it goes to (100, 80), and the
        // next press sends it to (100, 90).
        lastKeyCode = 0;
        dragState = waitsForMove;
        toggleLine();
        Row c = segmentBuf[curPoint];
        const bool isEnd = curType == arcCode || curPoint == curCount;
        const Row far = plus(c, {farAway, farAway});
        const Row p = curPoint == 0 ? far : segmentBuf[curPoint - 1];
        const Row n = curPoint == curCount ? far : segmentBuf[curPoint + 1];
        const float dxP = std::fabs(c.x - p.x), dyP = std::fabs(c.y - p.y);
        const float dxN = std::fabs(c.x - n.x), dyN = std::fabs(c.y - n.y);
        const bool matched = dxP == 0 || dyP == 0 || dxN == 0 || dyN == 0;
        if (matched && !isEnd) {
            // A point already in line with one neighbour slides along that line to the level of
            // the other. If the other is within 5 pixels of the same line no corner can be made,
            // and the point goes halfway between the two.
            if (dxP == 0) c.y = dxN > 5 ? n.y : (p.y + n.y) / 2;
            if (dyP == 0) c.x = dyN > 5 ? n.x : (p.x + n.x) / 2;
            if (dxN == 0) c.y = dxP > 5 ? p.y : (n.y + p.y) / 2;
            if (dyN == 0) c.x = dyP > 5 ? p.x : (n.x + p.x) / 2;
        }
        if (!matched) {
            const float least = std::min({dxP, dyP, dxN, dyN});
            if (dxP == least) c.x = p.x;
            if (dyP == least) c.y = p.y;
            if (dxN == least) c.x = n.x;
            if (dyN == least) c.y = n.y;
        }
        segmentBuf[curPoint] = c;
        currentPoint = c;
        cursorOn(c);
        toggleLine();
        deltaLabels();
    }

    // ",": the line's first or last point onto the nearest point of the drawing.
    Outcome snap() {
        lastKeyCode = 0;
        if (curPoint != 0 && curPoint != curCount) {
            platform::beep();
            return Outcome::editing;
        }
        toggleLine();
        render::pickX = mouseX;
        render::pickY = mouseY;
        const int16_t keptType = curType, keptCount = curCount, keptPoint = curPoint;

        // A temporary copy of the line, so that the search sees its own other points.
        store::recountUsedRows();
        // The copy goes behind the used rows, and curRow must point there for the append. It has
        // to be cleared again before the method returns.
        const int32_t tempRow = store::MAXPOINTER;
        store::curRow = tempRow;
        setMarker();
        if (!store::appendSegmentBuffer()) {
            platform::beep();
            toggleLine();
            return Outcome::editing;
        }
        // The marker is at tempRow and point 0 one row further on, so point 3 is at tempRow + 4.
        store::drawingRows[tempRow + 1 + keptPoint] = {outOfReach, outOfReach};
        // The pick loads the line it finds into segmentBuf, so the line being drawn is swapped out
        // first and swapped back below with the same count. What the pick found must be read
        // between the two swaps.
        swapSegmentBuffers(keptCount);
        pickNearestPoint(0);
        const bool nothing = curType == nothingFound;
        const int32_t foundRow = store::curRow;
        const int16_t foundIndex = curPoint, foundCount = curCount;
        const Row found = nothing ? Row{} : segmentBuf[curPoint];
        const bool onItself = !nothing && foundRow == tempRow;
        const int16_t neighbour = keptPoint == 0 ? 1 : static_cast<int16_t>(keptCount - 1);
        // Closing the line on itself needs at least four points, or exactly three for an arc, and
        // the point may not land on its direct neighbour.
        const bool refused =
            nothing || (onItself && ((keptType != arcCode && keptCount < 3) || (keptType == arcCode && keptCount > 2) ||
                                     foundIndex == neighbour));

        swapSegmentBuffers(keptCount);
        // The marker and the keptCount + 1 points: with keptCount 3 that is five rows.
        store::clearRows(tempRow, tempRow + keptCount + 1);
        store::recountUsedRows();
        curType = keptType;
        curCount = keptCount;
        curPoint = keptPoint;
        if (refused) {
            // When nothing was found the pick has already beeped.
            if (!nothing) platform::beep();
            toggleLine();
            return Outcome::editing;
        }
        cursorOn(found);
        segmentBuf[curPoint] = found;
        currentPoint = found;

        const Row first = segmentBuf[0], last = segmentBuf[curCount];
        // With three points or fewer, ends that fall together leave no usable line, so such a snap
        // is not accepted.
        if (curCount <= 2 && std::fabs(first.x - last.x) < 0.01f && std::fabs(first.y - last.y) < 0.01f) {
            platform::beep();
            toggleLine();
            return Outcome::editing;
        }
        if (foundIndex == 0 || foundIndex == foundCount) {
            if (!onItself) {
                lastLineRow = foundRow;
                snapSide = foundIndex == foundCount ? 1 : 2;
                // The new line goes behind the found line's last point or in front of its first,
                // so its own start or end respectively must be the shared point. If the snapped
                // end is the wrong one the points are reversed, and curPoint is moved to the other
                // end to stay on the snapped point.
                const bool turn = (keptPoint == curCount && snapSide == 1) || (keptPoint == 0 && snapSide == 2);
                if (turn) {
                    curPoint = keptPoint == 0 ? curCount : 0;
                    reverseSegmentBuffer();
                }
            }
            // continueLine was cleared in startLine, so this writes the line and ends the run. A
            // line closed on itself leaves snapSide at 0 and is written as an ordinary one.
            return finishLine();
        }
        platform::beep();
        std::string none1, none2;
        startup::showUserMessage(startup::languageText(textMiddlePoint), 0, startup::languageText(textNoteCaption), none1,
                                 none2, 1);
        toggleLine();
        editingPrompt();
        return Outcome::editing;
    }
};

} // namespace

// The loop has no body because cycle does the work and carries its state in run. The inner block
// ends before the final refresh, so that the refresh and the menu update happen with modes and
// pointer restored.
void newLineTool(int16_t& mode) {
    Run run;
    run.mode = mode;
    run.savedViewMode = render::viewMode;
    run.savedDrawMode = platform::tekening.drawMode;
    {
        // The view mode, draw mode and pointer as the run found them, an error included.
        const commands::CanvasPointerKept pointerKept;
        struct ModesKept {
            const Run& r;
            ~ModesKept() { r.savedModes(); }
        } modesKept{run};
        run.toolModes();
        joinLineRow = 0;
        while (run.cycle() != Outcome::endRun) {
        }
        // Neither the last key nor a pending join may reach the command that runs next.
        lastKeyCode = 0;
        joinLineRow = 0;
    }
    platform::tekening.refresh();
    commands::refreshMenuState();
}

} // namespace pointedit
