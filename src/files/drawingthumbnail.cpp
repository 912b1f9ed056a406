#include "files/drawingthumbnail.h"

#include "shared/inputstate.h"
#include "files/drawingfile.h"
#include "platform/canvas.h"
#include "platform/littleendian.h"
#include "platform/systemcolours.h"
#include "platform/vbrules.h"
#include "store/drawingrows.h"

#include <algorithm>
#include <cmath>

namespace files {

namespace {

constexpr int32_t crossColour = platform::rgb(0, 0, 255);
constexpr int64_t blockHeaderRest = 48; // a block header after its mark and code
constexpr int64_t figureBoxRest = 32;   // a figure box record's four rows
// The counter that finds a text block's index row: every point and marker adds 1, a text
// block's marker sets it so that its index row is the one that brings it to -1.
constexpr int64_t textBlockLastRow = -1;
constexpr int64_t textBlockStart = -5;
constexpr int64_t countingStart = 10;

// A row past the end of the file ends the thumbnail; it is never drawn.
struct EndOfRows {};

struct RowReader {
    PreviewReader& in;
    store::Row next() {
        if (in.atEnd()) throw EndOfRows{};
        try {
            const float x = in.single();
            const float y = in.single();
            return {x, y};
        } catch (const platform::RuntimeError&) {
            throw EndOfRows{};
        }
    }
    void skip(int64_t n) {
        try {
            in.skip(n);
        } catch (const platform::RuntimeError&) {
            throw EndOfRows{};
        }
    }
};

class ThumbnailDrawing {
  public:
    ThumbnailDrawing(PreviewReader& in, Thumbnail& t) : in_(in), rows_{in}, t_(t) {}

    // The end of the file is tested before each chunk; a chunk that meets it ends there.
    void run(int chunkRows) {
        for (bool more = true; more && !in_.atEnd();) {
            try {
                for (int k = 0; k < chunkRows; ++k)
                    drawRow(rows_.next());
            } catch (const EndOfRows&) {
                more = false;
            }
            t_.canvas().refresh();
            commands::pollInput(0);
        }
    }

  private:
    void drawRow(const store::Row& r) {
        if (r.x > 0) {
            ++counter_;
            if (counter_ == textBlockLastRow)
                textCross();
            else
                tryStep([&] { t_.lineTo(r.x, r.y, platform::systemWindowTextColour()); });
        } else if (r.x == blockMark) {
            if (r.y != 0) rows_.skip(blockHeaderRest);
        } else if (r.x == -20.0f) {
            counter_ = textBlockStart;
            figureStart();
        } else if (r.x == -30.0f) {
            rows_.skip(figureBoxRest);
        } else if (r.x < 0) {
            ++counter_;
            figureStart();
        }
    }

    // Reads on to the figure's first point, which becomes a dot; a free row or the end of the
    // file ends the search without one.
    void figureStart() {
        for (;;) {
            const store::Row r = rows_.next();
            if (r.x > 0) {
                tryStep([&] { t_.dot(r.x, r.y); });
                return;
            }
            if (r.x == blockMark && r.y != 0)
                rows_.skip(blockHeaderRest);
            else if (!(r.x < 0))
                return;
        }
    }

    // At a text block's index row: the box closed and both diagonals, in blue, from the corners
    // read again (c1 the dot, c2 to c4 the rows before the index row).
    void textCross() {
        const int64_t after = in_.position();
        try {
            t_.lineToFirst(crossColour);
            const auto corner = [&](int64_t at) {
                in_.seek(at);
                const store::Row c = rows_.next();
                t_.lineTo(c.x, c.y, crossColour);
            };
            corner(after - 24); // c3
            corner(after - 32); // c2
            corner(after - 16); // c4
        } catch (const platform::RuntimeError&) {
        } catch (const EndOfRows&) {
        }
        in_.seek(after);
    }

