#include "import/cad/designcadpreview.h"

#include "files/drawingthumbnail.h"
#include "files/filepreview.h"
#include "platform/canvas.h"
#include "platform/systemcolours.h"
#include "platform/vbrules.h"
#include "shared/inputstate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cad {

namespace {

constexpr size_t longestLine = 64 * 1024;
constexpr size_t chunkBytes = 64 * 1024;
constexpr size_t chunkPadding = 16; // what plainSketchPair reads from a line's start
constexpr float startScale = 0.1f;
constexpr double heightToWidth = 1.9; // a drawing is measured by 1.9 times its height when wider
constexpr double fill = 0.95;         // of the area's width
constexpr float hiddenBelow = -10;    // points further left or lower are not drawn

// plainSketchPair, in the loop over the lines.
inline size_t plainPairAt(const char* at, uint32_t& x, uint32_t& y, size_t& next) {
#if defined(__SSE2__)
    // Masks of the 16 bytes, bit k for byte k: line ends, digits, blanks. A branch per digit or
    // per byte would be a branch the processor cannot foresee on every line; here the next
    // line's start follows from the line ends alone, while the numbers are checked and read.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const auto bitsOf = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
    const unsigned crs = bitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
    const unsigned lfs = bitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
    const __m128i values = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const unsigned digits = bitsOf(_mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values));
    const unsigned blanks = bitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
    // The end within the first 15 bytes, so that an LF after a CR is still in view.
    const int end = std::countr_zero(crs | lfs | 0x8000u);
    if (end == 15) return 0;
    const unsigned line = (1u << end) - 1;
    const int first = std::countr_zero(~digits);
    const int second = end - first - 1;
    if (first >= 1 && first <= 7 && second >= 1 && second <= 7 && ((blanks >> first) & 1) != 0 &&
        ((digits | 1u << first) & line) == line) {
        x = vb::wholeOfDigits(at, first);
        y = vb::wholeOfDigits(at + first + 1, second);
    } else {
        // No point whatever its numbers: a blank after the first character, another from two
        // characters after that one, and two characters or more after the second.
        const unsigned inLine = blanks & line;
        if ((inLine & ~1u) == 0) return 0;
        const int p = std::countr_zero(inLine & ~1u);
        const unsigned beyond = inLine & ~((1u << (p + 2)) - 1);
        if (beyond == 0 || std::countr_zero(beyond) + 2 >= end) return 0;
        x = y = 0;
    }
    next = static_cast<size_t>(end + 1) + ((crs >> end) & (lfs >> (end + 1)) & 1);
    return static_cast<size_t>(end);
#else
    return 0; // every line by the general rules
#endif
}

struct PlainPair {
    uint32_t x, y;
};

// Text lines of the preview file, ended by CR, LF or CR LF; the last one may lack its end.
class PreviewLines {
  public:
    explicit PreviewLines(files::PreviewReader& in) : in_(in) { chunk_.reserve(chunkBytes + chunkPadding); }

    // False at the end of the file, or at a line longer than longestLine. The line lies in the
    // chunk read last (or, for a line across two chunks, in a copy) until the next call.
    bool next(std::string_view& line) {
        split_.clear();
        for (;;) {
            if (tooLong_) return false;
            if (at_ == end_ && !readChunk()) {
                line = split_;
                return !split_.empty();
            }
            if (skipLineFeed_) {
                skipLineFeed_ = false;
                if (chunk_[at_] == '\n') ++at_;
                continue;
            }
            const char* const begin = chunk_.data() + at_;
            const char* const limit = chunk_.data() + end_;
            const char* stop = begin;
            while (stop < limit && (static_cast<unsigned char>(*stop) > '\r' || (*stop != '\r' && *stop != '\n')))
                ++stop;
            const auto length = static_cast<size_t>(stop - begin);
            if (split_.size() + length > longestLine) {
                tooLong_ = true;
                return false;
            }
            if (stop == limit) {
                split_.append(begin, length);
                at_ = end_;
                continue;
            }
            if (split_.empty()) {
                line = std::string_view(begin, length);
            } else {
                split_.append(begin, length);
                line = split_;
            }
            skipLineFeed_ = *stop == '\r';
            at_ += length + 1;
            return true;
        }
    }

