// Reading DesignCAD and VinylCAD text files: the file taken item by item (or a whole line), the
// split of an element header into its code and count, and the storing of one element that
// carries points as a marker row and point rows behind the write cursor store::curRow.
#pragma once

#include "platform/inputfile.h"
#include "store/drawingrows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace cad {

// A DesignCAD or VinylCAD file open for reading from its start. A line ends at CR LF, LF or CR.
// Reading at the end of the file raises 62, and so does a line longer than maxLineLength: held
// whole it would take as much memory as the file is long.
class DesignCadInput {
  public:
    static constexpr size_t maxLineLength = 64 * 1024;

    // Raises 53 when there is no such file, 70 when it may not be read.
    void open(const std::string& path);
    void close();
    // Back to the file's start.
    void rewind();
    int64_t length() const { return length_; }
    // Nothing of the file is left to read.
    bool atEnd() const { return at_ >= buffer_.size() && loaded_ >= length_; }
    // The text up to the next comma or the end of the line, without its leading blanks and tabs;
    // the next read goes on after the comma or on the next line.
    std::string readItem();
    // As readItem, into item (whose room is used again).
    void readItem(std::string& item);
    // The rest of the line whole (commas and blanks included); the next read is on the next line.
    std::string readLine();

  private:
    // The end of the current line in buffer_ (its length when the file ends without a line end),
    // loading more of the file as needed.
    size_t lineEnd();
    // Moves past the line end at end (CR LF, LF or CR).
    void passLineEnd(size_t end);
    void raiseAtEnd() const;

    platform::PositionedInputFile file_;
    std::string buffer_; // the part of the file loaded and not yet dropped
    size_t at_ = 0;      // the next character to read in buffer_
    int64_t loaded_ = 0; // bytes of the file loaded so far
    int64_t length_ = 0;
};

// The write cursor a code-3 element with the mark "!" left: a code-4 element stored while
// curRow still equals it becomes a multi-arc. Every stored element clears it; 0 at an import's
// start.
extern int32_t multiArcMarkRow;

// The element code and count of an element header line: the first two blank-separated numbers.
// A missing number reads as 0. A number beyond the Single range raises 6.
void parseTwoNumbers(const std::string& line, float& first, float& second);

// The trial table of the header scan: the second segment buffer, row r in its slot r (0..300).
std::span<store::Row> trialRows();

// The point lines of an element whose header is line, as the file gives them: the header's count
// n, and n points (in pairs 2 x n / 2, rounded with a half to the even number).
struct DesignCadPoints {
    static constexpr size_t most = 400;
    int16_t count = 0, points = 0;
    bool pairs = false; // a polyline (polylineCode) of two-point polylines: -1 in the header's fifth field
    std::array<std::pair<double, double>, most> file{};
};
// Reads them from in (the item after line on; line ends holding the last). False, with nothing
// read, for a count outside 2..200. Every point line is read before a value beyond the Single
// range raises 6; a file that ends inside the element raises 62.
bool readDesignCadPoints(DesignCadInput& in, std::string& line, bool polylineCode, DesignCadPoints& element);

// Stores the element whose header is line: code 1 a polyline (-2; with -1 in the header's
// fifth field pairs of points as two-point polylines), 3 a pending element (-9), 4 a smooth
// curve (-1) or, at multiArcMarkRow, a multi-arc (-4), 11 and 16 an arc or Bezier (-3). The
// point lines are read from in (line ends holding the last), mapped as
// (X * importScale - offsetX, Y * importScale - offsetY) and written from curRow + 1 on into
// rows; curRow ends on the last row written, curType and curCount describe the element, and,
// unless it is pending or in pairs, its points are also in segmentBuf in canvas pixels and the
// row count is in totpointslabel. A count outside 2..200 sets rejected to 1 and reads and
// writes nothing. All point lines are read before any row is written: a file that ends inside
// the element (62), a value beyond the Single range (6) or rows past the table (9) raise with
// nothing of the element written. An element whose points, mapped, the drawing cannot place
// (store::placeFigure; a far-off element) sets rejected to elementTooFarOff and writes nothing
// after its lines are read. Returns true when the element was stored in pairs.
constexpr int16_t elementTooFarOff = 2;
bool readDesignCadElement(DesignCadInput& in, std::string& line, int16_t& rejected, std::span<store::Row> rows,
                          double offsetX, double offsetY);

// Text of a file shown to the user: control characters dropped, at most 200 characters.
std::string shownFileText(const std::string& text);

} // namespace cad
