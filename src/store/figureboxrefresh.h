// Refreshing the figure box records after figures changed. For now updateFigureBoxes only
// records its calls; the extents issue completes the refresh.
#pragma once

#include <cstdint>
#include <vector>

namespace store {

extern std::vector<int32_t> updateFigureBoxesCalls; // the mode of every call, oldest first

void resetFigureBoxRefresh();

// Rewrites every record's length, clears the fill of open figures and drops stray records;
// mode 1 also recomputes every box from its figure.
void updateFigureBoxes(int32_t mode);

} // namespace store
