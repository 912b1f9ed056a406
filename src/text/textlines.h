// The text-line records that the drawing's text blocks point into: the 1-based table
// textLines. A record whose text is empty is a free slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace text {

struct TextPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// One text line object. Drawing units, y upward.
struct TextLineRecord {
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
    float height = 0.0f;
    uint8_t outputMode = 0; // 99 measure, 2 normal drawing
};

// Slots 1..textLineCapacity; slot 0 is not used.
extern std::vector<TextLineRecord> textLines;
extern int16_t textLineCapacity;

// Ten free slots, as for a new drawing.
void resetTextLines();

// Checked access: an index outside 1..textLineCapacity raises error 9. Text-line indexes come
// from the drawing's rows, which come from files.
TextLineRecord& textLineAt(int32_t t);

} // namespace text
