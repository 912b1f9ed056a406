// The text-line records that the drawing's text blocks point into: the 1-based table
// textLines, its compaction, the searches from a record to its text block, the packed form in
// which a record is stored in files, the comparison that tells whether an edit changed a record,
// and the small string operations on its text and its fixed face-name field. A record whose text
// is empty is a free slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class LittleEndianReader;
}

namespace text {

struct TextPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// One text line object. Drawing units, y upward. A new slot holds zeros in every field, as a
// freshly sized table does.
struct TextLineRecord {
    uint8_t fontKind = 0;               // 1 a system font named by faceName, 0 an own stroke font
    std::array<uint8_t, 32> faceName{}; // face name (stroke font: its file path), NUL-padded
    uint8_t italic = 0;
    int16_t weight = 0; // 100..900, 400 normal, 700 bold
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t pitchAndFamily = 0;
    std::string text; // lines joined by CR LF; empty marks a free slot
    TextPoint origin; // insertion point: left end of the first line's baseline
    TextPoint baseStart;
    TextPoint baseEnd;
    TextPoint topEnd;
    TextPoint topEndSlanted;
    // Box of the rendered outlines: x1 left, y1 top, x2 right, y2 bottom.
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    uint8_t alignment = 0; // 0 left, 1 centre, 2 right
    float height = 0.0f;
    float widthPercent = 0.0f; // 100 normal, negative mirrors
    float italicAngle = 0.0f;  // degrees
    float spacing = 0.0f;
    float rotation = 0.0f; // degrees, counter-clockwise
    float interline = 0.0f;
    float round = 0.0f; // arc angle in degrees, 0 straight
    float radius = 0.0f;
    float spareAngle = 0.0f;
    int32_t reserved1 = 0;
    int32_t colour = 0; // RGB, red in the low byte; -1 no colour of its own
    int16_t reserved2 = 0;
    uint8_t outputMode = 0; // 99 measure, 2 normal drawing
    uint8_t fontMismatch = 0;
};

// Slots 1..textLineCapacity; slot 0 is not used.
extern std::vector<TextLineRecord> textLines;
extern int16_t textLineCapacity;

// Ten free slots, as for a new drawing.
void resetTextLines();

// Checked access: an index outside 1..textLineCapacity raises error 9. Text-line indexes come
// from the drawing's rows, which come from files.
TextLineRecord& textLineAt(int32_t t);
// The record a text block's index row names (the index to the nearest whole number), or
// nullptr when it names none: readers that only show a record's colour must not fail on a
// damaged row.
const TextLineRecord* textLineNamedBy(float index);

// The record as stored in files: its fields one after another, little-endian, no gaps, the
// text by value after its length; 146 bytes plus the text's length. A text longer than 65,535
// bytes cannot be stored and raises error 6.
constexpr size_t packedTextLineFixedSize = 146;
std::string packTextLine(const TextLineRecord& record);
// The record packed at the reader's position, which moves past it. A record that runs past the
// end of the bytes raises error 62.
TextLineRecord unpackTextLine(platform::LittleEndianReader& in);

// Finds the text block in drawingRows whose index row names record index: curRow ends on its
// marker row. Not found: index becomes -1.
void findTextFigure(int16_t& index);
// The same in overlayRows; curRow is the cursor in that table.
void findTextFigureInOverlay(int16_t& index);

// Closes the holes in textLines: a record after a free slot moves down into it and its text
// block is renumbered; a record behind a hole that no block names is dropped. count = the
// highest slot still holding a text. The capacity becomes roundedTextLineCapacity(count).
void compactTextLines(int16_t& count);

// The first slot from 1 upward whose text is empty. When every slot holds a text, the table
// grows by 10 free slots, keeping its records, and the first new slot is given.
int16_t findFreeTextLineSlot();
// The table's capacity for count records: count rounded up to a multiple of 10 (10 when none);
// a count above 5000 is kept as it is.
int32_t roundedTextLineCapacity(int32_t count);

// True when the records differ in any field but the four corner points (baseStart, baseEnd,
// topEnd, topEndSlanted) and spareAngle, which follow from the others. The face name compares
// all 32 bytes, the text exactly (case counts), floats by value (0 equals -0).
bool textLinesDiffer(const TextLineRecord& a, const TextLineRecord& b);

// A text that begins with CR LF gets one blank in front, every CR LF pair at its end goes, and
// an empty result becomes two blanks.
void trimTrailingEmptyLines(std::string& text);

// The face-name field from a name: byte i is character i of the name, 0 beyond its end;
// characters after the 32nd are dropped (a 32-character name has no closing NUL).
void stringToFaceName(TextLineRecord& record, std::string_view name);

// The name in a fixed name field: the bytes before the first NUL. A field without NUL, or whose
// first byte is NUL, comes back whole.
std::string bytesToTrimmedString(std::string_view bytes);

// The part of the text before its first NUL; a text without NUL gives "".
std::string cutAtNul(std::string_view text);

} // namespace text
