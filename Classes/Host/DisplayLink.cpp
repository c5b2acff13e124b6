/*
 * Counts the run loop's refreshes and calls the tick once the count reaches the interval.
 */
#include "Classes/Host/DisplayLink.h"

DisplayLink::DisplayLink(RunLoop& runLoop, int32_t frameInterval, RunLoop::Task tick)
    : m_Tick(std::move(tick)), m_FrameInterval(frameInterval)
{
    // The handler captures this, so the link must stay at its address for as long as the loop
    // refreshes.
    runLoop.AddRefreshHandler([this] { Refreshed(); });
}

void DisplayLink::Refreshed()
{
    // With an interval of 2, the first refresh counts 1 and returns, the second counts 2 and
    // ticks. Lowering the interval below the count makes the next refresh tick.
    if (++m_RefreshesSinceTick < m_FrameInterval)
        return;
    m_RefreshesSinceTick = 0;
    m_Tick();
}
