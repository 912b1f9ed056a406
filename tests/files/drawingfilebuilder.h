// Builds drawing files byte by byte for the reader's tests, in the layouts the program's writer
// never produces (no variable header, the DXF importer's temporary file, version 1) and with
// damage placed where a test wants it.
#pragma once

#include "files/drawingfile.h"
#include "platform/littleendian.h"
#include "store/drawingrows.h"
#include "store/textlines.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qmtest {

enum class FileLayout {
    current,      // comment, point table, TIF field, extended header with text lines and bitmap
    noHeader,     // commentLength 0: the rows follow the fixed header (or dataStart)
    dxfTemporary, // commentLength 1: two 30-byte comment parts, rows at 113
    version1,     // the extended header ends after its four counters
};

struct DrawingFileParts {
    FileLayout layout = FileLayout::current;
    std::string name = "test.qlo";
    float unitRatio = 0.1f;
    float width = 786.0f;
    float height = 563.0f;
    std::vector<store::Row> foreground{}; // main-section rows 1..n
    std::vector<store::Row> overlay{};
    std::string comment = "  ";  // current and version-1 layouts
    std::array<std::string, 2> commentParts{}; // DXF temporary layout, blank-filled to 30
    int16_t pointCount = 0;      // entries of the point table (zeros)
    std::string tif{};           // blank-filled to 40
    int32_t version = 30;
    std::string longName{}; // "" = name
    int32_t savedOverlayEnd = -1; // the extended header's fourth counter; -1: the foreground's size
    std::vector<text::TextLineRecord> textLines{};
    std::string bitmapPath{};
    float bitmapScale = 1.0f, bitmapOriginX = 0.0f, bitmapOriginY = 0.0f, bitmapRotation = 0.0f;
    float blockFlag = 0.0f;
    std::string tail{};      // bytes after the main sections (blocks and what else a test puts there)
    float dataStart = -1.0f; // -1: the position after the variable header
};

inline void appendRows(std::string& out, const std::vector<store::Row>& rows) {
    for (const store::Row& r : rows) {
        platform::appendSingle(out, r.x);
        platform::appendSingle(out, r.y);
    }
}

// A continuation block of the rows; count is the row count its header states (-1: the rows').
inline std::string blockBytes(int16_t code, const std::vector<store::Row>& rows, int count = -1) {
    std::string out;
    files::DrawingBlockHeader header;
    header.code = code;
    header.rowCount = static_cast<int16_t>(count < 0 ? static_cast<int>(rows.size()) : count);
    files::appendDrawingBlockHeader(out, header);
    appendRows(out, rows);
    return out;
}

inline std::string pairBytes(float a, float b) {
    std::string out;
    platform::appendSingle(out, a);
    platform::appendSingle(out, b);
    return out;
}

inline std::string buildDrawingFile(const DrawingFileParts& s) {
    std::string out;
    files::DrawingFileHeader h;
    h.name = s.name;
    h.unitRatio = s.unitRatio;
    h.width = s.width;
    h.height = s.height;
    h.rowCount = static_cast<int16_t>(s.foreground.size());
    h.searchEnd = static_cast<int16_t>(s.foreground.size() + 150);
    h.rowCountCopy = h.rowCount;
    h.overlayRowCount = static_cast<int16_t>(s.overlay.size());
    h.blockFlag = s.blockFlag;
    switch (s.layout) {
    case FileLayout::noHeader:
        h.commentLength = 0.0f;
        break;
    case FileLayout::dxfTemporary:
        h.commentLength = 1.0f;
        break;
    default:
        h.commentLength = static_cast<float>(s.comment.size());
        break;
    }
    files::appendDrawingFileHeader(out, h);
    if (s.layout == FileLayout::dxfTemporary) {
        platform::appendFixedText(out, s.commentParts[0], 30);
        platform::appendFixedText(out, s.commentParts[1], 30);
    } else if (s.layout != FileLayout::noHeader) {
        out += s.comment;
        platform::appendInt16(out, s.pointCount);
        for (int k = 0; k < s.pointCount * 3; ++k)
            platform::appendSingle(out, 0.0f);
        platform::appendFixedText(out, s.tif, 40);
        platform::appendInt32(out, s.version);
        platform::appendFixedText(out, s.longName.empty() ? s.name : s.longName, 64);
        for (int k = 0; k < 3; ++k)
            platform::appendInt32(out, static_cast<int32_t>(s.foreground.size()));
        platform::appendInt32(out, s.savedOverlayEnd >= 0 ? s.savedOverlayEnd : static_cast<int32_t>(s.foreground.size()));
        if (s.version != 1) {
            platform::appendInt16(out, static_cast<int16_t>(s.textLines.size()));
            platform::appendFixedText(out, s.bitmapPath, 64);
            for (float v : {s.bitmapScale, s.bitmapOriginX, s.bitmapOriginY, s.bitmapRotation})
                platform::appendSingle(out, v);
            for (const text::TextLineRecord& r : s.textLines)
                out += text::packTextLine(r);
        }
    }
    const float dataStart = s.dataStart >= 0.0f ? s.dataStart : static_cast<float>(out.size() + 1);
    platform::patchSingle(out, files::dataStartOffset, dataStart);
    if (s.dataStart > static_cast<float>(out.size() + 1))
        out.append(static_cast<size_t>(s.dataStart) - 1 - out.size(), '\0');
    appendRows(out, s.foreground);
    appendRows(out, s.overlay);
    out += s.tail;
    return out;
}

// The outline rows 1..6 of a work area of length x width.
inline std::vector<store::Row> outlineRows(float length, float width) {
    return {{-2, 5}, {0.1f, 0.1f}, {length, 0.1f}, {length, width}, {0.1f, width}, {0.1f, 0.1f}};
}

// A polyline of n points starting at (x, y), one unit apart along x.
inline std::vector<store::Row> polylineRows(int n, float x, float y) {
    std::vector<store::Row> rows{{-2.0f, static_cast<float>(n)}};
    for (int k = 0; k < n; ++k)
        rows.push_back({x + static_cast<float>(k), y});
    return rows;
}

inline void append(std::vector<store::Row>& to, const std::vector<store::Row>& rows) {
    to.insert(to.end(), rows.begin(), rows.end());
}

} // namespace qmtest