    // The lines from here that are plain pairs (see plainSketchPair) lying whole in the chunk,
    // at most `most` of them: their numbers, and the lines are passed. Stops at any other line
    // and at the chunk's end, which next() takes on: nothing is read from the file here.
    int plainPairs(PlainPair* pairs, int most) {
        if (skipLineFeed_ && at_ < end_) {
            skipLineFeed_ = false;
            if (chunk_[at_] == '\n') ++at_;
        }
        if (skipLineFeed_ || tooLong_) return 0;
        // A loop of its own, with nothing else between two lines: the start of the next line is
        // all the lines share, so the processor reads several at once.
        const char* const bytes = chunk_.data();
        size_t at = at_;
        int n = 0;
        // The padding after the chunk holds no line end, so a pair runs into it only to fail.
        for (size_t next = 0; n < most && at < end_; at += next, ++n)
            if (plainPairAt(bytes + at, pairs[n].x, pairs[n].y, next) == 0) break;
        if (n > 0) {
            at_ = at;
            skipLineFeed_ = bytes[at - 1] == '\r'; // a CR that ends the chunk: its LF may follow
        }
        return n;
    }

    // Whether no line is left (or a line was too long).
    bool done() {
        for (;;) {
            if (tooLong_) return true;
            if (skipLineFeed_ && at_ < end_) {
                skipLineFeed_ = false;
                if (chunk_[at_] == '\n') ++at_;
            }
            if (at_ < end_) return false;
            if (!readChunk()) return true;
        }
    }

  private:
    bool readChunk() {
        if (in_.atEnd()) return false;
        // Kept in a buffer of its own with zero bytes after it, so that a plain pair is read
        // from whole words even at the chunk's end.
        const std::string text = in_.text(static_cast<size_t>(std::min<int64_t>(chunkBytes, in_.length() - in_.position())));
        chunk_.assign(text.data(), text.size());
        end_ = text.size();
        chunk_.append(chunkPadding, '\0');
        at_ = 0;
        return true;
    }

    files::PreviewReader& in_;
    std::string chunk_;
    std::string split_; // the start of a line that the chunk cut
    size_t end_ = 0;    // of the chunk's bytes; padding after them
    size_t at_ = 0;
    bool skipLineFeed_ = false;
    bool tooLong_ = false;
};

// The 1-based position of the first blank at position from or later; 0 when there is none.
size_t blankFrom(std::string_view s, size_t from) {
    if (from < 1) return 0;
    // A plain loop: the lines are short, a library search costs more than it saves on them.
    for (size_t p = from - 1; p < s.size(); ++p)
        if (s[p] == ' ') return p + 1;
    return 0;
}

// The number in the 1-based characters from to to (to 0: to the end), read in place.
double numberIn(std::string_view s, size_t from, size_t to = 0) {
    if (from < 1 || from > s.size()) return 0;
    const size_t n = to == 0 ? std::string_view::npos : to - from + 1;
    return vb::val(s.substr(from - 1, n));
}

struct Sketch {
    float scale = startScale;
    float originX = 0, originY = 0;
};

// Origin from the first two numbers, scale from width and height when a fourth follows.
void readHeader(std::string_view line, const ImportPreviewArea& area, Sketch& sketch) {
    const size_t b1 = blankFrom(line, 2);
    if (b1 == 0) return;
    const size_t b2 = blankFrom(line, b1 + 2);
    if (b2 == 0) return;
    sketch.originX = vb::CSng(numberIn(line, 1, b1) - 1);
    sketch.originY = vb::CSng(numberIn(line, b1 + 1, b2) - 1);
    const size_t b3 = blankFrom(line, b2 + 2);
    if (b3 == 0) return;
    const auto w = vb::CSng(numberIn(line, b2 + 1, b3));
    const auto h = vb::CSng(numberIn(line, b3 + 1));
    const double reference = w < heightToWidth * h ? heightToWidth * h : w;
    if (reference == 0) return; // the division fails: the scale stays
    const double scale = fill * (area.right - area.left) / reference;
    if (std::isfinite(scale)) sketch.scale = vb::CSng(scale);
}

