#include "Runtime/Core/Math/Rand.h"

#include <gtest/gtest.h>

TEST(Rand, SeedFillsTheStateAndTheDrawsFollowTheXorshift)
{
    Rand rand(42);
    EXPECT_EQ(rand.GetSeed(), 42u);
    EXPECT_EQ(rand.Get(), 4076870683u);
    // The first word is now the old second word.
    EXPECT_EQ(rand.GetSeed(), 3107752595u);
    EXPECT_EQ(rand.Get(), 2922739962u);
    EXPECT_EQ(rand.Get(), 1700172395u);
    // After three draws the first word is the seeded fourth word.
    EXPECT_EQ(rand.GetSeed(), 4076950273u);

    rand.SetSeed(42);
    EXPECT_EQ(rand.GetFloat(), 0.00085771095f);
}

TEST(Rand, IntegerRangesNeverReturnTheUpperEnd)
{
    Rand rand(7);
    EXPECT_EQ(rand.RangeInt(5, 5), 5);
    // Equal ends draw nothing.
    Rand same(7);
    EXPECT_EQ(rand.Get(), same.Get());
    for (int i = 0; i < 1000; ++i)
    {
        const int32_t up = rand.RangeInt(0, 10);
        EXPECT_TRUE(up >= 0 && up < 10) << up;
        const int32_t down = rand.RangeInt(10, 0);
        EXPECT_TRUE(down > 0 && down <= 10) << down;
    }
    // The span of the widest range does not overflow.
    const int32_t wide = rand.RangeInt(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}
