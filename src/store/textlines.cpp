/*
 * Keeps the table of text-line records and its links with the text blocks. A block names its
 * record by number in the fifth row after its marker, so whatever renumbers a record must rewrite
 * that row. compactTextLines does so through the finders, which leave curRow on the block, and
 * moveRecord, which writes there. An empty text alone marks a free slot.
 */
#include "store/textlines.h"

#include "platform/littleendian.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace text {

std::vector<TextLineRecord> textLines;
int16_t textLineCapacity = 10;

void resetTextLines() {
    textLineCapacity = 10;
    textLines.assign(static_cast<size_t>(textLineCapacity) + 1, TextLineRecord{});
}

TextLineRecord& textLineAt(int32_t t) {
    if (t < 1 || t > textLineCapacity || static_cast<size_t>(t) >= textLines.size())
        platform::raiseError(platform::errSubscript);
    return textLines[static_cast<size_t>(t)];
}

const TextLineRecord* textLineNamedBy(float index) {
    if (!(index >= 0.5f && index <= 32767.0f)) return nullptr; // also no number at all
    const auto t = static_cast<int32_t>(vb::roundHalfEven(index));
    // The lower bound is tested again because 0.5 passes the range test above, yet rounds half to
    // even to 0.
    if (t < 1 || t > textLineCapacity || static_cast<size_t>(t) >= textLines.size()) return nullptr;
    return &textLines[static_cast<size_t>(t)];
}

// Field order and widths must match unpackTextLine. The fixed part is 41 bytes up to and including
// the text length, then 105 after the text: 40 for the points, 16 for the box, 1 for the
// alignment, 36 for nine floats and 12 for the rest.
std::string packTextLine(const TextLineRecord& r) {
    if (r.text.size() > 0xFFFF) platform::raiseError(platform::errOverflow, "text line too long to store");
    using namespace platform;
    std::string out;
    out.reserve(packedTextLineFixedSize + r.text.size());
    appendByte(out, r.fontKind);
    out.append(reinterpret_cast<const char*>(r.faceName.data()), r.faceName.size());
    appendByte(out, r.italic);
    appendInt16(out, r.weight);
    appendByte(out, r.underline);
    appendByte(out, r.strikeOut);
    appendByte(out, r.pitchAndFamily);
    appendUInt16(out, static_cast<uint16_t>(r.text.size()));
    out += r.text;
    for (const TextPoint& p : {r.origin, r.baseStart, r.baseEnd, r.topEnd, r.topEndSlanted}) {
        appendSingle(out, p.x);
        appendSingle(out, p.y);
    }
    for (float v : {r.x1, r.y1, r.x2, r.y2})
        appendSingle(out, v);
    appendByte(out, r.alignment);
    for (float v : {r.height, r.widthPercent, r.italicAngle, r.spacing, r.rotation, r.interline, r.round,
                    r.radius, r.spareAngle})
        appendSingle(out, v);
    appendInt32(out, r.reserved1);
    appendInt32(out, r.colour);
    appendInt16(out, r.reserved2);
    appendByte(out, r.outputMode);
    appendByte(out, r.fontMismatch);
    return out;
}

TextLineRecord unpackTextLine(platform::LittleEndianReader& in) {
    TextLineRecord r;
    in.require(packedTextLineFixedSize);
    r.fontKind = in.byte();
    const std::string face = in.text(r.faceName.size());
    std::copy(face.begin(), face.end(), r.faceName.begin());
    r.italic = in.byte();
    r.weight = in.int16();
    r.underline = in.byte();
    r.strikeOut = in.byte();
    r.pitchAndFamily = in.byte();
    const uint16_t n = in.uint16();
    // The 41 bytes up to the length are already read, so a 5-byte text needs 5 + 105 = 110 more.
    in.require(static_cast<size_t>(n) + packedTextLineFixedSize - 41);
    r.text = in.text(n);
    for (TextPoint* p : {&r.origin, &r.baseStart, &r.baseEnd, &r.topEnd, &r.topEndSlanted}) {
        p->x = in.single();
        p->y = in.single();
    }
    for (float* v : {&r.x1, &r.y1, &r.x2, &r.y2})
        *v = in.single();
    r.alignment = in.byte();
    for (float* v : {&r.height, &r.widthPercent, &r.italicAngle, &r.spacing, &r.rotation, &r.interline,
                     &r.round, &r.radius, &r.spareAngle})
        *v = in.single();
    r.reserved1 = in.int32();
    r.colour = in.int32();
    r.reserved2 = in.int16();
    r.outputMode = in.byte();
    r.fontMismatch = in.byte();
    return r;
}

