/*
 * Holds the selection's limits, row total and text information as shared variables, cleared
 * together.
 */
#include "edit/selectiontotals.h"

namespace edit {

float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;
int32_t selRowTotal = 0;
std::string selectedTextInfo;

void resetSelectionTotals() {
    xmin = ymin = xmax = ymax = 0.0f;
    selRowTotal = 0;
    selectedTextInfo.clear();
}

} // namespace edit
