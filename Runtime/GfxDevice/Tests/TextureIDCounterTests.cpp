// The process-wide texture identifier counter. Its own executable: the counter is never
// reset, so the first identifiers are only seen by a fresh process.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"

TEST(TextureIDCounter, HandsOutElevenThenTwelveAndDistinctIDsAcrossThreads)
{
    NullGfxDevice device;
    EXPECT_EQ(device.CreateTextureID(), 11);
    EXPECT_EQ(device.CreateTextureID(), 12);

    constexpr int kThreads = 8;
    constexpr int kPerThread = 10000;
    std::vector<std::vector<TextureID>> issued(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&device, &ids = issued[t]]
            {
                ids.reserve(kPerThread);
                for (int i = 0; i < kPerThread; ++i)
                    ids.push_back(device.CreateTextureID());
            });
    for (std::thread& thread : threads)
        thread.join();

    std::vector<TextureID> all;
    for (const auto& ids : issued)
        all.insert(all.end(), ids.begin(), ids.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.front(), 13);
    EXPECT_EQ(all.back(), 12 + kThreads * kPerThread);
}
