// Reading picture files into a canvas: the formats the program reads (Qt's readers, icons and
// cursors, placeable WMF and EMF metafiles), transparency over white, and everything else refused
// without touching the picture.
#include "platform/picturefile.h"

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/littleendian.h"
#include "platform/metafile.h"
#include "support/picturefiles.h"
#include "support/testenv.h"

#include <QImage>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

// Pixel (x, y) of a picture as a QColor.
QColor colourAt(const Canvas& picture, int x, int y) {
    const int32_t c = picture.getPixel(x, y);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

bool near(const QColor& a, const QColor& b, int by) {
    return std::abs(a.red() - b.red()) <= by && std::abs(a.green() - b.green()) <= by &&
           std::abs(a.blue() - b.blue()) <= by;
}

// Every picture format a user imports, from a file the test writes: the size and the pixels.
TEST_F(PictureFile, EveryImportedFormatGivesItsSizeAndPixels) {
    const QColor white(255, 255, 255);
    const std::array<QColor, 4> palette = {QColor(0, 0, 0), QColor(200, 0, 0), QColor(0, 90, 0), QColor(10, 20, 30)};
    // GIF: entry 0 transparent, so those pixels show white.
    writeFile("t.gif", qmtest::transparentGifBytes(3, 2, palette, {0, 1, 2, 3, 0, 1}, 0));
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/p24.bmp", 9, 4, "BMP"));
    const auto stripes = [](int x, int y) { return (x / 3 + y) % 4; };
    writeFile("rle.bmp", qmtest::bmpRle8Bytes(10, 3, palette, stripes));
    // Halves that meet on a block edge of the JPEG coding, so each block holds one colour (the
    // decoder's smoothing of colour still reaches a few pixels across the edge).
    const auto halves = [](int x, int) { return x < 16 ? QColor(255, 255, 255) : QColor(40, 90, 160); };
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/p.jpg", 32, 16, "JPEG", halves));
    // An icon of two pictures (the first, 16 x 16, is taken) and a cursor with a see-through
    // corner.
    const auto iconColour = [](int image, int x, int y) {
        return image == 0 ? qmtest::testPictureColour(x, y) : QColor(0, 0, 255);
    };
    writeFile("two.ico", qmtest::iconBytes(1, {16, 32}, iconColour));
    const auto cursorColour = [](int, int x, int y) {
        return x < 4 && y < 4 ? QColor(0, 0, 0, 0) : qmtest::testPictureColour(x, y);
    };
    writeFile("arrow.cur", qmtest::iconBytes(2, {32}, cursorColour));
    writeFile("diamond.wmf", qmtest::placeableWmfBytes());
    writeFile("diamond.emf", qmtest::emfBytes());

    struct Case {
        const char* name;
        int width, height;
        std::function<QColor(int, int)> expected; // an invalid colour: not checked there
        int tolerance;
    };
    const auto diamond = [&](int x, int y) {
        if (qmtest::insideDiamond(x, y, 2)) return qmtest::metafileFill;
        if (qmtest::insideDiamond(x, y, -2)) return white;
        return QColor(); // the edge, smoothed
    };
    const Case cases[] = {
        {"t.gif", 3, 2,
         [&](int x, int y) {
             const int i = std::array{0, 1, 2, 3, 0, 1}[static_cast<size_t>(y * 3 + x)];
             return i == 0 ? white : palette[static_cast<size_t>(i)];
         },
         0},
        {"p24.bmp", 9, 4, qmtest::testPictureColour, 0},
        {"rle.bmp", 10, 3, [&](int x, int y) { return palette[static_cast<size_t>(stripes(x, y))]; }, 0},
        {"p.jpg", 32, 16, [&](int x, int y) { return x < 13 || x > 18 ? halves(x, y) : QColor(); }, 4},
        {"TWO.ICO", 16, 16, qmtest::testPictureColour, 0},
        {"arrow.cur", 32, 32, [&](int x, int y) { return x < 4 && y < 4 ? white : qmtest::testPictureColour(x, y); }, 0},
        {"diamond.wmf", qmtest::metafileWidth, qmtest::metafileHeight, diamond, 0},
        {"diamond.emf", qmtest::metafileWidth, qmtest::metafileHeight, diamond, 0},
    };
    for (const Case& c : cases) {
        Canvas picture(0, 0);
        std::string why;
        ASSERT_TRUE(readPictureFile(c.name, picture, why)) << c.name << ": " << why;
        ASSERT_EQ(picture.width(), c.width) << c.name;
        ASSERT_EQ(picture.height(), c.height) << c.name;
        int checked = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const QColor want = c.expected(x, y);
                if (!want.isValid()) continue;
                ++checked;
                ASSERT_TRUE(near(colourAt(picture, x, y), want, c.tolerance))
                    << c.name << " " << x << "," << y << ": " << colourAt(picture, x, y).name().toStdString()
                    << " for " << want.name().toStdString();
            }
        EXPECT_GT(checked, c.width * c.height / 2) << c.name;
    }
}

