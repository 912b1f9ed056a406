// Reading picture files into a canvas: the five formats the program reads, transparency over
// white, and everything else refused without touching the picture.
#include "platform/picturefile.h"

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "support/picturefiles.h"
#include "support/testenv.h"

#include <QImage>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using platform::Canvas;
using platform::readPictureFile;
using qmtest::canvasColourOf;
using qmtest::testPictureColour;

class PictureFile : public qmtest::QmTest {};

TEST_F(PictureFile, LosslessFormatsGiveEveryPixelAsStored) {
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/p.png", 7, 5, "PNG"));
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/p.bmp", 7, 5, "BMP"));
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/p.tif", 7, 5, "TIFF"));
    // An upper-case name as a drawing from elsewhere may store it.
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/UPPER.PNG", 7, 5, "PNG"));
    for (const char* name : {"p.png", "p.bmp", "p.tif", "upper.png"}) {
        Canvas picture(0, 0);
        std::string why;
        ASSERT_TRUE(readPictureFile(name, picture, why)) << name << ": " << why;
        ASSERT_EQ(picture.width(), 7) << name;
        ASSERT_EQ(picture.height(), 5) << name;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(picture.getPixel(x, y), canvasColourOf(testPictureColour(x, y))) << name << " " << x << "," << y;
    }
}

TEST_F(PictureFile, AGifGivesItsPaletteColours) {
    const std::array<QColor, 4> palette = {QColor(255, 255, 255), QColor(200, 0, 0), QColor(0, 90, 0),
                                           QColor(10, 20, 30)};
    const std::vector<int> indexes = {0, 1, 2, 3, 3, 2};
    writeFile("p.gif", qmtest::gifBytes(3, 2, palette, indexes));
    Canvas picture(0, 0);
    std::string why;
    ASSERT_TRUE(readPictureFile("p.gif", picture, why)) << why;
    ASSERT_EQ(picture.width(), 3);
    ASSERT_EQ(picture.height(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(picture.getPixel(i % 3, i / 3), canvasColourOf(palette[static_cast<size_t>(indexes[static_cast<size_t>(i)])])) << i;
}

TEST_F(PictureFile, PureWhiteStaysWhiteAndTransparencyShowsWhite) {
    // A JPEG is lossy, but its white is 255, 255, 255 exactly and its colours near.
    const auto halves = [](int x, int) { return x < 8 ? QColor(255, 255, 255) : QColor(40, 90, 160); };
    QImage jpeg(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            jpeg.setPixelColor(x, y, halves(x, y));
    ASSERT_TRUE(jpeg.save(QString::fromStdString(dir + "/p.jpg"), "JPEG", 100));
    Canvas picture(0, 0);
    std::string why;
    ASSERT_TRUE(readPictureFile("p.jpg", picture, why)) << why;
    EXPECT_EQ(picture.getPixel(2, 2), platform::rgb(255, 255, 255));
    const int32_t c = picture.getPixel(13, 13);
    EXPECT_NEAR(c & 0xFF, 40, 4);
    EXPECT_NEAR((c >> 8) & 0xFF, 90, 4);
    EXPECT_NEAR((c >> 16) & 0xFF, 160, 4);

    // Transparent, half-transparent and opaque pixels of a PNG.
    const auto alpha = [](int x, int) {
        return x == 0 ? QColor(0, 0, 0, 0) : x == 1 ? QColor(0, 0, 0, 128) : QColor(30, 60, 90);
    };
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/a.png", 3, 1, "PNG", alpha));
    ASSERT_TRUE(readPictureFile("a.png", picture, why)) << why;
    EXPECT_EQ(picture.getPixel(0, 0), platform::rgb(255, 255, 255));
    EXPECT_NEAR(picture.getPixel(1, 0) & 0xFF, 127, 1);
    EXPECT_EQ(picture.getPixel(2, 0), platform::rgb(30, 60, 90));
}

// The header of a 24-bit BMP of the given size, with no pixels after it.
std::string bmpHeaderOnly(int32_t width, int32_t height) {
    std::string b = "BM";
    platform::appendInt32(b, 54 + 3 * width);
    platform::appendInt32(b, 0);
    platform::appendInt32(b, 54);
    platform::appendInt32(b, 40);
    platform::appendInt32(b, width);
    platform::appendInt32(b, height);
    platform::appendInt16(b, 1);
    platform::appendInt16(b, 24);
    for (int i = 0; i < 6; ++i)
        platform::appendInt32(b, 0);
    return b;
}

TEST_F(PictureFile, WhatIsNoPictureOfTheProgramIsRefusedAndThePictureKept) {
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/good.png", 4, 4, "PNG"));
    const std::string good = platform::readWholeFile("good.png");
    std::filesystem::create_directories(dir + "/folder.png");
    writeFile("text.png", "these are words, not pixels");
    writeFile("cut.png", good.substr(0, good.size() / 2));
    writeFile("header.bmp", bmpHeaderOnly(4, 4));
    writeFile("drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
    writeFile("huge.bmp", bmpHeaderOnly(20001, 20001)); // 400,040,001 pixels
    for (const char* name : {"", "missing.png", "folder.png", "text.png", "cut.png", "header.bmp", "drawing.svg",
                             "huge.bmp"}) {
        Canvas picture(2, 3);
        picture.setPixel(1, 1, platform::rgb(1, 2, 3));
        std::string why;
        EXPECT_FALSE(readPictureFile(name, picture, why)) << name;
        EXPECT_FALSE(why.empty()) << name;
        EXPECT_EQ(picture.width(), 2) << name;
        EXPECT_EQ(picture.height(), 3) << name;
        EXPECT_EQ(picture.getPixel(1, 1), platform::rgb(1, 2, 3)) << name;
    }
}

TEST_F(PictureFile, PicturesUpTo400MillionPixelsAreTaken) {
    struct Case {
        int64_t width, height;
        bool taken;
    };
    const Case cases[] = {
        {20000, 20000, true}, {20000, 20001, false}, {400000000, 1, true}, {400000001, 1, false},
        {1, 1, true},         {0, 5, false},         {5, -1, false},       {INT_MAX, INT_MAX, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::pictureSizeTaken(c.width, c.height), c.taken) << c.width << " x " << c.height;
}

} // namespace
