// The pixel work of the vectorise dialog on the bitmap overlay (render::Masterpicture): the grey
// of a pixel, the scan bitmap of edge marks that the tracer follows, and the two edits the
// dialog offers before tracing, make thicker and Invert. Every pass reads each pixel of the
// picture once through the canvas, a row at a time, and writes through a hold on its pixels;
// the display box and the progress bar show the pass, painted at most once per frame of the
// screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace trace {

// What greyAt answers for a position outside the picture: above every grey, so the readouts take
// it as no pixel.
constexpr int32_t noGrey = 22100;

// The grey of a colour (red + 256 green + 65536 blue): (red + green + blue) / 3 to the nearest
// whole number.
inline int32_t greyOfColour(int32_t colour) {
    const int32_t sum = (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF);
    // A third never ends in a half: nearest(sum / 3) is floor((2 sum + 3) / 6).
    return (2 * sum + 3) / 6;
}

// The grey (0 to 255) of pixel (x, y) of the bitmap overlay; noGrey outside it.
int32_t greyAt(int32_t x, int32_t y);

// The scan bitmap: a byte per pixel of the bitmap overlay, black (0) where an edge is marked,
// white (255) elsewhere. The tracer reads it and erases what it takes.
constexpr uint8_t scanBlack = 0, scanWhite = 255;
struct ScanBitmap {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;

    // White at the size; the bytes are kept when the size stays.
    void resize(int32_t w, int32_t h);
    void clear();   // all white
    void release(); // no pixels at all (0 by 0)
    // The pixel's byte; white outside.
    uint8_t at(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return scanWhite;
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    void set(int32_t x, int32_t y, uint8_t v) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = v;
    }
};
extern ScanBitmap scanBitmap;

void resetEdgeBitmap();

// Fills the scan bitmap with the edges of the black areas (grey below 63) of the bitmap overlay,
// after painting the picture's outermost pixel frame white: the first and the last pixel of
// every run of black pixels along every row and every column. The marks show black in the
// display box.
void buildEdgeBitmap();

// Whether the scan bitmap holds an edge mark: after buildEdgeBitmap, whether the picture has a
// black area at all.
bool scanBitmapHoldsEdges();

// Make thicker: every area that is not pure white grows by one pixel to the right and then one
// pixel down; the pixels added become pure black, the others keep their colours.
void makeBitmapThicker();

// Invert: pure white pixels become pure black, all others pure white.
void invertBitmap();

} // namespace trace
