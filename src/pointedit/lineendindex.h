// The line ends of the drawing by place, so that chaining every figure of a large drawing finds
// the end nearest to a point without scanning all rows for every search. It answers as the row
// scan of findLineEndNear does; its owner tells it of every change to the lines' rows.
#pragma once

#include "store/drawingrows.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace pointedit {

class LineEndIndex {
  public:
    // Indexes every line from row 7 to MAXZOEK. False, leaving the index empty, when the scans
    // of the two search modes would not meet the same lines in the same rows (a marker that is
    // not a whole number, a line count that is not a whole number from 1 to 32767 or runs past
    // the table, a point row of a line with a negative x, which the scan of mode 1 would take
    // for a marker); such a drawing is searched by scanning its rows.
    bool build();

    // Reads the line at marker again (indexing it when it is new, forgetting it when the row is
    // no longer a line marker).
    void refreshLine(int32_t marker);
    void dropLine(int32_t marker);
    // Reads again every indexed line whose marker lies in from..to, or all of them.
    void refreshLines(int32_t from, int32_t to);
    void refreshAll();
    // The lines whose markers lay in from..to now stand by rows further on.
    void shiftLines(int32_t from, int32_t to, int32_t by);
    // The marker of the indexed line whose rows hold row, 0 when none does.
    int32_t lineHolding(int32_t row) const;

    // As findLineEndNear(mode, x, y) on the indexed lines, with one difference that chaining
    // never sees: a search whose nearest end lies too far for chaining (0.0024 or more) leaves
    // the cursor on some line within 32000 rather than on the nearest.
    void find(int16_t mode, float x, float y) const;

  private:
    struct End {
        int32_t marker;
        float x, y;
        bool last; // the line's last point (else its first)
    };
    struct Line {
        int16_t code;
        int16_t count; // points
        store::Row first, last;
    };

    static uint64_t cellOf(double x, double y);
    void addEnd(int32_t marker, const store::Row& at, bool last);
    void removeEnd(int32_t marker, const store::Row& at, bool last);
    void addLine(int32_t marker, const Line& line);
    void removeLine(std::map<int32_t, Line>::iterator it);

    std::unordered_map<uint64_t, std::vector<End>> cells_;
    std::map<int32_t, Line> lines_;
};

} // namespace pointedit
