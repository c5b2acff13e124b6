/*
 * Checks that Mutex is recursive for its owner, shuts out other threads and answers IsLocked from
 * the caller's point of view. Since the owner gets different answers from everyone else, the
 * helpers ask from a short-lived thread and join it before reading the result.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"

namespace
{
bool IsLockedFromAnotherThread(Mutex& mutex)
{
    bool locked = false;
    std::thread([&] { locked = mutex.IsLocked(); }).join();
    return locked;
}

bool TryLockFromAnotherThread(Mutex& mutex)
{
    bool taken = false;
    std::thread(
        [&]
        {
            taken = mutex.TryLock();
            // Released on the thread that took it, as the mutex belongs to that thread; the probe
            // thus leaves it as it found it.
            if (taken)
                mutex.Unlock();
        })
        .join();
    return taken;
}

TEST(Mutex, OwnerMayLockAgainAndMustUnlockAsOften)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    // The third level of ownership: after two unlocks one is left, so another thread still fails,
    // and the third unlock frees the mutex.
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
    mutex.Unlock();
    EXPECT_FALSE(TryLockFromAnotherThread(mutex));
    mutex.Unlock();
    EXPECT_TRUE(TryLockFromAnotherThread(mutex));
}

TEST(Mutex, IsLockedAnswersFalseToTheOwnerAndTrueToOthers)
{
    Mutex mutex;
    EXPECT_FALSE(mutex.IsLocked());
    EXPECT_FALSE(IsLockedFromAnotherThread(mutex));
    {
        Mutex::AutoLock lock(mutex);
        EXPECT_FALSE(mutex.IsLocked());
        EXPECT_TRUE(IsLockedFromAnotherThread(mutex));
        // Asking did not leave the owner holding it once more.
        EXPECT_TRUE(IsLockedFromAnotherThread(mutex));
    }
    EXPECT_FALSE(IsLockedFromAnotherThread(mutex));
}

TEST(Mutex, KeepsASharedCounterExactUnderContention)
{
    constexpr int kThreads = 8;
    constexpr int kIncrements = 20000;
    Mutex mutex;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kIncrements; ++i)
                {
                    Mutex::AutoLock lock(mutex);
                    ++counter;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, kThreads * kIncrements);
}
} // namespace
