#include "platform/picturefile.h"

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/metafile.h"

#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>

#include <fstream>

namespace platform {

namespace {

// What decoding the largest picture may take: 8 bytes a pixel for 16-bit channels, and some room.
constexpr int decodeLimitMegabytes = static_cast<int>(largestPicturePixels * 8 / (1024 * 1024)) + 64;

// The formats the program reads through Qt's readers, as they name them by the file's content
// (an icon or cursor file gives its first picture). Metafiles take their own road.
const QList<QByteArray> readFormats = {"bmp", "gif", "jpeg", "png", "tiff", "ico", "cur"};

std::string firstBytes(const std::string& file, size_t n);

// An uncompressed BMP holds all its rows after its pixel offset: one whose file is shorter is
// damaged, and is refused before a picture of the size it claims is made for it.
bool bmpRowsFit(const std::string& file, int64_t fileBytes) {
    const std::string h = firstBytes(file, 34);
    if (h.size() < 26) return false;
    const auto field = [&h](size_t at, size_t n) {
        uint64_t v = 0;
        for (size_t k = 0; k < n; ++k)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(h[at + k])) << (8 * k);
        return v;
    };
    const uint64_t offset = field(10, 4), headerBytes = field(14, 4);
    int64_t width = 0, height = 0, bits = 0, compression = 0;
    if (headerBytes == 12) { // the oldest header: 16-bit sides, no compression
        width = static_cast<int64_t>(field(18, 2));
        height = static_cast<int64_t>(field(20, 2));
        bits = static_cast<int64_t>(field(24, 2));
    } else {
        if (h.size() < 34) return false;
        width = static_cast<int32_t>(field(18, 4));
        height = static_cast<int32_t>(field(22, 4));
        bits = static_cast<int64_t>(field(28, 2));
        compression = static_cast<int64_t>(field(30, 4));
    }
    if (compression != 0 && compression != 3) return true; // runs: their length is not known ahead
    if (height < 0) height = -height;
    const int64_t rowBytes = (width * bits + 31) / 32 * 4;
    if (width <= 0 || bits <= 0 || rowBytes <= 0 || height > largestPicturePixels) return true; // left to the reader
    return static_cast<int64_t>(offset) <= fileBytes && rowBytes * height <= fileBytes - static_cast<int64_t>(offset);
}

std::string firstBytes(const std::string& file, size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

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
    const std::string file = pathOnDisk(path);
    const MetafileKind metafile = metafileKind(firstBytes(file, metafileSignatureBytes));
    if (metafile != MetafileKind::none) {
        QImage painted;
        if (!readMetafile(file, metafile, painted, why)) return false;
        picture.takePicture(painted);
        return true;
    }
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
    if (reader.format() == "bmp" && !bmpRowsFit(file, fileLength(file))) {
        why = "the picture's file is shorter than its pixels";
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
