// The extents accumulator takes in the capture buffer: minima only fall, maxima only rise, and
// the folded slots are emptied.
#include "store/extents.h"
#include "store/rowhelpers.h"
#include "support/testenv.h"

namespace {

class Extents : public qmtest::QmTest {};

TEST_F(Extents, CapturedPointsWidenTheAccumulatorAndLeaveTheBufferEmpty) {
    store::captureBuf[0] = {12, 40};
    store::captureBuf[1] = {-3, 41};
    store::captureBuf[2] = {7, 2.5f};
    store::captureBuf[3] = {999, 999}; // beyond the count: not folded
    store::captureCount = 3;
    store::addCapturedExtents();
    EXPECT_EQ(store::extMinX, -3.0f);
    EXPECT_EQ(store::extMaxX, 12.0f);
    EXPECT_EQ(store::extMinY, 2.5f);
    EXPECT_EQ(store::extMaxY, 41.0f);
    EXPECT_EQ(store::captureCount, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(qmtest::sameRow(store::captureBuf[i], store::Row{})) << i;
    EXPECT_TRUE(qmtest::sameRow(store::captureBuf[3], store::Row{999, 999}));

    // A second fold adds to what is there.
    store::captureBuf[0] = {5, 50};
    store::captureCount = 1;
    store::addCapturedExtents();
    EXPECT_EQ(store::extMinX, -3.0f);
    EXPECT_EQ(store::extMaxY, 50.0f);

    store::resetExtents();
    EXPECT_EQ(store::extMinX, 8000.0f);
    EXPECT_EQ(store::extMaxX, -5000.0f);
    EXPECT_TRUE(qmtest::sameRow(store::captureBuf[3], store::Row{}));
}

TEST_F(Extents, ACountPastTheBufferIsAnIndexError) {
    store::captureCount = store::captureBufLast + 2;
    EXPECT_EQ(qmtest::errorNumberOf([] { store::addCapturedExtents(); }), 9);
    EXPECT_EQ(store::extMinX, 8000.0f);
}

} // namespace
