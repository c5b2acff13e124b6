#pragma once

// The fixed answers that describe the player's platform to the script API and the hardware
// report. The player presents itself as the handheld touch player whatever it runs on.

#include <cstdint>

// The platform code of the handheld touch player.
constexpr int32_t kRuntimePlatformHandheldPlayer = 8;
// The device type "handheld".
constexpr int32_t kDeviceTypeHandheld = 1;

inline int32_t GetRuntimePlatform()
{
    return kRuntimePlatformHandheldPlayer;
}

inline bool SupportsAccelerometer()
{
    return true;
}

inline bool SupportsLocationService()
{
    return true;
}

inline int32_t GetDeviceType()
{
    return kDeviceTypeHandheld;
}
