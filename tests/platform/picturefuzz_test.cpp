// Damaged pictures of every format a user imports: each fixture with its header fields set to
// huge, zero, negative and all-ones values and cut at every record boundary, loaded in a copy of
// the test process under the sanitizers with a time limit. A load may refuse the file or give a
// picture within the size limit; it never crashes, hangs or reads outside its buffers. Imported
// through the import command beside a drawing, each ends as the overlay or with a message, raises
// nothing out of the command and keeps the drawing.
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/picturefile.h"
#include "support/picturefiles.h"
#include "support/testenv.h"
#include "support/timelimit.h"

#include "import/cad/importoverdrawing.h"
#include "render/bitmapoverlay.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Field {
    size_t at, bytes;
};

// A field's damage: where, and the value written there.
struct Damage {
    size_t at;
    uint64_t value;
};

struct Fixture {
    std::string name; // with the extension a user's file would have
    int16_t type;     // its import type
    std::string bytes;
    std::vector<Field> fields;
    std::vector<size_t> cuts; // record boundaries
    // The damages that ask for a legitimate picture of millions of pixels, whose reading and
    // import take seconds where any other case takes a fraction of one.
    std::vector<Damage> large = {};
};

// Processor time a damaged file may take to be read and imported, in a copy of the test process
// under the sanitizers. On a machine busy with three times as many tests as cores the cases take
// up to 1.4 s (a metafile whose frame spans 32767 units up to 6 s), and the large pictures, decoded
// twice (read, then imported), up to 25 s: each limit is a few times that, so that a decoder
// turned quadratic fails instead of passing.
constexpr int caseLimitSeconds = 20;
constexpr int largePictureLimitSeconds = 90;

// -1e38 as a float's bits: read as a whole number of four bytes, -23,693,671.
const uint64_t hugeNegativeBits = std::bit_cast<uint32_t>(-1e38f);

// Little-endian values that stress a field: zero, all ones (-1), the largest, the most negative,
// and in four bytes a float NaN's bits and huge finite floats (1e20, -1e38, the largest).
std::vector<uint64_t> stressValues(size_t bytes) {
    const uint64_t ones = bytes >= 8 ? ~0ull : (1ull << (8 * bytes)) - 1;
    const uint64_t top = 1ull << (8 * bytes - 1);
    std::vector<uint64_t> v = {0, ones, top - 1, top};
    if (bytes == 4)
        for (const float f :
             {std::numeric_limits<float>::quiet_NaN(), 1e20f, -1e38f, std::numeric_limits<float>::max()})
            v.push_back(std::bit_cast<uint32_t>(f));
    return v;
}

