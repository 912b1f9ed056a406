// The installed fonts and the fonts the program makes from them: families and styles as the
// font lists show them (fontconfig), a font made from a fixed request, and per character its
// outline in a 2048-unit em, its widths and the font's kerning pairs (FreeType, unhinted; the
// GPOS kerning of a face without a kern table through HarfBuzz).
// Names are Windows-1252. Only TrueType and CFF faces are listed and made: Type 1 and bitmap
// faces are left out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The fontconfig configuration file the font layer reads; empty: the system's own (or the one
// FONTCONFIG_FILE names). Change it through useFontConfiguration.
extern std::string fontConfigurationFile;

// Forgets the configuration read, the faces listed and every font made, and reads `file` at the
// next use (empty: the system's configuration).
void useFontConfiguration(const std::string& file);
// The start state: the system's configuration, nothing read yet.
void resetFonts();
// Forgets the fonts made and what was read of their glyphs; the faces listed stay.
void clearFontCaches();

// Font type bit of a face with outlines (TrueType and CFF faces alike).
constexpr uint8_t trueTypeFontType = 4;

// One installed style (face), as the font lists show it.
struct FontStyleInfo {
    std::string face;     // family name (English name 1), at most 31 characters
    std::string style;    // style name (name 2), at most 31 characters
    std::string fullName; // full name (name 4), at most 63 characters
    int32_t weight = 400; // weight class
    uint8_t italic = 0;   // 255 for an italic or oblique face
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t fontType = trueTypeFontType;
    // As a request takes it: the family nibble, + 1 fixed pitch or + 2 variable pitch.
    uint8_t pitchAndFamily = 0;
    // As the font's metrics give it: the family nibble + 6 (outline font), + 1 when not fixed.
    uint8_t metricsPitchAndFamily = 0;
    int32_t emSize = 0;     // design units per em
    int32_t cellHeight = 0; // win ascent + win descent, in design units
    std::string file;       // the font file it comes from
};

// One entry per family (its first style), sorted by name. Every face listed has outlines, so
// the TrueType-only list holds the same families as the whole list.
std::vector<FontStyleInfo> listFontFamilies(bool trueTypeOnly);
// The styles of the family named (compared without regard to case), each face once, ordered by
// weight, italic and style name.
std::vector<FontStyleInfo> listFontStyles(const std::string& family);

// What the program asks a font to be. The face name is taken as a name and nothing else.
struct FontRequest {
    std::string face;
    int32_t weight = 0; // 0: any weight (regular)
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t pitchAndFamily = 0; // family nibble and pitch, used when the face is missing
};

// What a made font really is.
struct MadeFontInfo {
    std::string face; // the face made (English name 1)
    std::string style;
    int32_t weight = 400;      // the face's weight, or the weight asked for when bold is synthesised
    uint8_t italic = 0;        // 255 for an italic face or a synthesised italic
    uint8_t underline = 0;     // as asked
    uint8_t strikeOut = 0;     // as asked
    uint8_t pitchAndFamily = 0; // metrics form
    int32_t emSize = 0;
    int32_t cellHeight = 0;
    int32_t ascent = 0;  // in units of the 2048-unit em
    int32_t descent = 0; // in units of the 2048-unit em
    bool boldSynthesised = false;
    bool italicSynthesised = false;
};

// Widths of one character in units of the 2048-unit em: A the space before its black box, B the
// box's width, C the space after it; A + B + C is the advance.
struct CharWidths {
    int32_t a = 0, b = 0, c = 0;
};

struct KerningPair {
    uint16_t first = 0;
    uint16_t second = 0;
    int32_t amount = 0; // in units of the 2048-unit em
};

// The outline buffer of one glyph, in units of the 2048-unit em, y up from the baseline: per
// contour a header (32-bit byte count of the contour with its header, 32-bit type
// outlinePolygonType, the start point) and records (16-bit type, 16-bit point count n, n points).
// A point is two 16.16 fixed values x, y (fraction in the low 16 bits), little-endian. A contour
// starts on the curve; a qspline record ends at an on-curve point; the closing line back to the
// start is left out. Records hold at most the runs below, so that a consumer converting
// qsplines and cubics to five-point Beziers never needs more than 301 points.
constexpr uint32_t outlinePolygonType = 24;
constexpr uint16_t outlineLineRecord = 1;
constexpr uint16_t outlineQSplineRecord = 2;
constexpr uint16_t outlineCubicRecord = 3;
constexpr int32_t maxOutlineLinePoints = 300;
constexpr int32_t maxOutlineQSplinePoints = 76;
constexpr int32_t maxOutlineCubicCurves = 75;

struct FontData;

// A made font. Copies share the font; an empty Font (no face could be made) answers nothing.
class Font {
public:
    Font() = default;
    explicit operator bool() const { return data_ != nullptr; }
    const MadeFontInfo& info() const { return info_; }

    // The outline of the character with that Windows-1252 code (a symbol face's glyph at
    // U+F000 + code) into buffer; answers its size in bytes, 0 for a character without
    // contours (a blank), -1 when the font has no glyph for the code.
    int32_t glyphOutline(int32_t code, std::vector<uint8_t>& buffer) const;
    // False when the font has no glyph for the code.
    bool charWidths(int32_t code, CharWidths& widths) const;
    // The font's pair kerning. Where the face has a kern table: the pairs of its format-0
    // subtables in table order, duplicates kept, glyphs without a Windows-1252 code left out.
    // Otherwise the pair adjustments of its GPOS kerning (default script and language) between
    // the characters with codes 32 to 255 it has, as HarfBuzz sets them, in code order.
    const std::vector<KerningPair>& kerningPairs() const;

private:
    friend Font makeFont(const FontRequest& request);
    std::shared_ptr<FontData> data_;
    MadeFontInfo info_;
};

// The font for the request: the face named when it is installed, else what the configuration's
// aliases and defaults give; a synthesised bold or italic is part of the font. Empty only when
// no face is installed at all.
Font makeFont(const FontRequest& request);

} // namespace platform
