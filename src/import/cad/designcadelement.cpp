/*
 * Turns the elements of a CAD text file into rows of the drawing store. DesignCadInput feeds the
 * text piece by piece, as lines or comma-separated items. readDesignCadElement takes an element's
 * header line, picks the segment type, has readDesignCadPoints fetch the count and coordinates,
 * tests the placing and only then appends rows after store::curRow. Elements share store::curRow,
 * curType and curCount, so they have to be read in file order. A rejected element leaves curRow
 * where it was.
 */
#include "import/cad/designcadelement.h"

#include "files/mergeplacement.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/languagetexts.h"
#include "shared/mainwindowstate.h"
#include "shared/view.h"
#include "store/figureplacing.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace cad {

namespace {

constexpr size_t pieceSize = 64 * 1024;
constexpr size_t shownTextLength = 200;
constexpr int textPoints = 48;
constexpr int16_t smallestCount = 2;
constexpr int16_t largestCount = 200;
constexpr int16_t polyline = -2;
constexpr int16_t smoothCurve = -1;
constexpr int16_t multiArc = -4;
constexpr int16_t arcOrBezier = -3;
constexpr int16_t pendingElement = -9;

std::string withoutLeadingBlanks(const std::string& text) {
    const size_t from = text.find_first_not_of(' ');
    return from == std::string::npos ? std::string() : text.substr(from);
}

// The text from its first blank on without the leading blanks; "" when it holds no blank.
std::string fromFirstBlank(const std::string& text) {
    const size_t blank = text.find(' ');
    return blank == std::string::npos ? std::string() : withoutLeadingBlanks(text.substr(blank));
}

// The segment type an element code is stored as.
int16_t typeOfCode(double code) {
    if (code == 1) return polyline;
    if (code == 3) return pendingElement;
    // Code 4 depends on the mark: with multiArcMarkRow 40 and curRow 40 it becomes multiArc, with
    // curRow 45 smoothCurve.
    if (code == 4) return multiArcMarkRow == store::curRow ? multiArc : smoothCurve;
    if (code == 11 || code == 16) return arcOrBezier;
    return vb::CInt(code);
}

// A point line: x is the number before its first blank at position 2 or later, y the number in
// the rest (the whole line when there is no such blank).
void readPointLine(const std::string& line, double& x, double& y) {
    // Starting at index 1 passes over one leading blank: " 12.5 30" gives x 12.5 and y 30.
    const size_t blank = line.size() > 1 ? line.find(' ', 1) : std::string::npos;
    if (blank == std::string::npos) {
        x = 0;
        y = vb::CSng(vb::val(line));
        return;
    }
    const std::string_view text(line);
    x = vb::CSng(vb::val(text.substr(0, blank)));
    y = vb::CSng(vb::val(text.substr(blank + 1)));
}

} // namespace

int32_t multiArcMarkRow = 0;

// ---- The file

void DesignCadInput::open(const std::string& path) {
    close();
    file_.open(path);
    length_ = file_.length();
}

void DesignCadInput::close() {
    file_.close();
    buffer_.clear();
    at_ = 0;
    loaded_ = 0;
    length_ = 0;
}

// The file stays open and length_ is kept, so the next read loads from byte 0 again.
void DesignCadInput::rewind() {
    buffer_.clear();
    at_ = 0;
    loaded_ = 0;
}

void DesignCadInput::raiseAtEnd() const {
    platform::raiseError(platform::errInputPastEnd);
}

// Returns the index in buffer_ of the line's CR or LF, or buffer_.size() for a last line without
// one. Loading erases everything before at_, so an index or pointer taken before the call may no
// longer hold.
size_t DesignCadInput::lineEnd() {
    size_t from = at_;
    for (;;) {
        const char* start = buffer_.data() + from;
        const size_t left = buffer_.size() - from;
        const char* cr = static_cast<const char*>(std::memchr(start, '\r', left));
        // The LF is sought only in front of the CR, so found is whichever comes first.
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', cr ? static_cast<size_t>(cr - start) : left));
        const char* found = lf ? lf : cr;
        size_t end = found ? static_cast<size_t>(found - buffer_.data()) : buffer_.size();
        // An unfinished line is measured too, so a file without line ends stops here instead of
        // being loaded whole.
        if (end - at_ > maxLineLength) raiseAtEnd();
        // A CR at the end of what is loaded may have its LF in the next piece.
        const bool crAtPieceEnd = found == cr && cr && end + 1 == buffer_.size();
        if ((found && !crAtPieceEnd) || loaded_ >= length_) return end;
        // Load the next piece, dropping what has been read; the search goes on where it stopped.
        const size_t searched = (found ? end : buffer_.size()) - at_;
        buffer_.erase(0, at_);
        at_ = 0;
        from = searched;
        const auto n = static_cast<size_t>(std::min<int64_t>(pieceSize, length_ - loaded_));
        buffer_ += file_.read(loaded_, n);
        loaded_ += static_cast<int64_t>(n);
    }
}

