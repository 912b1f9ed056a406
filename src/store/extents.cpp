#include "store/extents.h"

namespace store {

float extMinX = 8000.0f;
float extMinY = 8000.0f;
float extMaxX = -5000.0f;
float extMaxY = -5000.0f;

void resetExtents() {
    extMinX = 8000.0f;
    extMinY = 8000.0f;
    extMaxX = -5000.0f;
    extMaxY = -5000.0f;
}

} // namespace store
