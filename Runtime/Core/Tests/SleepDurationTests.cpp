#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Runtime/Core/Threads/SleepDuration.h"

namespace
{
TEST(SleepDuration, SplitsIntoWholeSecondsAndWholeMicroseconds)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr int64_t kCap = int64_t{1} << 62;
    const struct
    {
        double seconds;
        int64_t wholeSeconds;
        int64_t nanoseconds;
    } cases[] = {
        {1.25, 1, 250000000},
        {0.0, 0, 0},
        {3.0, 3, 0},
        // Kept to whole microseconds.
        {0.0000015, 0, 1000},
        {0.0000009, 0, 0},
        // Negative values round down, the rest stays positive.
        {-0.5, -1, 500000000},
        {-1.0, -1, 0},
        {-1.25, -2, 750000000},
        // Single precision rounds this up to 101 s; the 2.5 us it overshot are given back.
        {100.9999975, 100, 999998000},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {kInfinity, kCap, 0},
        {-kInfinity, -kCap, 0},
    };
    for (const auto& c : cases)
    {
        const SleepDuration duration = SplitSleepSeconds(c.seconds);
        EXPECT_EQ(duration.seconds, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(duration.nanoseconds, c.nanoseconds) << c.seconds;
    }
}

TEST(SleepDuration, NanosecondsStayInRangeWhereSinglePrecisionIsCoarse)
{
    for (const double seconds : {16777217.0, 1e10 + 0.5, 123456789.987654, 1e18, -1e10 - 0.25})
    {
        const SleepDuration duration = SplitSleepSeconds(seconds);
        EXPECT_GE(duration.nanoseconds, 0) << seconds;
        EXPECT_LT(duration.nanoseconds, 1000000000) << seconds;
    }
    // Where the rest is exact, nothing is lost to the float step.
    const SleepDuration duration = SplitSleepSeconds(16777217.0);
    EXPECT_EQ(duration.seconds, 16777217);
    EXPECT_EQ(duration.nanoseconds, 0);
}
} // namespace
