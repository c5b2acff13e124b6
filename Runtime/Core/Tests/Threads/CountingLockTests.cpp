/*
 * Checks that CountingLock excludes other threads and goes to its semaphore only under contention.
 * The semaphore operation count is the evidence: it stays at zero while nobody has to wait, and
 * one blocked thread raises it by two, one wait and one signal. The last test leaves the count
 * aside and hammers the lock from several threads around an unsynchronised counter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/CountingLock.h"

namespace
{
TEST(CountingLock, UncontendedLockingNeverTouchesTheSemaphore)
{
    CountingLock lock;
    for (int i = 0; i < 1000; ++i)
    {
        CountingLock::AutoLock hold(lock);
    }
    // Another thread taking it after this one let go is no contention either.
    std::thread(
        [&]
        {
            for (int i = 0; i < 1000; ++i)
            {
                lock.Lock();
                lock.Unlock();
            }
        })
        .join();
    EXPECT_EQ(lock.GetSemaphoreOperationCount(), 0u);
}

TEST(CountingLock, ContendedLockWaitsOnTheSemaphoreUntilUnlocked)
{
    CountingLock lock;
    std::atomic<bool> entered{false};
    lock.Lock();
    std::thread waiter(
        [&]
        {
            CountingLock::AutoLock hold(lock);
            entered = true;
        });

    // The waiter counts its semaphore wait before it starts waiting.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline turns a waiter that never blocks into a failed assertion instead of an endless
    // spin.
    while (lock.GetSemaphoreOperationCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(lock.GetSemaphoreOperationCount(), 1u);
    // Gives the waiter time to slip past the held lock, which would set entered before Unlock.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(entered);

    lock.Unlock();
    waiter.join();
    EXPECT_TRUE(entered);
    // One wait and the signal that ended it; the waiter's own unlock was uncontended.
    EXPECT_EQ(lock.GetSemaphoreOperationCount(), 2u);
}

TEST(CountingLock, NoTwoThreadsEverHoldItAndTheCounterStaysExact)
{
    constexpr int kIncrements = 20000;
    for (const int threadCount : {2, 8})
    {
        CountingLock lock;
        // Not atomic, so two threads inside the lock at once could lose an increment and leave the
        // total short.
        int counter = 0;
        std::atomic<int> holders{0};
        std::atomic<bool> overlapped{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back(
                [&]
                {
                    for (int i = 0; i < kIncrements; ++i)
                    {
                        CountingLock::AutoLock hold(lock);
                        // fetch_add returns the number of holders before this one, so anything but
                        // 0 means another thread is inside.
                        if (holders.fetch_add(1) != 0)
                            overlapped = true;
                        ++counter;
                        holders.fetch_sub(1);
                    }
                });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(counter, threadCount * kIncrements) << threadCount << " threads";
        EXPECT_FALSE(overlapped) << threadCount << " threads";
    }
}
} // namespace
