// Real picture files for the tests of the bitmap overlay, written by Qt's image writers.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qmtest {

// The colour of picture pixel (x, y) in the test pictures: distinct, never pure white, so a
// pixel shows where it came from.
inline QColor testPictureColour(int x, int y) {
    return QColor((x * 37 + 11) % 200, (y * 53 + 7) % 200, (x * 11 + y * 29 + 3) % 200);
}

// A width x height picture of testPictureColour pixels (or of colour(x, y)), saved at path in
// the format ("PNG", "BMP", "GIF", "JPEG", "TIFF"); false when Qt cannot write it.
inline bool writeTestPicture(const std::string& path, int width, int height, const char* format,
                             const std::function<QColor(int, int)>& colour = testPictureColour) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colour(x, y));
    return image.save(QString::fromStdString(path), format);
}

// A canvas colour (red + 256 x green + 65536 x blue) of a QColor.
inline int32_t canvasColourOf(const QColor& c) {
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

} // namespace qmtest

namespace qmtest {

// A GIF file (Qt writes none) of width x height pixels, each an index into a palette of four
// colours, LZW-coded with a clear code before every second pixel, so that every code has three
// bits.
inline std::string gifBytes(int width, int height, const std::array<QColor, 4>& palette,
                            const std::vector<int>& indexes) {
    std::string out = "GIF89a";
    const auto word = [&out](int v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    word(width);
    word(height);
    out += static_cast<char>(0x81); // a global colour table of 4 entries
    out += '\0';
    out += '\0';
    for (const QColor& c : palette) {
        out += static_cast<char>(c.red());
        out += static_cast<char>(c.green());
        out += static_cast<char>(c.blue());
    }
    out += ',';
    word(0);
    word(0);
    word(width);
    word(height);
    out += '\0';
    out += '\x02'; // minimum code size: codes of 3 bits, clear 4, end 5
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    const auto code = [&](int c) {
        bits |= static_cast<uint32_t>(c) << count;
        count += 3;
        while (count >= 8) {
            data += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % 2 == 0) code(4);
        code(indexes[i]);
    }
    code(5);
    if (count > 0) data += static_cast<char>(bits & 0xFF);
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string block = data.substr(at, 255);
        out += static_cast<char>(block.size());
        out += block;
    }
    out += '\0';
    out += ';';
    return out;
}

} // namespace qmtest

