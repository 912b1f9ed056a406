#include "store/extents.h"

#include "platform/runtimeerror.h"

namespace store {

float extMinX = 8000.0f;
float extMinY = 8000.0f;
float extMaxX = -5000.0f;
float extMaxY = -5000.0f;
std::array<Row, captureBufLast + 1> captureBuf{};
int32_t captureCount = 0;

namespace {

constexpr float emptyMin = 8000.0f;
constexpr float emptyMax = -5000.0f;

} // namespace

void resetExtents() {
    extMinX = emptyMin;
    extMinY = emptyMin;
    extMaxX = emptyMax;
    extMaxY = emptyMax;
    captureBuf.fill(Row{});
    captureCount = 0;
}

void addCapturedExtents() {
    if (captureCount > captureBufLast + 1) platform::raiseError(platform::errSubscript);
    // Once a point is taken the extents are never empty again (a least x above a greatest one
    // cannot come of points), so only the points before the first ask.
    bool empty = extentsEmpty();
    for (int32_t i = 0; i < captureCount; ++i) {
        Row& p = captureBuf[static_cast<size_t>(i)];
        // The empty values are no coordinates: a point beyond them (a text 8 m along the roll,
        // a figure below -5000) would never replace them. The first point sets all four.
        if (empty) {
            extMinX = extMaxX = p.x;
            extMinY = extMaxY = p.y;
            empty = false;
        }
        if (p.x < extMinX) extMinX = p.x;
        if (p.x > extMaxX) extMaxX = p.x;
        if (p.y < extMinY) extMinY = p.y;
        if (p.y > extMaxY) extMaxY = p.y;
        p = Row{};
    }
    captureCount = 0;
}

bool extentsEmpty() {
    return extMinX == emptyMin && extMinY == emptyMin && extMaxX == emptyMax && extMaxY == emptyMax;
}

} // namespace store
