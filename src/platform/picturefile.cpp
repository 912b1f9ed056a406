#include "platform/picturefile.h"

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/metafile.h"

#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>

#include <fstream>
#include <iterator>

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

// A JPEG's coded data ends with its end marker (FF D9). One cut short has none after the start of
// its first scan, and its decoder would fill the missing rows with grey: it is damaged. The
// segments before the scan are passed over by their lengths, so a thumbnail's own end marker in
// them does not count. A layout not understood here is left to the decoder.
bool jpegEnds(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto byte = [&b](size_t at) { return static_cast<uint8_t>(b[at]); };
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (byte(at) != 0xFF) return true;
        const uint8_t marker = byte(at + 1);
        if (marker == 0xFF) { // a fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9) return true; // the end before any scan: the decoder refuses it
        at += 2 + ((static_cast<size_t>(byte(at + 2)) << 8) | byte(at + 3));
        if (marker == 0xDA) return at < b.size() && b.find("\xFF\xD9", at) != std::string::npos;
    }
    return false; // cut before its first scan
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
    if (reader.format() == "jpeg" && !jpegEnds(file)) {
        why = "the picture is damaged: its file ends before the picture does";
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
