// Real picture files for the tests of the bitmap overlay, written by Qt's image writers.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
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
