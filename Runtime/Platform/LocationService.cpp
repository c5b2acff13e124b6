#include "Runtime/Platform/LocationService.h"

namespace
{
// Main thread. No delegate delivers fixes or headings: only the setters change the records.
LocationData g_Location;
HeadingData g_Heading;
float g_DesiredAccuracy = 10.0f;
float g_DistanceFilter = 10.0f;
} // namespace

bool IsLocationServiceEnabledByUser()
{
    return false;
}

LocationServiceStatus GetLocationServiceStatus()
{
    return kLocationServiceStopped;
}

const LocationData& GetLocationData()
{
    return g_Location;
}

void SetLocationData(const LocationData& location)
{
    g_Location = location;
}

void StartLocationUpdates(float desiredAccuracy, float distanceFilter)
{
    g_DesiredAccuracy = desiredAccuracy;
    g_DistanceFilter = distanceFilter;
}

void StopLocationUpdates() {}

float GetLocationDesiredAccuracy()
{
    return g_DesiredAccuracy;
}

float GetLocationDistanceFilter()
{
    return g_DistanceFilter;
}

const HeadingData& GetHeadingData()
{
    return g_Heading;
}

void SetHeadingData(const HeadingData& heading)
{
    g_Heading = heading;
}

bool AreHeadingUpdatesRunning()
{
    return false;
}

void SetHeadingUpdatesRunning(bool) {}
