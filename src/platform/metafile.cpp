#include "platform/metafile.h"

#include "platform/picturefile.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QSvgRenderer>

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <emf2svg.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

namespace platform {

namespace {

constexpr uint32_t placeableKey = 0x9AC6CDD7;
constexpr uint32_t emfSignature = 0x464D4520; // " EMF"
constexpr uint32_t emfHeaderType = 1, emfEndType = 14;
constexpr size_t placeableHeaderBytes = 22, wmfHeaderBytes = 18, emfHeaderBytes = 88;
constexpr size_t wmfMaxRecordAt = 12; // in the WMF header: the largest record, in words
constexpr double pixelsPerInch = 96.0;
constexpr double hundredthsOfMmPerInch = 2540.0;
constexpr double pointsPerInch = 72.0;

uint16_t u16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
int16_t i16(const std::string& b, size_t at) {
    return static_cast<int16_t>(u16(b, at));
}
uint32_t u32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(u16(b, at)) | (static_cast<uint32_t>(u16(b, at + 2)) << 16);
}
int32_t i32(const std::string& b, size_t at) {
    return static_cast<int32_t>(u32(b, at));
}

// A side of the picture in whole pixels, when it is one: above 0 and no larger than the largest
// picture. Computed in floating point, so no field of the file can overflow it.
bool pixelSide(double pixels, int& side) {
    const double rounded = std::nearbyint(pixels);
    if (!(rounded >= 1.0) || rounded > static_cast<double>(largestPicturePixels)) return false;
    side = static_cast<int>(rounded);
    return true;
}

bool sizeFromSides(double w, double h, int& width, int& height, std::string& why) {
    if (!pixelSide(w, width) || !pixelSide(h, height) || !pictureSizeTaken(width, height)) {
        why = "the metafile's frame has no size or is too large";
        return false;
    }
    return true;
}

// The records of a WMF after its headers: each at least 3 words long and inside the file, up
// to the end record (function 0). The header's largest record, which the reader allocates by,
// is set to the largest record found, so no size the file claims is allocated.
bool wmfRecordsInside(std::string& b, std::string& why) {
    const size_t header = placeableHeaderBytes;
    const uint16_t type = u16(b, header), words = u16(b, header + 2);
    if ((type != 1 && type != 2) || words != wmfHeaderBytes / 2) {
        why = "the metafile's header is damaged";
        return false;
    }
    size_t at = header + wmfHeaderBytes;
    uint32_t largest = 0;
    while (at + 6 <= b.size()) {
        const uint32_t recordWords = u32(b, at);
        const uint64_t bytes = 2ull * recordWords;
        const uint16_t function = u16(b, at + 4);
        if (bytes < 6 || bytes > b.size() - at) {
            why = "a record of the metafile runs past its end";
            return false;
        }
        if (recordWords > largest) largest = recordWords;
        if (function == 0) {
            for (size_t k = 0; k < 4; ++k)
                b[header + wmfMaxRecordAt + k] = static_cast<char>((largest >> (8 * k)) & 0xFF);
            return true;
        }
        at += static_cast<size_t>(bytes);
    }
    why = "the metafile ends before its end record";
    return false;
}

// The records of an EMF within the byte count of its header: each at least 8 bytes, a whole
// number of 4-byte words and inside the file, up to the end record.
bool emfRecordsInside(const std::string& b, size_t total, std::string& why) {
    size_t at = 0;
    while (at + 8 <= total) {
        const uint32_t type = u32(b, at), bytes = u32(b, at + 4);
        if (bytes < 8 || bytes % 4 != 0 || bytes > total - at) {
            why = "a record of the metafile runs past its end";
            return false;
        }
        if (type == emfEndType) return true;
        at += bytes;
    }
    why = "the metafile ends before its end record";
    return false;
}

// The picture, width x height on white, with draw's painting over it.
bool paintOverWhite(int width, int height, QImage& picture, std::string& why,
                    const std::function<void(QPainter&)>& draw) {
    QImage painted(width, height, QImage::Format_RGB32);
    if (painted.isNull()) {
        why = "no memory for the picture";
        return false;
    }
    painted.fill(Qt::white);
    QPainter painter(&painted);
    draw(painter);
    painter.end();
    picture = painted;
    return true;
}

bool paintSvg(const QByteArray& svg, int width, int height, QImage& picture, std::string& why) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        why = "the metafile's drawing cannot be read";
        return false;
    }
    return paintOverWhite(width, height, picture, why,
                          [&](QPainter& painter) { renderer.render(&painter, QRectF(0, 0, width, height)); });
}

