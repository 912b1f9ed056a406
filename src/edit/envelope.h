// The envelope deform's frame: its corners and the handles of its two edges in canvas pixels,
// kept from one run of the envelope to the next.
#pragma once

#include <array>
#include <cstdint>

namespace edit {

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

void resetEnvelope();

} // namespace edit
