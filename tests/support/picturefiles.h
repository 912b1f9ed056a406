// Real picture files for the tests of the bitmap overlay, written by Qt's image writers.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <string>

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
