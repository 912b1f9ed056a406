// The segments a writer laid one after another in the drawing's rows, as tests read them back.
#pragma once

#include "store/drawingrows.h"

#include <cstdint>
#include <vector>

namespace qmtest {

struct RowSegment {
    int16_t type = 0;
    std::vector<store::Row> points;
};

// Each marker row from `row` on with its points, up to the first row that is no marker or the
// row `end`.
inline std::vector<RowSegment> segmentsWrittenFrom(int32_t row, int32_t end) {
    std::vector<RowSegment> out;
    while (row < end) {
        const store::Row marker = store::drawingRows[static_cast<size_t>(row)];
        if (marker.x >= 0) break;
        RowSegment s;
        s.type = static_cast<int16_t>(marker.x);
        for (int32_t k = 1; k <= static_cast<int32_t>(marker.y); ++k)
            s.points.push_back(store::drawingRows[static_cast<size_t>(row + k)]);
        out.push_back(s);
        row += static_cast<int32_t>(marker.y) + 1;
    }
    return out;
}

} // namespace qmtest
