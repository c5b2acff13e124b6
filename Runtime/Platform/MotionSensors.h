#pragma once

// The motion sensors and game controllers as far as the launch and the frame need them: the
// switch the script-module registration clears when the game does not use the gyroscope, the
// sensors' start and per-frame sample, and the one-time probe for a game-controller service.
// This platform has no sensors or controllers yet: start, stop, sample and probe do nothing, the
// gyroscope is absent (its readings zero, never enabled) and the device stands in portrait.
// Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

// Whether starting the motion sensors also starts gyroscope and device-motion updates.
bool AreGyroscopeUpdatesAllowed();
void SetGyroscopeUpdatesAllowed(bool allowed);

// Started at the graphics start, stopped when the application controller goes.
void StartMotionSensors();
void StopMotionSensors();
// Once per frame, before the touches advance.
void SampleMotionSensors();

void ProbeGameControllerSupport();

// The process-wide switch that rotates sensor readings to the screen orientation; starts on.
bool GetCompensateSensors();
void SetCompensateSensors(bool compensate);

// The platform's device orientation (0 unknown, 1 portrait ... 6 face down). Asking starts
// the device's orientation notifications when they are off; the engine's clean-up
// (ResetTouchSlots) stops them.
int32_t GetDeviceOrientation();
// The launch starts them too.
void StartDeviceOrientationNotifications();
bool AreDeviceOrientationNotificationsOn();
void StopDeviceOrientationNotifications();

// The gyroscope and device motion. Rates in radians per second, accelerations in g.
struct MotionData
{
    Vector3f rotationRate;
    Vector3f rotationRateUnbiased;
    Vector3f gravity;
    Vector3f userAcceleration;
    Quaternionf attitude = Quaternionf::identity;
};

bool IsGyroscopeAvailable();
// The last sample, written by the platform's motion updates between frames.
const MotionData& GetMotionData();
void SetGyroRotationRate(float x, float y, float z);
void SetGyroRotationRateUnbiased(float x, float y, float z);
void SetGravity(float x, float y, float z);
void SetUserAcceleration(float x, float y, float z);
void SetAttitude(float x, float y, float z, float w);
// Available, and its updates running.
bool IsGyroscopeEnabled();
// On starts motion sampling, off stops gyroscope and device-motion updates.
void SetGyroscopeEnabled(bool enabled);
// Seconds; the setter clamps to 1/60 .. 1 and acts only once the motion manager exists.
float GetGyroscopeUpdateInterval();
void SetGyroscopeUpdateInterval(float seconds);
