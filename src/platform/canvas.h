// The drawing canvas: a persistent 32-bit picture with the pen, fill and draw-mode state of a
// picture box, and the program's main canvas `tekening` that all core drawing goes through.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <array>
#include <string>
#include <vector>

class QImage;

namespace platform {

class CanvasWidget;

// A point as the polyline calls take it, in canvas pixels (x right, y down).
struct CanvasPoint {
    int32_t x;
    int32_t y;
};

// Pen modes by their numbers. Any of the 16 binary raster operations (1 black .. 16 white) works;
// the program uses these three. A number outside 1..16 leaves the pixels alone.
enum DrawMode : int16_t { drawModeXorPen = 7, drawModeMergeNotPen = 12, drawModeCopyPen = 13 };
// Cosmetic pen patterns, in pixels along the line's longer axis: dash 18 on 6 off, dot 3 on 3 off,
// dash-dot 9 on 6 off 3 on 6 off; gaps leave the picture as it is. Any other value draws solid.
enum DrawStyle : int16_t { drawStyleSolid = 0, drawStyleDash = 1, drawStyleDot = 2, drawStyleDashDot = 3 };
// Circles are filled in the fill colour only with the solid fill style.
enum FillStyle : int16_t { fillStyleSolid = 0, fillStyleTransparent = 1 };

// The pixels of the line from p that runs dx pixels right and dy down (stride pixels to a row),
// all on the picture: pixel i lies i steps along the longer axis and floor((2 i b + a) / 2 a)
// along the other (a the longer, b the shorter extent); the end pixel is left out. Every line
// and polyline drawn without clipping takes its pixels here.
template <class Op> inline void stepLinePixels(uint32_t* p, int64_t dx, int64_t dy, int64_t stride, Op op) {
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t a = xMajor ? adx : ady, b = xMajor ? ady : adx;
    const int64_t sMaj = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t sMin = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const int64_t stepMajor = xMajor ? sMaj : sMaj * stride;
    const int64_t stepMinor = xMajor ? sMin * stride : sMin;
    const int64_t twoA = 2 * a, twoB = 2 * b;
    int64_t r = a;
    for (int64_t i = 0; i < a; ++i) {
        *p = op(*p);
        p += stepMajor;
        r += twoB;
        if (r >= twoA) {
            r -= twoA;
            p += stepMinor;
        }
    }
}

// Colours are Longs: red + 256 * green + 65536 * blue; bits above the 24 colour bits are ignored.
constexpr int32_t rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

// Pixel rules every drawing call keeps, so that the same call made twice with the XOR pen
// gives the picture back bit for bit:
// - a line covers max(|dx|, |dy|) pixels: the start pixel, not the end pixel; pixel i lies i
//   steps along the longer axis and i * (shorter / longer) rounded (halves away from the start)
//   along the other;
// - a polyline paints each segment that way, so every interior vertex is painted once and the
//   last point not at all; the pen pattern runs on from one segment to the next and starts
//   afresh with every call;
// - boxes and filled boxes cover both corners (the corners may come in any order), each pixel
//   once;
// - a circle of radius r covers the pixels (dx, dy) with dx^2 + dy^2 <= r^2 + r; its outline is
//   the covered pixels with an uncovered pixel beside, above or below them, the rest is fill;
// - coordinates may lie anywhere in the 32-bit range; only pixels on the picture are touched.
class Canvas {
  public:
    Canvas(int32_t width, int32_t height);
    Canvas(const Canvas& other);            // a copy of the picture and the drawing state
    Canvas& operator=(const Canvas& other); // copies picture and drawing state; keeps its widget and counters
    ~Canvas();

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // Sets a new size: the picture keeps its top-left part, new area takes the back colour.
    void resize(int32_t width, int32_t height);
    // Back to the start state at the given size: white picture, default pen, counters 0.
    void reset(int32_t width, int32_t height);

    // Drawing state, as a picture box keeps it.
    int32_t penColour = 0;         // colour of lines, points and outlines
    int32_t backColour = 0xFFFFFF; // colour that clear paints
    int32_t fillColour = 0;        // inside of filled circles
    int16_t fillStyle = fillStyleTransparent;
    int16_t drawMode = drawModeCopyPen;
    int16_t drawStyle = drawStyleSolid;
    // The one current position of the picture calls and of moveTo / lineTo.
    int32_t currentX = 0;
    int32_t currentY = 0;

