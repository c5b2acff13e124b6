// The motion sensors over a scripted source: readings rotated to the screen orientation, the
// attitude correction, the gyroscope interval and its permission, the accelerometer's one
// start; location and heading statuses through the delegate calls.

#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Platform/LocationService.h"
#include "Runtime/Platform/MotionSensors.h"

namespace
{
// A device with every sensor; the accelerometer's samples come from a thread of its own.
class ScriptedMotionSource final : public MotionSource
{
public:
    bool HasAccelerometer() const override { return true; }
    bool HasGyroscope() const override { return true; }
    bool HasDeviceMotion() const override { return true; }
    // Counts the starts and keeps the interval and handler, so a test can tell a repeated start
    // from one that was ignored.
    void StartAccelerometer(float intervalSeconds, AccelerometerHandler h) override
    {
        ++accelerometerStarts;
        accelerometerInterval = intervalSeconds;
        handler = h;
    }
    // PushFromThread calls the handler without a check, so no samples may be pushed after a stop
    // until the accelerometer is started again.
    void StopAccelerometer() override { handler = nullptr; }
    void StartGyroscope() override { gyroscopeOn = true; }
    void StopGyroscope() override { gyroscopeOn = false; }
    bool IsGyroscopeActive() const override { return gyroscopeOn; }
    void StartDeviceMotion() override { deviceMotionOn = true; }
    void StopDeviceMotion() override { deviceMotionOn = false; }
    void SetGyroscopeInterval(float seconds) override { gyroscopeInterval = seconds; }
    void SetDeviceMotionInterval(float seconds) override { deviceMotionInterval = seconds; }
    // While the gyroscope is off this returns false and leaves the caller's vector as it was, so
    // the caller cannot count on it being written.
    bool ReadGyroscope(Vector3f& rate) override
    {
        if (gyroscopeOn)
            rate = gyroscope;
        return gyroscopeOn;
    }
    bool ReadDeviceMotion(DeviceMotionSample& sample) override
    {
        if (deviceMotionOn)
            sample = motion;
        return deviceMotionOn;
    }

    // Pushes the samples from a second thread, as the platform's queue does.
    void PushFromThread(const std::vector<Vector3f>& samples)
    {
        // The join below finishes the thread before this returns, so the samples captured by
        // reference stay valid and the test can read g_Pushed without a lock.
        std::thread queue(
            [this, &samples]
            {
                // Starts at 10.0 and steps by 0.25, both exact in binary, so a test can compare
                // timestamp differences for equality.
                double time = 10.0;
                for (const Vector3f& s : samples)
                {
                    handler(s.x, s.y, s.z, time);
                    time += 0.25;
                }
            });
        queue.join();
    }

    AccelerometerHandler handler = nullptr;
    int accelerometerStarts = 0;
    float accelerometerInterval = 0.0f;
    bool gyroscopeOn = false;
    bool deviceMotionOn = false;
    // Minus one means that no interval has been set; the values the tests expect to be passed on
    // lie between 1/60 and 1.
    float gyroscopeInterval = -1.0f;
    float deviceMotionInterval = -1.0f;
    Vector3f gyroscope;
    DeviceMotionSample motion;
};

struct Pushed
{
    float x, y, z;
    double timestamp;
};
// Global because Collect receives only the sample, with no pointer to the running test. SetUp
// empties it so that samples do not carry over.
std::vector<Pushed> g_Pushed;

void Collect(float x, float y, float z, double timestamp)
{
    g_Pushed.push_back({x, y, z, timestamp});
}

// The sensor settings are process-wide, so each test starts from the same ones: updates allowed,
// compensation on, orientation 1 and a fresh scripted source.
class MotionSensorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Pushed.clear();
        SetGyroscopeUpdatesAllowed(true);
        SetCompensateSensors(true);
        SetSensorOrientation(1);
        SetMotionSource(&source);
    }
    void TearDown() override
    {
        // The source is a member of the fixture and is destroyed after this, so the sensor layer
        // must let go of its pointer first.
        SetMotionSource(nullptr);
        SetSensorOrientation(1);
        ResetLocationService();
    }

    ScriptedMotionSource source;
};

// The square root of one half, which is the sine and cosine of 45 degrees. A quaternion holds half
// the angle, so these parts make a quarter turn about z.
constexpr float kH = 0.70710677f;