std::string withField(std::string b, Field f, uint64_t value) {
    for (size_t k = 0; k < f.bytes && f.at + k < b.size(); ++k)
        b[f.at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
    return b;
}

std::string jpegBytes() {
    QImage image(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            image.setPixelColor(x, y, qmtest::testPictureColour(x, y));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return out.toStdString();
}

std::string bmpBytes() {
    QImage image(9, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return out.toStdString();
}

// Every marker segment of a JPEG: its start, and its length field as a field (big-endian, so
// each byte on its own).
void jpegLayout(const std::string& b, Fixture& f) {
    size_t at = 2;
    while (at + 4 <= b.size() && static_cast<uint8_t>(b[at]) == 0xFF) {
        const auto marker = static_cast<uint8_t>(b[at + 1]);
        f.cuts.push_back(at);
        f.fields.push_back({at + 2, 1});
        f.fields.push_back({at + 3, 1});
        if (marker == 0xC0) // the frame: height and width
            for (size_t k : {5, 6, 7, 8})
                f.fields.push_back({at + k, 1});
        if (marker == 0xDA) break; // the coded data follows
        at += 2 + ((static_cast<size_t>(static_cast<uint8_t>(b[at + 2])) << 8) | static_cast<uint8_t>(b[at + 3]));
    }
}

std::vector<Fixture> fixtures() {
    std::vector<Fixture> all;
    const std::array<QColor, 4> palette = {QColor(0, 0, 0), QColor(200, 0, 0), QColor(0, 90, 0), QColor(10, 20, 30)};
    {
        Fixture f{"t.gif", 9, qmtest::transparentGifBytes(3, 2, palette, {0, 1, 2, 3, 0, 1}, 0), {}, {}};
        // screen size, the control block's size, the picture's place and size, the code size
        f.fields = {{6, 2}, {8, 2}, {27, 1}, {34, 2}, {36, 2}, {38, 2}, {40, 2}, {43, 1}};
        f.cuts = {6, 13, 25, 33, 43, 44};
        all.push_back(f);
    }
    const std::vector<Field> bmpFields = {{2, 4}, {10, 4}, {14, 4}, {18, 4}, {22, 4}, {26, 2},
                                          {28, 2}, {30, 4}, {34, 4}, {46, 4}};
    {
        Fixture f{"p24.bmp", 10, bmpBytes(), bmpFields, {14, 54}};
        for (size_t row = 1; row < 4; ++row)
            f.cuts.push_back(54 + row * 28);
        all.push_back(f);
    }
    {
        const auto index = [](int x, int y) { return (x / 3 + y) % 4; };
        Fixture f{"rle.bmp", 10, qmtest::bmpRle8Bytes(10, 3, palette, index), bmpFields, {14, 54, 70}};
        // A height of -23.7 million: a picture of that many rows, drawn from the top.
        f.large = {{22, hugeNegativeBits}};
        for (size_t at = 72; at < f.bytes.size(); at += 2)
            f.cuts.push_back(at);
        all.push_back(f);
    }
    {
        Fixture f{"p.jpg", 13, jpegBytes(), {}, {}};
        jpegLayout(f.bytes, f);
        all.push_back(f);
    }
    const auto iconColour = [](int, int x, int y) { return qmtest::testPictureColour(x, y); };
    for (const auto& [name, type] : {std::pair<const char*, int>{"two.ico", 1}, {"arrow.cur", 2}}) {
        Fixture f{name,
                  static_cast<int16_t>(type == 1 ? 14 : 15),
                  qmtest::iconBytes(type, {8, 16}, iconColour),
                  {{2, 2}, {4, 2}},
                  {6}};
        for (size_t entry = 0; entry < 2; ++entry) {
            const size_t e = 6 + 16 * entry;
            f.fields.insert(f.fields.end(), {{e, 1}, {e + 1, 1}, {e + 4, 2}, {e + 6, 2}, {e + 8, 4}, {e + 12, 4}});
            f.cuts.push_back(e + 16);
            size_t image = 0;
            for (int k = 0; k < 4; ++k)
                image |= static_cast<size_t>(static_cast<uint8_t>(f.bytes[e + 12 + static_cast<size_t>(k)])) << (8 * k);
            f.fields.insert(f.fields.end(), {{image, 4}, {image + 4, 4}, {image + 8, 4}, {image + 14, 2}});
            f.cuts.insert(f.cuts.end(), {image, image + 40});
        }
        all.push_back(f);
    }
    {
        std::vector<size_t> starts;
        Fixture f{"diamond.wmf", 11, qmtest::placeableWmfBytes(&starts), {}, {22, 40}};
        f.fields = {{6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 2}, {22, 2}, {24, 2}, {28, 4}, {32, 2}, {34, 4}};
        for (size_t s : starts) {
            f.fields.insert(f.fields.end(), {{s, 4}, {s + 6, 2}}); // length, first word
            f.cuts.push_back(s);
        }
        all.push_back(f);
    }
    {
        std::vector<size_t> starts;
        Fixture f{"diamond.emf", 12, qmtest::emfBytes(&starts), {}, {}};
        // The frame's left or top edge 23.7 million hundredths of a millimetre out.
        f.large = {{24, hugeNegativeBits}, {28, hugeNegativeBits}};
        for (size_t at = 4; at < 88; at += 4)
            f.fields.push_back({at, 4});
        for (size_t s : starts) {
            if (s) f.fields.insert(f.fields.end(), {{s, 4}, {s + 4, 4}, {s + 8, 4}, {s + 24, 4}});
            f.cuts.push_back(s);
        }
        all.push_back(f);
    }
    return all;
}

struct DamagedFile {
    std::string bytes;
    int limitSeconds;
};

// The damaged files of one fixture: every stress value in every field, then every cut.
std::vector<DamagedFile> damagedFiles(const Fixture& f) {
    std::vector<DamagedFile> damaged;
    for (const Field& field : f.fields)
        for (uint64_t v : stressValues(field.bytes)) {
            const bool large = std::any_of(f.large.begin(), f.large.end(),
                                           [&](const Damage& d) { return d.at == field.at && d.value == v; });
            damaged.push_back({withField(f.bytes, field, v), large ? largePictureLimitSeconds : caseLimitSeconds});
        }
    for (size_t cut : f.cuts)
        if (cut < f.bytes.size()) damaged.push_back({f.bytes.substr(0, cut), caseLimitSeconds});
    return damaged;
}

// The formats' tests by name, with the fixture each loads.
constexpr std::pair<const char*, const char*> formats[] = {
    {"Gif", "t.gif"},    {"Bmp", "p24.bmp"},      {"RunLengthBmp", "rle.bmp"}, {"Jpeg", "p.jpg"},
    {"Icon", "two.ico"}, {"Cursor", "arrow.cur"}, {"Wmf", "diamond.wmf"},      {"Emf", "diamond.emf"}};

class PictureFuzz : public qmtest::QmTest {};

// Every fixture has a test of its own, and the fixtures together give over 200 damaged files.
TEST_F(PictureFuzz, EveryFormatIsDamagedInOverTwoHundredFilesTogether) {
    size_t files = 0;
    for (const Fixture& f : fixtures()) {
        EXPECT_TRUE(std::any_of(std::begin(formats), std::end(formats),
                                [&f](const auto& format) { return f.name == format.second; }))
            << f.name << " has no test";
        const std::vector<DamagedFile> damaged = damagedFiles(f);
        EXPECT_GT(damaged.size(), 5u) << f.name;
        files += damaged.size();
        // Each large damage is one of the stress values of one of the fields.
        EXPECT_EQ(std::count_if(damaged.begin(), damaged.end(),
                                [](const DamagedFile& d) { return d.limitSeconds == largePictureLimitSeconds; }),
                  static_cast<std::ptrdiff_t>(f.large.size()))
            << f.name;
    }
    EXPECT_GT(files, 200u);
}

// One test per format, so that the formats run side by side.
class PictureFuzzFormat : public qmtest::QmTest,
                          public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(PictureFuzzFormat, DamagedPicturesAreRefusedOrReadSafely) {
    std::vector<Fixture> all = fixtures();
    const auto it =
        std::find_if(all.begin(), all.end(), [](const Fixture& f) { return f.name == GetParam().second; });
    ASSERT_NE(it, all.end());
    const Fixture& f = *it;
    const std::vector<DamagedFile> damaged = damagedFiles(f);
    for (size_t k = 0; k < damaged.size(); ++k) {
        writeFile(f.name, damaged[k].bytes);
        const qmtest::TimedResult r = qmtest::runWithTimeLimit(damaged[k].limitSeconds, [&](std::string& report) {
            platform::Canvas picture(2, 3);
            picture.setPixel(1, 1, platform::rgb(1, 2, 3));
            std::string why;
            const bool read = platform::readPictureFile(f.name, picture, why);
            if (read && !platform::pictureSizeTaken(picture.width(), picture.height())) return 1;
            report = why;
            if (!read &&
                !(picture.width() == 2 && picture.getPixel(1, 1) == platform::rgb(1, 2, 3) && !why.empty()))
                return 2;
            report = qmtest::importOverADrawing(f.name, f.type, true, "");
            if (!report.empty()) return 3;
            const bool told = !startup::userMessageCalls.empty() &&
                              startup::userMessageCalls[0].text.starts_with("error in import");
            if (render::bitmapPath.empty() != told || told == read) {
                report = "read " + std::to_string(read) + ", imported as " + render::bitmapPath;
                return 4;
            }
            return 0;
        });
        EXPECT_TRUE(r.finished) << f.name << " case " << k << " took over " << damaged[k].limitSeconds << " s";
        EXPECT_EQ(r.exitCode, 0) << f.name << " case " << k << ": " << r.report;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureFuzzFormat, ::testing::ValuesIn(formats),
                         [](const auto& info) { return std::string(info.param.first); });

} // namespace
