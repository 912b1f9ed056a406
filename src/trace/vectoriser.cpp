/*
 * Keeps the order of the vectorise calls and the row counters around a run: loading derives curRow
 * from MAXPOINTER, releasing derives MAXPOINTER from curRow.
 */
#include "trace/vectoriser.h"

#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "trace/scanform.h"

namespace trace {

std::vector<std::string> vectoriserCalls;

void resetVectoriser() {
    vectoriserCalls.clear();
}

void loadVectoriseSettings() {
    vectoriserCalls.emplace_back("loadVectoriseSettings");
    store::recountUsedRows();
    store::curRow = store::MAXPOINTER - 3;
    vectoriseAbort = 0;
}

void traceAllContours() {
    vectoriserCalls.emplace_back("traceAllContours");
}

void releaseVectoriseArrays() {
    vectoriserCalls.emplace_back("releaseVectoriseArrays");
    // Mirrors the 3 taken off at loading: 103 gives curRow 100, then 103 again.
    store::MAXPOINTER = store::curRow + 3;
    store::MAXZOEK = store::curRow + 150;
}

} // namespace trace