// Orientation 2 negates x and y, 3 maps (x, y) to (-y, x) and 4 maps it to (y, -x), while z stays.
// For 3, (0.1, 0.2) becomes (-0.2, 0.1). Orientation 9 is outside the known range and turns
// nothing, and neither does 3 with compensation off.
TEST_F(MotionSensorsTest, ReadingsTurnWithTheScreenOrientationWhileCompensating)
{
    struct Case
    {
        int32_t orientation;
        bool compensate;
        Vector3f expected;
        Quaternionf attitude;
    };
    // The device reads (0.1, 0.2, 0.3) everywhere and an identity attitude.
    const Case kCases[] = {
        {1, true, {0.1f, 0.2f, 0.3f}, {0, 0, 0, 1}},     {2, true, {-0.1f, -0.2f, 0.3f}, {0, 0, 1, 0}},
        {3, true, {-0.2f, 0.1f, 0.3f}, {0, 0, kH, -kH}}, {4, true, {0.2f, -0.1f, 0.3f}, {0, 0, -kH, -kH}},
        {9, true, {0.1f, 0.2f, 0.3f}, {0, 0, 0, 1}},     {3, false, {0.1f, 0.2f, 0.3f}, {0, 0, 0, 1}},
    };
    const Vector3f read(0.1f, 0.2f, 0.3f);
    // The start has to come before the first push, because it hands Collect to the source.
    StartMotionSensors(60, &Collect);
    // The same reading goes into the gyroscope and the device motion vectors, so one expected
    // vector per case covers them all.
    source.gyroscope = read;
    source.motion.rotationRate = read;
    source.motion.userAcceleration = read;
    source.motion.gravity = read;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " compensate " << c.compensate);
        SetSensorOrientation(c.orientation);
        SetCompensateSensors(c.compensate);
        // Emptied for each case, so that index 0 is the sample pushed under the current
        // orientation.
        g_Pushed.clear();
        source.PushFromThread({read});
        ASSERT_EQ(g_Pushed.size(), 1u);
        EXPECT_EQ(Vector3f(g_Pushed[0].x, g_Pushed[0].y, g_Pushed[0].z), c.expected);
        // Accelerometer samples reach Collect as they are pushed, already turned. The other
        // readings are pulled from the source, so they need this call before GetMotionData shows
        // the new orientation.
        SampleMotionSensors();
        const MotionData& m = GetMotionData();
        EXPECT_EQ(m.rotationRate, c.expected);
        EXPECT_EQ(m.rotationRateUnbiased, c.expected);
        EXPECT_EQ(m.userAcceleration, c.expected);
        EXPECT_EQ(m.gravity, c.expected);
        EXPECT_EQ(m.attitude, c.attitude);
    }
}

TEST_F(MotionSensorsTest, TheAttitudeIsMultipliedByTheOrientationQuaternion)
{
    StartMotionSensors(60, &Collect);
    source.motion.attitude = Quaternionf(0.1f, 0.2f, 0.3f, 0.9f);
    SetSensorOrientation(3);
    SampleMotionSensors();
    // q x c with c = (0, 0, h, -h).
    const Quaternionf q = source.motion.attitude;
    // With q = (0.1, 0.2, 0.3, 0.9) this gives about (0.071, -0.212, 0.424, -0.849). The order of
    // the product matters: c x q would give x = -0.212 instead of 0.071.
    const Quaternionf expected(q.x * -kH + q.y * kH, q.y * -kH - q.x * kH, q.w * kH + q.z * -kH,
                               q.w * -kH - q.z * kH);
    const Quaternionf a = GetMotionData().attitude;
    // Compared with a small tolerance, since the code under test may round the products and sums
    // in another order.
    EXPECT_FLOAT_EQ(a.x, expected.x);
    EXPECT_FLOAT_EQ(a.y, expected.y);
    EXPECT_FLOAT_EQ(a.z, expected.z);
    EXPECT_FLOAT_EQ(a.w, expected.w);

    // A sample without an attitude object reads (0, 0, 0, 0), turned to zero too.
    source.motion.hasAttitude = false;
    // The changed flag is seen only by a new sample. The result is all zeros and not the bare
    // correction, which is what the attitude reads when gyroscope updates are not allowed.
    SampleMotionSensors();
    EXPECT_EQ(GetMotionData().attitude, Quaternionf(0, 0, 0, 0));
}

TEST_F(MotionSensorsTest, TheGyroscopeIntervalIsClampedOnceTheManagerExists)
{
    // Before the first start the interval is dropped, not kept for later, so it reads 0. The
    // gyroscope also counts as unavailable, although the source has one.
    SetGyroscopeUpdateInterval(0.5f);
    EXPECT_EQ(GetGyroscopeUpdateInterval(), 0.0f);
    EXPECT_FALSE(IsGyroscopeAvailable());
    StartMotionSensors(60, &Collect);
    EXPECT_TRUE(IsGyroscopeEnabled());
    // Intervals are held between 1/60 of a second and one second: 0.001 rises to 0.016666668, 5
    // drops to 1 and 0.25 passes. Not-a-number ends at the lower limit, so it never reaches the
    // source.
    const struct
    {
        float set, stored;
    } kCases[] = {{0.001f, 0.016666668f}, {5.0f, 1.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.016666668f}};
    for (const auto& c : kCases)
    {
        SetGyroscopeUpdateInterval(c.set);
        EXPECT_EQ(GetGyroscopeUpdateInterval(), c.stored) << c.set;
        // The gyroscope and the device motion share one interval, so both receive the clamped
        // value.
        EXPECT_EQ(source.gyroscopeInterval, c.stored);
        EXPECT_EQ(source.deviceMotionInterval, c.stored);
    }
    // Turning the gyroscope off also stops the device motion, but the accelerometer keeps its
    // handler and goes on delivering.
    SetGyroscopeEnabled(false);
    EXPECT_FALSE(IsGyroscopeEnabled());
    EXPECT_FALSE(source.deviceMotionOn);
    EXPECT_NE(source.handler, nullptr);
}

