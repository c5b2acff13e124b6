#pragma once

// Location and heading updates as the script API sees them. This platform has no location
// or heading source: location updates stay stopped (status 0) and heading updates never
// run; the last location and heading are what the platform layer last stored (zeros until
// then). Starting stores the requested accuracy and distance filter. Main thread.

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
void StartLocationUpdates(float desiredAccuracy, float distanceFilter);
void StopLocationUpdates();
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
bool AreHeadingUpdatesRunning();
void SetHeadingUpdatesRunning(bool running);