    PreviewReader& in_;
    RowReader rows_;
    Thumbnail& t_;
    int64_t counter_ = countingStart;
};

} // namespace

// ---- PreviewReader

void PreviewReader::check() const {
    if (!f_.file.isOpen() || f_.openings != opening_) throw PreviewClosed{};
}

bool PreviewReader::atEnd() const {
    check();
    return position_ >= length();
}

void PreviewReader::seek(int64_t to) {
    check();
    if (to < 0 || to > length()) platform::raiseError(platform::errInputPastEnd);
    position_ = to;
}

std::string PreviewReader::text(size_t n) {
    check();
    std::string b = f_.file.read(position_, n);
    position_ += static_cast<int64_t>(n);
    return b;
}

float PreviewReader::single() {
    const std::string b = text(4);
    return platform::LittleEndianReader(b).single();
}

int16_t PreviewReader::int16() {
    const std::string b = text(2);
    return platform::LittleEndianReader(b).int16();
}

int32_t PreviewReader::int32() {
    const std::string b = text(4);
    return platform::LittleEndianReader(b).int32();
}

// ---- Thumbnail

Thumbnail::Thumbnail(platform::Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     double unitsPerPixel, int32_t fitInset)
    : canvas_(canvas), left_(left), top_(top), right_(right), bottom_(bottom), leftEdge_(static_cast<float>(left)),
      bottomEdge_(static_cast<float>(bottom)), unitsPerPixel_(unitsPerPixel),
      placesArePixels_(unitsPerPixel == 1),
      fitInset_(fitInset), penX_(static_cast<float>(right + 2)), penY_(static_cast<float>(bottom + 2)) {}

void Thumbnail::clear() {
    canvas_.clear();
    canvas_.filledBox(pixel(left_ - 2), pixel(top_ - 2), pixel(right_ + 2), pixel(bottom_ + 2),
                      platform::systemWindowColour());
    penX_ = static_cast<float>(right_ + 2);
    penY_ = static_cast<float>(bottom_ + 2);
    penPixelKnown_ = false;
}

void Thumbnail::fit(float width, float height) {
    if (width == 0 || height == 0) platform::raiseError(platform::errDivisionByZero);
    const double byWidth = (right_ - left_ - fitInset_) / static_cast<double>(width);
    const double byHeight = (bottom_ - top_ - fitInset_) / static_cast<double>(height);
    if (!std::isfinite(byWidth) || !std::isfinite(byHeight)) platform::raiseError(platform::errOverflow);
    scale_ = vb::CSng(std::min(byWidth, byHeight));
}

// The line from a pen whose pixel is not known yet (after clear() and at the start).
void Thumbnail::lineFromPen(float tx, float ty, int32_t colour) {
    const int32_t fromX = pixel(penX_), fromY = pixel(penY_);
    const int32_t toX = pixel(tx), toY = pixel(ty);
    canvas_.line(fromX, fromY, toX, toY, colour);
    penTo(tx, ty, toX, toY);
}

void Thumbnail::dot(float x, float y) {
    dot(x, y, platform::systemWindowTextColour());
}

void Thumbnail::dot(float x, float y, int32_t colour) {
    const float tx = placeX(x), ty = placeY(y);
    const int32_t toX = pixel(tx), toY = pixel(ty);
    canvas_.pset(toX, toY, colour);
    penTo(tx, ty, toX, toY);
    firstX_ = tx;
    firstY_ = ty;
}

void Thumbnail::lineToFirst(int32_t colour) {
    const int32_t toX = pixel(firstX_), toY = pixel(firstY_);
    canvas_.line(pixel(penX_), pixel(penY_), toX, toY, colour);
    penTo(firstX_, firstY_, toX, toY);
}

int32_t Thumbnail::farPixel(double v) {
    const double p = std::rint(v);
    if (!std::isfinite(p) || std::fabs(p) > 2e9) platform::raiseError(platform::errOverflow);
    return static_cast<int32_t>(p);
}

void drawThumbnailRows(PreviewReader& in, Thumbnail& thumbnail, int chunkRows) {
    ThumbnailDrawing(in, thumbnail).run(chunkRows);
}

} // namespace files
