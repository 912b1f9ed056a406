#include "render/capture.h"

#include "platform/runtimeerror.h"
#include "store/drawingrows.h"
#include "store/extents.h"

#include <cmath>
#include <string_view>

namespace plot {

float lastPlotX = 0.0f;
float lastPlotY = 0.0f;
float prevMoveX = 0.0f;
float prevMoveY = 0.0f;
float lastSegmentAngle = 0.0f;
float previousSegmentAngle = 0.0f;

int32_t captureWriteRow = 0;

void resetCapture() {
    captureWriteRow = 0;
}

namespace {

constexpr int32_t fullBuffer = 301;

// The walker's words compared by length first: every traced point asks, and a comparison with
// a C string would measure the literal and call the library each time.
bool isWord(std::string_view word, std::string_view w) { return word == w; }

// The direction of the move from the previous input point, 0 up to 2 pi; compared with the last
// stored direction without wrapping round, so a pair either side of the +y axis is a turn.
double captureDirection(double dx, double dy) {
    if (dy == 0.0) return dx > 0.0 ? 1.5707965 : 4.7123895;
    double a = std::atan(dx / dy);
    if (dy < 0.0) a += 3.141593;
    if (a < 0.0) a += 6.2831853;
    return a;
}

// Mode 1: the 301 buffered points go on into the figure being built.
void copyBufferToRows() {
    const int32_t lastRow = store::MAXPUNT - 100;
    for (int32_t i = 0; i < fullBuffer; ++i) {
        store::rowAt(captureWriteRow) = store::captureBuf[static_cast<size_t>(i)];
        if (captureWriteRow < lastRow) ++captureWriteRow;
    }
}

} // namespace

void capturePoint(std::string_view word, double x, double y) {
    if (captureMode != 3) {
        if (isWord(word, "PU")) return;
        const double dx = x - prevMoveX;
        const double dy = y - prevMoveY;
        if (dx == 0.0 && dy == 0.0) return;
        prevMoveX = static_cast<float>(x);
        prevMoveY = static_cast<float>(y);
        // Only the modes that pass over moves in nearly the same direction need it.
        if (captureMode == 1) {
            const double a = captureDirection(dx, dy);
            if (isWord(word, "PD") && std::fabs(a - lastSegmentAngle) < 0.017) return;
            lastSegmentAngle = static_cast<float>(a);
            if (x == lastPlotX && y == lastPlotY) return;
        } else if (captureMode == 7) {
            const double a = captureDirection(dx, dy);
            if (isWord(word, "PD") && std::fabs(a - lastSegmentAngle) < 0.15) return;
            lastSegmentAngle = static_cast<float>(a);
        }
    }
    lastPlotX = static_cast<float>(x);
    lastPlotY = static_cast<float>(y);

    if (captureMode == 3) {
        if (store::captureCount >= store::MAXPUNT - 200) return;
        store::rowAt(store::captureCount) = {static_cast<float>(x), static_cast<float>(y)};
        ++store::captureCount;
        return;
    }

    // A mode that never empties the buffer runs into its end: error 9, not a stray write.
    if (store::captureCount < 0 || store::captureCount > store::captureBufLast)
        platform::raiseError(platform::errSubscript);
    store::captureBuf[static_cast<size_t>(store::captureCount)] = {static_cast<float>(x),
                                                                   static_cast<float>(y)};
    ++store::captureCount;
    if (store::captureCount < fullBuffer) return;
    switch (captureMode) {
    case 6:
        store::addCapturedExtents();
        break;
    case 1:
        copyBufferToRows();
        store::captureCount = 0;
        break;
    case 7:
        store::captureCount = fullBuffer - 1;
        break;
    default:
        break;
    }
}

} // namespace plot
