#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

// While alive, SIGUSR1 runs a handler that only counts, installed without SA_RESTART, so
// a blocking call the signal lands in returns EINTR, as when the collector suspends a
// thread. The previous handler comes back at the end.
class InterruptingSignal
{
public:
    InterruptingSignal()
    {
        s_Handled = 0;
        struct sigaction action = {};
        action.sa_handler = &Handle;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGUSR1, &action, &m_Previous);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &m_Previous, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

    // Sends the signal to the thread count times, a few milliseconds apart and each once
    // the previous one was handled, so that they land while it blocks. Stops early when
    // stop() turns true (the blocking call ended); answers how many were handled.
    template <typename StopPredicate> int Interrupt(pthread_t thread, int count, StopPredicate stop)
    {
        for (int i = 1; i <= count && !stop(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            pthread_kill(thread, SIGUSR1);
            while (s_Handled < i && !stop())
                std::this_thread::yield();
        }
        return s_Handled;
    }

private:
    static void Handle(int) { s_Handled.fetch_add(1); }

    static inline std::atomic<int> s_Handled{0};
    struct sigaction m_Previous;
};
