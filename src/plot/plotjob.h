// The plot job, as far as it stands: the number of copies the command writer's end text
// depends on. The job itself (panels, copies, weed frame) comes with the plot dialog.
#pragma once

#include <cstdint>

namespace plot {

extern int16_t plotCopies; // copies to cut, 1 to 200

void resetPlotJob();

} // namespace plot
