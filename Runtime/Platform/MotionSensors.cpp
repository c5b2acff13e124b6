#include "Runtime/Platform/MotionSensors.h"

namespace
{
// Main thread.
bool g_GyroscopeUpdatesAllowed = true;
bool g_CompensateSensors = true;
// No motion manager exists: nothing but the platform layer's setters (and tests) changes
// the sample, which starts at rest.
MotionData g_Motion;
bool g_OrientationNotifications = false;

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

void StopMotionSensors() {}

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
    StartDeviceOrientationNotifications();
    return kDeviceOrientationPortrait;
}

void StartDeviceOrientationNotifications()
{
    g_OrientationNotifications = true;
}

bool AreDeviceOrientationNotificationsOn()
{
    return g_OrientationNotifications;
}

void StopDeviceOrientationNotifications()
{
    g_OrientationNotifications = false;
}

bool IsGyroscopeAvailable()
{
    return false;
}

const MotionData& GetMotionData()
{
    return g_Motion;
}

void SetGyroRotationRate(float x, float y, float z)
{
    g_Motion.rotationRate = Vector3f(x, y, z);
}

void SetGyroRotationRateUnbiased(float x, float y, float z)
{
    g_Motion.rotationRateUnbiased = Vector3f(x, y, z);
}

void SetGravity(float x, float y, float z)
{
    g_Motion.gravity = Vector3f(x, y, z);
}

void SetUserAcceleration(float x, float y, float z)
{
    g_Motion.userAcceleration = Vector3f(x, y, z);
}

void SetAttitude(float x, float y, float z, float w)
{
    g_Motion.attitude = Quaternionf(x, y, z, w);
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
