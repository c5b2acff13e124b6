/*
 * Runs the motion sensors through a replaceable source and keeps the latest readings for the rest
 * of the engine. The first start binds a manager to the installed source, or to one without
 * sensors; stopping unbinds it, and a new source takes effect at the next first start. Gyroscope
 * and device motion are polled by SampleMotionSensors into a shared record on the main thread.
 * Accelerometer samples bypass that record: they arrive on the source's thread and go straight to
 * the sink, which is why the sink, orientation and compensation switch are atomic.
 */
#include "Runtime/Platform/MotionSensors.h"

#include <algorithm>
#include <atomic>

namespace
{
// The default source: no sensors at all.
class NullMotionSource final : public MotionSource
{
public:
    bool HasAccelerometer() const override { return false; }
    bool HasGyroscope() const override { return false; }
    bool HasDeviceMotion() const override { return false; }
    void StartAccelerometer(float, AccelerometerHandler) override {}
    void StopAccelerometer() override {}
    void StartGyroscope() override {}
    void StopGyroscope() override {}
    bool IsGyroscopeActive() const override { return false; }
    void StartDeviceMotion() override {}
    void StopDeviceMotion() override {}
    void SetGyroscopeInterval(float) override {}
    void SetDeviceMotionInterval(float) override {}
    bool ReadGyroscope(Vector3f&) override { return false; }
    bool ReadDeviceMotion(DeviceMotionSample&) override { return false; }
};

// Its address also serves as a marker: SampleMotionSensors compares the manager with it to tell
// that there is nothing to read.
NullMotionSource g_NullSource;

// Main thread, apart from the atomics, which the sample thread reads.
bool g_GyroscopeUpdatesAllowed = true;
// The switch and the orientation are independent values that publish no other data, so relaxed
// access is enough.
std::atomic<bool> g_CompensateSensors{true};
std::atomic<int32_t> g_SensorOrientation{1};
std::atomic<AccelerationSink> g_AccelerationSink{nullptr};
MotionSource* g_InstalledSource = nullptr;
// The motion manager: the source it was made over, null before the first start.
MotionSource* g_Manager = nullptr;
float g_GyroInterval = 0.0f;
int32_t g_AccelerometerFrequency = 0;
MotionData g_Motion;
// Without a sensor to read, a sample writes a fixed reading per compensation and orientation:
// once written it is kept until a setter changes the store or the key changes.
struct RestReading
{
    bool written = false;
    bool compensate = false;
    int32_t orientation = 0;
};
// Key of the last reading written without a sensor; it lets idle frames skip the work.
RestReading g_Rest;
bool g_OrientationNotifications = false;

constexpr int32_t kDeviceOrientationPortrait = 1;
constexpr float kMinGyroInterval = 0.016666668f;
constexpr float kMaxGyroInterval = 1.0f;
constexpr float kHalfSqrt2 = 0.70710677f;

// The attitude correction per screen orientation; false for portrait and unknown codes.
bool OrientationCorrection(int32_t orientation, Quaternionf& c)
{
    // Rotations about z in x, y, z, w order: a half turn for 2, and quarter turns in opposite
    // directions for 3 and 4.
    switch (orientation)
    {
    case 2:
        c = Quaternionf(0.0f, 0.0f, 1.0f, 0.0f);
        return true;
    case 3:
        c = Quaternionf(0.0f, 0.0f, kHalfSqrt2, -kHalfSqrt2);
        return true;
    case 4:
        c = Quaternionf(0.0f, 0.0f, -kHalfSqrt2, -kHalfSqrt2);
        return true;
    default:
        return false;
    }
}

Vector3f Compensated(const Vector3f& v, int32_t orientation)
{
    Vector3f r = v;
    RotateToOrientation(orientation, r.x, r.y);
    return r;
}

// Runs on every start, not just the first, so it can resume updates that StopGyroscopeUpdates
// ended. The two sensors are checked separately because a source may have only one of them.
void StartGyroscopeAndDeviceMotion(MotionSource& manager)
{
    if (!g_GyroscopeUpdatesAllowed)
        return;
    if (manager.HasGyroscope())
    {
        manager.StartGyroscope();
        manager.SetGyroscopeInterval(g_GyroInterval);
    }
    if (manager.HasDeviceMotion())
    {
        manager.StartDeviceMotion();
        manager.SetDeviceMotionInterval(g_GyroInterval);
    }
}
} // namespace