    // What has been done, for tests and diagnostics.
    int64_t refreshCount = 0;
    int64_t polyPolylineCalls = 0;
    int64_t polyPolylinePoints = 0;     // points of all poly-polyline calls together
    int32_t lastPolyPolylinePoints = 0; // points of the last poly-polyline call
    // For benchmarks: when set, the points of every line and polyline drawn (not the flattened
    // Beziers, boxes or circles) are appended here, one entry per call.
    std::vector<std::vector<CanvasPoint>>* lineLog = nullptr;
    // Every text printed since the last reset, with the pixel of its top left corner.
    struct PrintedText {
        int32_t x = 0, y = 0;
        std::string text;
    };
    std::vector<PrintedText> printedTexts;

    // Picture calls. Points, lines and boxes leave the current position on the point or on
    // their second point, clear puts it at (0, 0); circles leave it alone, so that a mark drawn
    // between a move and a line does not bend the line.
    void clear();
    void pset(int32_t x, int32_t y);
    void pset(int32_t x, int32_t y, int32_t colour);
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A line of no length has no pixel: only the current position moves (and the log, when
    // kept, takes its entry), without a call (previews at a small scale draw many of them).
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
        if (x1 == x2 && y1 == y2 && lineLog == nullptr) {
            currentX = x2;
            currentY = y2;
            return;
        }
        drawLine(x1, y1, x2, y2, colour);
    }
    void box(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
    void filledBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void filledBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
    // Outline in the colour; inside in fillColour when fillStyle is solid. Radius below 0 draws nothing.
    void circle(int32_t x, int32_t y, int32_t radius);
    void circle(int32_t x, int32_t y, int32_t radius, int32_t colour);
    // Shows the picture on the attached widget at once.
    void refresh();

    // Device calls in the pen colour, draw mode and draw style.
    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);                 // from the current position, which moves on
    void lineTo(int32_t x, int32_t y, int32_t colour); // the same in a given colour
    // Polylines neither read nor move the current position. Fewer than 2 points draw nothing.
    void polyline(std::span<const CanvasPoint> points);
    // Start point, then three points (two controls and an end) per cubic piece; any other count
    // draws nothing. Drawn as a polyline through the flattened curve.
    void polyBezier(std::span<const CanvasPoint> points);
    // One polyline per count, taken one after the other from points; counts that run past the
    // points raise error 9 before anything is drawn.
    void polyPolyline(std::span<const CanvasPoint> points, std::span<const int32_t> counts);
    // Writes one line of text in the pen colour with its top left corner at the pixel, in the
    // window's plain font, and returns the line's height in pixels.
    int32_t printText(int32_t x, int32_t y, const std::string& text);
    // Sets one pixel to the colour whatever the draw mode.
    void setPixel(int32_t x, int32_t y, int32_t colour);

    // Many pset calls in one colour (a drawing's rows, dotted while it is read) through one hold
    // on the picture's bits, instead of reaching them afresh for every dot. The draw mode is
    // taken when the hold is; the last dot is the current position after, as with pset. A dot
    // lands a few dots later than it is asked for (its pixel is fetched meanwhile: dots far
    // apart would each wait for memory), in order; flush() and the end of the hold set the
    // rest. A hold is good until the picture is resized or reset: flush it and take a new one
    // after anything that may do either (pumping events, showing a message).
    class Dots {
      public:
        Dots(Canvas& canvas, int32_t colour);
        ~Dots() { flush(); }
        Dots(const Dots&) = delete;
        Dots& operator=(const Dots&) = delete;
        void put(int32_t x, int32_t y) {
            lastX_ = x;
            lastY_ = y;
            moved_ = true;
            if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(width_) ||
                static_cast<uint32_t>(y) >= static_cast<uint32_t>(height_))
                return;
            uint32_t* p = bits_ + (static_cast<int64_t>(y) * stride_ + x);
            __builtin_prefetch(p, 1);
            uint32_t* due = pending_[next_];
            pending_[next_] = p;
            next_ = (next_ + 1) & (lag - 1);
            if (due != nullptr) paint(*due);
        }
        void flush() {
            for (int k = 0; k < lag; ++k) {
                uint32_t* due = pending_[(next_ + k) & (lag - 1)];
                if (due != nullptr) paint(*due);
            }
            pending_.fill(nullptr);
            if (moved_) {
                canvas_.currentX = lastX_;
                canvas_.currentY = lastY_;
            }
        }

