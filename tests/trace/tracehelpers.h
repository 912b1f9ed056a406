// Pictures for the vectorise dialog's tests, made by the test: loaded straight into the bitmap
// overlay, or written to a file the overlay names, and the dialog opened as command 7008 opens
// it.
#pragma once

#include "commands/commandrunner.h"
#include "platform/canvas.h"
#include "render/bitmapoverlay.h"
#include "render/masterpicture.h"
#include "render/menustate.h"
#include "render/redraw.h"
#include "shared/mainwindowstate.h"
#include "render/pixelplotstate.h"
#include "trace/scanform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qmtest {

constexpr int32_t white = 0xFFFFFF, black = 0;

inline int32_t greyColour(int g) {
    return platform::rgb(g, g, g);
}

// The bitmap overlay becomes a w x h picture of colour(x, y), as a load leaves it.
inline void loadOverlay(int32_t w, int32_t h, const std::function<int32_t(int32_t, int32_t)>& colour,
                        const std::string& path = "picture.png") {
    render::Masterpicture.reset(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            render::Masterpicture.setPixel(x, y, colour(x, y));
    render::bitmapPath = path;
    render::bitmapScale = 1;
    commands::bitmapmenuitem.at(1).checked = true;
    trace::bitmapEdited = 0;
}

// A picture of white with black where inside(x, y).
inline void loadShape(int32_t w, int32_t h, const std::function<bool(int32_t, int32_t)>& inside) {
    loadOverlay(w, h, [&](int32_t x, int32_t y) { return inside(x, y) ? black : white; });
}

// The bitmap overlay's pixels, row by row.
inline std::vector<int32_t> overlayPixels() {
    const platform::Canvas& p = render::Masterpicture;
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(p.width()) * static_cast<size_t>(p.height()));
    for (int32_t y = 0; y < p.height(); ++y)
        for (int32_t x = 0; x < p.width(); ++x)
            out.push_back(p.getPixel(x, y));
    return out;
}

// The picture file as a load of the bitmap overlay leaves it, its lower-left corner at (20, 20) on
// the plate, drawn on the canvas; false when the file is no picture.
inline bool loadOverlayFile(const std::string& path) {
    if (!render::loadMasterPicture(path)) return false;
    render::bitmapPath = path;
    render::bitmapScale = 1;
    render::bitmapOriginX = 20;
    render::bitmapOriginY = 20;
    trace::bitmapEdited = 0;
    commands::bitmapmenuitem.at(1).checked = true;
    commands::refreshMenuState();
    render::redrawCanvas();
    return true;
}

// Command 7008 as the bitmap menu runs it: the dialog shows with its preview.
inline void openVectoriseDialog() {
    commands::runCommand(7008);
}

} // namespace qmtest