TEST_F(MotionSensorsTest, WithoutGyroscopePermissionTheVectorsStayZeroAndTheAttitudeIsTheCorrection)
{
    // The permission has to be withdrawn before the start, since the start is what would turn the
    // gyroscope and the device motion on.
    SetGyroscopeUpdatesAllowed(false);
    StartMotionSensors(60, &Collect);
    EXPECT_FALSE(source.gyroscopeOn);
    EXPECT_FALSE(source.deviceMotionOn);
    // Nonzero on purpose: zeros in the store then show that the source was not read.
    source.gyroscope = Vector3f(1, 2, 3);
    SetSensorOrientation(3);
    SampleMotionSensors();
    EXPECT_EQ(GetMotionData().rotationRate, Vector3f(0, 0, 0));
    EXPECT_EQ(GetMotionData().gravity, Vector3f(0, 0, 0));
    // The attitude counts as identity here, and identity times the correction for orientation 3 is
    // the correction itself.
    EXPECT_EQ(GetMotionData().attitude, Quaternionf(0, 0, kH, -kH));
}

TEST_F(MotionSensorsTest, TheAccelerometerStartsOnlyOnTheFirstStartAndOnlyAtOneHertzOrMore)
{
    // A rate of 0 is below one hertz and gives no usable interval, so the accelerometer is left
    // alone. The later start at 50 gives 1 / 50 = 0.02 seconds.
    StartMotionSensors(0, &Collect);
    EXPECT_EQ(source.accelerometerStarts, 0);
    StopMotionSensors();
    StartMotionSensors(50, &Collect);
    EXPECT_EQ(source.accelerometerStarts, 1);
    EXPECT_FLOAT_EQ(source.accelerometerInterval, 0.02f);
    // Neither a second start without a stop in between nor enabling the gyroscope may start the
    // accelerometer again, so the count stays at 1.
    StartMotionSensors(50, &Collect);
    SetGyroscopeEnabled(true);
    EXPECT_EQ(source.accelerometerStarts, 1);
    // Two samples between frames arrive in order with the source's timestamps.
    source.PushFromThread({{1, 0, 0}, {2, 0, 0}});
    ASSERT_EQ(g_Pushed.size(), 2u);
    EXPECT_EQ(g_Pushed[1].x, 2.0f);
    EXPECT_EQ(g_Pushed[1].timestamp - g_Pushed[0].timestamp, 0.25);
}

TEST_F(MotionSensorsTest, TheDefaultSourceHasNoSensors)
{
    // Null does not leave the layer without a source; it selects a default one that has no
    // sensors, so starting and sampling still work.
    SetMotionSource(nullptr);
    StartMotionSensors(60, &Collect);
    EXPECT_FALSE(IsGyroscopeAvailable());
    SampleMotionSensors();
    EXPECT_EQ(GetMotionData().rotationRate, Vector3f(0, 0, 0));
    EXPECT_EQ(GetMotionData().attitude, Quaternionf::identity);
}

// Without sensors the store keeps its reading between samples; what changes it still shows.
TEST_F(MotionSensorsTest, WithoutSensorsEachSampleStillWritesTheRestReadingAfterAChange)
{
    SetMotionSource(nullptr);
    StartMotionSensors(60, &Collect);
    // This first sample puts the rest reading in the store, so the cases below test that a later
    // change makes the next sample write it again.
    SampleMotionSensors();
    // The cases build on each other, so their order matters. The turn to orientation 3 stays in
    // force: switching compensation off hides it and gives identity, and switching it back on
    // brings the quarter turn back.
    const struct
    {
        const char* change;
        void (*apply)();
        Quaternionf attitude;
    } kCases[] = {
        {"a rate set", [] { SetGyroRotationRate(1, 2, 3); }, Quaternionf::identity},
        {"an attitude set", [] { SetAttitude(1, 0, 0, 0); }, Quaternionf::identity},
        {"a turn", [] { SetSensorOrientation(3); }, Quaternionf(0, 0, kH, -kH)},
        {"compensation off", [] { SetCompensateSensors(false); }, Quaternionf::identity},
        {"compensation back on", [] { SetCompensateSensors(true); }, Quaternionf(0, 0, kH, -kH)},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.change);
        c.apply();
        SampleMotionSensors();
        EXPECT_EQ(GetMotionData().rotationRate, Vector3f(0, 0, 0));
        EXPECT_EQ(GetMotionData().attitude, c.attitude);
    }
}

