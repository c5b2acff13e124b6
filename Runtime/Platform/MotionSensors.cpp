#include "Runtime/Platform/MotionSensors.h"

namespace
{
// Main thread.
bool g_GyroscopeUpdatesAllowed = true;
bool g_CompensateSensors = true;
// No motion manager exists: the readings stay at rest.
const GyroscopeReadings kNoGyroscope;

constexpr int32_t kDeviceOrientationPortrait = 1;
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

bool GetCompensateSensors()
{
    return g_CompensateSensors;
}

void SetCompensateSensors(bool compensate)
{
    g_CompensateSensors = compensate;
}

int32_t GetDeviceOrientation()
{
    return kDeviceOrientationPortrait;
}

bool IsGyroscopeAvailable()
{
    return false;
}

const GyroscopeReadings& GetGyroscopeReadings()
{
    return kNoGyroscope;
}

bool IsGyroscopeEnabled()
{
    return false;
}

// Without a motion manager there is nothing to start or stop.
void SetGyroscopeEnabled(bool) {}

float GetGyroscopeUpdateInterval()
{
    return 0.0f;
}

void SetGyroscopeUpdateInterval(float) {}
