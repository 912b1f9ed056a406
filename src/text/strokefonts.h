// The program's own stroke fonts: files whose characters are open strokes (polylines and
// Beziers, for engraving and pen plotting) with a kerning table of their own. A text record names
// one by font kind 0 and the file's Windows path in its face-name bytes ("c:\qlofonts\..." or
// "c:\romfonts\..."); the engine keeps that path in ownFontPath (text/textengine.h).
//
// The file, little-endian, offsets from 0:
//   16                            the display name, 32 bytes (36 for fonts of "c:\romfonts\")
//   128 + 8 * (c - 32)            index entry of code c (32 to 175): P (32 bits), the 1-based
//                                 position of its stroke records; H (16 bits), half its advance
//                                 in font units; N (16 bits), the number of records
//   1280 + 143 * (p - 33) + (q-33) kerning byte of the pair p, q (33 to 175); amount = low 6 bits
//   P - 1                         N stroke records of two 16-bit values a, b
// A record with a = 255 ends the stroke so far and starts one of kind b: 0 a polyline from its
// own first point, 1 a polyline from the last point, -8 a five-point Bezier from the last point
// (four points follow), -9 a Bezier of four points from the last one (three follow), kept in the
// five-point form with its middle point at the second control, any other segment code (-1 to
// -10) a segment of that code from the last point. Any other record is a point, u = a / 256 + 128
// across and v = b / 256 + 128 up; the centre line is u = 125, the baseline v = 60, and 100 font
// units are the text's height. An end record (255, 0) follows the last record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace text {

// Byte offsets of the file's parts, and the codes its tables hold.
constexpr int32_t strokeFontNameOffset = 16;
constexpr int32_t strokeFontIndexOffset = 128;
constexpr int32_t strokeFontKerningOffset = 1280;
constexpr int32_t strokeFontFirstCode = 32;
constexpr int32_t strokeFontFirstPairCode = 33;
constexpr int32_t strokeFontLastCode = 175;
// An index position above this: the character has strokes (0 up to it: it has none).
constexpr int32_t strokeFontStrokesAbove = 20000;
// The two folders of the fonts, as the records name them.
inline const std::string qloFontsFolder = "c:\\qlofonts\\";
inline const std::string romFontsFolder = "c:\\romfonts\\";
// The message of a font that cannot be read.
inline const std::string strokeFontFaultMessage = " ERROR in FONT";

// Renders the character of the stroke font ownFontPath at the pen (x, y) in textOutputMode and
// moves the pen on: a character with strokes by sx * 2H - kern * sy, one without by sx * H (no
// kerning), where sy = height / 100 and sx = widthFactor * sy (widthFactor = widthPercent / 100,
// set here). The strokes go, turned by rotationSin and rotationCos (the italic angle and an arc do
// not apply): mode 9 nowhere (only the advance); mode 99 into the extents capture; other modes
// above 30 into the drawing at curRow as open figures; modes below 31 onto the canvas, or into
// the plot path while a plot runs. A code outside 32 to 175 does nothing. A font that cannot be
// read, a faulty character and a path that is no file directly inside one of the two folders beep
// and render nothing without moving the pen; the message " ERROR in FONT" comes once per font
// until the next command.
void renderOwnFontGlyph(int32_t code, double& x, double& y, int32_t kern);
// The kerning amount (0 to 63) of the pair from ownFontPath's table; 0 for a pair with a blank or
// a code outside 33 to 175 (nothing read), and for a font that cannot be read.
void ownFontKerning(int32_t previous, int32_t current, int16_t& amount);

// The rows of the text dialog's own-font list for a file of "c:\qlofonts\" or "c:\romfonts\":
// the display name (32 or 36 bytes from offset 16, blanks where the file ends), nine blanks and
// the folder with the file name, so that the path starts in column 42 or 46.
std::string readOwnFontName(const std::string& fileName);
std::string readRomFontName(const std::string& fileName);

// Where the fonts of the two folders are kept on this machine: the folders of their names in the
// program folder ("~/.local/share/quillomark/qlofonts"), where the first start puts the shipped
// font. Fonts are also still read from where the records' paths lead ("~/qlofonts", through
// platform::mapWindowsPath), where a user may have put them before.
std::string programFontFolder(const std::string& recordFolder);

// The file a font path of a record names on this machine, "" unless the path is a name directly
// inside "c:\qlofonts\" or "c:\romfonts\" (either slash, any case) and that name is a regular
// file in the program's folder of that name or, failing that, where the path leads.
std::string strokeFontFile(const std::string& fontPath);
// That file as the user reads it (platform::shownPath); for a file that is not there, where the
// program would keep it; a path of any other shape as it is mapped.
std::string shownStrokeFontPath(const std::string& fontPath);
// The names of the files a record's font folder (qloFontsFolder or romFontsFolder) offers, from
// both places, each name once, sorted.
std::vector<std::string> strokeFontNames(const std::string& recordFolder);

// While a StrokeFontLook stands (a text being laid out or measured), each font path is looked up
// and its file's stamp looked at once: the text's characters and pairs read the bytes found then.
// Looks may nest; the outermost one ends the text.
class StrokeFontLook {
  public:
    StrokeFontLook();
    ~StrokeFontLook();
    StrokeFontLook(const StrokeFontLook&) = delete;
    StrokeFontLook& operator=(const StrokeFontLook&) = delete;
};

// A new command: a faulty font reports its message again.
void forgetStrokeFontFaults();

void resetStrokeFonts();

} // namespace text
