/*
 * Bends the selected figures into an envelope with four free corners and a bottom and top edge
 * that can be curved. The command lays the envelope over the selection frame and loops on input:
 * it removes the XOR preview by drawing it again, moves a handle, and draws the preview anew. The
 * same mapping serves the preview and the final rewriting of the rows on Enter; Escape leaves the
 * rows alone. The envelope lives in the shared envelopeFrame in canvas pixels and is converted to
 * drawing units when a mapping is built. Text blocks are not deformed.
 */
#include "edit/envelope.h"
#include "render/workareafit.h"
#include "render/extentsmeasure.h"
#include "render/selectiontotals.h"

#include "shared/inputstate.h"
#include "shared/messages.h"
#include "shared/windowsettings.h"
#include "edit/arearedraw.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/vbrules.h"
#include "render/arcgeometry.h"
#include "render/arctracing.h"
#include "render/figuredrawing.h"
#include "render/pens.h"
#include "render/segmentrenderer.h"
#include "shared/view.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/figurebox.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"
#include "store/workarea.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace edit {

void resetEnvelope() {
    envelopeFrame = EnvelopeFrame{};
}

namespace {

using platform::tekening;
using store::Row;

constexpr int32_t yellow = platform::rgb(255, 255, 0);
// The pause between polls while nothing changes, so that the loop does not spin.
constexpr int idleWaitMilliseconds = 20;
constexpr int32_t grey125 = platform::rgb(125, 125, 125);

struct Pixel {
    float x = 0.0f;
    float y = 0.0f;
};

// The corners, and the handles of the two edges, as points.
Pixel corner(int i) {
    // Corner 0 is left-bottom, 1 right-bottom, 2 left-top and 3 right-top, as the command lays
    // them out. This differs from the order of selectionFrame, which starts at left-top.
    const auto& c = envelopeFrame.corners[static_cast<size_t>(i)];
    return {c[0], c[1]};
}
void setCorner(int i, Pixel p) {
    envelopeFrame.corners[static_cast<size_t>(i)] = {p.x, p.y};
}

// A view of one edge through references into envelopeFrame, so a temporary or const EdgeHandles
// still changes the shared envelope. Handle 0 is the control beside the first corner, 1 the
// midpoint and 2 the control beside the second corner.
struct EdgeHandles {
    std::array<float, 3>& x;
    std::array<float, 3>& y;
    int16_t& curved;
    int first, second; // the corners the edge runs between
    Pixel handle(int k) const { return {x[static_cast<size_t>(k)], y[static_cast<size_t>(k)]}; }
    void set(int k, Pixel p) const {
        x[static_cast<size_t>(k)] = p.x;
        y[static_cast<size_t>(k)] = p.y;
    }
    void straightMidpoint() const {
        set(1, {(corner(first).x + corner(second).x) / 2, (corner(first).y + corner(second).y) / 2});
    }
};

EdgeHandles bottomEdge() {
    return {envelopeFrame.bottomHandleX, envelopeFrame.bottomHandleY, envelopeFrame.bottomCurve, 0, 1};
}
EdgeHandles topEdge() {
    // The top edge runs from right to left, so its handle 0 belongs to the right-top corner. Code
    // that needs both edges in one direction has to swap its ends and controls.
    return {envelopeFrame.topHandleX, envelopeFrame.topHandleY, envelopeFrame.topCurve, 3, 2};
}

int32_t pixel(float v) {
    return vb::CLng(v);
}

void squareAround(Pixel p, int32_t colour) {
    tekening.filledBox(pixel(p.x) - 2, pixel(p.y) - 2, pixel(p.x) + 2, pixel(p.y) + 2, colour);
}

void lineBetween(Pixel a, Pixel b) {
    render::drawCanvasLine(static_cast<int16_t>(pixel(a.x)), static_cast<int16_t>(pixel(a.y)),
                           static_cast<int16_t>(pixel(b.x)), static_cast<int16_t>(pixel(b.y)), 2);
}

// One edge: a grey line when straight; when curved, the Bezier through its corners and controls
// in the current pen, whose midpoint becomes the edge's midpoint handle. Then its midpoint mark.
void drawEdge(const EdgeHandles& e, int16_t& scratch) {
    if (e.curved == 0) {
        lineBetween(corner(e.first), corner(e.second));
    } else {
        squareAround(e.handle(0), yellow);
        squareAround(e.handle(2), yellow);
        // The curve goes into the buffer as corner, control, midpoint, control, corner, with a
        // count of 4 for five points.
        const Pixel points[5] = {corner(e.first), e.handle(0), e.handle(1), e.handle(2), corner(e.second)};
        for (int i = 0; i < 5; ++i) store::segmentBuf.at(i) = {points[i].x, points[i].y};
        store::curType = -3;
        store::curCount = 4;
        render::handleColour = grey125;
        render::arcThroughThreePoints();
        render::traceArcSegment(scratch);
        // Has to follow the trace, which leaves the curve's midpoint in slot 2; the mark below is
        // then drawn at that place.
        e.set(1, {store::segmentBuf.at(2).x, store::segmentBuf.at(2).y});
    }
    squareAround(e.handle(1), e.curved == 0 ? grey125 : yellow);
}

Pixel mouse() {
    return {static_cast<float>(commands::mouseX), static_cast<float>(commands::mouseY)};
}

// A corner handle: the corner follows the mouse; a curved edge's control next to it moves along,
// a straight edge's midpoint stays in the middle.
void dragCorner(const EdgeHandles& e, int cornerIndex, int control) {
    // The old corner is read before it is overwritten because the control moves by the difference:
    // a corner going from (100, 200) to (110, 195) shifts its control by (10, -5).
    const Pixel before = corner(cornerIndex), m = mouse();
    setCorner(cornerIndex, m);
    if (e.curved != 0) {
        const Pixel c = e.handle(control);
        e.set(control, {c.x + m.x - before.x, c.y + m.y - before.y});
    } else {
        e.straightMidpoint();
    }
}

// A control handle of a curved edge follows the mouse; back within 2 pixels of its corner it
// makes the edge straight again.
void dragControl(const EdgeHandles& e, int control) {
    // A straight edge shows no controls, so there is nothing to drag.
    if (e.curved == 0) return;
    const Pixel m = mouse();
    e.set(control, m);
    const Pixel c = corner(control == 0 ? e.first : e.second);
    // Both distances must be under 2: offsets of 1 and 1 straighten the edge, 1 and 2 do not.
    if (std::fabs(m.x - c.x) < 2 && std::fabs(m.y - c.y) < 2) {
        e.curved = 0;
        e.straightMidpoint();
    }
}

// The midpoint handle: a straight edge becomes curved with its controls a fifteenth of the edge
// either side of the middle; then both controls move with the mouse's offset from the midpoint.
void dragMidpoint(const EdgeHandles& e) {
    if (e.curved == 0) {
        e.curved = 1;
        e.straightMidpoint();
        const Pixel mid = e.handle(1), a = corner(e.first), b = corner(e.second);
        // An edge from (100, 300) to (250, 300) gives ex = 10 and its middle at 175, so the
        // controls start at 165 and 185.
        const float ex = (b.x - a.x) / 15, ey = (b.y - a.y) / 15;
        e.set(0, {mid.x - ex, mid.y - ey});
        e.set(2, {mid.x + ex, mid.y + ey});
    }
    // The midpoint is read again after the possible straightening above. It is not moved here;
    // drawing the edge puts it back on the curve.
    const Pixel m = mouse(), mid = e.handle(1);
    for (int k : {0, 2}) {
        const Pixel c = e.handle(k);
        e.set(k, {c.x + m.x - mid.x, c.y + m.y - mid.y});
    }
}

// Two points placed evenly about x = cx, keeping their horizontal distance, both at their mean y.
void centreAbout(float cx, Pixel& a, Pixel& b) {
    // The half distance keeps its sign, so the right-to-left top edge keeps its direction: a at
    // 240, b at 120 and cx 200 give half = -60 and new places 260 and 140.
    const float half = (b.x - a.x) / 2, y = (a.y + b.y) / 2;
    a = {cx - half, y};
    b = {cx + half, y};
}

void makeSymmetric() {
    // Points 0 and 2 are opposite corners of the selection frame, so the axis is the middle of the
    // original box, wherever the envelope has been dragged.
    const float cx = (selectionFrame[0].x + selectionFrame[2].x) / 2;
    for (const EdgeHandles& e : {bottomEdge(), topEdge()}) {
        Pixel a = corner(e.first), b = corner(e.second);
        centreAbout(cx, a, b);
        setCorner(e.first, a);
        setCorner(e.second, b);
        e.straightMidpoint();
        // The controls are centred as well, or a curved edge would still lean to one side.
        if (e.curved != 0) {
            Pixel c0 = e.handle(0), c2 = e.handle(2);
            centreAbout(cx, c0, c2);
            e.set(0, c0);
            e.set(2, c2);
        }
    }
}

// Links the handle code under the mouse to its edge, corner and control. A corner is paired with
// the control beside it: 0 at the edge's first corner, 2 at its second. Code 0, no handle, falls
// through to the default and changes nothing.
void actOnHandle(int16_t code) {
    switch (code) {
    case 103:
        return dragCorner(bottomEdge(), 0, 0);
    case 105:
        return dragCorner(bottomEdge(), 1, 2);
    case 102:
        return dragCorner(topEdge(), 3, 0);
    case 104:
        return dragCorner(topEdge(), 2, 2);
    case 113:
        return dragControl(bottomEdge(), 0);
    case 115:
        return dragControl(bottomEdge(), 2);
    case 114:
        return dragControl(topEdge(), 0);
    case 112:
        return dragControl(topEdge(), 2);
    case 119:
        return dragMidpoint(bottomEdge());
    case 118:
        return dragMidpoint(topEdge());
    case 10:
        return makeSymmetric();
    default:
        return;
    }
}

// The frame and the preview, drawn or erased together.
void drawFrameAndPreview(int16_t& textSkipped) {
    int16_t scratch = 0;
    drawEnvelopeFrame(scratch);
    applyEnvelope(15, textSkipped);
}

// The corners in drawing units and the mapping from the selection box into the envelope.
class EnvelopeMap {
  public:
    // Takes a snapshot of the envelope, so a mapping built before a handle moves does not follow
    // it. selectionFrame and selectionBox must still describe the undeformed selection.
    EnvelopeMap() {
        const FramePoint &p1 = selectionFrame[0], &p2 = selectionFrame[1], &p3 = selectionFrame[2];
        xmin_ = selectionBox.xmin;
        ymin_ = selectionBox.ymin;
        w_ = (p3.x - p2.x) / render::zoom;
        // Canvas y grows downwards, so bottom minus top gives a positive height.
        h_ = (p2.y - p1.y) / render::zoom;
        for (int i = 0; i < 4; ++i) c_[i] = world(corner(i));
        const EdgeHandles b = bottomEdge(), t = topEdge();
        bottom_ = {c_[0], c_[1], world(b.handle(0)), world(b.handle(2)), b.curved != 0};
        // The top edge is turned round here, from left-top to right-top with its controls swapped,
        // so that u runs from left to right on both edges.
        top_ = {c_[2], c_[3], world(t.handle(2)), world(t.handle(0)), t.curved != 0};
    }
    // (x, y) in drawing units to its place in the envelope.
    void map(float& x, float& y) const {
        // u and v are the point's place in the box, 0 to 1 from left to right and from bottom to
        // top. Both are computed before x and y are overwritten.
        const float u = (x - xmin_) / w_, v = (y - ymin_) / h_;
        const Pixel b = bottom_.displacement(u), t = top_.displacement(u);
        // Blends the points at u on the two edges by v. With straight edges from (0, 0) to (10, 0)
        // and from (0, 10) to (20, 10), u = v = 0.5 gives x = 0.5 * 5 + 0.5 * 10 = 7.5 and y = 5.
        x = c_[0].x + (1 - v) * b.x + v * (c_[2].x - c_[0].x + t.x);
        y = c_[0].y + (1 - v) * b.y + v * (c_[2].y - c_[0].y + t.y);
    }