namespace {

// Walks table rows from..top: a marker row is jumped over with its rows, any other row is
// stepped over. Returns the marker row of the text block whose index row names index, or 0.
// A marker count of 0 or below still moves the walk on, so damaged rows cannot hold it.
int32_t findTextBlock(const std::vector<store::Row>& table, int32_t from, int32_t top, int16_t index) {
    top = static_cast<int32_t>(std::min<int64_t>(top, static_cast<int64_t>(table.size()) - 1));
    if (top < from) return 0;
    store::checkTableRange(table, from, top);
    int64_t i = from;
    while (i <= top) {
        const store::Row& row = table[static_cast<size_t>(i)];
        if (row.x < 0.0f) {
            if (row.x == static_cast<float>(store::textBlockCode)) {
                // Four corner rows follow the marker, so the index row is marker + 5. It gets its
                // own check because it can lie beyond top.
                store::checkTableRange(table, static_cast<int32_t>(i + 5), static_cast<int32_t>(i + 5));
                if (table[static_cast<size_t>(i + 5)].x == static_cast<float>(index))
                    return static_cast<int32_t>(i);
            }
            // A marker at row 7 with count 5 sends the walk to row 13. The cap keeps the cast in
            // range for a huge count, and i is 64 bits wide so the sum cannot overflow.
            const double count = vb::roundHalfEven(row.y);
            i += 1 + (count > 0 ? static_cast<int64_t>(std::min(count, 1e9)) : 0);
        } else {
            ++i;
        }
    }
    return 0;
}

// Needs curRow on the block's marker in the given table, as a successful finder call leaves it.
// Clearing the source text frees the old slot; its other fields keep their values.
void moveRecord(int32_t from, int32_t to, std::vector<store::Row>& table) {
    TextLineRecord& source = textLineAt(from);
    textLineAt(to) = source;
    source.text.clear();
    store::checkTableRange(table, store::curRow + 5, store::curRow + 5);
    const float t = static_cast<float>(to);
    table[static_cast<size_t>(store::curRow + 5)] = store::Row{t, t};
}

} // namespace

void findTextFigure(int16_t& index) {
    // writeOutlineRows lays the plate outline in rows 1 to 6. Row 6 is its last point, so the walk
    // steps over it like any other point.
    const int32_t found =
        store::MAXPOINTER >= 6 ? findTextBlock(store::drawingRows, 6, store::MAXPOINTER, index) : 0;
    if (found > 0)
        store::curRow = found;
    else
        index = -1;
}

void findTextFigureInOverlay(int16_t& index) {
    const int32_t found = findTextBlock(store::overlayRows, 1, store::overlayEnd, index);
    if (found > 0)
        store::curRow = found;
    else
        index = -1;
}

