#include "import/cad/designcadpreview.h"

#include "files/drawingthumbnail.h"
#include "files/filepreview.h"
#include "platform/canvas.h"
#include "platform/systemcolours.h"
#include "platform/vbrules.h"
#include "shared/inputstate.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace cad {

namespace {

constexpr size_t longestLine = 64 * 1024;
constexpr size_t chunkBytes = 64 * 1024;
constexpr size_t chunkPadding = 16; // what plainSketchPair may read past a line's start
constexpr float startScale = 0.1f;
constexpr double heightToWidth = 1.9; // a drawing is measured by 1.9 times its height when wider
constexpr double fill = 0.95;         // of the area's width
constexpr float hiddenBelow = -10;    // points further left or lower are not drawn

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

    // The next line when it is a plain pair (see plainSketchPair) that lies whole in the chunk:
    // its numbers, and the line is passed. Otherwise false, and next() reads the line.
    bool nextPlainPair(uint32_t& x, uint32_t& y) {
        if (skipLineFeed_ && at_ < end_) {
            skipLineFeed_ = false;
            if (chunk_[at_] == '\n') ++at_;
        }
        if (skipLineFeed_ || tooLong_ || at_ >= end_) return false;
        // The padding after the chunk holds no line end, so a pair runs into it only to fail.
        const size_t length = plainSketchPair(chunk_.data() + at_, x, y);
        if (length == 0) return false;
        skipLineFeed_ = chunk_[at_ + length] == '\r';
        at_ += length + 1;
        return true;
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
        : t_(t), area_(area), sketch_(sketch) {}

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
        const double x = (first - sketch_.originX) * sketch_.scale;
        const double y = (second - sketch_.originY) * sketch_.scale;
        if (!(x < area_.right - area_.left && y < area_.bottom - area_.top && x > hiddenBelow && y > hiddenBelow)) {
            chained_ = false;
            return;
        }
        files::tryStep([&] {
            if (chained_)
                t_.lineTo(vb::CSng(x), vb::CSng(y), ink_);
            else
                t_.dot(vb::CSng(x), vb::CSng(y), ink_);
        });
        chained_ = true;
    }

    files::Thumbnail& t_;
    const ImportPreviewArea& area_;
    const Sketch& sketch_;
    bool chained_ = false;
    const int32_t ink_ = platform::systemWindowTextColour();
};

} // namespace

size_t plainSketchPair(const char* at, uint32_t& x, uint32_t& y) {
    const vb::ShortWhole first = vb::shortWholeAt(at);
    if (first.digits == 0 || first.digits == 8 || at[first.digits] != ' ') return 0;
    const char* const rest = at + first.digits + 1;
    const vb::ShortWhole second = vb::shortWholeAt(rest);
    if (second.digits == 0 || second.digits == 8 || (rest[second.digits] != '\r' && rest[second.digits] != '\n'))
        return 0;
    x = first.value;
    y = second.value;
    return static_cast<size_t>(first.digits + 1 + second.digits);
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
        while (!lines.done()) {
            for (int k = 0; k < linesBetweenPumps; ++k) {
                uint32_t x, y;
                if (lines.nextPlainPair(x, y)) {
                    drawing.plainPair(x, y);
                } else {
                    if (!lines.next(line)) break;
                    drawing.line(line);
                }
            }
            picture.refresh();
            commands::pollInput(0);
            (void)in.atEnd(); // ends here when a newer preview took the file
        }
    } catch (const files::PreviewClosed&) {
    } catch (const platform::RuntimeError&) {
    }
}

} // namespace cad
