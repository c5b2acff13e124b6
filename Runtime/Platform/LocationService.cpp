/*
 * Holds the location and heading state in one record that script-facing calls read and change, and
 * that delegate calls fill. A start only moves a status to initializing; the first delegate report
 * moves it to running. Location and heading have separate statuses, but a failure sets both.
 * Headings also depend on the motion sensors' compensation switch and orientation, so those must
 * be current before a reading arrives.
 */
#include "Runtime/Platform/LocationService.h"

#include <cmath>

#include "Runtime/Platform/MotionSensors.h"

namespace
{
// The platform's one-kilometre accuracy.
constexpr float kDefaultDesiredAccuracy = 1000.0f;
constexpr float kDefaultDistanceFilter = 500.0f;

// Main thread.
struct LocationState
{
    LocationData location;
    HeadingData heading;
    LocationServiceStatus status = kLocationServiceStopped;
    LocationServiceStatus headingStatus = kLocationServiceStopped;
    float desiredAccuracy = kDefaultDesiredAccuracy;
    float distanceFilter = kDefaultDistanceFilter;
    bool headingsAvailable = false;
};

LocationState g_State;

// Degrees added to a compass heading for the screen orientation, using the same codes as
// RotateToOrientation; portrait and unknown codes add nothing.
float HeadingOffset(int32_t orientation)
{
    switch (orientation)
    {
    case 2:
        return -180.0f;
    case 3:
        return -270.0f;
    case 4:
        return -90.0f;
    default:
        return 0.0f;
    }
}
} // namespace

bool IsLocationServiceEnabledByUser()
{
    return false;
}

LocationServiceStatus GetLocationServiceStatus()
{
    return g_State.status;
}

const LocationData& GetLocationData()
{
    return g_State.location;
}

void SetLocationData(const LocationData& location)
{
    g_State.location = location;
}

void StartLocationUpdates(float desiredAccuracy, float distanceFilter)
{
    SetLocationDesiredAccuracy(desiredAccuracy);
    SetLocationDistanceFilter(distanceFilter);
    // While running, a start only changes the two settings. From stopped or failed it goes to
    // initializing and waits for a fix.
    if (g_State.status != kLocationServiceRunning)
        g_State.status = kLocationServiceInitializing;
}

void StopLocationUpdates()
{
    if (g_State.status == kLocationServiceRunning)
        g_State.status = kLocationServiceStopped;
}

void SetLocationDesiredAccuracy(float metres)
{
    g_State.desiredAccuracy = metres;
}

void SetLocationDistanceFilter(float metres)
{
    g_State.distanceFilter = metres;
}

float GetLocationDesiredAccuracy()
{
    return g_State.desiredAccuracy;
}

float GetLocationDistanceFilter()
{
    return g_State.distanceFilter;
}

const HeadingData& GetHeadingData()
{
    return g_State.heading;
}

void SetHeadingData(const HeadingData& heading)
{
    g_State.heading = heading;
}

LocationServiceStatus GetHeadingServiceStatus()
{
    return g_State.headingStatus;
}

bool AreHeadingUpdatesRunning()
{
    return g_State.headingStatus == kLocationServiceRunning;
}

void SetHeadingUpdatesRunning(bool running)
{
    if (running)
    {
        // Without available headings the request is dropped and not remembered, so making them
        // available later starts nothing by itself.
        if (g_State.headingStatus != kLocationServiceRunning && g_State.headingsAvailable)
            g_State.headingStatus = kLocationServiceInitializing;
    }
    else if (g_State.headingStatus == kLocationServiceRunning)
    {
        g_State.headingStatus = kLocationServiceStopped;
    }
}

bool AreHeadingsAvailable()
{
    return g_State.headingsAvailable;
}

void SetHeadingsAvailable(bool available)
{
    g_State.headingsAvailable = available;
}

void LocationDidUpdate(const LocationFix* fix)
{
    // Set whatever the status was, so a fix that arrives after a stop or a failure also means
    // running.
    g_State.status = kLocationServiceRunning;
    // A null fix overwrites the previous location with zeros, timestamp included.
    const LocationFix f = fix != nullptr ? *fix : LocationFix();
    LocationData& l = g_State.location;
    // Stays a double: near 1.7 billion seconds, adjacent floats are 128 seconds apart.
    l.timestamp = f.timestamp;
    l.latitude = static_cast<float>(f.latitude);
    l.longitude = static_cast<float>(f.longitude);
    l.altitude = static_cast<float>(f.altitude);
    l.horizontalAccuracy = static_cast<float>(f.horizontalAccuracy);
    l.verticalAccuracy = static_cast<float>(f.verticalAccuracy);
}

void LocationDidUpdateHeading(const HeadingReading& reading)
{
    g_State.headingStatus = kLocationServiceRunning;
    float x = static_cast<float>(reading.x);
    float y = static_cast<float>(reading.y);
    float magnetic = static_cast<float>(reading.magneticHeading);
    float trueHeading = static_cast<float>(reading.trueHeading);
    if (GetCompensateSensors())
    {
        const int32_t orientation = GetSensorOrientation();
        // Turns the raw x and y in place; z is the axis of the turn and stays as read.
        RotateToOrientation(orientation, x, y);
        const float offset = HeadingOffset(orientation);
        // fmod keeps the sign of its first argument, so 360 is added to keep headings from 0 up
        // non-negative. In orientation 3, a heading of 30 gives 30 + 360 - 270 = 120, and 300
        // gives 390, which wraps to 30.
        magnetic = std::fmod(magnetic + 360.0f + offset, 360.0f);
        trueHeading = std::fmod(trueHeading + 360.0f + offset, 360.0f);
    }
    HeadingData& h = g_State.heading;
    h.magneticHeading = magnetic;
    h.trueHeading = trueHeading;
    h.raw = Vector3f(x, y, static_cast<float>(reading.z));
    h.timestamp = reading.timestamp;
}

bool LocationShouldDisplayHeadingCalibration()
{
    return false;
}

void LocationDidFail()
{
    g_State.status = kLocationServiceFailed;
    g_State.headingStatus = kLocationServiceFailed;
}

void ResetLocationService()
{
    // Replaces the whole record, so heading availability and both settings return to their
    // defaults too.
    g_State = LocationState();
}