// A WMF's frame, with its units per inch, and an EMF's frame in hundredths of a millimetre give
// the picture's size at 96 pixels per inch.
TEST_F(PictureFile, MetafilesTakeTheirSizeFromTheirFrame) {
    std::string wmf = qmtest::placeableWmfBytes();
    int width = 0, height = 0;
    std::string why;
    ASSERT_TRUE(platform::metafilePictureSize(wmf, platform::MetafileKind::placeableWmf, width, height, why)) << why;
    EXPECT_EQ(width, 384);
    EXPECT_EQ(height, 192);
    wmf[14] = 50; // 50 units per inch: twice the size
    ASSERT_TRUE(platform::metafilePictureSize(wmf, platform::MetafileKind::placeableWmf, width, height, why)) << why;
    EXPECT_EQ(width, 768);
    EXPECT_EQ(height, 384);
    const std::string emf = qmtest::emfBytes();
    ASSERT_TRUE(platform::metafilePictureSize(emf, platform::MetafileKind::emf, width, height, why)) << why;
    EXPECT_EQ(width, 384);
    EXPECT_EQ(height, 192);
}

// Pictures a user may meet damaged: each is refused before anything of the size it claims is
// made, and the picture in hand stays.
TEST_F(PictureFile, DamagedImportedPicturesAreRefused) {
    ASSERT_TRUE(qmtest::writeTestPicture(dir + "/good.bmp", 40, 30, "BMP"));
    const std::string bmp = platform::readWholeFile("good.bmp");
    writeFile("cut.bmp", bmp.substr(0, bmp.size() / 2));
    writeFile("empty.jpg", "");
    // A truncated uncompressed BMP that claims 20000 x 20000 pixels (under the limit).
    writeFile("claims.bmp", bmpHeaderOnly(20000, 20000) + std::string(1000, '\x7F'));
    std::vector<size_t> starts;
    std::string wmf = qmtest::placeableWmfBytes(&starts);
    std::string longRecord = wmf;
    longRecord[starts[6]] = '\x7F'; // the polygon's length runs past the file
    writeFile("long.wmf", longRecord);
    writeFile("noend.wmf", wmf.substr(0, starts.back()));
    std::string hugeWmf = wmf;
    for (size_t at : {size_t{10}, size_t{12}}) // frame 32767 units at 100 per inch
        hugeWmf[at] = '\xFF', hugeWmf[at + 1] = '\x7F';
    writeFile("huge.wmf", hugeWmf);
    const std::string emf = qmtest::emfBytes();
    const auto frame = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        std::string e = emf;
        const int32_t v[4] = {left, top, right, bottom};
        for (int k = 0; k < 4; ++k)
            for (int b = 0; b < 4; ++b)
                e[24 + 4 * k + b] = static_cast<char>((static_cast<uint32_t>(v[k]) >> (8 * b)) & 0xFF);
        return e;
    };
    writeFile("huge.emf", frame(0, 0, 1000000000, 1000000000));
    writeFile("negative.emf", frame(0, 0, -1000000000, -1000000000));
    writeFile("turned.emf", frame(10160, 5080, 0, 0));
    writeFile("cut.emf", emf.substr(0, emf.size() - 20));
    for (const char* name : {"cut.bmp", "empty.jpg", "claims.bmp", "long.wmf", "noend.wmf", "huge.wmf", "huge.emf",
                             "negative.emf", "turned.emf", "cut.emf"}) {
        Canvas picture(2, 3);
        picture.setPixel(1, 1, platform::rgb(1, 2, 3));
        std::string why;
        EXPECT_FALSE(readPictureFile(name, picture, why)) << name;
        EXPECT_FALSE(why.empty()) << name;
        EXPECT_EQ(picture.width(), 2) << name;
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
