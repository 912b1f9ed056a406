// Stand-in for the work-area fit after an edit, until the extents code brings it: it records
// its calls.
#pragma once

#include <cstdint>
#include <vector>

namespace store {

struct WorkAreaFitCall {
    int32_t fromRow;
    int32_t toRow;
    int16_t redrawFlag;
};
extern std::vector<WorkAreaFitCall> workAreaFitCalls;

void resetWorkAreaFitStandIn();

// Grows the plate to the figures of rows fromRow..toRow (toRow 0: up to the used end).
void fitWorkAreaToDrawing(int32_t& fromRow, int32_t& toRow, int16_t& redrawFlag);

} // namespace store
