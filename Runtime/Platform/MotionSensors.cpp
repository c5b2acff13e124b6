#include "Runtime/Platform/MotionSensors.h"

namespace
{
// Main thread.
bool g_GyroscopeUpdatesAllowed = true;
} // namespace

bool AreGyroscopeUpdatesAllowed()
{
    return g_GyroscopeUpdatesAllowed;
}

void SetGyroscopeUpdatesAllowed(bool allowed)
{
    g_GyroscopeUpdatesAllowed = allowed;
}

void StartMotionSensors() {}

void SampleMotionSensors() {}

void ProbeGameControllerSupport() {}