  private:
    static Pixel world(Pixel p) {
        render::screenToWorld(p.x, p.y);
        return p;
    }
    // An edge from corner a to corner b with the control ha next to a and hb next to b.
    struct Edge {
        Pixel a, b, ha, hb;
        bool curved = false;
        // Returns the offset from corner a, not a position; the mapping adds the corner itself.
        Pixel displacement(float u) const {
            const float ex = b.x - a.x, ey = b.y - a.y;
            if (!curved) return {u * ex, u * ey};
            // f climbs from 0 at one corner to 1 at the other, and its two branches meet at 0.5
            // for u = 0.5, as cos(1.047) is about 0.5.
            const float f = u < 0.5f ? 1 - std::cos(2.094f * u) : std::cos(2.094f * (1 - u));
            // The pull of the controls fades to about 0 at the corners, which keeps them in place.
            // At u = 0.5 each control's offset from its corner counts 0.375, the same 3/8 as at
            // the middle of a cubic Bezier.
            const float s = 0.75f * std::sin(3.1416f * u);
            return {f * ex + s * ((hb.x - b.x) * u + (ha.x - a.x) * (1 - u)),
                    f * ey + s * ((hb.y - b.y) * u + (ha.y - a.y) * (1 - u))};
        }
    };
    float xmin_ = 0, ymin_ = 0, w_ = 1, h_ = 1;
    Pixel c_[4];
    Edge bottom_, top_;
};

// The view mode goes back before the frame is drawn: the frame was taken off in it, and its
// start marks are larger in wire-frame view.
void finish(int16_t keptViewMode, int16_t keptDrawMode) {
    activeHandle = 0;
    selektet = 1;
    render::viewMode = keptViewMode;
    tekening.drawMode = keptDrawMode;
    // The totals come before the frame, so that the frame is updated for the selection as it now
    // stands.
    recomputeSelectionTotals();
    updateSelectionFrameAndLabels();
    drawSelectionFrame(0);
    // Clears the Enter or Escape that ended the command, so that it is not read again as a new
    // key.
    commands::lastKeyCode = 0;
}

// After Enter: the deformed figures drawn again, in colour view with automatic redraw by
// redrawing the area of the envelope and of the old selection box.
void showDeformedFigures() {
    if (render::viewMode == 10 && commands::autoRedraw != 0) {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        envelopeExtents(x1, y1, x2, y2);
        render::screenToWorld(x1, y1);
        render::screenToWorld(x2, y2);
        // The smallest canvas y is the highest drawing y, so the two change places after
        // conversion.
        if (y1 > y2) std::swap(y1, y2);
        // Still the box from before the deformation, since the totals are recomputed only in
        // finish. Including it also repaints the ground the figures have left.
        const SelectionBox& old = selectionBox;
        x1 = std::min(x1, old.xmin);
        y1 = std::min(y1, old.ymin);
        x2 = std::max(x2, old.xmax);
        y2 = std::max(y2, old.ymax);
        int16_t mode = 3;
        redrawFiguresInWindow(mode, x1, x2, y1, y2);
    } else {
        render::drawSelection();
    }
}

} // namespace

