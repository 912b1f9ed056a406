// The work area (the plate) around the drawing. For now the tight fit only counts its calls;
// the extents issue completes it.
#pragma once

#include <cstdint>

namespace store {

extern int32_t recomputeWorkAreaSizeCalls;

void resetWorkArea();

// The tight fit: plate = the drawing's extents plus the margin, drawing moved to the margin.
void recomputeWorkAreaSize();

} // namespace store
