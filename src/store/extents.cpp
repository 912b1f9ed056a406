#include "store/extents.h"

#include "platform/runtimeerror.h"

namespace store {

float extMinX = 8000.0f;
float extMinY = 8000.0f;
float extMaxX = -5000.0f;
float extMaxY = -5000.0f;
std::array<Row, captureBufLast + 1> captureBuf{};
int32_t captureCount = 0;

void resetExtents() {
    extMinX = 8000.0f;
    extMinY = 8000.0f;
    extMaxX = -5000.0f;
    extMaxY = -5000.0f;
    captureBuf.fill(Row{});
    captureCount = 0;
}

void addCapturedExtents() {
    if (captureCount > captureBufLast + 1) platform::raiseError(platform::errSubscript);
    for (int32_t i = 0; i < captureCount; ++i) {
        Row& p = captureBuf[static_cast<size_t>(i)];
        if (p.x < extMinX) extMinX = p.x;
        if (p.x > extMaxX) extMaxX = p.x;
        if (p.y < extMinY) extMinY = p.y;
        if (p.y > extMaxY) extMaxY = p.y;
        p = Row{};
    }
    captureCount = 0;
}

} // namespace store