      private:
        static constexpr int lag = 16; // a power of two: the ring's index wraps by a mask
        static_assert((lag & (lag - 1)) == 0);
        void paint(uint32_t& p) {
            switch (mode_) {
            case drawModeCopyPen:
                p = pen_;
                break;
            case drawModeXorPen:
                p ^= pen_ & 0x00FFFFFFu;
                break;
            default:
                paintOther(p);
                break;
            }
        }
        void paintOther(uint32_t& p);

        Canvas& canvas_;
        uint32_t* bits_;
        int32_t width_, height_;
        int64_t stride_;
        int16_t mode_;
        uint32_t pen_;
        std::array<uint32_t*, lag> pending_{};
        int next_ = 0;
        int32_t lastX_ = 0, lastY_ = 0; // the last dot asked for: the current position after
        bool moved_ = false;
    };

    // Many lines in one colour (a plot's moves, drawn while the plot is read) through one hold
    // on the picture's bits. line() paints, logs and moves the current position exactly as
    // Canvas::line does: a line with both ends on the picture, drawn in the copy mode with a
    // solid pen and no line log, is painted here with the same steps as the general path (no
    // pixel of it can leave the picture, so nothing is clipped); any other goes to Canvas::line.
    // A hold is good until the picture is resized, reset or shared: take it again (retake())
    // after anything that may do that (pumping events, showing a message).
    class Lines {
      public:
        Lines(Canvas& canvas, int32_t colour);
        Lines(const Lines&) = delete;
        Lines& operator=(const Lines&) = delete;
        void retake();
        int32_t colour() const { return colour_; }
        void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            if (!lineOnPicture(x1, y1, x2, y2)) canvas_.line(x1, y1, x2, y2, colour_);
        }
        // The line drawn here, when both ends lie on the picture, in the copy mode with a solid
        // pen and no line log; false, with nothing done, for any other.
        bool lineOnPicture(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            if (canvas_.drawMode != drawModeCopyPen || canvas_.lineLog != nullptr ||
                (canvas_.drawStyle >= drawStyleDash && canvas_.drawStyle <= drawStyleDashDot) ||
                static_cast<uint32_t>(x1) >= width_ || static_cast<uint32_t>(x2) >= width_ ||
                static_cast<uint32_t>(y1) >= height_ || static_cast<uint32_t>(y2) >= height_)
                return false;
            const int32_t dx = x2 - x1, dy = y2 - y1;
            const int32_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
            uint32_t* p = bits_ + (static_cast<int64_t>(y1) * stride_ + x1);
            canvas_.currentX = x2;
            canvas_.currentY = y2;
            if ((adx | ady) <= 1) {
                // No step (no pixel) or one (its start pixel), told apart without a branch: a
                // preview at a small scale draws many of both in no order a branch could learn.
                const uint32_t paints = 0u - static_cast<uint32_t>((adx | ady) != 0);
                *p = (*p & ~paints) | (pen_ & paints);
                return true;
            }
            const uint32_t pen = pen_;
            stepLinePixels(p, dx, dy, stride_, [pen](uint32_t) { return pen; });
            return true;
        }

      private:
        Canvas& canvas_;
        int32_t colour_;
        uint32_t pen_;
        uint32_t* bits_ = nullptr;
        uint32_t width_ = 0, height_ = 0;
        int64_t stride_ = 0;
    };

    // The pixel's colour; -1 outside the picture.
    int32_t getPixel(int32_t x, int32_t y) const;
    // The colours of the width() pixels of row y into colours, as getPixel reads them one by
    // one (a row outside the picture reads -1 throughout).
    void readRow(int32_t y, int32_t* colours) const;
    // Copies the source rectangle (source pixels) onto the destination rectangle, each
    // destination pixel taking the source pixel under its centre; destination pixels whose
    // source lies beyond the source picture are left alone. Empty or negative sizes copy nothing.
    void stretchCopy(const Canvas& source, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                     int32_t sy, int32_t sw, int32_t sh);

    // For the platform layer: the picture itself and the widget that shows it.
    const QImage& image() const { return *image_; }
    // Becomes a copy of a decoded picture (any format; taken as 24-bit colour) at its size,
    // with the start drawing state.
    void takePicture(const QImage& picture);
    void attachWidget(CanvasWidget* widget) { widget_ = widget; }
    CanvasWidget* widget() const { return widget_; }

  private:
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
    void drawSegments(std::span<const CanvasPoint> points, uint32_t pen);
    void drawBoxOutline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pen);

    std::unique_ptr<QImage> image_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    CanvasWidget* widget_ = nullptr;
};

// The main window's canvas, 640 by 480 at start; it needs no screen.
extern Canvas tekening;

void resetCanvas();

} // namespace platform
