// The picture reader against ImageMagick: icons and cursors ImageMagick writes read back with
// their pixels, and a WMF drawn by the program matches ImageMagick's rendering inside and
// outside its polygon.
#include "platform/canvas.h"
#include "platform/picturefile.h"
#include "support/imagemagick.h"
#include "support/picturefiles.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <string>

namespace {

// Both tests work by file names relative to dir: run starts ImageMagick there, and the pictures
// are read back from there under the same short names.
class PictureMagick : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        // An empty path means no ImageMagick was found, and each test then skips itself rather
        // than failing.
        convert = magick.convert;
    }
    // Runs ImageMagick's convert with the arguments in the test's folder.
    bool run(const QStringList& args) { return magick.run(dir, args); }
    qmtest::ImageMagick magick;
    QString convert;
};

QColor colourAt(const platform::Canvas& picture, int x, int y) {
    // The pixel holds red in its low byte, then green, then blue, so 0x0000FF is pure red and
    // 0xFF0000 pure blue.
    const int32_t c = picture.getPixel(x, y);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TEST_F(PictureMagick, IconsAndCursorsWrittenByImageMagickReadBack) {
    if (convert.isEmpty()) GTEST_SKIP() << "ImageMagick's convert is not installed (Debian package imagemagick)";
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/p.png", 16, 16, "PNG"));
    for (const char* name : {"p.ico", "p.cur"}) {
        ASSERT_TRUE(run({"p.png", name}));
        // A new 0 by 0 canvas for each format, so the 16 by 16 asserted below can only come from
        // this read.
        platform::Canvas picture(0, 0);
        std::string why;
        ASSERT_TRUE(platform::readPictureFile(name, picture, why)) << name << ": " << why;
        ASSERT_EQ(picture.width(), 16) << name;
        ASSERT_EQ(picture.height(), 16) << name;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(colourAt(picture, x, y), qmtest::testPictureColour(x, y)) << name << " " << x << "," << y;
    }
}

TEST_F(PictureMagick, AWmfMatchesImageMagicksRenderingInsideAndOutsideItsPolygon) {
    if (convert.isEmpty()) GTEST_SKIP() << "ImageMagick's convert is not installed (Debian package imagemagick)";
    writeFile("diamond.wmf", qmtest::placeableWmfBytes());
    // Flattening on white gives the area outside the polygon a definite colour to compare.
    ASSERT_TRUE(run({"-density", "96", "diamond.wmf", "-background", "white", "-flatten", "magick.png"}));
    QImage magick(QString::fromStdString(dir + "/magick.png"));
    ASSERT_EQ(magick.width(), qmtest::metafileWidth);
    ASSERT_EQ(magick.height(), qmtest::metafileHeight);
    platform::Canvas picture(0, 0);
    std::string why;
    ASSERT_TRUE(platform::readPictureFile("diamond.wmf", picture, why)) << why;
    ASSERT_EQ(picture.width(), magick.width());
    ASSERT_EQ(picture.height(), magick.height());
    int inside = 0, outside = 0;
    for (int y = 0; y < magick.height(); ++y)
        for (int x = 0; x < magick.width(); ++x) {
            // The margin of 2 picks pixels well inside the polygon, -2 those well outside. A pixel
            // near the edge passes neither.
            const bool in = qmtest::insideDiamond(x, y, 2), out = qmtest::insideDiamond(x, y, -2);
            if (!in && !out) continue; // the edge, drawn differently by each
            const QColor theirs = magick.pixelColor(x, y), ours = colourAt(picture, x, y);
            ASSERT_EQ(ours, theirs) << x << "," << y;
            // The known colour is checked as well, so two renderings that are wrong in the same
            // way still fail.
            ASSERT_EQ(ours, in ? qmtest::metafileFill : QColor(Qt::white)) << x << "," << y;
            ++(in ? inside : outside);
        }
    // Skipped pixels assert nothing, so these counts keep the loop from passing with hardly a
    // pixel compared.
    EXPECT_GT(inside, 20000);
    EXPECT_GT(outside, 20000);
}

} // namespace
