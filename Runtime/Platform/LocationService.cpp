#include "Runtime/Platform/LocationService.h"

namespace
{
// Main thread. Nothing delivers fixes or headings, so the records stay zero.
const LocationInfo kNoLocation;
const HeadingInfo kNoHeading;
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

const LocationInfo& GetLastLocation()
{
    return kNoLocation;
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

const HeadingInfo& GetLastHeading()
{
    return kNoHeading;
}

bool AreHeadingUpdatesRunning()
{
    return false;
}

void SetHeadingUpdatesRunning(bool) {}
