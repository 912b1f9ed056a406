/*
 * Logs the arguments of each fit request in call order, leaving the arguments and the drawing
 * unchanged.
 */
#include "store/workareafit_standin.h"

namespace store {

std::vector<WorkAreaFitCall> workAreaFitCalls;

void resetWorkAreaFitStandIn() {
    workAreaFitCalls.clear();
}

void fitWorkAreaToDrawing(int32_t& fromRow, int32_t& toRow, int16_t& redrawFlag) {
    workAreaFitCalls.push_back({fromRow, toRow, redrawFlag});
}

} // namespace store
