#pragma once

// The frame pump: calls its tick every frameInterval display refreshes of the run loop,
// counted from its creation. It is never removed: while the application is inactive the
// tick itself returns at once. Main thread.

#include <cstdint>

#include "Classes/Host/RunLoop.h"

class DisplayLink
{
public:
    // The first tick comes frameInterval refreshes after creation.
    DisplayLink(RunLoop& runLoop, int32_t frameInterval, RunLoop::Task tick);

    int32_t GetFrameInterval() const { return m_FrameInterval; }
    // Takes effect from the next refresh: the next tick comes when frameInterval refreshes
    // have passed since the last one.
    void SetFrameInterval(int32_t frameInterval) { m_FrameInterval = frameInterval; }

private:
    void Refreshed();

    RunLoop::Task m_Tick;
    int32_t m_FrameInterval;
    int32_t m_RefreshesSinceTick = 0;
};
