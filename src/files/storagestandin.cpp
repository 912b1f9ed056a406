/*
 * Logs every code without acting on its value, then recounts used rows before overlay rows.
 */
#include "files/storagestandin.h"

#include "store/drawingrows.h"

namespace files {

std::vector<int32_t> manageStorageCalls;

void resetStorageStandIn() {
    manageStorageCalls.clear();
}

void manageStorage(int32_t code) {
    manageStorageCalls.push_back(code);
    store::recountUsedRows();
    store::recountOverlayRows();
}

} // namespace files
