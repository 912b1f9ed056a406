#include "store/figureboxrefresh.h"

namespace store {

std::vector<int32_t> updateFigureBoxesCalls;

void resetFigureBoxRefresh() { updateFigureBoxesCalls.clear(); }

void updateFigureBoxes(int32_t mode) { updateFigureBoxesCalls.push_back(mode); }

} // namespace store
