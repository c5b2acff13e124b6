#include "Runtime/Platform/DevicePlatformServices.h"

#include "Runtime/Platform/DeviceSettings.h"

int32_t DevicePlatformServices::DeviceGenerationFromModel()
{
    return CachedDeviceGeneration();
}

bool DevicePlatformServices::IsSystemVersionInRange(core::string_view minimum, core::string_view maximum)
{
    const core::string& version = GetDeviceDescription().systemVersion;
    return CompareVersionNumbers(version, minimum) >= 0 && CompareVersionNumbers(version, maximum) < 0;
}
