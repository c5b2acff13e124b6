#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Core/Testing/LogCapture.h"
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

std::atomic<int> g_Interruptions{0};

void CountInterruption(int)
{
    g_Interruptions.fetch_add(1);
}

// Installs a handler that does nothing but count, without SA_RESTART, so a blocking call
// the signal lands in returns EINTR; the previous handler comes back at the end.
class InterruptingSignal
{
public:
    InterruptingSignal()
    {
        struct sigaction action = {};
        action.sa_handler = &CountInterruption;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGUSR1, &action, &m_Previous);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &m_Previous, nullptr); }

private:
    struct sigaction m_Previous;
};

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

    // Each signal is sent once the previous one has been handled, a few milliseconds
    // apart, so the waiter is inside its wait when they land.
    g_Interruptions = 0;
    for (int i = 1; i <= 10 && !woken; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pthread_kill(waiter.native_handle(), SIGUSR1);
        while (g_Interruptions < i && !woken)
            std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(woken);
    EXPECT_EQ(g_Interruptions, 10);

    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woken);
    EXPECT_TRUE(capture.Empty()) << (capture.Texts().empty() ? "" : capture.Texts()[0]);
}
} // namespace
