// Stand-in for the drawing store's storage management, which compacts and repairs the drawing
// before a save: for now it records each call and recounts both tables.
#pragma once

#include <cstdint>
#include <vector>

namespace files {

extern std::vector<int32_t> manageStorageCalls; // codes asked, oldest first

void resetStorageStandIn();

// 999: compact and repair the drawing, ending with a recount. Here only the recount.
void manageStorage(int32_t code);

} // namespace files