namespace qmtest {

namespace pictureBytes {

inline void u16(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void u32(std::string& out, int64_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

} // namespace pictureBytes

// The metafile fixtures draw one diamond filled in metafileFill, its corners on the middles of
// the frame's sides, on a frame of metafileWidth x metafileHeight pixels at 96 per inch.
constexpr int metafileWidth = 384, metafileHeight = 192;
inline const QColor metafileFill(200, 30, 40);
// True when picture pixel (x, y) lies more than margin pixels inside (margin > 0) or outside
// (margin < 0) the diamond.
inline bool insideDiamond(double x, double y, double margin) {
    const double cx = metafileWidth / 2.0, cy = metafileHeight / 2.0;
    const double d = std::abs(x + 0.5 - cx) / cx + std::abs(y + 0.5 - cy) / cy; // 1 on the edge
    return margin >= 0 ? d < 1.0 - margin / cy : d > 1.0 - margin / cy;
}

// A placeable WMF: frame 0..400 x 0..200 units at 100 units per inch, the window on the frame, a
// solid brush, the null pen and the diamond as a polygon, then the end record. Each record's
// first byte offset is added to recordStarts when given.
inline std::string placeableWmfBytes(std::vector<size_t>* recordStarts = nullptr) {
    using namespace pictureBytes;
    std::string records;
    std::vector<size_t> starts;
    const auto record = [&](int function, const std::vector<int>& words) {
        starts.push_back(records.size());
        u32(records, 3 + static_cast<int64_t>(words.size()));
        u16(records, function);
        for (int w : words)
            u16(records, w);
    };
    const int colour = metafileFill.red() | (metafileFill.green() << 8);
    record(0x020B, {0, 0});                           // window origin (y, x)
    record(0x020C, {200, 400});                       // window extent (y, x)
    record(0x02FC, {0, colour, metafileFill.blue(), 0}); // solid brush
    record(0x012D, {0});                              // select it
    record(0x02FA, {5, 0, 0, 0, 0});                  // null pen
    record(0x012D, {1});
    record(0x0324, {4, 200, 0, 400, 100, 200, 200, 0, 100}); // the diamond
    record(0x0000, {});                               // end
    std::string header;
    u16(header, 1);
    u16(header, 9);
    u16(header, 0x0300);
    u32(header, static_cast<int64_t>((18 + records.size()) / 2));
    u16(header, 2);
    u32(header, 12);
    u16(header, 0);
    std::string placeable;
    u32(placeable, 0x9AC6CDD7);
    u16(placeable, 0);
    for (int v : {0, 0, 400, 200})
        u16(placeable, v);
    u16(placeable, 100);
    u32(placeable, 0);
    int checksum = 0;
    for (size_t i = 0; i < placeable.size(); i += 2)
        checksum ^= static_cast<uint8_t>(placeable[i]) | (static_cast<uint8_t>(placeable[i + 1]) << 8);
    u16(placeable, checksum);
    if (recordStarts) {
        recordStarts->clear();
        for (size_t s : starts)
            recordStarts->push_back(placeable.size() + header.size() + s);
    }
    return placeable + header + records;
}

// An EMF: frame 101.6 x 50.8 mm (384 x 192 pixels at 96 per inch) on a reference device of
// 1000 x 500 pixels over 254 x 127 mm, so the frame spans logical 0..400 x 0..200; a solid
// brush, the null pen, the diamond as a polygon and the end record.
inline std::string emfBytes(std::vector<size_t>* recordStarts = nullptr) {
    using namespace pictureBytes;
    std::string records;
    std::vector<size_t> starts;
    const auto record = [&](int64_t type, const std::vector<int64_t>& fields) {
        starts.push_back(88 + records.size());
        u32(records, type);
        u32(records, 8 + 4 * static_cast<int64_t>(fields.size()));
        for (int64_t f : fields)
            u32(records, f);
    };
    const int64_t colour = metafileFill.red() | (metafileFill.green() << 8) | (metafileFill.blue() << 16);
    record(39, {1, 0, colour, 0});      // brush 1, solid
    record(37, {1});                    // select it
    record(37, {0x80000008});           // the null pen
    record(3, {0, 0, 400, 200, 4, 200, 0, 400, 100, 200, 200, 0, 100});
    record(14, {0, 16, 20});            // end
    std::string header;
    u32(header, 1);
    u32(header, 88);
    for (int v : {0, 0, 400, 200}) // bounds, device pixels
        u32(header, v);
    for (int v : {0, 0, 10160, 5080}) // frame, 0.01 mm
        u32(header, v);
    u32(header, 0x464D4520);
    u32(header, 0x10000);
    u32(header, static_cast<int64_t>(88 + records.size()));
    u32(header, static_cast<int64_t>(starts.size() + 1));
    u16(header, 2);
    u16(header, 0);
    for (int v : {0, 0, 0, 1000, 500, 254, 127})
        u32(header, v);
    if (recordStarts) {
        recordStarts->assign(1, 0);
        recordStarts->insert(recordStarts->end(), starts.begin(), starts.end());
    }
    return header + records;
}

// A BMP of width x height pixels coded in 8-bit runs (one run for each stretch of equal entries
// in a row), with a palette of four colours; index(x, y) gives each pixel's entry.
inline std::string bmpRle8Bytes(int width, int height, const std::array<QColor, 4>& palette,
                                const std::function<int(int, int)>& index) {
    using namespace pictureBytes;
    std::string data;
    for (int y = height - 1; y >= 0; --y) { // bottom-up rows
        for (int x = 0; x < width;) {
            int run = 1;
            while (x + run < width && run < 255 && index(x + run, y) == index(x, y))
                ++run;
            data += static_cast<char>(run);
            data += static_cast<char>(index(x, y));
            x += run;
        }
        data += '\0';
        data += '\0'; // end of line
    }
    data.back() = '\1'; // the last end of line becomes the end of the picture
    std::string out = "BM";
    u32(out, 14 + 40 + 16 + static_cast<int64_t>(data.size()));
    u32(out, 0);
    u32(out, 14 + 40 + 16);
    u32(out, 40);
    u32(out, width);
    u32(out, height);
    u16(out, 1);
    u16(out, 8);
    u32(out, 1); // BI_RLE8
    u32(out, static_cast<int64_t>(data.size()));
    u32(out, 2835);
    u32(out, 2835);
    u32(out, 4);
    u32(out, 0);
    for (const QColor& c : palette) {
        out += static_cast<char>(c.blue());
        out += static_cast<char>(c.green());
        out += static_cast<char>(c.red());
        out += '\0';
    }
    return out + data;
}

// An icon (type 1) or cursor (type 2) file of 32-bit pictures, each square of its side, of
// colour(image, x, y) with alpha; a cursor's hot spot is (1, 2).
inline std::string iconBytes(int type, const std::vector<int>& sides,
                             const std::function<QColor(int, int, int)>& colour) {
    using namespace pictureBytes;
    std::string directory, images;
    u16(directory, 0);
    u16(directory, type);
    u16(directory, static_cast<int>(sides.size()));
    const size_t firstImage = 6 + 16 * sides.size();
    for (size_t i = 0; i < sides.size(); ++i) {
        const int side = sides[i];
        std::string image;
        u32(image, 40);
        u32(image, side);
        u32(image, 2 * side); // picture and mask
        u16(image, 1);
        u16(image, 32);
        for (int k = 0; k < 6; ++k)
            u32(image, 0);
        for (int y = side - 1; y >= 0; --y)
            for (int x = 0; x < side; ++x) {
                const QColor c = colour(static_cast<int>(i), x, y);
                image += static_cast<char>(c.blue());
                image += static_cast<char>(c.green());
                image += static_cast<char>(c.red());
                image += static_cast<char>(c.alpha());
            }
        const int maskRow = ((side + 31) / 32) * 4;
        image.append(static_cast<size_t>(maskRow * side), '\0');
        directory += static_cast<char>(side % 256);
        directory += static_cast<char>(side % 256);
        directory += '\0';
        directory += '\0';
        u16(directory, 1);                  // planes, or the hot spot's x
        u16(directory, type == 2 ? 2 : 32); // bits, or the hot spot's y
        u32(directory, static_cast<int64_t>(image.size()));
        u32(directory, static_cast<int64_t>(firstImage + images.size()));
        images += image;
    }
    return directory + images;
}

// gifBytes with a graphic control extension that makes palette entry transparentIndex see-through.
inline std::string transparentGifBytes(int width, int height, const std::array<QColor, 4>& palette,
                                       const std::vector<int>& indexes, int transparentIndex) {
    std::string gif = gifBytes(width, height, palette, indexes);
    const std::string control = std::string("\x21\xF9\x04\x01\x00\x00", 6) + static_cast<char>(transparentIndex) + '\0';
    const size_t imageStart = 13 + 3 * 4; // header, screen descriptor and palette
    return gif.insert(imageStart, control);
}

} // namespace qmtest
