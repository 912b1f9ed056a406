/*
 * Holds the output values in force until the plot layer sets others.
 */
#include "shared/plottervalues.h"

namespace plot {

int16_t DISKPLOT = 0;
int16_t plotterResolution = 400;
float panelSizeY = 40000.0f;

} // namespace plot