struct WmfApi {
    wmfAPI* api = nullptr;
    ~WmfApi() {
        if (api) wmf_api_destroy(api);
    }
};

// The length of the PNG the reader wrote into its own buffer: its chunks up to the end chunk.
// The reader wrote the whole PNG, so the walk stays inside what it wrote.
size_t pngLength(const unsigned char* png) {
    size_t at = 8; // the signature
    for (;;) {
        const size_t length = (static_cast<size_t>(png[at]) << 24) | (static_cast<size_t>(png[at + 1]) << 16) |
                              (static_cast<size_t>(png[at + 2]) << 8) | png[at + 3];
        const bool end = std::memcmp(png + at + 4, "IEND", 4) == 0;
        at += 12 + length; // length, type, data and check sum
        if (end) return at;
    }
}

// The reader draws a WMF into a true-colour picture of its own, handed over as a PNG in memory:
// exact colours (its SVG writer would name every colour by the nearest SVG colour name).
bool paintWmf(std::string& bytes, int width, int height, QImage& picture, std::string& why) {
    const int16_t left = i16(bytes, 6), top = i16(bytes, 8), right = i16(bytes, 10), bottom = i16(bytes, 12);
    const double unitsPerInch = u16(bytes, 14);
    WmfApi wmf;
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&wmf.api, flags, &options) != wmf_E_None || !wmf.api) {
        why = "the metafile reader cannot start";
        return false;
    }
    wmfD_Rect scanned;
    if (wmf_mem_open(wmf.api, reinterpret_cast<unsigned char*>(bytes.data()), static_cast<long>(bytes.size())) !=
            wmf_E_None ||
        wmf_scan(wmf.api, 0, &scanned) != wmf_E_None) {
        why = "the metafile's drawing cannot be read";
        return false;
    }
    // The frame, in the points the reader places the drawing in, fills the picture.
    wmf_gd_t* device = WMF_GD_GetData(wmf.api);
    if (!(device->flags & WMF_GD_SUPPORTS_PNG)) {
        why = "the metafile reader cannot start";
        return false;
    }
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY;
    device->bbox.TL.x = 0;
    device->bbox.TL.y = 0;
    device->bbox.BR.x = static_cast<float>(std::abs(right - left) * pointsPerInch / unitsPerInch);
    device->bbox.BR.y = static_cast<float>(std::abs(bottom - top) * pointsPerInch / unitsPerInch);
    device->width = static_cast<unsigned int>(width);
    device->height = static_cast<unsigned int>(height);
    if (wmf_play(wmf.api, 0, &device->bbox) != wmf_E_None || !device->memory) {
        why = "the metafile's drawing cannot be read";
        return false;
    }
    const auto* png = reinterpret_cast<const unsigned char*>(device->memory);
    QImage drawn;
    if (std::memcmp(png, "\x89PNG", 4) != 0 ||
        !drawn.loadFromData(png, static_cast<int>(pngLength(png)), "PNG") || drawn.size() != QSize(width, height)) {
        why = "the metafile's drawing cannot be read";
        return false;
    }
    return paintOverWhite(width, height, picture, why, [&](QPainter& painter) { painter.drawImage(0, 0, drawn); });
}