void drawEnvelopeFrame(int16_t& scratch) {
    const XorPen xor_;
    const int16_t keptViewMode = render::viewMode;
    render::viewMode = 1;
    const int32_t keptPen = tekening.penColour;

    tekening.drawStyle = platform::drawStyleDot;
    // The fifth point repeats the first to close the dotted rectangle.
    const platform::CanvasPoint box[5] = {
        {pixel(selectionFrame[0].x), pixel(selectionFrame[0].y)}, {pixel(selectionFrame[1].x), pixel(selectionFrame[1].y)},
        {pixel(selectionFrame[2].x), pixel(selectionFrame[2].y)}, {pixel(selectionFrame[3].x), pixel(selectionFrame[3].y)},
        {pixel(selectionFrame[0].x), pixel(selectionFrame[0].y)}};
    tekening.penColour = yellow;
    tekening.polyline(box);
    tekening.drawStyle = platform::drawStyleSolid;

    Pixel centre;
    for (int i = 0; i < 4; ++i) {
        squareAround(corner(i), yellow);
        // Each corner adds a quarter of its coordinates, so the circle below marks their average.
        centre = {centre.x + corner(i).x / 4, centre.y + corner(i).y / 4};
    }
    tekening.circle(pixel(centre.x), pixel(centre.y), 4, yellow);

    tekening.penColour = yellow;
    scratch = 2;
    drawEdge(bottomEdge(), scratch);
    // The right and left sides stay straight lines; only the bottom and top edges can be curved.
    lineBetween(corner(1), corner(3));
    drawEdge(topEdge(), scratch);
    lineBetween(corner(2), corner(0));

    tekening.penColour = keptPen;
    render::viewMode = keptViewMode;
}

