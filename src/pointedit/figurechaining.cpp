#include "pointedit/figurechaining.h"

namespace pointedit {

int32_t joinLineRow = 0;
int32_t lastLineRow = 0;
std::vector<int32_t> chainAllFiguresCalls;

void resetFigureChaining() {
    joinLineRow = 0;
    lastLineRow = 0;
    chainAllFiguresCalls.clear();
}

void chainAllFigures(int32_t mode) { chainAllFiguresCalls.push_back(mode); }

} // namespace pointedit
