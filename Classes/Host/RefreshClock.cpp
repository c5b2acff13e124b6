/*
 * Derives virtual time from the refresh count by division, so no rounding error builds up: 90
 * refreshes give exactly 1.5 s. Real time is nanoseconds since construction.
 */
#include "Classes/Host/RefreshClock.h"

#include <time.h>

namespace
{
int64_t MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

RefreshClock::RefreshClock(Mode mode) : m_Mode(mode), m_StartNanoseconds(MonotonicNanoseconds()) {}

double RefreshClock::Now() const
{
    if (IsVirtual())
        return static_cast<double>(GetRefreshCount()) / kRefreshRate;
    return static_cast<double>(MonotonicNanoseconds() - m_StartNanoseconds) / 1e9;
}
