#include "import/cad/designcadjoins.h"

#include "platform/runtimeerror.h"
#include "store/segmentbuffer.h"

namespace cad {

void completeDesignCadBezier(std::span<store::Row> rows) {
    const int32_t end = store::curRow;      // E
    const int32_t marker = end - bezierElementPoints;
    if (marker < 0 || static_cast<size_t>(end) + 1 >= rows.size()) platform::raiseError(platform::errSubscript);
    const auto at = [&](int32_t r) -> store::Row& { return rows[static_cast<size_t>(r)]; };
    at(end + 1) = at(end);     // E moves one row on
    at(end) = at(end - 1);     // C2 again, in the middle slot
    at(marker).y = static_cast<float>(bezierElementPoints + 1);
    store::curRow = end + 1;
    store::segmentBuf[4] = store::segmentBuf[3];
    store::segmentBuf[3] = store::segmentBuf[2];
    store::curCount = bezierElementPoints;
}

} // namespace cad
