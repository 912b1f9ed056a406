#include "import/cad/hpglpreview.h"

#include "files/drawingthumbnail.h"
#include "files/filepreview.h"
#include "import/cad/hpglreader.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/systemcolours.h"
#include "platform/vbrules.h"
#include "shared/inputstate.h"

#include <algorithm>

namespace cad {

namespace {

constexpr float startScale = 0.2f;
constexpr double restartDivisor = 2.5;
constexpr double secondsBetweenPumps = 0.02;
constexpr int movesBetweenClockLooks = 64; // a look at the clock costs as much as a short line
constexpr size_t chunkBytes = 64 * 1024;

// Every move placed at the pass's scale: a restart asked for beyond the bounds, drawn inside the
// area, passed over between them.
class PlotSink final : public HpglSink {
  public:
    PlotSink(files::Thumbnail& t, files::PreviewReader& in, const ImportPreviewArea& area, float scale)
        : t_(t), in_(in), scale_(scale), right_(static_cast<float>(area.right)),
          bottom_(static_cast<float>(area.bottom)), width_(static_cast<float>(area.right - area.left)),
          height_(static_cast<float>(area.bottom - area.top)), lines_(t.canvas(), ink_),
          lastPump_(platform::monotonicSeconds()) {}

    bool restart() const { return restart_; }

    bool move(bool penDown, float, float, float toX, float toY) override {
        const float sx = scale_ * toX, sy = scale_ * toY;
        if (sx > right_ || sy > bottom_) {
            restart_ = true;
            return false;
        }
        // Most moves are lines the hold draws; the others (and their errors) are drawn apart.
        if (sx < width_ && sy < height_ && !(penDown && t_.lineToOnPicture(sx, sy, lines_)))
            drawApart(penDown, sx, sy);
        if (++moves_ % movesBetweenClockLooks == 0 || moves_ >= plotMovesBetweenPumps) pumpWhenDue();
        return true;
    }

    // A number beyond a Single: its pair is left out, as the importer does.
    bool error(int) override { return true; }

  private:
    [[gnu::noinline]] void drawApart(bool penDown, float sx, float sy) {
        files::tryStep([&] {
            if (penDown)
                t_.lineTo(sx, sy, ink_);
            else
                t_.dot(sx, sy);
        });
    }

    [[gnu::noinline]] void pumpWhenDue() {
        const double now = platform::monotonicSeconds();
        if (moves_ < plotMovesBetweenPumps && now - lastPump_ < secondsBetweenPumps) return;
        t_.canvas().refresh();
        commands::pollInput(0);
        (void)in_.atEnd(); // ends here when a newer preview took the file
        lines_.retake(); // the pump may have resized the picture
        moves_ = 0;
        lastPump_ = now; // from the pump's start

    }

    files::Thumbnail& t_;
    files::PreviewReader& in_;
    float scale_;
    // The area's bounds as the moves are compared with them.
    float right_, bottom_, width_, height_;
    const int32_t ink_ = platform::systemWindowTextColour();
    platform::Canvas::Lines lines_; // taken again after every pump
    bool restart_ = false;
    int moves_ = 0;
    double lastPump_;
};

enum class Pass { done, restart, empty };

Pass onePass(files::PreviewFile& file, const std::string& path, files::Thumbnail& thumbnail,
             const ImportPreviewArea& area, float scale, const std::function<void()>& showHeading) {
    file.open(path);
    files::PreviewReader in(file);
    if (in.length() == 0) return Pass::empty;
    showHeading();
    PlotSink sink(thumbnail, in, area, scale);
    // The pass starts off the area, so the first move, the pen lifted to (0, 0), is a pixel.
    HpglReader reader(sink, -10.0f, -10.0f);
    bool reading = true;
    while (reading && !in.atEnd()) {
        const std::string chunk =
            in.text(static_cast<size_t>(std::min<int64_t>(chunkBytes, in.length() - in.position())));
        reading = reader.read(chunk.data(), chunk.size());
    }
    // The end of the file ends the last command; the pen is lifted without a move.
    if (reading) reader.finish();
    return sink.restart() ? Pass::restart : Pass::done;
}

} // namespace

int previewPlotFile(const std::string& path, platform::Canvas& picture, const ImportPreviewArea& area,
                    const std::function<void()>& showHeading) {
    files::PreviewFile& file = files::sharedPreviewFile();
    files::Thumbnail thumbnail(picture, area.left, area.top, area.right, area.bottom, 1.0);
    thumbnail.setScale(1);
    float scale = startScale;
    int passes = 0;
    try {
        for (;;) {
            ++passes;
            const Pass pass = onePass(file, path, thumbnail, area, scale, showHeading);
            if (pass == Pass::empty) return 0;
            if (pass == Pass::done) break;
            thumbnail.clear();
            file.file.close();
            scale = vb::CSng(scale / restartDivisor);
        }
        picture.refresh();
    } catch (const files::PreviewClosed&) {
    } catch (const platform::RuntimeError&) {
    }
    return passes;
}

} // namespace cad
