#pragma once

// The platform services of a running host: the device's answers, with the time read from the
// host's clock, so that the time manager, the loading budgets and every other reader of
// GetTimeSinceStartup see one clock. The host installs them (SetPlatformServices) before any
// engine thread starts and removes them when it ends.

#include "Classes/Host/RefreshClock.h"
#include "Runtime/Platform/DevicePlatformServices.h"

class HostPlatformServices : public DevicePlatformServices
{
public:
    explicit HostPlatformServices(const RefreshClock& clock) : m_Clock(clock) {}

    double GetTimeSinceStartup() override { return m_Clock.Now(); }

private:
    const RefreshClock& m_Clock;
};