bool paintEmf(std::string& bytes, size_t total, int width, int height, QImage& picture, std::string& why) {
    // The converter lays the header's bounds over the picture: they become the frame in the
    // reference device's pixels, so the frame fills the picture as it does on Windows.
    const int32_t deviceX = i32(bytes, 72), deviceY = i32(bytes, 76);
    const int32_t millimetresX = i32(bytes, 80), millimetresY = i32(bytes, 84);
    if (deviceX <= 0 || deviceY <= 0 || millimetresX <= 0 || millimetresY <= 0) {
        why = "the metafile's header is damaged";
        return false;
    }
    const double perHundredthX = deviceX / (millimetresX * 100.0), perHundredthY = deviceY / (millimetresY * 100.0);
    const double bounds[4] = {i32(bytes, 24) * perHundredthX, i32(bytes, 28) * perHundredthY,
                              i32(bytes, 32) * perHundredthX, i32(bytes, 36) * perHundredthY};
    const bool spans = std::nearbyint(bounds[2]) > std::nearbyint(bounds[0]) &&
                       std::nearbyint(bounds[3]) > std::nearbyint(bounds[1]);
    for (int k = 0; k < 4; ++k) {
        const double v = std::nearbyint(bounds[k]);
        if (!spans || !(std::fabs(v) < 2e9)) {
            why = "the metafile's frame has no size in its device's pixels";
            return false;
        }
        const auto field = static_cast<uint32_t>(static_cast<int32_t>(v));
        for (int b = 0; b < 4; ++b)
            bytes[8 + 4 * static_cast<size_t>(k) + static_cast<size_t>(b)] = static_cast<char>((field >> (8 * b)) & 0xFF);
    }
    generatorOptions options{};
    char noNameSpace[] = "";
    options.nameSpace = noNameSpace;
    options.verbose = false;
    options.emfplus = false; // the plain records, as Windows draws a picture
    options.svgDelimiter = true;
    options.imgWidth = width;
    options.imgHeight = height;
    char* svg = nullptr;
    size_t length = 0;
    const int converted = emf2svg(bytes.data(), total, &svg, &length, &options);
    const std::unique_ptr<char, void (*)(void*)> owned(svg, std::free);
    if (converted == 0 || !svg) {
        why = "the metafile's drawing cannot be read";
        return false;
    }
    return paintSvg(QByteArray(svg, static_cast<qsizetype>(length)), width, height, picture, why);
}

} // namespace

MetafileKind metafileKind(const std::string& b) {
    if (b.size() >= 4 && u32(b, 0) == placeableKey) return MetafileKind::placeableWmf;
    if (b.size() >= metafileSignatureBytes && u32(b, 0) == emfHeaderType && u32(b, 40) == emfSignature)
        return MetafileKind::emf;
    return MetafileKind::none;
}

bool metafilePictureSize(const std::string& b, MetafileKind kind, int& width, int& height, std::string& why) {
    if (kind == MetafileKind::placeableWmf) {
        if (b.size() < placeableHeaderBytes + wmfHeaderBytes) {
            why = "the metafile's header is cut short";
            return false;
        }
        const double unitsPerInch = u16(b, 14);
        if (unitsPerInch == 0) {
            why = "the metafile's header is damaged";
            return false;
        }
        const double across = std::abs(i16(b, 10) - i16(b, 6)), down = std::abs(i16(b, 12) - i16(b, 8));
        return sizeFromSides(across * pixelsPerInch / unitsPerInch, down * pixelsPerInch / unitsPerInch, width,
                             height, why);
    }
    if (kind == MetafileKind::emf) {
        if (b.size() < emfHeaderBytes || u32(b, 4) < emfHeaderBytes) {
            why = "the metafile's header is cut short";
            return false;
        }
        // The frame in hundredths of a millimetre; a frame turned over has no size.
        const double across = static_cast<double>(i32(b, 32)) - i32(b, 24);
        const double down = static_cast<double>(i32(b, 36)) - i32(b, 28);
        return sizeFromSides(across * pixelsPerInch / hundredthsOfMmPerInch,
                             down * pixelsPerInch / hundredthsOfMmPerInch, width, height, why);
    }
    why = "not a metafile";
    return false;
}

bool readMetafile(const std::string& file, MetafileKind kind, QImage& picture, std::string& why) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "the file cannot be read";
        return false;
    }
    const std::streamoff length = in.tellg();
    if (length < 0 || static_cast<uint64_t>(length) > largestMetafileBytes) {
        why = "the metafile is too large";
        return false;
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), length)) {
        why = "the file cannot be read";
        return false;
    }
    int width = 0, height = 0;
    if (metafileKind(bytes) != kind || !metafilePictureSize(bytes, kind, width, height, why)) {
        if (why.empty()) why = "not a metafile";
        return false;
    }
    if (kind == MetafileKind::placeableWmf) {
        if (!wmfRecordsInside(bytes, why)) return false;
        return paintWmf(bytes, width, height, picture, why);
    }
    const uint32_t total = u32(bytes, 48);
    if (total < emfHeaderBytes || total > bytes.size()) {
        why = "the metafile's header is damaged";
        return false;
    }
    if (!emfRecordsInside(bytes, total, why)) return false;
    return paintEmf(bytes, total, width, height, picture, why);
}

} // namespace platform
