#pragma once

// The platform services of the device the player stands in for: the Linux answers, with the
// device generation and the system version of the device's description
// (DeviceSettings.h), so that the graphics device's capability fill sees the device's
// model and version rather than the machine's.

#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"

class DevicePlatformServices : public LinuxPlatformServices
{
public:
    // CachedDeviceGeneration.
    int32_t DeviceGenerationFromModel() override;
    // Against the device's system version.
    bool IsSystemVersionInRange(core::string_view minimum, core::string_view maximum) override;
};
