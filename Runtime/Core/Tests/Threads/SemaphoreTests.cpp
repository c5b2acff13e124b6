/*
 * Checks that Semaphore counts signals, blocks without one, honours a timeout and resumes waiting
 * after a POSIX signal handler has run. Each test also captures the log and expects it empty, so a
 * logged error fails the test even when the wait itself ends as it should.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Tests/Threads/InterruptingSignal.h"
#include "Runtime/Core/Threads/Semaphore.h"

namespace
{
TEST(Semaphore, SignalsAreCountedAheadOfWaits)
{
    LogCapture capture;
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();
    EXPECT_TRUE(capture.Empty());
}

TEST(Semaphore, WaitBlocksUntilSignalled)
{
    LogCapture capture;
    Semaphore semaphore;
    std::atomic<bool> woken{false};
    std::thread waiter(
        [&]
        {
            semaphore.WaitForSignal();
            woken = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woken);
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woken);
    EXPECT_TRUE(capture.Empty());
}

TEST(Semaphore, TimedWaitTakesASignalOrEndsAtItsTimeout)
{
    LogCapture capture;
    Semaphore semaphore;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(semaphore.WaitForSignal(0.02));
    // One millisecond less than the 20 requested, which leaves room for rounding in the timeout.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
    std::thread signaller(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            semaphore.Signal();
        });
    // Ten seconds is far beyond the 5 ms delay, so true here means the signal ended the wait.
    EXPECT_TRUE(semaphore.WaitForSignal(10.0));
    signaller.join();
    EXPECT_TRUE(capture.Empty());
}

TEST(Semaphore, WaitContinuesWhenASignalInterruptsIt)
{
    InterruptingSignal interrupting;
    LogCapture capture;
    Semaphore semaphore;
    std::atomic<bool> waiting{false};
    std::atomic<bool> woken{false};
    std::thread waiter(
        [&]
        {
            waiting = true;
            semaphore.WaitForSignal();
            woken = true;
        });
    while (!waiting)
        std::this_thread::yield();

    // Interrupt stops early once woken is set, so a result of 10 means the wait had not ended when
    // the tenth signal was sent.
    EXPECT_EQ(interrupting.Interrupt(waiter.native_handle(), 10, [&] { return woken.load(); }), 10);
    // The wait could still end after the tenth handler returned; this pause lets that show.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(woken);

    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woken);
    EXPECT_TRUE(capture.Empty()) << (capture.Texts().empty() ? "" : capture.Texts()[0]);
}
} // namespace
