#pragma once

// What the device says about itself: its name, system name and version, hardware model, the
// generation code of that model, its main screen's scale and idiom, and the screen's density.
// The shell describes the device it stands in for once at launch (SetDeviceDescription);
// until then the answers are those of the default device, an "iPhone5,1" phone of system
// version "8.0" at scale 2. The cached answers are dropped when a description is set. Main
// thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

struct DeviceDescription
{
    core::string name = "iPhone";
    core::string systemName = "iPhone OS";
    core::string systemVersion = "8.0";
    core::string model = "iPhone5,1";
    // Pixels per point of the main screen.
    float screenScale = 2.0f;
    bool isTablet = false;
};

void SetDeviceDescription(const DeviceDescription& description);
const DeviceDescription& GetDeviceDescription();

core::string GetDeviceName();
core::string GetSystemName();
core::string GetSystemVersion();
// The hardware model ("iPhone5,1").
core::string GetHardwareModel();

// The generation code of a model string: the first matching rule of the model table (exact
// names, prefixes, and for "iPhone5,", "iPad2,", "iPad3,", "iPad4," the number after the
// comma); 10001, 10002, 10003 for other "iPhone", "iPad", "iPod" models; 0 for anything else.
int32_t DeviceGenerationOfModel(core::string_view model);
// The code of the device's model, cached; a 0 is computed again on the next call. The device
// platform services answer DeviceGenerationFromModel with it.
int32_t CachedDeviceGeneration();

// Dots per inch of the main screen, cached: 160, or for "iPad" models 130 (163 for
// generation 15), times the screen's scale.
float GetScreenDPI();

// The rendering size the player setting targetResolution asks for on a drawable of the given
// size: 3 and 4 scale it by a generation's factor (0.6 / 0.8 on generation 8, 0.5 / 0.75 on
// generation 7, else 0.75 / 1), 5, 6 and 7 are 320x480, 640x960 and 768x1024, anything else
// keeps the drawable's size. Scaled sizes are truncated.
void RequestedResolutionForTargetResolution(int32_t targetResolution, int32_t generation,
                                            int32_t drawableWidth, int32_t drawableHeight, int32_t& width,
                                            int32_t& height);
