#pragma once

// The host's clock: seconds since the clock was made, and the display refreshes it has seen
// (60 a second). Real mode reads the monotonic clock and counts the refreshes the host's
// refresh source reports; virtual mode stands still between refreshes and advances by exactly
// 1/60 s with each, so a run's times depend on nothing but its refresh count. The main
// thread reports refreshes; any thread may read (the loading thread's budgets do).

#include <atomic>
#include <cstdint>

class RefreshClock
{
public:
    static constexpr int kRefreshRate = 60;

    enum class Mode
    {
        kReal,
        kVirtual,
    };

    explicit RefreshClock(Mode mode);

    bool IsVirtual() const { return m_Mode == Mode::kVirtual; }
    double Now() const;
    int64_t GetRefreshCount() const { return m_Refreshes.load(std::memory_order_acquire); }
    // One more refresh has passed; in virtual mode time moves on by 1/60 s.
    void CountRefresh() { m_Refreshes.fetch_add(1, std::memory_order_acq_rel); }

private:
    const Mode m_Mode;
    const int64_t m_StartNanoseconds;
    std::atomic<int64_t> m_Refreshes{0};
};