void SetMotionSource(MotionSource* source)
{
    // Must come before the new source is stored: it stops the old source through g_Manager and
    // clears it, so the next start binds afresh.
    StopMotionSensors();
    g_InstalledSource = source;
}

void SetSensorOrientation(int32_t orientation)
{
    g_SensorOrientation.store(orientation, std::memory_order_relaxed);
}

int32_t GetSensorOrientation()
{
    return g_SensorOrientation.load(std::memory_order_relaxed);
}

void RotateToOrientation(int32_t orientation, float& x, float& y)
{
    // Each result needs the other's old value, so both are saved before writing. For orientation
    // 3, (1, 0) becomes (0, 1); for 4 it becomes (0, -1).
    const float ox = x;
    const float oy = y;
    switch (orientation)
    {
    case 2:
        x = -ox;
        y = -oy;
        break;
    case 3:
        x = -oy;
        y = ox;
        break;
    case 4:
        x = oy;
        y = -ox;
        break;
    default:
        break;
    }
}

// Runs on the source's thread, so it may touch only the atomics, not the main-thread state. The
// timestamp passes through unchanged.
void HandleAccelerometerSample(double x, double y, double z, double timestamp)
{
    float fx = static_cast<float>(x);
    float fy = static_cast<float>(y);
    if (g_CompensateSensors.load(std::memory_order_relaxed))
        RotateToOrientation(GetSensorOrientation(), fx, fy);
    // Loaded once into a local, so a stop that clears the sink between the test and the call
    // cannot turn the call into one through null. With no sink the sample is dropped.
    if (const AccelerationSink sink = g_AccelerationSink.load(std::memory_order_acquire))
        sink(fx, fy, static_cast<float>(z), timestamp);
}

bool AreGyroscopeUpdatesAllowed()
{
    return g_GyroscopeUpdatesAllowed;
}

void SetGyroscopeUpdatesAllowed(bool allowed)
{
    g_GyroscopeUpdatesAllowed = allowed;
}

void StartMotionSensors(int32_t accelerometerFrequency, AccelerationSink sink)
{
    // Only the start that binds the manager goes on to the accelerometer; a later one leaves the
    // frequency and sink as they were.
    const bool created = g_Manager == nullptr;
    if (created)
        g_Manager = g_InstalledSource != nullptr ? g_InstalledSource : &g_NullSource;
    MotionSource& manager = *g_Manager;
    StartGyroscopeAndDeviceMotion(manager);
    if (!created || !manager.HasAccelerometer())
        return;
    g_AccelerometerFrequency = accelerometerFrequency;
    // Also keeps the division below away from zero.
    if (accelerometerFrequency < 1)
        return;
    // Stored before the accelerometer starts, so the very first sample finds its sink. A frequency
    // of 50 asks for samples 0.02 seconds apart.
    g_AccelerationSink.store(sink, std::memory_order_release);
    manager.StartAccelerometer(1.0f / static_cast<float>(accelerometerFrequency), &HandleAccelerometerSample);
}

void StopMotionSensors()
{
    if (g_Manager == nullptr)
        return;
    g_Manager->StopGyroscope();
    g_Manager->StopDeviceMotion();
    g_Manager->StopAccelerometer();
    // Cleared after the source was told to stop; a sample that still arrives then finds no sink.
    g_AccelerationSink.store(nullptr, std::memory_order_release);
    // Makes the next StartMotionSensors a first start again, with the source installed by then.
    g_Manager = nullptr;
}

void StopGyroscopeUpdates()
{
    if (g_Manager == nullptr)
        return;
    g_Manager->StopGyroscope();
    g_Manager->StopDeviceMotion();
}

