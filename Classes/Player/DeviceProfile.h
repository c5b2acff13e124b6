#pragma once

// The device the player stands in for: its main screen (pixel size and scale), idiom ("phone"
// or "pad"), name, model, system name and version. --device names a profile file, an
// Info.plist-style dictionary with the keys "PixelWidth", "PixelHeight", "Scale" (integers),
// "Idiom", "DeviceName", "Model", "SystemName" and "SystemVersion" (strings); a key it leaves
// out keeps the default device's value (an "iPhone5,1" phone, 320x568 points at scale 2).

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Platform/DeviceSettings.h"

struct DeviceProfile
{
    int32_t pixelWidth = 640;
    int32_t pixelHeight = 1136;
    int32_t scale = 2;
    core::string idiom = "phone";
    core::string deviceName = "iPhone";
    core::string model = "iPhone5,1";
    core::string systemName = "iPhone OS";
    core::string systemVersion = "8.0";
};

// False, with the reason logged, for an unreadable file, text outside the property-list
// subset, a value of the wrong kind or a screen size or scale outside 1..16384 and 1..4.
bool ReadDeviceProfile(const core::string& path, DeviceProfile& profile);
// What the platform layer answers for the profile's device (Runtime/Platform/DeviceSettings.h).
DeviceDescription DescribeDevice(const DeviceProfile& profile);