// Mode 10 rewrites the selected figures' rows through the envelope; mode 15 draws mapped copies
// and leaves the rows as they are. Other modes do nothing. textSkipped becomes -1 when a text
// block is met and is not reset here, so the caller sets its starting value.
void applyEnvelope(int16_t mode, int16_t& textSkipped) {
    if (mode != 10 && mode != 15) return;
    store::recountUsedRows();
    // Built once per call, before a row changes, so that the figures share one mapping.
    const EnvelopeMap envelope;
    for (int32_t j = 0; j < aantalfiguren; ++j) {
        const int32_t start = vb::CLng(selectionEntryAt(j).startRow), end = vb::CLng(selectionEntryAt(j).endRow);
        bool hasBox = false;
        if (mode == 10) {
            store::figStart = start;
            store::figEnd = end;
            store::findFigureBox();
            // Whether the figure has a box record is noted before its points move; the record is
            // renewed after the walk.
            hasBox = store::figBoxRow > 0;
        }
        for (int32_t r = start; r < end;) {
            const Row marker = store::rowAt(r);
            if (!store::isMarker(marker)) {
                ++r;
                continue;
            }
            const int16_t code = store::markerCode(marker);
            // n is the number of point rows: count 1 gives rows r + 1 and r + 2, and the next step
            // goes to r + 3.
            const int32_t n = store::markerCount(marker) + 1;
            store::checkRowRange(r + 1, r + n);
            if (code == store::textBlockCode) {
                textSkipped = -1;
            } else if (code == store::figureBoxCode) {
                if (mode == 10)
                    for (int32_t k : {r + 1, r + 2}) envelope.map(store::drawingRows[static_cast<size_t>(k)].x, store::drawingRows[static_cast<size_t>(k)].y);
            } else if (mode == 10) {
                for (int32_t k = r + 1; k <= r + n; ++k)
                    envelope.map(store::drawingRows[static_cast<size_t>(k)].x, store::drawingRows[static_cast<size_t>(k)].y);
            } else if (n <= store::SegmentBuffer::lastPointSlot + 1) {
                for (int32_t k = 0; k < n; ++k) {
                    // A copy is mapped and turned into canvas pixels, so the row keeps its drawing
                    // units.
                    Row p = store::drawingRows[static_cast<size_t>(r + 1 + k)];
                    envelope.map(p.x, p.y);
                    render::worldToScreen(p.x, p.y);
                    store::segmentBuf[k] = p;
                }
                store::curType = code;
                store::curCount = static_cast<int16_t>(n - 1);
                int16_t colour = 77;
                render::drawBufferedSegment(colour);
            }
            r += n + 1;
        }
        // Two mapped box corners need not enclose the bent figure, so its extents are measured
        // afresh from the changed rows before the box is stored. The figure range is set again for
        // the finder.
        if (hasBox) {
            store::measureExtents(start, end);
            store::figStart = start;
            store::figEnd = end;
            store::findFigureBox();
            store::insertFigureBox(j);
        }
    }
}