// Orientation 2 adds 180 degrees, 3 adds 90 and 4 adds 270, and the sum is folded into one turn:
// 10 becomes 280 under 4, and -1 becomes 359 under 1. With compensation off there is neither an
// offset nor a fold, so -1 stays -1. The raw vector turns like the other sensor vectors.
TEST_F(MotionSensorsTest, HeadingsFoldIntoOneTurnAndTurnWithTheScreen)
{
    struct Case
    {
        int32_t orientation;
        bool compensate;
        double heading;
        float expected;
        Vector3f raw;
    };
    const Case kCases[] = {
        {1, true, 10, 10, {1, 2, 3}},   {1, true, -1, 359, {1, 2, 3}},  {2, true, 10, 190, {-1, -2, 3}},
        {3, true, 10, 100, {-2, 1, 3}}, {4, true, 10, 280, {2, -1, 3}}, {3, false, -1, -1, {1, 2, 3}},
    };
    // Availability comes first, because a request to run heading updates without a compass leaves
    // the service stopped.
    SetHeadingsAvailable(true);
    SetHeadingUpdatesRunning(true);
    EXPECT_EQ(GetHeadingServiceStatus(), kLocationServiceInitializing);
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " heading " << c.heading);
        SetSensorOrientation(c.orientation);
        SetCompensateSensors(c.compensate);
        HeadingReading reading;
        reading.magneticHeading = c.heading;
        reading.trueHeading = c.heading;
        reading.x = 1;
        reading.y = 2;
        reading.z = 3;
        reading.timestamp = 1.5e9;
        LocationDidUpdateHeading(reading);
        EXPECT_FLOAT_EQ(GetHeadingData().magneticHeading, c.expected);
        EXPECT_FLOAT_EQ(GetHeadingData().trueHeading, c.expected);
        EXPECT_EQ(GetHeadingData().raw, c.raw);
        EXPECT_EQ(GetHeadingData().timestamp, 1.5e9);
    }
    EXPECT_TRUE(AreHeadingUpdatesRunning());
    EXPECT_FALSE(LocationShouldDisplayHeadingCalibration());
    SetHeadingUpdatesRunning(false);
    EXPECT_EQ(GetHeadingServiceStatus(), kLocationServiceStopped);
}

TEST_F(MotionSensorsTest, LocationStatusesFollowStartFixStopAndFailure)
{
    EXPECT_FALSE(IsLocationServiceEnabledByUser());
    // These are the defaults, which hold here because TearDown resets the location service after
    // each test of this fixture.
    EXPECT_EQ(GetLocationDesiredAccuracy(), 1000.0f);
    EXPECT_EQ(GetLocationDistanceFilter(), 500.0f);
    // Without a compass heading updates never start.
    SetHeadingUpdatesRunning(true);
    EXPECT_EQ(GetHeadingServiceStatus(), kLocationServiceStopped);

    StartLocationUpdates(5, 20);
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceInitializing);
    EXPECT_EQ(GetLocationDesiredAccuracy(), 5.0f);
    // A stop before the first fix does not change the status; only after a fix has made the
    // service running does the same call lead to stopped.
    StopLocationUpdates();
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceInitializing);

    LocationFix fix;
    fix.timestamp = 1.6e9;
    // This and the longitude are exact in binary, so they can be compared for equality after being
    // stored as floats.
    fix.latitude = 48.25;
    fix.longitude = 16.5;
    fix.verticalAccuracy = 4;
    LocationDidUpdate(&fix);
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceRunning);
    EXPECT_EQ(GetLocationData().timestamp, 1.6e9);
    EXPECT_EQ(GetLocationData().latitude, 48.25f);
    EXPECT_EQ(GetLocationData().verticalAccuracy, 4.0f);
    StopLocationUpdates();
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceStopped);

    // A failure fails both and keeps the last values; a start goes to initializing again.
    LocationDidFail();
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceFailed);
    EXPECT_EQ(GetHeadingServiceStatus(), kLocationServiceFailed);
    EXPECT_EQ(GetLocationData().longitude, 16.5f);
    StartLocationUpdates(5, 20);
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceInitializing);
    // A fix without a location object stores zeros.
    LocationDidUpdate(nullptr);
    EXPECT_EQ(GetLocationData().latitude, 0.0f);
}
} // namespace