// With texts in slots 1 and 3 and slot 2 free, record 3 moves to slot 2 and count ends at 2.
// Records ahead of the first hole stay without a search for their block. A move leaves curRow on
// the renumbered block, so a caller that needs its cursor must save it.
void compactTextLines(int16_t& count) {
    count = 0;
    const int32_t capacityAtEntry = textLineCapacity;
    for (int32_t i = 1; i <= capacityAtEntry; ++i) {
        if (!textLineAt(i).text.empty()) {
            count = static_cast<int16_t>(i);
            continue;
        }
        for (int32_t j = i + 1; j <= textLineCapacity; ++j) {
            if (textLineAt(j).text.empty()) continue;
            int16_t index = static_cast<int16_t>(j);
            findTextFigure(index);
            if (index != -1) {
                moveRecord(j, i, store::drawingRows);
                count = static_cast<int16_t>(i);
                break;
            }
            // The failed search in the drawing has overwritten index with -1.
            index = static_cast<int16_t>(j);
            findTextFigureInOverlay(index);
            if (index != -1) {
                moveRecord(j, i, store::overlayRows);
                count = static_cast<int16_t>(i);
                break;
            }
            textLineAt(j).text.clear(); // no block names it: dropped
        }
    }
    const int32_t capacity = roundedTextLineCapacity(count);
    if (capacity != textLineCapacity) {
        // The rounded capacity is at least count, so shrinking cuts off free slots only.
        textLines.resize(static_cast<size_t>(capacity) + 1);
        textLineCapacity = vb::checkInteger(capacity);
    }
}

// The slot stays free until a text is stored in it, so a second call before that gives the same
// number. Growing can move the table in memory, which invalidates references taken earlier from
// textLineAt.
int16_t findFreeTextLineSlot() {
    for (int32_t i = 1; i <= textLineCapacity; ++i)
        if (textLineAt(i).text.empty()) return static_cast<int16_t>(i);
    const int16_t index = vb::checkInteger(int32_t{textLineCapacity} + 1);
    const int16_t capacity = vb::checkInteger(int32_t{textLineCapacity} + 10);
    textLines.resize(static_cast<size_t>(capacity) + 1);
    textLineCapacity = capacity;
    return index;
}

int32_t roundedTextLineCapacity(int32_t count) {
    if (count > 5000) return count;
    // Integer division does the rounding: 11 gives 20 / 10 * 10 = 20, 10 gives 19 / 10 * 10 = 10,
    // and 0 gives 0, which the minimum raises to 10.
    return std::max(10, (count + 9) / 10 * 10);
}

bool textLinesDiffer(const TextLineRecord& a, const TextLineRecord& b) {
    const auto fonts = [](const TextLineRecord& r) {
        return std::tie(r.fontKind, r.faceName, r.italic, r.weight, r.underline, r.strikeOut, r.pitchAndFamily);
    };
    const auto placeAndBox = [](const TextLineRecord& r) {
        return std::tie(r.origin.x, r.origin.y, r.x1, r.y1, r.x2, r.y2, r.alignment);
    };
    const auto shape = [](const TextLineRecord& r) {
        return std::tie(r.height, r.widthPercent, r.italicAngle, r.spacing, r.rotation, r.interline, r.round,
                        r.radius);
    };
    const auto rest = [](const TextLineRecord& r) {
        return std::tie(r.reserved1, r.colour, r.reserved2, r.outputMode, r.fontMismatch);
    };
    return fonts(a) != fonts(b) || a.text != b.text || placeAndBox(a) != placeAndBox(b) || shape(a) != shape(b) ||
           rest(a) != rest(b);
}

void trimTrailingEmptyLines(std::string& text) {
    // Done before the trimming, so a lone CR LF ends as one blank, and only an empty input gives
    // two.
    if (text.starts_with("\r\n")) text.insert(0, 1, ' ');
    while (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    if (text.empty()) text = "  ";
}

void stringToFaceName(TextLineRecord& record, std::string_view name) {
    // Runs over the whole field, so nothing of a longer earlier name is left behind.
    for (size_t i = 0; i < record.faceName.size(); ++i)
        record.faceName[i] = i < name.size() ? static_cast<uint8_t>(name[i]) : 0;
}

std::string bytesToTrimmedString(std::string_view bytes) {
    const size_t nul = bytes.find('\0');
    if (nul == std::string_view::npos || nul == 0) return std::string(bytes);
    return std::string(bytes.substr(0, nul));
}

// Differs from bytesToTrimmedString in both edge cases: no NUL, or a NUL in first place, gives an
// empty string.
std::string cutAtNul(std::string_view text) {
    const size_t nul = text.find('\0');
    if (nul == std::string_view::npos) return {};
    return std::string(text.substr(0, nul));
}

} // namespace text
