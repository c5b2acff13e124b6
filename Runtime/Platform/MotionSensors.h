#pragma once

// The motion sensors and game controllers as far as the launch and the frame need them: the
// switch the script-module registration clears when the game does not use the gyroscope, the
// sensors' start and per-frame sample.
// The sensors are read through a MotionSource: the default one has none (readings zero, the
// gyroscope never enabled); tests install one that pushes accelerometer samples from its own
// thread. Readings are rotated to the screen orientation while compensation is on. Main
// thread, apart from the accelerometer samples, which arrive on the source's thread.

#include <cstdint>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

// Where accelerometer samples go (g, after compensation; the source's timestamp in seconds).
// Called on the source's thread.
using AccelerationSink = void (*)(float x, float y, float z, double timestamp);

// One device-motion sample.
struct DeviceMotionSample
{
    // False: the sample has no attitude object (the attitude reads (0, 0, 0, 0)).
    bool hasAttitude = true;
    Quaternionf attitude = Quaternionf::identity;
    Vector3f rotationRate;
    Vector3f userAcceleration;
    Vector3f gravity;
};

// The device's motion hardware. Start and stop calls come from the main thread; the source
// calls the accelerometer handler on a thread of its own.
class MotionSource
{
public:
    using AccelerometerHandler = void (*)(double x, double y, double z, double timestamp);

    virtual ~MotionSource() = default;
    virtual bool HasAccelerometer() const = 0;
    virtual bool HasGyroscope() const = 0;
    virtual bool HasDeviceMotion() const = 0;
    virtual void StartAccelerometer(float intervalSeconds, AccelerometerHandler handler) = 0;
    virtual void StopAccelerometer() = 0;
    virtual void StartGyroscope() = 0;
    virtual void StopGyroscope() = 0;
    virtual bool IsGyroscopeActive() const = 0;
    virtual void StartDeviceMotion() = 0;
    virtual void StopDeviceMotion() = 0;
    // The update interval of the gyroscope and of device motion.
    virtual void SetGyroscopeInterval(float seconds) = 0;
    virtual void SetDeviceMotionInterval(float seconds) = 0;
    // False when there is no sample yet.
    virtual bool ReadGyroscope(Vector3f& rotationRate) = 0;
    virtual bool ReadDeviceMotion(DeviceMotionSample& sample) = 0;
};

// The source the next start uses (null: the default one without sensors); the caller keeps
// it alive until StopMotionSensors. Installing a source stops and forgets the started one.
void SetMotionSource(MotionSource* source);

// The screen orientation the readings are rotated to (1 portrait, 2 portrait upside down,
// 3 landscape left, 4 landscape right); read on the sample thread too.
void SetSensorOrientation(int32_t orientation);
int32_t GetSensorOrientation();
// (x, y) turned to the orientation, as compensation does.
void RotateToOrientation(int32_t orientation, float& x, float& y);

// The sample handler behind StartMotionSensors: compensates and hands the sample on.
void HandleAccelerometerSample(double x, double y, double z, double timestamp);

// Whether starting the motion sensors also starts gyroscope and device-motion updates.
bool AreGyroscopeUpdatesAllowed();
void SetGyroscopeUpdatesAllowed(bool allowed);

// Started at the graphics start, stopped when the application controller goes. The first
// start makes the motion manager over the source and, when the frequency is at least 1 and
// the source has an accelerometer, starts accelerometer samples into the sink; later starts
// only start the gyroscope and device motion (when allowed).
void StartMotionSensors(int32_t accelerometerFrequency, AccelerationSink sink);
void StopMotionSensors();
// Stops gyroscope and device-motion updates only.
void StopGyroscopeUpdates();
// Once per frame, before the touches advance.
void SampleMotionSensors();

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
// Seconds; the setter clamps to 1/60 .. 1 and acts only once the motion manager exists
// (0 until then).
float GetGyroscopeUpdateInterval();
void SetGyroscopeUpdateInterval(float seconds);
