#pragma once

// Location and heading updates as the script API sees them, over the location manager and
// its delegate. This platform's manager is a stand-in: location services are not enabled by
// the user and headings are not available unless a test says so; a start puts the status to
// initializing, and the fixes, headings and failures arrive through the delegate calls below
// (tests drive them). Stopped 0 -> start 1 -> first fix 2 -> stop 0; a failure makes both
// statuses 3 and keeps the last values readable. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"

// 0 stopped, 1 initializing, 2 running, 3 failed.
enum LocationServiceStatus : int32_t
{
    kLocationServiceStopped = 0,
    kLocationServiceInitializing = 1,
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3,
};

// Laid out like the script API's LocationInfo (32 bytes).
struct LocationData
{
    // Seconds since 1970-01-01 UTC.
    double timestamp = 0.0;
    float latitude = 0.0f;
    float longitude = 0.0f;
    float altitude = 0.0f;
    float horizontalAccuracy = 0.0f;
    float verticalAccuracy = 0.0f;
};

bool IsLocationServiceEnabledByUser();
LocationServiceStatus GetLocationServiceStatus();
const LocationData& GetLocationData();
void SetLocationData(const LocationData& location);
// Metres.
// Stores the accuracy and filter, then starts unless already running.
void StartLocationUpdates(float desiredAccuracy, float distanceFilter);
// Only while running (a stop while initializing is ignored).
void StopLocationUpdates();
void SetLocationDesiredAccuracy(float metres);
void SetLocationDistanceFilter(float metres);
float GetLocationDesiredAccuracy();
float GetLocationDistanceFilter();

struct HeadingData
{
    // Degrees.
    float magneticHeading = 0.0f;
    float trueHeading = 0.0f;
    float accuracy = 0.0f;
    // The raw magnetometer reading.
    Vector3f raw;
    // Seconds since 1970-01-01 UTC.
    double timestamp = 0.0;
};

const HeadingData& GetHeadingData();
void SetHeadingData(const HeadingData& heading);
// The heading status, 0-3 like the location's.
LocationServiceStatus GetHeadingServiceStatus();
bool AreHeadingUpdatesRunning();
// On: starts heading updates when they are not running and headings are available; off:
// stops them when running.
void SetHeadingUpdatesRunning(bool running);
// The platform's answer whether the device has a compass (the stand-in's: false).
bool AreHeadingsAvailable();
void SetHeadingsAvailable(bool available);

// The delegate: what the location manager reports.
struct LocationFix
{
    // Seconds since 1970-01-01 UTC.
    double timestamp = 0.0;
    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
    double horizontalAccuracy = 0.0;
    double verticalAccuracy = 0.0;
};

struct HeadingReading
{
    double magneticHeading = 0.0;
    double trueHeading = 0.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// A fix (null: no location, stored as zeros): running.
void LocationDidUpdate(const LocationFix* fix);
// A heading, rotated to the screen orientation with the sensors' compensation: heading running.
void LocationDidUpdateHeading(const HeadingReading& heading);
// The platform's calibration screen is never shown.
bool LocationShouldDisplayHeadingCalibration();
// Both statuses failed.
void LocationDidFail();
// Back to the launch state: stopped, default settings, empty records (tests).
void ResetLocationService();
