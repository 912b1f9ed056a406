#include "store/segmentbuffer.h"

namespace store {

int32_t curRow = 0;
int16_t curType = 0;
int16_t curCount = 0;

void resetSegmentBuffer() {
    curRow = 0;
    curType = 0;
    curCount = 0;
}

} // namespace store
