// The selection frame on the canvas: its corners in pixels, the handles drawn on it with the XOR
// pen, the width and height labels, and the hit test that tells which handle, plate corner or
// bitmap corner lies under the mouse.
#pragma once

#include "platform/canvas.h"

#include <array>
#include <cstdint>

namespace edit {

// The envelope's corners and the handles of its two edges in canvas pixels, kept from one run
// of the envelope to the next.
struct EnvelopeFrame {
    int16_t bottomCurve = 0; // 1 while the bottom edge is curved
    int16_t topCurve = 0;    // 1 while the top edge is curved
    // Handles of an edge: 0 the control next to its first corner, 1 its midpoint, 2 the control
    // next to its other corner (bottom: corners 0 and 1; top: corners 3 and 2).
    std::array<float, 3> bottomHandleX{}, bottomHandleY{};
    std::array<float, 3> topHandleX{}, topHandleY{};
    // Corners, x then y: 0 left-bottom, 1 right-bottom, 2 left-top, 3 right-top.
    std::array<std::array<float, 2>, 4> corners{};
};
extern EnvelopeFrame envelopeFrame;

// A corner of the frame in canvas pixels, with fractions.
struct FramePoint {
    float x = 0.0f;
    float y = 0.0f;
};
// P1..P4 at entries 0..3. State 1 uses P1 (left, top) and P2 (right, bottom) only; states 2 and 9
// have four free corners: P1 left-top, P2 left-bottom, P3 right-bottom, P4 right-top.
extern std::array<FramePoint, 4> selectionFrame;
// The handle being dragged, marked with a circle: 2..9 on the rectangle frame, 102..105 on the
// rotate frame; any other value marks nothing.
extern int16_t activeHandle;

void resetSelectionFrame();

// Draws on the canvas with the XOR pen and gives it its draw mode back, whatever happens between.
class XorPen {
  public:
    XorPen() : saved_(platform::tekening.drawMode) { platform::tekening.drawMode = platform::drawModeXorPen; }
    ~XorPen() { platform::tekening.drawMode = saved_; }
    XorPen(const XorPen&) = delete;
    XorPen& operator=(const XorPen&) = delete;

  private:
    int16_t saved_;
};

// selectionFrame from selectionBox for the current selektet (state 1 and 2 with a margin of 5
// pixels, other states on the box), and the box's width and height in the display unit in the
// selection labels.
void updateSelectionFrameAndLabels();
// XOR-draws the frame of the current state, so that drawing it twice with the same mode leaves
// the canvas as it was. Mode 0: frame, handles and the start marks of the selected figures;
// 1: yellow handles, no marks; any other: frame and handles. State 2 draws the rotate frame.
void drawSelectionFrame(int16_t mode);
void drawRotateFrame(int16_t mode);
// Ends the selection: a shown frame is erased (drawn once more) and the selection counts go
// to 0; the drawing's rows stay as they are.
void endSelection();

// The handle under (mouseX, mouseY): 1..10 the rectangle frame, 101..105 the rotate frame,
// 102..119 and 10 the envelope, 902..905 the plate's corners, 802..805 the bitmap overlay's
// (while one is loaded), 0 nothing. The first hit wins; a pure test.
int16_t hitTestSelectionFrame();

} // namespace edit
