/*
 * Drives a pool that counts IDs up from 1 and checks that freed IDs come back, newest first,
 * before the count moves on.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Utilities/IDPool.h"

namespace
{
TEST(IDPool, CountsUpAndReusesTheLastFreedFirst)
{
    IDPool pool;
    EXPECT_EQ(pool.Allocate(), 1u);
    EXPECT_EQ(pool.Allocate(), 2u);
    EXPECT_EQ(pool.Allocate(), 3u);
    pool.Free(2);
    EXPECT_EQ(pool.Allocate(), 2u);
    EXPECT_EQ(pool.Allocate(), 4u);

    pool.Free(1);
    pool.Free(3);
    // With 1 freed before 3, the next calls give 3 and then 1; counting resumes at 5 after that.
    EXPECT_EQ(pool.Allocate(), 3u);
    EXPECT_EQ(pool.Allocate(), 1u);
    EXPECT_EQ(pool.Allocate(), 5u);
}

TEST(IDPool, InitForgetsEveryID)
{
    IDPool pool;
    for (int i = 0; i < 100; ++i)
        pool.Allocate();
    pool.Init();
    EXPECT_EQ(pool.Allocate(), 1u);
    EXPECT_EQ(pool.Allocate(), 2u);
}

TEST(IDPool, FreeingAnIDNeverHandedOutIsRefused)
{
    IDPool pool;
    pool.Allocate();
    LogCapture capture;
    pool.Free(0);
    pool.Free(7);
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"IDPool::Free: ID 0 was never handed out",
                                                         "IDPool::Free: ID 7 was never handed out"}));
    // The refused 0 and 7 must not join the free IDs, or one of them would come out here.
    EXPECT_EQ(pool.Allocate(), 2u);
}
} // namespace