void SampleMotionSensors()
{
    const bool sensing = g_Manager != nullptr && g_Manager != &g_NullSource;
    const bool compensate = g_CompensateSensors.load(std::memory_order_relaxed);
    const int32_t orientation = GetSensorOrientation();
    // Orientation counts only while compensating: with compensation off, turning from 1 to 3 still
    // matches and returns early, while with it on the reading is written again.
    if (!sensing && g_Rest.written && g_Rest.compensate == compensate &&
        (!compensate || g_Rest.orientation == orientation))
        return;
    // Starts from defaults, so when ReadDeviceMotion returns false its fields do not carry over
    // last frame's values and the attitude is the identity.
    MotionData m;
    if (sensing)
    {
        g_Manager->ReadGyroscope(m.rotationRate);
        DeviceMotionSample motion;
        if (g_Manager->ReadDeviceMotion(motion))
        {
            m.attitude = motion.hasAttitude ? motion.attitude : Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
            m.rotationRateUnbiased = motion.rotationRate;
            m.userAcceleration = motion.userAcceleration;
            m.gravity = motion.gravity;
        }
    }
    if (compensate)
    {
        m.rotationRate = Compensated(m.rotationRate, orientation);
        m.rotationRateUnbiased = Compensated(m.rotationRateUnbiased, orientation);
        m.userAcceleration = Compensated(m.userAcceleration, orientation);
        m.gravity = Compensated(m.gravity, orientation);
        Quaternionf c;
        if (OrientationCorrection(orientation, c))
        {
            // Quaternion products depend on order, so the correction must stay on the right.
            // Without a sensor the attitude is the identity and the result is the correction
            // itself: (0, 0, 1, 0) in orientation 2.
            m.attitude = m.attitude * c;
        }
    }
    SetGyroRotationRate(m.rotationRate.x, m.rotationRate.y, m.rotationRate.z);
    SetGyroRotationRateUnbiased(m.rotationRateUnbiased.x, m.rotationRateUnbiased.y, m.rotationRateUnbiased.z);
    SetUserAcceleration(m.userAcceleration.x, m.userAcceleration.y, m.userAcceleration.z);
    SetGravity(m.gravity.x, m.gravity.y, m.gravity.z);
    SetAttitude(m.attitude.x, m.attitude.y, m.attitude.z, m.attitude.w);
    // Must follow the setters, since each of them clears the written mark. After a real sample the
    // mark stays false, so losing the sensor leads to a fresh rest reading on the next call.
    g_Rest = RestReading{.written = !sensing, .compensate = compensate, .orientation = orientation};
}

bool GetCompensateSensors()
{
    return g_CompensateSensors.load(std::memory_order_relaxed);
}

void SetCompensateSensors(bool compensate)
{
    g_CompensateSensors.store(compensate, std::memory_order_relaxed);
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
    // False until a start has bound a manager, even if the installed source has a gyroscope.
    return g_Manager != nullptr && g_Manager->HasGyroscope();
}

const MotionData& GetMotionData()
{
    return g_Motion;
}

void SetGyroRotationRate(float x, float y, float z)
{
    // Clearing the mark here and in the setters below means a value set by hand lasts only until
    // the next sample, which then rewrites the whole record even without a sensor.
    g_Rest.written = false;
    g_Motion.rotationRate = Vector3f(x, y, z);
}

void SetGyroRotationRateUnbiased(float x, float y, float z)
{
    g_Rest.written = false;
    g_Motion.rotationRateUnbiased = Vector3f(x, y, z);
}

void SetGravity(float x, float y, float z)
{
    g_Rest.written = false;
    g_Motion.gravity = Vector3f(x, y, z);
}

void SetUserAcceleration(float x, float y, float z)
{
    g_Rest.written = false;
    g_Motion.userAcceleration = Vector3f(x, y, z);
}

void SetAttitude(float x, float y, float z, float w)
{
    g_Rest.written = false;
    g_Motion.attitude = Quaternionf(x, y, z, w);
}

bool IsGyroscopeEnabled()
{
    // The availability test comes first because it also rules out a null manager.
    return IsGyroscopeAvailable() && g_Manager->IsGyroscopeActive();
}

void SetGyroscopeEnabled(bool enabled)
{
    // With a manager already bound, both arguments go unused and only gyroscope and device motion
    // start, if updates are allowed.
    if (enabled)
        StartMotionSensors(g_AccelerometerFrequency, g_AccelerationSink.load(std::memory_order_acquire));
    else
        StopGyroscopeUpdates();
}

float GetGyroscopeUpdateInterval()
{
    return g_GyroInterval;
}

void SetGyroscopeUpdateInterval(float seconds)
{
    // Without a manager the request is dropped, not saved for the next start. Otherwise 0.5 is
    // kept, 0.001 is raised to 0.016666668 and 5 is lowered to 1.
    if (g_Manager == nullptr)
        return;
    // A NaN goes to the shortest interval.
    g_GyroInterval = seconds > kMinGyroInterval ? std::min(seconds, kMaxGyroInterval) : kMinGyroInterval;
    // Applied to the source at once; the stored value is also what a later start hands to it.
    g_Manager->SetGyroscopeInterval(g_GyroInterval);
    g_Manager->SetDeviceMotionInterval(g_GyroInterval);
}
