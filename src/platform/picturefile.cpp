#include "platform/picturefile.h"

#include "platform/canvas.h"
#include "platform/files.h"

#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>

namespace platform {

namespace {

// What decoding the largest picture may take: 8 bytes a pixel for 16-bit channels, and some room.
constexpr int decodeLimitMegabytes = static_cast<int>(largestPicturePixels * 8 / (1024 * 1024)) + 64;

// The formats the program reads, as Qt's readers name them by the file's content.
const QList<QByteArray> readFormats = {"bmp", "gif", "jpeg", "png", "tiff"};

// Transparent and half-transparent parts shown over white, as on the canvas's own background.
QImage overWhite(const QImage& decoded) {
    if (!decoded.hasAlphaChannel()) return decoded;
    QImage white(decoded.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, decoded);
    painter.end();
    return white;
}

} // namespace

bool pictureSizeTaken(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= largestPicturePixels / height;
}

bool readPictureFile(const std::string& path, Canvas& picture, std::string& why) {
    // Only a plain file: a folder, a device or a pipe named in a drawing is never opened.
    if (path.empty() || !fileExists(path)) {
        why = "no such file";
        return false;
    }
    const std::string file = resolveCase(mapWindowsPath(path));
    QImageReader reader(QString::fromStdString(file));
    reader.setAutoTransform(false);
    reader.setAllocationLimit(decodeLimitMegabytes);
    if (!reader.canRead() || !readFormats.contains(reader.format())) {
        why = "not a picture the program reads";
        return false;
    }
    // The size from the file's header, before anything is decoded.
    const QSize size = reader.size();
    if (size.isValid() && !pictureSizeTaken(size.width(), size.height())) {
        why = "the picture is too large";
        return false;
    }
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) {
        why = "the picture cannot be read: " + reader.errorString().toStdString();
        return false;
    }
    if (!pictureSizeTaken(decoded.width(), decoded.height())) {
        why = "the picture is too large";
        return false;
    }
    picture.takePicture(overWhite(decoded));
    return true;
}

} // namespace platform
