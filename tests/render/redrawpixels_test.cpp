// The full redraw of the benchmark drawing on a 1920 x 1080 canvas at zoom 1, pixel for pixel:
// a hash of the picture in each view (normal, wire-frame, colour, and normal over a paled
// bitmap). The hashes were taken before the redraw was made faster; the faster redraw must paint
// exactly what it painted.
#include "shared/mainwindowstate.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "render/bitmapoverlay.h"
#include "render/redraw.h"
#include "shared/view.h"
#include "store/drawingrows.h"
#include "files/newdrawing.h"
#include "support/testenv.h"

#include "../../bench/fulldrawing.h"

#include <cstdint>
#include <string>
#include <utility>

namespace {

// FNV-1a over every pixel's colour, row by row.
uint64_t pictureHash(const platform::Canvas& c) {
    uint64_t h = 14695981039346656037ull;
    for (int32_t y = 0; y < c.height(); ++y)
        for (int32_t x = 0; x < c.width(); ++x) {
            auto p = static_cast<uint32_t>(c.getPixel(x, y));
            for (int k = 0; k < 3; ++k, p >>= 8) {
                h ^= p & 0xFFu;
                h *= 1099511628211ull;
            }
        }
    return h;
}

class RedrawPixels : public qmtest::QmTest, public ::testing::WithParamInterface<std::pair<const char*, uint64_t>> {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        platform::tekening.reset(1920, 1080);
        render::canvasWidth = 1920;
        render::canvasHeight = 1080;
        store::newDrawing(0);
        layFullDrawing(store::MAXPUNT - 310, false);
    }
    // A 400 x 300 picture of colour bands under the plate, shown pale.
    static void paleBitmap() {
        render::Masterpicture.reset(400, 300);
        for (int32_t y = 0; y < 300; ++y)
            for (int32_t x = 0; x < 400; ++x)
                render::Masterpicture.setPixel(x, y, platform::rgb(x % 256, y % 256, (x + y) % 256));
        render::bitmapPath = "scan.bmp";
        render::bitmapScale = 0.5f;
        render::bitmapOriginX = 10;
        render::bitmapOriginY = 20;
        commands::bitmapmenuitem.at(1).checked = true;
        commands::bitmapmenuitem.at(2).checked = true;
    }
};

TEST_P(RedrawPixels, PictureIsTheOneTheRedrawAlwaysPainted) {
    const std::string view = GetParam().first;
    render::viewMode = view == "wireFrame" ? 1 : (view == "colour" ? 10 : 0);
    if (view == "pale") paleBitmap();
    render::redrawCanvas();
    ASSERT_TRUE(platform::shownMessages.empty()) << platform::shownMessages.back().text;
    EXPECT_EQ(pictureHash(platform::tekening), GetParam().second) << view;
}

INSTANTIATE_TEST_SUITE_P(Views, RedrawPixels,
                         ::testing::Values(std::pair{"normal", 1474055973852845768ull},
                                           std::pair{"wireFrame", 4528966975437064886ull},
                                           std::pair{"colour", 1015459118166915939ull},
                                           std::pair{"pale", 3186350249576449553ull}),
                         [](const auto& info) { return std::string(info.param.first); });

} // namespace
