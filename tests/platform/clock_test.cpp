// The monotonic clocks as tests steer them: held, both the fine and the coarse clock stand still
// (loops that look at either see no time pass); advanced, both move by the advance; released,
// both run on from where they stood, together.
#include "platform/clock.h"
#include "platform/coarseclock.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class MonotonicClock : public qmtest::QmTest {};

TEST_F(MonotonicClock, HeldAdvancedAndReleasedTheFineAndCoarseClocksGoTogether) {
    using namespace std::chrono_literals;
    platform::holdMonotonicClock(true);
    const double fine = platform::monotonicSeconds(), coarse = platform::coarseMonotonicSeconds();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(platform::monotonicSeconds(), fine);
    EXPECT_EQ(platform::coarseMonotonicSeconds(), coarse);

    platform::advanceMonotonicClock(2.0);
    EXPECT_DOUBLE_EQ(platform::monotonicSeconds(), fine + 2.0);
    EXPECT_DOUBLE_EQ(platform::coarseMonotonicSeconds(), coarse + 2.0);

    platform::holdMonotonicClock(false);
    std::this_thread::sleep_for(30ms);
    const double fineAfter = platform::monotonicSeconds(), coarseAfter = platform::coarseMonotonicSeconds();
    // Running on from the held time: the 30 ms held before are not counted.
    EXPECT_GT(fineAfter, fine + 2.0);
    EXPECT_LT(fineAfter, fine + 2.0 + 10.0);
    // The coarse clock reads the kernel's tick: a few milliseconds behind the fine one (more
    // where the test is put aside between the two reads).
    EXPECT_NEAR(coarseAfter, fineAfter, 1.0);
}

} // namespace
