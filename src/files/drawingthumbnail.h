// The thumbnail of a drawing file that the open dialog and the backup list show: the file's
// rows read one by one from where they start and drawn as straight lines between the stored
// points, text blocks as their box with both diagonals in blue. Every read is checked against
// the file's length, so a damaged or crafted file can neither lead the reading outside it nor
// keep it going round; closing the preview's file under it ends a preview that is running.
#pragma once

#include "platform/canvas.h"
#include "platform/inputfile.h"
#include "platform/runtimeerror.h"

#include <cmath>
#include <cstdint>
#include <string>
#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace files {

// A drawing file opened for one preview: opening it again (for the next preview) or closing it
// ends every reader of the earlier opening.
struct PreviewFile {
    platform::PositionedInputFile file;
    int64_t openings = 0;
    void open(const std::string& path) {
        file.open(path);
        ++openings;
    }
    void close() {
        file.close();
        ++openings;
    }
};

// The preview's file was closed or opened again under it.
struct PreviewClosed {};

// A preview that reads a file of its own rather than the shared one still gives way to a newer
// preview: taking the ticket closes the shared file (ending every preview started before), and
// the ticket is cancelled as soon as the shared file is opened or closed again, by the next
// preview's start or by the dialog's end. The preview looks after every event pump.
class PreviewTicket {
  public:
    explicit PreviewTicket(PreviewFile& shared) : shared_(shared) {
        shared_.close();
        opening_ = shared_.openings;
    }
    bool cancelled() const { return shared_.openings != opening_; }
    // PreviewClosed once cancelled.
    void check() const {
        if (cancelled()) throw PreviewClosed{};
    }

  private:
    PreviewFile& shared_;
    int64_t opening_;
};

// Reads fields at a 0-based position that moves on; a field past the end raises error 62 and
// leaves the position where it was.
class PreviewReader {
  public:
    explicit PreviewReader(PreviewFile& f) : f_(f), opening_(f.openings) {}

    int64_t position() const { return position_; }
    int64_t length() const { return f_.file.length(); }
    bool atEnd() const;
    void seek(int64_t to);
    void skip(int64_t n) { seek(position_ + n); }
    std::string text(size_t n);
    float single();
    int16_t int16();
    int32_t int32();

  private:
    void check() const;
    PreviewFile& f_;
    int64_t opening_;
    int64_t position_ = 0;
};

// A step that fails on a damaged file is left out; the preview goes on with the next.
template <class Step> void tryStep(Step&& step) {
    try {
        step();
    } catch (const platform::RuntimeError&) {
    }
}

// The thumbnail's frame on its canvas, its pen and its scale. The frame's edges are in the
// caller's units (twips or pixels), unitsPerPixel of them to a pixel of the canvas; the fit
// leaves fitInset units of the frame's width and height unused. The pen starts where clear()
// leaves it, on the cleared frame's lower right corner.
class Thumbnail {
  public:
    Thumbnail(platform::Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
              double unitsPerPixel, int32_t fitInset = 4);
    platform::Canvas& canvas() { return canvas_; }
    // Clears the canvas with the frame 2 units around the inner area.
    void clear();
    // The smaller of the two fits; error 11 for a width or height of 0, 6 beyond a Single.
    void fit(float width, float height);
    // A scale set by the caller (1: places are already pixels from left and bottom).
    void setScale(float scale) { scale_ = scale; }
    // Inline: a plot preview draws a line for every move of the plot.
    void lineTo(float x, float y, int32_t colour) {
        const float tx = placeX(x), ty = placeY(y);
        if (!penPixelKnown_) return lineFromPen(tx, ty, colour);
        const int32_t toX = placePixel(tx), toY = placePixel(ty);
        canvas_.line(penPixelX_, penPixelY_, toX, toY, colour);
        penTo(tx, ty, toX, toY);
    }
    // The same line in the hold's colour (a hold on this thumbnail's canvas), drawn by the hold
    // when the pen's pixel is known, both places are pixels that lineOnPicture takes; false, with
    // nothing done, otherwise. It raises no error.
    bool lineToOnPicture(float x, float y, platform::Canvas::Lines& lines) {
        const float tx = placeX(x), ty = placeY(y);
        if (!penPixelKnown_ || !placesArePixels_ || !(std::fabs(tx) < 2e9f) || !(std::fabs(ty) < 2e9f))
            return false;
        const int32_t toX = roundedPixel(tx), toY = roundedPixel(ty);
        if (!lines.lineOnPicture(penPixelX_, penPixelY_, toX, toY)) return false;
        penTo(tx, ty, toX, toY);
        return true;
    }
    void dot(float x, float y);
    void dot(float x, float y, int32_t colour);
    void lineToFirst(int32_t colour);

  private:
    void lineFromPen(float tx, float ty, int32_t colour);
    void penTo(float x, float y, int32_t pixelX, int32_t pixelY) {
        penX_ = x;
        penY_ = y;
        penPixelX_ = pixelX;
        penPixelY_ = pixelY;
        penPixelKnown_ = true;
    }
    float placeX(float x) const { return leftEdge_ + x * scale_; }
    float placeY(float y) const { return bottomEdge_ - y * scale_; }
    // A place as a pixel of the canvas, rounded to the nearest (a half to the even one); error 6
    // for a place no pixel can hold. Places in pixels (most previews) are not divided: the
    // quotient is the same, the division slow. Below 2^51, adding and taking away 1.5 * 2^52
    // rounds as rint does, without its tests.
    int32_t pixel(double units) const {
        const double v = unitsPerPixel_ == 1 ? units : units / unitsPerPixel_;
        constexpr double roundingShift = 6755399441055744.0;
        if (std::fabs(v) < 2e9) return static_cast<int32_t>((v + roundingShift) - roundingShift);
        return farPixel(v);
    }
    static int32_t farPixel(double v);
    // pixel() of a place reckoned in floats: a float in pixels below 2e9 (2e9 is a float) is
    // rounded by one conversion, to the nearest with halves to the even one as the sum above.
    int32_t placePixel(float place) const {
        if (placesArePixels_ && std::fabs(place) < 2e9f) return roundedPixel(place);
        return pixel(place);
    }
    static int32_t roundedPixel(float pixels) {
#if defined(__SSE__) || defined(_M_X64)
        return _mm_cvtss_si32(_mm_set_ss(pixels));
#else
        return static_cast<int32_t>(std::nearbyint(pixels));
#endif
    }

    platform::Canvas& canvas_;
    int32_t left_, top_, right_, bottom_;
    float leftEdge_, bottomEdge_; // left_ and bottom_ as the places are reckoned
    double unitsPerPixel_;
    bool placesArePixels_; // unitsPerPixel_ is 1
    int32_t fitInset_;
    float scale_ = 0;
    float penX_, penY_, firstX_ = 0, firstY_ = 0;
    // The pen's pixel, kept from the last line or dot so that a line to the next place converts
    // only that place.
    int32_t penPixelX_ = 0, penPixelY_ = 0;
    bool penPixelKnown_ = false;
};

// Draws the rows from the reader's position to the end of the file, chunkRows at a time, with
// the canvas refreshed and events pumped (pollInput 0) after each chunk.
void drawThumbnailRows(PreviewReader& in, Thumbnail& thumbnail, int chunkRows);

} // namespace files