class SketchDrawing {
  public:
    SketchDrawing(files::Thumbnail& t, const ImportPreviewArea& area, const Sketch& sketch)
        : t_(t), originX_(sketch.originX), originY_(sketch.originY), scale_(sketch.scale),
          width_(area.right - area.left), height_(area.bottom - area.top), lines_(t.canvas(), ink_) {}

    // After a pump, which may have resized the picture.
    void retake() { lines_.retake(); }

    void line(std::string_view text) {
        double first = 0, second = 0;
        if (sketchPointOf(text, first, second))
            point(first, second);
        else
            chained_ = false;
    }

    // A plain pair: a point unless its first number is 0.
    void plainPair(uint32_t first, uint32_t second) {
        if (first != 0)
            point(first, second);
        else
            chained_ = false;
    }

  private:
    void point(double first, double second) {
        const double x = (first - originX_) * scale_;
        const double y = (second - originY_) * scale_;
        if (!(x < width_ && y < height_ && x > hiddenBelow && y > hiddenBelow)) {
            chained_ = false;
            return;
        }
        // Most lines are drawn by the hold on the picture; the others as before.
        const float fx = vb::CSng(x), fy = vb::CSng(y);
        if (!chained_ || !t_.lineToOnPicture(fx, fy, lines_))
            files::tryStep([&] {
                if (chained_)
                    t_.lineTo(fx, fy, ink_);
                else
                    t_.dot(fx, fy, ink_);
            });
        chained_ = true;
    }

    files::Thumbnail& t_;
    // The sketch's origin and scale and the area's size, as the reckoning in doubles takes them.
    const double originX_, originY_, scale_, width_, height_;
    bool chained_ = false;
    const int32_t ink_ = platform::systemWindowTextColour();
    platform::Canvas::Lines lines_;
};

} // namespace

size_t plainSketchPair(const char* at, uint32_t& x, uint32_t& y, size_t& next) {
    return plainPairAt(at, x, y, next);
}

bool sketchPointOf(std::string_view text, double& first, double& second) {
    const double leading = vb::val(text);
    if (leading == 0) return false;
    const size_t p = blankFrom(text, 2);
    if (p == 0) return false;
    const size_t q = blankFrom(text, p + 2);
    if (q != 0 && q + 1 < text.size()) return false;
    // Without blanks before it, the leading number ends at or before the blank at p.
    first = text[0] == ' ' || text[0] == '\t' ? numberIn(text, 1, p) : leading;
    second = numberIn(text, p + 1);
    return true;
}

void previewDesignCadFile(const std::string& path, platform::Canvas& picture, const ImportPreviewArea& area,
                          int linesBetweenPumps, const std::function<void()>& showHeading) {
    files::PreviewFile& file = files::sharedPreviewFile();
    try {
        file.open(path);
    } catch (const platform::RuntimeError&) {
        return;
    }
    try {
        files::PreviewReader in(file);
        showHeading();
        PreviewLines lines(in);
        std::string_view line;
        Sketch sketch;
        if (!lines.next(line)) return;
        files::tryStep([&] { readHeader(line, area, sketch); });
        for (int k = 0; k < 2; ++k)
            if (!lines.next(line)) return;

        files::Thumbnail thumbnail(picture, area.left, area.top, area.right, area.bottom, 1.0);
        thumbnail.setScale(1);
        SketchDrawing drawing(thumbnail, area, sketch);
        std::array<PlainPair, 64> pairs;
        while (!lines.done()) {
            for (int k = 0; k < linesBetweenPumps;) {
                // Plain pairs read as a run, then drawn; any other line, or one that needs the
                // next chunk, by the general rules.
                const int n = lines.plainPairs(pairs.data(), std::min<int>(linesBetweenPumps - k, pairs.size()));
                for (int i = 0; i < n; ++i)
                    drawing.plainPair(pairs[i].x, pairs[i].y);
                k += n;
                if (n > 0) continue;
                if (!lines.next(line)) break;
                drawing.line(line);
                ++k;
            }
            picture.refresh();
            commands::pollInput(0);
            (void)in.atEnd(); // ends here when a newer preview took the file
            drawing.retake();
        }
    } catch (const files::PreviewClosed&) {
    } catch (const platform::RuntimeError&) {
    }
}

} // namespace cad