void DesignCadInput::passLineEnd(size_t end) {
    if (end >= buffer_.size()) {
        at_ = end;
        return;
    }
    // CR LF is passed as one line end; stepping over the CR alone would make the LF an extra empty
    // line.
    at_ = end + (buffer_[end] == '\r' && end + 1 < buffer_.size() && buffer_[end + 1] == '\n' ? 2 : 1);
}

std::string DesignCadInput::readItem() {
    std::string item;
    readItem(item);
    return item;
}

// "10 20, 5" gives "10 20" and then "5": a comma keeps the position on the same line, and an item
// without one moves to the next. A comma right before the line end leaves an empty item for the
// next call.
void DesignCadInput::readItem(std::string& item) {
    if (atEnd()) raiseAtEnd();
    const size_t end = lineEnd();
    size_t from = at_;
    while (from < end && (buffer_[from] == ' ' || buffer_[from] == '\t')) ++from;
    const void* comma = std::memchr(buffer_.data() + from, ',', end - from);
    if (comma) {
        const auto at = static_cast<size_t>(static_cast<const char*>(comma) - buffer_.data());
        item.assign(buffer_, from, at - from);
        at_ = at + 1;
        return;
    }
    item.assign(buffer_, from, end - from);
    passLineEnd(end);
}

// Keeps leading blanks and commas. After a readItem that stopped at a comma, it returns the rest
// of that line.
std::string DesignCadInput::readLine() {
    if (atEnd()) raiseAtEnd();
    const size_t end = lineEnd();
    std::string line = buffer_.substr(at_, end - at_);
    passLineEnd(end);
    return line;
}

// ---- Headers and elements

void parseTwoNumbers(const std::string& line, float& first, float& second) {
    // The first number up to a blank after the leading blanks, the second the next word after
    // the blanks that follow (the line read as if it ended in a blank).
    std::string_view text(line);
    const size_t from = text.find_first_not_of(' ');
    text = from == std::string_view::npos ? std::string_view() : text.substr(from);
    const size_t blank = text.find(' ');
    // "  800 600 1" gives 800 and 600; a line with a single word leaves second at 0.
    first = vb::CSng(vb::val(text.substr(0, blank)));
    std::string_view rest = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    const size_t next = rest.find_first_not_of(' ');
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next);
    second = vb::CSng(vb::val(rest.substr(0, rest.find(' '))));
}

// The span is a view of store::segmentBufSave, so rows written through it land there; the + 1
// takes in lastPointSlot itself.
std::span<store::Row> trialRows() {
    return {&store::segmentBufSave[0], static_cast<size_t>(store::SegmentBuffer::lastPointSlot + 1)};
}

// Takes the header in line and reuses that string for the points, so the header is gone after
// success. On false no point line has been read and line is unchanged.
bool readDesignCadPoints(DesignCadInput& in, std::string& line, bool polylineCode, DesignCadPoints& element) {
    // The count: after the first blank at position 2 or later, up to the next blank.
    const size_t blank = line.size() > 1 ? line.find(' ', 1) : std::string::npos;
    size_t countEnd = std::string::npos;
    double count = 0;
    if (blank != std::string::npos) {
        const size_t from = line.find_first_not_of(' ', blank);
        if (from != std::string::npos) {
            countEnd = line.find(' ', from);
            count = vb::roundHalfEven(vb::val(std::string_view(line).substr(from, countEnd - from)));
        }
    }
    // Tested before the cast, so the count fits int16_t; the negated form refuses a NaN as well.
    if (!(count >= smallestCount && count <= largestCount)) return false;
    const auto n = static_cast<int16_t>(count);

    // Pairs mode: -1 in the fifth field, with a blank after it.
    bool pairs = false;
    if (polylineCode) {
        std::string rest = countEnd == std::string::npos ? std::string() : line.substr(countEnd);
        // For "1 6 0 0 -1 9" rest starts as " 0 0 -1 9", and three cuts leave "-1 9", which turns
        // pairs on.
        for (int i = 0; i < 3; ++i) rest = fromFirstBlank(rest);
        const size_t end = rest.find(' ');
        pairs = end != std::string::npos && vb::val(rest.substr(0, end)) == -1;
    }
    // Halves round to even: a count of 7 gives 4 segments and 8 points, 5 gives 2 and 4. At 199 it
    // is 100 segments and 200 points, still within largestCount.
    const int16_t segments = pairs ? static_cast<int16_t>(vb::roundHalfEven(n / 2.0)) : 1;
    const int16_t points = pairs ? static_cast<int16_t>(2 * segments) : n;

    // Every point line is read before a value is refused, so that the next read is the next
    // element's header.
    element.count = n;
    element.points = points;
    element.pairs = pairs;
    int refused = 0;
    for (int i = 0; i < points; ++i) {
        // Outside the try, so running past the end of the file stops at once; only a bad value is
        // held back, and the first one's number is kept.
        in.readItem(line);
        if (refused) continue;
        try {
            auto& [x, y] = element.file[static_cast<size_t>(i)];
            readPointLine(line, x, y);
        } catch (const platform::RuntimeError& e) {
            refused = e.number();
        }
    }
    if (refused) platform::raiseError(refused);
    return true;
}

