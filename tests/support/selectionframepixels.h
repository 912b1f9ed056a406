// Reading the selection frame off the canvas in tests: whether the frame of the current
// selection stands on the canvas, is absent, or only partly there.
#pragma once

#include "shared/selection.h"
#include "render/selectionframe.h"
#include "platform/canvas.h"
#include "render/redraw.h"
#include "shared/view.h"

#include <cstdint>
#include <map>
#include <utility>

namespace qmtest {

// Puts the selection box where state 1 draws its frame from canvas pixel (left, top) to
// (right, bottom) in the current view, and computes the frame.
inline void placeSelectionFrame(float left, float top, float right, float bottom) {
    const float z = render::zoom;
    edit::selectionBox = {(left + 5 - render::offX) / z, (render::offY - bottom + 5) / z,
                          (right - 5 - render::offX) / z, (render::offY - top - 5) / z};
    edit::updateSelectionFrameAndLabels();
}

// What drawing the frame once in mode does to each pixel it changes: the XOR of the pixel's
// colours before and after, read on a white canvas of the main canvas's size.
inline std::map<std::pair<int32_t, int32_t>, int32_t> selectionFrameMask(int16_t mode) {
    platform::Canvas& c = platform::tekening;
    const platform::Canvas kept(c);
    c.reset(kept.width(), kept.height());
    edit::drawSelectionFrame(mode);
    std::map<std::pair<int32_t, int32_t>, int32_t> mask;
    for (int32_t y = 0; y < c.height(); ++y)
        for (int32_t x = 0; x < c.width(); ++x)
            if (c.getPixel(x, y) != 0xFFFFFF) mask[{x, y}] = c.getPixel(x, y) ^ 0xFFFFFF;
    c = kept;
    return mask;
}

enum class FrameOnCanvas { absent, shown, partly };

// Whether the frame of the current selection stands on the canvas over the picture without it:
// shown when every pixel the frame changes differs from that picture by the frame's mask,
// absent when all equal it. Mode 3 (the default) leaves out the start marks, which lie on the
// figures.
inline FrameOnCanvas frameOnCanvas(const platform::Canvas& without, int16_t mode = 3) {
    int32_t same = 0, framed = 0, other = 0;
    const auto mask = selectionFrameMask(mode);
    for (const auto& [p, m] : mask) {
        const int32_t v = platform::tekening.getPixel(p.first, p.second);
        const int32_t plain = without.getPixel(p.first, p.second);
        if (v == plain)
            ++same;
        else if (v == (plain ^ m))
            ++framed;
        else
            ++other;
    }
    if (mask.empty() || other > 0) return FrameOnCanvas::partly;
    if (framed == 0) return FrameOnCanvas::absent;
    return same == 0 ? FrameOnCanvas::shown : FrameOnCanvas::partly;
}

// The same over a white picture.
inline FrameOnCanvas frameOnCanvas(int16_t mode = 3) {
    const platform::Canvas& c = platform::tekening;
    platform::Canvas white(c.width(), c.height());
    return frameOnCanvas(white, mode);
}

// The canvas as a full redraw leaves it without a selection; the canvas and the selection state
// are put back.
inline platform::Canvas redrawnWithoutFrame() {
    platform::Canvas& c = platform::tekening;
    const platform::Canvas kept(c);
    const int16_t state = edit::selektet;
    edit::selektet = 0;
    render::redrawCanvas();
    platform::Canvas plain(c);
    c = kept;
    edit::selektet = state;
    return plain;
}

} // namespace qmtest