// Works in canvas pixels and so gives the smallest y at the top. The handles of curved edges are
// counted too: a Bezier stays within the hull of its ends and controls, so a bulge beyond the
// corners is covered.
void envelopeExtents(float& minX, float& minY, float& maxX, float& maxY) {
    minX = minY = 32000;
    maxX = maxY = 0;
    auto take = [&](float x, float y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (const EdgeHandles& e : {bottomEdge(), topEdge()})
        if (e.curved == 1)
            for (int k = 0; k < 3; ++k) take(e.x[static_cast<size_t>(k)], e.y[static_cast<size_t>(k)]);
    for (int i = 0; i < 4; ++i) take(corner(i).x, corner(i).y);
}

void envelopeDeformCommand() {
    // Without a selection there is no box to deform.
    if (aantalfiguren == 0 || selektet == 0) {
        platform::beep();
        return;
    }
    const int16_t keptDrawMode = tekening.drawMode;
    tekening.drawMode = platform::drawModeXorPen;
    const int16_t keptViewMode = render::viewMode;
    commands::showMessage(489, "");

    // In XOR mode this takes the visible selection frame off, and it has to happen before the view
    // mode changes.
    drawSelectionFrame(0);
    render::viewMode = 0;
    selektet = 9;
    updateSelectionFrameAndLabels();
    // Waits for the button to come up, so that a press still held from before is not taken as the
    // first drag.
    commands::waitMouseUp();

    // P1 left-top, P2 left-bottom, P3 right-bottom, P4 right-top.
    const FramePoint* p = selectionFrame.data();
    setCorner(0, {p[1].x, p[1].y});
    setCorner(1, {p[2].x, p[2].y});
    setCorner(2, {p[0].x, p[0].y});
    setCorner(3, {p[3].x, p[3].y});
    for (const EdgeHandles& e : {bottomEdge(), topEdge()}) {
        e.straightMidpoint();
        e.set(1, {static_cast<float>(pixel(e.handle(1).x)), static_cast<float>(pixel(e.handle(1).y))});
        // Clears a curve left in the shared envelope by earlier use.
        e.curved = 0;
    }
    activeHandle = 0;
    Pixel last = mouse();

    int16_t textSkipped = 0;
    // From here on the frame and preview are on the canvas at the start of each round; both ways
    // out of the loop remove them first.
    drawFrameAndPreview(textSkipped);
    if (textSkipped == -1) {
        std::string b1, b2;
        startup::showUserMessage(startup::languageText(488) + "\r\n" + startup::languageText(490), 1,
                                 startup::languageText(248), b1, b2, 1);
    }

    // The handle is the one under the press; a press where the mouse rests is no move, so the
    // remembered place follows the mouse while no button is held.
    bool held = false;
    for (;;) {
        commands::pollInput(0);
        if (commands::mouseButton == 1) {
            const Pixel m = mouse();
            // The hit test runs once at the press, so a drag keeps its handle even when the mouse
            // passes over another one.
            if (!held) {
                held = true;
                activeHandle = hitTestSelectionFrame();
            }
            if (m.x == last.x && m.y == last.y) {
                platform::waitForInput(idleWaitMilliseconds);
                continue;
            }
            // Drawn with the old envelope to erase it; after the handle has moved, the old lines
            // could no longer be matched.
            drawFrameAndPreview(textSkipped);
            // A press that began beside the handles can still pick one up as the mouse moves over
            // it.
            if (activeHandle == 0) activeHandle = hitTestSelectionFrame();
            actOnHandle(activeHandle);
            last = m;
            drawFrameAndPreview(textSkipped);
            continue;
        }
        held = false;
        activeHandle = 0;
        last = mouse();
        if (commands::lastKeyCode == 27) {
            drawFrameAndPreview(textSkipped);
            break;
        }
        if (commands::lastKeyCode == 13) {
            drawFrameAndPreview(textSkipped);
            // The original modes come back before erasing, and erasing comes before the rows
            // change, because the figures on the canvas still have their old shape.
            render::viewMode = keptViewMode;
            tekening.drawMode = keptDrawMode;
            render::eraseSelection();
            applyEnvelope(10, textSkipped);
            int32_t from = 0, to = 0;
            int16_t flag = 1;
            store::fitWorkAreaToDrawing(from, to, flag);
            // A flag of -1 after fitting the work area leaves out the redraw.
            if (flag != -1) showDeformedFigures();
            break;
        }
        platform::waitForInput(idleWaitMilliseconds);
    }
    finish(keptViewMode, keptDrawMode);
}

} // namespace edit