// Returns true only for an element stored as pairs; false covers both a plain stored element and a
// rejected one. The caller tells them apart by rejected, which is set on refusal but not cleared
// here.
bool readDesignCadElement(DesignCadInput& in, std::string& line, int16_t& rejected, std::span<store::Row> rows,
                          double offsetX, double offsetY) {
    store::curType = typeOfCode(vb::val(std::string_view(line).substr(0, 2)));
    // Cleared once the type is chosen, so a mark serves one element at most, even if that element
    // is then rejected.
    multiArcMarkRow = 0;
    DesignCadPoints element;
    if (!readDesignCadPoints(in, line, store::curType == polyline, element)) {
        rejected = 1;
        return false;
    }
    const int16_t n = element.count, points = element.points;
    const bool pairs = element.pairs;
    const int16_t segments = static_cast<int16_t>(points / 2);
    const auto& file = element.file;
    std::array<store::Row, DesignCadPoints::most> mapped{};
    // The points' shape about the first at the import's scale.
    std::array<std::pair<double, double>, DesignCadPoints::most> offsets{};
    const double s = files::importScale;
    const auto [x0, y0] = file[0];
    for (int i = 0; i < points; ++i) {
        const auto [x, y] = file[static_cast<size_t>(i)];
        // At scale 2, with the first x 30, a point at x 35 gets the offset 10.
        offsets[static_cast<size_t>(i)] = {(x - x0) * s, (y - y0) * s};
    }
    if (store::placeFigure(x0 * s - offsetX, y0 * s - offsetY, std::span(offsets.data(), static_cast<size_t>(points)),
                           store::FigureShape::points, mapped) != store::FigurePlacing::staged) {
        rejected = elementTooFarOff;
        return false;
    }
    // The rows stored come from the file's coordinates here, replacing whatever these entries of
    // mapped held; the placing above decides only whether the element is taken.
    for (int i = 0; i < points; ++i) {
        const auto [x, y] = file[static_cast<size_t>(i)];
        mapped[static_cast<size_t>(i)] = {vb::CSng(x * s - offsetX), vb::CSng(y * s - offsetY)};
    }

    const int32_t total = pairs ? 3 * segments : n + 1;
    // Checked before the first write, so a refusal leaves rows untouched. From curRow 10 a plain
    // element of 4 points fills rows 11 to 15 and needs a size of at least 16; curRow -1 starts at
    // row 0.
    if (static_cast<int64_t>(store::curRow) + total >= static_cast<int64_t>(rows.size()) || store::curRow < -1)
        platform::raiseError(platform::errSubscript);
    int32_t row = store::curRow;
    const auto put = [&](store::Row r) { rows[static_cast<size_t>(++row)] = r; };
    if (pairs) {
        for (int k = 0; k < segments; ++k) {
            // Each pair becomes a two-point polyline of its own, so 6 points take 9 rows.
            put({polyline, 2});
            put(mapped[static_cast<size_t>(2 * k)]);
            put(mapped[static_cast<size_t>(2 * k + 1)]);
        }
        store::curRow = row;
        // Here curCount is the header's count, not the last point's index as for a plain element,
        // and segmentBuf and the caption stay untouched.
        store::curCount = n;
        return true;
    }
    put({static_cast<float>(store::curType), static_cast<float>(n)});
    for (int i = 0; i < n; ++i) put(mapped[static_cast<size_t>(i)]);
    store::curRow = row;
    store::curCount = static_cast<int16_t>(n - 1);
    // A pendingElement gets its rows but leaves segmentBuf as it was.
    if (store::curType != pendingElement) {
        for (int i = 0; i < n; ++i) {
            const store::Row& p = mapped[static_cast<size_t>(i)];
            // Screen y runs downwards, hence the subtraction: with zoom 2, offX 100 and offY 500
            // the point (10, 20) lands at (120, 460).
            store::segmentBuf[i] = {render::zoom * p.x + render::offX, render::offY - render::zoom * p.y};
        }
    }
    std::string& caption = commands::totpointslabel.caption; // written in place, as every element sets it
    caption = vb::strDouble(store::curRow);
    caption += ' ';
    caption += startup::languageText(textPoints);
    ++commands::totpointslabel.refreshCount;
    return false;
}

std::string shownFileText(const std::string& text) {
    std::string shown;
    for (char c : text) {
        // Without the cast, bytes above 127 would be negative where char is signed and be dropped
        // as control characters. The length limit counts kept bytes only.
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) continue;
        shown += c;
        if (shown.size() == shownTextLength) break;
    }
    return shown;
}

} // namespace cad
