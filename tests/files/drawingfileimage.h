// An independent reader of the program's drawing file for the writer's tests, written from the
// file's field table: it decodes every field byte by byte (little-endian) and keeps the rows
// of the main sections and of every continuation block apart.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qmtest {

struct FileRow {
    float x = 0.0f;
    float y = 0.0f;
};

struct FileTextLine {
    uint8_t fontKind = 0;
    std::string faceName; // the 32 bytes as they stand
    uint8_t italic = 0;
    int16_t weight = 0;
    uint8_t underline = 0, strikeOut = 0, pitchAndFamily = 0;
    std::string text;
    float points[10] = {}; // origin, baseStart, baseEnd, topEnd, topEndSlanted (x, y each)
    float box[4] = {};
    uint8_t alignment = 0;
    float singles[9] =
        {}; // height, widthPercent, italicAngle, spacing, rotation, interline, round, radius, spareAngle
    int32_t reserved1 = 0, colour = 0;
    int16_t reserved2 = 0;
    uint8_t outputMode = 0, fontMismatch = 0;
    size_t size = 0; // bytes the record took
};

struct FileBlock {
    float mark = 0.0f, codeSingle = 0.0f;
    std::string name;
    int16_t code = 0, rowCount = 0, seven = 0;
    int16_t zeros[3] = {}, codes[3] = {};
    std::vector<FileRow> rows;
};

struct DrawingFileImage {
    std::string name;
    float unitRatio = 0, width = 0, height = 0;
    int16_t rowCount = 0, searchEnd = 0, rowCountCopy = 0, overlayRowCount = 0;
    float commentLength = 0, blockFlag = 0, dataStart = 0;
    std::string comment;
    int16_t pointCount = 0;
    std::string tif;
    int32_t version = 0;
    std::string longName;
    int32_t savedRowCount = 0, savedSearchEnd = 0, savedRowCountCopy = 0, savedOverlayEnd = 0;
    int16_t textCount = 0;
    std::string bitmapPath;
    float bitmapScale = 0, bitmapOriginX = 0, bitmapOriginY = 0, bitmapRotation = 0;
    std::vector<FileTextLine> textLines;
    size_t variableHeaderEnd = 0; // 0-based offset after the last text record
    std::vector<FileRow> foreground, overlay;
    std::vector<FileBlock> blocks;
    size_t fileSize = 0;
};

class LittleEndianReader {
  public:
    explicit LittleEndianReader(const std::string& bytes) : b_(bytes) {}
    size_t pos = 0;
    uint8_t byte() { return static_cast<uint8_t>(take(1)[0]); }
    uint16_t u16() {
        const std::string s = take(2);
        return static_cast<uint16_t>(static_cast<uint8_t>(s[0]) | (static_cast<uint8_t>(s[1]) << 8));
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() {
        const std::string s = take(4);
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k)
            v = (v << 8) | static_cast<uint8_t>(s[static_cast<size_t>(k)]);
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float single() {
        const uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    std::string text(size_t n) { return take(n); }
    bool atEnd() const { return pos >= b_.size(); }

  private:
    std::string take(size_t n) {
        if (pos + n > b_.size()) throw std::runtime_error("read past the end of the file");
        std::string s = b_.substr(pos, n);
        pos += n;
        return s;
    }
    const std::string& b_;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads a file as the current writer lays it out: comment, point table, TIF field, extended
// header with text lines, then rows and blocks.
inline DrawingFileImage readDrawingFileImage(const std::string& bytes) {
    DrawingFileImage f;
    f.fileSize = bytes.size();
    LittleEndianReader r(bytes);
    f.name = r.text(20);
    f.unitRatio = r.single();
    f.width = r.single();
    f.height = r.single();
    f.rowCount = r.i16();
    f.searchEnd = r.i16();
    f.rowCountCopy = r.i16();
    f.overlayRowCount = r.i16();
    f.commentLength = r.single();
    f.blockFlag = r.single();
    f.dataStart = r.single();
    // A comment length of exactly 1 announces two comments of 30 characters, after which the
    // rows start at the data start (the DXF import's temporary file).
    const bool twoComments = f.commentLength == 1.0f;
    f.comment = r.text(twoComments ? 60 : static_cast<size_t>(f.commentLength));
    if (twoComments) {
        f.variableHeaderEnd = r.pos;
        r.pos = static_cast<size_t>(f.dataStart) - 1;
    }
    if (!twoComments) {
    f.pointCount = r.i16();
    for (int k = 0; k < f.pointCount * 3; ++k)
        r.single();
    f.tif = r.text(40);
    f.version = r.i32();
    f.longName = r.text(64);
    f.savedRowCount = r.i32();
    f.savedSearchEnd = r.i32();
    f.savedRowCountCopy = r.i32();
    f.savedOverlayEnd = r.i32();
    f.textCount = r.i16();
    f.bitmapPath = r.text(64);
    f.bitmapScale = r.single();
    f.bitmapOriginX = r.single();
    f.bitmapOriginY = r.single();
    f.bitmapRotation = r.single();
    for (int t = 0; t < f.textCount; ++t) {
        FileTextLine l;
        const size_t start = r.pos;
        l.fontKind = r.byte();
        l.faceName = r.text(32);
        l.italic = r.byte();
        l.weight = r.i16();
        l.underline = r.byte();
        l.strikeOut = r.byte();
        l.pitchAndFamily = r.byte();
        const uint16_t n = r.u16();
        l.text = r.text(n);
        for (float& v : l.points)
            v = r.single();
        for (float& v : l.box)
            v = r.single();
        l.alignment = r.byte();
        for (float& v : l.singles)
            v = r.single();
        l.reserved1 = r.i32();
        l.colour = r.i32();
        l.reserved2 = r.i16();
        l.outputMode = r.byte();
        l.fontMismatch = r.byte();
        l.size = r.pos - start;
        f.textLines.push_back(l);
    }
    f.variableHeaderEnd = r.pos;
    r.pos = static_cast<size_t>(f.dataStart) - 1;
    }
    auto readRows = [&](std::vector<FileRow>& into, int n) {
        for (int k = 0; k < n; ++k) {
            FileRow row;
            row.x = r.single();
            row.y = r.single();
            into.push_back(row);
        }
    };
    readRows(f.foreground, f.rowCount);
    readRows(f.overlay, f.overlayRowCount);
    while (!r.atEnd()) {
        FileBlock b;
        b.mark = r.single();
        b.codeSingle = r.single();
        b.name = r.text(30);
        b.code = r.i16();
        b.rowCount = r.i16();
        b.seven = r.i16();
        for (int16_t& z : b.zeros)
            z = r.i16();
        for (int16_t& c : b.codes)
            c = r.i16();
        readRows(b.rows, b.rowCount);
        f.blocks.push_back(std::move(b));
    }
    return f;
}

inline DrawingFileImage readDrawingFileAt(const std::string& path) {
    return readDrawingFileImage(readBytes(path));
}

} // namespace qmtest
